// Inputs handled in one batch: one commit for all, each input's failure undone alone, outputs held
// until the commit and released in order, or in their failure form when the work was lost.
#include "runtime/db/Batch.h"

#include "runtime/db/OwnTransaction.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/tests/DbFixture.h"
#include "testing/FaultyVfs.h"

#include <sqlite3.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using orv::db::Batch;
using orv::db::Transaction;

namespace {

struct Commits {
    int count = 0;
    orv::io::TimePoint* now = nullptr;
    long takesMs = 0;  // how far the test's clock moves while a commit runs
};

int countCommit(void* data) {
    auto& commits = *static_cast<Commits*>(data);
    ++commits.count;
    commits.now->addMilliseconds(boost::posix_time::milliseconds(commits.takesMs));
    return 0;
}

class BatchTest : public pav::testing::DbFixture {
protected:
    void SetUp() override {
        m_db = openPlain();
        exec(*m_db, "create table t (x integer primary key);");
        m_commitHook.now = &m_now;
        sqlite3_commit_hook(m_db->handle(), countCommit, &m_commitHook);
        m_batch = std::make_unique<Batch>(*m_db, orv::io::Clock({}, [this] { return m_now; }), 20);
    }

    // One input that joins: its row in a transaction of its own, then its output.
    void input(int x, bool fails = false) {
        m_batch->join();
        try {
            Transaction transaction(*m_db);
            exec(*m_db, "insert into t values (" + std::to_string(x) + ");");
            if (fails) throw std::runtime_error("input failed");
            transaction.commit();
        } catch (std::runtime_error const&) {
        }
        output("out" + std::to_string(x));
    }
    void output(std::string const& name) {
        m_batch->afterCommit([this, name] { m_outputs.push_back(name); },
                             [this, name] { m_outputs.push_back("failed " + name); });
    }
    std::string rows() {
        orv::db::Statement statement(*m_db, "select group_concat(x, ',') from (select x from t order by x);");
        orv::db::Executor executor(statement);
        return executor.requireRow().getOptionalString().value_or("");
    }

    std::unique_ptr<orv::db::Database> m_db;
    std::unique_ptr<Batch> m_batch;
    orv::io::TimePoint m_now{100, 0};
    Commits m_commitHook;
    int& m_commits = m_commitHook.count;
    std::vector<std::string> m_outputs;
};

// What any process did to a file since the last look, as the kernel tells it: opens and reads.
class FileEvents {
public:
    explicit FileEvents(std::string const& path) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (m_fd < 0 || ::inotify_add_watch(m_fd, path.c_str(), IN_OPEN | IN_ACCESS) < 0)
            throw std::runtime_error("can't watch " + path);
    }
    ~FileEvents() { ::close(m_fd); }
    FileEvents(FileEvents const&) = delete;
    FileEvents& operator=(FileEvents const&) = delete;

    struct Seen {
        int opens = 0;
        int reads = 0;
    };
    Seen take() {
        Seen seen;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char const* at = buffer; at < buffer + n;) {
                auto const* const event = reinterpret_cast<inotify_event const*>(at);
                if (event->mask & IN_OPEN) ++seen.opens;
                if (event->mask & IN_ACCESS) ++seen.reads;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return seen;
    }

private:
    int m_fd;
};

// The stores a batch runs on: shared with other connections (a lock taken per transaction), or
// private to the process as the core's is (its lock kept), and that one opened again before the batch.
struct StoreKind {
    char const* name;
    bool isPrivate;
    bool reopened;
};
StoreKind const st_storeKinds[] = {
    {"shared", false, false}, {"private", true, false}, {"private, reopened", true, true}};

// Three inputs commit once; nothing goes out before the commit; a failed input leaves nothing,
// the others stay.
TEST_F(BatchTest, InputsCommitOnceAndTheirOutputsFollowInOrder) {
    {
        Batch::Turn const turn(m_batch.get());
        input(1);
        input(2, true);
        input(3);
        EXPECT_TRUE(m_batch->holding());
        EXPECT_TRUE(m_outputs.empty());
        EXPECT_EQ(0, m_commits);
    }
    EXPECT_EQ(1, m_commits);
    EXPECT_TRUE(m_db->isAutocommit());
    EXPECT_EQ("1,3", rows());
    EXPECT_EQ((std::vector<std::string>{"out1", "out2", "out3"}), m_outputs);
}

