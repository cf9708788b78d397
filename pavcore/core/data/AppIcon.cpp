#include "pavcore/core/data/AppIcon.h"

#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/exceptions.h"

#include <ostream>

namespace pav::data {

AppIcon::AppIcon(db::MasterDb& database, std::int64_t appId, std::string const& data, std::string const& iconHash)
    : appId(appId), data(data), iconHash(iconHash) {
    orv::db::OwnTransaction transaction(database.m_database);
    {
        orv::db::CachedStatement insert(database.m_database,
                                        "insert or replace into   AppIcons (AppId,  Data)values (@appId,  @iconData)");
        orv::db::Executor executor(insert);
        executor.bindInt64("@appId", appId).bindBlob("@iconData", data.data(), data.size()).run();
        if (executor.changes() == 0) throw orv::db::db_error("Unable to add new AppIcon");
    }
    orv::db::CachedStatement update(database.m_database,
                                    "update  Apps set  IconHash = @iconHash where  AppId = @appId");
    orv::db::Executor executor(update);
    executor.bindString("@iconHash", iconHash).bindInt64("@appId", appId).run();
    transaction.commit();
}

AppIcon::AppIcon(db::MasterDb& database, std::int64_t appId) : appId(appId) {
    orv::db::CachedStatement select(database.m_database,
                                    "select   AB.Data,   A.IconHash from   AppIcons AB join  Apps A on   (A.AppId = "
                                    "AB.AppId) where   A.AppId = @appId");
    orv::db::Executor executor(select);
    executor.bindInt64("@appId", appId);
    if (!executor.nextRow()) throw not_found("AppIcon not found appId=" + std::to_string(appId));
    data = executor.getBlob();
    iconHash = executor.getString();
}

std::ostream& operator<<(std::ostream& out, AppIcon const& icon) {
    return out << "pav::data::AppIcon[AppId=" << icon.appId << ", IconHash=" << icon.iconHash
               << ", IconDataSize=" << icon.data.size() << "]";
}

}  // namespace pav::data
