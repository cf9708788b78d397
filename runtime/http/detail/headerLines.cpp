#include "runtime/http/detail/headerLines.h"

#include <algorithm>
#include <cctype>
#include <ostream>

namespace orv::http::detail {

namespace {

// Any header whose name holds one of these (in any letter case) carries a credential.
char const* const st_secretNameParts[] = {"auth",     "token",   "cookie",  "secret",
                                          "password", "session", "api-key", "apikey"};

}  // namespace

std::string trimHeaderValue(std::string const& value) {
    std::size_t begin = 0;
    std::size_t end = value.size();
    while (begin < end && isHeaderBlank(value[begin])) ++begin;
    while (end > begin && isHeaderBlank(value[end - 1])) --end;
    return value.substr(begin, end - begin);
}

bool isSecretHeaderName(char const* name, std::size_t length) {
    std::string lower(name, length);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (char const* part : st_secretNameParts)
        if (lower.find(part) != std::string::npos) return true;
    return false;
}

std::ostream& operator<<(std::ostream& out, LoggedHeaderLine const& line) {
    std::string text(line.line, line.length);
    std::size_t colon = text.find(':');
    if (colon == std::string::npos || !isSecretHeaderName(text.data(), colon)) return out << text;
    std::size_t end = text.size();
    while (end > colon && (text[end - 1] == '\r' || text[end - 1] == '\n')) --end;
    std::string value = trimHeaderValue(text.substr(colon + 1, end - colon - 1));
    if (value.empty()) return out << text;
    return out << text.substr(0, colon) << ": *** (" << value.size() << " bytes)" << text.substr(end);
}

}  // namespace orv::http::detail
