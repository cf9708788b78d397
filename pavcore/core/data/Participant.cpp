#include "pavcore/core/data/Participant.h"

#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Database.h"
#include "runtime/db/Executor.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pin/Pin.h"

#include <ostream>

namespace pav::data {

#define PAV_PARTICIPANT_SELECT                                                                   \
    "select P.ParticipantId, P.UserId, P.ConversationId, P.IsActive, P.IsInitial, P.Timestamp\n" \
    "from Participants P\n"

char const* const Participant::sqlLookupById = PAV_PARTICIPANT_SELECT "where P.ParticipantId = @id;";

char const* const Participant::sqlLookupByUser =
    PAV_PARTICIPANT_SELECT "where P.ConversationId = @convId and P.UserId = @userId;";

// A PIN that no user holds makes the comparison null and leaves every row out.
char const* const Participant::sqlLoadAll = PAV_PARTICIPANT_SELECT
    "where P.ConversationId = @convId and P.UserId != 0 and P.IsActive = 1\n"
    "  and (@omitPin is null or P.UserId != (select UP.UserId from UserPins UP where UP.Pin = @omitPin))\n"
    "order by P.ParticipantId asc;";

char const* const Participant::sqlLoadAllInitial = PAV_PARTICIPANT_SELECT
    "where P.ConversationId = @convId and P.IsInitial = 1 and P.UserId != 0\n"
    "order by P.ParticipantId asc;";

char const* const Participant::sqlEnforceMax = "select count(*) from Participants where ConversationId = @id;";

#undef PAV_PARTICIPANT_SELECT

}  // namespace pav::data

