#include "wmgroups/data/commentKey.h"

#include "wmgroups/utils/pin.h"

#include <cstdio>

namespace tuq::data {

namespace {

std::uint64_t hexTime(std::string const& text) {
    std::uint64_t value = 0;
    for (char c : text) {
        int const digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) break;
        value = value * 16 + std::uint64_t(digit);
    }
    return value;
}

}  // namespace

std::string makeCommentKey(std::uint64_t timestamp, orv::pin::Pin const& author) {
    char hex[20];
    std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(timestamp));
    return hex + ("/" + author.text());
}

boost::optional<CommentKey> readCommentKey(std::string const& key) {
    std::string::size_type const slash = key.find('/');
    if (slash == std::string::npos) return boost::none;
    orv::pin::Pin author = utils::pin::fromString(key.substr(slash + 1));
    return CommentKey{hexTime(key.substr(0, slash)), author};
}

}  // namespace tuq::data
