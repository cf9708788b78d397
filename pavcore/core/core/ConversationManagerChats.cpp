// Whole chats and typing: starting a chat, removal by sync id, broadcasts, typing notifications.
#include "pavcore/core/core/ConversationManager.h"

#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/IdGenerator.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/detail/text.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/NotificationDataBlob.h"
#include "protocol/orv_im/TextMessage.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Array.h"
#include "runtime/json/Object.h"
#include "runtime/json/escape.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/uri.h"

#include <ostream>
#include <regex>
#include <set>
#include <sstream>

namespace pav::core {

namespace {
char const* const className = "pav::core::ConversationManager";
// Users below this client version get a broadcast as a message of their one-to-one chat.
std::int32_t const broadcastClientVersion = 0x205;

// The element of a removed conversation: {"conversationUri": text}.
struct RemovedConversation {
    std::string uri;
    void writeJson(orv::json::Object& element) const { element.addString(data::Conversation::uriKey, uri); }
};
}  // namespace

void ConversationManager::startChat(orv::json::parser::Object const& request,
                                    data::Conversation::ChatType::type chatType) {
    std::string const& conversationText = request.get("conversationUri").asString();
    std::string const& inviteeText = request.get("invitee").asString();
    try {
        data::Uri const conversationUri = data::Uri::parse(conversationText);
        if (conversationUri.type() != data::Uri::Type::Conversation)
            throw orv::json::parser::exception("Invalid conversation URI=" + conversationUri.text());
        data::Uri const invitee = data::Uri::parse(inviteeText);
        if (invitee.type() != data::Uri::Type::User)
            throw orv::json::parser::exception("Invalid user URI=" + invitee.text());
        data::User const user(m_database, invitee.intValue());
        if (chatType == data::Conversation::ChatType::Contact) {
            data::Contact const contact(m_database, invitee);
        } else if (chatType == data::Conversation::ChatType::Channel) {
            if (!user.channelId())
                throw orv::db::db_error("Cannot start a channel chat with user without a channelIdIdent");
        } else {
            std::ostringstream text;
            text << "Cannot start a chat for unknown 1:1 conversation type=" << chatType;
            throw orv::db::db_error(text.str());
        }
        boost::optional<data::Conversation> conversation;
        boost::optional<data::Uri> replaced;
        {
            // Inside a UI request its transaction holds the change.
            orv::db::OwnTransaction transaction(m_database.m_database);
            conversation.emplace(
                data::Conversation::openOneToOne(m_database, user, chatType, conversationUri, nullptr, &replaced));
            transaction.commit();
        }
        // Told after the commit: a refused chat never reaches the UI.
        if (conversation->isNew) {
            sendListElement(m_uiVazozizur, protocol::ListMessage::listAdd, *conversation, protocol::SendArgs());
        } else if (replaced) {
            RemovedConversation const removed{replaced->text()};
            m_uiVazozizur.sendList(protocol::ListMessage::listRemove, data::Conversation::listType, &removed,
                                   &removed + 1, protocol::SendArgs());
            sendListElement(m_uiVazozizur, protocol::ListMessage::listAdd, *conversation, protocol::SendArgs());
        }
    } catch (data::invalid_uri const& e) {
        throw orv::json::parser::exception(e.what());
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error handling JSON startChat object with conversationUri=" << conversationText
                   << "; inviteeUri=" << inviteeText << "; reason: " << e.what();
        // A caller's transaction must not commit half a chat.
        if (!m_database.m_database.isAutocommit()) throw;
    }
}

void ConversationManager::removeConversationBySyncId(std::string const& syncId) const {
    ORV_LOG(5) << className << ": Removing conversation with syncId=" << syncId;
    static std::regex const pattern(".[?|&]convID=([^&]+)");
    std::smatch match;
    if (!std::regex_search(syncId, match, pattern)) {
        ORV_LOG(4) << className << ": Could not remove conversation; unable to extract convID from syncId=" << syncId;
        return;
    }
    std::string decoded;
    std::string const encoded = match[1].str();
    orv::string::uri::decodeRange(decoded, encoded.data(), encoded.data() + encoded.size());
    std::string text;
    {
        orv::json::Array array(text);
        orv::json::Object element = array.beginObject();
        element.addString(data::Conversation::uriKey, decoded);
    }
    orv::json::parser::Value const parsed(text);
    removeConversations(parsed.asArray());
}

void ConversationManager::sendTypingNotification(orv::json::parser::Object const& request) {
    std::string const& uriText = request.get("conversationUri").asString();
    bool const typing = request.get("typing").asScalar().asBool();
    data::Uri const uri = data::Uri::parse(uriText);
    try {
        data::Conversation const conversation = data::Conversation::lookupByUri(m_database, uri);
        Participants participants;
        if (!data::Participant::loadAll(m_database, conversation.id, participants)) {
            ORV_LOG(4) << className << ": Error retrieving participants for conversation (id=" << conversation.id
                       << " to send typing notification " << (typing ? "on" : "off");
            return;
        }
        if (conversation.channelId) {
            ORV_LOG(4) << className << ": TypingNotification for a channel chat is not yet implemented";
            return;
        }
        orv::orv_im::NotificationDataBlob const blob(typing ? orv::orv_im::NotificationStatusCode::NotifTyping
                                                            : orv::orv_im::NotificationStatusCode::NotifNotTyping,
                                                     boost::none, m_profile.pin.text(), conversation.externalId, {},
                                                     boost::none, boost::none, boost::none, boost::none, boost::none,
                                                     boost::none, boost::none, orv::orv_im::NotificationType::User);
        std::vector<orv::orv_im::Address> users;
        for (auto const& participant : participants) users.push_back(participant->user->address());
        m_qmtVazozizur.sendToContacts(blob, users, true, false, QmtVazozizur::Dequeue());
    } catch (data::invalid_uri const& e) {
        ORV_LOG(2) << className << ": Can't send typing notification: " << e.what();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error retrieving Contacts for conversationUri=" << uriText
                   << "; typing notification cannot be sent: " << e.what();
    }
}

void ConversationManager::prv_sendTypingToUi(data::Uri const& conversationUri, data::Uri const& userUri,
                                             bool typing) const {
    std::string text;
    {
        orv::json::Object root(text);
        orv::json::Object inner = root.beginObject("typingNotification");
        inner.addString("conversationUri", conversationUri.text());
        inner.addString("userUri", userUri.text());
        inner.addBool("typing", typing);
    }
    m_uiVazozizur.sendTo(text, "typingNotification", std::string());
}

void ConversationManager::prv_answerBroadcast(orv::json::parser::Object const& request, std::size_t recipients,
                                              std::string const& rest) const {
    if (!rest.empty())
        ORV_LOG(5) << className << ": Kept the first " << data::TextMessage::maxContentCharacters
                   << " characters of a broadcast message; the rest does not go";
    auto const cookie = request.find("cookie");
    if (cookie == request.end() || !cookie->value->isScalar() ||
        cookie->value->asScalar().type() != orv::json::parser::Scalar::String)
        return;
    std::string answer = "{\"broadcastSent\":{\"recipients\":" + std::to_string(recipients);
    if (!rest.empty()) {
        answer += ",\"text\":";
        orv::json::writeString(answer, rest);
        answer += ",\"kept\":" + std::to_string(data::TextMessage::maxContentCharacters);
    }
    answer += ",\"cookie\":";
    orv::json::writeString(answer, cookie->value->asScalar().text());
    answer += "}}";
    // The broadcast goes whatever becomes of its history entries.
    prv_answerOnceKept(answer, "broadcastSent", true);
}

void ConversationManager::prv_sendBroadcast(orv::json::parser::Object const& request) {
    std::string const& given = request.get("text").asString();
    auto const& to = request.get("to").asArray();
    // What every recipient's store keeps, and what this phone's history keeps: all that goes.
    std::string const text = data::detail::cut(given, data::TextMessage::maxContentCharacters);
    std::set<long long> taken;
    std::vector<std::unique_ptr<data::User>> older;
    std::vector<std::unique_ptr<data::User>> newer;
    for (auto const& element : to) {
        std::string const& uriText = element.asString();
        try {
            data::Uri const uri = data::Uri::parse(uriText);
            if (uri.type() != data::Uri::Type::User) {
                ORV_LOG(4) << className << ": Ignoring non-User URI=" << uri << " while sending broadcast message.";
                continue;
            }
            if (!taken.insert(uri.intValue()).second) {
                ORV_LOG(5) << className << ": Ignoring duplicate User URI=" << uri
                           << " while sending broadcast message.";
                continue;
            }
            auto user = std::make_unique<data::User>(m_database, uri.intValue());
            try {
                data::Contact const contact(m_database, *user);
            } catch (data::not_found const&) {
                ORV_LOG(4) << className << ": Skipping non-contact user URI=" << uri;
                continue;
            }
            (user->clientVersion() < broadcastClientVersion ? older : newer).push_back(std::move(user));
        } catch (data::invalid_uri const& e) {
            ORV_LOG(4) << className << ": Invalid recipient URI=" << uriText << "; reason: " << e.what()
                       << "; ignoring.";
        } catch (orv::json::parser::exception const& e) {
            ORV_LOG(4) << className << ": Invalid recipient URI=" << uriText << "; reason: " << e.what()
                       << "; ignoring.";
        } catch (orv::db::db_error const& e) {
            ORV_LOG(4) << className << ": Error resolving URI=" << uriText << " to a user; reason: " << e.what()
                       << "; ignoring.";
        }
    }

    // Stored first, sent after the commit: a send never rests on a store that may roll back.
    struct Individual {
        data::User const& user;
        data::Conversation conversation;
        Participants participants;
        data::TextMessage message;
    };
    std::vector<Individual> individuals;
    // The history entries with their chats; they follow the one broadcast send.
    std::vector<std::pair<data::Conversation, data::TextMessage>> entries;
    try {
        orv::db::Transaction transaction(m_database.m_database);
        for (auto const& pointer : older) {
            data::User const& user = *pointer;
            try {
                std::unique_ptr<data::Participant> remote;
                data::Conversation conversation = data::Conversation::openOneToOne(
                    m_database, user, data::Conversation::ChatType::Contact, boost::none, &remote);
                Participants participants;
                participants.push_back(std::move(remote));
                data::Participant const local = data::Participant::addLocalUser(m_database, conversation);
                data::TextMessage message(m_database, conversation, local, false, data::TextMessage::Type::Broadcast,
                                          text, m_idGenerator.next());
                individuals.push_back(
                    Individual{user, std::move(conversation), std::move(participants), std::move(message)});
            } catch (orv::db::db_error const& e) {
                ORV_LOG(4) << className << ": Error sending individual broadcast message to pre-2.5 " << user
                           << "; reason: " << e.what() << "; ignoring.";
            }
        }
        for (auto const& pointer : newer) {
            data::User const& user = *pointer;
            try {
                boost::optional<data::Conversation> conversation;
                try {
                    conversation.emplace(data::Conversation::lookupOneToOne(m_database, user));
                } catch (data::not_found const&) {
                    ORV_LOG(6) << className << ": No existing 1:1 chat (visible or hidden) for " << user
                               << "; not injecting broadcast message history entry.";
                    continue;
                }
                data::Participant const local = data::Participant::addLocalUser(m_database, *conversation);
                data::TextMessage message(m_database, *conversation, local, false, data::TextMessage::Type::Broadcast,
                                          text, m_idGenerator.next());
                entries.emplace_back(std::move(*conversation), std::move(message));
            } catch (orv::db::db_error const& e) {
                ORV_LOG(4) << className << ": Error injecting broadcast message history entry for " << user
                           << "; reason: " << e.what() << "; ignoring.";
            }
        }
        transaction.commit();
    } catch (orv::db::db_error const&) {
        ORV_LOG(4) << className
                   << ": Error injecting messge history entries for broadcast message; sending to 2.5+ clients anyway.";
        individuals.clear();
        entries.clear();
    }

    // Each older client's message as an ordinary message of its chat; a chat opened only for it
    // goes back to how it was.
    std::vector<Individual*> announced;
    for (Individual& individual : individuals) {
        try {
            orv::db::Transaction transaction(m_database.m_database);
            ORV_LOG(6) << className << ": Sending individual broadcast message to pre-2.5 " << individual.user;
            sendStoredMessage(individual.conversation, individual.participants, individual.message);
            if (individual.conversation.unhidden) {
                data::Conversation::hide(m_database, individual.conversation.id);
            } else if (individual.conversation.isNew) {
                std::vector<data::RemovedUri> removedUsers;
                data::Conversation::remove(m_database, individual.conversation.id, removedUsers);
            } else {
                announced.push_back(&individual);
            }
            transaction.commit();
        } catch (orv::db::db_error const& e) {
            ORV_LOG(4) << className << ": Error sending individual broadcast message to pre-2.5 " << individual.user
                       << "; reason: " << e.what() << "; ignoring.";
        }
    }
    for (Individual* individual : announced)
        processCollateralChanges(individual->conversation, individual->message, true);
    for (auto& entry : entries) {
        // A hidden chat keeps its entry without telling the UI.
        if (entry.first.uri) processCollateralChanges(entry.first, entry.second, true);
    }
    if (newer.empty()) {
        prv_answerBroadcast(request, older.size(), given.substr(text.size()));
        return;
    }

    ORV_LOG(6) << className << ": Sending broadcast message to " << newer.size() << " remote parties.";
    std::uint32_t const id = m_idGenerator.next();
    orv::orv_im::TextMessage const message(id, text, m_profile.displayName, boost::none, boost::none, true, boost::none,
                                           id);
    std::vector<orv::orv_im::Address> users;
    for (auto const& user : newer) users.push_back(user->address());
    QmtVazozizur::SendResult::type const result =
        m_qmtVazozizur.sendToContacts(message, users, true, true, QmtVazozizur::Dequeue()).first;
    bool const sent = result == QmtVazozizur::SendResult::Sent || result == QmtVazozizur::SendResult::Queued;
    if (!sent) ORV_LOG(3) << className << ": Unable to send broadcast text message; result=" << result;
    // The history entries take the outcome of the one send; nothing else ever refers to them.
    for (auto& pair : entries) {
        data::TextMessage& entry = pair.second;
        try {
            entry.setOutboundState(sent ? data::TextMessage::State::Sent : data::TextMessage::State::Failed, true);
            prv_announceState(entry);
        } catch (orv::db::db_error const& e) {
            ORV_LOG(3) << className << ": Can't record broadcast outcome in " << entry << "; reason: " << e.what();
        }
    }
    prv_answerBroadcast(request, older.size() + newer.size(), given.substr(text.size()));
}

}  // namespace pav::core
