// A groups database in a private folder, with a settable clock and the own profile.
#ifndef TUQ_TESTS_GROUPSDBFIXTURE_H
#define TUQ_TESTS_GROUPSDBFIXTURE_H

#include "runtime/db/Sqlite3.h"
#include "runtime/io/Clock.h"
#include "testing/TempDir.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/tests/Tools.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tuq::test {

class GroupsDbFixture : public ::testing::Test {
protected:
    GroupsDbFixture() { m_profile.m_pin = "2a3b4c5d"; }

    database::DatabaseManager& open(bool ignoreMismatch = false) {
        m_manager.reset();
        m_manager = std::make_unique<database::DatabaseManager>(m_library, m_profile, path(), ignoreMismatch,
                                                                orv::io::Clock([this] { return m_now; }),
                                                                orv::os::Permissions(0600, UINT32_MAX, UINT32_MAX));
        return *m_manager;
    }
    database::DatabaseManager& db() { return *m_manager; }
    // The manager holds the file exclusively; the sqlite3 shell reads it after this.
    void close() { m_manager.reset(); }
    std::string path() const { return m_dir.file("wmgroups.db"); }
    std::string tool(std::string const& sql) { return sqliteTool(path(), sql); }

    pav::testing::TempDir m_dir;
    orv::db::Sqlite3 m_library;
    core::Profile m_profile;
    std::uint64_t m_now = 1000000000;
    std::unique_ptr<database::DatabaseManager> m_manager;
};

}  // namespace tuq::test

#endif