// An input that must run alone commits what joined before it, and runs in autocommit; the next
// input that joins begins a new batch.
TEST_F(BatchTest, AnInputThatRunsAloneCommitsWhatJoinedFirst) {
    {
        Batch::Turn const turn(m_batch.get());
        input(1);
        m_batch->cut();
        EXPECT_EQ(1, m_commits);
        EXPECT_EQ((std::vector<std::string>{"out1"}), m_outputs);
        EXPECT_TRUE(m_db->outsideTransaction());
        {
            Transaction alone(*m_db);
            exec(*m_db, "insert into t values (2);");
            alone.commit();
        }
        output("out2");
        EXPECT_EQ(2, m_commits);
        input(3);
        input(4);
    }
    EXPECT_EQ(3, m_commits);
    EXPECT_EQ("1,2,3,4", rows());
    EXPECT_EQ((std::vector<std::string>{"out1", "out2", "out3", "out4"}), m_outputs);
}

// Outside a batch, and in a turn before any input joined, outputs go out at once.
TEST_F(BatchTest, OutputsGoAtOnceWhileNothingIsHeld) {
    output("before");
    Batch::Turn const turn(m_batch.get());
    output("in the turn");
    EXPECT_EQ((std::vector<std::string>{"before", "in the turn"}), m_outputs);
}

// A commit that fails rolls the batch back: no row stays, and each output's failure form runs.
TEST_F(BatchTest, AFailedCommitReleasesTheFailureForms) {
    exec(*m_db, "create table parent (id integer primary key);");
    exec(*m_db, "create table child (parent integer references parent (id) deferrable initially deferred);");
    {
        Batch::Turn const turn(m_batch.get());
        input(1);
        m_batch->join();
        exec(*m_db, "insert into child values (7);");
        output("orphan");
    }
    EXPECT_TRUE(m_db->isAutocommit());
    EXPECT_EQ("", rows());
    EXPECT_EQ(0, count(*m_db, "child"));
    EXPECT_EQ((std::vector<std::string>{"failed out1", "failed orphan"}), m_outputs);
}

// A full disk at the commit: what the batch held elsewhere is undone before any failure form runs
// (a failure form may free room for it), and the failure forms can tell why.
TEST_F(BatchTest, AFullDiskAtTheCommitUndoesFirstAndTellsWhy) {
    pav::testing::FaultyVfs disk;
    std::unique_ptr<orv::db::Database> store = openPlain("full.db");
    exec(*store, "create table t (x integer primary key);");
    Batch batch(*store, orv::io::Clock({}, [this] { return m_now; }), 20);
    std::vector<std::string> events;
    {
        Batch::Turn const turn(&batch);
        batch.join();
        exec(*store, "insert into t values (1);");
        batch.afterCommit([&] { events.push_back("out"); }, [&] { events.push_back("failed out"); });
        batch.onLoss([&] { events.push_back("undo"); });
        disk.fail(pav::testing::FaultyVfs::Calls::Write, "full.db");
    }
    EXPECT_EQ((std::vector<std::string>{"undo", "failed out"}), events);
    EXPECT_TRUE(orv::db::isFull(batch.lossCode())) << batch.lossCode();
    disk.clear();
    EXPECT_EQ(0, count(*store, "t"));
    // Committed, the undo is forgotten.
    events.clear();
    {
        Batch::Turn const turn(&batch);
        batch.join();
        exec(*store, "insert into t values (2);");
        batch.onLoss([&] { events.push_back("undo"); });
    }
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(1, count(*store, "t"));
}

// The sync of the emptied journal fails after the commit point: SQLite reports the commit failed,
// yet the store holds the work; the batch keeps it and its outputs go out.
TEST_F(BatchTest, ACommitThatFailsAfterItsCommitPointIsKept) {
    pav::testing::FaultyVfs disk;
    std::unique_ptr<orv::db::Database> store = openPlain("late.db");
    exec(*store, "create table t (x integer primary key);");
    Batch batch(*store, orv::io::Clock({}, [this] { return m_now; }), 20);
    std::vector<std::string> events;
    {
        Batch::Turn const turn(&batch);
        batch.join();
        exec(*store, "insert into t values (1);");
        batch.afterCommit([&] { events.push_back("out"); }, [&] { events.push_back("failed out"); });
        batch.onLoss([&] { events.push_back("undo"); });
        disk.fail(pav::testing::FaultyVfs::Calls::SyncEmpty, "late.db-journal");
    }
    EXPECT_GT(disk.failures(), 0);
    disk.clear();
    EXPECT_EQ(std::vector<std::string>{"out"}, events);
    EXPECT_EQ(1, count(*store, "t"));
}

