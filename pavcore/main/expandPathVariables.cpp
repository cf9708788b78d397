#include "pavcore/main/expandPathVariables.h"

#include "pavcore/core/core/exceptions.h"

#include <cstdlib>

namespace pav::main {

void expandPathVariables(boost::filesystem::path& path, std::string const& name) {
    std::string const token = "$" + name;
    std::string text = path.string();
    if (text.find(token) != std::string::npos) {
        char const* value = std::getenv(name.c_str());
        if (!value) throw core::init_error(token + " referenced by " + text + " but not defined");
        std::string const replacement = value;
        for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + replacement.size()))
            text.replace(at, token.size(), replacement);
    }
    boost::filesystem::path rebuilt;
    for (boost::filesystem::path const& element : boost::filesystem::path(text))
        if (element != ".") rebuilt /= element;
    if (!rebuilt.has_root_directory()) throw core::init_error(rebuilt.string() + " is not absolute");
    path = rebuilt;
}

}  // namespace pav::main
