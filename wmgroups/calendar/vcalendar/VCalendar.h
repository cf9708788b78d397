// One group appointment in memory: the event first, then its changed occurrences, with the
// calendar's zone and the UI's sync version.
#ifndef TUQ_CALENDAR_VCALENDAR_VCALENDAR_H
#define TUQ_CALENDAR_VCALENDAR_VCALENDAR_H

#include "wmgroups/calendar/vcalendar/VEvent.h"

#include <string>
#include <vector>

namespace tuq::calendar::vcalendar {

class VCalendar {
public:
    // The first event as the calendar JSON {"BeginVCalendar":{"BeginVEvent":{...}}}; empty
    // without events.
    std::string getAsJson() const;
    // Also the zone of the first event's recurrence.
    void setTimeZoneId(std::string const& zone);

    std::vector<VEvent> events;
    std::string syncVersion;
    // 15: the calendar states none.
    int method = 15;
    std::string timeZoneId;
};

// "uri" and "parentUri" values: the decimal text of a number, and the number of a text (0 when
// the text is not a decimal number of 32 bits).
std::string uriText(std::uint32_t value);
std::uint32_t uriNumber(std::string const& text);

}  // namespace tuq::calendar::vcalendar

#endif
