#include "runtime/db/exceptions.h"
#include "runtime/os/sha1Hex.h"

#include "platform/slog/SlogCapture.h"
#include "runtime/tests/DbFixture.h"

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using orv::db::Database;
using pav::testing::DbFixture;

namespace {

char const* const st_scripts[] = {
    "",
    "pragma user_version = -1; create table a (x integer); insert into a values (1); pragma user_version = 1;",
    "pragma user_version = -1; create table b (y text); pragma user_version = 2;",
    "pragma user_version = -1; insert into a values (3); pragma user_version = 3;",
};

std::string hashOf(std::size_t version) {
    std::string out;
    return orv::os::sha1Hex(out, st_scripts, version + 1);
}

// Output of a shell command.
std::string shell(std::string const& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "<popen failed>";
    std::string out;
    char buffer[512];
    std::size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    pclose(pipe);
    return out;
}

std::string fileContent(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool patched(zel::slog::SlogCapture const& capture) { return capture.contains("Patching file="); }
bool truncated(zel::slog::SlogCapture const& capture) { return capture.contains("truncating existing database file="); }

}  // namespace

class DatabaseTest : public DbFixture {
protected:
    std::unique_ptr<Database> open(std::size_t count, Database::Options options = {}) {
        return std::make_unique<Database>(m_library, file(), st_scripts, count, options);
    }
    std::string file() const { return m_dir.file("versioned.db"); }
};

TEST_F(DatabaseTest, NewFileIsCreatedAndPatchedToTarget) {
    zel::slog::SlogCapture capture;
    auto db = open(4);
    EXPECT_EQ(3, db->userVersion());
    EXPECT_EQ(2, count(*db, "a"));
    EXPECT_EQ(0, count(*db, "b"));
    EXPECT_TRUE(capture.contains("orv::db::Database: Database file [" + file() + "] does not exist; will be created"));
    EXPECT_TRUE(capture.contains("orv::db::Database: Opening (and creating) database file [" + file() + "]."));
    EXPECT_TRUE(capture.contains("orv::db::Database: Patching file=" + file() + " from version 2 to 3"));
    EXPECT_TRUE(capture.contains("orv::db::Database: Updated database file=" + file() +
                                 " schema to version 3 with hash " + hashOf(3)));
    EXPECT_FALSE(truncated(capture));
    db.reset();

    // Independent check: the stored hash is the SHA-1 of scripts 1 to 3 as sha1sum sees them.
    std::string scripts = m_dir.file("scripts.sql");
    std::ofstream(scripts, std::ios::binary) << st_scripts[1] << st_scripts[2] << st_scripts[3];
    std::string sha1sum = shell("sha1sum " + scripts).substr(0, 40);
    EXPECT_EQ(hashOf(3), sha1sum);
    EXPECT_EQ(sha1sum + "\n3\n", shell("sqlite3 " + file() + " 'select hash from _schema_; pragma user_version;'"));
}

TEST_F(DatabaseTest, CurrentFileWithMatchingHashRunsNoScript) {
    open(4).reset();
    {
        auto db = open(4);
        exec(*db, "insert into a values (42);");
    }
    zel::slog::SlogCapture capture;
    auto db = open(4);
    EXPECT_FALSE(patched(capture));
    EXPECT_FALSE(truncated(capture));
    EXPECT_TRUE(capture.contains("orv::db::Database: Database file=" + file() +
                                 " version 3 is current and schema hash " + hashOf(3) + " matches current"));
    EXPECT_EQ(3, count(*db, "a"));
}

TEST_F(DatabaseTest, OlderFileWithMatchingHashGetsOnlyTheMissingScripts) {
    {
        auto db = open(2);
        exec(*db, "insert into a values (7);");
    }
    zel::slog::SlogCapture capture;
    auto db = open(4);
    EXPECT_FALSE(capture.contains("from version 0 to 1"));
    EXPECT_TRUE(capture.contains("from version 1 to 2"));
    EXPECT_TRUE(capture.contains("from version 2 to 3"));
    EXPECT_FALSE(truncated(capture));
    EXPECT_EQ(3, count(*db, "a"));  // 1 from script 1, 7 kept, 3 from script 3
}

TEST_F(DatabaseTest, DefiniteFailuresAreRebuiltFromScratch) {
    struct Case {
        char const* name;
        std::string sql;
        std::string logged;
    } const cases[] = {
        {"interrupted patch", "pragma user_version = -1;",
         "version -1 indicates previous patch failed or was interrupted"},
        {"downgrade", "pragma user_version = 9;",
         "version 9 is newer than target version 3; presuming downgrade situation"},
        {"hash mismatch", "update _schema_ set hash = 'x';",
         "is current, but database hash x doesn't match current hash"},
        {"older with wrong hash", "pragma user_version = 2;",
         "is older than target version 3, but database hash " + hashOf(3) + " doesn't match"},
        {"schema table missing", "drop table _schema_;", "Error issuing command to check or update schema version"},
    };
    for (auto const& c : cases) {
        open(4).reset();
        {
            auto db = open(4);
            exec(*db, "insert into a values (99);");
        }
        tamper(file(), c.sql);
        zel::slog::SlogCapture capture;
        auto db = open(4);
        EXPECT_TRUE(capture.contains(c.logged)) << c.name;
        EXPECT_TRUE(truncated(capture)) << c.name;
        EXPECT_EQ(3, db->userVersion()) << c.name;
        EXPECT_EQ(2, count(*db, "a")) << c.name;  // the 99 is gone
        db.reset();
        std::remove(file().c_str());
    }
}

TEST_F(DatabaseTest, FileThatIsNotADatabaseIsRebuilt) {
    std::ofstream(file(), std::ios::binary) << std::string(4096, 'x');
    auto db = open(4);
    EXPECT_EQ(3, db->userVersion());
}

TEST_F(DatabaseTest, BusyFileIsLeftAsItIs) {
    {
        auto db = open(4);
        exec(*db, "insert into a values (5);");
    }
    std::string const before = fileContent(file());
    sqlite3* holder = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(file().c_str(), &holder));
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(holder, "begin exclusive;", nullptr, nullptr, nullptr));

    zel::slog::SlogCapture capture;
    try {
        open(4);
        ADD_FAILURE() << "opened a locked file";
    } catch (orv::db::db_error const& e) {
        EXPECT_EQ(SQLITE_BUSY, e.resultCode() & 0xFF) << e.what();
    }
    EXPECT_FALSE(truncated(capture));
    EXPECT_TRUE(
        capture.contains("orv::db::Database: Leaving database file=" + file() + " as it is after a transient failure"));
    sqlite3_exec(holder, "rollback;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(before, fileContent(file()));

    auto db = open(4);
    EXPECT_EQ(3, count(*db, "a"));
}

