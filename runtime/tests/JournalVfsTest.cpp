#include "runtime/db/Transaction.h"

#include "runtime/tests/DbFixture.h"

#include <sqlite3.h>
#include "testing/FaultyVfs.h"

class JournalVfsTest : public pav::testing::DbFixture {
protected:
    static std::int64_t sum(orv::db::Database& database) {
        orv::db::Statement statement(database, "select total(x) from t;");
        orv::db::Executor executor(statement);
        return std::int64_t(executor.requireRow().getDouble());
    }
    static std::string integrity(orv::db::Database& database) {
        orv::db::Statement statement(database, "pragma integrity_check;");
        orv::db::Executor executor(statement);
        return executor.requireRow().getString();
    }
    // Rows spread over many pages of the table and of its two indexes.
    static void fill(orv::db::Database& database, int rows) {
        exec(database, "create table t (x integer, y text);");
        exec(database, "create index t_x on t (x);");
        exec(database, "create index t_y on t (y);");
        orv::db::Transaction transaction(database);
        for (int i = 0; i < rows; ++i)
            exec(database, "insert into t values (" + std::to_string(i) + ", '" + std::string(200, 'a' + i % 26) +
                               std::to_string(i) + "');");
        transaction.commit();
    }
};

// Each journalled page was three writes (its number, the page, a checksum): a commit now writes its
// journal's header, the rest in one run, and the journal's record count.
TEST_F(JournalVfsTest, ACommitWritesItsJournalInOneRun) {
    pav::testing::FaultyVfs disk;
    std::unique_ptr<orv::db::Database> store = openPlain("gathered.db");
    fill(*store, 400);
    int const journalBefore = disk.writes("gathered.db-journal");
    int const allBefore = disk.writes("gathered.db");
    exec(*store, "update t set x = x + 1000000, y = y || 'b' where x = 200;");
    int const journal = disk.writes("gathered.db-journal") - journalBefore;
    int const pages = disk.writes("gathered.db") - allBefore - journal;
    EXPECT_GE(pages, 3) << "pages the update changed";
    EXPECT_LE(journal, 3) << "journal writes for " << pages << " pages";
    EXPECT_EQ(integrity(*store), "ok");
}

// A transaction larger than the page cache writes pages to the store before its end; a rollback
// then reads the journal back, the part still waiting in memory included.
TEST_F(JournalVfsTest, ARollbackOfASpilledTransactionRestoresEveryPage) {
    std::unique_ptr<orv::db::Database> store = openPlain("spilled.db");
    fill(*store, 600);
    std::int64_t const before = sum(*store);
    exec(*store, "pragma cache_size = 10;");
    {
        orv::db::Transaction transaction(*store);
        exec(*store, "update t set x = x + 7, y = y || 'spilled';");
        exec(*store, "insert into t select x + 5000, y from t;");
    }
    EXPECT_EQ(sum(*store), before);
    EXPECT_EQ(count(*store, "t"), 600);
    EXPECT_EQ(integrity(*store), "ok");
    // And the store takes the next transaction.
    exec(*store, "delete from t where x < 100;");
    EXPECT_EQ(count(*store, "t"), 500);
}

// A journal that outgrows what may wait in memory goes out in pieces the base VFS takes (the unix
// one calls a write of 128 KB or more a full disk); here a cache large enough not to spill.
TEST_F(JournalVfsTest, ALargeJournalGoesOutInPiecesTheDiskTakes) {
    std::unique_ptr<orv::db::Database> store = openPlain("large.db");
    fill(*store, 200);
    for (int round = 0; round < 5; ++round) exec(*store, "insert into t select x + 1000000, y || 'more' from t;");
    sqlite3_int64 const limit = sqlite3_soft_heap_limit64(0);
    exec(*store, "pragma cache_size = -65536;");
    {
        orv::db::Transaction transaction(*store);
        exec(*store, "update t set y = y || 'changed';");
        transaction.commit();
    }
    sqlite3_soft_heap_limit64(limit);
    EXPECT_EQ(count(*store, "t"), 200 * 32);
    EXPECT_EQ(integrity(*store), "ok");
}
