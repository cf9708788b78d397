#include "wmgroups/core/TypingManager.h"

#include "runtime/io/AsyncLoop.h"
#include "runtime/io/TimerTask.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/ChatManager.h"
#include "wmgroups/core/ContactManager.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/data/GroupConversation.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/sync/GroupSyncSender.h"
#include "wmgroups/utils/TaskSchedule.h"
#include "wmgroups/utils/print.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/make_shared.hpp>

#include <ostream>

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::TypingManager";

namespace Names = database::GroupTableName;

void sendConversation(Core& core, data::GroupConversation const& conversation) {
    data::GroupConversation const* const begin = &conversation;
    ResponseManager::ObjectEmitter<data::GroupConversation const*> source(begin, begin + 1);
    core.getResponseManager().sendListMessage(data::GroupConversation::listType, protocol::ListMessage::listChange,
                                              source, "", data::Group::makeUri(conversation.groupId), "");
}

}  // namespace

std::string const TypingManager::st_cleanupTimerName = "TypersCleanup";

TypingManager::TypingManager(orv::io::AsyncLoop& loop, Core& core, Profile& profile, Schedule schedule)
    : m_core(core), m_profile(profile), m_schedule(utils::scheduleOn(loop, std::move(schedule))) {}

TypingManager::~TypingManager() {
    for (auto& entry : m_timers) entry.second->m_cancelled = true;
}

bool TypingManager::handleStartTypingRequest(std::string const& conversationUri) {
    ChatManager::ConversationPtr const conversation = m_core.getChatManager().getConversationByUri(conversationUri);
    if (!conversation) {
        ORV_LOG(2) << st_tag << "::handleStartTypingRequest: unable to find conversation with uri: " << conversationUri;
        return false;
    }
    GroupManager& groups = m_core.getGroupManager();
    utils::PinSet destinations;
    groups.getMemberPins(conversation->groupId, destinations, false);
    std::string const table = Names::Conversation + conversation->name;
    ORV_LOG(6) << st_tag << "::handleStartTypingRequest: " << conversationUri << " - " << utils::escaped(table);
    if (destinations.empty()) {
        ORV_LOG(6) << st_tag << "::handleStartTypingRequest: no other members to notify";
        return true;
    }
    std::unique_ptr<data::Group> const group = groups.getGroup(conversation->groupId);
    if (!group) {
        ORV_LOG(2) << st_tag << "::handleStartTypingRequest: Group: " << conversation->groupId << " not found.";
        return false;
    }
    m_core.getGroupSyncSender().sendImtRecord(m_profile.m_pin, *group, destinations, table);
    return true;
}

void TypingManager::handleTypingStartedConversationUpdate(std::uint32_t groupId, orv::pin::Pin const& pin,
                                                          std::string const& conversationTableName) {
    std::string const name = m_core.getContactManager().getContactNameFromPin(pin);
    std::string const id = boost::starts_with(conversationTableName, Names::Conversation)
                               ? conversationTableName.substr(Names::Conversation.size())
                               : conversationTableName;
    ORV_LOG(7) << st_tag << "::handleTypingStartedConversationUpdate: " << utils::escaped(conversationTableName)
               << ", conversationName: " << utils::escaped(id) << ", pin: " << pin
               << ", userName: " << utils::escaped(name) << ", groupId: " << groupId;
    ChatManager::ConversationPtr const conversation = m_core.getChatManager().getConversation(groupId, id, boost::none);
    if (!conversation) {
        ORV_LOG(2) << st_tag << "::handleTypingStartedConversationUpdate: Cannot locate conversation";
        return;
    }
    std::string const uri = conversation->uri();
    auto& typers = m_typing[uri];
    if (typers.count(pin.text())) {
        ORV_LOG(7) << st_tag << "::handleTypingStartedConversationUpdate: "
                   << "Update for a user already listed as typing.";
    } else {
        ORV_LOG(7) << st_tag << "::handleTypingStartedConversationUpdate: "
                   << "Adding a new user to the typing map: (" << uri << "," << pin << "," << utils::escaped(name)
                   << ")";
        typers.emplace(pin.text(), name);
        sendConversation(m_core, *conversation);
    }
    prv_armTimer(uri, pin);
}

// The typer stays listed until 60 seconds after its last record: each record re-arms its one timer.
void TypingManager::prv_armTimer(std::string const& conversationUri, orv::pin::Pin const& pin) {
    Key const key(conversationUri, pin.text());
    auto& slot = m_timers[key];
    if (slot) slot->m_cancelled = true;
    slot = boost::make_shared<orv::io::TimerTask>([this, conversationUri, pin] { cleanupTypers(conversationUri, pin); },
                                                  st_cleanupTimerName, boost::posix_time::seconds(st_cleanupSeconds),
                                                  false, false, orv::io::TimePoint::now());
    m_schedule(slot);
}

void TypingManager::cleanupTypers(std::string const& conversationUri, orv::pin::Pin const& pin) {
    ORV_LOG(6) << st_tag << "::cleanupTypers: IMT cleanup for " << conversationUri << " and pin " << pin;
    if (pin == orv::pin::Pin::m_zero) return;
    auto const timer = m_timers.find(Key(conversationUri, pin.text()));
    if (timer != m_timers.end()) {
        timer->second->m_cancelled = true;
        m_timers.erase(timer);
    }
    auto const entry = m_typing.find(conversationUri);
    if (entry == m_typing.end()) {
        ORV_LOG(6) << st_tag << "::cleanupTypers: trying to clean up an element that isn't present.";
        return;
    }
    if (entry->second.erase(pin.text()) == 0) return;
    if (entry->second.empty()) m_typing.erase(entry);
    ChatManager::ConversationPtr const conversation = m_core.getChatManager().getConversationByUri(conversationUri);
    if (!conversation || !m_core.getGroupManager().getGroup(conversation->groupId)) return;
    sendConversation(m_core, *conversation);
}

std::vector<std::string> TypingManager::getStartedTypingUserList(std::uint32_t groupId,
                                                                 std::string const& conversationUri) const {
    ORV_LOG(7) << st_tag << "::getStartedTypingUserList: " << conversationUri << ", groupId: " << groupId;
    std::vector<std::string> names;
    auto const entry = m_typing.find(conversationUri);
    if (entry != m_typing.end())
        for (auto const& typer : entry->second) names.push_back(typer.second);
    return names;
}

std::ostream& operator<<(std::ostream& out, TypingManager const& manager) {
    out << ": ActiveTypingMap\n";
    for (auto const& conversation : manager.m_typing) {
        out << conversation.first << ":";
        for (auto const& typer : conversation.second) out << "(" << typer.first << "," << typer.second << ")";
        out << "\n";
    }
    return out;
}

}  // namespace tuq::core
