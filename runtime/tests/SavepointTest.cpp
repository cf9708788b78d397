#include "runtime/db/Savepoint.h"
#include "runtime/db/Transaction.h"

#include "platform/slog/SlogCapture.h"
#include "runtime/tests/DbFixture.h"

#include <stdexcept>

using orv::db::Savepoint;
using orv::db::Transaction;

class SavepointTest : public pav::testing::DbFixture {
protected:
    void SetUp() override {
        m_db = openPlain();
        exec(*m_db, "create table t (x);");
    }
    std::unique_ptr<orv::db::Database> m_db;
};

// Inside a transaction a failed part is undone and the rest is committed with the transaction.
TEST_F(SavepointTest, UndoesOnlyItsPartOfTheTransaction) {
    {
        Transaction transaction(*m_db);
        exec(*m_db, "insert into t values (1);");
        {
            Savepoint kept(*m_db, "element");
            exec(*m_db, "insert into t values (2);");
            kept.release();
            kept.release();
        }
        try {
            Savepoint undone(*m_db, "element");
            exec(*m_db, "insert into t values (3);");
            throw std::runtime_error("element failed");
        } catch (std::runtime_error const&) {
        }
        EXPECT_FALSE(m_db->isAutocommit());
        exec(*m_db, "insert into t values (4);");
        transaction.commit();
    }
    EXPECT_EQ(3, count(*m_db, "t"));
    EXPECT_EQ(0, count(*m_db, "t where x = 3"));
}

// Outside a transaction a savepoint is one: released it commits, dropped it leaves nothing.
TEST_F(SavepointTest, ActsAsATransactionOutsideOne) {
    {
        Savepoint dropped(*m_db, "alone");
        EXPECT_FALSE(m_db->isAutocommit());
        exec(*m_db, "insert into t values (1);");
    }
    EXPECT_TRUE(m_db->isAutocommit());
    EXPECT_EQ(0, count(*m_db, "t"));
    {
        Savepoint kept(*m_db, "alone");
        exec(*m_db, "insert into t values (1);");
        kept.release();
    }
    EXPECT_TRUE(m_db->isAutocommit());
    EXPECT_EQ(1, count(*m_db, "t"));
}

TEST_F(SavepointTest, FailedRollbackRaisesOnlyWhenNotUnwinding) {
    zel::slog::SlogCapture capture;
    EXPECT_THROW(
        {
            Transaction transaction(*m_db);
            Savepoint savepoint(*m_db, "gone");
            exec(*m_db, "release savepoint \"gone\";");  // ends the savepoint behind its back
        },
        std::runtime_error);
    EXPECT_TRUE(capture.contains("orv::db::Savepoint: Failed to roll back to savepoint gone: "));
    try {
        Transaction transaction(*m_db);
        Savepoint savepoint(*m_db, "gone");
        exec(*m_db, "release savepoint \"gone\";");
        throw std::logic_error("first");
    } catch (std::logic_error const& e) {
        EXPECT_STREQ("first", e.what());
    }
}

// A store that rolled the whole transaction back (as SQLite does on a full disk) took the savepoint
// with it: nothing is left to undo, and nothing is wrong to say.
TEST_F(SavepointTest, ASavepointWhoseTransactionTheStoreRolledBackEndsQuietly) {
    zel::slog::SlogCapture capture;
    EXPECT_NO_THROW({
        Savepoint savepoint(*m_db, "taken");
        exec(*m_db, "insert into t values (1);");
        exec(*m_db, "rollback;");
    });
    EXPECT_FALSE(capture.contains("Failed to roll back")) << "a severity-1 line for nothing";
    EXPECT_TRUE(m_db->isAutocommit());
    EXPECT_EQ(0, count(*m_db, "t"));
}
