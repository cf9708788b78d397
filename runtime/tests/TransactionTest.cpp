#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"

#include "platform/slog/SlogCapture.h"
#include "runtime/tests/DbFixture.h"

#include <stdexcept>

using orv::db::Transaction;

class TransactionTest : public pav::testing::DbFixture {
protected:
    void SetUp() override {
        m_db = openPlain();
        exec(*m_db, "create table t (x);");
    }
    std::unique_ptr<orv::db::Database> m_db;
};

TEST_F(TransactionTest, RollsBackUnlessCommitted) {
    {
        Transaction transaction(*m_db);
        EXPECT_FALSE(m_db->isAutocommit());
        exec(*m_db, "insert into t values (1);");
    }
    EXPECT_TRUE(m_db->isAutocommit());
    EXPECT_EQ(0, count(*m_db, "t"));
    {
        Transaction transaction(*m_db);
        exec(*m_db, "insert into t values (1);");
        transaction.commit();
        transaction.commit();  // runs the commit once
        EXPECT_TRUE(m_db->isAutocommit());
    }
    EXPECT_EQ(1, count(*m_db, "t"));
}

TEST_F(TransactionTest, RollsBackWhenAnExceptionLeavesTheScope) {
    try {
        Transaction transaction(*m_db);
        exec(*m_db, "insert into t values (1);");
        throw std::runtime_error("stop");
    } catch (std::runtime_error const& e) {
        EXPECT_STREQ("stop", e.what());
    }
    EXPECT_EQ(0, count(*m_db, "t"));
}

TEST_F(TransactionTest, FailedRollbackRaisesOnlyWhenNotUnwinding) {
    zel::slog::SlogCapture capture;
    try {
        Transaction transaction(*m_db);
        exec(*m_db, "commit;");  // ends the transaction behind its back
    } catch (std::runtime_error const& e) {
        EXPECT_STREQ("orv::db::Transaction: Failed to commit or rollback database transaction", e.what());
    }
    EXPECT_TRUE(
        capture.contains("orv::db::Transaction: Failed to commit or rollback transaction; must throw in an "
                         "attempt to shutdown cleanly: orv::db::db_error: Statement execution failed: "
                         "rollback transaction;"));

    // While another exception unwinds, the failure is logged and that exception goes on.
    capture.clear();
    try {
        Transaction transaction(*m_db);
        exec(*m_db, "commit;");
        throw std::logic_error("first");
    } catch (std::logic_error const& e) {
        EXPECT_STREQ("first", e.what());
    }
    EXPECT_TRUE(capture.contains("Failed to commit or rollback transaction"));
}

TEST_F(TransactionTest, NotNested) {
    Transaction outer(*m_db);
    EXPECT_THROW(Transaction inner(*m_db), orv::db::db_error);
}
