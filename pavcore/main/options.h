// The configuration keys of pavcore: one table of keys with their value types and defaults,
// declared in its order into the program frame's configuration-file options.
#ifndef PAV_MAIN_OPTIONS_H
#define PAV_MAIN_OPTIONS_H

#include <boost/program_options/options_description.hpp>

#include <cstddef>

namespace pav::main {

// Adds every key of the table to the group.
void declareOptions(boost::program_options::options_description& group);

// Number of keys declared.
std::size_t optionCount();

}  // namespace pav::main

#endif
