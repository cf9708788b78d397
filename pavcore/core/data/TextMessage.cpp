#include "pavcore/core/data/TextMessage.h"

#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/detail/text.h"
#include "pavcore/core/data/detail/textMessageColumns.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/Statement.h"
#include "runtime/db/columns.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/Print.h"

#include <algorithm>
#include <limits>
#include <ostream>
#include <sstream>

namespace pav::data {

std::string const TextMessage::listType = "message";

std::string const TextMessage::sqlLookupByPacketId =
    detail::textMessage::referenceQuery() + "where @packetId != 0 and TM.PacketId = @packetId;";

std::string const TextMessage::sqlInsert = detail::textMessage::insert();

char const* const TextMessage::sqlGetMessageCounts =
    "select MessageCount, MessageOrdinal from Conversations where ConversationId = @id;";

char const* const TextMessage::sqlSaveMessageCounts =
    "update Conversations set MessageCount = @count, MessageOrdinal = @ordinal, MessageTimestamp = @timestamp\n"
    "where ConversationId = @convId;";

// One more message below the limit: counted in one statement, which answers the new ordinal; no
// row when the conversation is full (or missing), left to the reading path.
char const* const TextMessage::sqlCountMessage =
    "update Conversations set MessageCount = MessageCount + 1, MessageOrdinal = MessageOrdinal + 1,\n"
    "  MessageTimestamp = @timestamp\n"
    "where ConversationId = @convId and MessageCount < @max;";

char const* const TextMessage::sqlSave =
    "update TextMessages set PacketId = @packetId, State = @state where TextMessageId = @id;";

// The list queries read the conversation's reference in the same row.
std::string const TextMessage::sqlLoadAll =
    detail::textMessage::listQuery() + "where C.UriId = @uriId order by TM.TextMessageId asc;";

std::string const TextMessage::sqlLoadPage = detail::textMessage::listQuery() +
                                             "where C.UriId = @uriId and TM.Ordinal < @before order by TM.Ordinal desc "
                                             "limit @count;";

}  // namespace pav::data