class BatchStoreTest : public BatchTest {
protected:
    std::unique_ptr<orv::db::Database> store(StoreKind const& kind, std::string const& name) {
        orv::db::Database::Options options;
        options.isPrivate = kind.isPrivate;
        auto made = std::make_unique<orv::db::Database>(m_library, m_dir.file(name), options);
        exec(*made, "create table t (x integer primary key);");
        if (!kind.reopened) return made;
        made.reset();
        return std::make_unique<orv::db::Database>(m_library, m_dir.file(name), options);
    }
};

// Each batch's commit-point check costs no file of its own: the store's file is opened once, by the
// store, and a private store reads nothing back to commit (its own writes tell the check enough).
TEST_F(BatchStoreTest, CommitsOpenNoFileOfTheirOwn) {
    for (StoreKind const& kind : st_storeKinds) {
        SCOPED_TRACE(kind.name);
        std::string const name =
            std::string("opens-") + (kind.isPrivate ? "private" : "shared") + (kind.reopened ? "-again" : "") + ".db";
        std::unique_ptr<orv::db::Database> db = store(kind, name);
        Batch batch(*db, orv::io::Clock({}, [this] { return m_now; }), 20);
        FileEvents events(m_dir.file(name));
        int const batches = 20;
        for (int n = 0; n < batches; ++n) {
            Batch::Turn const turn(&batch);
            for (int x = 0; x < 3; ++x) {
                batch.join();
                exec(*db, "insert into t values (" + std::to_string(3 * n + x) + ");");
            }
        }
        EXPECT_EQ(3 * batches, count(*db, "t"));
        FileEvents::Seen const seen = events.take();
        EXPECT_EQ(0, seen.opens) << "the file opened for " << batches << " commits";
        if (kind.isPrivate && !kind.reopened) {
            EXPECT_EQ(0, seen.reads) << "the file read for " << batches << " commits";
        }
    }
}

// The check holds on every kind of store: a commit whose emptied journal's sync fails is kept and
// its outputs go, one that the full disk stops before its commit point is undone.
TEST_F(BatchStoreTest, TheCommitPointDecidesOnEveryStore) {
    struct Fault {
        char const* name;
        pav::testing::FaultyVfs::Calls calls;
        char const* file;
        bool kept;
    };
    Fault const faults[] = {
        {"the emptied journal's sync", pav::testing::FaultyVfs::Calls::SyncEmpty, ".db-journal", true},
        {"a full disk", pav::testing::FaultyVfs::Calls::Write, ".db", false}};
    for (StoreKind const& kind : st_storeKinds) {
        for (Fault const& fault : faults) {
            SCOPED_TRACE(std::string(kind.name) + ", " + fault.name);
            pav::testing::FaultyVfs disk;
            std::string const name = std::string("point-") + (kind.isPrivate ? "private" : "shared") +
                                     (kind.reopened ? "-again-" : "-") + (fault.kept ? "late" : "full");
            std::unique_ptr<orv::db::Database> db = store(kind, name + ".db");
            Batch batch(*db, orv::io::Clock({}, [this] { return m_now; }), 20);
            std::vector<std::string> events;
            {
                Batch::Turn const turn(&batch);
                batch.join();
                exec(*db, "insert into t values (1);");
                batch.afterCommit([&] { events.push_back("out"); }, [&] { events.push_back("failed out"); });
                disk.fail(fault.calls, name + fault.file);
            }
            EXPECT_GT(disk.failures(), 0);
            disk.clear();
            EXPECT_EQ(std::vector<std::string>{fault.kept ? "out" : "failed out"}, events);
            EXPECT_EQ(fault.kept ? 1 : 0, count(*db, "t"));
            // The next batch commits as usual.
            {
                Batch::Turn const turn(&batch);
                batch.join();
                exec(*db, "insert into t values (2);");
            }
            EXPECT_EQ(fault.kept ? 2 : 1, count(*db, "t"));
        }
    }
}

