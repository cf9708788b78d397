#include "pavcore/core/data/displayName.h"

#include "runtime/string/utf8.h"

#include <boost/regex.hpp>

namespace pav::core {

namespace {
std::size_t const maxDisplayNameCharacters = 64;
}

std::string cleanDisplayName(boost::optional<std::string> const& name) {
    if (!name) return std::string();
    static boost::regex const separators("[:,]");
    std::string cleaned = boost::regex_replace(*name, separators, "");
    char const* begin = cleaned.data();
    char const* end = orv::string::utf8::truncate(begin, begin + cleaned.size(), maxDisplayNameCharacters);
    cleaned.resize(static_cast<std::size_t>(end - begin));
    return cleaned;
}

std::string displayNameOrPin(boost::optional<std::string> const& name, std::string const& fallback) {
    std::string cleaned = cleanDisplayName(name);
    return cleaned.empty() ? fallback : cleaned;
}

}  // namespace pav::core
