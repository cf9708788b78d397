// One event of a vCalendar: the appointment itself or one changed occurrence of it.
#ifndef TUQ_CALENDAR_VCALENDAR_VEVENT_H
#define TUQ_CALENDAR_VCALENDAR_VEVENT_H

#include "wmgroups/calendar/data/DateTime.h"
#include "wmgroups/calendar/json/RecurrenceHelper.h"
#include "wmgroups/calendar/vcalendar/Conference.h"

#include <string>

namespace tuq::calendar::vcalendar {

struct VEvent {
    data::DateTime start = data::DateTime::Zero;
    data::DateTime end = data::DateTime::Zero;
    data::DateTime recurrenceId = data::DateTime::Zero;
    bool hasRecurrence = false;
    json::RecurrenceHelper recurrence;
    // Decimal appointment ids.
    std::string uri;
    std::string parentUri;
    std::string subject;
    std::string location;
    std::string notes;
    Conference conference;
    bool allDayEvent = false;
    data::Duration reminder;
    bool hasReminder = false;
    // 0 Free, 1 Tentative, 2 Busy, 3 OutOfOffice.
    int freeBusyStatus = 0;
    // 0 public, 1 personal, 2 private, 3 confidential, 4 extension value.
    int sensitivity = 0;
};

}  // namespace tuq::calendar::vcalendar

#endif
