#include "pavcore/core/data/PlatformDisabledUser.h"

#include "pavcore/core/data/detail/loadUserIds.h"
#include "runtime/json/Object.h"

namespace pav::data {

std::string const PlatformDisabledUser::listType = "platformDisabledUsers";

bool PlatformDisabledUser::loadAll(ListContext const& context,
                                   std::vector<std::unique_ptr<PlatformDisabledUser>>& users) {
    db::MasterDb& database = context.database;
    // The log spells the class name as the system always has.
    return detail::loadUserIds(database, "select UserId from Contacts where IsPlatformEnabled = 0;", users,
                               "pav::data::PlatfromDisabledUser: Error retrieving platform disabled users; reason: ");
}

void PlatformDisabledUser::writeJson(orv::json::Object& element) const { element.addString("uri", uri.text()); }

}  // namespace pav::data
