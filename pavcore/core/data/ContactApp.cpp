#include "pavcore/core/data/ContactApp.h"

#include "pavcore/core/data/App.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>

namespace pav::data {

namespace {

char const className[] = "pav::data::ContactApp";

std::string const baseQuery =
    "select   CA.ContactAppId,   C.UserId,   CA.ContactId,   CA.AppId,   CA.AppVersion,   CA.Ppid,   CA.Handle,   "
    "CA.Read,   A.Pcid,   A.BazaarlyId,   A.Name,   A.Vendor from   ContactApps CA   join Contacts C     on "
    "(CA.ContactId = C.ContactId)   join Apps A     on (CA.AppId = A.AppId) ";

}  // namespace

ContactApp::ContactApp(db::MasterDb& database, std::int64_t contactId, std::int64_t pcid, std::string const& appVersion,
                       std::string const& ppid, std::string const& handle)
    : database(&database), contactId(contactId), appVersion(appVersion), ppid(ppid), pcid(pcid), handle(handle) {
    appId = App(database, pcid).appId;
    {
        orv::db::CachedStatement select(database.m_database, "select UserId from Contacts where ContactId = @id;");
        orv::db::Executor executor(select);
        executor.bindInt64("@id", contactId);
        userId = executor.requireRow().getInt64();
    }
    boost::optional<std::int64_t> existing;
    {
        orv::db::CachedStatement select(database.m_database,
                                        " select    ContactAppId,    Read  from    ContactApps  where    ContactId = "
                                        "@contactId    and AppId = @appId");
        orv::db::Executor executor(select);
        executor.bindInt64("@contactId", contactId).bindInt64("@appId", appId);
        if (executor.nextRow()) {
            existing = executor.getInt64();
            read = executor.getBool();
        }
    }
    if (existing) {
        contactAppId = *existing;
        orv::db::CachedStatement update(database.m_database,
                                        "update   ContactApps set   Ppid = @ppid,  AppId = @appId,  Handle = @handle,  "
                                        "AppVersion = @appVersion where   ContactAppId = @id ");
        orv::db::Executor executor(update);
        executor.bindString("@ppid", ppid).bindInt64("@appId", appId).bindString("@handle", handle);
        executor.bindString("@appVersion", appVersion).bindInt64("@id", contactAppId).run();
        return;
    }
    read = false;
    orv::db::CachedStatement insert(database.m_database,
                                    "insert into ContactApps (ContactId,  AppId,  AppVersion,  Ppid,  Handle,  "
                                    "AppBoxVersion,  Read) values  (@contactId,   @appId,   @appVersion,   @ppid,   "
                                    "@handle,   null,   @isRead)");
    orv::db::Executor executor(insert);
    executor.bindInt64("@contactId", contactId).bindInt64("@appId", appId).bindString("@appVersion", appVersion);
    executor.bindString("@ppid", ppid).bindString("@handle", handle).bindBool("@isRead", read).run();
    contactAppId = database.m_database.lastInsertRowId();
}

ContactApp::ContactApp(db::MasterDb& database, std::int64_t contactId, std::int64_t pcid) : database(&database) {
    orv::db::CachedStatement select(database.m_database,
                                    baseQuery + " where   C.ContactId = @contactId and A.Pcid = @pcid");
    orv::db::Executor executor(select);
    executor.bindInt64("@contactId", contactId).bindInt64("@pcid", pcid);
    if (!executor.nextRow())
        throw not_found("Can't load ContactApp for contactId=" + std::to_string(contactId) +
                        " pcid=" + std::to_string(pcid));
    *this = fromRow(database, executor);
}

ContactApp ContactApp::loadByUser(db::MasterDb& database, std::int64_t userId, std::int64_t pcid) {
    User const user(database, userId);
    if (!user.contactId()) {
        ORV_LOG(3) << className << ": Can't load contact app for app PCID=" << pcid << " and userId=" << userId
                   << "; user has no contact.";
        throw not_found("User exists but has no contact");
    }
    return ContactApp(database, *user.contactId(), pcid);
}

ContactApp ContactApp::loadById(db::MasterDb& database, std::int64_t contactAppId) {
    orv::db::CachedStatement select(database.m_database, baseQuery + " where   CA.ContactAppId = @id");
    orv::db::Executor executor(select);
    executor.bindInt64("@id", contactAppId);
    if (!executor.nextRow()) throw not_found("Can't load ContactApp for id=" + std::to_string(contactAppId));
    return fromRow(database, executor);
}

ContactApp ContactApp::fromRow(db::MasterDb& database, orv::db::Executor& row) {
    ContactApp app(database);
    app.contactAppId = row.getInt64();
    app.userId = row.getInt64();
    app.contactId = row.getInt64();
    app.appId = row.getInt64();
    app.appVersion = row.getString();
    app.ppid = row.getString();
    app.handle = row.getString();
    app.read = row.getBool();
    app.pcid = row.getInt64();
    return app;
}

bool ContactApp::exists(db::MasterDb& database, boost::optional<std::int64_t> const& contactId,
                        boost::optional<std::int64_t> const& pcid) {
    if (!contactId && !pcid) return false;
    try {
        orv::db::CachedStatement select(database.m_database,
                                        "select   1 from   ContactApps where   (@contactId is null or   ContactId = "
                                        "@contactId)   and (@pcid is null or AppId =   (select A.AppId from Apps A     "
                                        "where A.Pcid = @pcid))");
        orv::db::Executor executor(select);
        orv::db::bindOptional(executor, "@contactId", contactId);
        orv::db::bindOptional(executor, "@pcid", pcid);
        return executor.nextRow();
    } catch (orv::db::db_error const&) {
        return false;
    }
}

bool ContactApp::loadAll(db::MasterDb& database, List& apps, boost::optional<std::int64_t> const& contactId,
                         boost::optional<std::int64_t> const& pcid) {
    apps.clear();
    try {
        orv::db::CachedStatement select(database.m_database,
                                        baseQuery +
                                            " where  (@contactId is null or C.ContactId = @contactId) and (@pcid "
                                            "is null or A.Pcid = @pcid)");
        orv::db::Executor executor(select);
        orv::db::bindOptional(executor, "@contactId", contactId);
        orv::db::bindOptional(executor, "@pcid", pcid);
        while (executor.nextRow()) apps.emplace_back(new ContactApp(fromRow(database, executor)));
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::loadAll(): Error retrieving ContactApp:" << e.what();
        return false;
    }
    return true;
}

bool ContactApp::remove(db::MasterDb& database, std::int64_t contactId, std::vector<std::int64_t>& pcids,
                        std::vector<RemovedUri>& removedBoxes, std::vector<RemovedUri>& removedItems,
                        boost::optional<std::int64_t> const& pcid) {
    pcids.clear();
    removedBoxes.clear();
    removedItems.clear();
    try {
        std::vector<std::int64_t> contactAppIds;
        {
            orv::db::CachedStatement select(database.m_database,
                                            "select   A.Pcid,   C.ContactAppId,   C.AppBoxVersion from   ContactApps C "
                                            "join Apps A on (C.AppId = A.AppId) where  C.ContactId = @contactId  and "
                                            "(@pcid is null or A.Pcid = @pcid)");
            orv::db::Executor executor(select);
            executor.bindInt64("@contactId", contactId);
            orv::db::bindOptional(executor, "@pcid", pcid);
            while (executor.nextRow()) {
                pcids.push_back(executor.getInt64());
                std::int64_t const contactAppId = executor.getInt64();
                contactAppIds.push_back(contactAppId);
                if (executor.getOptionalUInt64())
                    removedBoxes.emplace_back("boxId", Uri(Uri::Type::ContactAppBox, contactAppId));
            }
            executor.requireDone();
        }
        orv::db::CachedStatement items(
            database.m_database,
            " select   I.ContactAppBoxItemId from  ContactAppBoxItems I  where I.ContactAppId = "
            "@contactAppId");
        for (std::int64_t const contactAppId : contactAppIds) {
            orv::db::Executor executor(items);
            executor.bindInt64("@contactAppId", contactAppId);
            while (executor.nextRow())
                removedItems.emplace_back("itemId", Uri(Uri::Type::ContactAppBoxItem, executor.getInt64()));
            executor.requireDone();
        }
        orv::db::CachedStatement remove(
            database.m_database,
            "delete from  ContactApps where   ContactId = @contactId   and (@pcid is null or "
            "AppId =   (select A.AppId from Apps A   where A.Pcid = @pcid))");
        orv::db::Executor executor(remove);
        executor.bindInt64("@contactId", contactId);
        orv::db::bindOptional(executor, "@pcid", pcid);
        executor.run();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::remove(): Error removing ContactApps: " << e.what();
        return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, ContactApp const& app) {
    return out << className << "[Id=" << app.contactAppId << " ContactId=" << app.contactId << " Pcid=" << app.pcid
               << "]";
}

}  // namespace pav::data
