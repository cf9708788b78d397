// The pure parts of a run's figures: what the kernel's memory summary says, a store's growth per
// text, and which part of the machine holds the texts up most.
#ifndef PAV_TESTING_SIM_FIGURES_H
#define PAV_TESTING_SIM_FIGURES_H

#include <cstdint>
#include <string>

namespace pav::testing::sim {

// The "Pss:" line of /proc/PID/smaps_rollup, in kilobytes; 0 when there is none.
std::uint64_t parsePssKb(std::string const& smapsRollup);

// Bytes a store grew by per text it took; 0 without texts (a store may shrink: never below 0).
double growthPerText(std::uint64_t before, std::uint64_t after, std::size_t texts);

// Where texts wait longest: the in-process server's loop when it is busy most of the time (it
// carries every text), else the senders' or the receivers' side, whichever stage's p99 is longer.
struct Stages {
    double serverLoopBusy = 0;  // share of one core, 0 to 1
    double senderP99Ms = 0;     // the sender's UI request to the sender's own store
    double onwardP99Ms = 0;     // the sender's store to the receiver's store
};
std::string slowestComponent(Stages const& stages);

}  // namespace pav::testing::sim

#endif
