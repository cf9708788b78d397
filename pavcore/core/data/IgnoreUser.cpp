#include "pavcore/core/data/IgnoreUser.h"

#include "pavcore/core/data/User.h"
#include "pavcore/core/data/detail/loadUserIds.h"
#include "pavcore/core/data/exceptions.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/json/Object.h"

#include <ostream>

namespace pav::data {

std::string const IgnoreUser::listType = "ignore";
std::string const IgnoreUser::uriKey = "uri";

namespace {
char const className[] = "pav::data::IgnoreUser";
std::string const baseQuery = "select UserId from Users ";
}  // namespace

bool IgnoreUser::loadAll(ListContext const& context, std::vector<std::unique_ptr<IgnoreUser>>& users) {
    db::MasterDb& database = context.database;
    return detail::loadUserIds(database, baseQuery + "where  IsIgnored = 1;", users,
                               std::string(className) + ": Error retrieving ignored users: ");
}

bool IgnoreUser::unignore(db::MasterDb& database, std::int64_t userId, bool& removed) {
    removed = false;
    try {
        orv::db::OwnTransaction transaction(database.m_database);
        User user(database, userId);
        User::Fields fields;
        fields.setIsIgnored(false);
        user.apply(fields);
        removed = user.removeIfUnreferenced();
        transaction.commit();
    } catch (not_found const&) {
        removed = true;
        ORV_LOG(6) << className << ": Failed to unset ignored flag for user, id=" << userId
                   << "; User record does not exist. Ignoring";
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Failed to unset ignored flag for user, id=" << userId << ": " << e.what();
        return false;
    }
    return true;
}

void IgnoreUser::writeJson(orv::json::Object& element) const { element.addString(uriKey, uri.text()); }

std::ostream& operator<<(std::ostream& out, IgnoreUser const& user) {
    return out << className << "[" << IgnoreUser::uriKey << "=" << user.uri << "]";
}

}  // namespace pav::data
