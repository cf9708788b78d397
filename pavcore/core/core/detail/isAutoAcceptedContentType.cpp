#include "pavcore/core/core/detail/isAutoAcceptedContentType.h"

namespace pav::core::detail {

bool isAutoAcceptedContentType(std::string const& contentType) {
    static char const* const st_types[] = {"text/x-vcard", "text/x-vcalendar", "audio/amr"};
    for (char const* type : st_types)
        if (contentType == type) return true;
    return false;
}

}  // namespace pav::core::detail
