// Replays a VCalendar as calendar callbacks into any sink (the CICAL writer when storing).
#ifndef TUQ_CALENDAR_VCALENDAR_VCALENDARREADER_H
#define TUQ_CALENDAR_VCALENDAR_VCALENDARREADER_H

#include "wmgroups/calendar/CalendarWriter.h"
#include "wmgroups/calendar/vcalendar/VCalendar.h"

namespace tuq::calendar::vcalendar {

class VCalendarReader : public CalendarReader {
public:
    enum class Result {
        // No events: nothing was called.
        NoEvents = 0,
        Written = 1,
        // The sink refused a callback; writing stopped there and its output is not to be used.
        Refused = 2,
    };

    VCalendarReader(CalendarWriter& writer, VCalendar const& calendar);

    Result write();
    // The source is the calendar given at construction.
    unsigned read(std::string const&, CalendarWriter&) override { return 0; }

private:
    bool prv_event(VEvent const& event);
    bool prv_writeUID(PropertyId id, std::string const& uri);
    bool prv_dateTime(PropertyId id, data::DateTime const& value);
    bool prv_text(PropertyId id, std::string const& text);
    bool prv_rule(VEvent const& event);

    CalendarWriter& m_writer;
    VCalendar const& m_calendar;
};

}  // namespace tuq::calendar::vcalendar

#endif
