// Test helper: a service configuration with the server objects' keys (typed as the service's key
// table declares them), from command-line arguments.
#ifndef PAV_TESTS_SERVICECONFIG_H
#define PAV_TESTS_SERVICECONFIG_H

#include "runtime/main/Config.h"
#include "runtime/main/oct.h"

#include <boost/filesystem/path.hpp>
#include <boost/program_options/value_semantic.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace pav::test {

namespace po = boost::program_options;

inline orv::main::Config config(std::vector<std::string> arguments) {
    po::options_description options;
    auto add = options.add_options();
    add("pps.dir", po::value<boost::filesystem::path>());
    for (char const* object : {"pav", "platform", "internal"}) {
        std::string const prefix = std::string("pps.") + object + ".";
        add((prefix + "name").c_str(), po::value<boost::filesystem::path>());
        add((prefix + "mode").c_str(), po::value<orv::main::oct<unsigned int>>());
        add((prefix + "deltaBufferSize").c_str(), po::value<std::uint32_t>());
    }
    add("pps.pav.readsPerSpin", po::value<std::uint32_t>());
    arguments.insert(arguments.begin(), {"pavcore", "--config=/dev/null"});
    std::vector<char*> argv;
    for (auto& a : arguments) argv.push_back(a.data());
    return orv::main::Config(int(argv.size()), argv.data(), options, po::options_description(), "");
}

}  // namespace pav::test

#endif
