#include "pavcore/core/data/ConfInviteRequest.h"

#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/Print.h"

#include <ostream>

namespace pav::data {

std::string const ConfInviteRequest::listType = "conferenceInvitation";

namespace {

char const className[] = "pav::data::ConfInviteRequest";
char const* const stateNames[] = {"Pending", "Accepted", "Denied"};
std::string const baseQuery =
    "select   C.ConfInviteRequestId,   C.InvitedUserId,   P.ConversationId,   C.InvitorId,   C.State,"
    "   C.Timestamp from   ConfInviteRequests C   join Participants P     on C.InvitorId = P.ParticipantId";

char const* nameOf(std::int64_t state) { return state >= 0 && state < 3 ? stateNames[state] : nullptr; }

Uri conferenceUriOf(db::MasterDb& database, std::int64_t conversationId) {
    orv::db::CachedStatement statement(database.m_database,
                                       "select UriId from Conversations where ConversationId = @id;");
    orv::db::Executor executor(statement);
    executor.bindInt64("@id", conversationId);
    return Uri(Uri::Type::Conversation, executor.requireRow().getString());
}

}  // namespace

ConfInviteRequest::ConfInviteRequest() = default;
ConfInviteRequest::ConfInviteRequest(ConfInviteRequest&&) noexcept = default;
ConfInviteRequest::~ConfInviteRequest() = default;

std::unique_ptr<ConfInviteRequest> ConfInviteRequest::prv_fromRow(db::MasterDb& database, orv::db::Executor& row) {
    std::unique_ptr<ConfInviteRequest> request(new ConfInviteRequest);
    request->id = row.getInt64();
    std::int64_t const inviteeId = row.getInt64();
    request->conversationId = row.getInt64();
    std::int64_t const invitorId = row.getInt64();
    request->state = static_cast<State::type>(row.getInt64());
    request->timestamp = row.getUInt();
    request->invitee.reset(new User(database, inviteeId));
    request->conferenceUri = conferenceUriOf(database, request->conversationId);
    request->invitor.reset(new Participant(Participant::lookupById(database, invitorId)));
    return request;
}

ConfInviteRequest ConfInviteRequest::create(db::MasterDb& database, Participant const& invitor,
                                            std::unique_ptr<User> invitee) {
    ConfInviteRequest request;
    request.conversationId = invitor.conversationId;
    request.conferenceUri = conferenceUriOf(database, request.conversationId);
    request.invitor.reset(new Participant(Participant::lookupById(database, invitor.id)));
    request.invitee = std::move(invitee);
    request.timestamp = database.m_clock.seconds();
    ORV_LOG(6) << className << ": Creating new request from " << *request.invitor->user << " for " << *request.invitee;
    orv::db::CachedStatement statement(database.m_database,
                                       "insert into ConfInviteRequests (ConfInviteRequestId, InvitorId, InvitedUserId, "
                                       "State, Timestamp) values (null, @invitorId, @invitedUserId, 0, @timestamp);");
    orv::db::Executor executor(statement);
    executor.bindInt64("@invitorId", invitor.id).bindInt64("@invitedUserId", request.invitee->id());
    executor.bindUInt("@timestamp", request.timestamp).run();
    request.id = database.m_database.lastInsertRowId();
    ORV_LOG(6) << request << ":Created new request.";
    return request;
}

ConfInviteRequest ConfInviteRequest::loadById(db::MasterDb& database, std::int64_t wanted) {
    ORV_LOG(6) << className << ": Looking up existing request by id=" << wanted;
    orv::db::CachedStatement statement(database.m_database, baseQuery + " where C.ConfInviteRequestId = @id");
    orv::db::Executor executor(statement);
    executor.bindInt64("@id", wanted);
    if (!executor.nextRow()) throw not_found("ConfInviteRequest not found by id=" + std::to_string(wanted));
    return std::move(*prv_fromRow(database, executor));
}

ConfInviteRequest ConfInviteRequest::setState(db::MasterDb& database, std::int64_t wanted, bool accepted) {
    ConfInviteRequest request = loadById(database, wanted);
    request.state = accepted ? State::Accepted : State::Denied;
    orv::db::CachedStatement statement(database.m_database,
                                       "update ConfInviteRequests set State = @state where ConfInviteRequestId = @id;");
    orv::db::Executor executor(statement);
    executor.bindInt64("@state", request.state).bindInt64("@id", wanted).run();
    return request;
}

bool ConfInviteRequest::loadAll(ListContext const& context, List& requests) {
    db::MasterDb& database = context.database;
    try {
        orv::db::CachedStatement statement(database.m_database, baseQuery + " order by C.ConfInviteRequestId asc");
        orv::db::Executor executor(statement);
        while (executor.nextRow()) requests.push_back(prv_fromRow(database, executor));
        executor.requireDone();
    } catch (orv::db::db_error const&) {
        return false;
    }
    return true;
}

bool ConfInviteRequest::collectForConversation(db::MasterDb& database, std::int64_t conversationId,
                                               std::vector<std::int64_t>& requestIds,
                                               std::vector<std::int64_t>* invitedUserIds) {
    try {
        orv::db::CachedStatement statement(database.m_database, baseQuery + " where P.ConversationId = @id");
        orv::db::Executor executor(statement);
        executor.bindInt64("@id", conversationId);
        while (executor.nextRow()) {
            requestIds.push_back(executor.getInt64());
            std::int64_t const userId = executor.getInt64();
            if (invitedUserIds) invitedUserIds->push_back(userId);
        }
        executor.requireDone();
    } catch (orv::db::db_error const&) {
        return false;
    }
    return true;
}

bool ConfInviteRequest::remove(db::MasterDb& database, std::int64_t wanted, boost::optional<RemovedUri>& removed) {
    try {
        orv::db::OwnTransaction transaction(database.m_database);
        std::int64_t userId = 0;
        {
            orv::db::CachedStatement statement(
                database.m_database, "select InvitedUserId from ConfInviteRequests where ConfInviteRequestId = @id;");
            orv::db::Executor executor(statement);
            executor.bindInt64("@id", wanted);
            if (!executor.nextRow()) return true;
            userId = executor.getInt64();
        }
        orv::db::CachedStatement statement(database.m_database,
                                           "delete from ConfInviteRequests where ConfInviteRequestId = @id;");
        orv::db::Executor executor(statement);
        executor.bindInt64("@id", wanted).run();
        bool const userRemoved = User::removeIfUnreferenced(database, userId);
        transaction.commit();
        if (userRemoved) removed = RemovedUri(User::uriKey, Uri(Uri::Type::User, userId));
    } catch (orv::db::db_error const&) {
        return false;
    }
    return true;
}

bool ConfInviteRequest::removeAllForConversation(db::MasterDb& database, std::int64_t conversationId,
                                                 std::vector<std::int64_t>& removedIds,
                                                 std::vector<RemovedUri>& removedUsers) {
    std::vector<std::int64_t> ids, userIds, deleted;
    if (!collectForConversation(database, conversationId, ids, &userIds)) return false;
    if (ids.empty()) return true;
    try {
        orv::db::OwnTransaction transaction(database.m_database);
        orv::db::CachedStatement statement(
            database.m_database,
            "delete from ConfInviteRequests where InvitorId in (select P.ParticipantId from "
            "Participants P where P.ConversationId = @id);");
        orv::db::Executor executor(statement);
        executor.bindInt64("@id", conversationId).run();
        for (std::int64_t userId : userIds)
            if (User::removeIfUnreferenced(database, userId)) deleted.push_back(userId);
        transaction.commit();
    } catch (orv::db::db_error const&) {
        return false;
    }
    removedIds.insert(removedIds.end(), ids.begin(), ids.end());
    for (std::int64_t userId : deleted) removedUsers.emplace_back(User::uriKey, Uri(Uri::Type::User, userId));
    return true;
}

void ConfInviteRequest::writeJson(orv::json::Object& element) const {
    element.addString("id", std::to_string(id));
    element.addString("conferenceUri", conferenceUri.text());
    element.addString("invitor", invitor->user->uri().text());
    element.addString("invitee", invitee->uri().text());
    if (char const* name = nameOf(state))
        element.addString("status", name);
    else
        element.addNull("status");
    element.addString("timestamp", std::to_string(timestamp));
}

std::ostream& operator<<(std::ostream& out, ConfInviteRequest const& request) {
    out << className << "[id=" << request.id << ", invitor=";
    if (request.invitor && request.invitor->user)
        out << *request.invitor->user;
    else
        out << "<none>";
    out << ", invitee=";
    if (request.invitee)
        out << *request.invitee;
    else
        out << "<none>";
    return out << ", state=" << request.state << "]";
}

std::ostream& operator<<(std::ostream& out, ConfInviteRequest::State::type state) {
    if (char const* name = nameOf(state)) return out << name;
    return orv::string::printEnumCode(out, state);
}

}  // namespace pav::data
