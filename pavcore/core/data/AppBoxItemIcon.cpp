#include "pavcore/core/data/AppBoxItemIcon.h"

#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>

namespace pav::data {

std::string const AppBoxItemIcon::listType = "profileBoxImage";

namespace {

char const className[] = "pav::data::AppBoxItemIcon";

}  // namespace

AppBoxItemIcon::AppBoxItemIcon(db::MasterDb& database, std::int64_t appId, std::int32_t externalId,
                               boost::optional<std::string> const& data, boost::optional<std::string> const& hash)
    : database(&database), appId(appId), externalId(externalId), data(data), hash(hash) {
    orv::db::OwnTransaction transaction(database.m_database);
    orv::db::CachedStatement insert(
        database.m_database,
        "insert into  AppBoxItemIcons  (ExternalId,   AppId,   IconHash,   IconData) values  "
        "(@externalId,   @appId,   @iconHash,   @iconData)");
    orv::db::Executor executor(insert);
    executor.bindInt("@externalId", externalId).bindInt64("@appId", appId);
    orv::db::bindOptional(executor, "@iconHash", hash);
    orv::db::bindOptional(executor, "@iconData", data);
    executor.run();
    iconId = database.m_database.lastInsertRowId();
    transaction.commit();
}

AppBoxItemIcon::AppBoxItemIcon(db::MasterDb& database, std::int64_t id) : database(&database), iconId(id) {
    orv::db::CachedStatement select(database.m_database,
                                    "select  ExternalId,  AppId,  IconHash,  IconData from   AppBoxItemIcons where   "
                                    "AppBoxItemIconId = @appBoxItemIconId");
    orv::db::Executor executor(select);
    executor.bindInt64("@appBoxItemIconId", id);
    if (!executor.nextRow()) throw not_found("AppBoxItemIcon id=" + std::to_string(id));
    externalId = executor.getInt();
    appId = executor.getInt64();
    hash = executor.getOptionalString();
    data = executor.getOptionalBlob();
}

AppBoxItemIcon AppBoxItemIcon::load(db::MasterDb& database, std::int64_t pcid, std::int32_t externalId) {
    orv::db::CachedStatement select(
        database.m_database,
        "select  I.AppBoxItemIconId,  I.IconHash,  I.IconData,  I.AppId from  AppBoxItemIcons I "
        "join Apps A on I.AppId = A.AppId where  A.Pcid = @pcid and  I.ExternalId = @externalId");
    orv::db::Executor executor(select);
    executor.bindInt64("@pcid", pcid).bindInt("@externalId", externalId);
    if (!executor.nextRow())
        throw not_found("AppBoxItemIcon pcid=" + std::to_string(pcid) + ", externalId=" + std::to_string(externalId));
    AppBoxItemIcon icon(database);
    icon.externalId = externalId;
    icon.iconId = executor.getInt64();
    icon.hash = executor.getOptionalString();
    icon.data = executor.getOptionalBlob();
    icon.appId = executor.getInt64();
    return icon;
}

bool AppBoxItemIcon::exists(db::MasterDb& database, std::int64_t pcid, std::int32_t externalId) {
    orv::db::CachedStatement select(
        database.m_database,
        "select 1 from  AppBoxItemIcons I join Apps A     on I.AppId = A.AppId where  A.Pcid = "
        "@pcid and   I.ExternalId = @externalId");
    orv::db::Executor executor(select);
    executor.bindInt64("@pcid", pcid).bindInt("@externalId", externalId);
    return executor.nextRow();
}

bool AppBoxItemIcon::loadAll(db::MasterDb& database, std::int64_t appId, List& icons) {
    icons.clear();
    try {
        orv::db::CachedStatement select(database.m_database,
                                        "select  AppBoxItemIconId,  ExternalId,  AppId,  IconHash,  IconData from  "
                                        "AppBoxItemIcons where  AppId = @appId");
        orv::db::Executor executor(select);
        executor.bindInt64("@appId", appId);
        while (executor.nextRow()) {
            std::unique_ptr<AppBoxItemIcon> icon(new AppBoxItemIcon(database));
            icon->iconId = executor.getInt64();
            icon->externalId = executor.getInt();
            icon->appId = executor.getInt64();
            icon->hash = executor.getOptionalString();
            icon->data = executor.getOptionalBlob();
            icons.push_back(std::move(icon));
        }
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::loadAll(): Error retrieving AppBoxItemIcons for appId=" << appId << ": "
                   << e.what();
        return false;
    }
    return true;
}

bool AppBoxItemIcon::update(boost::optional<std::string> const& newData, boost::optional<std::string> const& newHash) {
    std::string const printedHash = newHash.value_or("");
    try {
        orv::db::OwnTransaction transaction(database->m_database);
        orv::db::CachedStatement statement(
            database->m_database,
            "update  AppBoxItemIcons set  IconHash = @iconHash,  IconData = @iconData where  "
            "AppId = @appId and  ExternalId = @externalId");
        orv::db::Executor executor(statement);
        orv::db::bindOptional(executor, "@iconHash", newHash);
        orv::db::bindOptional(executor, "@iconData", newData);
        executor.bindInt64("@appId", appId).bindInt("@externalId", externalId).run();
        if (executor.changes() != 1) {
            ORV_LOG(2) << className << ": Unable to update " << *this << " with iconHash=" << printedHash
                       << " and iconData (omitted)";
            return false;
        }
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Unable to update " << *this << " with iconHash=" << printedHash
                   << " and iconData (omitted): " << e.what();
        return false;
    }
    hash = newHash;
    data = newData;
    return true;
}

void AppBoxItemIcon::writeJson(orv::json::Object& element) const {
    element.addNullable("imageHash", hash);
    element.addQuoted("imageId", externalId);
}

std::ostream& operator<<(std::ostream& out, AppBoxItemIcon const& icon) {
    out << className << "[AppId=" << icon.appId << ", ExternalId=" << icon.externalId;
    if (icon.hash) out << ", Hash=" << *icon.hash;
    return out << "]";
}

}  // namespace pav::data
