// "$NAME" in a configured path replaced by the environment variable NAME.
#ifndef PAV_MAIN_EXPANDPATHVARIABLES_H
#define PAV_MAIN_EXPANDPATHVARIABLES_H

#include <boost/filesystem/path.hpp>

#include <string>

namespace pav::main {

// Replaces every "$" + name (nothing when there is none), drops the "." elements (a trailing
// separator among them) and requires the result to be absolute; throws pav::core::init_error
// when the variable is referenced but not set, or when the result is not absolute.
void expandPathVariables(boost::filesystem::path& path, std::string const& name);

}  // namespace pav::main

#endif
