// The program frame of both services: options, start-up, the loop and shutdown.
#ifndef ORV_MAIN_MAIN_H
#define ORV_MAIN_MAIN_H

#include "runtime/io/AsyncLoop.h"
#include "runtime/main/Config.h"

#include <boost/program_options/options_description.hpp>
#include <functional>
#include <memory>
#include <string>

namespace orv::main {

class Main {
public:
    // The system-logger code word becomes minor | (major << 20).
    Main(int argc, char** argv, std::string const& name, int slogMinor, int slogMajor);

    // Builds T(loop, config, name), runs the loop until a stop signal; returns the exit status. A
    // component that comes back empty ends the program with status 0.
    template <typename T>
    int run() {
        return prv_run([](io::AsyncLoop& loop, Config const& config, std::string const& name) {
            return std::shared_ptr<void>(newComponent<T>(loop, config, name));
        });
    }

    // Makes the component run() drives; a component built another way specializes it.
    template <typename T>
    static std::unique_ptr<T> newComponent(io::AsyncLoop& loop, Config const& config, std::string const& name) {
        return std::unique_ptr<T>(new T(loop, config, name));
    }

    // A stop signal came before the loop ran: a component that waits while it starts (for room on
    // a full disk) gives up and returns none, and the program ends cleanly.
    static bool stopRequested();

    int m_argc;
    char** m_argv;
    std::string m_name;
    std::string m_configFile;
    boost::program_options::options_description m_commandLineOptions;
    boost::program_options::options_description m_configFileOptions;

private:
    using Factory = std::function<std::shared_ptr<void>(io::AsyncLoop&, Config const&, std::string const&)>;
    int prv_run(Factory const& factory);
};

}  // namespace orv::main

#endif