TEST_F(DatabaseTest, FileThatCannotBeOpenedIsRaised) {
    std::string const path = m_dir.file("missing/dir/x.db");
    try {
        Database db(m_library, path, st_scripts, 4, {});
        ADD_FAILURE();
    } catch (orv::db::db_error const& e) {
        EXPECT_EQ(SQLITE_CANTOPEN, e.resultCode() & 0xFF) << e.what();
    }
    try {
        Database db(m_library, path, {});
        ADD_FAILURE();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ("orv::db::db_error: Unable to open database file", e.what());
    }
}

TEST_F(DatabaseTest, ScriptsThatFailTwiceStopTheConstructor) {
    char const* const noVersion[] = {"", "create table t (x);"};
    char const* const broken[] = {"", "pragma user_version = -1; this is not sql;"};
    for (auto scripts : {noVersion, broken}) {
        zel::slog::SlogCapture capture;
        try {
            Database db(m_library, file(), scripts, 2, {});
            ADD_FAILURE();
        } catch (orv::db::db_error const& e) {
            EXPECT_STREQ("orv::db::db_error: Failure while attempting to recover from patching failure.", e.what());
        }
        EXPECT_TRUE(truncated(capture));
        EXPECT_TRUE(capture.contains("orv::db::Database: Can't recreate database in file=" + file() +
                                     " from scratch after patching failed"));
        std::remove(file().c_str());
    }
    zel::slog::SlogCapture capture;
    EXPECT_THROW(Database(m_library, file(), noVersion, 2, {}), orv::db::db_error);
    EXPECT_TRUE(capture.contains("After applying patch to file=" + file() + ", database was version 0; expected 1"));
}

TEST_F(DatabaseTest, SingleEntryTableGivesVersionZero) {
    auto db = open(1);
    EXPECT_EQ(0, db->userVersion());
    orv::db::Statement select(*db, "select hash from _schema_;");
    orv::db::Executor executor(select);
    EXPECT_EQ("da39a3ee5e6b4b0d3255bfef95601890afd80709", executor.requireRow().getString());
}

TEST_F(DatabaseTest, ZeroCountRaisesAndTouchesNoFile) {
    try {
        open(0);
        ADD_FAILURE();
    } catch (orv::db::db_error const& e) {
        EXPECT_EQ("orv::db::db_error: Patches for " + file() + " has invalid count=0", std::string(e.what()));
    }
    EXPECT_FALSE(boost::filesystem::exists(file()));
}

TEST_F(DatabaseTest, ConnectionSettings) {
    zel::slog::SlogCapture capture;
    auto shared = openPlain("shared.db");
    EXPECT_TRUE(capture.contains("orv::db::Database: Enabling busy wait of 20 milliseconds"));
    EXPECT_TRUE(capture.contains("orv::db::Database: Enabling foreign key constraints"));
    EXPECT_TRUE(capture.contains("orv::db::Database: Prepared statement parameter limit is "));
    orv::db::Statement journal(*shared, "pragma journal_mode;");
    orv::db::Executor j(journal);
    EXPECT_EQ("truncate", j.requireRow().getString());
    orv::db::Statement keys(*shared, "pragma foreign_keys;");
    orv::db::Executor k(keys);
    EXPECT_EQ(1, k.requireRow().getInt());

    capture.clear();
    Database priv(m_library, m_dir.file("private.db"), Database::Options{true, true});
    EXPECT_TRUE(capture.contains("orv::db::Database: Optimizations tuned for private use"));
    EXPECT_TRUE(capture.contains("orv::db::Database: Setting SQLite3 temp storage to in-memory"));
    orv::db::Statement locking(priv, "pragma locking_mode;");
    orv::db::Executor l(locking);
    EXPECT_EQ("exclusive", l.requireRow().getString());
    orv::db::Statement temp(priv, "pragma temp_store;");
    orv::db::Executor t(temp);
    EXPECT_EQ(2, t.requireRow().getInt());
}

TEST_F(DatabaseTest, LastInsertRowIdAndAutocommit) {
    auto db = openPlain();
    try {
        db->lastInsertRowId();
        ADD_FAILURE();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ("orv::db::db_error: Error retrieving last insert rowid: no rows have been inserted", e.what());
    }
    exec(*db, "create table t (id integer primary key, v text);");
    exec(*db, "insert into t (v) values ('a');");
    exec(*db, "insert into t (v) values ('b');");
    EXPECT_EQ(2, db->lastInsertRowId());
    EXPECT_TRUE(db->isAutocommit());
    exec(*db, "begin;");
    EXPECT_FALSE(db->isAutocommit());
    exec(*db, "commit;");
    // Copies share the connection.
    Database copy = *db;
    EXPECT_EQ(db->handle(), copy.handle());
}
