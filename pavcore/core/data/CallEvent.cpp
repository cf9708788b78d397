#include "pavcore/core/data/CallEvent.h"

#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/RemovedId.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/Print.h"

#include <ostream>

namespace pav::data {

std::string const CallEvent::listType = "callEvent";

namespace {

char const className[] = "pav::data::CallEvent";
char const* const callTypeNames[] = {"Voice", "Video"};
char const* const eventTypeNames[] = {"Ended",       "Disconnected", "Missed",   "Busy",
                                      "Unavailable", "Cancelled",    "Declined", "ConnectionError"};
std::string const baseQuery =
    "select   C.CallEventId,   C.EventType,   C.CallType,   C.Incoming,   P.UserId,   C.Message,   C.Duration,"
    "   C.Timestamp from   CallEvents C   join Participants P     on C.ParticipantId = P.ParticipantId";

template <std::size_t N>
char const* nameOf(char const* const (&names)[N], std::int64_t value) {
    return value >= 0 && static_cast<std::size_t>(value) < N ? names[value] : nullptr;
}

template <std::size_t N>
int fromName(char const* const (&names)[N], orv::json::parser::Object const& message, std::string const& key,
             char const* typeName) {
    orv::json::parser::Value const& value = message.get(key);
    std::string const& text = value.asString();
    for (std::size_t i = 0; i < N; ++i)
        if (text == names[i]) return static_cast<int>(i);
    throw orv::json::parser::wrong_type("can't convert \"" + text + "\" to " + typeName, value.path());
}

void addName(orv::json::Object& element, char const* key, char const* name) {
    if (name)
        element.addString(key, name);
    else
        element.addNull(key);
}

}  // namespace

void CallEvent::prv_readRow(orv::db::Executor& row) {
    id = row.getInt64();
    eventType = static_cast<EventType::type>(row.getInt64());
    callType = static_cast<CallType::type>(row.getInt64());
    incoming = row.getBool();
    userUri = Uri(Uri::Type::User, static_cast<long long>(row.getInt64()));
    message = row.getString();
    duration = row.getOptionalUInt();
    timestamp = row.getUInt();
}

CallEvent CallEvent::create(db::MasterDb& database, Participant const& participant, EventType::type eventType,
                            CallType::type callType, bool incoming, std::string const& message,
                            boost::optional<std::uint32_t> const& duration, std::uint32_t timestamp) {
    CallEvent event;
    event.eventType = eventType;
    event.callType = callType;
    event.incoming = incoming;
    event.userUri = participant.user->uri();
    event.message = message;
    event.duration = duration;
    event.timestamp = timestamp;
    orv::db::CachedStatement statement(database.m_database,
                                       "insert into CallEvents (EventType, CallType, Incoming, ParticipantId, Message, "
                                       "Duration, Timestamp) values (@eventType, @callType, @incoming, @participantId, "
                                       "@message, @duration, @timestamp);");
    orv::db::Executor executor(statement);
    executor.bindInt64("@eventType", eventType).bindInt64("@callType", callType).bindBool("@incoming", incoming);
    executor.bindInt64("@participantId", participant.id).bindString("@message", message);
    orv::db::bindOptional(executor, "@duration", duration);
    executor.bindUInt("@timestamp", timestamp).run();
    event.id = database.m_database.lastInsertRowId();
    return event;
}

CallEvent::CallEvent(ListContext const& context, orv::json::parser::Object const& request) {
    db::MasterDb& database = context.database;
    std::int64_t const wanted = request.get("id").asScalar().asInt64FromString();
    orv::db::CachedStatement statement(database.m_database, baseQuery + " where CallEventId = @id");
    orv::db::Executor executor(statement);
    executor.bindInt64("@id", wanted);
    if (!executor.nextRow()) throw not_found("No CallEvent with id=" + std::to_string(wanted));
    prv_readRow(executor);
}

bool CallEvent::loadAll(ListContext const& context, List& events) {
    db::MasterDb& database = context.database;
    events.clear();
    try {
        orv::db::CachedStatement statement(database.m_database, baseQuery);
        orv::db::Executor executor(statement);
        while (executor.nextRow()) {
            std::unique_ptr<CallEvent> event(new CallEvent);
            event->prv_readRow(executor);
            events.push_back(std::move(event));
        }
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error retrieving CallEvents: " << e.what();
        return false;
    }
    return true;
}

bool CallEvent::loadIdsForConversation(db::MasterDb& database, std::int64_t conversationId,
                                       std::vector<std::int64_t>& ids) {
    try {
        orv::db::CachedStatement statement(database.m_database, baseQuery + " where P.ConversationId = @id");
        orv::db::Executor executor(statement);
        executor.bindInt64("@id", conversationId);
        while (executor.nextRow()) ids.push_back(executor.getInt64());
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error retrieving CallEvents: " << e.what();
        return false;
    }
    return true;
}

bool CallEvent::removeAllForConversation(db::MasterDb& database, std::int64_t conversationId,
                                         std::vector<RemovedId>& removedIds) {
    std::vector<std::int64_t> ids;
    if (!loadIdsForConversation(database, conversationId, ids)) return false;
    if (ids.empty()) return true;
    try {
        orv::db::CachedStatement statement(
            database.m_database,
            "delete from CallEvents where ParticipantId       in (select P.ParticipantId     "
            "      from Participants P           where P.ConversationId = @id)");
        orv::db::Executor executor(statement);
        executor.bindInt64("@id", conversationId).run();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error removing CallEvents: " << e.what();
        return false;
    }
    for (std::int64_t id : ids) removedIds.emplace_back(id, false);
    return true;
}

CallEvent::CallType::type CallEvent::callTypeFromJson(orv::json::parser::Object const& message) {
    return static_cast<CallType::type>(fromName(callTypeNames, message, "callType", "pav::data::CallEvent::CallType"));
}

CallEvent::EventType::type CallEvent::eventTypeFromJson(orv::json::parser::Object const& message) {
    return static_cast<EventType::type>(
        fromName(eventTypeNames, message, "eventType", "pav::data::CallEvent::EventType"));
}

void CallEvent::writeJson(orv::json::Object& element) const {
    element.addString("id", std::to_string(id));
    addName(element, "eventType", nameOf(eventTypeNames, eventType));
    addName(element, "callType", nameOf(callTypeNames, callType));
    element.addBool("incoming", incoming);
    element.addString("userUri", userUri.text());
    element.addString("message", message);
    if (duration) element.add("duration", *duration);
    element.addString("timestamp", std::to_string(timestamp));
}

std::ostream& operator<<(std::ostream& out, CallEvent const& event) {
    return out << className << "[id=" << event.id << ", eventType=" << event.eventType << "]";
}

std::ostream& operator<<(std::ostream& out, CallEvent::CallType::type type) {
    if (char const* name = nameOf(callTypeNames, type)) return out << name;
    return orv::string::printEnumCode(out, type);
}

std::ostream& operator<<(std::ostream& out, CallEvent::EventType::type type) {
    if (char const* name = nameOf(eventTypeNames, type)) return out << name;
    return orv::string::printEnumCode(out, type);
}

}  // namespace pav::data
