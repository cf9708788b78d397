#include "wmgroups/data/GroupCalendar.h"

#include "wmgroups/data/AppointmentStore.h"

#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/calendar/cical/CicalReader.h"
#include "wmgroups/calendar/cical/CicalWriter.h"
#include "wmgroups/calendar/data/TimeZoneConverter.h"
#include "wmgroups/calendar/json/JsonReader.h"
#include "wmgroups/calendar/vcalendar/VCalendar.h"
#include "wmgroups/calendar/vcalendar/VCalendarReader.h"
#include "wmgroups/calendar/vcalendar/VCalendarWriter.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/Record.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/utils/Uri.h"

#include <boost/algorithm/string/predicate.hpp>

#include <ostream>

namespace tuq::calendar {
std::string const CancelledPrefix = "Cancelled: ";
}

namespace tuq::data {

namespace {

char const st_tag[] = "TUQ::data::GroupCalendar";

using calendar::vcalendar::VCalendar;
using calendar::vcalendar::VEvent;
using JsonObject = orv::json::parser::Object;

std::int64_t seconds(calendar::data::DateTime const& value) {
    std::int64_t out = 0;
    value.toSeconds(out);
    return out;
}

// The "uri" member as text; the parser's error when it is absent or no text.
std::string requiredUri(JsonObject const& json) { return json.get("uri").asString(); }

}  // namespace

std::string const GroupCalendar::listType = "groupCalendarAppointment";

GroupCalendar::GroupCalendar(database::DatabaseManager& database, std::uint32_t groupId, std::string uri,
                             std::string syncVersion, database::Record const& record, orv::io::Clock clock)
    : m_database(&database),
      m_nextStart(DateTime::Zero),
      m_nextEnd(DateTime::Zero),
      m_groupId(groupId),
      m_uri(std::move(uri)),
      m_syncVersion(std::move(syncVersion)),
      m_clock(std::move(clock)) {
    if (!prv_createVCalendarFromRecord(record)) {
        ORV_LOG(2) << st_tag << "::GroupCalendar(): Could not create vCalendar properly.";
        m_vCalendar.reset();
    }
}

GroupCalendar::GroupCalendar(database::DatabaseManager& database, std::uint32_t groupId, std::string uri,
                             std::string syncVersion, VCalendarPtr calendar, orv::io::Clock clock)
    : m_database(&database),
      m_vCalendar(std::move(calendar)),
      m_nextStart(DateTime::Zero),
      m_nextEnd(DateTime::Zero),
      m_groupId(groupId),
      m_uri(std::move(uri)),
      m_syncVersion(std::move(syncVersion)),
      m_clock(std::move(clock)) {}

GroupCalendar::GroupCalendar(GroupCalendar const& other)
    : m_database(other.m_database),
      m_vCalendar(other.m_vCalendar),
      m_nextStart(other.m_nextStart),
      m_nextEnd(other.m_nextEnd),
      m_groupId(other.m_groupId),
      m_uri(other.m_uri),
      m_syncVersion(other.m_syncVersion),
      m_clock(other.m_clock) {}

GroupCalendar& GroupCalendar::operator=(GroupCalendar const& other) {
    ORV_LOG(7) << st_tag << "::operator=";
    if (this != &other) {
        m_groupId = other.m_groupId;
        m_uri = other.m_uri;
        m_syncVersion = other.m_syncVersion;
        m_vCalendar = other.m_vCalendar;
    }
    return *this;
}

std::string GroupCalendar::splatKey() const {
    return utils::Uri(utils::Uri::groupCalendarAppointment, m_uri).getText();
}

// ---- The phone calendar's list requests ----

bool GroupCalendar::loadAll(AppointmentStore& manager, boost::optional<std::string> const& listId,
                            std::vector<Ptr>& out) {
    ORV_LOG(6) << st_tag << "::loadAll()";
    std::string const groupUri = listId.value_or(std::string());
    if (groupUri.empty()) {
        ORV_LOG(2) << st_tag << "::loadAll: Received requestListAll with empty group uri ";
        return false;
    }
    std::uint32_t const groupId = Group::getIdFromUri(groupUri);
    if (groupId == 0) {
        ORV_LOG(3) << st_tag << "::loadAll() no groupId with groupUri=" << groupUri;
        return false;
    }
    ORV_LOG(6) << st_tag << "::loadAll() groupId=" << groupId;
    return manager.getGroupCalendarAppointments(groupUri, out);
}

GroupCalendar::VCalendarPtr GroupCalendar::prv_buildVCalendar(char const* operation, std::string const& uri,
                                                              bool fixedUri, JsonObject const& json,
                                                              std::vector<DateTime> const& coveredDates,
                                                              std::vector<std::string> const& childJsons,
                                                              std::string& syncVersion) {
    auto calendar = std::make_shared<VCalendar>();
    {
        calendar::vcalendar::VCalendarWriter writer(*calendar);
        calendar::json::JsonReader reader(writer);
        // An add takes the new identifier whatever "uri" the JSON holds.
        if (fixedUri) reader.setUri(uri, false);
        reader.parse(json, writer);
        syncVersion = reader.syncVersion();
        reader.recurrence().removeExceptions(coveredDates);
        reader.finishWritingVEvent();
        for (std::string const& child : childJsons) {
            ORV_LOG(6) << st_tag << "::" << operation << "() - " << (fixedUri ? "parsing" : "Parsing")
                       << " child event: " << child;
            reader.read(child, writer);
            reader.finishWritingVEvent();
        }
        reader.finishWritingVCalendar();
    }
    calendar->syncVersion = syncVersion;
    return calendar;
}

GroupCalendar::Ptr GroupCalendar::add(AppointmentStore& manager, boost::optional<std::string> const& listId,
                                      JsonObject const& json) {
    std::string input;
    json.write(input);
    ORV_LOG(6) << st_tag << "::add: input json: " << input;
    std::string const groupUri = listId.value_or(std::string());
    if (groupUri.empty()) {
        ORV_LOG(2) << st_tag << "::add: Received requestListAdd with empty group uri ";
        return nullptr;
    }
    std::string const uri = manager.generateAppointmentUri(groupUri);
    std::vector<DateTime> coveredDates;
    std::vector<std::string> childJsons;
    if (!prv_getChildEvents(uri, manager, json, groupUri, coveredDates, childJsons) && childJsons.empty())
        ORV_LOG(6) << st_tag << "::add() - No child events found.";
    auto const parent = json.find("parentUri");
    if (parent != json.end() && parent->value->isScalar() &&
        parent->value->asScalar().type() == orv::json::parser::Scalar::String) {
        std::string const& parentUri = parent->value->asString();
        ORV_LOG(6) << st_tag << "::add: parentUri found(" << parentUri << ") adding to calendarManager.";
        manager.addParentChildUri(parentUri, uri);
    }
    std::string syncVersion;
    VCalendarPtr const calendar = prv_buildVCalendar("add", uri, true, json, coveredDates, childJsons, syncVersion);
    return manager.addAppointmentToDatabase(groupUri, uri, syncVersion, calendar);
}

bool GroupCalendar::change(AppointmentStore& manager, boost::optional<std::string> const& listId,
                           JsonObject const& json) {
    ORV_LOG(6) << st_tag << "::change()";
    std::string const groupUri = listId.value_or(std::string());
    if (groupUri.empty()) {
        ORV_LOG(2) << st_tag << "::change: Received requestListChange with empty group uri ";
        return false;
    }
    std::string uri;
    try {
        uri = requiredUri(json);
    } catch (orv::json::parser::exception const& error) {
        ORV_LOG(2) << st_tag << "::change: Parsing JSON message: no such key: uri - " << error.what();
        return false;
    }
    std::vector<DateTime> coveredDates;
    std::vector<std::string> childJsons;
    if (!prv_getChildEvents(uri, manager, json, groupUri, coveredDates, childJsons) && childJsons.empty())
        ORV_LOG(6) << st_tag << "::change() - No child events found.";
    std::string syncVersion;
    VCalendarPtr const calendar = prv_buildVCalendar("change", uri, false, json, coveredDates, childJsons, syncVersion);
    return manager.changeAppointment(groupUri, uri, syncVersion, calendar);
}

bool GroupCalendar::remove(AppointmentStore& manager, boost::optional<std::string> const& listId,
                           JsonObject const& json) {
    ORV_LOG(6) << st_tag << "::remove()";
    std::string const groupUri = listId.value_or(std::string());
    if (groupUri.empty()) {
        ORV_LOG(2) << st_tag << "::remove: Received requestListRemove with empty group uri ";
        return false;
    }
    std::string uri;
    try {
        uri = requiredUri(json);
    } catch (orv::json::parser::exception const& error) {
        ORV_LOG(2) << st_tag << "::remove: Parsing JSON message: no such key: uri - " << error.what();
        return false;
    }
    return manager.removeGroupCalendarAppointment(groupUri, uri);
}

bool GroupCalendar::prv_getChildEvents(std::string const& uri, AppointmentStore& manager, JsonObject const& json,
                                       std::string const& groupUri, std::vector<DateTime>& coveredDates,
                                       std::vector<std::string>& childJsons) {
    auto const recurrence = json.find("recurrence");
    if (recurrence == json.end() || !recurrence->value->isObject()) {
        ORV_LOG(6) << st_tag << "::prv_getChildEvents(): This event has no recurrence: "
                   << (recurrence == json.end() ? "no such key: recurrence" : "recurrence is not an object");
        return false;
    }
    calendar::json::RecurrenceHelper scratch;
    calendar::json::JsonReader::parseRecurrence(recurrence->value->asObject(), scratch);
    std::vector<std::string> childUris;
    while (boost::optional<std::string> child = manager.popParentChildUri(uri)) childUris.push_back(*child);
    if (childUris.empty()) {
        ORV_LOG(6) << st_tag << "::prv_getChildEvents(): No child Uris were found.";
        return false;
    }
    for (std::string const& childUri : childUris) {
        ORV_LOG(6) << st_tag << "::prv_getChildEvents(): ChildUri=" << childUri;
        Ptr const child = manager.getGroupCalendarAppointment(groupUri, childUri);
        if (!child) {
            ORV_LOG(6) << st_tag << "::prv_getChildEvents(): Child event not found in DB.";
            continue;
        }
        std::string text;
        if (!child->prv_getCalendarAsJsonString(text)) continue;
        childJsons.push_back(text);
        try {
            auto const value = orv::json::parser::Value::parse(text);
            JsonObject const& event = value.asObject().get("BeginVCalendar").asObject().get("BeginVEvent").asObject();
            auto const recurrenceId = event.find("recurrenceId");
            if (recurrenceId != event.end()) {
                DateTime date;
                if (DateTime::fromSeconds(recurrenceId->value->asScalar().asInt64(), true, date))
                    coveredDates.push_back(date);
            }
        } catch (orv::json::parser::exception const& error) {
            ORV_LOG(3) << st_tag << "::prv_getChildEvents(): CICAL object in DB has the wrong format: " << error.what();
            return false;
        }
    }
    return true;
}

// ---- The appointment ----

GroupCalendar::VCalendarPtr GroupCalendar::getVCalendar() {
    if (!m_vCalendar) {
        ORV_LOG(6) << st_tag << "::getVCalendar(): Creating vCalendar from DB.";
        auto const record = m_database->getRecord(m_groupId, database::GroupTableName::Cal, m_uri);
        if (!record) {
            ORV_LOG(3) << st_tag << "::getVCalendar(): Record does not exist.";
        } else if (!prv_createVCalendarFromRecord(*record)) {
            ORV_LOG(2) << st_tag << "::getVCalendar(): Could not create VCalendar.";
            m_vCalendar.reset();
        }
    }
    return m_vCalendar;
}

VEvent* GroupCalendar::getParentEvent() {
    VCalendarPtr const calendar = getVCalendar();
    if (!calendar) {
        ORV_LOG(3) << st_tag << "::getParentEvent(): Error getting vCalendar.";
        return nullptr;
    }
    return calendar->events.empty() ? nullptr : &calendar->events.front();
}

bool GroupCalendar::prv_createVCalendarFromRecord(database::Record const& record) {
    if (!record.m_bytes) {
        ORV_LOG(3) << st_tag << "::prv_createVCalendarFromRecord(): Record data does not exist.";
        return false;
    }
    std::string const bytes(record.m_bytes->begin(), record.m_bytes->end());
    m_vCalendar = std::make_shared<VCalendar>();
    calendar::vcalendar::VCalendarWriter writer(*m_vCalendar);
    calendar::cical::CicalReader(m_clock).read(bytes, writer);
    m_vCalendar->syncVersion = m_syncVersion;
    return true;
}

std::unique_ptr<database::Record> GroupCalendar::convertToRecord() {
    VCalendarPtr const calendar = getVCalendar();
    std::string bytes;
    bool written = false;
    if (!calendar) {
        ORV_LOG(3) << st_tag << "::prv_getCalendarWriterWithAppointment(): vCalendar couldn't be created.";
    } else {
        calendar::cical::CicalWriter writer(bytes, true, 0);
        written = calendar::vcalendar::VCalendarReader(writer, *calendar).write() ==
                  calendar::vcalendar::VCalendarReader::Result::Written;
    }
    if (!written) {
        ORV_LOG(2) << *this << "::convertToRecord couldn't get complete cicalWriter.";
        return nullptr;
    }
    return std::make_unique<database::Record>(m_uri, database::Record::Bytes(bytes.begin(), bytes.end()));
}

bool GroupCalendar::prv_getCalendarAsJsonString(std::string& out) {
    ORV_LOG(7) << st_tag << "::prv_getCalendarAsJsonString() ";
    VCalendarPtr const calendar = getVCalendar();
    if (!calendar) {
        ORV_LOG(3) << st_tag << "::prv_getCalendarWriterWithAppointment(): vCalendar couldn't be created.";
        return false;
    }
    calendar->syncVersion = m_syncVersion;
    out = calendar->getAsJson();
    return !out.empty();
}

void GroupCalendar::emit(std::string& out) {
    std::string text;
    if (!prv_getCalendarAsJsonString(text)) {
        ORV_LOG(3) << st_tag << "::emit(): Error getting jsonOutput";
        orv::json::Object object(out);
        object.addString("uri", m_uri);
        return;
    }
    ORV_LOG(7) << st_tag << "::emit(): event info: " << text;
    try {
        auto const value = orv::json::parser::Value::parse(text);
        value.asObject().get("BeginVCalendar").asObject().get("BeginVEvent").asObject().write(out);
    } catch (orv::json::parser::exception const& error) {
        ORV_LOG(3) << st_tag << "::emit(): CICAL object in DB has the wrong format: " << error.what();
    }
}

void GroupCalendar::emitNextEvent(std::string& out) {
    ORV_LOG(7) << st_tag << "::emitNextEvent";
    orv::json::Object object(out);
    if (!getVCalendar()) {
        ORV_LOG(3) << st_tag << "::emitNextEvent(): Error getting jsonOutput";
        object.addString("uri", m_uri);
        return;
    }
    VEvent* const parent = getParentEvent();
    if (!parent) {
        ORV_LOG(2) << st_tag << "::emitNextEvent(): No Parent Event found.";
        object.addString("uri", m_uri);
        return;
    }
    DateTime start, end;
    if (!getUpcomingEventTimes(start, end)) {
        object.addString("uri", m_uri);
        return;
    }
    ORV_LOG(7) << st_tag << "::emitNextEvent() - dtNext=" << seconds(start);
    bool const recurring = parent->hasRecurrence || !parent->parentUri.empty();
    DateTime recurrenceId = parent->recurrenceId;
    if (recurring && recurrenceId.isZero()) recurrenceId = start;
    if (parent->allDayEvent) {
        auto const& zones = calendar::data::TimeZoneConverter::instance();
        start = zones.convertUTCtoLocalTime(start, m_vCalendar->timeZoneId);
        end = zones.convertUTCtoLocalTime(end, m_vCalendar->timeZoneId);
        start.time = calendar::data::Time::Zero;
        end.time = calendar::data::Time::Zero;
    }
    object.addString("uri", m_uri);
    object.addString("parentUri", parent->parentUri.empty() ? m_uri : parent->parentUri);
    object.addString("subject", parent->subject);
    object.addString("location", parent->location);
    object.addBool("allDayEvent", parent->allDayEvent);
    object.addString("start", std::to_string(seconds(start)));
    object.addString("end", std::to_string(seconds(end)));
    object.addBool("recurring", recurring);
    object.addBool("isUnread", isUnread());
    if (!recurrenceId.isZero()) object.addString("recurrenceId", std::to_string(seconds(recurrenceId)));
}

bool GroupCalendar::getUpcomingEventTimes(DateTime& start, DateTime& end) {
    ORV_LOG(7) << st_tag << "::getUpcomingEventTimes";
    std::int64_t const now = std::int64_t(m_clock.milliseconds() / 1000);
    if (m_nextEnd.isZero() || now > seconds(m_nextEnd)) {
        VEvent* const parent = getParentEvent();
        if (!parent) {
            ORV_LOG(2) << st_tag << "::getUpcomingEventTimes(): No Parent Event found.";
            return false;
        }
        DateTime search;
        DateTime::fromSeconds(now, true, search);
        if (!parent->recurrence.getNextWithEnd(search, m_nextStart, m_nextEnd)) {
            ORV_LOG(6) << st_tag << "::getUpcomingEventTimes(): No next event found.";
            m_nextStart = m_nextEnd = DateTime::Zero;
            return false;
        }
    }
    start = m_nextStart;
    end = m_nextEnd;
    return true;
}

bool GroupCalendar::hasUpcomingEvent() {
    DateTime start, end;
    return getUpcomingEventTimes(start, end);
}

std::string GroupCalendar::getAppointmentSubject() {
    VEvent* const parent = getParentEvent();
    if (!parent) {
        ORV_LOG(2) << st_tag << "::getAppointmentSubject(): No Parent Event found.";
        return std::string();
    }
    return parent->subject;
}

bool GroupCalendar::isCancelled() { return boost::starts_with(getAppointmentSubject(), calendar::CancelledPrefix); }

bool GroupCalendar::cancel() {
    ORV_LOG(6) << st_tag << "::cancel() Cancelling appt from group " << m_groupId << ", and with uri " << m_uri;
    VEvent* const parent = getParentEvent();
    if (!parent) {
        ORV_LOG(2) << st_tag << "::cancel() No Parent Event found.";
        return false;
    }
    if (!boost::starts_with(parent->subject, calendar::CancelledPrefix))
        parent->subject = calendar::CancelledPrefix + parent->subject;
    return true;
}

bool GroupCalendar::isUnread() {
    if (!m_unread) m_unread = m_database->getNotification(splatKey(), m_groupId);
    return *m_unread;
}

std::ostream& operator<<(std::ostream& out, GroupCalendar const& appointment) {
    return out << "GroupCalendar(groupId=" << appointment.groupId() << " uri=" << appointment.uri() << ")";
}

}  // namespace tuq::data
