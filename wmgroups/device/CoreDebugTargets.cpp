#include "wmgroups/device/CoreDebugTargets.h"

#include "wmgroups/core/ChatManager.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/PictureManager.h"
#include "wmgroups/core/RequestContext.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/data/GroupConversation.h"
#include "wmgroups/data/GroupMessage.h"
#include "wmgroups/data/GroupPicture.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/utils/exceptions.h"

namespace tuq::device {

bool CoreDebugTargets::prv_hasAdminRecord(data::Group const& group, std::string const& key) {
    return m_core.getDatabaseManager().getRecord(group.id, database::GroupTableName::Admin, key) != nullptr;
}

// The group manager answers this from the same row of table Groups.
std::unique_ptr<data::Group> CoreDebugTargets::getGroup(std::uint32_t groupId) {
    return m_core.getDatabaseManager().getGroup(groupId);
}

bool CoreDebugTargets::isAdmin(data::Group const& group) {
    return prv_hasAdminRecord(group, database::AdminTableRecordKey::AdminPrefix + group.ownPin());
}

bool CoreDebugTargets::allowNonAdminToInvite(data::Group const& group) {
    return prv_hasAdminRecord(group, database::AdminTableRecordKey::AllowAnyoneInvite);
}

std::unique_ptr<data::Group> CoreDebugTargets::createGroup(std::string const& name, std::string const& description) {
    return m_core.getGroupManager().createGroup(name, description, true, std::string(), data::Group::DefaultIconIndex,
                                                true, boost::none, core::RequestContext());
}

bool CoreDebugTargets::deleteGroup(data::Group const& group) {
    return m_core.getGroupManager().deleteGroup(group, true);
}

bool CoreDebugTargets::addGroupMember(data::Group const& group, data::Contact const& contact) {
    return m_core.getGroupManager().addGroupMember(group, contact, false) != nullptr;
}

std::vector<DebugTargets::Conversation> CoreDebugTargets::listConversations(std::uint32_t groupId) {
    core::ChatManager::Conversations conversations;
    m_core.getChatManager().listConversations(groupId, conversations);
    std::vector<Conversation> out;
    for (auto const& conversation : conversations) out.emplace_back(conversation->name, conversation->uri());
    return out;
}

void CoreDebugTargets::startConversation(std::string const& groupUri, std::string const& name) {
    m_core.getChatManager().createConversation(groupUri, name, core::RequestContext(), true);
}

bool CoreDebugTargets::hasConversation(std::uint32_t groupId, std::string const& name) {
    return m_core.getChatManager().getConversation(groupId, name, boost::none) != nullptr;
}

void CoreDebugTargets::setKeepMessagesFor(std::uint32_t groupId, std::string const& name, std::uint32_t keepFor) {
    m_core.getChatManager().handleEditConversationOptionsRequest(
        data::GroupConversation::generateConversationUri(groupId, name), keepFor, core::RequestContext());
}

std::vector<DebugTargets::Message> CoreDebugTargets::listMessages(std::uint32_t groupId, std::string const& name) {
    std::vector<Message> out;
    core::ChatManager& chats = m_core.getChatManager();
    auto const conversation = chats.getConversation(groupId, name, boost::none);
    core::ChatManager::Messages messages;
    if (!conversation || !chats.listMessages(*conversation, messages)) return out;
    for (auto const& message : messages) {
        Message entry;
        entry.timestamp = message->timestamp;
        entry.sender = message->senderPin;
        entry.text = message->message;
        entry.incoming = message->incoming;
        out.push_back(entry);
    }
    return out;
}

bool CoreDebugTargets::storeMessage(std::uint32_t groupId, std::string const& name, Message const& message) {
    core::ChatManager& chats = m_core.getChatManager();
    auto const conversation = chats.getConversation(groupId, name, boost::none);
    if (!conversation) return false;
    return chats.storeMessageLocally(
        *conversation, data::GroupMessage(message.timestamp, message.text, message.incoming, message.sender));
}

bool CoreDebugTargets::sharePicture(std::string const& path, std::string const& caption, data::Group const& group) {
    return m_core.getPictureManager().sharePicture(path, boost::none, caption, &group, boost::none) != nullptr;
}

}  // namespace tuq::device
