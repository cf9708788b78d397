#include "pavcore/core/data/ProfileApp.h"

#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/Print.h"

#include <ostream>

namespace pav::data {

std::string const ProfileApp::registeredCondition =
    "where P.PavServerRegStatus = 0  and P.AppId is not null   and A.Pcid != 0   and P.AppInstanceId != 0   and "
    "P.Ppid != ''  and P.Handle != ''  and (P.PlatformAccessExpiry is null        or P.PlatformAccessExpiry = 0     "
    "   or P.PlatformAccessExpiry > @now)";

namespace {

char const className[] = "pav::data::ProfileApp";

std::string const baseQuery =
    "select  P.ProfileAppId,  P.AppId,  P.AppVersion,  P.Uuid,  P.AppInstanceId,  P.PackageId,  "
    "P.PlatformAccessExpiry,  P.PavServerRegStatus,  P.Ppid,  P.Handle,  P.Gid,  P.Dname,  "
    "P.LastAppBoxItemExternalId,  P.IsOrvInternalApp,  P.ApiType,  P.Read,  A.Pcid,  A.BazaarlyId,  A.Name,  "
    "A.Vendor from   ProfileApps P left outer join Apps A on (P.AppId = A.AppId) ";

void bindNow(db::MasterDb& database, orv::db::Executor& executor) {
    executor.bindInt64("@now", database.m_clock.seconds());
}

template <typename Bind>
ProfileApp loadOne(db::MasterDb& database, std::string const& condition, Bind bind, std::string const& notFound) {
    orv::db::CachedStatement select(database.m_database, baseQuery + condition);
    orv::db::Executor executor(select);
    bind(executor);
    if (!executor.nextRow()) throw not_found(notFound);
    return ProfileApp::fromRow(database, executor);
}

}  // namespace

ProfileApp::ProfileApp(db::MasterDb& database, std::int64_t appId, std::int32_t gid, std::string const& dname,
                       std::string const& appVersion, std::string const& uuid, std::string const& packageId,
                       bool isInternal)
    : database(&database),
      appId(appId),
      appVersion(appVersion),
      uuid(uuid),
      packageId(packageId),
      gid(gid),
      dname(dname),
      isInternal(isInternal) {
    if (count(database) >= database.m_maxRegisteredApps) throw orv::db::db_error("Max registered apps limit reached");
    orv::db::CachedStatement insert(
        database.m_database,
        "insert into ProfileApps   (AppId,   Uuid,   AppVersion,   AppInstanceId,   PackageId,   Ppid,   Handle,   "
        "Gid,   Dname,   AppBoxVersion,   LastAppBoxItemExternalId,   IsOrvInternalApp,   ApiType,   Read) values   "
        "(@appid,   @uuid,   @appVersion,   @appInstanceId,   @packageId,   @ppid,   @handle,   @gid,   @dname,   "
        "null,   0,   @isInternal,   @apiType,   @isRead)");
    orv::db::Executor executor(insert);
    executor.bindInt64("@appid", appId).bindString("@uuid", uuid).bindString("@appVersion", appVersion);
    executor.bindInt64("@appInstanceId", appInstanceId).bindString("@packageId", packageId);
    executor.bindString("@ppid", ppid).bindString("@handle", handle).bindInt("@gid", gid);
    executor.bindString("@dname", dname).bindBool("@isInternal", isInternal).bindNull("@apiType");
    executor.bindBool("@isRead", read).run();
    profileAppId = database.m_database.lastInsertRowId();
}

ProfileApp::ProfileApp(db::MasterDb& database, std::int64_t pcid)
    : ProfileApp(loadOne(
          database, " where A.Pcid = @pcid", [pcid](orv::db::Executor& e) { e.bindInt64("@pcid", pcid); },
          "Can not load ProfileApp pcid=" + std::to_string(pcid))) {}

ProfileApp ProfileApp::fromRow(db::MasterDb& database, orv::db::Executor& row) {
    ProfileApp app(database);
    app.profileAppId = row.getInt64();
    app.appId = row.getInt64();
    app.appVersion = row.getString();
    app.uuid = row.getString();
    app.appInstanceId = row.getInt64();
    app.packageId = row.getString();
    app.platformAccessExpiry = row.getOptionalInt64();
    if (auto status = row.getOptionalInt()) app.serverRegStatus = static_cast<PavServerRegStatus::type>(*status);
    app.ppid = row.getString();
    app.handle = row.getString();
    app.gid = row.getInt();
    app.dname = row.getString();
    app.lastAppBoxItemExternalId = row.getUInt();
    app.isInternal = row.getBool();
    app.apiType = row.getOptionalString();
    app.read = row.getBool();
    app.pcid = row.getOptionalInt64().value_or(0);
    app.bazaarlyId = row.getOptionalString();
    app.name = row.getOptionalString().value_or("");
    app.vendor = row.getOptionalString().value_or("");
    return app;
}

ProfileApp ProfileApp::loadByDname(db::MasterDb& database, std::string const& dname) {
    return loadOne(
        database, "where P.Dname = @dname", [&dname](orv::db::Executor& e) { e.bindString("@dname", dname); },
        "dname=" + dname);
}

ProfileApp ProfileApp::loadByGid(db::MasterDb& database, std::int32_t gid) {
    return loadOne(
        database, "where P.Gid = @gid", [gid](orv::db::Executor& e) { e.bindInt("@gid", gid); },
        "gid=" + std::to_string(gid));
}

ProfileApp ProfileApp::loadByPpid(db::MasterDb& database, std::string const& ppid) {
    return loadOne(
        database, " where P.Ppid = @ppid", [&ppid](orv::db::Executor& e) { e.bindString("@ppid", ppid); },
        "ppid=" + ppid);
}

std::int64_t ProfileApp::count(db::MasterDb& database) {
    orv::db::CachedStatement select(database.m_database, "select count(*) from ProfileApps");
    orv::db::Executor executor(select);
    return executor.requireRow().getInt64();
}

bool ProfileApp::exists(db::MasterDb& database, boost::optional<std::int64_t> const& pcid,
                        boost::optional<std::int32_t> const& gid) {
    if (!pcid && !gid) return false;
    try {
        orv::db::CachedStatement select(
            database.m_database,
            "select   1 from  ProfileApps P  left outer join Apps A on (P.AppId = A.AppId) where  "
            "(@pcid is null or A.Pcid = @pcid) and  (@gid is null or P.Gid = @gid)");
        orv::db::Executor executor(select);
        orv::db::bindOptional(executor, "@pcid", pcid);
        orv::db::bindOptional(executor, "@gid", gid);
        return executor.nextRow();
    } catch (orv::db::db_error const&) {
        return false;
    }
}

bool ProfileApp::isRegistered(db::MasterDb& database, std::string const& dname) {
    try {
        orv::db::CachedStatement select(database.m_database,
                                        "select 1 from ProfileApps P join Apps A   on (P.AppId = "
                                        "A.AppId) " +
                                            registeredCondition + "  and P.Dname = @dname");
        orv::db::Executor executor(select);
        bindNow(database, executor);
        executor.bindString("@dname", dname);
        return executor.nextRow();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Could not determine if registration was successful for dname=" << dname << ": "
                   << e.what();
        return false;
    }
}

bool ProfileApp::isAccessAllowed(db::MasterDb& database, Filter const& filter, std::int64_t pcid) {
    try {
        ProfileApp const app(database, pcid);
        if (!filter(app.dname)) return false;
        orv::db::CachedStatement select(database.m_database,
                                        "select  1 from   ProfileApps P join Apps A on (P.AppId = "
                                        "A.AppId) " +
                                            registeredCondition + "  and A.Pcid = @pcid");
        orv::db::Executor executor(select);
        bindNow(database, executor);
        executor.bindInt64("@pcid", pcid);
        return executor.nextRow();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::isAccessAllowed: Error checking access for pcid=" << pcid << ": " << e.what();
        return false;
    }
}

bool ProfileApp::loadAll(db::MasterDb& database, Filter const& filter, List& apps) {
    apps.clear();
    try {
        orv::db::CachedStatement select(database.m_database, baseQuery + registeredCondition);
        orv::db::Executor executor(select);
        bindNow(database, executor);
        while (executor.nextRow()) {
            std::unique_ptr<ProfileApp> app(new ProfileApp(fromRow(database, executor)));
            if (filter(app->dname)) apps.push_back(std::move(app));
        }
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::loadAll(): Error retrieving apps: " << e.what();
        return false;
    }
    return true;
}

bool ProfileApp::loadAllConfirmedOrRejected(db::MasterDb& database, List& apps) {
    apps.clear();
    try {
        // Either verdict, and in both cases only rows that name an application.
        orv::db::CachedStatement select(database.m_database,
                                        baseQuery +
                                            "where (P.PavServerRegStatus = 0  or P.PavServerRegStatus = 1)  and "
                                            "P.AppId is not null   and A.Pcid != 0 ");
        orv::db::Executor executor(select);
        while (executor.nextRow()) apps.emplace_back(new ProfileApp(fromRow(database, executor)));
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::loadAll(): Error retrieving confirmed or rejected apps: " << e.what();
        return false;
    }
    return true;
}

bool ProfileApp::loadAllFromGids(db::MasterDb& database, std::set<std::int32_t> const& gids, List& apps) {
    apps.clear();
    try {
        orv::db::CachedStatement select(database.m_database, baseQuery + " where P.Gid = @gid");
        for (std::int32_t const gid : gids) {
            orv::db::Executor executor(select);
            executor.bindInt("@gid", gid);
            if (executor.nextRow()) {
                apps.emplace_back(new ProfileApp(fromRow(database, executor)));
                if (executor.nextRow()) {
                    ORV_LOG(2) << className << "::loadAllFromGids: Too many apps with gid " << gid;
                    return false;
                }
                executor.requireDone();
            } else {
                try {
                    executor.requireDone();
                } catch (orv::db::db_error const&) {
                    ORV_LOG(5) << className << "::loadAllFromGids: Error loading from db " << gid;
                    return false;
                }
                ORV_LOG(5) << className << "::loadAllFromGids: No apps with gid " << gid;
            }
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::loadAllFromGids: Error retrieving apps: " << e.what();
        return false;
    }
    return true;
}

bool ProfileApp::loadAllGids(db::MasterDb& database, std::set<std::int32_t>& gids) {
    gids.clear();
    try {
        orv::db::CachedStatement select(database.m_database, "select  P.Gid from   ProfileApps P");
        orv::db::Executor executor(select);
        while (executor.nextRow()) gids.insert(executor.getInt());
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::loadAllGids: Error retrieving gids: " << e.what();
        return false;
    }
    return true;
}

bool ProfileApp::update(db::MasterDb& database, Update const& update) {
    try {
        orv::db::CachedStatement statement(
            database.m_database,
            "update ProfileApps set   AppVersion =     coalesce(@appVersion, AppVersion),  AppInstanceId =     "
            "coalesce(@appInstanceId, AppInstanceId),  PlatformAccessExpiry =     coalesce(@platformAccessExpiry, "
            "PlatformAccessExpiry),  PavServerRegStatus =     coalesce(@pavServerRegStatus, PavServerRegStatus),  Ppid "
            "=     coalesce(@ppid, Ppid),  Handle =     coalesce(@handle, Handle),  AppBoxVersion =     "
            "coalesce(@appBoxVersion, AppBoxVersion),  LastAppBoxItemExternalId =     "
            "coalesce(@lastAppBoxItemExternalId, LastAppBoxItemExternalId),  ApiType =     coalesce(@apiType, "
            "ApiType) where Dname = @dname");
        orv::db::Executor executor(statement);
        orv::db::bindOptional(executor, "@appVersion", update.appVersion);
        orv::db::bindOptional(executor, "@appInstanceId", update.appInstanceId);
        orv::db::bindOptional(executor, "@platformAccessExpiry", update.platformAccessExpiry);
        if (update.serverRegStatus)
            executor.bindInt("@pavServerRegStatus", *update.serverRegStatus, "PavServerRegStatus");
        else
            executor.bindNull("@pavServerRegStatus");
        orv::db::bindOptional(executor, "@ppid", update.ppid);
        orv::db::bindOptional(executor, "@handle", update.handle);
        if (update.appBoxVersion)
            executor.bindUInt64("@appBoxVersion", *update.appBoxVersion);
        else
            executor.bindNull("@appBoxVersion");
        orv::db::bindOptional(executor, "@lastAppBoxItemExternalId", update.lastAppBoxItemExternalId);
        orv::db::bindOptional(executor, "@apiType", update.apiType);
        executor.bindString("@dname", update.dname).run();
        if (executor.changes() == 1) return true;
        ORV_LOG(2) << className << ": Error updating profile app for dname=" << update.dname
                   << "; profile app not found";
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error updating profile app for dname=" << update.dname
                   << "; profile app not found";
    }
    return false;
}

void ProfileApp::remove(db::MasterDb& database, List const& apps) {
    if (apps.empty()) return;
    orv::db::OwnTransaction transaction(database.m_database);
    orv::db::CachedStatement statement(database.m_database,
                                       "delete from ProfileApps where ProfileAppId = @profileAppId");
    for (auto const& app : apps) {
        orv::db::Executor executor(statement);
        executor.bindInt64("@profileAppId", app->profileAppId).run();
    }
    transaction.commit();
}

bool ProfileApp::remove(db::MasterDb& database, std::int64_t profileAppId) {
    try {
        orv::db::CachedStatement statement(database.m_database,
                                           "delete from  ProfileApps where   ProfileAppId = @profileAppId");
        orv::db::Executor executor(statement);
        executor.bindInt64("@profileAppId", profileAppId).run();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::remove(): Error removing ProfileApp: " << e.what();
        return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, ProfileApp const& app) {
    return out << className << "[gid=" << app.gid << " appId=" << app.appId << " name=" << app.name
               << " pcid=" << app.pcid << "]";
}

std::ostream& operator<<(std::ostream& out, ProfileApp::PavServerRegStatus::type status) {
    switch (status) {
    case ProfileApp::PavServerRegStatus::Confirmed: return out << "Confirmed";
    case ProfileApp::PavServerRegStatus::Rejected: return out << "Rejected";
    case ProfileApp::PavServerRegStatus::Expired: return out << "Expired";
    case ProfileApp::PavServerRegStatus::MaximumUsersReached: return out << "MaximumUsersReached";
    }
    return orv::string::printEnumCode(out, status);
}

}  // namespace pav::data
