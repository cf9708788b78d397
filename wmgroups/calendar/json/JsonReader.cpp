#include "wmgroups/calendar/json/JsonReader.h"

#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/calendar/vcalendar/VCalendar.h"
#include "wmgroups/utils/print.h"

#include <tuple>

namespace tuq::calendar::json {

namespace {

char const st_tag[] = "TUQ::calendar::json::JsonReader";

using orv::json::parser::Value;

std::uint32_t unsignedNumber(Value const& value) { return value.asScalar().asUInt32(); }

// Minus one reads as 4294967295.
std::uint32_t wrappingNumber(Value const& value) {
    auto const& scalar = value.asScalar();
    std::int64_t const n = scalar.asInt64();
    if (n < INT32_MIN || n > static_cast<std::int64_t>(UINT32_MAX)) scalar.conversionError("out of range");
    return static_cast<std::uint32_t>(n);
}

data::DateTime utcDate(std::uint32_t seconds) {
    data::DateTime out;
    data::DateTime::fromSeconds(seconds, true, out);
    return out;
}

struct Code {
    char const* name;
    int code;
};
Code const st_busy[] = {{"Free", 0}, {"Tentative", 1}, {"Busy", 2}, {"OutOfOffice", 3}};
Code const st_classes[] = {{"public", 0}, {"personal", 1}, {"private", 2}, {"confidential", 3}, {"sensitivity_x", 4}};

template <std::size_t N>
int codeOf(Code const (&table)[N], std::string const& name, int otherwise) {
    for (Code const& row : table) {
        if (name == row.name) return row.code;
    }
    return otherwise;
}

// BeginProperty, the value and EndProperty; a refused value is returned without EndProperty.
template <typename WriteValue>
unsigned property(CalendarWriter& writer, PropertyId id, WriteValue writeValue) {
    writer.BeginProperty(id);
    if (unsigned result = writeValue()) return result;
    writer.EndProperty();
    return 0;
}

}  // namespace

struct JsonReader::Key {
    char const* name;
    PropertyId id;
    unsigned (JsonReader::*handler)(PropertyId, JsonValue const&, CalendarWriter&);
};

JsonReader::Key const* JsonReader::prv_findKey(std::string const& name) {
    static Key const keys[] = {
        {"BeginVCalendar", PROPERTY_NO, &JsonReader::prv_beginVCalendar},
        {"BeginVEvent", PROPERTY_NO, &JsonReader::prv_beginVEvent},
        {"BeginVAlarm", PROPERTY_NO, &JsonReader::prv_alarm},
        {"uri", PROPERTY_UID, &JsonReader::prv_uri},
        {"parentUri", PROPERTY_RELATEDTO, &JsonReader::prv_parentUri},
        {"syncVersion", PROPERTY_NO, &JsonReader::prv_syncVersion},
        {"subject", PROPERTY_SUMMARY, &JsonReader::prv_text},
        {"location", PROPERTY_LOCATION, &JsonReader::prv_location},
        {"notes", PROPERTY_DESCRIPTION, &JsonReader::prv_notes},
        {"start", PROPERTY_DTSTART, &JsonReader::prv_start},
        {"end", PROPERTY_DTEND, &JsonReader::prv_end},
        {"allDayEvent", PROPERTY_ALLDAYEVENT, &JsonReader::prv_allDay},
        {"timezone", PROPERTY_TZID, &JsonReader::prv_timeZone},
        {"reminder", PROPERTY_TRIGGER, &JsonReader::prv_reminder},
        {"freeBusyStatus", PROPERTY_FREEBUSY, &JsonReader::prv_freeBusy},
        {"sensitivity", PROPERTY_CLASS, &JsonReader::prv_sensitivity},
        {"recurrenceId", PROPERTY_RECURRENCEID, &JsonReader::prv_utcDate},
        {"conference", PROPERTY_NO, &JsonReader::prv_conference},
        {"recurrence", PROPERTY_RRULE, &JsonReader::prv_recurrence},
        {"PROPERTY_VERSION", PROPERTY_VERSION, &JsonReader::prv_text},
        {"PROPERTY_PRODID", PROPERTY_PRODID, &JsonReader::prv_text},
        {"PROPERTY_SEQUENCE", PROPERTY_SEQUENCE, &JsonReader::prv_sequence},
        {"PROPERTY_DTSTAMP", PROPERTY_DTSTAMP, &JsonReader::prv_utcDate},
    };
    for (Key const& row : keys) {
        if (name == row.name) return &row;
    }
    return nullptr;
}

JsonReader::JsonReader(CalendarWriter& writer) : m_writer(writer) {}

JsonReader::~JsonReader() {
    if (m_eventStarted) finishWritingVEvent();
    if (m_calendarStarted) finishWritingVCalendar();
}

unsigned JsonReader::read(std::string const& source, CalendarWriter& writer) {
    Value const value(source);
    return parse(value.asObject(), writer);
}

unsigned JsonReader::parse(JsonObject const& object, CalendarWriter& writer) {
    if (!m_calendarStarted) {
        writer.BeginVCalendar();
        m_calendarStarted = true;
    }
    if (m_eventStarted) {
        ORV_LOG(2) << st_tag << "::parse - VEvent is already started, not parsing.";
        return 1;
    }
    writer.BeginVEvent();
    m_eventStarted = true;
    return prv_doParse(object, writer);
}

unsigned JsonReader::prv_doParse(JsonObject const& object, CalendarWriter& writer) {
    for (auto const& member : object) {
        ORV_LOG(6) << st_tag << "::prv_doParse name=" << utils::escaped(member.key);
        if (Key const* key = prv_findKey(member.key)) {
            if (unsigned result = (this->*key->handler)(key->id, *member.value, writer)) return result;
            continue;
        }
        writer.BeginProperty(member.key);
        try {
            std::string const& text = member.value->asString();
            ORV_LOG(6) << st_tag << "::prv_doParse value=" << utils::escaped(text);
            writer.TextPropertyValue(text);
        } catch (orv::json::parser::null_value const& e) {
            ORV_LOG(6) << st_tag << "::prv_doParse null json value: " << e.what();
        } catch (orv::json::parser::wrong_type const& e) {
            ORV_LOG(6) << st_tag << "::prv_doParse wrong json type: " << e.what();
        }
        writer.EndProperty();
    }
    if (m_recurrence.count != 0) m_recurrence.convertOccurrencesToEndDate();
    return 0;
}

unsigned JsonReader::prv_text(PropertyId id, JsonValue const& value, CalendarWriter& writer) {
    std::string const& text = value.asString();
    writer.BeginProperty(id);
    writer.TextPropertyValue(text);
    writer.EndProperty();
    return 0;
}

unsigned JsonReader::prv_sequence(PropertyId id, JsonValue const& value, CalendarWriter& writer) {
    std::uint32_t const n = wrappingNumber(value);
    return property(writer, id, [&] { return writer.IntegerPropertyValue(n); });
}

unsigned JsonReader::prv_freeBusy(PropertyId id, JsonValue const& value, CalendarWriter& writer) {
    int const code = codeOf(st_busy, value.asString(), 0);
    return property(writer, id, [&] { return writer.BusyStatusPropertyValue(code); });
}

unsigned JsonReader::prv_sensitivity(PropertyId id, JsonValue const& value, CalendarWriter& writer) {
    int const code = codeOf(st_classes, value.asString(), 4);
    return property(writer, id, [&] { return writer.ClassPropertyValue(code); });
}

unsigned JsonReader::prv_allDay(PropertyId id, JsonValue const& value, CalendarWriter& writer) {
    m_allDay = value.asScalar().asBool();
    return property(writer, id, [&] { return writer.BooleanPropertyValue(m_allDay); });
}

unsigned JsonReader::prv_start(PropertyId, JsonValue const& value, CalendarWriter&) {
    m_start = unsignedNumber(value);
    m_recurrence.eventStart = utcDate(m_start);
    return 0;
}

unsigned JsonReader::prv_end(PropertyId, JsonValue const& value, CalendarWriter&) {
    m_end = unsignedNumber(value);
    m_recurrence.eventEnd = utcDate(m_end);
    return 0;
}

unsigned JsonReader::prv_utcDate(PropertyId id, JsonValue const& value, CalendarWriter& writer) {
    std::uint32_t const seconds = unsignedNumber(value);
    // The service writes 0 for an event that replaces no occurrence; 0 means not set.
    if (seconds == 0 && id == PROPERTY_RECURRENCEID) return 0;
    writer.BeginProperty(id);
    writer.DateTimePropertyValue(utcDate(seconds));
    writer.EndProperty();
    return 0;
}

unsigned JsonReader::prv_uri(PropertyId, JsonValue const& value, CalendarWriter&) {
    std::string const& text = value.asString();
    if (m_uriWritable) m_uri = text;
    return 0;
}

unsigned JsonReader::prv_parentUri(PropertyId, JsonValue const& value, CalendarWriter&) {
    m_parentUri = value.asString();
    return 0;
}

unsigned JsonReader::prv_location(PropertyId, JsonValue const& value, CalendarWriter&) {
    m_location = value.asString();
    return 0;
}

unsigned JsonReader::prv_notes(PropertyId, JsonValue const& value, CalendarWriter&) {
    m_notes = value.asString();
    return 0;
}

unsigned JsonReader::prv_syncVersion(PropertyId, JsonValue const& value, CalendarWriter&) {
    m_syncVersion = value.asString();
    return 0;
}

unsigned JsonReader::prv_timeZone(PropertyId, JsonValue const& value, CalendarWriter&) {
    m_timeZoneId = value.asString();
    m_recurrence.timeZone = m_timeZoneId;
    ORV_LOG(7) << st_tag << "::prv_tSetTimeZoneProperty() "
               << "m_timeZoneId: " << utils::escaped(m_timeZoneId);
    return 0;
}

unsigned JsonReader::prv_conference(PropertyId, JsonValue const& value, CalendarWriter&) {
    for (auto const& member : value.asObject()) {
        for (auto [key, field] : {std::make_pair("moderatorPhone", &m_conference.moderatorPhone),
                                  std::make_pair("moderatorAccessCode", &m_conference.moderatorAccessCode),
                                  std::make_pair("participantPhone", &m_conference.participantPhone),
                                  std::make_pair("participantAccessCode", &m_conference.participantAccessCode)}) {
            if (member.key == key) *field = member.value->asString();
        }
    }
    return 0;
}

unsigned JsonReader::prv_recurrence(PropertyId, JsonValue const& value, CalendarWriter&) {
    m_hasRecurrence = true;
    return parseRecurrence(value.asObject(), m_recurrence);
}

unsigned JsonReader::prv_reminder(PropertyId id, JsonValue const& value, CalendarWriter& writer) {
    std::uint32_t const minutes = wrappingNumber(value);
    if (minutes == UINT32_MAX) return 0;
    writer.BeginVAlarm();
    writer.BeginProperty(PROPERTY_ACTION);
    writer.TextPropertyValue("DISPLAY");
    writer.EndProperty();
    writer.BeginProperty(id);
    writer.BeginParameter(PARAM_VALUE);
    writer.ParameterValue("DURATION");
    writer.EndParameter();
    // Minutes before the start: a negative offset.
    writer.DurationPropertyValue(data::Duration::fromSeconds(-std::int64_t(minutes) * 60));
    writer.EndProperty();
    writer.EndVAlarm();
    return 0;
}

unsigned JsonReader::prv_beginVCalendar(PropertyId, JsonValue const& value, CalendarWriter& writer) {
    ORV_LOG(6) << st_tag << " found BeginVCalendar ";
    return prv_doParse(value.asObject(), writer);
}

unsigned JsonReader::prv_beginVEvent(PropertyId, JsonValue const& value, CalendarWriter& writer) {
    ORV_LOG(6) << st_tag << " found BeginVEvent ";
    return prv_doParse(value.asObject(), writer);
}

unsigned JsonReader::prv_alarm(PropertyId, JsonValue const& value, CalendarWriter& writer) {
    ORV_LOG(6) << st_tag << " found BeginVAlarm ";
    JsonObject const& object = value.asObject();
    writer.BeginProperty(std::string("BeginVAlarm"));
    if (unsigned result = prv_doParse(object, writer)) return result;
    writer.EndProperty();
    return 0;
}

unsigned JsonReader::parseRecurrence(JsonObject const& object, RecurrenceHelper& recurrence) {
    for (auto const& member : object) {
        std::string const& key = member.key;
        Value const& value = *member.value;
        ORV_LOG(7) << st_tag << "::parseRecurrence: "
                   << "parsing name=" << utils::escaped(key);
        if (key == "type") {
            if (value.asString() != "ActiveSync") return 1;
            recurrence.type = value.asString();
        } else if (key == "frequency") {
            recurrence.setFrequency(value.asString());
        } else if (key == "until") {
            std::uint32_t const seconds = unsignedNumber(value);
            ORV_LOG(6) << st_tag << "'until': nSeconds: " << seconds;
            recurrence.until = utcDate(seconds);
        } else if (key == "interval") {
            recurrence.interval = unsignedNumber(value);
        } else if (key == "numOccurrences") {
            recurrence.count = unsignedNumber(value);
        } else if (key == "dayInWeek") {
            recurrence.setDayInWeek(value.asScalar().asInt32());
        } else if (key == "dayInMonth") {
            recurrence.setDayInMonth(value.asScalar().asInt32());
        } else if (key == "weekInMonth") {
            recurrence.setWeekInMonth(value.asScalar().asInt32());
        } else if (key == "monthInYear") {
            recurrence.setMonthInYear(value.asScalar().asInt32());
        } else if (key == "exception") {
            for (Value const& element : value.asArray()) {
                std::uint32_t const seconds = unsignedNumber(element);
                ORV_LOG(7) << st_tag << "::prv_parseExceptions: "
                           << "Adding exception " << seconds;
                recurrence.exceptionDates.push_back(utcDate(seconds));
            }
        } else if (key == "childUris") {
            for (Value const& element : value.asArray()) {
                std::string const& uri = element.asString();
                if (uri.empty()) {
                    ORV_LOG(7) << st_tag << "::parseRecurrence: empty uri.";
                    continue;
                }
                recurrence.childUris.push_back(uri);
            }
        } else {
            ORV_LOG(7) << st_tag << "::parseRecurrence: unhandled value: " << utils::escaped(key);
        }
    }
    return 0;
}

void JsonReader::setUri(std::string const& uri, bool writable) {
    m_uri = uri;
    if (!uri.empty()) m_uriWritable = writable;
}

unsigned JsonReader::prv_writeUID(PropertyId id, std::string const& uri) {
    if (m_writer.BeginProperty(id) != 0) {
        ORV_LOG(2) << st_tag << "::prv_writeUID Error starting uri property";
        return 1;
    }
    if (unsigned result = m_writer.IntegerPropertyValue(vcalendar::uriNumber(uri))) return result;
    m_writer.EndProperty();
    return 0;
}

void JsonReader::prv_writeDate(PropertyId id, std::uint32_t seconds) {
    m_writer.BeginProperty(id);
    if (!m_timeZoneId.empty()) {
        m_writer.BeginParameter(PARAM_TZID);
        m_writer.ParameterValue(m_timeZoneId);
        m_writer.EndParameter();
        m_writer.LocalDateTimePropertyValue(seconds, m_timeZoneId);
    } else {
        m_writer.DateTimePropertyValue(utcDate(seconds));
    }
    m_writer.EndProperty();
}

unsigned JsonReader::finishWritingVEvent() {
    if (!m_eventStarted) {
        ORV_LOG(3) << st_tag << "::finishWritingVEvent - No VCalendar is started, not processing.";
        return 1;
    }
    ORV_LOG(6) << st_tag << "::finishWritingVEvent";
    if (m_uri.empty()) {
        ORV_LOG(3) << st_tag << "::finishWritingVEvent - No URI found.";
        return 1;
    }
    prv_writeDate(PROPERTY_DTSTART, m_start);
    prv_writeDate(PROPERTY_DTEND, m_end);
    if (unsigned result = prv_writeUID(PROPERTY_UID, m_uri)) return result;
    if (!m_parentUri.empty()) {
        if (unsigned result = prv_writeUID(PROPERTY_RELATEDTO, m_parentUri)) return result;
    }
    for (auto [id, text, separator] : {std::make_tuple(PROPERTY_LOCATION, &m_location, ' '),
                                       std::make_tuple(PROPERTY_DESCRIPTION, &m_notes, '\n')}) {
        std::string const head = m_conference.prefix(separator);
        m_writer.BeginProperty(id);
        m_writer.TextPropertyValue(head.empty() ? *text : head + separator + *text);
        m_writer.EndProperty();
    }
    if (m_hasRecurrence) {
        RecurrenceHelper const& r = m_recurrence;
        m_writer.BeginProperty(PROPERTY_RRULE);
        m_writer.RRuleFrequency(static_cast<std::uint32_t>(r.frequency));
        if (!r.until.isZero()) m_writer.RRuleUntilValue(r.until);
        if (r.count != 0) m_writer.RRuleCount(r.count);
        m_writer.RRuleByMonthDay(r.byMonthDay);
        m_writer.RRuleInterval(r.interval);
        m_writer.RRuleByDay(r.byDay);
        m_writer.RRuleByMonth(r.byMonth);
        m_writer.RRuleBySetPos(r.bySetPos);
        m_writer.EndRRule();
        if (!r.exceptionDates.empty()) {
            m_writer.BeginProperty(PROPERTY_EXDATE);
            if (m_allDay) {
                m_writer.BeginParameter(PARAM_VALUE);
                m_writer.ParameterValue("DATE");
            } else {
                m_writer.BeginParameter(PARAM_TZID);
                m_writer.ParameterValue(m_timeZoneId);
            }
            m_writer.EndParameter();
            for (data::DateTime date : r.exceptionDates) {
                date.time.utc = m_timeZoneId.empty() ? 1 : 0;
                m_writer.DateTimePropertyValue(date);
            }
            m_writer.EndProperty();
        }
        m_writer.EndProperty();
    }
    m_writer.EndVEvent();
    m_eventStarted = false;
    prv_resetEvent();
    return 0;
}

void JsonReader::prv_resetEvent() {
    m_conference = vcalendar::Conference();
    m_uri.clear();
    m_uriWritable = true;
    m_parentUri.clear();
    m_location.clear();
    m_notes.clear();
    m_recurrence = RecurrenceHelper();
    m_recurrence.timeZone = m_timeZoneId;
    m_hasRecurrence = false;
    m_allDay = false;
    m_start = 0;
    m_end = 0;
}

void JsonReader::finishWritingVCalendar() {
    if (!m_calendarStarted) {
        ORV_LOG(3) << st_tag << "::finishWritingVCalendar - No VCalendar is started, not processing.";
        return;
    }
    ORV_LOG(6) << st_tag << "::finishWritingVCalendar";
    ORV_LOG(6) << st_tag << "::prv_writeTimeZoneProperty - m_timeZoneId=" << utils::escaped(m_timeZoneId);
    m_writer.BeginVTimeZone();
    m_writer.BeginProperty(PROPERTY_TZID);
    m_writer.TextPropertyValue(m_timeZoneId);
    m_writer.EndProperty();
    m_writer.EndVTimeZone();
    m_writer.TimeZone(m_timeZoneId);
    m_writer.EndVCalendar();
    m_calendarStarted = false;
}

}  // namespace tuq::calendar::json
