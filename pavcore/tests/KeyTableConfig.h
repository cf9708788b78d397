// Test helper: a configuration over pavcore's own key table (types and defaults as the service
// declares them), from command-line arguments.
#ifndef PAV_TESTS_KEYTABLECONFIG_H
#define PAV_TESTS_KEYTABLECONFIG_H

#include "pavcore/main/options.h"
#include "runtime/main/Config.h"

#include <boost/program_options/options_description.hpp>

#include <string>
#include <vector>

namespace pav::test {

inline orv::main::Config keyTableConfig(std::vector<std::string> arguments) {
    boost::program_options::options_description options;
    main::declareOptions(options);
    arguments.insert(arguments.begin(), {"pavcore", "--config=/dev/null"});
    std::vector<char*> argv;
    for (auto& a : arguments) argv.push_back(a.data());
    return orv::main::Config(int(argv.size()), argv.data(), options, boost::program_options::options_description(), "");
}

}  // namespace pav::test

#endif
