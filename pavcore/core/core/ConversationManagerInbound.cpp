// Inbound chat messages from other devices: the participant list they carry, the conference
// members it keeps in step, and the one stored message.
#include "pavcore/core/core/ConversationManager.h"

#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/PinToUser.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/data/sanitizeDisplayName.h"
#include "pavcore/core/db/MasterDb.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/TextMessage.h"
#include "runtime/db/Database.h"
#include "runtime/db/DuplicateExpected.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pin/exceptions.h"

#include <ostream>
#include <string>

namespace pav::core {

namespace {
char const* const className = "pav::core::ConversationManager";
// U+FFFC: the sender cleared the subject.
char const* const emptySubject = "\xEF\xBF\xBC";

std::unique_ptr<data::TextMessage> systemMessage(db::MasterDb& database, data::Conversation& conversation,
                                                 data::Participant const& participant,
                                                 data::TextMessage::Type::type type) {
    if (type == data::TextMessage::Type::ConfUserJoined || type == data::TextMessage::Type::ConfUserLeft)
        conversation.participantsChanged = true;
    return std::make_unique<data::TextMessage>(
        data::TextMessage::createWithoutContent(database, conversation, participant, true, type));
}

data::User::Fields pinFields(orv::pin::Pin const& pin) {
    data::User::Fields fields;
    fields.pins.insert(pin);
    return fields;
}

// True when the participant joined with this call: new, or inactive before.
bool joined(data::Participant const& participant) { return participant.isNew || !participant.wasActive; }
}  // namespace

std::string ConversationManager::prv_describe(orv::orv_im::TextMessage const& message) {
    // Never the text: only what tells the message apart.
    // Built for each text received: no stream.
    std::string out = "TextMessage[messageId=" + std::to_string(message.messageId());
    if (message.convId()) out.append(", convId=").append(*message.convId());
    if (message.externalChannelId()) out.append(", externalChannelId=").append(*message.externalChannelId());
    out += "]";
    return out;
}

bool ConversationManager::prv_parseParticipants(std::string const& text, ParticipantMap& participants) {
    participants.clear();
    if (text.empty()) return true;
    if (text.back() != ',') {
        ORV_LOG(4) << className << ": Invalid participant list [" << text
                   << "]; missing trailing comma in non-empty list.";
        return false;
    }
    std::string const body = text.substr(0, text.size() - 1);
    if (body.empty()) return true;
    std::string::size_type start = 0;
    while (true) {
        std::string::size_type const end = body.find(',', start);
        std::string const entry = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string::size_type const colon = entry.find(':');
        if (colon == std::string::npos) {
            ORV_LOG(4) << className << ": Invalid participant list [" << text << "]; missing colon in element ["
                       << entry << "].";
            return false;
        }
        boost::optional<orv::pin::Pin> pin;
        try {
            pin.emplace(entry.substr(0, colon));
        } catch (orv::pin::exception const& e) {
            ORV_LOG(4) << className << ": Invalid participant list [" << text << "]; invalid PIN; reason: " << e.what();
            return false;
        }
        std::string const name = entry.substr(colon + 1);
        if (name.find(':') != std::string::npos) {
            ORV_LOG(4) << className << ": Invalid participant list [" << text
                       << "]; display name contains colon for participant entry [" << entry << "].";
            return false;
        }
        if (!participants.emplace(*pin, sanitizeDisplayName(name, pin->text())).second)
            ORV_LOG(4) << className << ": Duplicate PIN " << *pin << " found in participant list [" << text
                       << "]; ignoring.";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

struct ConversationManager::InboundText {
    InboundText(orv::pin::Pin pin, std::string described) : pin(std::move(pin)), described(std::move(described)) {}

    orv::pin::Pin pin;
    std::string described;
    // The members the message names, without this phone and the sender.
    ParticipantMap received;
    std::unique_ptr<data::User> sender;
    std::unique_ptr<data::Participant> from;
    boost::optional<data::Conversation> conversation;
    data::TextMessage::Type::type type = data::TextMessage::Type::Text;
    data::TextMessage::List messages;
    std::vector<std::unique_ptr<data::User>> createdUsers;
    std::vector<data::User::FieldsUpdate> updates;
    std::vector<data::PinToUser> pinRows;
    bool changed = false;
    bool senderRenamed = false;
};

void ConversationManager::prv_receiveTextMessage(orv::orv_im::TextMessage const& message, std::string const& pinText) {
    InboundText text = prv_readTextMessage(message, pinText);
    try {
        if (prv_storeTextMessage(message, text)) prv_announceTextMessage(text);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << className << ": Failed to process " << text.described << "; reason: " << e.what();
        throw QmtVazozizur::not_delivered(e.what(), orv::db::isTransient(e.resultCode()));
    }
}

ConversationManager::InboundText ConversationManager::prv_readTextMessage(orv::orv_im::TextMessage const& message,
                                                                          std::string const& pinText) {
    InboundText text(orv::pin::Pin(pinText), prv_describe(message));
    if (message.participants() && !prv_parseParticipants(*message.participants(), text.received)) {
        ORV_LOG(4) << className << ": Invalid participants field in " << text.described << "; ignoring.";
        throw QmtVazozizur::not_delivered("Invalid participants");
    }
    text.received.erase(m_profile.pin);
    text.received.erase(text.pin);
    using Type = data::TextMessage::Type;
    if (message.isBroadcast() && *message.isBroadcast())
        text.type = Type::Broadcast;
    else if (message.message() == "PING!!!" || message.message() == "<ding>")
        text.type = Type::Ping;
    return text;
}

bool ConversationManager::prv_storeTextMessage(orv::orv_im::TextMessage const& message, InboundText& text) {
    using Type = data::TextMessage::Type;
    orv::db::Transaction transaction(m_database.m_database);
    prv_storeSender(message, text);
    data::Conversation& conversation = *text.conversation;
    bool const added = conversation.isNew;
    if ((added && !text.received.empty()) ||
        (!added && !conversation.isConference && (!text.received.empty() || text.from->isNew)))
        conversation.setConference();
    if (joined(*text.from)) {
        if (conversation.isConference)
            text.messages.push_back(
                systemMessage(m_database, conversation, *text.from, added ? Type::ConfWeJoined : Type::ConfUserJoined));
        text.changed = true;
    }
    if (conversation.isConference) prv_storeParticipants(text);
    std::string const name = sanitizeDisplayName(message.displayName(), text.pin.text());
    if (name != text.sender->displayName()) {
        text.sender->apply(data::User::Fields().setDisplayName(name));
        text.senderRenamed = true;
        text.changed = true;
    }
    std::int64_t const externalId = static_cast<std::int32_t>(message.messageId());
    try {
        // A message offered again is dropped below, and said so there.
        orv::db::DuplicateExpected const again(m_database.m_database);
        text.messages.push_back(std::make_unique<data::TextMessage>(m_database, conversation, *text.from, true,
                                                                    text.type, message.message(), externalId));
    } catch (orv::db::db_error const&) {
        if (!data::TextMessage::existsByExternalId(m_database, externalId, conversation.id, text.from->id)) throw;
        ORV_LOG(4) << className << ": Discarding duplicate incoming message with id=" << externalId
                   << " for conversation " << conversation << " from " << *text.from;
        return false;
    }
    transaction.commit();
    return true;
}

// The sender as a user, and the conversation the message names with the sender in it.
void ConversationManager::prv_storeSender(orv::orv_im::TextMessage const& message, InboundText& text) {
    orv::pin::Pin const& pin = text.pin;
    boost::optional<std::string> subject;
    if (message.subject()) subject = *message.subject() == emptySubject ? std::string() : *message.subject();
    text.sender = std::make_unique<data::User>(m_database, pinFields(pin), data::User::Match{false, true});
    if (text.sender->created()) text.pinRows.emplace_back(pin, text.sender->uri());
    try {
        text.conversation.emplace(
            data::Conversation::constructInbound(m_database, *text.sender, message.convId(), subject, &text.from));
    } catch (data::not_found const&) {
        // A contact who is no member of the conversation it names is no stranger: a Failed
        // ContactVerification would tell it otherwise.
        if (!text.sender->created() && data::Contact::existsByPin(m_database, pin)) {
            ORV_LOG(4) << className << ": Refusing " << text.described << " from PIN=" << pin
                       << " who may not join that conversation";
            throw QmtVazozizur::not_delivered("Not a participant");
        }
        ORV_LOG(4) << className << ": Received " << text.described << " from non-contact PIN=" << pin
                   << "; sending Failed ContactVerification";
        m_qmtVazozizur.sendFailedContactVerification(orv::orv_im::Address(pin));
        throw QmtVazozizur::not_delivered("Not a contact");
    }
}

// The conference's members as the message lists them.
void ConversationManager::prv_storeParticipants(InboundText& text) {
    using Type = data::TextMessage::Type;
    data::Conversation& conversation = *text.conversation;
    Participants stored;
    if (!data::Participant::loadAll(m_database, conversation.id, stored)) {
        ORV_LOG(2) << className << ": Error loading participants for " << conversation << "; ignoring "
                   << text.described;
        throw QmtVazozizur::not_delivered("Can't load participants");
    }
    ORV_LOG(7) << className << ": Starting participant management:";
    // Every received member ends active, joins in PIN order.
    std::set<std::int64_t> present;
    for (auto const& entry : text.received) {
        ORV_LOG(7) << className << ": Processing received participant PIN=" << entry.first;
        auto user = std::make_unique<data::User>(m_database, pinFields(entry.first), data::User::Match{false, true});
        if (user->created()) text.pinRows.emplace_back(entry.first, user->uri());
        bool renamed = false;
        if (user->displayName() != entry.second) {
            user->apply(data::User::Fields().setDisplayName(entry.second));
            renamed = true;
        }
        present.insert(user->id());
        data::Participant const member = data::Participant::addOrUpdate(m_database, conversation, *user, true);
        ORV_LOG(7) << className << ": Received " << member << " managed in database.";
        if (joined(member)) {
            text.messages.push_back(systemMessage(m_database, conversation, member, Type::ConfUserJoined));
            text.changed = true;
        }
        if (user->created())
            text.createdUsers.push_back(std::move(user));
        else if (renamed)
            text.updates.emplace_back(*user);
    }
    // Every stored member but the sender that the list leaves out ends inactive, in id order.
    for (auto const& participant : stored) {
        ORV_LOG(7) << className << ": Processing stored " << *participant;
        if (participant->user->id() == text.sender->id() || present.count(participant->user->id())) continue;
        participant->deactivate();
        if (conversation.ownerId && *conversation.ownerId == participant->id) {
            conversation.setPublic();
            ORV_LOG(6) << className << ": Owner " << *participant << " has left " << conversation;
        }
        text.messages.push_back(systemMessage(m_database, conversation, *participant, Type::ConfUserLeft));
        text.changed = true;
    }
    ORV_LOG(7) << className << ": Finished participant management.";
}

void ConversationManager::prv_announceTextMessage(InboundText& text) {
    prv_announceChanges(*text.conversation, text.messages, text.changed);
    if (text.senderRenamed) text.updates.emplace_back(*text.sender);
    sendList(m_uiVazozizur, protocol::ListMessage::listAdd, data::User::listType, text.createdUsers.begin(),
             text.createdUsers.end(), protocol::SendArgs());
    sendList(m_uiVazozizur, protocol::ListMessage::listChange, data::User::FieldsUpdate::listType, text.updates.begin(),
             text.updates.end(), protocol::SendArgs());
    sendList(m_uiVazozizur, protocol::ListMessage::listAdd, data::PinToUser::listType, text.pinRows.begin(),
             text.pinRows.end(), protocol::SendArgs());
    if (text.type != data::TextMessage::Type::Ping) {
        ORV_LOG(6) << className << ": Emitting metrics for incoming text message for remotePIN=" << text.pin;
        if (m_metric) m_metric(text.pin.text(), m_profile.pin.text(), static_cast<int>(m_database.m_clock.time()));
    }
}

}  // namespace pav::core
