// An appointment listed as an upcoming event (list "groupEventsUpcoming", id: the group URI): a copy
// of the appointment that writes its next occurrence.
#ifndef TUQ_DATA_GROUPEVENTUPCOMING_H
#define TUQ_DATA_GROUPEVENTUPCOMING_H

#include "wmgroups/data/GroupCalendar.h"

namespace tuq::data {

class GroupEventUpcoming : public GroupCalendar {
public:
    static std::string const listType;

    explicit GroupEventUpcoming(GroupCalendar const& appointment) : GroupCalendar(appointment) {}

    void emit(std::string& out);
    void writeJson(std::string& out) const { const_cast<GroupEventUpcoming*>(this)->emit(out); }
    bool getUpcomingEventTimes(DateTime& start, DateTime& end);

    // requestListAll of "groupEventsUpcoming"; listId is the group URI.
    static bool loadAll(core::GroupCalendarManager& manager, boost::optional<std::string> const& listId,
                        std::vector<std::unique_ptr<GroupEventUpcoming>>& out);
};

}  // namespace tuq::data

#endif
