#include "runtime/main/Main.h"

#include "runtime/log/SlogHelper.h"
#include "runtime/os/ScopedTimer.h"
#include "runtime/os/exceptions.h"
#include "runtime/os/printSignal.h"
#include "runtime/os/users.h"

#include <sys/stat.h>
#include <unistd.h>
#include <boost/program_options/errors.hpp>
#include <csignal>

#ifndef PAV_VERSION
#define PAV_VERSION "0"
#endif

namespace po = boost::program_options;

namespace orv::main {

namespace {
po::options_description emptyTable() {
    return po::options_description(po::options_description::m_default_line_length,
                                   po::options_description::m_default_line_length / 2);
}

int const st_stopSignals[] = {SIGTERM, SIGQUIT, SIGINT};
volatile std::sig_atomic_t st_stopNoted = 0;
void noteStop(int signal) { st_stopNoted = signal; }

// Under the loop's own handlers: the loop puts this one back when it stops, so that a stop signal
// during the component's teardown (a terminal's Ctrl-C, then the run's SIGTERM) is only noted and
// the shutdown completes. Before the loop handles them, a noted signal stops it at once.
bool noteStopSignals() {
    struct sigaction action {};
    action.sa_handler = &noteStop;
    sigemptyset(&action.sa_mask);
    for (int signal : st_stopSignals)
        if (sigaction(signal, &action, nullptr) != 0) return false;
    return true;
}
}  // namespace

bool Main::stopRequested() { return st_stopNoted != 0; }

#define MAIN_LOG(severity) ORV_LOG(severity) << "orv::main::Main: "
#define BANNER(prefix) prefix << m_name << " " << PAV_VERSION << ": "

Main::Main(int argc, char** argv, std::string const& name, int slogMinor, int slogMajor)
    : m_argc(argc),
      m_argv(argv),
      m_name(name),
      m_configFile("/etc/" + name + ".cfg"),
      m_commandLineOptions(emptyTable()),
      m_configFileOptions(emptyTable()) {
    orv::log::detail::setSlogCode(slogMinor, slogMajor);
}

int Main::prv_run(Factory const& factory) {
    int status = 0;
    try {
        ORV_LOG(4) << BANNER("[STARTUP] ") << "Starting up as pid=" << getpid();
        std::vector<gid_t> groups;
        try {
            orv::os::getGroups(groups);
        } catch (orv::os::system_error const&) {
            groups.clear();
        }
        if (orv::log::detail::enabled(5)) {
            orv::log::detail::SlogHelper record(5);
            record.stream() << "orv::main::Main: Running with permissions for uid/gid=" << getuid() << "/" << getgid()
                            << " and euid/egid=" << geteuid() << "/" << getegid() << " group membership=[";
            for (std::size_t i = 0; i < groups.size(); ++i) record.stream() << (i ? ", " : "") << groups[i];
            record.stream() << "]";
        }
        if (!orv::os::checkDefaultLocale()) {
            status = 127;
        } else {
            MAIN_LOG(6) << "Setting umask to 077";
            umask(077);
            std::unique_ptr<Config> config;
            try {
                config.reset(new Config(m_argc, m_argv, m_commandLineOptions, m_configFileOptions, m_configFile));
            } catch (po::error const& e) {
                MAIN_LOG(2) << "Configuration error: " << e.what();
                status = 127;
            }
            if (config && config->has("help", 6)) {
                status = 1;
            } else if (config) {
                boost::optional<int> threshold = config->getOptional<int>("logThreshold", 6);
                MAIN_LOG(5) << "Setting internal log threshold to " << (threshold ? *threshold : 5);
                orv::log::detail::setThreshold(threshold ? *threshold : 5);
                boost::optional<unsigned int> timer =
                    config->getOptional<unsigned int>("scopedTimerLoggingThreshold", 6);
                MAIN_LOG(5) << "Setting Scoped Timer logging threshold on OS operations to " << (timer ? *timer : 75u)
                            << " ms";
                orv::os::ScopedTimer::st_loggingThreshold = static_cast<int>(timer ? *timer : 75u);

                io::AsyncLoop loop;
                // From here a stop signal is noted, also while the component starts.
                noteStopSignals();
                std::shared_ptr<void> component = factory(loop, *config, m_name);
                config.reset();

                io::AsyncLoop* l = &loop;
                auto stopHandler = [this, l](int signal) {
                    if (orv::log::detail::enabled(4)) {
                        orv::log::detail::SlogHelper record(4);
                        record.stream() << BANNER("[SHUTDOWN] ") << "Shutting down on signal=";
                        orv::os::printSignal(record.stream(), signal);
                    }
                    l->stop();
                };
                auto noAction = [this](int signal) {
                    if (orv::log::detail::enabled(5)) {
                        orv::log::detail::SlogHelper record(5);
                        record.stream() << BANNER("") << "Taking no action on received signal=";
                        orv::os::printSignal(record.stream(), signal);
                    }
                };
                bool registered = component && noteStopSignals() && loop.addSignalHandler(SIGTERM, stopHandler) &&
                                  loop.addSignalHandler(SIGQUIT, stopHandler) &&
                                  loop.addSignalHandler(SIGINT, stopHandler) &&
                                  loop.addSignalHandler(SIGUSR1, noAction) && loop.addSignalHandler(SIGPIPE, noAction);
                if (!component) {
                    MAIN_LOG(4) << "Stopped before the start was complete";
                } else if (!registered) {
                    MAIN_LOG(2) << "Can't monitor for signals SIGTERM, SIGQUIT, SIGINT, and/or SIGUSR1 and SIGPIPE";
                    status = 127;
                } else {
                    if (int const signal = st_stopNoted) stopHandler(signal);
                    ORV_LOG(4) << BANNER("[STARTUP] ") << "Startup complete; starting main loop";
                    status = loop.run(boost::posix_time::milliseconds(-1));
                    ORV_LOG(4) << BANNER("[SHUTDOWN] ") << "Main loop stopped cleanly";
                }
                component.reset();
            }
        }
    } catch (std::exception const& e) {
        ORV_LOG(2) << BANNER("[SHUTDOWN] ") << "Uncaught exception: " << e.what();
        status = 127;
    } catch (...) {
        ORV_LOG(2) << BANNER("[STARTUP] ") << "Unknown uncaught exception";
        status = 127;
    }
    ORV_LOG(4) << BANNER("[SHUTDOWN] ") << "Shutdown complete; exiting pid=" << getpid() << " with status=" << status;
    return status;
}

}  // namespace orv::main