// When the store drops the batch's transaction (an I/O error rolls it back whole), what joined is
// lost: its failure forms run before the next input begins a batch of its own.
TEST_F(BatchTest, AnInputThatFindsTheTransactionGoneReleasesTheFailureForms) {
    {
        Batch::Turn const turn(m_batch.get());
        input(1);
        exec(*m_db, "rollback transaction;");
        input(2);
        EXPECT_EQ((std::vector<std::string>{"failed out1"}), m_outputs);
    }
    EXPECT_EQ("2", rows());
    EXPECT_EQ((std::vector<std::string>{"failed out1", "out2"}), m_outputs);
}

// When the store drops the batch's transaction in the middle of an input, the rest of that input
// writes nothing: neither in a transaction of its own nor statement by statement, since either would
// commit alone while the input's outputs run their failure forms.
TEST_F(BatchTest, AnInputWhoseTransactionTheStoreDropsWritesNothingMore) {
    {
        Batch::Turn const turn(m_batch.get());
        input(1);
        m_batch->join();
        output("out2");
        exec(*m_db, "rollback transaction;");
        EXPECT_THROW(Transaction{*m_db}, orv::db::db_error);
        EXPECT_THROW(exec(*m_db, "insert into t values (2);"), orv::db::db_error);
        EXPECT_EQ("", rows()) << "reads still run";
    }
    EXPECT_EQ("", rows());
    EXPECT_EQ((std::vector<std::string>{"failed out1", "failed out2"}), m_outputs);
    {
        Batch::Turn const turn(m_batch.get());
        input(3);
    }
    EXPECT_EQ("3", rows());
}

// Under a batch alone, an own transaction is a savepoint and undoes its work alone; inside an
// input's transaction it joins that one, which no cut ends.
TEST_F(BatchTest, OwnTransactionsNestInTheBatch) {
    {
        Batch::Turn const turn(m_batch.get());
        m_batch->join();
        EXPECT_TRUE(m_db->outsideTransaction());
        {
            orv::db::OwnTransaction undone(*m_db);
            exec(*m_db, "insert into t values (1);");
        }
        EXPECT_TRUE(m_batch->holding());
        Transaction input(*m_db);
        exec(*m_db, "insert into t values (2);");
        EXPECT_FALSE(m_db->outsideTransaction());
        {
            orv::db::OwnTransaction joined(*m_db);
            exec(*m_db, "insert into t values (3);");
        }
        m_batch->cut();
        EXPECT_TRUE(m_batch->holding()) << "an input's transaction is left alone";
        input.commit();
    }
    EXPECT_EQ(1, m_commits);
    EXPECT_EQ("2,3", rows());
}

// A reader reads while its own count and the batch's time allow; the time runs from the first
// input joined.
TEST_F(BatchTest, AReaderStopsAtItsCountOrTheBatchsTime) {
    Batch::Turn const turn(m_batch.get());
    EXPECT_TRUE(turn.room(0, 3));
    EXPECT_FALSE(turn.room(3, 3));
    m_now.addMilliseconds(boost::posix_time::milliseconds(1000));
    EXPECT_TRUE(turn.room(1, 3)) << "nothing joined yet";
    input(1);
    m_now.addMilliseconds(boost::posix_time::milliseconds(19));
    EXPECT_TRUE(turn.room(1, 3));
    m_now.addMilliseconds(boost::posix_time::milliseconds(1));
    EXPECT_FALSE(turn.room(1, 3));
    EXPECT_FALSE(Batch::Turn(nullptr).room(2, 2));
    EXPECT_TRUE(Batch::Turn(nullptr).room(1, 2));
}

// An input waiting on one of the loop's descriptors (a pipe here).
class WaitingInput {
public:
    // handled: what the loop's handler of the descriptor does besides taking the input.
    explicit WaitingInput(orv::io::AsyncLoop& loop, std::function<void()> handled = {}) : m_loop(loop) {
        if (::pipe(m_fds) != 0) throw std::runtime_error("pipe");
        m_loop.monitor(m_fds[0], orv::io::Event::Read, [this, handled](orv::io::Event::type) {
            take();
            if (handled) handled();
        });
    }
    ~WaitingInput() {
        m_loop.unmonitor(m_fds[0]);
        ::close(m_fds[0]);
        ::close(m_fds[1]);
    }
    WaitingInput(WaitingInput const&) = delete;
    WaitingInput& operator=(WaitingInput const&) = delete;
    void arrive() { ASSERT_EQ(1, ::write(m_fds[1], "x", 1)); }
    void take() {
        char byte;
        ASSERT_EQ(1, ::read(m_fds[0], &byte, 1));
    }
    int fd() const { return m_fds[0]; }

private:
    orv::io::AsyncLoop& m_loop;
    int m_fds[2];
};

