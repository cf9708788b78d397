// The conference protocol between members: invitations, acknowledgements, joins, leaves and the
// owner's permission to invite in a private conference.
#include "pavcore/core/core/ConversationManager.h"

#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/ConfInviteRequest.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/PinToUser.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/data/sanitizeDisplayName.h"
#include "pavcore/core/db/MasterDb.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/ConfAck.h"
#include "protocol/orv_im/ConfAllowInvite.h"
#include "protocol/orv_im/ConfAllowInviteResponse.h"
#include "protocol/orv_im/ConfInvite.h"
#include "protocol/orv_im/ConfJoin.h"
#include "protocol/orv_im/ConfLeave.h"
#include "runtime/db/Database.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pin/exceptions.h"

#include <ostream>

namespace pav::core {

namespace {
char const* const className = "pav::core::ConversationManager";
using Type = data::TextMessage::Type;
using Match = data::User::Match;

data::User::Fields pinFields(orv::pin::Pin const& pin) {
    data::User::Fields fields;
    fields.pins.insert(pin);
    return fields;
}

std::unique_ptr<data::TextMessage> systemMessage(db::MasterDb& database, data::Conversation& conversation,
                                                 data::Participant const& participant, Type::type type) {
    if (type == Type::ConfUserJoined || type == Type::ConfUserLeft) conversation.participantsChanged = true;
    return std::make_unique<data::TextMessage>(
        data::TextMessage::createWithoutContent(database, conversation, participant, true, type));
}

bool joined(data::Participant const& participant) { return participant.isNew || !participant.wasActive; }

// A busy or failing store: the server keeps the frame and delivers it again. Any other error
// would fail again, so the frame is answered Delivered and dropped.
void refuseIfTransient(orv::db::db_error const& e) {
    if (orv::db::isTransient(e.resultCode())) throw QmtVazozizur::not_delivered(e.what(), true);
}

// A refusal for the log's ": Ignoring … ; reason: …" line.
struct ignored : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Handles a received conference message: what its sender may not do is logged and dropped; a
// transient store error refuses the frame so that the server delivers it again.
template <class Message, class Body>
void handleReceived(Message const& message, Body&& body) {
    try {
        body();
    } catch (ignored const& e) {
        ORV_LOG(5) << className << ": Ignoring " << message << "; reason: " << e.what();
    } catch (data::not_found const& e) {
        ORV_LOG(5) << className << ": Ignoring " << message << "; reason: " << e.what();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Database error handling " << message << "; reason: " << e.what();
        refuseIfTransient(e);
    }
}

// The sender's active participant in the conversation with that external id; members only may
// change a conference.
struct Member {
    std::unique_ptr<data::User> user;
    boost::optional<data::Conversation> conversation;
    std::unique_ptr<data::Participant> participant;
};
Member activeMember(db::MasterDb& database, orv::pin::Pin const& pin, std::string const& convId) {
    Member member;
    member.user = std::make_unique<data::User>(database, pinFields(pin), Match{false, false});
    member.conversation.emplace(data::Conversation::lookupByExternalId(database, convId));
    member.participant = std::make_unique<data::Participant>(
        data::Participant::lookupByUser(database, *member.conversation, *member.user));
    if (!member.participant->isActive)
        throw ignored("PIN=" + pin.text() + " is not an active participant of " + convId);
    return member;
}
}  // namespace

void ConversationManager::prv_sendConfInvite(data::Conversation const& conversation, Participants const& recipients,
                                             Participants const* extra) {
    std::string list;
    prv_writeParticipantList(recipients, list);
    if (extra) prv_writeParticipantList(*extra, list);
    boost::optional<std::string> ownerPin;
    if (conversation.isPrivate && conversation.ownerId) {
        try {
            data::Participant const owner = data::Participant::lookupById(m_database, *conversation.ownerId);
            if (owner.user->pins().empty())
                ORV_LOG(4) << className << ": Omitting owner " << owner
                           << " without any PINs when sending ConfInvite for " << conversation;
            else
                ownerPin = owner.user->pins().begin()->text();
        } catch (orv::db::db_error const& e) {
            ORV_LOG(4) << className << ": Omitting owner when sending ConfInvite for " << conversation
                       << "; reason: " << e.what();
        }
    }
    orv::orv_im::ConfInvite const invite(conversation.externalId.value_or(std::string()), list, ownerPin);
    std::vector<orv::orv_im::Address> users;
    for (auto const& participant : recipients) users.push_back(participant->user->address());
    m_qmtVazozizur.sendToContacts(invite, users, false, false, QmtVazozizur::Dequeue());
}

void ConversationManager::receiveConfInvite(orv::orv_im::ConfInvite const& message, std::string const& pinText) {
    try {
        orv::pin::Pin const pin(pinText);
        if (!data::Contact::existsByPin(m_database, pin)) {
            ORV_LOG(4) << className << ": Received " << message << " from non-contact PIN=" << pin
                       << "; sending Failed ContactVerification";
            m_qmtVazozizur.sendFailedContactVerification(orv::orv_im::Address(pin));
            return;
        }
        boost::optional<orv::pin::Pin> ownerPin;
        if (message.ownerPin()) {
            try {
                ownerPin.emplace(*message.ownerPin());
            } catch (orv::pin::exception const& e) {
                ORV_LOG(4) << className << ": Invalid ownerPin in " << message << "; reason: " << e.what()
                           << "; ignoring message.";
                return;
            }
        }
        ParticipantMap received;
        if (!prv_parseParticipants(message.participants(), received)) {
            ORV_LOG(4) << className << ": Invalid participants field in " << message << "; ignoring.";
            return;
        }
        received.erase(m_profile.pin);
        received.erase(pin);

        std::vector<data::User::FieldsUpdate> updates;
        std::vector<data::PinToUser> pinRows;
        data::TextMessage::List messages;
        bool changed = false;
        boost::optional<data::Conversation> conversation;
        {
            orv::db::Transaction transaction(m_database.m_database);
            data::User const sender(m_database, pinFields(pin), Match{false, false});
            std::unique_ptr<data::User> owner;
            if (ownerPin) {
                owner = std::make_unique<data::User>(m_database, pinFields(*ownerPin), Match{false, true});
                if (owner->created()) pinRows.emplace_back(*ownerPin, owner->uri());
            }
            std::unique_ptr<data::Participant> from;
            conversation.emplace(data::Conversation::constructInboundConference(m_database, sender, message.convId(),
                                                                                owner.get(), &from));
            std::vector<std::unique_ptr<data::Participant>> joiners;
            for (auto const& entry : received) {
                data::User user(m_database, pinFields(entry.first), Match{false, true});
                if (user.created()) pinRows.emplace_back(entry.first, user.uri());
                if (user.displayName() != entry.second) {
                    user.apply(data::User::Fields().setDisplayName(entry.second));
                    updates.emplace_back(user);
                }
                auto member = std::make_unique<data::Participant>(
                    data::Participant::addOrUpdate(m_database, *conversation, user, true));
                if (joined(*member)) {
                    joiners.push_back(std::move(member));
                    changed = true;
                }
            }
            if (!ownerPin && conversation->isPrivate) conversation->setPublic();
            if (conversation->isNew || conversation->conferenceChanged) {
                messages.push_back(systemMessage(m_database, *conversation, *from, Type::ConfWeJoined));
            } else {
                if (joined(*from)) {
                    joiners.push_back(std::move(from));
                    changed = true;
                }
                for (auto const& member : joiners)
                    messages.push_back(systemMessage(m_database, *conversation, *member, Type::ConfUserJoined));
            }
            transaction.commit();
        }
        prv_announceChanges(*conversation, messages, changed);
        sendList(m_uiVazozizur, protocol::ListMessage::listChange, data::User::FieldsUpdate::listType, updates.begin(),
                 updates.end(), protocol::SendArgs());
        sendList(m_uiVazozizur, protocol::ListMessage::listAdd, data::PinToUser::listType, pinRows.begin(),
                 pinRows.end(), protocol::SendArgs());
        m_qmtVazozizur.sendToContact(orv::orv_im::ConfAck(message.convId()), orv::orv_im::Address(pin), false, false,
                                     QmtVazozizur::Dequeue());
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Failed to process " << message << "; reason: " << e.what()
                   << "; ignoring message.";
        refuseIfTransient(e);
    }
}

void ConversationManager::receiveConfAck(orv::orv_im::ConfAck const& message, std::string const& pinText) {
    orv::pin::Pin const pin(pinText);
    try {
        if (!data::Contact::existsByPin(m_database, pin)) {
            ORV_LOG(4) << className << ": Ignoring " << message << " from non-contact PIN=" << pin;
            return;
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Unable to confirm that " << pin << " is a contact; reason: " << e.what()
                   << "; ignoring " << message;
        refuseIfTransient(e);
        return;
    }
    handleReceived(message, [&] {
        data::User const sender(m_database, pinFields(pin), Match{false, false});
        data::Conversation conversation = data::Conversation::lookupByExternalId(m_database, message.convId());
        if (!conversation.isConference) {
            ORV_LOG(4) << className << ": Ignoring " << message << " from PIN=" << pin << " because " << conversation
                       << " is not a conference.";
            return;
        }
        std::unique_ptr<data::TextMessage> joinMessage;
        {
            orv::db::Transaction transaction(m_database.m_database);
            data::Participant const member = data::Participant::addOrUpdate(m_database, conversation, sender, true);
            if (joined(member)) joinMessage = systemMessage(m_database, conversation, member, Type::ConfUserJoined);
            transaction.commit();
        }
        if (joinMessage) processCollateralChanges(conversation, *joinMessage, true);
        Participants others;
        if (!data::Participant::loadAll(m_database, conversation.id, others, pin)) {
            ORV_LOG(2) << className << ": Error retrieving participants for " << conversation
                       << "; cannot broadcast ConfJoin on behalf of PIN=" << pin;
            return;
        }
        if (others.empty()) return;
        orv::orv_im::ConfJoin const join(message.convId(), pin.text(), sender.displayName(),
                                         static_cast<orv::orv_im::ClientVersion::type>(sender.clientVersion()));
        std::vector<orv::orv_im::Address> users;
        for (auto const& participant : others) users.push_back(participant->user->address());
        m_qmtVazozizur.sendToContacts(join, users, false, false, QmtVazozizur::Dequeue());
    });
}

void ConversationManager::receiveConfJoin(orv::orv_im::ConfJoin const& message, std::string const& pinText) {
    orv::pin::Pin const pin(pinText);
    boost::optional<orv::pin::Pin> memberPin;
    try {
        memberPin.emplace(message.pin());
    } catch (orv::pin::exception const& e) {
        ORV_LOG(4) << className << ": Invalid PIN=" << message.pin() << " in " << message << ": " << e.what()
                   << "; ignoring message.";
        return;
    }
    if (*memberPin == m_profile.pin) {
        ORV_LOG(5) << className << ": Ignoring " << message << "; reason: it names the local user";
        return;
    }
    handleReceived(message, [&] {
        boost::optional<data::Conversation> conversation;
        data::TextMessage::List messages;
        std::vector<data::User::FieldsUpdate> updates;
        std::vector<data::PinToUser> pinRows;
        bool changed = false;
        {
            orv::db::Transaction transaction(m_database.m_database);
            // Never creates a conference: only a member's join of a known one counts.
            Member const sender = activeMember(m_database, pin, message.convId());
            std::unique_ptr<data::Participant> from;
            conversation.emplace(data::Conversation::constructInboundConference(m_database, *sender.user,
                                                                                message.convId(), nullptr, &from));
            data::User member(m_database, pinFields(*memberPin), Match{false, true});
            if (member.created()) pinRows.emplace_back(*memberPin, member.uri());
            data::User::Fields fields;
            if (message.displayName()) {
                std::string const name = sanitizeDisplayName(*message.displayName(), memberPin->text());
                if (name != member.displayName()) fields.setDisplayName(name);
            }
            if (message.clientVersion() &&
                static_cast<std::int32_t>(*message.clientVersion()) != member.clientVersion())
                fields.setClientVersion(*message.clientVersion());
            if (fields.hasNonIdentityValues) {
                member.apply(fields);
                if (!member.created()) updates.emplace_back(member);
            }
            data::Participant const participant =
                data::Participant::addOrUpdate(m_database, *conversation, member, true);
            if (conversation->conferenceChanged)
                messages.push_back(systemMessage(m_database, *conversation, *from, Type::ConfWeJoined));
            messages.push_back(systemMessage(m_database, *conversation, participant, Type::ConfUserJoined));
            changed = joined(participant);
            transaction.commit();
        }
        prv_announceChanges(*conversation, messages, changed);
        sendList(m_uiVazozizur, protocol::ListMessage::listChange, data::User::FieldsUpdate::listType, updates.begin(),
                 updates.end(), protocol::SendArgs());
        sendList(m_uiVazozizur, protocol::ListMessage::listAdd, data::PinToUser::listType, pinRows.begin(),
                 pinRows.end(), protocol::SendArgs());
    });
}

void ConversationManager::receiveConfLeave(orv::orv_im::ConfLeave const& message, std::string const& pinText) {
    orv::pin::Pin const pin(pinText);
    handleReceived(message, [&] {
        boost::optional<data::Conversation> conversation;
        data::TextMessage::List messages;
        {
            orv::db::Transaction transaction(m_database.m_database);
            Member const sender = activeMember(m_database, pin, message.convId());
            conversation.emplace(std::move(*sender.conversation));
            sender.participant->deactivate();
            conversation->setConference();
            if (conversation->ownerId && *conversation->ownerId == sender.participant->id && conversation->isPrivate)
                conversation->setPublic();
            if (conversation->conferenceChanged)
                messages.push_back(systemMessage(m_database, *conversation, *sender.participant, Type::ConfWeJoined));
            messages.push_back(systemMessage(m_database, *conversation, *sender.participant, Type::ConfUserLeft));
            transaction.commit();
        }
        prv_announceChanges(*conversation, messages, true);
    });
}

void ConversationManager::receiveConfAllowInvite(orv::orv_im::ConfAllowInvite const& message,
                                                 std::string const& pinText) {
    orv::pin::Pin const pin(pinText);
    handleReceived(message, [&] {
        boost::optional<data::Conversation> conversation;
        boost::optional<data::ConfInviteRequest> request;
        std::unique_ptr<data::TextMessage> asked;
        std::unique_ptr<data::User> invitee;
        bool renamed = false;
        {
            orv::db::Transaction transaction(m_database.m_database);
            Member sender = activeMember(m_database, pin, message.convId());
            conversation.emplace(std::move(*sender.conversation));
            boost::optional<orv::pin::Pin> invitedPin;
            try {
                invitedPin.emplace(message.pin());
            } catch (orv::pin::exception const& e) {
                ORV_LOG(4) << className << ": Invalid pin in " << message << "; reason: " << e.what()
                           << "; ignoring message.";
                return;
            }
            invitee = std::make_unique<data::User>(m_database, pinFields(*invitedPin), Match{false, true});
            if (message.displayName()) {
                std::string const name = sanitizeDisplayName(*message.displayName(), invitedPin->text());
                if (invitee->created() || name != invitee->displayName()) {
                    invitee->apply(data::User::Fields().setDisplayName(name));
                    renamed = true;
                }
            }
            request.emplace(data::ConfInviteRequest::create(m_database, *sender.participant,
                                                            std::make_unique<data::User>(m_database, invitee->id())));
            asked = std::make_unique<data::TextMessage>(m_database, *conversation, *sender.participant, true,
                                                        Type::ConfIncomingInviteReq, std::string(), request->id);
            transaction.commit();
        }
        sendListElement(m_uiVazozizur, protocol::ListMessage::listAdd, *request, protocol::SendArgs());
        processCollateralChanges(*conversation, *asked, true);
        if (invitee->created()) {
            sendListElement(m_uiVazozizur, protocol::ListMessage::listAdd, *invitee, protocol::SendArgs());
            data::PinToUser const row(*invitee->pins().begin(), invitee->uri());
            sendListElement(m_uiVazozizur, protocol::ListMessage::listAdd, row, protocol::SendArgs());
        } else if (renamed) {
            data::User::FieldsUpdate const update(*invitee);
            sendListElement(m_uiVazozizur, protocol::ListMessage::listChange, update, protocol::SendArgs());
        }
    });
}

void ConversationManager::respondToConferenceInvitation(orv::json::parser::Object const& request) {
    std::int64_t const id = request.get("requestId").asScalar().asInt64();
    std::string const& response = request.get("response").asString();
    if (response != "Accept" && response != "Deny") {
        ORV_LOG(2) << className << ": Received invalid 'response' value \"" << response
                   << "; expected 'Accept' or 'Deny'; ignoring conferenceInvitationResponse for id=" << id;
        return;
    }
    bool const allow = response == "Accept";
    try {
        data::ConfInviteRequest const stored = data::ConfInviteRequest::setState(m_database, id, allow);
        if (stored.invitee->pins().empty()) {
            ORV_LOG(2) << className << ": Unable to send conferenceInvitationResponse; invited user has no pins";
        } else {
            data::Conversation const conversation = data::Conversation::lookupById(m_database, stored.conversationId);
            orv::orv_im::ConfAllowInviteResponse const answer(conversation.externalId.value_or(std::string()),
                                                              stored.invitee->pins().begin()->text(), allow);
            m_qmtVazozizur.sendToContact(answer, stored.invitor->user->address(), false, false,
                                         QmtVazozizur::Dequeue());
        }
        sendListElement(m_uiVazozizur, protocol::ListMessage::listChange, stored, protocol::SendArgs());
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Failed to handle conferenceInvitationResponse: " << e.what();
    }
}

void ConversationManager::receiveConfAllowInviteResponse(orv::orv_im::ConfAllowInviteResponse const& message,
                                                         std::string const& pinText) {
    orv::pin::Pin const pin(pinText);
    boost::optional<orv::pin::Pin> invitedPin;
    try {
        invitedPin.emplace(message.pin());
    } catch (orv::pin::exception const& e) {
        ORV_LOG(4) << className << ": Invalid pin in " << message << "; reason: " << e.what() << "; ignoring message.";
        return;
    }
    handleReceived(message, [&] {
        Member sender = activeMember(m_database, pin, message.convId());
        data::Conversation& conversation = *sender.conversation;
        data::User const invitedUser(m_database, pinFields(*invitedPin), Match{false, false});
        data::Participant invited = data::Participant::lookupByUser(m_database, conversation, invitedUser);
        if (!message.allow()) {
            std::unique_ptr<data::TextMessage> const denied =
                systemMessage(m_database, conversation, invited, Type::ConfOutgoingInviteReqDenied);
            processCollateralChanges(conversation, *denied, true);
            return;
        }
        if (invited.isActive) return;
        std::unique_ptr<data::TextMessage> invitedMessage;
        Participants before;
        {
            orv::db::Transaction transaction(m_database.m_database);
            conversation.setConference();
            if (!data::Participant::loadAll(m_database, conversation.id, before)) {
                ORV_LOG(2) << className << ": Error retrieving participants for " << conversation << "; cannot invite "
                           << invitedUser;
                return;
            }
            invited.activate();
            invitedMessage = systemMessage(m_database, conversation, invited, Type::ConfInvited);
            transaction.commit();
        }
        processCollateralChanges(conversation, *invitedMessage, true);
        Participants recipients;
        recipients.push_back(std::make_unique<data::Participant>(std::move(invited)));
        prv_sendConfInvite(conversation, recipients, &before);
    });
}

}  // namespace pav::core
