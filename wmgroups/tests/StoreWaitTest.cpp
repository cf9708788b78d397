// The store's wait over a real store on a failing disk: each error once for the whole wait, however
// many attempts meet it; a read keeps the wait, a committed write ends it (a batch's once it
// commits), and the next failure says its errors again. A store that takes its writes says each.
#include "platform/slog/SlogCapture.h"
#include "runtime/db/Batch.h"
#include "runtime/log/SlogHelper.h"
#include "testing/FaultyVfs.h"
#include "wmgroups/database/StoreWait.h"
#include "wmgroups/tests/GroupsDbFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tuq::test {
namespace {

using database::StoreWait;
using orv::pin::Pin;

class StoreWaitTest : public GroupsDbFixture {
protected:
    // The store opened again over the faulty disk.
    StoreWaitTest() { open(); }
    // Closed while the disk lives: the close syncs the files.
    ~StoreWaitTest() override { close(); }

    StoreWait& wait() { return db().storeWait(); }
    // One attempt that sets the contact's coverage flag and logs a line of its own.
    void write(bool outOfCoverage) {
        StoreWait::Attempt const attempt(wait());
        db().updateContactOutOfCoverage(Pin("0a0b0c0d"), outOfCoverage);
        ORV_LOG(2) << "StoreWaitTest: a line of the work";
    }
    void read() {
        StoreWait::Attempt const attempt(wait());
        db().getContactOutOfCoverage(Pin("0a0b0c0d"));
    }
    // The lines said at severity 3 or below since the last call, with their counts.
    std::map<std::string, int> said() {
        std::map<std::string, int> counts;
        for (auto const& record : m_log.records())
            if (record.severity <= 3) ++counts[record.text];
        m_log.clear();
        return counts;
    }

    pav::testing::FaultyVfs m_disk;
    zel::slog::SlogCapture m_log;
};

TEST_F(StoreWaitTest, EachErrorIsSaidOncePerWaitAndAgainAfterAWriteWentThrough) {
    write(true);
    write(false);
    EXPECT_EQ((std::map<std::string, int>{{"StoreWaitTest: a line of the work", 2}}), said())
        << "a store that takes the writes says each line";
    EXPECT_FALSE(wait().waiting());

    m_disk.fail(pav::testing::FaultyVfs::Calls::WriteError, "wmgroups.db");
    for (int attempt = 0; attempt < 5; ++attempt) write(attempt % 2 == 0);
    std::map<std::string, int> const first = said();
    EXPECT_TRUE(wait().waiting());
    ASSERT_EQ(1, first.count("StoreWaitTest: a line of the work"));
    ASSERT_LT(1u, first.size()) << "the store's own errors are said";
    for (auto const& [text, times] : first) EXPECT_EQ(1, times) << text;

    m_disk.clear();
    read();
    EXPECT_TRUE(wait().waiting()) << "a read writes nothing";
    write(false);
    EXPECT_FALSE(wait().waiting());
    EXPECT_TRUE(said().empty());

    m_disk.fail(pav::testing::FaultyVfs::Calls::WriteError, "wmgroups.db");
    write(true);
    write(false);
    EXPECT_EQ(first, said()) << "the next wait says its errors again";
}

TEST_F(StoreWaitTest, AWriteInABatchEndsTheWaitOnceTheBatchCommits) {
    m_disk.fail(pav::testing::FaultyVfs::Calls::WriteError, "wmgroups.db");
    write(true);
    ASSERT_TRUE(wait().waiting());
    m_disk.clear();
    orv::db::Batch batch(db().database());
    {
        orv::db::Batch::Turn const turn(&batch);
        {
            StoreWait::Attempt const attempt(wait());
            batch.join();
            db().updateContactOutOfCoverage(Pin("0a0b0c0d"), true);
        }
        EXPECT_TRUE(batch.holding());
        EXPECT_TRUE(wait().waiting()) << "not committed yet";
    }
    EXPECT_FALSE(batch.holding());
    read();
    EXPECT_FALSE(wait().waiting());
    EXPECT_TRUE(db().getContactOutOfCoverage(Pin("0a0b0c0d")));
}

}  // namespace
}  // namespace tuq::test