// With the loop given, a reader's turn that ends while an input waits for it keeps the transaction
// for its next turns: the one that ends with nothing waiting commits them all; the outputs wait.
TEST_F(BatchTest, TurnsEndedWithInputsWaitingShareTheCommitOfTheNext) {
    orv::io::AsyncLoop loop;
    m_batch->carryOver(loop);
    WaitingInput waiting(loop);
    waiting.arrive();
    {
        Batch::Turn const turn(m_batch.get(), waiting.fd());
        input(1);
        input(2);
    }
    EXPECT_TRUE(m_batch->holding());
    EXPECT_EQ(0, m_commits);
    EXPECT_TRUE(m_outputs.empty());
    waiting.take();
    {
        Batch::Turn const turn(m_batch.get(), waiting.fd());
        input(3);
    }
    EXPECT_EQ(1, m_commits);
    EXPECT_EQ("1,2,3", rows());
    EXPECT_EQ((std::vector<std::string>{"out1", "out2", "out3"}), m_outputs);
    // A lone input is never held for more; nor is one whose turn reads another descriptor.
    {
        Batch::Turn const turn(m_batch.get(), waiting.fd());
        input(4);
    }
    EXPECT_EQ(2, m_commits);
    waiting.arrive();
    {
        Batch::Turn const turn(m_batch.get());
        input(5);
    }
    EXPECT_EQ(3, m_commits);
}

// On a slow disk (a commit of 400 ms here), a batch of several inputs whose reader has caught up
// waits a moment (an eighth of that commit) for the next input rather than commit at once: one that
// arrives meanwhile shares the commit, and the batch commits once the moment passes with nothing
// more. A lone input commits at once, and any other handler ends the wait.
TEST_F(BatchTest, SeveralInputsOnASlowDiskWaitAMomentForTheNext) {
    m_commitHook.takesMs = 400;
    for (bool const otherEnds : {false, true}) {
        SCOPED_TRACE(otherEnds ? "another handler ends the wait" : "the moment passes");
        m_batch.reset();
        exec(*m_db, "delete from t;");
        m_outputs.clear();
        m_commits = 0;
        m_batch = std::make_unique<Batch>(*m_db, orv::io::Clock({}, [this] { return m_now; }), 20);
        orv::io::AsyncLoop loop;
        m_batch->carryOver(loop);
        int next = 1;
        std::vector<std::string> seen;
        WaitingInput* reading = nullptr;
        WaitingInput reader(loop, [&] {
            seen.push_back("input " + std::to_string(next) + " after " + std::to_string(m_commits) + " commits");
            Batch::Turn const turn(m_batch.get(), reading->fd());
            input(next++);
        });
        reading = &reader;
        WaitingInput other(loop, [&] { seen.push_back("other after " + std::to_string(m_commits) + " commits"); });
        {
            Batch::Turn const turn(m_batch.get(), reader.fd());
            input(0);
        }
        EXPECT_EQ(1, m_commits) << "a lone input waits for nothing";
        {
            Batch::Turn const turn(m_batch.get(), reader.fd());
            input(next++);
            input(next++);
        }
        EXPECT_EQ(1, m_commits) << "nothing waits, yet the batch holds its inputs a moment";
        EXPECT_TRUE(m_batch->holding());
        // The next input is there when the loop next looks, however late that is on a busy machine:
        // the loop hands out what its descriptors hold before the timers it found due (a timer of the
        // loop would be another handler).
        reader.arrive();
        if (otherEnds) other.arrive();
        loop.scheduleOnce([&loop] { loop.stop(); }, "test stop", boost::posix_time::milliseconds(500));
        loop.run(boost::posix_time::seconds(-1));
        EXPECT_EQ(2, m_commits) << "the late input shared the commit";
        EXPECT_FALSE(m_batch->holding());
        std::vector<std::string> expected{"input 3 after 1 commits"};
        if (otherEnds) expected.push_back("other after 2 commits");
        EXPECT_EQ(expected, seen);
        EXPECT_EQ("0,1,2,3", rows());
        EXPECT_EQ((std::vector<std::string>{"out0", "out1", "out2", "out3"}), m_outputs);
    }
}

