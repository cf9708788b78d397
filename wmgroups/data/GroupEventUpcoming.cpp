#include "wmgroups/data/GroupEventUpcoming.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/data/Group.h"

namespace tuq::data {

namespace {

char const st_tag[] = "TUQ::data::GroupEventUpcoming";

}  // namespace

std::string const GroupEventUpcoming::listType = "groupEventsUpcoming";

void GroupEventUpcoming::emit(std::string& out) {
    ORV_LOG(6) << st_tag << "::emit()";
    emitNextEvent(out);
}

bool GroupEventUpcoming::getUpcomingEventTimes(DateTime& start, DateTime& end) {
    ORV_LOG(7) << st_tag << "::getUpcomingEventTimes";
    return GroupCalendar::getUpcomingEventTimes(start, end);
}

bool GroupEventUpcoming::prv_isLoadAllGroup(boost::optional<std::string> const& listId) {
    ORV_LOG(6) << st_tag << "::loadAll()";
    std::string const groupUri = listId.value_or(std::string());
    if (groupUri.empty()) {
        ORV_LOG(3) << st_tag << "::loadAll: Received requestListAll with empty group uri";
        return false;
    }
    std::uint32_t const groupId = Group::getIdFromUri(groupUri);
    if (groupId == 0) {
        ORV_LOG(3) << st_tag << "::loadAll() no groupId with groupUri=" << groupUri;
        return false;
    }
    ORV_LOG(6) << st_tag << "::loadAll() groupId=" << groupId;
    return true;
}

}  // namespace tuq::data
