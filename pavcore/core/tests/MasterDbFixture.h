// A set-up SQLite library, a private folder and a master database configuration whose
// directories live in it.
#ifndef PAV_CORE_TESTS_MASTERDBFIXTURE_H
#define PAV_CORE_TESTS_MASTERDBFIXTURE_H

#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/Executor.h"
#include "runtime/db/Sqlite3.h"
#include "runtime/db/Statement.h"
#include "runtime/io/Clock.h"
#include "runtime/log/SlogHelper.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

namespace pav::test {

using pav::testing::TempDir;

// The plain-library views of other tests may have initialised SQLite on their own; the
// library object configures it afresh.
struct LibraryReset {
    LibraryReset() { sqlite3_shutdown(); }
};

class MasterDbFixture : public ::testing::Test, private LibraryReset {
protected:
    MasterDbFixture() : m_path(m_dir.file("master.db")) {
        m_config.autoReceiveDirectory = m_dir.file("received");
        m_config.channelsDataDirectory = m_dir.file("channels");
        m_threshold = orv::log::detail::SlogHelper::m_logThreshold;
        orv::log::detail::setThreshold(6);
    }
    ~MasterDbFixture() override { orv::log::detail::setThreshold(m_threshold); }

    db::MasterDb& open() {
        m_master.reset();
        m_master = std::make_unique<db::MasterDb>(m_library, m_path, m_config, m_clock);
        return *m_master;
    }
    void close() { m_master.reset(); }

    // Runs one statement on the master database's own connection.
    void exec(std::string const& sql) {
        orv::db::Statement statement(m_master->m_database, sql);
        orv::db::Executor(statement).run();
    }
    long long number(std::string const& sql) {
        orv::db::Statement statement(m_master->m_database, sql);
        orv::db::Executor executor(statement);
        return executor.requireRow().getInt64();
    }

    TempDir m_dir;
    orv::db::Sqlite3 m_library;
    std::string m_path;
    db::MasterDb::Config m_config;
    // The store's clock: the system's unless a test puts its own in its place.
    orv::io::Clock m_clock;
    std::unique_ptr<db::MasterDb> m_master;
    int m_threshold;
};

}  // namespace pav::test

#endif
