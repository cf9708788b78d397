#include "testing/phone/LogLines.h"

#include <iterator>
#include <sstream>

namespace pav::testing::phone {

namespace {

bool isError(LogLine const& line) { return line.severity == 1 || line.severity == 2; }

}  // namespace

std::vector<LogLine> logLines(std::string const& log, std::size_t from) {
    std::vector<LogLine> lines;
    std::istringstream in(from < log.size() ? log.substr(from) : std::string());
    for (std::string line; std::getline(in, line);) {
        // "HH:MM:SS.mmm code severity text"
        if (line.size() < 13 || line[2] != ':' || line[5] != ':' || line[8] != '.') continue;
        std::string::size_type const code = line.find(' ');
        std::string::size_type const severity = line.find(' ', code + 1);
        std::string::size_type const text = line.find(' ', severity + 1);
        if (code == std::string::npos || severity == std::string::npos || text != severity + 2) continue;
        char const digit = line[severity + 1];
        if (digit < '0' || digit > '9') continue;
        lines.push_back({digit - '0', line.substr(text + 1)});
    }
    return lines;
}

std::pair<int, int> linesOf(std::string const& log, std::string const& text, int severity) {
    std::pair<int, int> found{0, 0};
    for (LogLine const& line : logLines(log)) {
        if (line.text.find(text) == std::string::npos) continue;
        ++found.first;
        if (line.severity == severity) ++found.second;
    }
    return found;
}

std::vector<std::string> errorsWith(std::string const& log, std::string const& text, std::size_t from) {
    std::vector<std::string> found;
    for (LogLine const& line : logLines(log, from))
        if (isError(line) && line.text.find(text) != std::string::npos) found.push_back(line.text);
    return found;
}

std::map<std::string, int> repeatedErrors(std::string const& log, std::size_t from) {
    std::map<std::string, int> counts;
    for (LogLine const& line : logLines(log, from))
        if (isError(line)) ++counts[line.text];
    for (auto at = counts.begin(); at != counts.end();) at = at->second > 1 ? std::next(at) : counts.erase(at);
    return counts;
}

}  // namespace pav::testing::phone
