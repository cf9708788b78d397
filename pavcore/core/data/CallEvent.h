// One voice or video call with a participant, as it ended (list "callEvent").
#ifndef PAV_DATA_CALLEVENT_H
#define PAV_DATA_CALLEVENT_H

#include "pavcore/core/data/ListContext.h"
#include "pavcore/core/data/Uri.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace orv::db {
class Executor;
}
namespace orv::json {
class Object;
}
namespace orv::json::parser {
class Object;
}
namespace pav::db {
class MasterDb;
}

namespace pav::data {

class Participant;
struct RemovedId;

class CallEvent {
public:
    struct CallType {
        enum type : std::int32_t { Voice = 0, Video = 1 };
    };
    struct EventType {
        enum type : std::int32_t {
            Ended = 0,
            Disconnected = 1,
            Missed = 2,
            Busy = 3,
            Unavailable = 4,
            Cancelled = 5,
            Declined = 6,
            ConnectionError = 7,
        };
    };
    using List = std::vector<std::unique_ptr<CallEvent>>;

    static std::string const listType;

    static CallEvent create(db::MasterDb& database, Participant const& participant, EventType::type eventType,
                            CallType::type callType, bool incoming, std::string const& message,
                            boost::optional<std::uint32_t> const& duration, std::uint32_t timestamp);
    // not_found when missing.
    CallEvent(ListContext const& context, orv::json::parser::Object const& request);

    static bool loadAll(ListContext const& context, List& events);
    static bool loadIdsForConversation(db::MasterDb& database, std::int64_t conversationId,
                                       std::vector<std::int64_t>& ids);
    static bool removeAllForConversation(db::MasterDb& database, std::int64_t conversationId,
                                         std::vector<RemovedId>& removedIds);
    // Names are matched exactly; another text throws orv::json::parser::wrong_type.
    static CallType::type callTypeFromJson(orv::json::parser::Object const& message);
    static EventType::type eventTypeFromJson(orv::json::parser::Object const& message);

    void writeJson(orv::json::Object& element) const;

    std::int64_t id = 0;
    EventType::type eventType = EventType::Ended;
    CallType::type callType = CallType::Voice;
    bool incoming = false;
    Uri userUri;
    std::string message;
    boost::optional<std::uint32_t> duration;
    std::uint32_t timestamp = 0;

private:
    CallEvent() = default;
    void prv_readRow(orv::db::Executor& row);
};

std::ostream& operator<<(std::ostream& out, CallEvent const& event);
std::ostream& operator<<(std::ostream& out, CallEvent::CallType::type type);
std::ostream& operator<<(std::ostream& out, CallEvent::EventType::type type);

}  // namespace pav::data

#endif
