#include "wmgroups/calendar/vcalendar/VCalendarReader.h"

#include "runtime/log/SlogHelper.h"

namespace tuq::calendar::vcalendar {

namespace {

char const st_tag[] = "TUQ::calendar::json::VCalendarReader";

// Steps are chains of ok(...) joined by &&: the first refusal ends the step.
bool ok(unsigned result) { return result == 0; }

}  // namespace

VCalendarReader::VCalendarReader(CalendarWriter& writer, VCalendar const& calendar)
    : m_writer(writer), m_calendar(calendar) {}

VCalendarReader::Result VCalendarReader::write() {
    if (m_calendar.events.empty()) {
        ORV_LOG(2) << st_tag << "::write - No Events to write!  Leaving..";
        return Result::NoEvents;
    }
    if (m_writer.BeginVCalendar() != 0) return Result::Refused;
    for (VEvent const& event : m_calendar.events) {
        if (m_writer.BeginVEvent() != 0 || !prv_event(event) || m_writer.EndVEvent() != 0) return Result::Refused;
    }
    std::string const& zone = m_calendar.timeZoneId;
    if (!zone.empty()) {
        if (m_writer.BeginVTimeZone() != 0 || !prv_text(PROPERTY_TZID, zone) || m_writer.EndVTimeZone() != 0 ||
            m_writer.TimeZone(zone) != 0) {
            return Result::Refused;
        }
    }
    if (m_writer.EndVCalendar() != 0) {
        ORV_LOG(2) << st_tag << "::write - the calendar was refused at its end.";
        return Result::Refused;
    }
    return Result::Written;
}

bool VCalendarReader::prv_writeUID(PropertyId id, std::string const& uri) {
    if (m_writer.BeginProperty(id) != 0) {
        ORV_LOG(2) << st_tag << "::prv_writeUID Error starting uri property";
        return false;
    }
    return (ok(m_writer.IntegerPropertyValue(uriNumber(uri))) && ok(m_writer.EndProperty()));
}

bool VCalendarReader::prv_dateTime(PropertyId id, data::DateTime const& value) {
    std::int64_t seconds = 0;
    // Not set, or outside what the callbacks carry: written as nothing.
    if (value.isZero() || !value.toSeconds(seconds) || seconds > UINT32_MAX) return true;
    std::string const& zone = m_calendar.timeZoneId;
    if (m_writer.BeginProperty(id) != 0) return false;
    if (!zone.empty()) {
        if (!(ok(m_writer.BeginParameter(PARAM_TZID)) && ok(m_writer.ParameterValue(zone)) &&
              ok(m_writer.EndParameter()) &&
              ok(m_writer.LocalDateTimePropertyValue(static_cast<std::uint32_t>(seconds), zone)))) {
            return false;
        }
    } else {
        data::DateTime utc;
        data::DateTime::fromSeconds(seconds, true, utc);
        if (m_writer.DateTimePropertyValue(utc) != 0) return false;
    }
    return m_writer.EndProperty() == 0;
}

bool VCalendarReader::prv_text(PropertyId id, std::string const& text) {
    return (ok(m_writer.BeginProperty(id)) && ok(m_writer.TextPropertyValue(text)) && ok(m_writer.EndProperty()));
}

bool VCalendarReader::prv_event(VEvent const& event) {
    if (!prv_writeUID(PROPERTY_UID, event.uri)) return false;
    if (!(ok(m_writer.BeginProperty(PROPERTY_FREEBUSY)) && ok(m_writer.BusyStatusPropertyValue(event.freeBusyStatus)) &&
          ok(m_writer.EndProperty()))) {
        return false;
    }
    if (!prv_dateTime(PROPERTY_DTSTART, event.start) || !prv_dateTime(PROPERTY_DTEND, event.end)) return false;
    if (!prv_text(PROPERTY_SUMMARY, event.subject)) return false;
    if (!prv_text(PROPERTY_LOCATION, event.conference.withText(' ', event.location))) return false;
    if (!prv_text(PROPERTY_DESCRIPTION, event.conference.withText('\n', event.notes))) return false;
    if (!(ok(m_writer.BeginProperty(PROPERTY_ALLDAYEVENT)) && ok(m_writer.BooleanPropertyValue(event.allDayEvent)) &&
          ok(m_writer.EndProperty()))) {
        return false;
    }
    if (event.hasReminder && !(ok(m_writer.BeginVAlarm()) && ok(m_writer.BeginProperty(PROPERTY_ACTION)) &&
                               ok(m_writer.TextPropertyValue("DISPLAY")) && ok(m_writer.EndProperty()) &&
                               ok(m_writer.BeginProperty(PROPERTY_TRIGGER)) &&
                               ok(m_writer.BeginParameter(PARAM_VALUE)) && ok(m_writer.ParameterValue("DURATION")) &&
                               ok(m_writer.EndParameter()) && ok(m_writer.DurationPropertyValue(event.reminder)) &&
                               ok(m_writer.EndProperty()) && ok(m_writer.EndVAlarm()))) {
        return false;
    }
    if (!(ok(m_writer.BeginProperty(PROPERTY_CLASS)) && ok(m_writer.ClassPropertyValue(event.sensitivity)) &&
          ok(m_writer.EndProperty()))) {
        return false;
    }
    if (!event.parentUri.empty() && !prv_writeUID(PROPERTY_RELATEDTO, event.parentUri)) return false;
    if (!(ok(m_writer.BeginProperty(PROPERTY_RECURRENCEID)) && ok(m_writer.DateTimePropertyValue(event.recurrenceId)) &&
          ok(m_writer.EndProperty()))) {
        return false;
    }
    return !event.hasRecurrence || prv_rule(event);
}

bool VCalendarReader::prv_rule(VEvent const& event) {
    json::RecurrenceHelper const& r = event.recurrence;
    if (m_writer.BeginProperty(PROPERTY_RRULE) != 0 ||
        m_writer.RRuleFrequency(static_cast<std::uint32_t>(r.frequency)) != 0) {
        return false;
    }
    if (!r.until.isZero() && m_writer.RRuleUntilValue(r.until) != 0) return false;
    if (r.count != 0 && m_writer.RRuleCount(r.count) != 0) return false;
    if (!(ok(m_writer.RRuleByMonthDay(r.byMonthDay)) && ok(m_writer.RRuleInterval(r.interval)) &&
          ok(m_writer.RRuleByDay(r.byDay)) && ok(m_writer.RRuleByMonth(r.byMonth)) &&
          ok(m_writer.RRuleBySetPos(r.bySetPos)) && ok(m_writer.EndRRule()))) {
        return false;
    }
    if (!r.exceptionDates.empty()) {
        std::string const& zone = m_calendar.timeZoneId;
        if (m_writer.BeginProperty(PROPERTY_EXDATE) != 0) return false;
        if (event.allDayEvent) {
            if (!(ok(m_writer.BeginParameter(PARAM_VALUE)) && ok(m_writer.ParameterValue("DATE")) &&
                  ok(m_writer.EndParameter())))
                return false;
        } else if (!zone.empty()) {
            if (!(ok(m_writer.BeginParameter(PARAM_TZID)) && ok(m_writer.ParameterValue(zone)) &&
                  ok(m_writer.EndParameter())))
                return false;
        }
        for (data::DateTime const& date : r.exceptionDates) {
            std::int64_t seconds = 0;
            data::DateTime value;
            if (!date.toSeconds(seconds) || !data::DateTime::fromSeconds(seconds, zone.empty(), value)) continue;
            if (m_writer.DateTimePropertyValue(value) != 0) return false;
        }
        if (m_writer.EndProperty() != 0) return false;
    }
    return m_writer.EndProperty() == 0;
}

}  // namespace tuq::calendar::vcalendar
