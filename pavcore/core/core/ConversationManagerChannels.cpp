// Channel chats: messages to and from channels, and invitations to a channel sent in a chat.
#include "pavcore/core/core/ConversationManager.h"

#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/Channel.h"
#include "pavcore/core/data/ChannelInvitation.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/IdGenerator.h"
#include "pavcore/core/data/PinToUser.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/data/sanitizeDisplayName.h"
#include "pavcore/core/db/MasterDb.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/ChannelAddress.h"
#include "protocol/orv_im/ChannelInvitationBlob.h"
#include "protocol/orv_im/TextMessage.h"
#include "protocol/orv_im/exceptions.h"
#include "runtime/db/Database.h"
#include "runtime/db/DuplicateExpected.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>

namespace pav::core {

namespace {
char const* const className = "pav::core::ConversationManager";
char const* const jidType = "urn:pav:channel:jid";
}  // namespace

char const* const ConversationManager::st_defaultChannelServiceJid = "channels@pav.service";

bool ConversationManager::prv_sendTextMessage(data::Conversation const& conversation, Participants const& participants,
                                              data::TextMessage& message, bool resend) {
    if (!message.externalId) {
        ORV_LOG(3) << className << ": Can't send " << message << " as a TextMessage";
        return false;
    }
    if (!conversation.channelId) {
        ORV_LOG(3) << className << ": Can't send " << message << " in " << conversation << ": channelId missing";
        return false;
    }
    if (participants.size() != 1) {
        ORV_LOG(3) << className << ": Can't send " << message
                   << ": expecting only 1 participant in a Channel conversation, got " << participants.size();
        return false;
    }
    data::Participant const& to = *participants.front();
    bool const toChannel = static_cast<bool>(to.user->channelId());
    if (!conversation.externalId && !toChannel) {
        ORV_LOG(3) << className << ": Can't send " << message << " in " << conversation
                   << ": conversation externalId is missing and the participant is not the channel owner";
        return false;
    }
    ORV_LOG(6) << className << ": " << (resend ? "Res" : "S") << "ending " << message << " in " << conversation
               << " to " << to;
    try {
        std::string const channel = data::Channel::externalIdForId(m_database, *conversation.channelId);
        std::uint32_t const id = static_cast<std::uint32_t>(*message.externalId);
        // A Ping goes as its stored content here: channels have no ping.
        orv::orv_im::TextMessage const text(id, message.content, message.senderDisplayName, conversation.externalId,
                                            boost::none, boost::none, boost::none, id, boost::none, channel);
        ORV_LOG(7) << className << ": Created an outgoing channel message:\n" << prv_describe(text);
        QmtVazozizur::SendOutcome outcome;
        if (toChannel) {
            // The local user writes to a channel it subscribes to.
            orv::orv_im::ChannelAddress const destination(channel, to.user->jid());
            outcome =
                m_qmtVazozizur.sendAddressed(text, m_profile.address, destination, true, prv_dequeueOf(message.id));
        } else {
            // The local user owns the channel and answers a subscriber.
            orv::orv_im::ChannelAddress const source(channel, m_channelServiceJid);
            outcome = m_qmtVazozizur.sendAddressed(text, source, to.user->address(), true, prv_dequeueOf(message.id));
        }
        ORV_LOG(6) << className << ": Sending text message result was " << outcome.first;
        return prv_applySendResult(message, resend, outcome.first, outcome.second);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Can't send " << message << ": " << e.what();
    } catch (orv::orv_im::invalid_address const& e) {
        ORV_LOG(2) << className << ": Can't send " << message << ": " << e.what();
    }
    return false;
}

void ConversationManager::receiveChannelTextMessage(orv::orv_im::TextMessage const& message,
                                                    orv::orv_im::Address const& source,
                                                    orv::orv_im::ChannelAddress const& destination) {
    // Subscribers write to the channel's JID.
    if (!destination.jid())
        throw QmtVazozizur::not_delivered(std::string("PacketHeader source address type=") + destination.type() +
                                          ", expecting " + jidType);
    std::string const described = prv_describe(message);
    struct Required {
        bool present;
        char const* logged;
        char const* reason;
    } const required[] = {
        {static_cast<bool>(message.externalChannelId()), " without a channelId; ignoring", "No channelId"},
        {static_cast<bool>(source.registrationId()), " without a source registrationId; ignoring", "No registrationId"},
        {static_cast<bool>(message.convId()), " without a conversationId  ignoring", "No conversationId"},
    };
    for (auto const& r : required) {
        if (r.present) continue;
        ORV_LOG(4) << className << ": Received " << described << " from=" << source << " to=" << destination
                   << r.logged;
        throw QmtVazozizur::not_delivered(r.reason);
    }
    try {
        std::vector<std::unique_ptr<data::User>> createdUsers;
        std::vector<data::User::FieldsUpdate> updates;
        std::vector<data::PinToUser> pinRows;
        boost::optional<data::Conversation> conversation;
        std::unique_ptr<data::TextMessage> stored;
        {
            orv::db::Transaction transaction(m_database.m_database);
            data::User sender(m_database, data::User::Fields(source), data::User::Match{false, true});
            std::string const firstPin = source.pins().empty() ? std::string() : source.pins().begin()->text();
            std::string const name = sanitizeDisplayName(message.displayName(), firstPin);
            bool const renamed = name != sender.displayName();
            if (renamed) sender.apply(data::User::Fields().setDisplayName(name));
            // A new sender goes to the UI whole, with its name; a known one as its change.
            if (sender.created()) {
                if (!source.pins().empty()) pinRows.emplace_back(*source.pins().begin(), sender.uri());
                createdUsers.push_back(std::make_unique<data::User>(m_database, sender.id()));
            } else if (renamed) {
                updates.emplace_back(sender);
            }
            std::unique_ptr<data::Participant> from;
            conversation.emplace(data::Conversation::constructInboundChannelChat(
                m_database, sender, *message.externalChannelId(), *message.convId(), &from));
            std::int64_t const externalId = static_cast<std::int32_t>(message.messageId());
            try {
                // A message offered again is dropped below, and said so there.
                orv::db::DuplicateExpected const again(m_database.m_database);
                stored =
                    std::make_unique<data::TextMessage>(m_database, *conversation, *from, true,
                                                        data::TextMessage::Type::Text, message.message(), externalId);
            } catch (orv::db::db_error const&) {
                if (!data::TextMessage::existsByExternalId(m_database, externalId, conversation->id, from->id)) throw;
                ORV_LOG(4) << className << ": Discarding duplicate incoming message with id=" << externalId
                           << " for conversation " << *conversation << " from " << *from;
                return;
            }
            transaction.commit();
        }
        processCollateralChanges(*conversation, *stored, true);
        sendList(m_uiVazozizur, protocol::ListMessage::listAdd, data::User::listType, createdUsers.begin(),
                 createdUsers.end(), protocol::SendArgs());
        sendList(m_uiVazozizur, protocol::ListMessage::listChange, data::User::FieldsUpdate::listType, updates.begin(),
                 updates.end(), protocol::SendArgs());
        sendList(m_uiVazozizur, protocol::ListMessage::listAdd, data::PinToUser::listType, pinRows.begin(),
                 pinRows.end(), protocol::SendArgs());
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << className << ": Failed to process " << described << "; reason: " << e.what();
        throw QmtVazozizur::not_delivered(e.what(), orv::db::isTransient(e.resultCode()));
    }
}

void ConversationManager::sendChannelInvitation(data::Uri const& contactUri, std::string const& externalChannelId,
                                                boost::optional<std::string> const& caption, bool singleRecipient) {
    try {
        boost::optional<data::ChannelInvitation> invitation;
        boost::optional<data::Conversation> conversation;
        boost::optional<data::TextMessage> message;
        std::unique_ptr<data::Contact> contact;
        {
            orv::db::Transaction transaction(m_database.m_database);
            std::int32_t const externalId = static_cast<std::int32_t>(m_idGenerator.next());
            invitation.emplace(m_database, externalChannelId, externalId, caption, false);
            contact = std::make_unique<data::Contact>(m_database, contactUri);
            conversation.emplace(
                data::Conversation::openOneToOne(m_database, contact->user(), data::Conversation::ChatType::Contact));
            data::Participant const local = data::Participant::addLocalUser(m_database, *conversation);
            message.emplace(data::TextMessage::createChannelInvitation(m_database, *conversation, local, false,
                                                                       invitation->id(), externalId));
            transaction.commit();
        }
        orv::orv_im::ChannelInvitationBlob const blob(externalChannelId,
                                                      static_cast<std::uint32_t>(*message->externalId), caption);
        QmtVazozizur::SendOutcome const outcome =
            m_qmtVazozizur.sendToContact(blob, contact->user().address(), true, true, prv_dequeueOf(message->id));
        if (!prv_applySendResult(*message, false, outcome.first, outcome.second)) return;
        std::vector<data::ChannelInvitation> const added{*invitation};
        m_uiVazozizur.sendList(protocol::ListMessage::listAdd, data::ChannelInvitation::listType, added.begin(),
                               added.end(), protocol::SendArgs());
        if (!singleRecipient && conversation->isNew) {
            // An invitation to several contacts leaves no new chats behind.
            if (!data::Conversation::hide(m_database, conversation->id))
                ORV_LOG(2) << className
                           << ": Failed to hide conversation when sending channel invitation to contact=" << contactUri;
            return;
        }
        processCollateralChanges(*conversation, *message, true);
    } catch (data::invalid_uri const& e) {
        ORV_LOG(2) << className << ": Failed to send a channel invitation to=" << contactUri
                   << " for channelId=" << externalChannelId << ": " << e.what();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Failed to send a channel invitation to=" << contactUri
                   << " for channelId=" << externalChannelId << ": " << e.what();
    }
}

}  // namespace pav::core
