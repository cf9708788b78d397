// A service built on the program frame, for tests that run it as a real process.
#include "runtime/io/AsyncLoop.h"
#include "runtime/main/Main.h"

#include <unistd.h>
#include <boost/program_options.hpp>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace {

class ProbeComponent {
public:
    ProbeComponent(orv::io::AsyncLoop& loop, orv::main::Config const& config, std::string const& name) {
        if (config.get<bool>("probe.throw", 5)) throw std::runtime_error("probe refused to start");
        m_mode = config.get<orv::main::oct<unsigned int>>("probe.mode", 5);
        std::string ready = config.get<std::string>("probe.ready", 5);
        // Written once the loop turns, so a test knows signals are being handled.
        loop.scheduleOnce([ready] { std::ofstream(ready) << "ready\n"; }, "ready", boost::posix_time::milliseconds(0));
        m_hold = config.get<std::string>("probe.hold", 5);
    }
    // With probe.hold, the teardown says so in HOLD.stopping and lasts until the file HOLD exists,
    // so that a test can signal a service in the middle of its shutdown.
    ~ProbeComponent() {
        if (m_hold.empty()) return;
        std::ofstream(m_hold + ".stopping") << "stopping\n";
        while (::access(m_hold.c_str(), F_OK) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

private:
    unsigned m_mode = 0;
    std::string m_hold;
};

}  // namespace

int main(int argc, char** argv) {
    orv::main::Main frame(argc, argv, "frameprobe", 10008, 0);
    frame.m_configFileOptions.add_options()                                                                 //
        ("probe.throw", boost::program_options::value<bool>()->default_value(false))                        //
        ("probe.mode", boost::program_options::value<orv::main::oct<unsigned int>>()->default_value(0600))  //
        ("probe.ready", boost::program_options::value<std::string>()->default_value("ready"))               //
        ("probe.hold", boost::program_options::value<std::string>()->default_value(""));
    return frame.run<ProbeComponent>();
}
