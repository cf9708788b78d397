// The backlog of what the store could not take, over a real store on a disk that fails on demand:
// the wait's lines, the order of what it keeps, and the slices it applies them in once the store
// takes them again, each one commit, with what is offered meanwhile after them; what it lets go
// (past its cap, or what the store gives again) and takes again once, in order, after the kept ones.
#include "pavcore/core/core/detail/StoreBacklog.h"

#include "platform/slog/SlogCapture.h"
#include "runtime/db/Batch.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/tests/DbFixture.h"
#include "testing/FaultyVfs.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pav::test {
namespace {

using core::detail::StoreBacklog;
using Outcome = StoreBacklog::Outcome;

int countCommit(void* commits) {
    ++*static_cast<int*>(commits);
    return 0;
}

class StoreBacklogTest : public pav::testing::DbFixture {
protected:
    void SetUp() override {
        m_db = openPlain("backlog.db");
        // Rows by their insert: one applied twice, or out of order, shows.
        exec(*m_db, "create table t (x integer);");
        sqlite3_commit_hook(m_db->handle(), countCommit, &m_commits);
        m_batch = std::make_unique<orv::db::Batch>(*m_db);
        m_backlog = std::make_unique<StoreBacklog>(
            *m_db, StoreBacklog::Words{"pav::test::Rows", "a row", "rows", "rows again from the store"},
            [this] { return refetch(); });
        m_backlog->setSchedule([this](std::function<void()> run, boost::posix_time::time_duration const& after) {
            m_scheduled.push_back({std::move(run), after.total_milliseconds()});
        });
    }

    // The row's insert, as the store takes it or not; its error line as the callers log theirs.
    Outcome insert(int x) {
        try {
            exec(*m_db, "insert into t values (" + std::to_string(x) + ");");
        } catch (std::exception const& e) {
            ORV_LOG(2) << "pav::test::Rows: Can't insert the row: " << e.what();
            return Outcome::Later;
        }
        m_done.push_back(x);
        return Outcome::Done;
    }
    // A row the backlog lets go is had again from the list of what the store still owes, which
    // the refetch offers again in order (a stored row as a stored item).
    StoreBacklog::Item item(int x, bool stored = false) {
        return {[this, x] { return insert(x); }, [this, x, stored] { m_owed.push_back({x, stored}); }, stored};
    }
    void offer(int x, bool stored = false) { m_backlog->offer(item(x, stored)); }
    boost::optional<std::size_t> refetch() {
        ++m_refetches;
        if (m_refetchFails) return boost::none;
        std::vector<std::pair<int, bool>> owed;
        owed.swap(m_owed);
        std::sort(owed.begin(), owed.end());
        for (auto const& [x, stored] : owed) offer(x, stored);
        return owed.size();
    }
    std::vector<int> upTo(int count) const {
        std::vector<int> out;
        for (int x = 1; x <= count; ++x) out.push_back(x);
        return out;
    }
    // Runs what the loop has to run next; its delay, or -1 when nothing waits.
    long turn() {
        if (m_scheduled.empty()) return -1;
        Scheduled const next = m_scheduled.front();
        m_scheduled.erase(m_scheduled.begin());
        next.run();
        return next.afterMs;
    }
    std::vector<int> rows() {
        std::vector<int> out;
        orv::db::Statement statement(*m_db, "select x from t order by rowid;");
        orv::db::Executor executor(statement);
        while (executor.nextRow()) out.push_back(static_cast<int>(executor.getInt64()));
        return out;
    }
    // The records at severity 3 or below that hold the piece.
    int said(std::string const& piece) const {
        int count = 0;
        for (auto const& record : m_log.records())
            if (record.severity <= 3 && record.text.find(piece) != std::string::npos) ++count;
        return count;
    }

