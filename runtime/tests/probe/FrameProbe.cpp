// A service built on the program frame, for tests that run it as a real process.
#include "runtime/io/AsyncLoop.h"
#include "runtime/main/Main.h"

#include <boost/program_options.hpp>
#include <fstream>
#include <stdexcept>

namespace {

class ProbeComponent {
public:
    ProbeComponent(orv::io::AsyncLoop& loop, orv::main::Config const& config, std::string const& name) {
        if (config.get<bool>("probe.throw", 5)) throw std::runtime_error("probe refused to start");
        m_mode = config.get<orv::main::oct<unsigned int>>("probe.mode", 5);
        std::string ready = config.get<std::string>("probe.ready", 5);
        // Written once the loop turns, so a test knows signals are being handled.
        loop.scheduleOnce([ready] { std::ofstream(ready) << "ready\n"; }, "ready", boost::posix_time::milliseconds(0));
    }

private:
    unsigned m_mode = 0;
};

}  // namespace

int main(int argc, char** argv) {
    orv::main::Main frame(argc, argv, "frameprobe", 10008, 0);
    frame.m_configFileOptions.add_options()                                                                 //
        ("probe.throw", boost::program_options::value<bool>()->default_value(false))                        //
        ("probe.mode", boost::program_options::value<orv::main::oct<unsigned int>>()->default_value(0600))  //
        ("probe.ready", boost::program_options::value<std::string>()->default_value("ready"));
    return frame.run<ProbeComponent>();
}
