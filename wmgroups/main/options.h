// The configuration keys of wmgroups: one table of keys with their value types and defaults,
// declared in its order into the program frame's configuration-file options.
#ifndef TUQ_MAIN_OPTIONS_H
#define TUQ_MAIN_OPTIONS_H

#include <boost/program_options/options_description.hpp>

#include <cstddef>

namespace tuq::main {

void declareOptions(boost::program_options::options_description& group);
std::size_t optionCount();

}  // namespace tuq::main

#endif
