// Reads the UI's calendar JSON, one event object at a time, into calendar callbacks. Every event
// starts from fresh state: nothing of one event (identifier, texts, times, rule, exceptions) is
// carried into the next; the calendar's zone and the last sync version stay.
#ifndef TUQ_CALENDAR_JSON_JSONREADER_H
#define TUQ_CALENDAR_JSON_JSONREADER_H

#include "wmgroups/calendar/CalendarWriter.h"
#include "wmgroups/calendar/json/RecurrenceHelper.h"
#include "wmgroups/calendar/vcalendar/Conference.h"

#include <cstdint>
#include <string>

namespace orv::json::parser {
class Object;
class Value;
}  // namespace orv::json::parser

namespace tuq::calendar::json {

class JsonReader : public CalendarReader {
public:
    using JsonObject = orv::json::parser::Object;
    using JsonValue = orv::json::parser::Value;

    // Nothing is called on the writer yet.
    explicit JsonReader(CalendarWriter& writer);
    // Finishes the open event and the calendar.
    ~JsonReader() override;

    // Parses the text as one object and reads it; the parser's errors come out.
    unsigned read(std::string const& source, CalendarWriter& writer) override;
    // One event; 0, or the first refusal (the event stays open for finishWritingVEvent).
    // JSON errors of a member come out as the parser's exceptions.
    unsigned parse(JsonObject const& object, CalendarWriter& writer);
    // With writable false the next event's "uri" members are ignored and it takes this identifier.
    void setUri(std::string const& uri, bool writable);
    // Writes what the event stored and ends it; 1 without an identifier (the event stays open).
    unsigned finishWritingVEvent();
    void finishWritingVCalendar();

    std::string const& syncVersion() const { return m_syncVersion; }
    RecurrenceHelper& recurrence() { return m_recurrence; }
    // 0, or 1 when "type" is not "ActiveSync".
    static unsigned parseRecurrence(JsonObject const& object, RecurrenceHelper& recurrence);

private:
    struct Key;
    // The key table: key, property and handler.
    static Key const* prv_findKey(std::string const& name);

    unsigned prv_doParse(JsonObject const& object, CalendarWriter& writer);
    unsigned prv_writeUID(PropertyId id, std::string const& uri);
    void prv_writeDate(PropertyId id, std::uint32_t seconds);
    void prv_resetEvent();

    // The handlers of the key table.
    unsigned prv_text(PropertyId id, JsonValue const& value, CalendarWriter& writer);
    unsigned prv_sequence(PropertyId id, JsonValue const& value, CalendarWriter& writer);
    unsigned prv_freeBusy(PropertyId id, JsonValue const& value, CalendarWriter& writer);
    unsigned prv_sensitivity(PropertyId id, JsonValue const& value, CalendarWriter& writer);
    unsigned prv_allDay(PropertyId id, JsonValue const& value, CalendarWriter& writer);
    unsigned prv_start(PropertyId id, JsonValue const& value, CalendarWriter& writer);
    unsigned prv_end(PropertyId id, JsonValue const& value, CalendarWriter& writer);
    unsigned prv_utcDate(PropertyId id, JsonValue const& value, CalendarWriter& writer);
    unsigned prv_uri(PropertyId id, JsonValue const& value, CalendarWriter& writer);
    unsigned prv_parentUri(PropertyId id, JsonValue const& value, CalendarWriter& writer);
    unsigned prv_location(PropertyId id, JsonValue const& value, CalendarWriter& writer);
    unsigned prv_notes(PropertyId id, JsonValue const& value, CalendarWriter& writer);
    unsigned prv_syncVersion(PropertyId id, JsonValue const& value, CalendarWriter& writer);
    unsigned prv_timeZone(PropertyId id, JsonValue const& value, CalendarWriter& writer);
    unsigned prv_conference(PropertyId id, JsonValue const& value, CalendarWriter& writer);
    unsigned prv_recurrence(PropertyId id, JsonValue const& value, CalendarWriter& writer);
    unsigned prv_reminder(PropertyId id, JsonValue const& value, CalendarWriter& writer);
    unsigned prv_beginVCalendar(PropertyId id, JsonValue const& value, CalendarWriter& writer);
    unsigned prv_beginVEvent(PropertyId id, JsonValue const& value, CalendarWriter& writer);
    unsigned prv_alarm(PropertyId id, JsonValue const& value, CalendarWriter& writer);

    CalendarWriter& m_writer;
    bool m_calendarStarted = false;
    bool m_eventStarted = false;
    vcalendar::Conference m_conference;
    std::string m_uri;
    std::string m_parentUri;
    std::string m_location;
    std::string m_notes;
    std::string m_syncVersion;
    bool m_uriWritable = true;
    RecurrenceHelper m_recurrence;
    bool m_hasRecurrence = false;
    bool m_allDay = false;
    std::uint32_t m_start = 0;
    std::uint32_t m_end = 0;
    std::string m_timeZoneId = "GMT";
};

}  // namespace tuq::calendar::json

#endif
