#include "wmgroups/metrics/Emitter.h"

#include <ostream>

namespace tuq::metrics {

namespace {

char const* const st_kinds[] = {
    "GroupContactAdd",    "GroupContactUpdate",  "GroupContactDelete",   "GroupInvite",        "GroupJoin",
    "GroupUpdate",        "GroupIconUpdate",     "GroupLeave",           "GroupDelete",        "InviteAccept",
    "InviteDecline",      "InviteIgnore",        "ChatCreate",           "ChatMessage",        "ChatMessageRead",
    "PictureShare",       "PictureComment",      "PictureViewed",        "PictureCommentRead", "PictureDeleted",
    "ListCreate",         "ListComment",         "ListViewed",           "ListDelete",         "ListItemCreate",
    "ListItemViewed",     "ListItemUpdate",      "ListItemMarkComplete", "ListItemDelete",     "CalendarEventCreate",
    "CalendarEventShare", "CalendarEventUpdate", "CalendarEventDelete"};
char const* const st_reasons[] = {"RegistrationIdChanged", "PinsDoNotMatch"};

}  // namespace

std::ostream& operator<<(std::ostream& out, Emitter::TuqEvent::type kind) {
    if (kind < sizeof st_kinds / sizeof st_kinds[0]) return out << st_kinds[kind];
    return out << static_cast<std::uint32_t>(kind);
}

std::ostream& operator<<(std::ostream& out, Emitter::WipeReason::type reason) {
    if (reason < sizeof st_reasons / sizeof st_reasons[0]) return out << st_reasons[reason];
    return out << static_cast<std::uint32_t>(reason);
}

}  // namespace tuq::metrics
