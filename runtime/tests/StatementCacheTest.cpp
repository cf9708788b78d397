#include "runtime/db/CachedStatement.h"
#include "runtime/db/StatementCache.h"
#include "runtime/db/exceptions.h"

#include "platform/slog/SlogCapture.h"
#include "runtime/tests/DbFixture.h"

#include <sqlite3.h>

using orv::db::CachedStatement;
using orv::db::Executor;

namespace {

class StatementCacheTest : public pav::testing::DbFixture {
protected:
    void SetUp() override {
        m_db = openPlain();
        exec(*m_db, "create table t (a, b);");
        exec(*m_db, "insert into t values (1, 'one'), (2, 'two');");
    }
    // The value of b for a, through the cache.
    std::string lookUp(std::int64_t a) {
        CachedStatement statement(*m_db, "select b from t where a = @a;");
        Executor executor(statement);
        executor.bindInt64("@a", a).requireRow();
        return executor.getString();
    }
    sqlite3_stmt* handleOf(char const* sql) { return CachedStatement(*m_db, sql).statement().handle(); }

    std::unique_ptr<orv::db::Database> m_db;
};

TEST_F(StatementCacheTest, AFixedTextIsPreparedOnceAndRunsWithFreshBindings) {
    EXPECT_EQ("one", lookUp(1));
    sqlite3_stmt* first = handleOf("select b from t where a = @a;");
    EXPECT_EQ("two", lookUp(2));
    EXPECT_EQ(first, handleOf("select b from t where a = @a;"));
    EXPECT_NE(first, handleOf("select a from t where b = @b;"));
    EXPECT_EQ(2u, m_db->statements().size());
}

TEST_F(StatementCacheTest, ANestedUseOfTheSameTextGetsAStatementOfItsOwn) {
    CachedStatement outer(*m_db, "select a, b from t order by a;");
    Executor rows(outer);
    std::vector<std::string> seen;
    while (rows.nextRow()) {
        rows.getInt64();
        seen.push_back(rows.getString());
        CachedStatement inner(*m_db, "select a, b from t order by a;");
        EXPECT_NE(outer.statement().handle(), inner.statement().handle());
        Executor again(inner);
        EXPECT_EQ(1, again.requireRow().getInt64());
    }
    EXPECT_EQ((std::vector<std::string>{"one", "two"}), seen);
    EXPECT_EQ(1u, m_db->statements().size());
}

// A table replaced with other columns: the text prepares afresh against the new schema (a kept
// statement would still count two columns before its first step), and a text naming what is gone
// fails where a new Statement fails. Handles are not compared: a freed one's address may come back.
TEST_F(StatementCacheTest, AChangeOfTheSchemaEmptiesTheCache) {
    EXPECT_EQ(2, sqlite3_column_count(handleOf("select * from t;")));
    exec(*m_db, "drop table t;");
    EXPECT_THROW(CachedStatement(*m_db, "select * from t;"), orv::db::db_error);
    exec(*m_db, "create table t (x, y, z);");
    CachedStatement after(*m_db, "select * from t;");
    EXPECT_EQ(3, sqlite3_column_count(after.statement().handle()));
    EXPECT_EQ(1u, m_db->statements().size());
}

// The schema changing while a statement is in use: that one is finalized when it comes back.
TEST_F(StatementCacheTest, AStatementInUseDuringAChangeIsDroppedWhenGivenBack) {
    {
        CachedStatement inUse(*m_db, "select a from t;");
        exec(*m_db, "create table u (c);");
        CachedStatement other(*m_db, "select c from u;");
    }
    EXPECT_EQ(1u, m_db->statements().size());
}

TEST_F(StatementCacheTest, TheLeastRecentlyUsedGoBeyondTheCapacity) {
    auto const capacity = orv::db::StatementCache::st_capacity;
    sqlite3_stmt* kept = handleOf("select 0;");
    for (std::size_t i = 1; i < capacity + 10; ++i) {
        handleOf(("select " + std::to_string(i) + ";").c_str());
        handleOf("select 0;");
    }
    EXPECT_EQ(capacity, m_db->statements().size());
    EXPECT_EQ(kept, handleOf("select 0;"));
}

TEST_F(StatementCacheTest, TheConnectionClosesWithItsCachedStatements) {
    lookUp(1);
    handleOf("select a from t where b = @b;");
    zel::slog::SlogCapture capture;
    m_db.reset();
    for (auto const& record : capture.records()) EXPECT_NE(2, record.severity) << record.text;
}

}  // namespace
