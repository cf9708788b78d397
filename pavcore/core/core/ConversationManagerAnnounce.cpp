// Announcing stored messages with their side effects, and the inbound handlers still to come.
#include "pavcore/core/core/ConversationManager.h"

#include "pavcore/core/core/FileTransferManager.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/ConfInviteRequest.h"
#include "pavcore/core/data/Location.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/RemovedId.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>
#include <string>
#include <vector>

namespace pav::core {

namespace {
char const* const className = "pav::core::ConversationManager";

// A conversation as its change: complete when new or unchanged, else the changed parts.
struct ConversationChange {
    data::Conversation const& conversation;
    void writeJson(orv::json::Object& element) const { conversation.writeChangeJson(element); }
};

// A message the cap on a chat's texts removed, as its list names it.
struct TrimmedMessage {
    data::TextMessage const& message;
    void writeJson(orv::json::Object& element) const {
        element.addString("id", std::to_string(message.ordinal));
        if (message.conversationUri) element.addString("conv", message.conversationUri->value());
    }
};

bool isChat(data::TextMessage::Type::type type) {
    return type == data::TextMessage::Type::Text || type == data::TextMessage::Type::Ping ||
           type == data::TextMessage::Type::Broadcast;
}
}  // namespace

void ConversationManager::prv_sendConversation(data::Conversation const& conversation) const {
    if (conversation.isNew) {
        sendListElement(m_uiVazozizur, protocol::ListMessage::listAdd, conversation, protocol::SendArgs());
        return;
    }
    ConversationChange const change{conversation};
    m_uiVazozizur.sendList(protocol::ListMessage::listChange, data::Conversation::listType, &change, &change + 1,
                           protocol::SendArgs());
}

void ConversationManager::processCollateralChanges(data::Conversation& conversation, data::TextMessage const& message,
                                                   bool withConversation) {
    using Type = data::TextMessage::Type;
    conversation.countsChanged = true;
    for (auto const& removed : message.removedMessages) {
        if ((removed->type == Type::FileTransfer && removed->fileTransferId) ||
            (removed->type == Type::PictureTransfer && removed->pictureTransferId)) {
            FileTransferManager::Filter filter;
            if (removed->type == Type::FileTransfer)
                filter.recordId = *removed->fileTransferId;
            else
                filter.pictureRecordId = *removed->pictureTransferId;
            m_fileTransferManager.cancelAndRemoveUnreferenced(data::FileTransfer::AbortReason::TooManyMessages, filter);
        } else if (removed->type == Type::ConfIncomingInviteReq && removed->confInviteRequestId) {
            boost::optional<data::RemovedUri> removedUser;
            if (data::ConfInviteRequest::remove(m_database, *removed->confInviteRequestId, removedUser)) {
                data::RemovedId const id(*removed->confInviteRequestId, true);
                m_uiVazozizur.sendList(protocol::ListMessage::listRemove, data::ConfInviteRequest::listType, &id,
                                       &id + 1, protocol::SendArgs());
                if (removedUser)
                    m_uiVazozizur.sendList(protocol::ListMessage::listRemove, data::User::listType, &*removedUser,
                                           &*removedUser + 1, protocol::SendArgs());
            }
        } else if (removed->type == Type::Location && removed->locationId) {
            if (data::Location::remove(m_database, *removed->locationId)) {
                data::RemovedId const id(*removed->locationId, true);
                m_uiVazozizur.sendList(protocol::ListMessage::listRemove, data::Location::listType, &id, &id + 1,
                                       protocol::SendArgs());
            }
        }
    }
    protocol::SendArgs args;
    if (conversation.uri) args.id = conversation.uri->text();
    // The texts the chat's cap let go leave the UI's chat too.
    std::vector<TrimmedMessage> trimmed;
    for (auto const& removed : message.removedMessages) trimmed.push_back(TrimmedMessage{*removed});
    m_uiVazozizur.sendList(protocol::ListMessage::listRemove, data::TextMessage::listType, trimmed.begin(),
                           trimmed.end(), args);
    sendListElement(m_uiVazozizur, protocol::ListMessage::listAdd, message, args);
    if (withConversation) prv_sendConversation(conversation);
    if (!message.isInbound) return;
    if (isChat(message.type)) {
        try {
            if (conversation.uri) prv_sendTypingToUi(*conversation.uri, message.senderUri, false);
        } catch (orv::db::db_error const&) {
        }
        if (message.externalId) {
            data::TextMessage::List read;
            data::TextMessage::markOutboundRead(m_database, conversation.id, *message.externalId, read);
            m_uiVazozizur.sendList(protocol::ListMessage::listChange, data::TextMessage::listType, read.begin(),
                                   read.end(), args);
        }
    }
    if (!m_profile.hasNewMessage) {
        data::Profile::EventFlags flags;
        flags.hasNewMessage = true;
        m_profile.updateEventFlags(flags);
        m_uiVazozizur.sendBoolGlobal("hasNewMessage", m_profile.hasNewMessage);
    }
}

void ConversationManager::prv_announceChanges(data::Conversation& conversation, data::TextMessage::List const& messages,
                                              bool force) {
    if (!force && messages.empty() && !conversation.isNew && !conversation.subjectChanged &&
        !conversation.conferenceChanged)
        return;
    if (messages.empty()) {
        prv_sendConversation(conversation);
        return;
    }
    for (std::size_t i = 0; i < messages.size(); ++i)
        processCollateralChanges(conversation, *messages[i], i + 1 == messages.size());
}

// The handlers below join with the inbound messages and the removal of conversations.

void ConversationManager::receiveTextMessageFromChannel(orv::orv_im::TextMessage const&,
                                                        orv::orv_im::ChannelAddress const&) {
    ORV_LOG(4) << className << ": Ignoring TextMessage from a channel; not handled yet";
}

}  // namespace pav::core
