#include "wmgroups/calendar/vcalendar/VCalendar.h"

#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"

#include <limits>

namespace tuq::calendar::vcalendar {

namespace {

char const st_tag[] = "TUQ::calendar::json::VCalendar";

char const* const st_busy[] = {"Free", "Tentative", "Busy", "OutOfOffice"};

char const* sensitivityName(int code) {
    switch (code) {
    case 0: return "public";
    case 1: return "personal";
    case 3: return "confidential";
    case 4: return "sensitivity_x";
    default: return "private";
    }
}

void addSeconds(orv::json::Object& out, char const* key, data::DateTime const& value) {
    std::int64_t seconds = 0;
    if (value.isZero())
        out.add(key, 0);
    else if (value.toSeconds(seconds))
        out.add(key, seconds);
    else
        out.addNull(key);
}

}  // namespace

std::string uriText(std::uint32_t value) { return std::to_string(value); }

std::uint32_t uriNumber(std::string const& text) {
    if (text.empty() || text.size() > 10) return 0;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value > std::numeric_limits<std::uint32_t>::max() ? 0 : static_cast<std::uint32_t>(value);
}

void VCalendar::setTimeZoneId(std::string const& zone) {
    timeZoneId = zone;
    if (events.empty()) {
        ORV_LOG(3) << st_tag << "::setTimeZoneId - Event list is empty, not setting timezone information.";
        return;
    }
    events.front().recurrence.timeZone = zone;
}

std::string VCalendar::getAsJson() const {
    if (events.empty()) {
        ORV_LOG(2) << st_tag << "::getAsJson - No Events to write!  Leaving..";
        return std::string();
    }
    VEvent const& e = events.front();
    std::string text;
    {
        orv::json::Object root(text);
        orv::json::Object calendar = root.beginObject("BeginVCalendar");
        orv::json::Object out = calendar.beginObject("BeginVEvent");
        out.addString("uri", e.uri);
        out.addString("freeBusyStatus",
                      e.freeBusyStatus >= 0 && e.freeBusyStatus <= 3 ? st_busy[e.freeBusyStatus] : "Busy");
        addSeconds(out, "start", e.start);
        addSeconds(out, "end", e.end);
        out.addString("subject", e.subject);
        out.addString("location", e.location);
        out.addString("notes", e.notes);
        Conference const& c = e.conference;
        if (!c.moderatorPhone.empty() || !c.participantPhone.empty()) {
            orv::json::Object conference = out.beginObject("conference");
            if (!c.moderatorPhone.empty()) {
                conference.addString("moderatorPhone", c.moderatorPhone);
                if (!c.moderatorAccessCode.empty()) conference.addString("moderatorAccessCode", c.moderatorAccessCode);
            }
            if (!c.participantPhone.empty()) {
                conference.addString("participantPhone", c.participantPhone);
                if (!c.participantAccessCode.empty())
                    conference.addString("participantAccessCode", c.participantAccessCode);
            }
        }
        out.addBool("allDayEvent", e.allDayEvent);
        if (e.hasReminder) {
            // Stored as an offset before the start; the UI counts minutes before it.
            std::int64_t minutes = e.reminder.toMinutes();
            if (minutes < -1) minutes = -minutes;
            out.add("reminder", minutes);
        }
        out.addString("sensitivity", sensitivityName(e.sensitivity));
        if (!e.parentUri.empty()) out.addString("parentUri", e.parentUri);
        addSeconds(out, "recurrenceId", e.recurrenceId);
        if (e.hasRecurrence) e.recurrence.writeJson(out);
        out.addString("timezone", timeZoneId);
        out.addString("syncVersion", syncVersion);
    }
    return text;
}

}  // namespace tuq::calendar::vcalendar