// Any other handler of the loop finds the carried transaction committed and its outputs gone.
TEST_F(BatchTest, AnotherHandlerRunsAfterTheCarriedCommit) {
    orv::io::AsyncLoop loop;
    m_batch->carryOver(loop);
    WaitingInput waiting(loop);
    std::vector<int> seen;
    WaitingInput other(loop, [&] {
        seen.push_back(m_commits);
        loop.stop();
    });
    waiting.arrive();
    {
        Batch::Turn const turn(m_batch.get(), waiting.fd());
        input(1);
    }
    EXPECT_EQ(0, m_commits);
    other.arrive();
    loop.scheduleOnce([&loop] { loop.stop(); }, "test stop", boost::posix_time::seconds(10));
    loop.run(boost::posix_time::seconds(-1));
    EXPECT_EQ(std::vector<int>{1}, seen);
    EXPECT_EQ((std::vector<std::string>{"out1"}), m_outputs);
}

// While a reader's inputs still wait, within the batch's time, the loop's other handlers (another
// descriptor's, a due timer's) wait for them and find them all committed at once; past the time
// they run at once, after a commit of what joined.
TEST_F(BatchTest, OtherHandlersWaitForTheReadersInputsWithinTheBound) {
    for (long const takesMs : {0L, 25L}) {
        SCOPED_TRACE(takesMs);
        m_batch.reset();
        exec(*m_db, "delete from t;");
        m_batch = std::make_unique<Batch>(*m_db, orv::io::Clock({}, [this] { return m_now; }), 20);
        m_commits = 0;
        orv::io::AsyncLoop loop;
        m_batch->carryOver(loop);
        int next = 1;
        WaitingInput* reading = nullptr;
        WaitingInput reader(loop, [&] {
            {
                Batch::Turn const turn(m_batch.get(), reading->fd());
                input(next++);
            }
            m_now.addMilliseconds(boost::posix_time::milliseconds(takesMs));
        });
        reading = &reader;
        std::vector<std::string> seen;
        auto const see = [&](std::string const& who) {
            seen.push_back(who + " after " + rows());
            if (seen.size() == 2) loop.stop();
        };
        WaitingInput other(loop, [&] { see("other"); });
        loop.scheduleOnce([&] { see("timer"); }, "due", boost::posix_time::milliseconds(0));
        for (int i = 0; i < 3; ++i) reader.arrive();
        other.arrive();
        loop.scheduleOnce([&loop] { loop.stop(); }, "test stop", boost::posix_time::seconds(10));
        loop.run(boost::posix_time::seconds(-1));
        if (takesMs == 0) {
            EXPECT_EQ((std::vector<std::string>{"other after 1,2,3", "timer after 1,2,3"}), seen);
            EXPECT_EQ(1, m_commits);
        } else {
            EXPECT_EQ((std::vector<std::string>{"other after 1", "timer after 1"}), seen);
        }
    }
}

// Where readers share, the turn of another reader (a descriptor whose handler read into the batch
// before) joins the carried transaction: one commit for both readers' inputs. A handler monitored
// anew on that descriptor is no reader until it reads: the carried transaction commits before it runs.
TEST_F(BatchTest, AnotherReadersTurnJoinsTheCarriedTransaction) {
    // A bound the loaded machine does not reach: the turns commit, not the bound's timer.
    m_batch.reset();
    m_batch = std::make_unique<Batch>(*m_db, orv::io::Clock({}, [this] { return m_now; }), 60000);
    orv::io::AsyncLoop loop;
    m_batch->carryOver(loop, true);
    WaitingInput waiting(loop);
    std::vector<int> seen;
    int next = 2;
    WaitingInput* reader = nullptr;
    WaitingInput other(loop, [&] {
        seen.push_back(m_commits);
        Batch::Turn const turn(m_batch.get(), reader->fd());
        input(next++);
        loop.stop();
    });
    reader = &other;
    {
        Batch::Turn const turn(m_batch.get(), other.fd());
        input(0);
    }
    EXPECT_EQ(1, m_commits);
    // A turn that ends with an input waiting carries the transaction; the test takes that input.
    auto const carry = [&](int x) {
        waiting.arrive();
        {
            Batch::Turn const turn(m_batch.get(), waiting.fd());
            input(x);
        }
        waiting.take();
    };
    auto const runUntilStopped = [&] {
        other.arrive();
        loop.scheduleOnce([&loop] { loop.stop(); }, "test stop", boost::posix_time::seconds(10));
        loop.run(boost::posix_time::seconds(-1));
    };
    carry(1);
    EXPECT_EQ(1, m_commits);
    runUntilStopped();
    EXPECT_EQ(std::vector<int>{1}, seen);
    EXPECT_EQ(2, m_commits);
    EXPECT_EQ("0,1,2", rows());
    EXPECT_EQ((std::vector<std::string>{"out0", "out1", "out2"}), m_outputs);

    loop.monitor(other.fd(), orv::io::Event::Read, [&](orv::io::Event::type) {
        other.take();
        seen.push_back(m_commits);
        loop.stop();
    });
    carry(3);
    runUntilStopped();
    EXPECT_EQ((std::vector<int>{1, 3}), seen);
}

