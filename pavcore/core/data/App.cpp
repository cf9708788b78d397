#include "pavcore/core/data/App.h"

#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>

namespace pav::data {

std::string const App::listType = "tpa";
std::string const App::Update::listType = "tpa";

namespace {

char const className[] = "pav::data::App";

std::string const plainQuery =
    "select   AppId,  Pcid,  Name,  Vendor,  BazaarlyId,  IconHash,  IsDownloadInvitationIgnored from   Apps ";
std::string const joinedQuery =
    "select A.Pcid, A.Name, A.Vendor, P.Gid,  coalesce(P.IsOrvInternalApp, 0), A.IsDownloadInvitationIgnored, "
    "A.IconHash,  A.BazaarlyId from Apps A left join ProfileApps P on (A.AppId = P.AppId)";

// Nothing refers to an application any more; NULLs in the referring columns keep nothing.
char const removeUnusedSql[] =
    "delete from Apps where"
    " Pcid not in (select PersonalMessagePcid from Contacts where PersonalMessagePcid is not null)"
    " and AppId not in (select AppId from DownloadInvitations where AppId is not null)"
    " and AppId not in (select AppId from RecentUpdates where AppId is not null)"
    " and AppId not in (select AppId from ContactApps where AppId is not null)"
    " and AppId not in (select AppId from ProfileApps where AppId is not null)"
    " and AppId not in (select PersonalMessageAppId from Profile where PersonalMessageAppId is not null)";

std::string applicationUri(std::int64_t pcid) { return Uri(Uri::Type::Application, pcid).text(); }

bool selectsRow(db::MasterDb& database, char const* sql, std::int64_t pcid) {
    orv::db::CachedStatement select(database.m_database, sql);
    orv::db::Executor executor(select);
    executor.bindInt64("@pcid", pcid);
    return executor.nextRow();
}

template <typename Tag>
bool loadList(db::MasterDb& database, std::string const& sql, std::vector<std::unique_ptr<App>>& apps,
              char const* what) {
    apps.clear();
    try {
        orv::db::CachedStatement select(database.m_database, sql);
        orv::db::Executor executor(select);
        while (executor.nextRow()) apps.emplace_back(new App(App::fromRow(database, executor, Tag())));
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::loadAll: Error retrieving " << what << ": " << e.what();
        return false;
    }
    return true;
}

}  // namespace

App::App(db::MasterDb& database, std::int64_t pcid, std::string const& name, std::string const& vendor,
         bool isDownloadInvitationIgnored, boost::optional<std::string> const& bazaarlyId)
    : database(&database),
      pcid(pcid),
      name(name),
      vendor(vendor),
      bazaarlyId(bazaarlyId),
      isDownloadInvitationIgnored(isDownloadInvitationIgnored) {
    orv::db::CachedStatement insert(
        database.m_database,
        "insert into Apps  (Pcid,  Name,   Vendor,  BazaarlyId,  IsDownloadInvitationIgnored) "
        "values  (@pcid,   @appName,   @appVendor,   @bazaarlyId,   "
        "@isDownloadInvitationIgnored)");
    orv::db::Executor executor(insert);
    executor.bindInt64("@pcid", pcid).bindString("@appName", name).bindString("@appVendor", vendor);
    orv::db::bindOptional(executor, "@bazaarlyId", bazaarlyId);
    executor.bindBool("@isDownloadInvitationIgnored", isDownloadInvitationIgnored).run();
    appId = database.m_database.lastInsertRowId();
}

App::App(db::MasterDb& database, std::int64_t pcid) : database(&database) {
    orv::db::CachedStatement select(database.m_database, plainQuery + " where Pcid = @pcid");
    orv::db::Executor executor(select);
    executor.bindInt64("@pcid", pcid);
    if (!executor.nextRow()) throw not_found("Can't load App for pcid=" + std::to_string(pcid));
    *this = fromRow(database, executor, Plain());
}

App App::fromRow(db::MasterDb& database, orv::db::Executor& row, Plain) {
    App app(database);
    app.appId = row.getInt64();
    app.pcid = row.getInt64();
    app.name = row.getString();
    app.vendor = row.getString();
    app.bazaarlyId = row.getOptionalString();
    app.iconHash = row.getOptionalString();
    app.isDownloadInvitationIgnored = row.getBool();
    return app;
}

App App::fromRow(db::MasterDb& database, orv::db::Executor& row, Joined) {
    App app(database);
    app.pcid = row.getInt64();
    app.name = row.getString();
    app.vendor = row.getString();
    app.gid = row.getOptionalInt();
    app.isInternal = row.getBool();
    app.isDownloadInvitationIgnored = row.getBool();
    app.iconHash = row.getOptionalString();
    app.bazaarlyId = row.getOptionalString();
    return app;
}

App App::loadJoined(db::MasterDb& database, std::int64_t pcid) {
    orv::db::CachedStatement select(database.m_database, joinedQuery + " where Pcid = @pcid");
    orv::db::Executor executor(select);
    executor.bindInt64("@pcid", pcid);
    if (!executor.nextRow()) throw not_found("Can't load App for pcid=" + std::to_string(pcid));
    return fromRow(database, executor, Joined());
}

App App::loadById(db::MasterDb& database, std::int64_t appId) {
    orv::db::CachedStatement select(database.m_database, plainQuery + " where AppId = @id");
    orv::db::Executor executor(select);
    executor.bindInt64("@id", appId);
    if (!executor.nextRow()) throw not_found("Can't load App for AppId=" + std::to_string(appId));
    return fromRow(database, executor, Plain());
}

bool App::exists(db::MasterDb& database, std::int64_t pcid) {
    try {
        return selectsRow(database, "select  1  from  Apps A where  A.Pcid = @pcid", pcid);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::exists(): Error retrieving App for pcid=" << pcid << ": " << e.what();
        return false;
    }
}

bool App::ignoredForDownloadInvitations(db::MasterDb& database, std::int64_t pcid) {
    try {
        return selectsRow(database,
                          "select  1  from  Apps A where  A.Pcid = @pcid and  A.IsDownloadInvitationIgnored = 1", pcid);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::ignoredForDownloadInvitations(): Error retrieving App for pcid=" << pcid << ": "
                   << e.what();
        return false;
    }
}

bool App::update(db::MasterDb& database, Update const& update) {
    try {
        orv::db::CachedStatement statement(
            database.m_database,
            "update   Apps set  Name = coalesce(@name, Name),  Vendor = coalesce(@vendor, Vendor),  BazaarlyId = "
            "coalesce(@bazaarlyId, BazaarlyId),  IsDownloadInvitationIgnored = coalesce(@isDownloadInvitationIgnored, "
            "IsDownloadInvitationIgnored) where  Pcid = @pcid");
        orv::db::Executor executor(statement);
        orv::db::bindOptional(executor, "@name", update.name);
        orv::db::bindOptional(executor, "@vendor", update.vendor);
        orv::db::bindOptional(executor, "@bazaarlyId", update.bazaarlyId);
        orv::db::bindOptional(executor, "@isDownloadInvitationIgnored", update.isDownloadInvitationIgnored);
        executor.bindInt64("@pcid", update.pcid).run();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::update(): Error updating App with pcid=" << update.pcid << ": " << e.what();
        return false;
    }
    return true;
}

bool App::change(ListContext const& context, orv::json::parser::Object const& object) {
    db::MasterDb& database = context.database;
    std::int64_t const pcid = object.get("pcid").asScalar().asInt64();
    auto ignore = object.find("ignoreDownload");
    if (ignore == object.end()) return true;
    Update change(pcid);
    change.isDownloadInvitationIgnored = ignore->value->asScalar().asBool();
    if (!update(database, change)) {
        ORV_LOG(2) << className << "::change(): Error updating App with pcid=" << pcid;
        return false;
    }
    return true;
}

bool App::loadAll(ListContext const& context, std::vector<std::unique_ptr<App>>& apps) {
    db::MasterDb& database = context.database;
    return loadList<Joined>(database, joinedQuery, apps, "list of Apps");
}

bool App::loadAllPlain(db::MasterDb& database, std::vector<std::unique_ptr<App>>& apps) {
    return loadList<Plain>(database, plainQuery, apps, "Apps");
}

void App::removeUnusedApps(db::MasterDb& database) {
    try {
        orv::db::CachedStatement statement(database.m_database, removeUnusedSql);
        orv::db::Executor(statement).run();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::removeUnusedApps(): Error deleting any unused apps: " << e.what();
    }
}

void App::writeJson(orv::json::Object& element) const {
    element.addString("appName", name);
    element.addString("uri", applicationUri(pcid));
    element.add("pcid", pcid);
    element.addOptional("gid", gid, true);
    element.addBool("isInternal", isInternal);
    element.addString("appAuthor", vendor);
    if (isDownloadInvitationIgnored) element.addBool("ignoreDownload", true);
    element.addOptional("appIcon", iconHash);
    element.addOptional("bazaarlyId", bazaarlyId);
}

void App::Update::writeJson(orv::json::Object& element) const {
    element.addString("uri", applicationUri(pcid));
    if (isDownloadInvitationIgnored) element.addBool("ignoreDownload", *isDownloadInvitationIgnored);
    element.addOptional("appIcon", iconHash);
    element.addOptional("appAuthor", vendor);
    element.addOptional("appName", name);
    element.addOptional("bazaarlyId", bazaarlyId);
}

std::ostream& operator<<(std::ostream& out, App const& app) {
    return out << className << "[Id=" << app.appId << " Pcid=" << app.pcid << " Name=" << app.name
               << " Vendor=" << app.vendor << " BazaarlyId=" << app.bazaarlyId.value_or("")
               << " ignoredDownload=" << (app.isDownloadInvitationIgnored ? 1 : 0) << "]";
}

}  // namespace pav::data
