#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"

#include "platform/slog/SlogCapture.h"
#include "runtime/tests/DbFixture.h"
#include "testing/FaultyVfs.h"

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

// A transaction that the store ended meanwhile (SQLite rolls back on a full disk or an I/O error)
// has nothing left to roll back: no error, and no alarm in the log.
TEST_F(TransactionTest, ATransactionTheStoreEndedIsNotRolledBackAgain) {
    zel::slog::SlogCapture capture;
    {
        Transaction transaction(*m_db);
        exec(*m_db, "insert into t values (1);");
        exec(*m_db, "rollback;");  // ends the transaction behind its back
    }
    EXPECT_TRUE(
        capture.contains("orv::db::Transaction: The store's transaction has ended already; nothing to roll back"));
    EXPECT_FALSE(capture.contains("Can't roll back"));
    EXPECT_EQ(0, count(*m_db, "t"));
}

// A full disk fails the commit: the caller hears it, the destructor rolls back what is left
// quietly, and the connection takes the next transaction once there is room.
TEST_F(TransactionTest, AFullDiskFailsTheCommitAndLeavesTheConnectionUsable) {
    pav::testing::FaultyVfs disk;
    std::unique_ptr<orv::db::Database> store = openPlain("full.db");
    exec(*store, "create table t (x);");
    disk.fail(pav::testing::FaultyVfs::Calls::Write, "full.db");
    try {
        Transaction transaction(*store);
        exec(*store, "insert into t values (1);");
        transaction.commit();
        ADD_FAILURE() << "committed on a full disk";
    } catch (orv::db::db_error const& e) {
        EXPECT_TRUE(orv::db::isFull(e.resultCode())) << e.what();
    }
    EXPECT_TRUE(store->isAutocommit());
    disk.clear();
    {
        Transaction transaction(*store);
        exec(*store, "insert into t values (2);");
        transaction.commit();
    }
    EXPECT_EQ(1, count(*store, "t"));
}

TEST_F(TransactionTest, NotNested) {
    Transaction outer(*m_db);
    EXPECT_THROW(Transaction inner(*m_db), orv::db::db_error);
}