// A transaction carried over that no turn ends is committed by the loop at the batch's time bound;
// past the bound a turn commits at its end, whatever waits.
TEST_F(BatchTest, ACarriedTransactionCommitsAtTheBound) {
    orv::io::AsyncLoop loop;
    m_batch->carryOver(loop);
    WaitingInput waiting(loop);
    waiting.arrive();
    {
        Batch::Turn const turn(m_batch.get(), waiting.fd());
        input(1);
        m_batch->afterCommit([&loop] { loop.stop(); });
    }
    EXPECT_EQ(0, m_commits);
    // A timer would commit it too, before it runs: this one is the bound missed.
    loop.scheduleOnce([] {}, "the bound missed", boost::posix_time::seconds(30));
    auto const start = std::chrono::steady_clock::now();
    loop.run(boost::posix_time::seconds(-1));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(1, m_commits);
    EXPECT_EQ((std::vector<std::string>{"out1"}), m_outputs);
    waiting.arrive();
    {
        Batch::Turn const turn(m_batch.get(), waiting.fd());
        input(2);
        m_now.addMilliseconds(boost::posix_time::milliseconds(20));
    }
    EXPECT_EQ(2, m_commits);
}

// The time bound grows to eight of the last commit's time (a slow disk), at most 200 ms.
TEST_F(BatchTest, TheBoundGrowsWithTheCommitsTime) {
    for (long const takesMs : {20L, 30L}) {
        m_commitHook.takesMs = takesMs;
        {
            Batch::Turn const turn(m_batch.get());
            input(int(takesMs));
        }
        long const boundMs = std::min(200L, 8 * takesMs);
        Batch::Turn const turn(m_batch.get());
        input(int(takesMs) + 1);
        m_now.addMilliseconds(boost::posix_time::milliseconds(boundMs - 1));
        EXPECT_TRUE(turn.room(1, 3)) << takesMs;
        m_now.addMilliseconds(boost::posix_time::milliseconds(1));
        EXPECT_FALSE(turn.room(1, 3)) << takesMs;
    }
}

// A carried transaction that a turn's end commits takes its bound with it: the next carried
// transaction commits at its own bound, not at the earlier one's, long due.
TEST_F(BatchTest, AnEarlierTransactionsBoundLeavesTheNextAlone) {
    orv::io::AsyncLoop loop;
    m_batch->carryOver(loop);
    WaitingInput waiting(loop);
    waiting.arrive();
    {
        Batch::Turn const turn(m_batch.get(), waiting.fd());
        input(1);
    }
    waiting.take();
    // This commit's time makes the next bound 200 ms.
    m_commitHook.takesMs = 25;
    {
        Batch::Turn const turn(m_batch.get(), waiting.fd());
        input(2);
    }
    EXPECT_EQ(1, m_commits);
    m_commitHook.takesMs = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    waiting.arrive();
    auto const start = std::chrono::steady_clock::now();
    {
        Batch::Turn const turn(m_batch.get(), waiting.fd());
        input(3);
        m_batch->afterCommit([&loop] { loop.stop(); });
    }
    EXPECT_EQ(1, m_commits);
    loop.scheduleOnce([&loop] { loop.stop(); }, "test stop", boost::posix_time::seconds(10));
    loop.run(boost::posix_time::seconds(-1));
    EXPECT_EQ(2, m_commits);
    auto const waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count(), 150);
    EXPECT_EQ("1,2,3", rows());
}

}  // namespace
