// The in-process failing disk as a full disk is: the same statements on it end as they ended on a
// full tmpfs with the same room left (each row below was seen there, with SQLite 3.40 and this
// schema), a statement SQLite undoes alone and a transaction SQLite rolls back by itself included.
#include "testing/FaultyVfs.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace pav::testing {
namespace {

// One connection as the services open theirs (exclusive, the journal truncated at each commit),
// SQLite alone, with no heap limit of another test in the way.
class Connection {
public:
    explicit Connection(std::string const& path) : m_limit(sqlite3_soft_heap_limit64(-1)) {
        sqlite3_soft_heap_limit64(0);
        sqlite3_open(path.c_str(), &m_handle);
        run("pragma locking_mode=exclusive");
        run("pragma journal_mode=truncate");
    }
    ~Connection() {
        sqlite3_close(m_handle);
        sqlite3_soft_heap_limit64(m_limit);
    }
    Connection(Connection const&) = delete;
    Connection& operator=(Connection const&) = delete;

    // "ok", "failed" (the transaction kept) or "rolled back" (SQLite ended the transaction).
    std::string run(std::string const& sql) {
        bool const result = sqlite3_exec(m_handle, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        if (result) return "ok";
        return sqlite3_get_autocommit(m_handle) ? "rolled back" : "failed";
    }

private:
    sqlite3* m_handle = nullptr;
    sqlite3_int64 m_limit;
};

struct Case {
    long long room;
    std::vector<char const*> outcomes;
};

TEST(FaultyVfsTest, AFullDiskEndsStatementsAsAFullTmpfsDid) {
    std::string const rows(300, 'x');
    std::string const big(3000, 'y');
    std::string const wide(400, 'z');
    std::vector<std::string> const steps = {
        "begin deferred",
        "update t set n = 5 where a = 3",
        "insert into t(b, n, f) values ('" + big + "', 1, 1)",
        "update t set b = '" + wide + "' where a < 60",
        "commit",
    };
    Case const cases[] = {
        {0, {"ok", "rolled back", "rolled back", "rolled back", "rolled back"}},
        {4096, {"ok", "rolled back", "rolled back", "rolled back", "rolled back"}},
        {8192, {"ok", "ok", "rolled back", "rolled back", "rolled back"}},
        {16384, {"ok", "ok", "ok", "failed", "rolled back"}},
        {32768, {"ok", "ok", "ok", "ok", "rolled back"}},
        {65536, {"ok", "ok", "ok", "ok", "ok"}},
    };
    for (Case const& each : cases) {
        TempDir dir;
        FaultyVfs disk;
        Connection store(dir.file("master.db"));
        store.run("create table p (id integer primary key); insert into p values (1)");
        store.run(
            "create table t (a integer primary key, b text not null, n integer not null, f integer references "
            "p(id))");
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ("ok", store.run("insert into t(b, n, f) values ('" + rows + std::to_string(i) + "', 1, 1)"));
        disk.fail(FaultyVfs::Calls::Write, "master.db", each.room);
        std::vector<std::string> seen;
        for (std::string const& sql : steps) seen.push_back(store.run(sql));
        EXPECT_EQ(std::vector<std::string>(each.outcomes.begin(), each.outcomes.end()), seen) << "room " << each.room;
    }
}

// A full disk keeps what a file holds: a transaction whose pages fit the room its journal gave
// back commits, though the disk had none left when it filled.
TEST(FaultyVfsTest, AJournalEmptiedAtACommitGivesItsRoomBack) {
    TempDir dir;
    FaultyVfs disk;
    Connection store(dir.file("master.db"));
    store.run("create table t (a integer primary key, b text)");
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ("ok", store.run("insert into t(b) values ('" + std::string(300, 'x') + "')"));
    // The disk fills while a transaction's journal holds its pages.
    ASSERT_EQ("ok", store.run("begin; update t set b = 'y' where a < 40"));
    disk.fail(FaultyVfs::Calls::Write, "master.db");
    EXPECT_EQ("ok", store.run("commit"));
    EXPECT_EQ("ok", store.run("update t set b = 'z' where a < 30"));
    EXPECT_EQ("rolled back", store.run("insert into t(b) values ('" + std::string(60000, 'w') + "')"));
    EXPECT_GT(disk.failures(), 0);
}

}  // namespace
}  // namespace pav::testing
