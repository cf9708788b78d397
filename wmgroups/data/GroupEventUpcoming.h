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
    template <typename GroupCalendarManager>
    static bool loadAll(GroupCalendarManager& manager, boost::optional<std::string> const& listId,
                        std::vector<std::unique_ptr<GroupEventUpcoming>>& out) {
        return prv_isLoadAllGroup(listId) && manager.getUpcomingEvents(*listId, out);
    }

private:
    // True for a list id naming a group; logs why not otherwise.
    static bool prv_isLoadAllGroup(boost::optional<std::string> const& listId);
};

}  // namespace tuq::data

#endif
