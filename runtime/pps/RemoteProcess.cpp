#include "runtime/pps/RemoteProcess.h"

#include "runtime/pps/exceptions.h"

#include <boost/regex.hpp>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ostream>

namespace orv::pps {

namespace {

boost::regex const announcementPattern(
    "@([^@\\.]*)\\.([^\\.]*)\\.n([^\\.]*)\\.p([1-9][0-9]*|0)\\.u([1-9][0-9]*|0)\\.g([1-9][0-9]*|0)"
    "((?:\\.g(?:[1-9][0-9]*|0))*)",
    boost::regex::perl);

std::int32_t toInt32(std::string const& number, std::string const& text) {
    errno = 0;
    long long value = std::strtoll(number.c_str(), nullptr, 10);
    if (errno != 0 || value > INT32_MAX || value < INT32_MIN)
        throw read_error("invalid number in remote process info: " + text);
    return std::int32_t(value);
}

}  // namespace

RemoteProcess::RemoteProcess(std::string const& announcement) {
    boost::smatch match;
    if (!boost::regex_match(announcement, match, announcementPattern))
        throw read_error("invalid remote process info: " + announcement);
    m_name = match[1];
    m_clientId = match[2];
    m_networkDomain = match[3];
    m_clientProcessId = toInt32(match[4], announcement);
    m_user = toInt32(match[5], announcement);
    m_groups.push_back(toInt32(match[6], announcement));
    std::string rest = match[7];
    if (rest.empty()) return;
    rest.erase(0, 2);
    for (std::size_t from = 0;;) {
        std::size_t next = rest.find(".g", from);
        m_groups.push_back(toInt32(rest.substr(from, next - from), announcement));
        if (next == std::string::npos) break;
        from = next + 2;
    }
}

bool operator==(RemoteProcess const& a, RemoteProcess const& b) {
    return a.m_name == b.m_name && a.m_clientId == b.m_clientId && a.m_networkDomain == b.m_networkDomain &&
           a.m_clientProcessId == b.m_clientProcessId && a.m_user == b.m_user && a.m_groups == b.m_groups;
}

std::ostream& operator<<(std::ostream& out, RemoteProcess const& process) {
    out << "orv::pps::RemoteProcess[name=" << process.m_name << " clientId=" << process.m_clientId
        << " networkDomain=" << process.m_networkDomain << " clientProcessId=" << process.m_clientProcessId
        << " user=" << process.m_user << " groups=(";
    for (std::size_t i = 0; i < process.m_groups.size(); ++i) out << (i ? ", " : "") << process.m_groups[i];
    return out << ")]";
}

}  // namespace orv::pps
