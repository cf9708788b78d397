// Small helpers for HTTP header lines: trimming, and keeping secrets out of the log.
#ifndef ORV_HTTP_DETAIL_HEADERLINES_H
#define ORV_HTTP_DETAIL_HEADERLINES_H

#include <cstddef>
#include <iosfwd>
#include <string>

namespace orv::http::detail {

// Blank, tab, CR or LF.
inline bool isHeaderBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string trimHeaderValue(std::string const& value);

// True for header names whose values are credentials: authorisation, tokens, cookies, secrets.
bool isSecretHeaderName(char const* name, std::size_t length);

// A header line as the log shows it: a secret value is replaced by its length; line ends are kept.
struct LoggedHeaderLine {
    char const* line;
    std::size_t length;
};
std::ostream& operator<<(std::ostream& out, LoggedHeaderLine const& line);

}  // namespace orv::http::detail

#endif
