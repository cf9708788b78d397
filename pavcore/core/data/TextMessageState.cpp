// Delivery states, packet ids and read marks of messages.
#include "pavcore/core/data/TextMessage.h"

#include "pavcore/core/data/detail/textMessageColumns.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Database.h"
#include "runtime/db/Executor.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/columns.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <utility>

namespace pav::data {

namespace {

char const className[] = "pav::data::TextMessage";

using State = TextMessage::State;

constexpr unsigned bit(State::type state) { return 1u << state; }

// The states each named state may move to; an unnamed current state may move anywhere.
struct Transition {
    unsigned accepted;
    bool acceptsUnnamed;
};
constexpr Transition transitions[] = {
    /* Pending   */ {
        bit(State::Failed) | bit(State::Sending) | bit(State::Sent) | bit(State::Delivered) | bit(State::Read), true},
    /* Failed    */ {bit(State::Pending), false},
    /* Sending   */
    {bit(State::Pending) | bit(State::Failed) | bit(State::Sent) | bit(State::Delivered) | bit(State::Read), false},
    /* Sent      */ {bit(State::Pending) | bit(State::Failed) | bit(State::Delivered) | bit(State::Read), false},
    /* Delivered */ {bit(State::Read) | bit(State::Failed), false},  // Failed for outgoing messages only
    /* Read      */ {0, false},
};

bool named(State::type state) { return state >= State::Pending && state <= State::Read; }

}  // namespace

bool TextMessage::isTransitionAllowed(State::type from, State::type to, bool inbound) {
    if (from == to) return false;
    if (!named(from)) return true;
    if (from == State::Delivered && to == State::Failed && inbound) return false;
    Transition const& transition = transitions[from];
    return named(to) ? (transition.accepted & bit(to)) != 0 : transition.acceptsUnnamed;
}

bool TextMessage::setState(State::type newState, bool statusOnly, boost::optional<std::uint32_t> const& newPacketId) {
    ORV_LOG(6) << *this << ": Setting state to " << newState;
    if (newState == state) {
        ORV_LOG(6) << *this << ": State already " << newState << "; ignoring change.";
        return false;
    }
    if (!isTransitionAllowed(state, newState, isInbound)) {
        if (state == State::Read)
            ORV_LOG(6) << *this << ": Cannot progress from terminal state " << state << " to " << newState;
        else if (isInbound && state == State::Delivered && newState == State::Failed)
            ORV_LOG(6) << *this << ": Inbound message cannot progress to " << newState;
        else
            ORV_LOG(6) << *this << ": Cannot progress from " << state << " to " << newState;
        return false;
    }
    if (state == State::Pending && newPacketId) {
        if (newState == State::Sending) {
            ORV_LOG(6) << *this << ": Updating packetId to " << *newPacketId;
            packetId = *newPacketId;
        } else {
            ORV_LOG(4) << *this << ": Ignoring packetId " << *newPacketId << " when new state (" << newState
                       << ") is not " << State::Sending;
        }
    }
    State::type const previousState = state;
    std::uint32_t const previousPacketId = packetId;
    bool const previousFullJson = fullJson;
    state = newState;
    if (statusOnly) fullJson = false;
    if (newState == State::Pending || newState == State::Failed || newState == State::Read) packetId = 0;
    try {
        save();
    } catch (orv::db::db_error const& e) {
        // The record stays as the store holds it; a store that can't take the change (full, failing)
        // is the caller's to hear, as it says nothing about the change itself.
        state = previousState;
        packetId = previousPacketId;
        fullJson = previousFullJson;
        if (orv::db::isTransient(e.resultCode())) throw;
        return false;
    }
    return true;
}

bool TextMessage::setOutboundState(State::type newState, bool statusOnly,
                                   boost::optional<std::uint32_t> const& newPacketId) {
    if (isInbound) {
        ORV_LOG(4) << *this << ": Refusing to mark outbound message as " << newState << "; message is not outbound.";
        return false;
    }
    return setState(newState, statusOnly, newPacketId);
}

bool TextMessage::markSending(boost::optional<std::uint32_t> const& newPacketId, bool statusOnly) {
    return setOutboundState(State::Sending, statusOnly, newPacketId);
}

bool TextMessage::setPacketId(std::uint32_t newPacketId) {
    ORV_LOG(6) << *this << ": Setting packetId to " << newPacketId;
    if (isInbound || (state != State::Pending && state != State::Sending)) {
        ORV_LOG(4) << *this << ": State not " << State::Pending << " or " << State::Sending
                   << "; refusing to set packet id.";
        return false;
    }
    std::uint32_t const previous = packetId;
    try {
        orv::db::OwnTransaction transaction(database.m_database);
        orv::db::CachedStatement statement(database.m_database,
                                           "update TextMessages set PacketId = 0 where PacketId = @packetId;");
        orv::db::Executor executor(statement);
        executor.bindUInt("@packetId", newPacketId).run();
        packetId = newPacketId;
        save();
        transaction.commit();
    } catch (orv::db::db_error const&) {
        packetId = previous;
        return false;
    }
    return true;
}

void TextMessage::save() {
    ORV_LOG(6) << *this << ": Saving existing message updates to the database.";
    orv::db::Executor executor(database.m_textMessageSave);
    executor.bindUInt("@packetId", packetId).bindInt("@state", state).bindInt64("@id", id).run();
    if (executor.changes() == 0) {
        ORV_LOG(4) << *this << ": Text message (id=" << id << ") doesn't exist while trying to save.";
        throw orv::db::db_error("Text message doesn't exist while saving");
    }
}

namespace {

bool countsForIndex(TextMessage::Type::type type) {
    return type == TextMessage::Type::Text || type == TextMessage::Type::Ping || type == TextMessage::Type::Broadcast ||
           type == TextMessage::Type::ChannelInvitation;
}

// Rows read with prv_fromRow: the record and its conversation's reference.
std::string const& recordColumns = detail::textMessage::referenceQuery();

}  // namespace

// Through the partial index TextMessages_IX3 (see MasterDb): the conversation's Delivered outbound
// texts alone, not all its texts. Delivered may become Read.
std::string const TextMessage::sqlMarkDeliveredBefore =
    "update TextMessages indexed by TextMessages_IX3 set State = 5, PacketId = 0\n"
    "where ConversationId = @convId and IsInbound = 0 and State = 4 and TextMessageId < @targetId\n" +
    detail::textMessage::returnedWithoutContent() + ";";

// Through the partial index TextMessages_IX4 (see MasterDb): the conversation's received texts not
// read yet, not all its texts up to the mark. Any state of a received text but Failed and Read may
// become Read. Each text is read and rewritten once, in one statement: the first mark of a chat
// whose history no pav had shown (2,464 texts on the big phones) read them, then rewrote each in a
// statement of its own (42 ms).
std::string const TextMessage::sqlMarkUnreadUpTo =
    "update TextMessages indexed by TextMessages_IX4 set State = 5, PacketId = 0\n"
    "where ConversationId = (select ConversationId from Conversations where UriId is not null and UriId = @uriId)\n"
    "  and IsInbound = 1 and State not in (1, 5) and Ordinal <= @ordinal\n"
    "  and exists (select 1 from TextMessages CHK\n"
    "    where CHK.ConversationId = (select ConversationId from Conversations where UriId = @uriId)\n"
    "      and CHK.Ordinal = @ordinal and CHK.IsInbound = 1)\n" +
    detail::textMessage::returnedWithoutContent() + ";";

void TextMessage::prv_readMarked(db::MasterDb& database, orv::db::Executor& rows, List& messages) {
    while (rows.nextRow()) {
        std::unique_ptr<TextMessage> message(new TextMessage(database));
        message->id = rows.getInt64();
#define PAV_TEXT_MESSAGE_READ(Column, member) orv::db::readColumn(rows, message->member);
        PAV_TEXT_MESSAGE_COLUMNS(PAV_TEXT_MESSAGE_READ)
#undef PAV_TEXT_MESSAGE_READ
        message->fullJson = false;
        messages.push_back(std::move(message));
    }
    rows.requireDone();
    // An update returns its rows in no given order.
    std::sort(messages.begin(), messages.end(), [](auto const& x, auto const& y) { return x->id < y->id; });
    std::map<std::int64_t, std::pair<Uri, std::string>> senders;
    for (auto& message : messages) {
        if (message.get() != messages.front().get()) {
            message->conversationUri = messages.front()->conversationUri;
            message->conversationExternalId = messages.front()->conversationExternalId;
        } else {
            message->prv_loadConversationReference(message->conversationId, std::string());
        }
        auto sender = senders.find(message->participantId);
        if (sender == senders.end()) {
            orv::db::CachedStatement statement(database.m_database,
                                               "select U.UserId, U.DisplayName from Participants P\n"
                                               "  join Users U on P.UserId = U.UserId where P.ParticipantId = @id;");
            orv::db::Executor executor(statement);
            executor.bindInt64("@id", message->participantId);
            if (!executor.nextRow())
                throw not_found("Participant not found by id=" + std::to_string(message->participantId));
            Uri const uri(Uri::Type::User, static_cast<long long>(executor.getInt64()));
            sender = senders.emplace(message->participantId, std::make_pair(uri, executor.getString())).first;
        }
        message->senderUri = sender->second.first;
        message->senderDisplayName = sender->second.second;
        ORV_LOG(6) << *message << ": Setting state to " << State::Read;
    }
}

void TextMessage::markInboundRead(db::MasterDb& database, Uri const& conversationUri, std::uint64_t ordinal,
                                  List& messages, boost::optional<std::uint32_t>& lastIndex) {
    ORV_LOG(6) << className << ": Marking inbound messages as Read starting with ordinal=" << ordinal
               << " in conversation URI=" << conversationUri;
    messages.clear();
    lastIndex = boost::none;
    try {
        orv::db::OwnTransaction transaction(database.m_database);
        orv::db::CachedStatement statement(database.m_database, sqlMarkUnreadUpTo);
        orv::db::Executor executor(statement);
        executor.bindString("@uriId", conversationUri.value()).bindUInt64("@ordinal", ordinal);
        prv_readMarked(database, executor, messages);
        for (std::size_t i = 0; i < messages.size(); ++i)
            if (countsForIndex(messages[i]->type)) lastIndex = static_cast<std::uint32_t>(i);
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(5) << className << ": Error marking inbound messages as Read; reason: " << e.what();
        messages.clear();
    }
}

void TextMessage::markOutboundRead(db::MasterDb& database, std::int64_t conversationId, std::int32_t externalId,
                                   List& messages) {
    ORV_LOG(6) << className << ": Marking outbound messages as Read in conversation (id=" << conversationId
               << ") starting with externalId=" << externalId;
    messages.clear();
    try {
        orv::db::OwnTransaction transaction(database.m_database);
        TextMessage target = lookupByConversationAndExternalId(database, conversationId, externalId);
        orv::db::CachedStatement statement(database.m_database, sqlMarkDeliveredBefore);
        orv::db::Executor executor(statement);
        executor.bindInt64("@convId", conversationId).bindInt64("@targetId", target.id);
        prv_readMarked(database, executor, messages);
        if (!target.isInbound && target.setState(State::Read, true))
            messages.emplace_back(new TextMessage(std::move(target)));
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(5) << className << ": Error marking outbound messages as Read; reason: " << e.what();
        messages.clear();
    }
}

bool TextMessage::loadPendingOutbound(db::MasterDb& database, List& messages) {
    messages.clear();
    try {
        orv::db::CachedStatement statement(database.m_database,
                                           recordColumns +
                                               "where TM.IsInbound = 0 and TM.PacketId != 0 and TM.Type in (0, 1)\n"
                                               "  and TM.State = 0\n"
                                               "order by TM.TextMessageId asc;");
        orv::db::Executor executor(statement);
        while (executor.nextRow()) messages.push_back(prv_fromRow(database, executor));
        executor.requireDone();
    } catch (orv::db::exception const&) {
        return false;
    }
    return true;
}

bool TextMessage::loadUndeliveredOutbound(db::MasterDb& database, List& messages) {
    messages.clear();
    try {
        orv::db::CachedStatement statement(database.m_database, recordColumns +
                                                                    "where TM.IsInbound = 0 and TM.Type in (0, 1)\n"
                                                                    "  and TM.State in (0, 2, 3)\n"
                                                                    "order by TM.TextMessageId asc;");
        orv::db::Executor executor(statement);
        while (executor.nextRow()) messages.push_back(prv_fromRow(database, executor));
        executor.requireDone();
    } catch (orv::db::exception const&) {
        return false;
    }
    return true;
}

std::uint64_t TextMessage::newMessageCount(db::MasterDb& database) {
    orv::db::CachedStatement statement(database.m_database, "select NewMessageCount from ProfileEventFlags;");
    orv::db::Executor executor(statement);
    return executor.requireRow().getUInt64();
}

}  // namespace pav::data
