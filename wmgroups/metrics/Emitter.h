// The usage events of the groups core: what the user does with groups, chats, pictures, lists,
// calendar events and contacts, and why the service's data was wiped.
#ifndef TUQ_METRICS_EMITTER_H
#define TUQ_METRICS_EMITTER_H

#include "runtime/pin/Pin.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <string>

namespace tuq::metrics {

class Emitter {
public:
    struct TuqEvent {
        enum type : std::uint32_t {
            GroupContactAdd = 0,
            GroupContactUpdate,
            GroupContactDelete,
            GroupInvite,
            GroupJoin,
            GroupUpdate,
            GroupIconUpdate,
            GroupLeave,
            GroupDelete,
            InviteAccept,
            InviteDecline,
            InviteIgnore,
            ChatCreate,
            ChatMessage,
            ChatMessageRead,
            PictureShare,
            PictureComment,
            PictureViewed,
            PictureCommentRead,
            PictureDeleted,
            ListCreate,
            ListComment,
            ListViewed,
            ListDelete,
            ListItemCreate,
            ListItemViewed,
            ListItemUpdate,
            ListItemMarkComplete,
            ListItemDelete,
            CalendarEventCreate,
            CalendarEventShare,
            CalendarEventUpdate,
            CalendarEventDelete,
        };
    };
    struct WipeReason {
        enum type : std::uint32_t { RegistrationIdChanged = 0, PinsDoNotMatch = 1 };
    };
    using Pin = orv::pin::Pin;
    using Text = boost::optional<std::string>;

    Emitter() = default;
    Emitter(Emitter const&) = delete;
    Emitter& operator=(Emitter const&) = delete;

    virtual void emitWipeEvent(WipeReason::type reason) = 0;
    virtual void emitCalendarEvent(TuqEvent::type kind, Pin const& sender, std::uint32_t groupId,
                                   std::string const& summary, std::string const& location, Text const& notes) = 0;
    virtual void emitChatEvent(TuqEvent::type kind, Pin const& sender, std::uint32_t groupId,
                               std::string const& chatName, Text const& message) = 0;
    virtual void emitChatEvent(TuqEvent::type kind, Pin const& sender, std::string const& groupName,
                               std::string const& chatName, Text const& message) = 0;
    virtual void emitContactEvent(TuqEvent::type kind, Pin const& sender, std::string const& contactName,
                                  Text const& avatarFile) = 0;
    virtual void emitGroupEvent(TuqEvent::type kind, Pin const& sender, std::uint32_t groupId,
                                std::string const& description, std::string const& iconFile) = 0;
    virtual void emitGroupEvent(TuqEvent::type kind, Pin const& sender, std::string const& groupName,
                                std::string const& description, std::string const& iconFile) = 0;
    virtual void emitInviteEvent(TuqEvent::type kind, Pin const& sender, std::string const& receiver,
                                 std::string const& groupName, std::string const& description,
                                 std::string const& message) = 0;
    virtual void emitListEvent(TuqEvent::type kind, Pin const& sender, std::uint32_t groupId,
                               std::string const& listTitle, Text const& comment) = 0;
    virtual void emitListEvent(TuqEvent::type kind, Pin const& sender, std::string const& groupName,
                               std::string const& listTitle, Text const& comment) = 0;
    virtual void emitListItemEvent(TuqEvent::type kind, Pin const& sender, std::uint32_t groupId,
                                   std::string const& listTitle, std::string const& itemTitle, Text const& category,
                                   Text const& assignee) = 0;
    virtual void emitPictureEvent(TuqEvent::type kind, Pin const& sender, std::uint32_t groupId,
                                  std::string const& caption, std::string const& fileName, Text const& comment) = 0;
    virtual void emitPictureEvent(TuqEvent::type kind, Pin const& sender, std::string const& groupName,
                                  std::string const& caption, std::string const& fileName, Text const& comment) = 0;

protected:
    ~Emitter() = default;
};

// The kind's name, or its decimal number.
std::ostream& operator<<(std::ostream& out, Emitter::TuqEvent::type kind);
std::ostream& operator<<(std::ostream& out, Emitter::WipeReason::type reason);

}  // namespace tuq::metrics

#endif
