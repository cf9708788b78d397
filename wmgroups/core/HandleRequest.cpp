#include "wmgroups/core/HandleRequest.h"

#include "runtime/db/exceptions.h"
#include "runtime/json/RequestSummary.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/ChatManager.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/ListSends.h"
#include "wmgroups/core/RequestManager.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/data/Contact.h"
#include "wmgroups/data/Global.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/data/GroupCalendar.h"
#include "wmgroups/data/GroupConversation.h"
#include "wmgroups/data/GroupMember.h"
#include "wmgroups/data/GroupMessage.h"
#include "wmgroups/utils/str.h"

#include <vector>

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::HandleRequest";

using protocol::ListMessage;

// The globals' source, failing when it has not been given.
struct GlobalsAdapter {
    RequestManager::Globals const& globals;
    void getAllGlobals(std::vector<data::Global>& out) const {
        if (!globals.getAllGlobals) throw std::runtime_error("no globals manager");
        globals.getAllGlobals(out);
    }
    bool getGlobals(std::vector<std::string> const& names, std::vector<data::Global>& out) const {
        return globals.getGlobals && globals.getGlobals(names, out);
    }
};

}  // namespace

std::string HandleRequest::requiredText(orv::json::parser::Object const& parameters, std::string const& key) {
    return parameters.get(key).asString();
}

boost::optional<std::string> HandleRequest::optionalText(orv::json::parser::Object const& parameters,
                                                         std::string const& key) {
    auto const member = parameters.find(key);
    if (member == parameters.end()) return boost::none;
    return member->value->asString();
}

boost::optional<bool> HandleRequest::optionalBool(orv::json::parser::Object const& parameters, std::string const& key) {
    auto const member = parameters.find(key);
    if (member == parameters.end()) return boost::none;
    return member->value->asScalar().asBool();
}

template <typename Action>
bool HandleRequest::prv_guarded(Action const& action) {
    try {
        return action();
    } catch (orv::db::db_error const& error) {
        ORV_LOG(3) << st_tag << ": Ignoring db error: " << error.what();
    } catch (orv::json::parser::exception const& error) {
        ORV_LOG(3) << st_tag << ": Ignoring json error: " << error.what();
    } catch (std::exception const& error) {
        ORV_LOG(3) << st_tag << ": Ignoring error: " << error.what();
    }
    return false;
}

bool HandleRequest::requestList() {
    boost::optional<std::string> const listId = optionalText(m_parameters, utils::str::id);
    std::string const type = requiredText(m_parameters, utils::str::type);
    ORV_LOG(5) << st_tag << ": " << m_name << " (" << orv::json::shownName(type) << ")";
    if (m_name == "requestListAll") return prv_listAll(type, listId);
    orv::json::parser::Array const& elements = m_parameters.get(utils::str::elements).asArray();
    for (orv::json::parser::Value const& element : elements) element.asObject();
    if (m_name != "requestListElements" && type == data::GroupCalendar::listType)
        return prv_calendarListRequest(listId);
    if (m_name == "requestListElements") return prv_listElements(type, listId);
    if (m_name == "requestListChange") return prv_listChange(type);
    if (m_name == "requestListRemove" && prv_listRemoveRestores(type, listId)) return true;
    // Adding and removing list elements belongs to managers not part of this build.
    return false;
}

