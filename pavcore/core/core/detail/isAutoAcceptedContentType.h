// Content the core accepts without asking: contact cards, calendar entries and voice notes.
#ifndef PAV_CORE_DETAIL_ISAUTOACCEPTEDCONTENTTYPE_H
#define PAV_CORE_DETAIL_ISAUTOACCEPTEDCONTENTTYPE_H

#include <string>

namespace pav::core::detail {

// Exactly "text/x-vcard", "text/x-vcalendar" or "audio/amr", case-sensitive.
bool isAutoAcceptedContentType(std::string const& contentType);

}  // namespace pav::core::detail

#endif
