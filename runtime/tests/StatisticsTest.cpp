// The planner's statistics a connection keeps (runtime/db/Statistics.h): stale ones are analysed at
// the open, at the first commit after many changes while no statement runs, and at the close; the
// others are left as they are, and a store that cannot take the analysis keeps what it had.
#include "runtime/db/Statistics.h"

#include "runtime/db/Batch.h"
#include "runtime/db/Transaction.h"
#include "runtime/tests/DbFixture.h"
#include "testing/FaultyVfs.h"
#include "testing/LogCapture.h"

#include <sqlite3.h>

#include <string>

using orv::db::Database;
using orv::db::Statistics;
using pav::testing::DbFixture;

namespace {

class StatisticsTest : public DbFixture {
protected:
    StatisticsTest() : m_path(m_dir.file("kept.db")) {}

    std::unique_ptr<Database> openKept() {
        Database::Options options;
        options.keepStatistics = true;
        return std::make_unique<Database>(m_library, m_path, options);
    }
    // Runs the statements on the file with a connection of its own, as another program would.
    void plain(std::string const& sql) { tamper(m_path, sql); }
    // What the statistics say of the table: the rows its first row counts, -1 for none.
    std::int64_t said(std::string const& table) {
        auto database = openPlain("kept.db");
        orv::db::Statement statement(
            *database,
            "select coalesce(max(cast(stat as integer)), -1) from sqlite_stat1 where tbl = '" + table + "';");
        orv::db::Executor executor(statement);
        return executor.requireRow().getInt64();
    }
    // Inserts the numbers from..to as the column of the table.
    static std::string fill(std::string const& into, int from, int to) {
        return "with recursive n (i) as (select " + std::to_string(from) + " union all select i + 1 from n where i < " +
               std::to_string(to) + ") insert into " + into + " select i from n where i <= " + std::to_string(to) + ";";
    }
    // Tables t (indexed) and u (no index), each of so many rows, analysed, then t grown to grownTo.
    void store(int rows, int grownTo) {
        plain(
            "create table t (id integer primary key, k integer); create index t_k on t (k);"
            "create table u (v text);" +
            fill("t (k)", 1, rows) + fill("u (v)", 1, rows) + "analyze;" +
            (grownTo > rows ? fill("t (k)", rows + 1, grownTo) : std::string()));
    }
    static void grow(Database& database, int from, int to) { exec(database, fill("t (k)", from, to)); }

