// A service's log read back by severity: each record is a line "HH:MM:SS.mmm code severity text"
// (a record's further lines begin with a tab, and its pieces past 1000 bytes are records of their own).
#ifndef PAV_TESTING_PHONE_LOGLINES_H
#define PAV_TESTING_PHONE_LOGLINES_H

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pav::testing::phone {

struct LogLine {
    int severity;
    std::string text;
};

// The log's records from the byte offset on, in order.
std::vector<LogLine> logLines(std::string const& log, std::size_t from = 0);
// How many records hold the text, and how many of them at that severity.
std::pair<int, int> linesOf(std::string const& log, std::string const& text, int severity);
// The error records (severity 1 or 2) from the offset on that hold the text.
std::vector<std::string> errorsWith(std::string const& log, std::string const& text, std::size_t from = 0);
// The texts of error records (severity 1 or 2) said more than once from the offset on, with their counts.
std::map<std::string, int> repeatedErrors(std::string const& log, std::size_t from = 0);

}  // namespace pav::testing::phone

#endif