bool HandleRequest::prv_listAll(std::string const& type, boost::optional<std::string> const& listId) {
    ResponseManager& responses = m_core.getResponseManager();
    auto const send = [&](auto const& records) {
        auto source = ResponseManager::emitter(records);
        responses.sendListMessage(type, ListMessage::listAll, source, m_context.cookie, listId, m_context.from);
        return true;
    };
    if (prv_listAllLists(type, listId)) return true;
    if (prv_listAllRestores(type, listId)) return true;
    if (prv_listAllInvitations(type, listId)) return true;
    if (prv_listAllCalendar(type, listId)) return true;
    if (prv_listAllPictures(type, listId)) return true;
    bool loaded = false;
    if (type == data::Contact::listType) {
        std::vector<data::Contact> contacts;
        loaded = prv_guarded(
            [&] { return data::Contact::loadAll(m_core.getDatabaseManager(), contacts) && send(contacts); });
    } else if (type == data::Global::listType) {
        std::vector<data::Global> globals;
        loaded = prv_guarded(
            [&] { return data::Global::loadAll(GlobalsAdapter{m_manager.m_globals}, globals) && send(globals); });
    } else if (type == data::Group::listType) {
        std::vector<std::unique_ptr<data::Group>> groups;
        loaded = prv_guarded([&] { return data::Group::loadAll(m_core.getDatabaseManager(), groups) && send(groups); });
    } else if (type == data::GroupConversation::listType) {
        std::vector<std::unique_ptr<data::GroupConversation>> conversations;
        loaded = prv_guarded([&] {
            return data::GroupConversation::loadAll(m_core.getChatManager(), listId, conversations) &&
                   send(conversations);
        });
    } else if (type == data::GroupMessage::listType) {
        std::vector<std::unique_ptr<data::GroupMessage>> messages;
        loaded = prv_guarded(
            [&] { return data::GroupMessage::loadAll(m_core.getChatManager(), listId, messages) && send(messages); });
    } else if (type == data::GroupMember::listType) {
        std::vector<data::GroupMember> members;
        loaded = prv_guarded(
            [&] { return data::GroupMember::loadAll(m_core.getDatabaseManager(), listId, members) && send(members); });
    } else {
        ORV_LOG(2) << st_tag << ": listAll(" << orv::json::shownName(type) << ") not supported";
        return false;
    }
    if (!loaded) ORV_LOG(2) << st_tag << ": listAll(" << orv::json::shownName(type) << ") handling error";
    return true;
}

bool HandleRequest::prv_listChange(std::string const& type) {
    if (type != data::Group::listType) {
        ORV_LOG(2) << st_tag << ": listChange(" << orv::json::shownName(type) << ") not supported";
        return false;
    }
    // One catch per element: a bad element is skipped, the others are applied; each applied element
    // goes back to the UI as it came.
    boost::optional<std::string> const listId = optionalText(m_parameters, utils::str::id);
    bool changed = false;
    for (orv::json::parser::Value const& element : m_parameters.get(utils::str::elements).asArray()) {
        changed =
            prv_guarded([&] {
                orv::json::parser::Object const& object = element.asObject();
                return m_core.getGroupManager().changeGroup(object) &&
                       sendOne(m_core.getResponseManager(), type, ListMessage::listChange, object, m_context, listId);
            }) ||
            changed;
    }
    return changed;
}

bool HandleRequest::prv_listElements(std::string const& type, boost::optional<std::string> const& listId) {
    orv::json::parser::Array const& requested = m_parameters.get(utils::str::elements).asArray();
    ResponseManager& responses = m_core.getResponseManager();
    auto const send = [&](auto const& records) {
        auto source = ResponseManager::emitter(records);
        responses.sendListMessage(type, ListMessage::listElements, source, m_context.cookie, listId, m_context.from);
        return true;
    };
    bool loaded = false;
    if (type == data::Contact::listType) {
        std::vector<data::Contact> contacts;
        loaded = prv_guarded([&] {
            return data::Contact::elements(m_core.getDatabaseManager(), requested, contacts) && send(contacts);
        });
    } else if (type == data::Global::listType) {
        std::vector<data::Global> globals;
        loaded = prv_guarded([&] {
            return data::Global::elements(GlobalsAdapter{m_manager.m_globals}, requested, globals) && send(globals);
        });
    } else {
        ORV_LOG(2) << st_tag << ": listElements(" << orv::json::shownName(type) << ") not supported";
        return false;
    }
    if (!loaded) ORV_LOG(2) << st_tag << ": listElements(" << orv::json::shownName(type) << ") handling error";
    return true;
}

}  // namespace tuq::core