    struct Scheduled {
        std::function<void()> run;
        long afterMs;
    };
    // Made before the store opens.
    pav::testing::FaultyVfs m_disk;
    zel::slog::SlogCapture m_log;
    std::unique_ptr<orv::db::Database> m_db;
    std::unique_ptr<orv::db::Batch> m_batch;
    std::unique_ptr<StoreBacklog> m_backlog;
    std::vector<Scheduled> m_scheduled;
    std::vector<int> m_done;
    std::vector<std::pair<int, bool>> m_owed;
    int m_refetches = 0;
    bool m_refetchFails = false;
    int m_commits = 0;
};

// A full disk: the first row fails and is kept with the rows after it, untried; every second the
// first is tried again, its error said once; the wait is one line when it begins and one when it
// ends, with its tries.
TEST_F(StoreBacklogTest, AWaitSaysOneLineWhenItBeginsAndOneWhenItEndsWithItsTries) {
    m_disk.fail(pav::testing::FaultyVfs::Calls::Write, "backlog.db");
    for (int x = 1; x <= 3; ++x) offer(x);
    EXPECT_EQ(3u, m_backlog->kept());
    EXPECT_TRUE(m_backlog->waiting());
    for (int second = 0; second < 5; ++second) EXPECT_EQ(StoreBacklog::st_retryMs, turn());
    EXPECT_EQ(1, said("pav::test::Rows: The store can't take a row now; keeping it, and those after it"));
    EXPECT_EQ(1, said("pav::test::Rows: Can't insert the row")) << "each error once in the wait";
    EXPECT_EQ(3u, m_backlog->kept());
    m_disk.clear();
    EXPECT_EQ(StoreBacklog::st_retryMs, turn());
    EXPECT_FALSE(m_backlog->waiting());
    EXPECT_EQ(1, said("pav::test::Rows: The store takes rows again after 6 tries; applying the 3 kept"));
    while (turn() >= 0) {
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3}), rows());
    // The next wait says its lines, and its errors, again.
    m_disk.fail(pav::testing::FaultyVfs::Calls::Write, "backlog.db");
    offer(4);
    EXPECT_EQ(2, said("The store can't take a row now"));
    EXPECT_EQ(2, said("pav::test::Rows: Can't insert the row"));
}

// Once the store takes the first again, the rest goes in slices of at most st_sliceItems, one
// commit each, the loop free between; what is offered meanwhile waits behind them, and a row the
// store refuses again amid them starts a wait of its own, keeping its place.
TEST_F(StoreBacklogTest, WhatWaitedGoesInSlicesAndWhatComesMeanwhileAfterIt) {
    std::size_t const slice = core::detail::SlicedWork::st_sliceItems;
    int const count = int(3 * slice + 10);
    m_disk.fail(pav::testing::FaultyVfs::Calls::Write, "backlog.db");
    for (int x = 1; x <= count; ++x) offer(x);
    m_disk.clear();
    EXPECT_EQ(StoreBacklog::st_retryMs, turn());
    EXPECT_EQ(1u, m_done.size()) << "the timer's try takes the first alone";
    m_done.clear();
    int const commits = m_commits;
    EXPECT_EQ(0, turn()) << "the slices go on the loop's next turns";
    EXPECT_GE(m_done.size(), 1u);
    EXPECT_LE(m_done.size(), slice);
    EXPECT_EQ(commits + 1, m_commits) << "a slice is one commit";
    offer(count + 1);
    offer(count + 2);
    // A slice the store refuses amid: a wait of its own, its rows kept in their places.
    m_disk.fail(pav::testing::FaultyVfs::Calls::Write, "backlog.db");
    EXPECT_EQ(0, turn());
    EXPECT_TRUE(m_backlog->waiting());
    EXPECT_EQ(2, said("The store can't take a row now"));
    m_disk.clear();
    int turns = 0;
    while (turn() >= 0) ++turns;
    EXPECT_GE(turns, 3);
    std::vector<int> expected;
    for (int x = 1; x <= count + 2; ++x) expected.push_back(x);
    EXPECT_EQ(expected, rows()) << "each row once, in the order offered";
    EXPECT_EQ(0u, m_backlog->kept());
    EXPECT_TRUE(m_log.contains("pav::test::Rows: Applied the " + std::to_string(count + 2) + " kept rows"));
    // With nothing kept, a row goes at once.
    offer(count + 3);
    EXPECT_EQ(count + 3, rows().back());
    EXPECT_EQ(-1, turn());
}

// Past the cap while the store refuses, what comes is let go, not the oldest dropped: the cap's line
// once; once the kept ones are applied, what was let go is taken again once, in order, after them,
// in one line with how many; nothing is lost, nothing twice.
TEST_F(StoreBacklogTest, PastTheCapWhatComesIsLetGoAndTakenAgainOnceAfterTheKeptOnes) {
    int const cap = int(StoreBacklog::st_maxKept);
    int const past = 300;
    m_disk.fail(pav::testing::FaultyVfs::Calls::Write, "backlog.db");
    for (int x = 1; x <= cap + past; ++x) offer(x);
    EXPECT_EQ(std::size_t(cap), m_backlog->kept());
    EXPECT_EQ(std::size_t(past), m_backlog->letGo());
    EXPECT_EQ(1, said("pav::test::Rows: More than 10000 rows kept; letting go of those after them"));
    EXPECT_EQ(StoreBacklog::st_retryMs, turn());
    m_disk.clear();
    EXPECT_EQ(StoreBacklog::st_retryMs, turn());
    // What comes while the kept ones go is let go too, and taken again after them.
    offer(cap + past + 1);
    while (turn() >= 0) {
    }
    EXPECT_EQ(1, m_refetches);
    EXPECT_EQ(upTo(cap + past + 1), rows()) << "each row once, in the order offered";
    EXPECT_EQ(0u, m_backlog->kept());
    EXPECT_EQ(0u, m_backlog->letGo());
    EXPECT_TRUE(m_log.contains("pav::test::Rows: Taking " + std::to_string(past + 1) +
                               " rows again from the store for the " + std::to_string(past + 1) + " rows let go"));
    EXPECT_EQ(1, said("More than 10000 rows kept"));
    // A later wait past the cap says it again.
    m_disk.fail(pav::testing::FaultyVfs::Calls::Write, "backlog.db");
    for (int x = cap + past + 2; x <= 2 * cap + past + 2; ++x) offer(x);
    EXPECT_EQ(2, said("More than 10000 rows kept"));
}

