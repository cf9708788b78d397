#include "wmgroups/calendar/vcalendar/VCalendarWriter.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/utils/print.h"

namespace tuq::calendar::vcalendar {

namespace {

char const st_tag[] = "TUQ::calendar::json::VCalendarWriter";

}  // namespace

VCalendarWriter::VCalendarWriter(VCalendar& calendar) : m_calendar(calendar) {}

VEvent* VCalendarWriter::prv_event() {
    if (!m_eventOpen || m_calendar.events.empty()) return nullptr;
    return &m_calendar.events.back();
}

unsigned VCalendarWriter::BeginVCalendar() {
    ORV_LOG(6) << st_tag << "::BeginVCalendar() Entered";
    return 0;
}

unsigned VCalendarWriter::EndVCalendar() {
    ORV_LOG(6) << st_tag << "::EndVCalendar()";
    return 0;
}

unsigned VCalendarWriter::BeginVEvent() {
    ORV_LOG(6) << st_tag << "::BeginVEvent()";
    m_calendar.events.emplace_back();
    m_eventOpen = true;
    m_startWithoutZone = false;
    return 0;
}

unsigned VCalendarWriter::EndVEvent() {
    ORV_LOG(6) << st_tag << "::EndVEvent()";
    // A start that names no zone (a record without one, or with a zone it has no number for): the
    // rule runs in the phone's own zone, not in UTC.
    if (m_startWithoutZone) m_calendar.events.back().recurrence.timeZone.clear();
    m_eventOpen = false;
    return 0;
}

unsigned VCalendarWriter::BeginProperty(PropertyId id) {
    if (!prv_event()) return 1;
    m_property = propertyName(id);
    ORV_LOG(6) << st_tag << "::BeginProperty() " << m_property;
    return 0;
}

unsigned VCalendarWriter::BeginProperty(std::string const& extensionName) {
    if (!prv_event()) return 1;
    m_property = extensionName;
    ORV_LOG(6) << st_tag << "::BeginProperty() " << utils::escaped(m_property);
    return 0;
}

unsigned VCalendarWriter::EndProperty() {
    ORV_LOG(6) << st_tag << "::EndProperty() " << m_property;
    return 0;
}

unsigned VCalendarWriter::BeginParameter(ParameterId id) {
    if (!prv_event()) return 1;
    m_parameter = parameterName(id);
    ORV_LOG(6) << st_tag << "::BeginParameter() " << m_parameter;
    return 0;
}

unsigned VCalendarWriter::BeginParameter(std::string const& extensionName) {
    if (!prv_event()) return 1;
    m_parameter = extensionName;
    ORV_LOG(6) << st_tag << "::BeginParameter() " << utils::escaped(m_parameter);
    return 0;
}

unsigned VCalendarWriter::EndParameter() {
    ORV_LOG(6) << st_tag << "::EndParameter() " << m_parameter;
    return 0;
}

unsigned VCalendarWriter::ParameterValue(std::string const& value) {
    ORV_LOG(7) << st_tag << "::ParameterValue() " << m_parameter << "=" << utils::escaped(value);
    return 0;
}

unsigned VCalendarWriter::BusyStatusPropertyValue(int status) {
    VEvent* event = prv_event();
    if (!event) return 1;
    event->freeBusyStatus = status;
    return 0;
}

unsigned VCalendarWriter::IntegerPropertyValue(std::uint32_t value) {
    VEvent* event = prv_event();
    if (!event) return 1;
    ORV_LOG(6) << st_tag << "::IntegerPropertyValue() " << m_property << "=" << value;
    if (m_property == propertyName(PROPERTY_UID)) {
        event->uri = uriText(value);
        // A further event is a changed occurrence of the first.
        if (m_calendar.events.size() > 1) m_calendar.events.front().recurrence.childUris.push_back(event->uri);
    } else if (m_property == propertyName(PROPERTY_RELATEDTO)) {
        event->parentUri = uriText(value);
    }
    return 0;
}

unsigned VCalendarWriter::CalAddressPropertyValue(std::string const&) { return prv_event() ? 0 : 1; }

unsigned VCalendarWriter::DurationPropertyValue(data::Duration const& duration) {
    VEvent* event = prv_event();
    if (!event) return 1;
    event->reminder = duration;
    event->hasReminder = true;
    return 0;
}

unsigned VCalendarWriter::prv_dateTime(data::DateTime const& value, bool exceptionDate) {
    VEvent* event = prv_event();
    if (!event) return 1;
    ORV_LOG(7) << st_tag << "::DateTimePropertyValue() " << m_property << "=" << value.text();
    if (m_property == propertyName(PROPERTY_DTSTART)) {
        event->start = value;
        event->recurrence.eventStart = value;
    } else if (m_property == propertyName(PROPERTY_DTEND)) {
        event->end = value;
        event->recurrence.eventEnd = value;
    } else if (m_property == propertyName(PROPERTY_RECURRENCEID)) {
        event->recurrenceId = value;
        if (m_calendar.events.size() > 1) m_calendar.events.front().recurrence.childRecurrenceDates.push_back(value);
    } else if (exceptionDate && m_property == propertyName(PROPERTY_EXDATE)) {
        event->recurrence.exceptionDates.push_back(value);
    }
    return 0;
}

unsigned VCalendarWriter::DatePropertyValue(data::Date const& date) {
    return prv_dateTime(data::DateTime{date, data::Time::Zero}, true);
}

unsigned VCalendarWriter::DateTimePropertyValue(data::DateTime const& dateTime) {
    if (m_property == propertyName(PROPERTY_DTSTART)) m_startWithoutZone = true;
    return prv_dateTime(dateTime, true);
}

unsigned VCalendarWriter::LocalDateTimePropertyValue(std::uint32_t utcSeconds, std::string const&) {
    data::DateTime value;
    // Seconds past the calendar's years are refused rather than moved.
    if (!data::DateTime::fromSeconds(utcSeconds, true, value)) return 1;
    return prv_dateTime(value, false);
}

unsigned VCalendarWriter::MethodPropertyValue(int method) {
    m_calendar.method = method;
    return 0;
}

unsigned VCalendarWriter::ClassPropertyValue(int value) {
    VEvent* event = prv_event();
    if (!event) return 1;
    event->sensitivity = value;
    return 0;
}

unsigned VCalendarWriter::PeriodPropertyValue(data::DateTime const&, data::DateTime const&) {
    return prv_event() ? 0 : 1;
}

unsigned VCalendarWriter::PeriodPropertyValue(data::DateTime const&, data::Duration const&) {
    return prv_event() ? 0 : 1;
}

unsigned VCalendarWriter::StatusPropertyValue(int) { return prv_event() ? 0 : 1; }

unsigned VCalendarWriter::TextPropertyValue(std::string const& text) {
    VEvent* event = prv_event();
    if (!event) return 1;
    ORV_LOG(6) << st_tag << "::TextPropertyValue() " << m_property << "=" << utils::escaped(text);
    if (m_property == propertyName(PROPERTY_LOCATION)) {
        Conference found;
        event->location = Conference::parse(text, ' ', found);
        Conference& c = event->conference;
        for (auto [from, to] : {std::make_pair(&found.moderatorPhone, &c.moderatorPhone),
                                std::make_pair(&found.moderatorAccessCode, &c.moderatorAccessCode),
                                std::make_pair(&found.participantPhone, &c.participantPhone),
                                std::make_pair(&found.participantAccessCode, &c.participantAccessCode)}) {
            if (!from->empty()) *to = *from;
        }
    } else if (m_property == propertyName(PROPERTY_SUMMARY)) {
        event->subject = text;
    } else if (m_property == propertyName(PROPERTY_DESCRIPTION)) {
        // The notes repeat the location's dial-in data.
        Conference ignored;
        event->notes = Conference::parse(text, '\n', ignored);
    } else if (m_property == propertyName(PROPERTY_TZID)) {
        m_calendar.setTimeZoneId(text);
    }
    return 0;
}

unsigned VCalendarWriter::UriPropertyValue(std::string const& uri) {
    ORV_LOG(6) << st_tag << "::UriPropertyValue() " << utils::escaped(uri);
    return 0;
}

unsigned VCalendarWriter::UtcOffsetPropertyValue(data::UtcOffset const&) { return prv_event() ? 0 : 1; }

unsigned VCalendarWriter::BooleanPropertyValue(bool value) {
    VEvent* event = prv_event();
    if (!event) return 1;
    event->allDayEvent = value;
    return 0;
}

unsigned VCalendarWriter::RRuleFrequency(std::uint32_t frequency) {
    VEvent* event = prv_event();
    if (!event) return 1;
    event->recurrence.resetRule();
    event->recurrence.frequency = static_cast<std::int32_t>(frequency);
    return 0;
}

unsigned VCalendarWriter::RRuleUntilValue(data::DateTime const& until) {
    VEvent* event = prv_event();
    if (!event) return 1;
    event->recurrence.until = until;
    return 0;
}

unsigned VCalendarWriter::RRuleUntilValue(data::Date const& until) {
    return RRuleUntilValue(data::DateTime{until, data::Time::Zero});
}

unsigned VCalendarWriter::RRuleCount(std::uint32_t count) {
    VEvent* event = prv_event();
    if (!event) return 1;
    event->recurrence.count = count;
    return 0;
}

unsigned VCalendarWriter::RRuleInterval(std::uint32_t interval) {
    VEvent* event = prv_event();
    if (!event) return 1;
    event->recurrence.interval = interval;
    return 0;
}

unsigned VCalendarWriter::RRuleBySecond(List const&) { return prv_event() ? 0 : 1; }
unsigned VCalendarWriter::RRuleByMinute(List const&) { return prv_event() ? 0 : 1; }
unsigned VCalendarWriter::RRuleByHour(List const&) { return prv_event() ? 0 : 1; }
unsigned VCalendarWriter::RRuleByYearDay(List const&) { return prv_event() ? 0 : 1; }
unsigned VCalendarWriter::RRuleByWeekNo(List const&) { return prv_event() ? 0 : 1; }

unsigned VCalendarWriter::RRuleByDay(List const& list) {
    VEvent* event = prv_event();
    if (!event) return 1;
    event->recurrence.byDay = list;
    return 0;
}

unsigned VCalendarWriter::RRuleByMonthDay(List const& list) {
    VEvent* event = prv_event();
    if (!event || list.empty()) return 1;
    event->recurrence.setDayInMonth(list.front());
    return 0;
}

unsigned VCalendarWriter::RRuleByMonth(List const& list) {
    VEvent* event = prv_event();
    if (!event || list.empty()) return 1;
    event->recurrence.setMonthInYear(list.front());
    return 0;
}

unsigned VCalendarWriter::RRuleBySetPos(List const& list) {
    VEvent* event = prv_event();
    if (!event || list.empty()) return 1;
    event->recurrence.setWeekInMonth(list.front());
    return 0;
}

unsigned VCalendarWriter::RRuleWeekStart(std::uint32_t weekday) {
    VEvent* event = prv_event();
    if (!event) return 1;
    event->recurrence.weekStart = weekday;
    return 0;
}

unsigned VCalendarWriter::EndRRule() {
    VEvent* event = prv_event();
    if (!event) return 1;
    event->hasRecurrence = true;
    return 0;
}

unsigned VCalendarWriter::TimeZone(std::string const& zone) {
    ORV_LOG(6) << st_tag << "::TimeZone() - buffer=" << utils::escaped(zone);
    m_calendar.setTimeZoneId(zone);
    return 0;
}

}  // namespace tuq::calendar::vcalendar
