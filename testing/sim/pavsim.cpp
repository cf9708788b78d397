// Many simulated phones on one machine: see testing/sim/Options.cpp for the command line.
#include "runtime/log/SlogHelper.h"
#include "testing/sim/Options.h"
#include "testing/sim/Simulation.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iostream>
#include <stdexcept>

namespace {

// The simulation runs in a child, which can leave the session the program was started in (the
// program itself leads its process group, as a shell starts it, and can't): once its phones run it
// takes a scheduling group of its own (Simulation::run()). This process waits for it and passes on
// the signals that would stop it.
pid_t st_simulation = -1;

void passOn(int signal) {
    if (st_simulation > 0) ::kill(st_simulation, signal);
}

// The child's exit status, once it ended.
int waitForTheSimulation() {
    struct sigaction action {};
    action.sa_handler = passOn;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
    int status = 0;
    while (::waitpid(st_simulation, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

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
    std::cout.flush();
    st_simulation = ::fork();
    if (st_simulation > 0) return waitForTheSimulation();
    // The simulator's own loop and server are quiet; the phones keep their logs.
    orv::log::detail::setThreshold(2);
    pav::testing::sim::Simulation simulation(options, std::cout, ::isatty(STDERR_FILENO) ? &std::cerr : nullptr);
    return simulation.run();
}
