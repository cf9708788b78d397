#include "pavcore/core/data/PlatformIgnoredUser.h"

#include "pavcore/core/data/detail/loadUserIds.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/json/Object.h"

namespace pav::data {

std::string const PlatformIgnoredUser::listType = "platformIgnoredUsers";
std::string const PlatformIgnoredUser::uriKey = "uri";

PlatformIgnoredUser::PlatformIgnoredUser(db::MasterDb& database, std::int64_t userId) : uri(Uri::Type::User, userId) {
    orv::db::CachedStatement update(database.m_database,
                                    "update Contacts set IsBlockedByUser = 1 where UserId = @userId;");
    orv::db::Executor(update).bindInt64("@userId", userId).run();
}

bool PlatformIgnoredUser::loadAll(ListContext const& context,
                                  std::vector<std::unique_ptr<PlatformIgnoredUser>>& users) {
    db::MasterDb& database = context.database;
    return detail::loadUserIds(database, "select UserId from Contacts where IsBlockedByUser = 1;", users,
                               "pav::data::PlatformIgnoredUser: Error retrieving platform ignored users; reason: ");
}

void PlatformIgnoredUser::writeJson(orv::json::Object& element) const { element.addString(uriKey, uri.text()); }

}  // namespace pav::data
