#include "platform/sysroot/sysroot.h"

#include <cstdlib>

namespace zel::sysroot {

std::string root() {
    char const* value = std::getenv(environmentName);
    std::string folder = value ? value : "";
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string path(std::string const& fixed) {
    std::string const folder = root();
    if (folder.empty()) return fixed;
    return fixed.empty() || fixed.front() != '/' ? folder + "/" + fixed : folder + fixed;
}

}  // namespace zel::sysroot
