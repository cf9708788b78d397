// What one simulation run does, from pavsim's command line.
#ifndef PAV_TESTING_SIM_OPTIONS_H
#define PAV_TESTING_SIM_OPTIONS_H

#include <cstdint>
#include <string>
#include <vector>

namespace pav::testing::sim {

struct Options {
    unsigned phones = 10;
    unsigned messages = 100;
    unsigned groups = 0;
    double rate = 50;  // messages per second
    unsigned kills = 0;
    std::uint64_t seed = 1;
    unsigned timeoutSeconds = 0;  // 0: from the run's size
    // Seconds of the messaging sampled by perf for the hottest functions; 0: none.
    double profileSeconds = 10;
    // A fault planted in the stores before they are read, for the tests ("" none; see Plant.h).
    std::string plant;
    // Asked for the usage text.
    bool help = false;
};

// The options of the arguments (without the program name); throws std::invalid_argument with the
// reason.
Options parseOptions(std::vector<std::string> const& args);

extern char const* const usage;

}  // namespace pav::testing::sim

#endif
