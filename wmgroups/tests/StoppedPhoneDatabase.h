// The database of a stopped process phone, opened as the service opens it, with its one group.
#ifndef TUQ_TESTS_STOPPEDPHONEDATABASE_H
#define TUQ_TESTS_STOPPEDPHONEDATABASE_H

#include "runtime/db/Sqlite3.h"
#include "runtime/io/Clock.h"
#include "testing/phone/Phone.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/database/DatabaseManager.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tuq::test {

// Runs the action on the database and the id of the phone's group; false, without running it,
// when the phone holds no group or more than one.
inline bool withOnlyGroup(pav::testing::phone::Phone const& phone,
                          std::function<void(database::DatabaseManager&, std::uint32_t)> const& action) {
    orv::db::Sqlite3 library;
    core::Profile profile;
    profile.m_pin = phone.pin();
    database::DatabaseManager db(library, profile, phone.groupsDatabase(), false, orv::io::Clock());
    std::vector<std::uint32_t> ids;
    if (!db.readGroupIds(ids) || ids.size() != 1) return false;
    action(db, ids[0]);
    return true;
}

}  // namespace tuq::test

#endif
