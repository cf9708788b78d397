#include "pavcore/core/data/DownloadInvitation.h"

#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>

namespace pav::data {

std::string const DownloadInvitation::listType = "tpaDownloadInvitation";
std::string const DownloadInvitation::uriKey = "id";

namespace {

char const className[] = "pav::data::DownloadInvitation";

std::string const baseQuery =
    "select   DI.DownloadInvitationId,   C.UserId,   A.Pcid,   DI.Timestamp,   DI.Incoming,   DI.IsRead from   "
    "DownloadInvitations DI   join Apps A     on (DI.AppId = A.AppId)   join Contacts C     on (DI.ContactId = "
    "C.ContactId) ";

}  // namespace

DownloadInvitation DownloadInvitation::prv_fromRow(db::MasterDb& database, orv::db::Executor& row) {
    DownloadInvitation invitation(database);
    invitation.id = row.getInt64();
    invitation.uri = Uri(Uri::Type::DownloadInvitation, invitation.id);
    invitation.userId = row.getInt64();
    invitation.userUri = Uri(Uri::Type::User, invitation.userId);
    invitation.pcid = row.getInt64();
    invitation.timestamp = row.getUInt64();
    invitation.incoming = row.getBool();
    invitation.read = row.getBool();
    return invitation;
}

DownloadInvitation DownloadInvitation::create(db::MasterDb& database, std::int64_t contactId, std::int64_t pcid,
                                              bool incoming) {
    DownloadInvitation invitation(database);
    invitation.pcid = pcid;
    invitation.incoming = incoming;
    invitation.read = !incoming;
    invitation.timestamp = database.m_clock.seconds();
    {
        orv::db::CachedStatement select(database.m_database,
                                        "select UserId from Contacts where ContactId = @contactId");
        orv::db::Executor executor(select);
        executor.bindInt64("@contactId", contactId);
        if (!executor.nextRow())
            throw orv::db::db_error("Error loading User for contactId=" + std::to_string(contactId));
        invitation.userId = executor.getInt64();
        invitation.userUri = Uri(Uri::Type::User, invitation.userId);
    }
    orv::db::CachedStatement insert(
        database.m_database,
        "insert into DownloadInvitations   (ContactId, AppId, Timestamp, Incoming, IsRead) "
        "select   @contactId, A.AppId, @timestamp, @incoming, @isRead from   Apps A where   "
        "A.Pcid = @pcid");
    orv::db::Executor executor(insert);
    executor.bindInt64("@contactId", contactId).bindUInt64("@timestamp", invitation.timestamp);
    executor.bindBool("@incoming", incoming).bindBool("@isRead", invitation.read).bindInt64("@pcid", pcid).run();
    if (executor.changes() == 0)
        throw orv::db::db_error("Error inserting DownloadInvitation for unknown pcid=" + std::to_string(pcid));
    invitation.id = database.m_database.lastInsertRowId();
    invitation.uri = Uri(Uri::Type::DownloadInvitation, invitation.id);
    return invitation;
}

DownloadInvitation DownloadInvitation::load(db::MasterDb& database, std::int64_t id) {
    orv::db::CachedStatement select(database.m_database, baseQuery + "where   DI.DownloadInvitationId = @id");
    orv::db::Executor executor(select);
    executor.bindInt64("@id", id);
    if (!executor.nextRow()) throw orv::db::db_error("Error loading DownloadInvitation with id=" + std::to_string(id));
    return prv_fromRow(database, executor);
}

DownloadInvitation DownloadInvitation::fromElement(ListContext const& context,
                                                   orv::json::parser::Object const& element) {
    db::MasterDb& database = context.database;
    std::int64_t id = 0;
    try {
        id = Uri(element, uriKey, Uri::Type::DownloadInvitation).intValue();
    } catch (invalid_uri const& e) {
        throw orv::json::parser::exception(std::string("Error retrieving DownloadInvitation: ") + e.what());
    }
    return load(database, id);
}

bool DownloadInvitation::loadAll(ListContext const& context, List& invitations) {
    db::MasterDb& database = context.database;
    invitations.clear();
    try {
        orv::db::CachedStatement select(database.m_database, baseQuery + "where   DI.Incoming = 1");
        orv::db::Executor executor(select);
        while (executor.nextRow()) invitations.emplace_back(new DownloadInvitation(prv_fromRow(database, executor)));
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::loadAll: Error retrieving DownloadInvitation: " << e.what();
        return false;
    }
    return true;
}

bool DownloadInvitation::applyListChange(ListContext const& context, orv::json::parser::Object const& element) {
    db::MasterDb& database = context.database;
    bool const read = element.get("read").asScalar().asBool();
    try {
        std::int64_t const id = Uri(element, uriKey, Uri::Type::DownloadInvitation).intValue();
        orv::db::CachedStatement update(
            database.m_database,
            "update   DownloadInvitations set   IsRead = @isRead where   DownloadInvitationId = "
            "@id");
        orv::db::Executor executor(update);
        executor.bindBool("@isRead", read).bindInt64("@id", id).run();
        return executor.changes() > 0;
    } catch (invalid_uri const& e) {
        ORV_LOG(2) << className << ": Error updating invitation: " << e.what();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error updating invitation: " << e.what();
    }
    return false;
}

bool DownloadInvitation::remove(db::MasterDb& database, std::int64_t id) {
    try {
        orv::db::CachedStatement statement(database.m_database,
                                           "delete from   DownloadInvitations where   DownloadInvitationId = @id");
        orv::db::Executor executor(statement);
        executor.bindInt64("@id", id).run();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::remove(): Error removing DownloadInvitation with Id=" << id << ": " << e.what();
        return false;
    }
    return true;
}

bool DownloadInvitation::remove(db::MasterDb& database, std::int64_t pcid, std::vector<RemovedUri>& removed) {
    try {
        std::vector<RemovedUri> found;
        {
            orv::db::CachedStatement select(
                database.m_database,
                "select   DI.DownloadInvitationId from   DownloadInvitations DI   join Apps A     "
                "on (DI.AppId = A.AppId) where   DI.Incoming = 1   and A.Pcid = @pcid");
            orv::db::Executor executor(select);
            executor.bindInt64("@pcid", pcid);
            while (executor.nextRow())
                found.emplace_back(uriKey, Uri(Uri::Type::DownloadInvitation, executor.getInt64()));
            executor.requireDone();
        }
        orv::db::CachedStatement statement(database.m_database,
                                           "delete from   DownloadInvitations where   Incoming = 1   and AppId in     "
                                           "(select AppId from Apps where Pcid = @pcid)");
        orv::db::Executor executor(statement);
        executor.bindInt64("@pcid", pcid).run();
        removed.insert(removed.end(), found.begin(), found.end());
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::remove(): Error removing incoming invitations for pcid=" << pcid << ": "
                   << e.what();
        return false;
    }
    return true;
}

bool DownloadInvitation::remove(db::MasterDb& database, std::int64_t contactId, std::vector<std::int64_t>& pcids) {
    pcids.clear();
    try {
        {
            orv::db::CachedStatement select(
                database.m_database,
                "select   A.Pcid from   DownloadInvitations DI   join Apps A     on (DI.AppId = "
                "A.AppId) where   DI.Incoming = 0   and DI.ContactId = @contactId");
            orv::db::Executor executor(select);
            executor.bindInt64("@contactId", contactId);
            while (executor.nextRow()) pcids.push_back(executor.getInt64());
            executor.requireDone();
        }
        orv::db::CachedStatement statement(database.m_database,
                                           "delete from   DownloadInvitations where   Incoming = 0   and ContactId = "
                                           "@contactId");
        orv::db::Executor executor(statement);
        executor.bindInt64("@contactId", contactId).run();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::remove(): Error removing outgoing DownloadInvitation for contactId=" << contactId
                   << ": " << e.what();
        return false;
    }
    return true;
}

void DownloadInvitation::writeJson(orv::json::Object& element) const {
    element.addString("status", "Pending");
    element.addQuoted("timestamp", timestamp);
    element.addString("tpaUri", Uri(Uri::Type::Application, pcid).text());
    element.addString("id", uri.text());
    element.addString("userUri", userUri.text());
    element.addBool("read", read);
}

std::ostream& operator<<(std::ostream& out, DownloadInvitation const& invitation) {
    return out << className << "[id=" << invitation.id << ", userId=" << invitation.userUri
               << ", pcid=" << invitation.pcid << ", incoming=" << (invitation.incoming ? "true" : "false") << "]";
}

}  // namespace pav::data