namespace pav::data {

namespace {

char const className[] = "pav::data::Participant";
// The local user's row in Users.
std::int64_t const localUserId = 0;

char const* boolText(bool value) { return value ? "true" : "false"; }

}  // namespace

Participant::Participant(db::MasterDb& database) : database(database) {}
Participant::Participant(Participant&&) noexcept = default;
Participant::~Participant() = default;

void Participant::prv_readRow(orv::db::Executor& row) {
    id = row.getInt64();
    std::int64_t const userId = row.getInt64();
    conversationId = row.getInt64();
    isActive = row.getBool();
    isInitial = row.getBool();
    timestamp = row.getUInt();
    wasActive = isActive;
    if (!user) user.reset(new User(database, userId));
    ORV_LOG(6) << *this << ": Loaded existing participant.";
}

void Participant::prv_setActive(bool active) {
    orv::db::CachedStatement statement(database.m_database,
                                       "update Participants set IsActive = @isActive where ParticipantId = @id;");
    orv::db::Executor executor(statement);
    executor.bindBool("@isActive", active).bindInt64("@id", id).run();
    isActive = active;
}

void Participant::prv_addOrUpdate(bool active, bool updatesPermitted) {
    ORV_LOG(6) << className << ": Constructing participant by " << *user;
    ORV_LOG(6) << className << ": Looking for existing participant by conversationId=" << conversationId << " and "
               << *user;
    bool found = false;
    {
        orv::db::Executor lookup(database.m_participantLookupByUser);
        lookup.bindInt64("@convId", conversationId).bindInt64("@userId", user->id());
        if (lookup.nextRow()) {
            if (!updatesPermitted)
                throw orv::db::db_error("Found existing participant during add when updates not permitted");
            prv_readRow(lookup);
            found = true;
        }
    }
    if (found) {
        if (isActive != active) prv_setActive(active);
        return;
    }
    isNew = true;
    ORV_LOG(6) << className << ": Adding new participant for conversationId=" << conversationId << " and " << *user;
    std::uint64_t count = 0;
    {
        orv::db::Executor counter(database.m_participantEnforceMax);
        count = counter.bindInt64("@id", conversationId).requireRow().getUInt64();
    }
    if (count >= database.m_maxParticipants) throw orv::db::db_error("Max participants limit reached");
    ORV_LOG(6) << className << ": Creating new participant for conversationId=" << conversationId << " and " << *user;
    orv::db::CachedStatement insert(
        database.m_database,
        "insert into Participants (ConversationId, UserId, IsActive, IsInitial, Timestamp)\n"
        "select @convId, @userId, @isActive, @isInitial, @timestamp;");
    orv::db::Executor executor(insert);
    executor.bindInt64("@convId", conversationId).bindInt64("@userId", user->id());
    executor.bindBool("@isActive", isActive).bindBool("@isInitial", isInitial).bindUInt("@timestamp", timestamp);
    executor.run();
    id = database.m_database.lastInsertRowId();
    ORV_LOG(6) << *this << ": Created new participant for " << *user;
}

Participant Participant::addLocalUser(db::MasterDb& database, Conversation const& conversation) {
    Participant participant(database);
    participant.conversationId = conversation.id;
    participant.user.reset(new User(database, localUserId));
    participant.timestamp = database.m_clock.seconds();
    participant.isActive = true;
    participant.wasActive = true;
    ORV_LOG(6) << className << ": Adding/updating local user's participant for " << conversation;
    participant.prv_addOrUpdate(true, true);
    return participant;
}

Participant Participant::addOrUpdate(db::MasterDb& database, Conversation const& conversation, User const& user,
                                     bool isActive) {
    Participant participant(database);
    participant.conversationId = conversation.id;
    participant.user.reset(new User(database, user.id()));
    participant.timestamp = database.m_clock.seconds();
    participant.isInitial = conversation.isNew && !conversation.initialClosed;
    participant.isActive = isActive;
    ORV_LOG(6) << className << ": Adding/updating participant for " << *participant.user << " in " << conversation
               << " with isActive=" << boolText(isActive);
    participant.prv_addOrUpdate(isActive, true);
    return participant;
}

Participant Participant::lookupByUser(db::MasterDb& database, Conversation const& conversation, User const& user) {
    return lookupByUser(database, conversation.id, user.id());
}

Participant Participant::lookupByUser(db::MasterDb& database, std::int64_t conversationId, std::int64_t userId) {
    Participant participant(database);
    participant.user.reset(new User(database, userId));
    ORV_LOG(6) << className << ": Looking up participant by conversationId=" << conversationId << " and "
               << *participant.user;
    orv::db::Executor lookup(database.m_participantLookupByUser);
    lookup.bindInt64("@convId", conversationId).bindInt64("@userId", userId);
    if (!lookup.nextRow())
        throw not_found("No participant found for user in conversation id=" + std::to_string(conversationId));
    participant.prv_readRow(lookup);
    return participant;
}

Participant Participant::lookupById(db::MasterDb& database, std::int64_t id) {
    ORV_LOG(6) << className << ": Looking up participant by id=" << id;
    Participant participant(database);
    orv::db::Executor lookup(database.m_participantLookupById);
    lookup.bindInt64("@id", id);
    if (!lookup.nextRow()) throw orv::db::db_error("No participant found for id=" + std::to_string(id));
    participant.prv_readRow(lookup);
    return participant;
}

Participant Participant::fromUserUri(db::MasterDb& database, Conversation const& conversation, Uri const& uri) {
    Participant participant(database);
    participant.conversationId = conversation.id;
    participant.timestamp = database.m_clock.seconds();
    participant.isNew = true;
    participant.isActive = true;
    ORV_LOG(6) << className << ": Constructing participant by URI=" << uri;
    if (uri.type() != Uri::Type::User) throw orv::db::db_error("Invalid User URI=" + uri.text());
    long long userId = 0;
    try {
        userId = uri.intValue();
    } catch (invalid_uri const& e) {
        throw orv::db::db_error("Invalid User URI=" + uri.text() + "; reason: " + e.what());
    }
    participant.user.reset(new User(database, userId));
    if (!participant.user->contactId()) throw orv::db::db_error("User URI=" + uri.text() + " not a contact");
    participant.prv_addOrUpdate(true, false);
    return participant;
}

namespace {

// A store that fails to read (an I/O error, busy) raises: no caller may take it for a list it can
// do without. Any other error gives false.
template <typename Read>
bool loadList(orv::db::Executor& executor, std::vector<std::unique_ptr<Participant>>& participants, Read read) {
    try {
        while (executor.nextRow()) participants.emplace_back(read());
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        participants.clear();
        if (orv::db::isTransient(e.resultCode())) throw;
        return false;
    }
    return true;
}

}  // namespace

bool Participant::loadAll(db::MasterDb& database, std::int64_t conversationId,
                          std::vector<std::unique_ptr<Participant>>& participants,
                          boost::optional<orv::pin::Pin> const& omitPin) {
    participants.clear();
    ORV_LOG(6) << className << ": Loading all participants for conversationId=" << conversationId;
    try {
        orv::db::Executor executor(database.m_participantLoadAll);
        executor.bindInt64("@convId", conversationId);
        if (omitPin)
            executor.bindString("@omitPin", omitPin->text());
        else
            executor.bindNull("@omitPin");
        return loadList(executor, participants, [&] {
            std::unique_ptr<Participant> participant(new Participant(database));
            participant->prv_readRow(executor);
            return participant;
        });
    } catch (orv::db::db_error const& e) {
        if (orv::db::isTransient(e.resultCode())) throw;
        return false;
    }
}

bool Participant::loadAllInitial(db::MasterDb& database, std::int64_t conversationId,
                                 std::vector<std::unique_ptr<Participant>>& participants) {
    participants.clear();
    ORV_LOG(6) << className << ": Loading all initial participants for conversationId=" << conversationId;
    try {
        orv::db::Executor executor(database.m_participantLoadAllInitial);
        executor.bindInt64("@convId", conversationId);
        return loadList(executor, participants, [&] {
            std::unique_ptr<Participant> participant(new Participant(database));
            participant->prv_readRow(executor);
            return participant;
        });
    } catch (orv::db::db_error const& e) {
        if (orv::db::isTransient(e.resultCode())) throw;
        return false;
    }
}

void Participant::activate() {
    if (!isActive) prv_setActive(true);
}

void Participant::deactivate() {
    if (isActive) prv_setActive(false);
}

std::ostream& operator<<(std::ostream& out, Participant const& participant) {
    out << className << "[id=" << participant.id << ", convId=" << participant.conversationId << ", ";
    if (participant.user)
        out << *participant.user;
    else
        out << "<no user>";
    return out << ", active=" << boolText(participant.isActive) << ", wasActive=" << boolText(participant.wasActive)
               << ", initial=" << boolText(participant.isInitial) << "]";
}

}  // namespace pav::data
