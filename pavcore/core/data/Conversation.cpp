#include "pavcore/core/data/Conversation.h"

#include "pavcore/core/data/Channel.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/detail/text.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/Statement.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Array.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/random/generator.h"
#include "runtime/string/Print.h"

#include <ostream>
#include <random>
#include <sstream>

namespace pav::data {

std::string const Conversation::listType = "conversation";
std::string const Conversation::uriKey = "conversationUri";

#define PAV_CONVERSATION_SELECT                                                                           \
    "select C.ConversationId, C.UriId, C.ExternalId, C.OwnerId, C.IsPrivate, C.InvitorId, C.ChannelId,\n" \
    "  C.Subject, C.IsSubjectDirty, C.IsConference, C.MessageCount, C.MessageOrdinal, C.Timestamp\n"      \
    "from Conversations C\n"

char const* const Conversation::sqlLookupByExternalId =
    PAV_CONVERSATION_SELECT "where C.ExternalId is not null and C.ExternalId = @externalId;";

char const* const Conversation::sqlLookupByUriId =
    PAV_CONVERSATION_SELECT "where C.UriId is not null and C.UriId = @uriId;";

char const* const Conversation::sqlLookupById =
    PAV_CONVERSATION_SELECT "where C.ConversationId = @id and C.UriId is not null and C.ExternalId is not null;";

char const* const Conversation::sqlLookupContactChatByUser = PAV_CONVERSATION_SELECT
    "  join Participants P on P.ConversationId = C.ConversationId\n"
    "where P.UserId = @userId and P.IsActive = 1 and C.IsConference = 0 and C.ChannelId is null;";

char const* const Conversation::sqlLookupChannelChatByUser = PAV_CONVERSATION_SELECT
    "  join Participants P on P.ConversationId = C.ConversationId\n"
    "  join Users U on U.ChannelIdIdent = C.ChannelId\n"
    "where P.UserId = @userId and P.IsActive = 1 and C.IsConference = 0 and C.ChannelId is not null;";

char const* const Conversation::sqlLookupByUserNotHidden = PAV_CONVERSATION_SELECT
    "  join Participants P on P.ConversationId = C.ConversationId\n"
    "where P.UserId = @userId and C.IsConference = 0 and C.UriId is not null;";

char const* const Conversation::sqlIsUserContact = "select 1 from Contacts where UserId = @userId;";

char const* const Conversation::sqlIsUserChannelOwner =
    "select 1 from Users where UserId = @userId and ChannelIdIdent is not null;";

char const* const Conversation::sqlIsFromContact = "select 1 from Contacts where UserId = @userId;";

char const* const Conversation::sqlIsChatWithAnother =
    "select 1 from Participants where ConversationId = @convId and UserId != @userId and UserId != 0;";

char const* const Conversation::sqlEnforceMax =
    "select count(*) from Conversations where UriId is not null and ExternalId is not null;";

char const* const Conversation::sqlLoadAll =
    PAV_CONVERSATION_SELECT "where C.UriId is not null and C.ExternalId is not null;";

char const* const Conversation::sqlSave =
    "update Conversations set UriId = @uriId, ExternalId = @externalId, OwnerId = @ownerId,\n"
    "  IsPrivate = @isPrivate, InvitorId = @invitorId, ChannelId = @channelId, Subject = @subject,\n"
    "  IsSubjectDirty = @isSubjectDirty, IsConference = @isConference\n"
    "where ConversationId = @id;";

char const* const Conversation::sqlGetCounts =
    "select MessageCount, MessageOrdinal, MessageTimestamp from Conversations where ConversationId = @id;";

#undef PAV_CONVERSATION_SELECT

}  // namespace pav::data

