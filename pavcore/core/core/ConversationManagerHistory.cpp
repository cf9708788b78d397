// Clearing the message history of conversations and removing conversations from the chats list.
// Each store operation commits by itself; the transfer clean-up runs outside any transaction.
#include "pavcore/core/core/ConversationManager.h"

#include "pavcore/core/core/FileTransferManager.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/CallEvent.h"
#include "pavcore/core/data/CollateralChanges.h"
#include "pavcore/core/data/ConfInviteRequest.h"
#include "pavcore/core/data/Location.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/RemovedId.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/ConfLeave.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>

namespace pav::core {

namespace {
char const* const className = "pav::core::ConversationManager";
using protocol::ListMessage;
using AbortReason = data::FileTransfer::AbortReason;

std::string compact(orv::json::parser::Value const& value) {
    std::string text;
    value.write(text);
    return text;
}

std::vector<data::RemovedId> asRemoved(std::vector<std::int64_t> const& ids) {
    std::vector<data::RemovedId> removed;
    for (std::int64_t id : ids) removed.emplace_back(id, true);
    return removed;
}
}  // namespace

void ConversationManager::clearMessageHistory(orv::json::parser::Object const& request) {
    data::Conversation::List cleared;
    std::vector<std::int64_t> locations;
    auto const uris = request.find("conversationUris");
    if (uris == request.end()) {
        ORV_LOG(6) << className << ": Clearing message history for all conversations.";
        data::Conversation::clearAllHistory(m_database, cleared);
        data::Conversation::removeHidden(m_database);
        data::Location::removeAll(m_database, locations);
    } else {
        ORV_LOG(6) << className << ": Clearing message history for individual conversations.";
        for (auto const& element : uris->value->asArray()) {
            ORV_LOG(6) << className << ": Clearing conversation URI=" << compact(element);
            std::string text;
            try {
                text = element.asString();
            } catch (orv::json::parser::exception const& e) {
                ORV_LOG(2) << className << ": Invalid conversation URI=" << compact(element)
                           << " while clearing conversations: " << e.what() << "; ignoring";
                continue;
            }
            boost::optional<data::Uri> uri;
            try {
                uri.emplace(data::Uri::parse(text));
            } catch (data::invalid_uri const& e) {
                ORV_LOG(2) << className << ": Invalid conversation URI=" << text
                           << " while clearing conversations: " << e.what() << "; ignoring";
                continue;
            }
            if (uri->type() != data::Uri::Type::Conversation) {
                ORV_LOG(3) << className << ": Invalid conversation URI=" << *uri
                           << " while clearing conversations; ignoring";
                continue;
            }
            std::unique_ptr<data::Conversation> conversation;
            try {
                conversation = std::make_unique<data::Conversation>(data::Conversation::lookupByUri(m_database, *uri));
            } catch (data::not_found const& e) {
                ORV_LOG(2) << className << ": Unknown conversation URI=" << *uri << ": " << e.what()
                           << "; ignoring and removing from UI";
                data::RemovedUri const removed(data::Conversation::uriKey, *uri);
                m_uiVazozizur.sendList(ListMessage::listRemove, data::Conversation::listType, &removed, &removed + 1,
                                       protocol::SendArgs());
                continue;
            } catch (orv::db::db_error const& e) {
                ORV_LOG(2) << className << ": Error retrieving conversation from database with URI=" << *uri
                           << " while clearing conversations: " << e.what() << "; ignoring";
                continue;
            }
            // The locations hang on the messages: they go first, while the messages still exist.
            if (!data::Location::removeForConversation(m_database, conversation->id, locations))
                ORV_LOG(3) << className << ": Failed to remove Location entries from the database while clearing "
                           << *conversation << "; these entries will remain without a way to delete them!";
            ORV_LOG(6) << className << ": Removed " << locations.size() << " locations for " << *conversation;
            if (!conversation->clearHistory()) {
                ORV_LOG(2) << className << ": Unable to clear message history for " << *conversation << "; ignoring";
                continue;
            }
            ORV_LOG(6) << className << ": Cleared " << *conversation;
            cleared.push_back(std::move(conversation));
        }
    }

    ORV_LOG(6) << className << ": Notifying UI of cleared conversations.";
    std::vector<std::int64_t> invitations;
    std::vector<data::RemovedUri> users;
    std::vector<data::RemovedId> callEvents;
    for (auto const& conversation : cleared) {
        ORV_LOG(6) << className << ": Clearing message history for " << *conversation;
        conversation->countsChanged = true;
        prv_sendConversation(*conversation);
        ORV_LOG(6) << className << ": Managing file and picture transfers for " << *conversation;
        FileTransferManager::Filter filter;
        filter.conversationId = conversation->id;
        m_fileTransferManager.cancelAndRemoveUnreferenced(AbortReason::ConversationEnded, filter);
        ORV_LOG(6) << className << ": Managing conference invitations for " << *conversation;
        data::ConfInviteRequest::removeAllForConversation(m_database, conversation->id, invitations, users);
        ORV_LOG(6) << className << ": Managing call events for " << *conversation;
        data::CallEvent::removeAllForConversation(m_database, conversation->id, callEvents);
    }
    std::vector<data::RemovedId> const removedInvitations = asRemoved(invitations);
    std::vector<data::RemovedId> const removedLocations = asRemoved(locations);
    m_uiVazozizur.sendList(ListMessage::listRemove, data::ConfInviteRequest::listType, removedInvitations.begin(),
                           removedInvitations.end(), protocol::SendArgs());
    m_uiVazozizur.sendList(ListMessage::listRemove, data::User::listType, users.begin(), users.end(),
                           protocol::SendArgs());
    m_uiVazozizur.sendList(ListMessage::listRemove, data::Location::listType, removedLocations.begin(),
                           removedLocations.end(), protocol::SendArgs());
    m_uiVazozizur.sendList(ListMessage::listRemove, data::CallEvent::listType, callEvents.begin(), callEvents.end(),
                           protocol::SendArgs());
    m_uiVazozizur.updateHasNewMessage();
}

void ConversationManager::removeConversations(orv::json::parser::Array const& elements) const {
    // The elements as the UI sent them, echoed in the listRemove "conversation".
    std::vector<std::string> echoed;
    std::vector<std::int64_t> removedIds;
    std::vector<std::int64_t> invitations;
    std::vector<std::int64_t> callEvents;
    data::CollateralChanges changes;
    for (auto const& element : elements) {
        ORV_LOG(6) << className << ": Removing conversation; json=" << compact(element);
        try {
            std::unique_ptr<data::Conversation> conversation;
            try {
                data::Uri const uri(element.asObject(), data::Conversation::uriKey, data::Uri::Type::Conversation);
                conversation = std::make_unique<data::Conversation>(data::Conversation::lookupByUri(m_database, uri));
            } catch (data::not_found const&) {
                // Gone already: the UI drops it again.
                echoed.push_back(compact(element));
                continue;
            }
            bool const remove = conversation->isConference || !m_profile.keepChatHistory;
            Participants participants;
            if (conversation->isConference && !data::Participant::loadAll(m_database, conversation->id, participants)) {
                ORV_LOG(3) << className << ": Ignoring conversation remove; unable to load participants for "
                           << *conversation;
                continue;
            }
            if (remove) {
                std::vector<std::int64_t> invitationIds;
                std::vector<std::int64_t> callEventIds;
                data::ConfInviteRequest::collectForConversation(m_database, conversation->id, invitationIds);
                data::CallEvent::loadIdsForConversation(m_database, conversation->id, callEventIds);
                if (!data::Conversation::remove(m_database, conversation->id, changes.removedUsers)) {
                    ORV_LOG(3) << className << ": Ignoring conversation remove; database error already logged";
                    continue;
                }
                invitations.insert(invitations.end(), invitationIds.begin(), invitationIds.end());
                callEvents.insert(callEvents.end(), callEventIds.begin(), callEventIds.end());
                ORV_LOG(6) << className << ": Removed " << *conversation;
            } else {
                if (!data::Conversation::hide(m_database, conversation->id)) {
                    ORV_LOG(3) << className << ": Ignoring conversation hide; database error already logged.";
                    continue;
                }
                ORV_LOG(6) << className << ": Hid " << *conversation;
            }
            echoed.push_back(compact(element));
            removedIds.push_back(conversation->id);
            if (conversation->isConference) {
                std::vector<orv::orv_im::Address> users;
                for (auto const& participant : participants) users.push_back(participant->user->address());
                m_qmtVazozizur.sendToContacts(orv::orv_im::ConfLeave(conversation->externalId.value_or(std::string())),
                                              users, true, true, QmtVazozizur::Dequeue());
            }
        } catch (data::not_found const&) {
            echoed.push_back(compact(element));
        } catch (std::exception const& e) {
            ORV_LOG(3) << className << ": Ignoring conversation remove: " << e.what();
        }
    }
    m_uiVazozizur.sendList(ListMessage::listRemove, data::Conversation::listType, echoed.begin(), echoed.end(),
                           protocol::SendArgs());
    m_uiVazozizur.sendCollateralChanges(changes);
    for (std::int64_t id : removedIds) {
        FileTransferManager::Filter filter;
        filter.conversationId = id;
        m_fileTransferManager.cancelAndRemoveUnreferenced(AbortReason::ConversationEnded, filter);
    }
    std::vector<data::RemovedId> const removedInvitations = asRemoved(invitations);
    std::vector<data::RemovedId> const removedCallEvents = asRemoved(callEvents);
    m_uiVazozizur.sendList(ListMessage::listRemove, data::ConfInviteRequest::listType, removedInvitations.begin(),
                           removedInvitations.end(), protocol::SendArgs());
    m_uiVazozizur.sendList(ListMessage::listRemove, data::CallEvent::listType, removedCallEvents.begin(),
                           removedCallEvents.end(), protocol::SendArgs());
    m_uiVazozizur.updateHasNewMessage();
}

}  // namespace pav::core
