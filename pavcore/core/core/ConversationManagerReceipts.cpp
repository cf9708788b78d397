// Read states between the phones: a peer's read receipts and typing notices, and the user's own
// read marks with the one receipt they send back.
#include "pavcore/core/core/ConversationManager.h"

#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/NotificationDataBlob.h"
#include "protocol/orv_im/ReadReceipt.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>

namespace pav::core {

namespace {
char const* const className = "pav::core::ConversationManager";

// The sender as a contact: a peer who is no contact changes nothing here.
std::unique_ptr<data::User> contactByPin(db::MasterDb& database, std::string const& pin) {
    data::User::Fields fields;
    fields.pins.insert(orv::pin::Pin(pin));
    auto user = std::make_unique<data::User>(database, fields, data::User::Match{false, false});
    if (!user->contactId()) throw data::not_found("PIN=" + pin + " is not a contact");
    return user;
}
}  // namespace

void ConversationManager::receiveReadReceipt(orv::orv_im::ReadReceipt const& message, std::string const& pin) {
    try {
        std::unique_ptr<data::User> const sender = contactByPin(m_database, pin);
        data::User const& user = *sender;
        data::TextMessage::List changed;
        if (data::Conversation::existsByExternalId(m_database, message.convId())) {
            data::Conversation const conversation =
                data::Conversation::lookupByExternalId(m_database, message.convId());
            // Only a participant of the conversation may mark its messages read.
            data::Participant::lookupByUser(m_database, conversation, user);
            data::TextMessage::markOutboundRead(m_database, conversation.id, message.messageId(), changed);
            if (changed.empty() || !conversation.uri) return;
            protocol::SendArgs args;
            args.id = conversation.uri->text();
            m_uiVazozizur.sendList(protocol::ListMessage::listChange, data::TextMessage::listType, changed.begin(),
                                   changed.end(), args);
            return;
        }
        data::TextMessage const found = data::TextMessage::lookupByExternalId(m_database, user, message.messageId());
        if (found.type != data::TextMessage::Type::ChannelInvitation) {
            ORV_LOG(5) << className << ": Ignoring " << message << " from unknown participant=" << pin
                       << " or unknown conversation externalId=" << message.convId();
            return;
        }
        data::TextMessage::markOutboundRead(m_database, found.conversationId, message.messageId(), changed);
        if (changed.empty()) return;
        boost::optional<data::Conversation> conversation;
        try {
            conversation.emplace(data::Conversation::lookupById(m_database, found.conversationId));
            if (!conversation->uri) throw data::not_found("conversation is hidden");
        } catch (orv::db::db_error const& e) {
            ORV_LOG(5) << className
                       << "Received ReadReceipt. Will not notify PAVDS clients about updated messages because "
                          "conversation id="
                       << found.conversationId << " not found or conversation is hidden; reason: " << e.what();
            return;
        }
        protocol::SendArgs args;
        args.id = conversation->uri->text();
        m_uiVazozizur.sendList(protocol::ListMessage::listChange, data::TextMessage::listType, changed.begin(),
                               changed.end(), args);
    } catch (data::not_found const& e) {
        ORV_LOG(5) << className << ": Ignoring " << message << " from unknown participant PIN=" << pin
                   << " or unknown conversation externalId=" << message.convId() << "; reason: " << e.what();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error processing " << message << " from " << pin << "; reason: " << e.what();
    }
}

void ConversationManager::receiveTypingNotification(orv::orv_im::NotificationDataBlob const& message,
                                                    std::string const& pin) {
    bool const typing = message.statusCode() == orv::orv_im::NotificationStatusCode::NotifTyping;
    ORV_LOG(5) << className << ": Received " << (typing ? "" : "not-") << "typing notification from " << pin
               << " for convId=" << (message.convId() ? *message.convId() : std::string("<null>"));
    try {
        std::unique_ptr<data::User> const sender = contactByPin(m_database, pin);
        data::User const& user = *sender;
        boost::optional<data::Conversation> conversation;
        if (!message.convId()) {
            conversation.emplace(data::Conversation::lookupOneToOne(m_database, user));
            // A hidden chat comes back with an empty external id.
            if (!conversation->externalId || conversation->externalId->empty() || !conversation->uri) {
                ORV_LOG(5) << className << ": Ignoring typing notification for hidden " << *conversation;
                return;
            }
        } else {
            conversation.emplace(data::Conversation::lookupByExternalId(m_database, *message.convId()));
        }
        data::Participant const participant = data::Participant::lookupByUser(m_database, *conversation, user);
        if (!participant.isActive) {
            ORV_LOG(5) << className << ": Ignoring typing notification for not-active " << participant;
            return;
        }
        if (!conversation->uri) return;
        prv_sendTypingToUi(*conversation->uri, user.uri(), typing);
    } catch (data::not_found const& e) {
        ORV_LOG(5) << className << ": Ignoring typing notification from " << pin << "; reason: " << e.what();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << className << ": Ignoring typing notification from " << pin << "; reason: " << e.what();
    }
}

void ConversationManager::setMessageStatus(orv::json::parser::Object const& request) {
    std::string const& uriText = request.get("conversationUri").asString();
    std::uint64_t const ordinal = request.get("id").asScalar().asUInt64FromString();
    std::string const& status = request.get("status").asString();
    if (status != "Read") {
        ORV_LOG(3) << className << ": Invalid status \"" << status << "\" in JSON messageStatus; ignoring.";
        return;
    }
    try {
        data::Uri const uri = data::Uri::parse(uriText);
        data::TextMessage::List changed;
        boost::optional<std::uint32_t> receiptIndex;
        data::TextMessage::markInboundRead(m_database, uri, ordinal, changed, receiptIndex);
        if (changed.empty()) return;
        if (receiptIndex && !data::Conversation::isConferenceUri(m_database, uri))
            prv_sendReadReceipt(*changed[*receiptIndex], ordinal);
        protocol::SendArgs args;
        if (changed.front()->conversationUri) args.id = changed.front()->conversationUri->text();
        m_uiVazozizur.sendList(protocol::ListMessage::listChange, data::TextMessage::listType, changed.begin(),
                               changed.end(), args);
        m_uiVazozizur.updateHasNewMessage();
    } catch (data::invalid_uri const& e) {
        ORV_LOG(3) << className << ": Invalid URI while handling messageStatus; reason: " << e.what();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << className << ": Database error handling messageStatus; reason: " << e.what();
    }
}

void ConversationManager::prv_sendReadReceipt(data::TextMessage const& message, std::uint64_t ordinal) {
    if (!message.externalId || !message.conversationExternalId) {
        ORV_LOG(4) << className << ": Can't send read receipt for " << message
                   << "; no externalId or conversation externalId.";
        return;
    }
    try {
        data::Participant const sender = data::Participant::lookupById(m_database, message.participantId);
        // After the marks are committed: a receipt never tells of marks that rolled back.
        m_uiVazozizur.afterRequestCommit([this, address = sender.user->address(), messageId = *message.externalId,
                                          convId = *message.conversationExternalId] {
            m_qmtVazozizur.sendToContact(orv::orv_im::ReadReceipt(messageId, convId), address, true, true,
                                         QmtVazozizur::Dequeue());
        });
    } catch (orv::db::db_error const& e) {
        ORV_LOG(4) << className << ": Cannot send ReadReceipt while marking inbound message [ordinal=" << ordinal
                   << "] as read; still marking messages read locally; reason: " << e.what();
    }
}

}  // namespace pav::core