// What applying the kept ones gives rise to (each applied row offers three more, as an applied send
// gives rise to its dequeue and its Sent and Delivered reports) is kept behind them without counting
// against the cap: nothing let go, every row once, in order.
TEST_F(StoreBacklogTest, WhatApplyingGivesRiseToDoesNotCountAgainstTheCap) {
    int const cap = int(StoreBacklog::st_maxKept);
    std::vector<int> expected;
    std::function<Outcome(int)> const apply = [&](int x) {
        Outcome const outcome = insert(x);
        if (outcome == Outcome::Done && x <= cap) {
            for (int n : {1, 2, 3}) {
                int const next = n * cap + x;
                m_backlog->offer({[&, next] { return apply(next); }, {}, false});
            }
        }
        return outcome;
    };
    m_disk.fail(pav::testing::FaultyVfs::Calls::Write, "backlog.db");
    for (int x = 1; x <= cap; ++x) m_backlog->offer({[&, x] { return apply(x); }, {}, false});
    EXPECT_EQ(std::size_t(cap), m_backlog->kept());
    EXPECT_EQ(0u, m_backlog->letGo());
    EXPECT_EQ(StoreBacklog::st_retryMs, turn());
    EXPECT_EQ(0u, m_backlog->letGo());
    m_disk.clear();
    while (turn() >= 0) {
        EXPECT_EQ(0u, m_backlog->letGo());
    }
    for (int x = 1; x <= cap; ++x) expected.push_back(x);
    for (int x = 1; x <= cap; ++x)
        for (int n : {1, 2, 3}) expected.push_back(n * cap + x);
    EXPECT_EQ(expected, rows());
    EXPECT_EQ(0, m_refetches);
    EXPECT_EQ(0, said("More than 10000 rows kept"));
}

// What the store gives again is not kept behind others: the first one the store refuses is kept (the
// wait tries it), those after it are let go whatever the count; what else comes is kept in order;
// once that is applied, what was let go is taken again, going now as nothing waits. A refetch the
// store fails is a wait of its own, tried again every second.
TEST_F(StoreBacklogTest, WhatTheStoreGivesAgainIsLetGoBehindOthersAndTakenAgainAfterThem) {
    m_disk.fail(pav::testing::FaultyVfs::Calls::Write, "backlog.db");
    offer(1, true);
    offer(2, true);
    offer(3, false);
    offer(4, true);
    EXPECT_EQ(2u, m_backlog->kept());
    EXPECT_EQ(2u, m_backlog->letGo());
    EXPECT_EQ(0, said("More than 10000 rows kept"));
    m_disk.clear();
    m_refetchFails = true;
    EXPECT_EQ(StoreBacklog::st_retryMs, turn());
    EXPECT_EQ(0, turn());
    EXPECT_EQ((std::vector<int>{1, 3}), rows());
    EXPECT_TRUE(m_backlog->waiting()) << "the refetch waits for the store";
    EXPECT_EQ(2, said("pav::test::Rows: The store can't take a row now"));
    EXPECT_EQ(StoreBacklog::st_retryMs, turn());
    EXPECT_EQ(2, m_refetches);
    m_refetchFails = false;
    while (turn() >= 0) {
    }
    EXPECT_EQ(3, m_refetches);
    EXPECT_EQ((std::vector<int>{1, 3, 2, 4}), rows());
    EXPECT_FALSE(m_backlog->waiting());
    EXPECT_EQ(0u, m_backlog->kept());
    EXPECT_TRUE(m_log.contains("pav::test::Rows: Taking 2 rows again from the store for the 2 rows let go"));
    // With nothing kept, a stored row goes at once.
    offer(5, true);
    EXPECT_EQ(5, rows().back());
}

}  // namespace
}  // namespace pav::test
