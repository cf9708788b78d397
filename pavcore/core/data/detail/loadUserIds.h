// The User Uris of a query's UserId column, for the lists of users.
#ifndef PAV_DATA_DETAIL_LOADUSERIDS_H
#define PAV_DATA_DETAIL_LOADUSERIDS_H

#include "pavcore/core/data/Uri.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <memory>
#include <string>
#include <vector>

namespace pav::data::detail {

// Empties the list and appends one element per row; logs "<logText>" + the error and returns false.
template <typename Element>
bool loadUserIds(db::MasterDb& database, std::string const& sql, std::vector<std::unique_ptr<Element>>& elements,
                 std::string const& logText) {
    elements.clear();
    try {
        orv::db::CachedStatement select(database.m_database, sql);
        orv::db::Executor executor(select);
        while (executor.nextRow()) elements.emplace_back(new Element(Uri(Uri::Type::User, executor.getInt64())));
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << logText << e.what();
        return false;
    }
    return true;
}

}  // namespace pav::data::detail

#endif
