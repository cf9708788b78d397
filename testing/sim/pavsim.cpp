// Many simulated phones on one machine: see testing/sim/Options.cpp for the command line.
#include "runtime/log/SlogHelper.h"
#include "testing/sim/Options.h"
#include "testing/sim/Simulation.h"

#include <unistd.h>

#include <iostream>
#include <stdexcept>

int main(int argc, char** argv) {
    pav::testing::sim::Options options;
    try {
        options = pav::testing::sim::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (std::invalid_argument const& e) {
        std::cerr << e.what() << std::endl;
        return 2;
    }
    if (options.help) {
        std::cout << pav::testing::sim::usage << std::endl;
        return 0;
    }
    // The simulator's own loop and server are quiet; the phones keep their logs.
    orv::log::detail::setThreshold(2);
    pav::testing::sim::Simulation simulation(options, std::cout, ::isatty(STDERR_FILENO) ? &std::cerr : nullptr);
    return simulation.run();
}
