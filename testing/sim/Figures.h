// The pure parts of a run's figures: what the kernel's memory summary says, and a store's growth per
// text.
#ifndef PAV_TESTING_SIM_FIGURES_H
#define PAV_TESTING_SIM_FIGURES_H

#include <cstdint>
#include <string>

namespace pav::testing::sim {

// The "Pss:" line of /proc/PID/smaps_rollup, in kilobytes; 0 when there is none.
std::uint64_t parsePssKb(std::string const& smapsRollup);

// Bytes a store grew by per text it took; 0 without texts (a store may shrink: never below 0).
double growthPerText(std::uint64_t before, std::uint64_t after, std::size_t texts);

}  // namespace pav::testing::sim

#endif
