// The new-item marks of calendar events: one per appointment, the lobby's calendar tile and the
// global "EVENTS" mark.
#include "wmgroups/core/NotificationManager.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/ListSends.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/data/GroupEventUpcoming.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/utils/Uri.h"

namespace tuq::core {

namespace {

namespace Key = database::GlobalNotificationKey;

// Built on use: the URI texts are constants of another file.
std::string eventPattern() { return utils::Uri::tuqPrefix + utils::Uri::typeStr_groupCalendarAppointment + "/%"; }

void sendUpcoming(Core& core, data::Group const& group, data::GroupCalendar const& appointment) {
    data::GroupEventUpcoming const entry(appointment);
    sendOne(core.getResponseManager(), data::GroupEventUpcoming::listType, protocol::ListMessage::listChange, entry,
            RequestContext(), group.uri);
}

}  // namespace

bool NotificationManager::addEventSplat(data::Group const& group, data::GroupCalendar& appointment,
                                        std::uint64_t time) {
    if (!isSplatNeeded(group, appointment.splatKey(), time)) return false;
    if (!addCalendarLobbySplat(group)) return false;
    if (!setGlobalSplat(Key::Events)) return false;
    sendUpcoming(m_core, group, appointment);
    return true;
}

bool NotificationManager::clearEventUpcomingSplat(data::Group const& group, std::string const& appointmentKey) {
    if (!deleteNotification(group, appointmentKey)) return false;
    if (!m_core.getDatabaseManager().hasGroupCalendarNotifications(group.id)) {
        clearCalendarLobbySplat(group);
        updateGlobalSplatFromPattern(eventPattern(), Key::Events);
    }
    return true;
}

bool NotificationManager::clearEventUpcomingSplat(data::Group const& group, data::GroupCalendar& appointment) {
    if (!clearEventUpcomingSplat(group, appointment.splatKey())) return false;
    sendUpcoming(m_core, group, appointment);
    return true;
}

}  // namespace tuq::core