namespace pav::data {

namespace {

char const className[] = "pav::data::TextMessage";

std::string const& recordQuery = detail::textMessage::query();
std::string const& referenceQuery = detail::textMessage::referenceQuery();

// A conversation's message by its ordinal, with the conversation's reference.
std::string const byOrdinalQuery =
    detail::textMessage::listQuery() + "where C.UriId = @convUriId and TM.Ordinal = @ordinal;";

char const* const typeNames[] = {"Text",
                                 "Ping",
                                 "Broadcast",
                                 "FileTransfer",
                                 "PictureTransfer",
                                 "ConfWeJoined",
                                 "ConfInvited",
                                 "ConfUserJoined",
                                 "ConfUserLeft",
                                 "ConfOutgoingInviteReq",
                                 "ConfOutgoingInviteReqDenied",
                                 "HighQualityPictureReq",
                                 "ConfIncomingInviteReq",
                                 "Location",
                                 "ContactReInvite",
                                 "CallEvent",
                                 "ChannelInvitation"};
char const* const stateNames[] = {"Pending", "Failed", "Sending", "Sent", "Delivered", "Read"};

template <typename T>
std::string printed(T const& value);

// A known value's name without a stream (each message listed to the UI names its state and type).
template <typename T, std::size_t N>
std::string named(char const* const (&names)[N], T value) {
    if (value >= 0 && static_cast<std::size_t>(value) < N) return names[value];
    return printed(value);
}

template <typename T>
std::string printed(T const& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

void checkMember(Conversation const& conversation, Participant const& participant) {
    if (participant.conversationId != conversation.id)
        throw orv::db::db_error("Participant id=" + std::to_string(participant.id) +
                                " is not a member of conversation id=" + std::to_string(conversation.id));
}

}  // namespace

TextMessage::TextMessage(db::MasterDb& database) : database(database) {}
TextMessage::TextMessage(TextMessage&&) noexcept = default;
TextMessage::~TextMessage() = default;

TextMessage::TextMessage(db::MasterDb& database, Conversation const& conversation, Participant const& participant,
                         bool isInbound, Type::type type)
    : database(database),
      conversationId(conversation.id),
      conversationUri(conversation.uri),
      conversationExternalId(conversation.externalId),
      participantId(participant.id),
      senderUri(participant.user->uri()),
      senderDisplayName(participant.user->displayName()),
      isInbound(isInbound),
      type(type),
      state(isInbound ? State::Delivered : State::Sending),
      timestamp(database.m_clock.seconds()) {}

TextMessage::TextMessage(db::MasterDb& database, Conversation const& conversation, Participant const& participant,
                         bool isInbound, Type::type type, std::string const& text, std::int64_t foreignId,
                         boost::optional<State::type> const& initialState)
    : TextMessage(database, conversation, participant, isInbound, type) {
    if (initialState) state = *initialState;
    ORV_LOG(6) << className << ": Constructing new " << (isInbound ? "inbound" : "outbound")
               << " message and saving to the database.";
    checkMember(conversation, participant);
    switch (type) {
    case Type::Text:
    case Type::Ping:
    case Type::Broadcast: externalId = static_cast<std::int32_t>(static_cast<std::uint32_t>(foreignId)); break;
    case Type::FileTransfer: fileTransferId = foreignId; break;
    case Type::PictureTransfer:
    case Type::HighQualityPictureReq: pictureTransferId = foreignId; break;
    case Type::ConfIncomingInviteReq: confInviteRequestId = foreignId; break;
    case Type::Location: locationId = foreignId; break;
    case Type::CallEvent: callEventId = foreignId; break;
    case Type::ChannelInvitation: throw orv::db::db_error("Refusing to construct for type=ChannelInvitation");
    default: break;
    }
    if (type == Type::Text || type == Type::Broadcast || type == Type::CallEvent)
        content = detail::cut(text, maxContentCharacters);
    prv_insert();
}

TextMessage TextMessage::createWithoutContent(db::MasterDb& database, Conversation const& conversation,
                                              Participant const& participant, bool isInbound, Type::type type) {
    TextMessage message(database, conversation, participant, isInbound, type);
    ORV_LOG(6) << className << ": Constructing new " << (isInbound ? "inbound" : "outbound")
               << " message without content and a foreignId, and saving to the database.";
    checkMember(conversation, participant);
    switch (type) {
    case Type::ConfWeJoined:
    case Type::ConfInvited:
    case Type::ConfUserJoined:
    case Type::ConfUserLeft:
    case Type::ConfOutgoingInviteReq:
    case Type::ConfOutgoingInviteReqDenied:
    case Type::ContactReInvite: break;
    case Type::ChannelInvitation: throw orv::db::db_error("Refusing to construct for type=ChannelInvitation");
    default:
        throw orv::db::db_error("Refusing to construct for type=" + printed(type) +
                                " without content and/or foreignId");
    }
    message.prv_insert();
    return message;
}

TextMessage TextMessage::createChannelInvitation(db::MasterDb& database, Conversation const& conversation,
                                                 Participant const& participant, bool isInbound,
                                                 std::int64_t channelInvitationId, std::int32_t externalId) {
    TextMessage message(database, conversation, participant, isInbound, Type::ChannelInvitation);
    message.externalId = externalId;
    message.channelInvitationId = channelInvitationId;
    ORV_LOG(6) << message << ": Constructing new " << (isInbound ? "inbound" : "outbound")
               << " ChannelInvitation message and saving to the database.";
    checkMember(conversation, participant);
    message.prv_insert();
    return message;
}

void TextMessage::prv_insert() {
    orv::db::OwnTransaction transaction(database.m_database);
    if (prv_countBelowLimit()) {
        prv_insertRow();
        transaction.commit();
        return;
    }
    std::uint64_t count = 0, lastOrdinal = 0;
    {
        orv::db::Executor executor(database.m_textMessageGetMessageCounts);
        executor.bindInt64("@id", conversationId).requireRow();
        count = executor.getUInt64();
        lastOrdinal = executor.getUInt64();
    }
    std::uint64_t const next = lastOrdinal + 1;
    if (count < database.m_maxMessages) {
        orv::db::Executor executor(database.m_textMessageSaveMessageCounts);
        executor.bindUInt64("@count", count + 1).bindUInt64("@ordinal", next);
        executor.bindUInt("@timestamp", timestamp).bindInt64("@convId", conversationId).run();
    } else {
        // The oldest go, but never an outbound text not yet delivered (the resend's): it stays past
        // the cap and goes at the first trim after it is delivered.
        std::uint64_t const drop = count - database.m_maxMessages + 1;
        {
            orv::db::CachedStatement select(
                database.m_database,
                referenceQuery +
                    "where TM.ConversationId = @id\n"
                    "  and not (TM.IsInbound = 0 and TM.Type in (0, 1) and TM.State in (0, 2, 3))\n"
                    "order by TM.TextMessageId asc limit @delCount;");
            orv::db::Executor executor(select);
            executor.bindInt64("@id", conversationId).bindUInt64("@delCount", drop);
            while (executor.nextRow()) removedMessages.push_back(prv_fromRow(database, executor));
        }
        if (!removedMessages.empty()) {
            orv::db::CachedStatement remove(database.m_database,
                                            "delete from TextMessages where ConversationId = @id\n"
                                            "  and TextMessageId <= @lastId\n"
                                            "  and not (IsInbound = 0 and Type in (0, 1) and State in (0, 2, 3));");
            orv::db::Executor executor(remove);
            executor.bindInt64("@id", conversationId).bindInt64("@lastId", removedMessages.back()->id).run();
        }
        // Said as the chat goes past its cap, not at each text after.
        if (count == database.m_maxMessages && removedMessages.size() < drop)
            ORV_LOG(4) << className << ": Conversation id=" << conversationId << " keeps more than its "
                       << database.m_maxMessages << " texts: its oldest outbound texts are not delivered yet, and "
                       << "go once they are";
        orv::db::CachedStatement update(
            database.m_database,
            "update Conversations set\n"
            "  MessageCount = case when @deleted > MessageCount then 1 else MessageCount - @deleted + 1 end,\n"
            "  MessageOrdinal = @ordinal, MessageTimestamp = @timestamp\n"
            "where ConversationId = @id;");
        orv::db::Executor executor(update);
        executor.bindUInt64("@deleted", removedMessages.size()).bindUInt64("@ordinal", next);
        executor.bindUInt("@timestamp", timestamp).bindInt64("@id", conversationId).run();
    }
    ordinal = next;
    prv_insertRow();
    transaction.commit();
}

// Update, then read the ordinal: "returning" costs SQLite more than the second statement.
bool TextMessage::prv_countBelowLimit() {
    {
        orv::db::Executor executor(database.m_textMessageCountMessage);
        executor.bindUInt("@timestamp", timestamp).bindInt64("@convId", conversationId);
        executor.bindUInt64("@max", database.m_maxMessages);
        executor.run();
        if (executor.changes() == 0) return false;
    }
    orv::db::Executor executor(database.m_textMessageGetMessageCounts);
    executor.bindInt64("@id", conversationId).requireRow();
    executor.getUInt64();
    ordinal = executor.getUInt64();
    return true;
}

void TextMessage::prv_insertRow() {
    orv::db::Executor executor(database.m_textMessageInsert);
#define PAV_TEXT_MESSAGE_BIND(Column, member) orv::db::bindColumn(executor, "@" #member, member);
    PAV_TEXT_MESSAGE_COLUMNS(PAV_TEXT_MESSAGE_BIND)
#undef PAV_TEXT_MESSAGE_BIND
    executor.run();
    id = database.m_database.lastInsertRowId();
}

void TextMessage::prv_readRow(orv::db::Executor& row) {
    id = row.getInt64();
#define PAV_TEXT_MESSAGE_READ(Column, member) orv::db::readColumn(row, member);
    PAV_TEXT_MESSAGE_COLUMNS(PAV_TEXT_MESSAGE_READ)
#undef PAV_TEXT_MESSAGE_READ
    senderUri = Uri(Uri::Type::User, static_cast<long long>(row.getInt64()));
    senderDisplayName = row.getString();
}

void TextMessage::prv_loadConversationReference(std::int64_t id, std::string const& externalId) {
    orv::db::CachedStatement statement(database.m_database,
                                       "select ConversationId, UriId, ExternalId from Conversations\n"
                                       "where (@id = 0 or ConversationId = @id)\n"
                                       "  and (length(@externalId) = 0 or ExternalId = @externalId);");
    orv::db::Executor executor(statement);
    executor.bindInt64("@id", id).bindString("@externalId", externalId);
    if (!executor.nextRow())
        throw not_found("Conversation not found by id=" + std::to_string(id) + " or externalId=" + externalId);
    conversationId = executor.getInt64();
    auto uriId = executor.getOptionalString();
    conversationUri = boost::none;
    if (uriId) conversationUri = Uri(Uri::Type::Conversation, *uriId);
    conversationExternalId = executor.getOptionalString();
}

std::unique_ptr<TextMessage> TextMessage::prv_fromListRow(db::MasterDb& database, orv::db::Executor& row) {
    std::unique_ptr<TextMessage> message(new TextMessage(database));
    message->prv_readRow(row);
    message->prv_readConversationReference(row);
    return message;
}

void TextMessage::prv_readConversationReference(orv::db::Executor& row) {
    auto uriId = row.getOptionalString();
    if (uriId) conversationUri = Uri(Uri::Type::Conversation, *uriId);
    conversationExternalId = row.getOptionalString();
}

std::unique_ptr<TextMessage> TextMessage::prv_fromRow(db::MasterDb& database, orv::db::Executor& row) {
    std::unique_ptr<TextMessage> message(new TextMessage(database));
    message->prv_readRow(row);
    if (!row.getOptionalInt64())
        throw not_found("Conversation not found by id=" + std::to_string(message->conversationId) + " or externalId=");
    message->prv_readConversationReference(row);
    return message;
}

namespace {

// Runs a prepared record query whose first row is the message; not_found with the text of
// notFound() otherwise.
template <typename Bind, typename NotFound>
std::unique_ptr<TextMessage> loadOne(db::MasterDb& database, orv::db::Statement& statement, Bind bind,
                                     NotFound notFound,
                                     std::unique_ptr<TextMessage> (*fromRow)(db::MasterDb&, orv::db::Executor&)) {
    orv::db::Executor executor(statement);
    bind(executor);
    if (!executor.nextRow()) throw not_found(notFound());
    return fromRow(database, executor);
}

}  // namespace

TextMessage TextMessage::lookupById(db::MasterDb& database, std::int64_t id) {
    ORV_LOG(6) << className << ": Looking up message (id=" << id << ")";
    orv::db::CachedStatement statement(database.m_database, referenceQuery + "where TM.TextMessageId = @id;");
    return std::move(*loadOne(
        database, statement, [&](orv::db::Executor& e) { e.bindInt64("@id", id); },
        [&] { return "Text message not found by id=" + std::to_string(id); }, &prv_fromRow));
}

TextMessage TextMessage::lookupByPacketId(db::MasterDb& database, std::uint32_t packetId) {
    ORV_LOG(6) << className << ": Looking up message (packetId=" << packetId << ")";
    return std::move(*loadOne(
        database, database.m_textMessageLookupByPacketId,
        [&](orv::db::Executor& e) { e.bindUInt("@packetId", packetId); },
        [&] { return "Text message not found by packetId=" + std::to_string(packetId); }, &prv_fromRow));
}

TextMessage TextMessage::lookupByExternalId(db::MasterDb& database, User const& user, std::int32_t externalId) {
    ORV_LOG(6) << className << ": Looking up message (externalId=" << externalId << ") from user=" << user << ")";
    orv::db::CachedStatement statement(database.m_database,
                                       detail::textMessage::referenceColumns() +
                                           "from TextMessages TM\n"
                                           "  join Conversations C on TM.ConversationId = C.ConversationId\n"
                                           "  join Participants P on C.ConversationId = P.ConversationId\n"
                                           "  join Users U on P.UserId = U.UserId\n"
                                           "where P.UserId = @userId and TM.ExternalId = @externalId;");
    return std::move(*loadOne(
        database, statement,
        [&](orv::db::Executor& e) { e.bindInt64("@userId", user.id()).bindInt("@externalId", externalId); },
        [&] { return "Text message not found by externalId=" + std::to_string(externalId); }, &prv_fromRow));
}

TextMessage TextMessage::lookupByConversationAndExternalId(db::MasterDb& database, std::int64_t conversationId,
                                                           std::int32_t externalId) {
    ORV_LOG(6) << className << ": Looking up message (externalId=" << externalId
               << ") for conversation (id=" << conversationId << ")";
    TextMessage reference(database);
    reference.prv_loadConversationReference(conversationId, std::string());
    orv::db::CachedStatement statement(
        database.m_database, recordQuery + "where TM.ConversationId = @convId and TM.ExternalId = @externalId;");
    orv::db::Executor executor(statement);
    executor.bindInt64("@convId", conversationId).bindInt("@externalId", externalId);
    if (!executor.nextRow())
        throw not_found("TextMessage not found by externalId=" + std::to_string(externalId) +
                        " for conversation id=" + std::to_string(conversationId));
    reference.prv_readRow(executor);
    return reference;
}

TextMessage TextMessage::lookupByConversationExternalId(db::MasterDb& database,
                                                        std::string const& conversationExternalId,
                                                        std::int32_t externalId) {
    ORV_LOG(6) << className << ": Looking up message (externalId=" << externalId
               << ") for conversation (externalId=" << conversationExternalId << ")";
    TextMessage reference(database);
    reference.prv_loadConversationReference(0, conversationExternalId);
    orv::db::CachedStatement statement(
        database.m_database, recordQuery + "where TM.ConversationId = @convId and TM.ExternalId = @externalId;");
    orv::db::Executor executor(statement);
    executor.bindInt64("@convId", reference.conversationId).bindInt("@externalId", externalId);
    if (!executor.nextRow())
        throw not_found("Text message not found by externalId=" + std::to_string(externalId) +
                        " for conversation externalId=" + conversationExternalId);
    reference.prv_readRow(executor);
    return reference;
}

TextMessage TextMessage::lookupByOrdinal(db::MasterDb& database, Uri const& conversationUri, std::uint64_t ordinal) {
    ORV_LOG(6) << className << ": Looking up existing message by conversation URI=" << conversationUri
               << " and ordinal=" << ordinal;
    orv::db::CachedStatement statement(database.m_database, byOrdinalQuery);
    auto message = loadOne(
        database, statement,
        [&](orv::db::Executor& e) {
            e.bindString("@convUriId", conversationUri.value()).bindUInt64("@ordinal", ordinal);
        },
        [&] {
            return "No existing message found for conversation URI id=" + conversationUri.value() +
                   " ordinal=" + std::to_string(ordinal);
        },
        &prv_fromListRow);
    ORV_LOG(6) << className << ": Found existing message with conversation URI=" << conversationUri
               << " and ordinal=" << ordinal;
    return std::move(*message);
}

TextMessage TextMessage::lookupByJson(db::MasterDb& database, boost::optional<std::string> const& listId,
                                      orv::json::parser::Object const& request) {
    ORV_LOG(6) << className << ": Looking up existing message by JSON object.";
    orv::json::parser::Value const& idValue = request.get("id");
    std::uint64_t const ordinal = idValue.asScalar().asUInt64FromString();
    std::string conversation;
    auto conv = request.find("conv");
    if (conv != request.end()) {
        conversation = conv->value->asString();
    } else {
        if (!listId)
            throw orv::json::parser::exception("No listId found in context; cannot load message by JSON object");
        Uri uri;
        try {
            uri = Uri::parse(*listId);
        } catch (invalid_uri const& e) {
            throw orv::json::parser::exception(std::string("Invalid listId field; ") + e.what());
        }
        if (uri.type() != Uri::Type::Conversation)
            throw orv::json::parser::exception("Invalid listId field [" + uri.text() + "]; not a Conversation URI");
        conversation = uri.value();
    }
    orv::db::CachedStatement statement(database.m_database, byOrdinalQuery);
    auto message = loadOne(
        database, statement,
        [&](orv::db::Executor& e) { e.bindString("@convUriId", conversation).bindUInt64("@ordinal", ordinal); },
        [&] {
            return "No existing message found for conversation=" + conversation + " ordinal=" + std::to_string(ordinal);
        },
        &prv_fromListRow);
    ORV_LOG(6) << *message << ": Found existing message with conversation=" << conversation << " ordinal=" << ordinal;
    return std::move(*message);
}

TextMessage TextMessage::lookupByJson(ListContext const& context, orv::json::parser::Object const& request) {
    return lookupByJson(context.database, context.listId, request);
}

namespace {

// The conversation Uri of a list request; none (logged) when it is missing or not a conversation's.
boost::optional<Uri> listUri(char const* loader, boost::optional<std::string> const& listId) {
    if (!listId) {
        ORV_LOG(4) << className << "::" << loader << "(): No listId found in context; cannot load all messages.";
        return boost::none;
    }
    Uri uri;
    try {
        uri = Uri::parse(*listId);
    } catch (invalid_uri const& e) {
        ORV_LOG(4) << className << "::" << loader << "(): Invalid conversation URI=" << *listId
                   << "; reason: " << e.what();
        return boost::none;
    }
    if (uri.type() != Uri::Type::Conversation) {
        ORV_LOG(4) << className << "::" << loader << "(): Invalid conversation URI type=" << uri.type() << "; expected "
                   << Uri::Type::Conversation;
        return boost::none;
    }
    return uri;
}

}  // namespace

bool TextMessage::loadAll(ListContext const& context, List& messages) {
    return loadAll(context.database, context.listId, messages);
}

bool TextMessage::loadAll(db::MasterDb& database, boost::optional<std::string> const& listId, List& messages) {
    messages.clear();
    auto uri = listUri("loadAll", listId);
    if (!uri) return false;
    ORV_LOG(6) << className << "::loadAll(): Loading all messages for uri id=" << uri->value();
    try {
        orv::db::Executor executor(database.m_textMessageLoadAll);
        executor.bindString("@uriId", uri->value());
        while (executor.nextRow()) messages.push_back(prv_fromListRow(database, executor));
        executor.requireDone();
    } catch (orv::db::db_error const&) {
        return false;
    }
    return true;
}

bool TextMessage::loadPage(db::MasterDb& database, boost::optional<std::string> const& listId, std::uint32_t count,
                           boost::optional<std::uint64_t> const& beforeOrdinal, List& messages) {
    messages.clear();
    auto uri = listUri("loadPage", listId);
    if (!uri) return false;
    // Ordinals are stored as signed 64-bit values.
    auto constexpr maxOrdinal = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::uint64_t const before = beforeOrdinal && *beforeOrdinal < maxOrdinal ? *beforeOrdinal : maxOrdinal;
    ORV_LOG(6) << className << "::loadPage(): Loading " << count << " messages before ordinal=" << before
               << " for uri id=" << uri->value();
    try {
        orv::db::Executor executor(database.m_textMessageLoadPage);
        executor.bindString("@uriId", uri->value()).bindUInt64("@before", before);
        executor.bindInt64("@count", count);
        messages.reserve(count);
        while (executor.nextRow()) messages.push_back(prv_fromListRow(database, executor));
        executor.requireDone();
    } catch (orv::db::db_error const&) {
        messages.clear();
        return false;
    }
    std::reverse(messages.begin(), messages.end());
    return true;
}

bool TextMessage::existsByExternalId(db::MasterDb& database, std::int64_t externalId, std::int64_t conversationId,
                                     std::int64_t participantId) {
    orv::db::CachedStatement statement(database.m_database,
                                       "select 1 from TextMessages where ExternalId = @externalId and ConversationId = "
                                       "@conversationId and ParticipantId = @participantId;");
    orv::db::Executor executor(statement);
    executor.bindInt64("@externalId", externalId).bindInt64("@conversationId", conversationId);
    executor.bindInt64("@participantId", participantId);
    return executor.nextRow();
}

namespace {

bool isReferenced(db::MasterDb& database, char const* column, char const* what, std::int64_t id) {
    try {
        orv::db::CachedStatement statement(database.m_database,
                                           std::string("select 1 from TextMessages where ") + column + " = @id;");
        orv::db::Executor executor(statement);
        executor.bindInt64("@id", id);
        return executor.nextRow();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(5) << className << ": While checking if " << what << " id=" << id
                   << " is referenced; reason: " << e.what();
        return false;
    }
}

}  // namespace

bool TextMessage::isFileTransferReferenced(db::MasterDb& database, std::int64_t id) {
    return isReferenced(database, "FileTransferId", "FileTransfer", id);
}

bool TextMessage::isPictureTransferReferenced(db::MasterDb& database, std::int64_t id) {
    return isReferenced(database, "PictureTransferId", "PictureTransfer", id);
}

void TextMessage::writeJson(orv::json::Object& element) const {
    element.addString("id", std::to_string(ordinal));
    if (conversationUri) element.addString("conv", conversationUri->value());
    element.addString("status", named(stateNames, state));
    if (!fullJson) return;
    element.addString("timestamp", std::to_string(timestamp));
    element.addString("senderUri", senderUri.text());
    element.addBool("incoming", isInbound);
    element.addString("type", named(typeNames, type));
    auto idOrEmpty = [&](char const* key, boost::optional<std::int64_t> const& value) {
        element.addString(key, value ? std::to_string(*value) : std::string());
    };
    auto idOrNull = [&](char const* key, boost::optional<std::int64_t> const& value) {
        if (value)
            element.addString(key, std::to_string(*value));
        else
            element.addNull(key);
    };
    switch (type) {
    case Type::Text:
    case Type::Broadcast: element.addString("message", content); break;
    case Type::FileTransfer: idOrEmpty("fileTransferId", fileTransferId); break;
    case Type::PictureTransfer:
    case Type::HighQualityPictureReq: idOrEmpty("pictureTransferId", pictureTransferId); break;
    case Type::ConfIncomingInviteReq: idOrNull("confInviteRequestId", confInviteRequestId); break;
    case Type::Location: idOrNull("locationId", locationId); break;
    case Type::CallEvent:
        idOrNull("callEventId", callEventId);
        element.addString("message", content);
        break;
    case Type::ChannelInvitation: idOrNull("channelInvitationId", channelInvitationId); break;
    default: break;
    }
}

std::ostream& operator<<(std::ostream& out, TextMessage const& message) {
    out << className << "[ordinal=" << message.ordinal << ", type=" << message.type
        << ", dir=" << (message.isInbound ? "in" : "out") << ", state=" << message.state
        << ", from=" << message.senderUri.text() << ", packetId=" << message.packetId;
    if (message.externalId) out << ", externalId=" << *message.externalId;
    return out << "]";
}

std::ostream& operator<<(std::ostream& out, TextMessage::Type::type type) {
    if (type >= 0 && type < static_cast<std::int32_t>(sizeof typeNames / sizeof *typeNames))
        return out << typeNames[type];
    return orv::string::printEnumCode(out, type);
}

std::ostream& operator<<(std::ostream& out, TextMessage::State::type state) {
    if (state >= 0 && state < static_cast<std::int32_t>(sizeof stateNames / sizeof *stateNames))
        return out << stateNames[state];
    return orv::string::printEnumCode(out, state);
}

}  // namespace pav::data
