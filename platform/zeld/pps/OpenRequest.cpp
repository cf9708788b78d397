#include "platform/zeld/pps/OpenRequest.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace zel::zeld::pps {

namespace {

bool parseNumber(std::string const& text, unsigned long& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    out = std::strtoul(text.c_str(), nullptr, 10);
    return errno == 0 && out <= 0xFFFFFFFFul;
}

bool parseOptions(std::string const& text, OpenRequest& out) {
    std::istringstream in(text);
    std::string option;
    while (std::getline(in, option, ',')) {
        unsigned long number;
        if (option == "delta")
            out.delta = true;
        else if (option == "server")
            out.server = true;
        else if (option == "cred")
            out.cred = true;
        else if (option == "wait" || option.empty())
            continue;
        else if (option.rfind("backlog=", 0) == 0 && parseNumber(option.substr(8), number))
            out.backlog = unsigned(number);
        else
            return false;
    }
    return true;
}

}  // namespace

bool parseOpenRequest(std::string const& packet, OpenRequest& out) {
    std::istringstream in(packet);
    std::string verb, path, flags, mode;
    if (!std::getline(in, verb) || verb != "open" || !std::getline(in, path) || !std::getline(in, flags) ||
        !std::getline(in, mode))
        return false;
    unsigned long number;
    if (!parseNumber(flags, number)) return false;
    out.flags = int(number);
    if (!parseNumber(mode, number)) return false;
    out.mode = unsigned(number);

    auto question = path.find('?');
    if (question != std::string::npos) {
        if (!parseOptions(path.substr(question + 1), out)) return false;
        path.erase(question);
    }
    if (path.empty() || path[0] != '/' || path.back() == '/' || path.find("/pps/") == std::string::npos ||
        path.find('@') != std::string::npos)
        return false;
    out.path = path;
    return true;
}

}  // namespace zel::zeld::pps