namespace pav::data {

namespace {

char const className[] = "pav::data::Conversation";
std::string const selectColumns =
    "select C.ConversationId, C.UriId, C.ExternalId, C.OwnerId, C.IsPrivate, C.InvitorId, C.ChannelId,\n"
    "  C.Subject, C.IsSubjectDirty, C.IsConference, C.MessageCount, C.MessageOrdinal, C.Timestamp\n"
    "from Conversations C\n";

char const* boolText(bool value) { return value ? "true" : "false"; }

// Runs a query that answers with a row or none.
bool exists(orv::db::Statement& statement, std::string const& name, std::int64_t value) {
    orv::db::Executor executor(statement);
    executor.bindInt64(name, value);
    return executor.nextRow();
}

void writeUserUris(orv::json::Array& array, std::vector<std::unique_ptr<Participant>> const& participants) {
    for (auto const& participant : participants) array.addString(participant->user->uri().text());
}

}  // namespace

Conversation::Conversation(db::MasterDb& database) : database(database) {}

void Conversation::prv_readRow(orv::db::Executor& row) {
    id = row.getInt64();
    auto uriId = row.getOptionalString();
    uri = boost::none;
    if (uriId) uri = Uri(Uri::Type::Conversation, *uriId);
    externalId = row.getOptionalString();
    ownerId = row.getOptionalInt64();
    isPrivate = row.getBool();
    invitorId = row.getOptionalInt64();
    channelId = row.getOptionalInt64();
    subject = row.getString();
    isSubjectDirty = row.getBool();
    isConference = row.getBool();
    messageCount = row.getUInt64();
    messageOrdinal = row.getUInt64();
    timestamp = row.getUInt();
}

void Conversation::prv_requireIdentities() const {
    if (!uri || !externalId) throw orv::db::db_error("Refusing to construct Conversation without URI and ExternalId");
}

Conversation Conversation::lookupById(db::MasterDb& database, std::int64_t id) {
    ORV_LOG(6) << className << ": Looking up existing conversation by id=" << id;
    Conversation conversation(database);
    orv::db::Executor executor(database.m_conversationLookupById);
    executor.bindInt64("@id", id);
    if (!executor.nextRow()) throw not_found("Conversation not found by id=" + std::to_string(id));
    conversation.prv_readRow(executor);
    ORV_LOG(6) << conversation << ": Loaded conversation by id=" << id;
    conversation.prv_requireIdentities();
    return conversation;
}

Conversation Conversation::lookupByExternalId(db::MasterDb& database, std::string const& externalId) {
    ORV_LOG(6) << className << ": Looking up existing conversation by externalId=" << externalId;
    Conversation conversation(database);
    orv::db::Executor executor(database.m_conversationLookupByExternalId);
    executor.bindString("@externalId", externalId);
    if (!executor.nextRow()) throw not_found("Conversation not found by externalId=" + externalId);
    conversation.prv_readRow(executor);
    ORV_LOG(6) << conversation << ": Loaded conversation by externalId=" << externalId;
    conversation.prv_requireIdentities();
    return conversation;
}

Conversation Conversation::lookupByUri(db::MasterDb& database, Uri const& uri) {
    ORV_LOG(6) << className << ": Looking up existing conversation by uri=" << uri;
    Conversation conversation(database);
    if (uri.type() == Uri::Type::Conversation) {
        ORV_LOG(6) << className << ": Looking up existing conversation by URI id=" << uri.value();
        orv::db::Executor executor(database.m_conversationLookupByUriId);
        executor.bindString("@uriId", uri.value());
        if (!executor.nextRow()) throw not_found("Conversation not found by Conversation URI=" + uri.text());
        conversation.prv_readRow(executor);
        ORV_LOG(6) << className << ": Found existing conversation with URI=" << uri;
    } else if (uri.type() == Uri::Type::User) {
        long long const userId = uri.intValue();
        ORV_LOG(6) << className << ": Looking up existing 1:1 chat with userId=" << userId;
        if (!exists(database.m_conversationIsUserContact, "@userId", userId)) {
            ORV_LOG(7) << className << ": Did not find a contact with userId=" << userId
                       << "; looking for a channel owner";
            if (!exists(database.m_conversationIsUserChannelOwner, "@userId", userId))
                throw not_found("Conversation not found by User URI=" + uri.text() + "; userId=" +
                                std::to_string(userId) + " does not exist as a contact or a channel owner");
        }
        orv::db::Executor executor(database.m_conversationLookupByUserNotHidden);
        executor.bindInt64("@userId", userId);
        if (!executor.nextRow()) throw not_found("No existing 1:1 chat found for User URI=" + uri.text());
        conversation.prv_readRow(executor);
        ORV_LOG(6) << className << ": Found existing conversation with userId=" << userId;
    } else {
        std::ostringstream type;
        type << uri.type();
        throw invalid_uri(uri.text(), "Unexpected type " + type.str());
    }
    if (!conversation.uri) throw orv::db::db_error("Refusing to construct Conversation without URI");
    if (!conversation.externalId && !conversation.channelId)
        throw orv::db::db_error("Refusing to construct Conversation without ExternalId");
    return conversation;
}

Conversation Conversation::lookupOneToOne(db::MasterDb& database, User const& user) {
    ORV_LOG(6) << className << ": Looking up existing 1:1 chat by " << user;
    Conversation conversation(database);
    orv::db::Executor executor(database.m_conversationLookupContactChatByUser);
    executor.bindInt64("@userId", user.id());
    if (!executor.nextRow()) throw not_found("No existing 1:1 chat found for user");
    conversation.prv_readRow(executor);
    ORV_LOG(6) << conversation << ": Found existing 1:1 chat with " << user;
    if (!conversation.uri || !conversation.externalId) {
        conversation.uri = Uri();
        conversation.externalId = std::string();
    }
    return conversation;
}

Conversation Conversation::lookupByJson(ListContext const& context, orv::json::parser::Object const& request) {
    db::MasterDb& database = context.database;
    ORV_LOG(6) << className << ": Looking up existing conversation by JSON object.";
    std::string const text = request.get(uriKey).asString();
    Uri uri;
    try {
        uri = Uri::parse(text);
    } catch (invalid_uri const& e) {
        throw orv::json::parser::exception(std::string("Invalid conversationUri field; ") + e.what());
    }
    if (uri.type() != Uri::Type::Conversation)
        throw orv::json::parser::exception("Invalid conversationUri field [" + uri.text() +
                                           "]; not a Conversation URI");
    Conversation conversation(database);
    orv::db::Executor executor(database.m_conversationLookupByUriId);
    executor.bindString("@uriId", uri.value());
    if (!executor.nextRow()) throw not_found("No existing conversation found for URI=" + uri.text());
    conversation.prv_readRow(executor);
    ORV_LOG(6) << conversation << ": Found existing conversation with URI=" << uri;
    return conversation;
}

bool Conversation::existsByExternalId(db::MasterDb& database, std::string const& externalId) {
    orv::db::CachedStatement statement(database.m_database,
                                       "select 1 from Conversations where ExternalId = @externalId;");
    orv::db::Executor executor(statement);
    executor.bindString("@externalId", externalId);
    return executor.nextRow();
}

bool Conversation::isConferenceUri(db::MasterDb& database, Uri const& uri) {
    try {
        orv::db::CachedStatement statement(database.m_database,
                                           "select 1 from Conversations where UriId = @uriId and IsConference = 1;");
        orv::db::Executor executor(statement);
        executor.bindString("@uriId", uri.value());
        return executor.nextRow();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Unable to determine if conversation with URI=" << uri
                   << " is a conference; assuming it is not; reason: " << e.what();
        return false;
    }
}

bool Conversation::loadAll(ListContext const& context, List& conversations) {
    db::MasterDb& database = context.database;
    conversations.clear();
    try {
        orv::db::Executor executor(database.m_conversationLoadAll);
        while (executor.nextRow()) {
            std::unique_ptr<Conversation> conversation(new Conversation(database));
            conversation->prv_readRow(executor);
            conversation->prv_requireIdentities();
            conversations.push_back(std::move(conversation));
        }
        executor.requireDone();
    } catch (orv::db::db_error const&) {
        return false;
    }
    return true;
}

bool Conversation::clearAllHistory(db::MasterDb& database, List& conversations) {
    List cleared;
    try {
        orv::db::OwnTransaction transaction(database.m_database);
        {
            orv::db::CachedStatement statement(database.m_database, "delete from TextMessages;");
            orv::db::Executor(statement).run();
        }
        {
            orv::db::CachedStatement statement(database.m_database,
                                               "update Conversations set MessageCount = 0, MessageTimestamp = 0;");
            orv::db::Executor(statement).run();
        }
        orv::db::CachedStatement select(database.m_database,
                                        selectColumns + "where C.UriId is not null order by C.ConversationId;");
        orv::db::Executor executor(select);
        while (executor.nextRow()) {
            std::unique_ptr<Conversation> conversation(new Conversation(database));
            conversation->prv_readRow(executor);
            conversation->prv_requireIdentities();
            cleared.push_back(std::move(conversation));
        }
        executor.requireDone();
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(5) << className << ": Error clearing all conversations; reason: " << e.what();
        return false;
    }
    for (auto& conversation : cleared) conversations.push_back(std::move(conversation));
    return true;
}

bool Conversation::remove(db::MasterDb& database, std::int64_t id, std::vector<RemovedUri>& removedUsers) {
    std::vector<std::int64_t> removed;
    try {
        orv::db::OwnTransaction transaction(database.m_database);
        std::vector<std::int64_t> userIds;
        {
            orv::db::CachedStatement statement(
                database.m_database, "select UserId from Participants where ConversationId = @convId and UserId != 0;");
            orv::db::Executor executor(statement);
            executor.bindInt64("@convId", id);
            while (executor.nextRow()) userIds.push_back(executor.getInt64());
        }
        {
            orv::db::CachedStatement statement(database.m_database,
                                               "delete from Conversations where ConversationId = @id;");
            orv::db::Executor executor(statement);
            executor.bindInt64("@id", id).run();
        }
        for (std::int64_t userId : userIds)
            if (User::removeIfUnreferenced(database, userId)) removed.push_back(userId);
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(5) << className << ": While removing with id=" << id << "; reason: " << e.what();
        return false;
    }
    for (std::int64_t userId : removed) removedUsers.emplace_back(User::uriKey, Uri(Uri::Type::User, userId));
    return true;
}

bool Conversation::hide(db::MasterDb& database, std::int64_t id) {
    try {
        orv::db::CachedStatement statement(
            database.m_database,
            "update Conversations set UriId = null, ExternalId = null where ConversationId = @id;");
        orv::db::Executor executor(statement);
        executor.bindInt64("@id", id).run();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(5) << className << ": Error hiding Conversation id=" << id << "; reason: " << e.what();
        return false;
    }
    return true;
}

void Conversation::removeHidden(db::MasterDb& database) {
    try {
        orv::db::CachedStatement statement(database.m_database,
                                           "delete from Conversations where UriId is null and ExternalId is null;");
        orv::db::Executor(statement).run();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": While removing all hidden conversations; reason: " << e.what();
    }
}

bool Conversation::applyJsonChange(ListContext const& context, orv::json::parser::Object const& request) {
    db::MasterDb& database = context.database;
    if (orv::log::detail::enabled(7)) {
        std::string text;
        request.write(text);
        ORV_LOG(7) << className << "::JsonConversation(): Parsing JSON conversation:\n" << text;
    }
    Uri uri;
    try {
        uri = Uri::parse(request.get(uriKey).asString());
    } catch (invalid_uri const& e) {
        throw orv::json::parser::exception(std::string("Invalid conversation URI; ") + e.what());
    }
    if (uri.type() != Uri::Type::Conversation)
        throw orv::json::parser::exception("Invalid conversation URI=" + uri.text() + "; type != Conversation");
    boost::optional<std::string> subject;
    auto member = request.find("subject");
    if (member != request.end()) subject = detail::cut(member->value->asString(), maxSubjectCharacters);
    try {
        Conversation conversation = lookupByUri(database, uri);
        if (subject && *subject != conversation.subject) {
            conversation.subject = *subject;
            conversation.isSubjectDirty = true;
            conversation.save();
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(5) << className << ": While changing with URI id=" << uri.value() << ": " << e.what();
        return false;
    }
    return true;
}

void Conversation::save() {
    ORV_LOG(7) << *this << ": Saving existing conversation to the database.";
    orv::db::Executor executor(database.m_conversationSave);
    if (uri)
        executor.bindString("@uriId", uri->value());
    else
        executor.bindNull("@uriId");
    orv::db::bindOptional(executor, "@externalId", externalId);
    orv::db::bindOptional(executor, "@ownerId", ownerId);
    orv::db::bindOptional(executor, "@invitorId", invitorId);
    orv::db::bindOptional(executor, "@channelId", channelId);
    executor.bindBool("@isPrivate", isPrivate).bindBool("@isSubjectDirty", isSubjectDirty);
    executor.bindBool("@isConference", isConference).bindString("@subject", subject).bindInt64("@id", id);
    executor.run();
    if (executor.changes() == 0) {
        ORV_LOG(5) << *this << ": Conversation (id=" << id << ") doesn't exist while trying to save.";
        throw orv::db::db_error("Conversation doesn't exist while saving");
    }
}

void Conversation::setPublic() {
    isPrivate = false;
    initialClosed = false;
    save();
}

void Conversation::setConference() {
    if (isConference) return;
    isConference = true;
    conferenceChanged = true;
    save();
}

bool Conversation::clearHistory() {
    try {
        orv::db::OwnTransaction transaction(database.m_database);
        {
            orv::db::CachedStatement statement(database.m_database,
                                               "delete from TextMessages where ConversationId = @id;");
            orv::db::Executor executor(statement);
            executor.bindInt64("@id", id).run();
        }
        {
            orv::db::CachedStatement statement(
                database.m_database,
                "update Conversations set MessageCount = 0, MessageTimestamp = 0 where ConversationId = @id;");
            orv::db::Executor executor(statement);
            executor.bindInt64("@id", id).run();
        }
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(5) << *this << ": Error clearing Conversation; reason: " << e.what();
        return false;
    }
    messageCount = 0;
    return true;
}

void Conversation::markSubjectClean() {
    isSubjectDirty = false;
    try {
        save();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(4) << *this << ": Failed to mark subject as clean; ignoring; reason: " << e.what();
    }
}

void Conversation::updateSubjectFromRemote(std::string const& newSubject) {
    std::string const cut = detail::cut(newSubject, maxSubjectCharacters);
    if (cut == subject) return;
    ORV_LOG(6) << *this << ": Remote party changed subject; old=\"" << subject << "\"; new=\"" << cut << "\"";
    subject = cut;
    subjectChanged = true;
    isSubjectDirty = false;
}

// ---- limit, insert and identities

void Conversation::enforceMax(db::MasterDb& database) {
    orv::db::Executor executor(database.m_conversationEnforceMax);
    if (executor.requireRow().getUInt64() >= database.m_maxConversations)
        throw orv::db::db_error("Max conversations limit reached");
}

std::string Conversation::randomId(bool upper, std::size_t count) {
    std::uniform_int_distribution<int> letter(0, 25);
    std::string id;
    for (std::size_t i = 0; i < count; ++i)
        id += static_cast<char>((upper ? 'A' : 'a') + letter(orv::random::generator()));
    return id;
}

void Conversation::prv_insert() {
    ORV_LOG(7) << *this << ": Adding new conversation to the database.";
    messageCount = 0;
    messageOrdinal = 0;
    orv::db::CachedStatement statement(
        database.m_database,
        "insert into Conversations (ConversationId, UriId, ExternalId, OwnerId, IsPrivate, InvitorId, ChannelId,\n"
        "  Subject, IsSubjectDirty, IsConference, MessageCount, MessageOrdinal, MessageTimestamp, Timestamp)\n"
        "values (null, @uriId, @externalId, null, 0, null, @channelId, @subject, @isSubjectDirty, @isConference,\n"
        "  @messageCount, @messageOrdinal, 0, @timestamp);");
    orv::db::Executor executor(statement);
    executor.bindString("@uriId", uri->value());
    orv::db::bindOptional(executor, "@externalId", externalId);
    orv::db::bindOptional(executor, "@channelId", channelId);
    executor.bindString("@subject", subject).bindBool("@isSubjectDirty", isSubjectDirty);
    executor.bindBool("@isConference", isConference).bindUInt64("@messageCount", 0);
    executor.bindUInt64("@messageOrdinal", 0).bindUInt("@timestamp", timestamp).run();
    id = database.m_database.lastInsertRowId();
}

// ---- JSON and printing

void Conversation::prv_writeParticipants(orv::json::Object& element) const {
    std::vector<std::unique_ptr<Participant>> participants;
    bool const loaded = Participant::loadAll(database, id, participants);
    if (!loaded) {
        ORV_LOG(3) << *this << ": Error retrieving active participants; emitting an empty list.";
        participants.clear();
    }
    orv::json::Array array = element.beginArray("participants");
    writeUserUris(array, participants);
}

void Conversation::prv_writeCounts(orv::json::Object& element) const {
    std::uint64_t count = 0, ordinal = 0, messageTimestamp = 0;
    try {
        orv::db::Executor executor(database.m_conversationGetCounts);
        executor.bindInt64("@id", id).requireRow();
        count = executor.getUInt64();
        ordinal = executor.getUInt64();
        messageTimestamp = executor.getUInt64();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << *this << ": Error retrieving message count and ordinal values; reason: " << e.what()
                   << "; emitting 0 values in their stead.";
        count = ordinal = messageTimestamp = 0;
    }
    element.addString("numMessages", std::to_string(count));
    element.addString("lastMessage", std::to_string(ordinal));
    element.addString("messageTimestamp", std::to_string(messageTimestamp));
}

void Conversation::writeJson(orv::json::Object& element) const {
    element.addString(uriKey, uri ? uri->text() : std::string());
    element.addBool("isConference", isConference);
    if (ownerId) {
        std::string text;
        try {
            text = Participant::lookupById(database, *ownerId).user->uri().text();
        } catch (orv::db::db_error const& e) {
            ORV_LOG(3) << *this << ": Error retrieving owner participant; reason: " << e.what()
                       << "; emitting empty value in its stead.";
        }
        element.addString("ownerUri", text);
    }
    if (channelId) {
        orv::db::CachedStatement statement(database.m_database,
                                           "select ExternalId, OwnerId from Channels where ChannelId = @id;");
        orv::db::Executor executor(statement);
        executor.bindInt64("@id", *channelId);
        if (!executor.nextRow()) throw not_found("No Channel with id=" + std::to_string(*channelId));
        auto external = executor.getOptionalString();
        auto const owner = executor.getOptionalInt64();
        if (external)
            element.addString("channelId", *external);
        else
            element.addNull("channelId");
        element.addBool("isChannel", true);
        // The UI lists the chats of a channel by its URI, and the owner's apart from a follower's.
        if (external) element.addString("channelUri", Uri(Uri::Type::ChannelExternal, *external).text());
        element.addBool("isChannelOwner", owner && *owner == Profile::userId);
    }
    element.addString("subject", subject);
    prv_writeParticipants(element);
    if (invitorId) {
        std::string text;
        try {
            text = Participant::lookupById(database, *invitorId).user->uri().text();
        } catch (orv::db::db_error const& e) {
            ORV_LOG(3) << *this << ": Error retrieving invitor participant; reason: " << e.what()
                       << "; emitting empty value in its stead.";
        }
        element.addString("invitor", text);
    }
    {
        std::vector<std::unique_ptr<Participant>> initial;
        if (!Participant::loadAllInitial(database, id, initial)) {
            ORV_LOG(3) << *this << ": Error retrieving initial participants; emitting an empty list.";
            initial.clear();
        }
        orv::json::Array array = element.beginArray("initialParticipants");
        writeUserUris(array, initial);
    }
    prv_writeCounts(element);
}

void Conversation::writeChangeJson(orv::json::Object& element) const {
    if (isNew || !(subjectChanged || conferenceChanged || participantsChanged || countsChanged)) {
        writeJson(element);
        return;
    }
    element.addString(uriKey, uri ? uri->text() : std::string());
    if (subjectChanged) element.addString("subject", subject);
    if (conferenceChanged) element.addBool("isConference", isConference);
    if (participantsChanged) prv_writeParticipants(element);
    if (countsChanged) prv_writeCounts(element);
}

std::ostream& operator<<(std::ostream& out, Conversation const& conversation) {
    out << className << "[uri=" << (conversation.uri ? conversation.uri->value() : std::string("<null>"))
        << " ext=" << (conversation.externalId ? *conversation.externalId : std::string("<null>"))
        << " conf=" << boolText(conversation.isConference) << " chan=";
    if (conversation.channelId)
        out << *conversation.channelId;
    else
        out << "<null>";
    return out << "]";
}

std::ostream& operator<<(std::ostream& out, Conversation::ChatType::type type) {
    switch (type) {
    case Conversation::ChatType::Contact: return out << "Contact";
    case Conversation::ChatType::Channel: return out << "Channel";
    }
    return orv::string::printEnumCode(out, type);
}

}  // namespace pav::data
