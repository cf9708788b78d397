// The group calendar's requests: the phone calendar's list requests of "groupCalendarAppointment",
// requestListAll of "groupEventsUpcoming", "groupClearSplatEventUpcoming", and the clearing of a
// group's upcoming events before it is deleted or left.
#include "wmgroups/core/HandleRequest.h"

#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GroupCalendarManager.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/HandleRequestGuard.h"
#include "wmgroups/core/ListSends.h"
#include "wmgroups/core/NotificationManager.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/data/GroupCalendar.h"
#include "wmgroups/data/GroupEventUpcoming.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/str.h"

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::HandleRequest";

using protocol::ListMessage;

}  // namespace

bool HandleRequest::prv_listAllCalendar(std::string const& type, boost::optional<std::string> const& listId) {
    ResponseManager& responses = m_core.getResponseManager();
    auto const send = [&](auto const& records) {
        sendAll(responses, type, ListMessage::listAll, records, m_context, listId);
        return true;
    };
    bool loaded = false;
    if (type == data::GroupCalendar::listType) {
        std::vector<data::GroupCalendar::Ptr> appointments;
        loaded = guardedStep([&] {
            return data::GroupCalendar::loadAll(m_core.getGroupCalendarManager(), listId, appointments) &&
                   send(appointments);
        });
    } else if (type == data::GroupEventUpcoming::listType) {
        GroupCalendarManager::Upcoming events;
        loaded = guardedStep([&] {
            return data::GroupEventUpcoming::loadAll(m_core.getGroupCalendarManager(), listId, events) && send(events);
        });
    } else {
        return false;
    }
    if (!loaded) ORV_LOG(2) << st_tag << ": listAll(" << type << ") handling error";
    return true;
}

bool HandleRequest::prv_calendarListRequest(boost::optional<std::string> const& listId) {
    GroupCalendarManager& calendars = m_core.getGroupCalendarManager();
    ResponseManager& responses = m_core.getResponseManager();
    std::string const& type = data::GroupCalendar::listType;
    orv::json::parser::Array const& elements = m_parameters.get(utils::str::elements).asArray();
    if (m_name == "requestListAdd") {
        std::vector<data::GroupCalendar::Ptr> created;
        for (orv::json::parser::Value const& element : elements) {
            guardedStep([&] {
                data::GroupCalendar::Ptr appointment = data::GroupCalendar::add(calendars, listId, element.asObject());
                if (!appointment) {
                    ORV_LOG(2) << st_tag << ": Error doing add on DataObject";
                    return false;
                }
                created.push_back(std::move(appointment));
                return true;
            });
        }
        if (!created.empty())
            guardedStep([&] { return sendAll(responses, type, ListMessage::listAdd, created, m_context, listId); });
        return true;
    }
    bool const change = m_name == "requestListChange";
    if (!change && m_name != "requestListRemove") return false;
    // Each element that was applied goes back as it came.
    for (orv::json::parser::Value const& element : elements) {
        guardedStep([&] {
            orv::json::parser::Object const& object = element.asObject();
            bool const applied = change ? data::GroupCalendar::change(calendars, listId, object)
                                        : data::GroupCalendar::remove(calendars, listId, object);
            return applied && sendOne(responses, type, change ? ListMessage::listChange : ListMessage::listRemove,
                                      object, m_context, listId);
        });
    }
    return true;
}

bool HandleRequest::groupClearSplatEventUpcoming() {
    std::string const appointmentUri = requiredText(m_parameters, utils::str::eventUpcomingUri);
    std::string const groupUri = requiredText(m_parameters, utils::str::groupUri);
    auto const appointment = m_core.getGroupCalendarManager().getGroupCalendarAppointment(groupUri, appointmentUri);
    if (!appointment) {
        ORV_LOG(2) << st_tag << "::groupClearSplatEventUpcoming can't load appointment " << appointmentUri;
        return false;
    }
    auto const group = m_core.getGroupManager().getGroupByUri(groupUri);
    if (!group) {
        ORV_LOG(2) << st_tag << "::groupClearSplatEventUpcoming can't load group " << groupUri;
        return false;
    }
    return m_core.getNotificationManager().clearEventUpcomingSplat(*group, *appointment);
}

void HandleRequest::prv_clearCalendarData(std::string const& groupUri) {
    try {
        m_core.getGroupCalendarManager().clearCalendarDataForGroup(data::Group::getIdFromUri(groupUri));
    } catch (utils::tuq_error const& error) {
        ORV_LOG(3) << st_tag << ": " << error.what();
    }
}

}  // namespace tuq::core
