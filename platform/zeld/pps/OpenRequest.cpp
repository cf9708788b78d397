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

std::string pathError(std::string const& path) {
    std::string const root = "/pps/";
    if (path.compare(0, root.size(), root) != 0) return "a path outside " + root;
    if (path.find('@') != std::string::npos) return "a path with \"@\"";
    for (std::string::size_type at = 1; at <= path.size();) {
        std::string::size_type end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        std::string const segment = path.substr(at, end - at);
        if (segment.empty() || segment == "." || segment == "..")
            return "a path with " + (segment.empty() ? std::string("an empty") : "a \"" + segment + "\"") + " segment";
        at = end + 1;
    }
    return std::string();
}

std::string parseOpenRequest(std::string const& packet, OpenRequest& out) {
    std::istringstream in(packet);
    std::string verb, path, flags, mode;
    if (!std::getline(in, verb) || verb != "open" || !std::getline(in, path) || !std::getline(in, flags) ||
        !std::getline(in, mode))
        return "a request that is not an open";
    unsigned long number;
    if (!parseNumber(flags, number)) return "bad open flags";
    out.flags = int(number);
    if (!parseNumber(mode, number)) return "a bad mode";
    out.mode = unsigned(number);

    auto question = path.find('?');
    if (question != std::string::npos) {
        if (!parseOptions(path.substr(question + 1), out)) return "bad options";
        path.erase(question);
    }
    if (std::string const error = pathError(path); !error.empty()) return error;
    out.path = path;
    return std::string();
}

}  // namespace zel::zeld::pps
