#include "pavcore/core/data/sanitizeDisplayName.h"

#include "pavcore/core/data/detail/text.h"

#include <algorithm>

namespace pav::core {

namespace {
std::size_t const st_maxDisplayNameCharacters = 64;
}

std::string sanitizeDisplayName(boost::optional<std::string> const& name) {
    if (!name) return std::string();
    std::string cleaned = *name;
    cleaned.erase(std::remove_if(cleaned.begin(), cleaned.end(), [](char c) { return c == ':' || c == ','; }),
                  cleaned.end());
    return data::detail::cut(cleaned, st_maxDisplayNameCharacters);
}

std::string sanitizeDisplayName(std::string const& name, std::string const& fallback) {
    std::string cleaned = sanitizeDisplayName(boost::optional<std::string>(name));
    return cleaned.empty() ? fallback : cleaned;
}

boost::optional<std::string> sanitizeDisplayName(boost::optional<std::string> const& name,
                                                 std::string const& fallback) {
    if (!name) return boost::none;
    return sanitizeDisplayName(*name, fallback);
}

}  // namespace pav::core
