// Whole-file reading, writing and deleting, each logged.
#ifndef TUQ_UTILS_FILE_H
#define TUQ_UTILS_FILE_H

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace tuq::utils::file {

bool deleteFile(std::string const& path);
bool writeToFile(std::string const& path, std::vector<std::uint8_t> const& bytes);
bool readFromFile(std::string const& path, std::vector<std::uint8_t>& out);

// A path in log lines: in double quotes, with '"' and '&' preceded by '&'.
struct QuotedPath {
    std::string const& path;
};
std::ostream& operator<<(std::ostream& out, QuotedPath const& value);

}  // namespace tuq::utils::file

#endif