    std::string m_path;
};

TEST_F(StatisticsTest, StaleMeansTenfoldEitherWayOrRowsWithoutStatistics) {
    struct Case {
        std::int64_t rows;
        std::int64_t said;
        bool indexUnsaid;
        bool stale;
    } const cases[] = {
        {0, -1, false, false},   {1, -1, false, true},      {505, 1, false, true},    {9, 1, false, false},
        {10, 1, false, true},    {0, 1, false, false},      {0, 10, false, true},     {50, 500, false, true},
        {51, 500, false, false}, {4999, 500, false, false}, {5000, 500, false, true}, {600, 500, true, true},
        {0, 500, true, true},    {0, -1, true, false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.stale, (Statistics::Table{"t", c.rows, c.said, c.indexUnsaid}.stale()))
            << c.rows << " rows, said " << c.said << (c.indexUnsaid ? ", an index unsaid" : "");
}

TEST_F(StatisticsTest, TheOpenAnalysesTheStaleTablesOnlyAndAPlainConnectionNone) {
    store(10, 2000);
    // w never analysed; e empty; u gains a partial index, empty, and v an index since they were analysed.
    plain(
        "create table w (x integer); insert into w values (1), (2); create table e (y integer);"
        "create index e_y on e (y); create index u_none on u (v) where v < 0;"
        "create table v (z integer); create index v_z on v (z);" +
        fill("v (z)", 1, 30) + "analyze v; create index v_zz on v (z, z);");
    openPlain("kept.db").reset();
    EXPECT_EQ(10, said("t"));
    EXPECT_EQ(-1, said("w"));
    pav::testing::LogCapture log;
    auto const database = openKept();
    EXPECT_GE(said("t"), 1000) << "grown 200-fold";
    EXPECT_EQ(2, said("w")) << "never analysed, with rows";
    EXPECT_EQ(10, said("u")) << "as it was";
    EXPECT_EQ(-1, said("e")) << "empty";
    EXPECT_TRUE(
        log.contains("Analysed the tables whose statistics were stale (rows said to rows): t (10 to 2000), "
                     "v (30 to 30), w (-1 to 2)"));
}

TEST_F(StatisticsTest, ManyChangesAreAnalysedAtTheirCommitWhetherACallersOrABatchs) {
    for (bool batched : {false, true}) {
        SCOPED_TRACE(batched ? "batch" : "transaction");
        boost::filesystem::remove(m_path);
        store(10, 10);
        auto const database = openKept();
        {
            orv::db::Transaction transaction(*database);
            grow(*database, 11, 500);
            transaction.commit();
        }
        EXPECT_EQ(10, said("t")) << "fewer than " << Statistics::st_minChanges << " changes";
        if (batched) {
            orv::db::Batch batch(*database);
            orv::db::Batch::Turn turn(&batch);
            batch.join();
            grow(*database, 501, 1200);
        } else {
            orv::db::Transaction transaction(*database);
            grow(*database, 501, 1200);
            transaction.commit();
        }
        EXPECT_GE(said("t"), 600);
    }
}

TEST_F(StatisticsTest, ACommitWhileAStatementRunsLeavesTheAnalysisToTheNextOne) {
    store(10, 10);
    auto const database = openKept();
    orv::db::Statement rows(*database, "select k from t;");
    {
        orv::db::Executor reading(rows);
        ASSERT_TRUE(reading.nextRow());
        orv::db::Transaction transaction(*database);
        grow(*database, 11, 1500);
        transaction.commit();
        EXPECT_EQ(10, said("t"));
    }
    orv::db::Transaction transaction(*database);
    exec(*database, "insert into u (v) values ('one more');");
    transaction.commit();
    EXPECT_GE(said("t"), 1000);
}

TEST_F(StatisticsTest, TheCloseAnalysesWhatFewerChangesMadeStale) {
    store(10, 10);
    {
        auto const database = openKept();
        grow(*database, 11, 300);
        EXPECT_EQ(10, said("t"));
    }
    EXPECT_GE(said("t"), 200);
}

TEST_F(StatisticsTest, AStatementPreparedBeforeTheAnalysisIsPlannedAgain) {
    store(10, 2000);
    auto const database = openPlain("kept.db");
    orv::db::Statement statement(*database, "select count(*) from t where k = @k;");
    orv::db::Executor(statement).bindInt("@k", 5).requireRow();
    Statistics statistics(database->handle());
    ASSERT_EQ(std::vector<std::string>{"t"}, statistics.refresh());
    orv::db::Executor(statement).bindInt("@k", 5).requireRow();
    EXPECT_EQ(1, sqlite3_stmt_status(statement.handle(), SQLITE_STMTSTATUS_REPREPARE, 0));
}

TEST_F(StatisticsTest, AFullDiskKeepsTheStatisticsAsTheyWereUntilItHasRoom) {
    store(10, 2000);
    pav::testing::FaultyVfs disk;
    auto const database = openPlain("kept.db");
    Statistics statistics(database->handle());
    disk.fail(pav::testing::FaultyVfs::Calls::Write, "kept.db");
    pav::testing::LogCapture log;
    EXPECT_TRUE(statistics.refresh().empty());
    EXPECT_TRUE(log.contains("Can't analyse the tables whose statistics are stale: t (10 to 2000)"));
    EXPECT_TRUE(database->isAutocommit());
    disk.clear();
    EXPECT_EQ(10, said("t"));
    EXPECT_EQ(std::vector<std::string>{"t"}, statistics.refresh());
    EXPECT_GE(said("t"), 1000);
}

}  // namespace
