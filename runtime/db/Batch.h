// Inputs that wait together share one commit. A reader that finds several inputs waiting (requests,
// datagrams, delivery reports) reads them in one turn; the handler of each input that may share it
// joins the batch before it changes the store (the first one begins the batch's transaction), and
// one that must run outside any transaction cuts it (what joined commits first). Transactions begun
// while the batch holds the connection's transaction are savepoints in it, so that an input that
// fails is undone alone. Whatever the inputs send out while the batch holds uncommitted work (their
// answers, acknowledgements, datagrams, the notices that they were handled) waits, in order, for the
// commit; should the commit fail, each such output's failure form runs instead. A batch never waits
// for inputs: its reader stops at what is waiting, at its own count, or at the batch's time bound.
// With a loop given (carryOver), a turn that ends while inputs still wait on the descriptors of the
// batch's readers leaves the transaction open for the turns that read them, until the time bound;
// with readersShare, the turns of every reader (a descriptor whose handler once read into the batch)
// join it, else only those of the readers that took part; any other handler of the loop (another
// descriptor's, a timer's) waits while the readers' inputs still wait, within the time bound, and
// commits it before it runs. The bound grows with the store's commits, so that a slow disk's commit
// is shared by as many inputs as it takes.
#ifndef ORV_DB_BATCH_H
#define ORV_DB_BATCH_H

#include "runtime/io/Clock.h"
#include "runtime/io/TimePoint.h"

#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::io {
class AsyncLoop;
class TimerTask;
}  // namespace orv::io

namespace orv::db {

class Database;

class Batch {
public:
    // Time from the first input joined after which a reader reads no more into the batch.
    static constexpr long st_defaultTimeLimitMs = 20;
    // The time bound is at least this many times the last commit's time, and at most st_maxTimeLimitMs:
    // a loop kept busy by waiting inputs spends about a ninth of its time committing.
    static constexpr long st_commitsPerBound = 8;
    static constexpr long st_maxTimeLimitMs = 200;
    // A turn that leaves nothing waiting commits at once, unless the batch took more than one input:
    // then it waits up to the last commit's time over this (whole milliseconds, within the time
    // bound) for another input of its readers, as on a slow disk whose inputs come close behind
    // each other; any other handler commits it at once.
    static constexpr long st_commitsPerLinger = 8;
    // PAV_TEST_KILL_BATCH="POINT N" (POINT one of beforeCommit, afterCommit, amidOutputs) makes the
    // process kill itself with SIGKILL at that point of the N-th batch of more than one input. Read
    // once; unset, it costs nothing.
    static constexpr char const* st_killVariable = "PAV_TEST_KILL_BATCH";

    // The batch of the connection's inputs; the connection knows it (Database::batch) while it lives.
    explicit Batch(Database& database, io::Clock clock = io::Clock(), long timeLimitMs = st_defaultTimeLimitMs);
    ~Batch();
    Batch(Batch const&) = delete;
    Batch& operator=(Batch const&) = delete;

    // One reader's turn over the inputs waiting: what joined during it commits when it ends (turns
    // nest; the outermost one commits). A null batch makes a turn that does nothing.
    class Turn {
    public:
        // fd: the descriptor the reader reads, whose waiting inputs may share the transaction.
        explicit Turn(Batch* batch, int fd = -1);
        ~Turn();
        Turn(Turn const&) = delete;
        Turn& operator=(Turn const&) = delete;
        // Whether the reader may read another input after the given number: below its own bound,
        // and within the batch's time.
        bool room(std::size_t read, std::size_t bound) const;

    private:
        Batch* m_batch;
    };

    // Lets readers' turns share one transaction while inputs wait on their descriptors; the loop
    // puts its other handlers off meanwhile and commits it before the first of them runs, or at the
    // time bound should no turn end it first.
    void carryOver(io::AsyncLoop& loop, bool readersShare = false);

    // The input being handled may share the batch: begins its transaction unless it holds one (one
    // that can't begin is logged, and the input runs alone).
    void join();
    // The input being handled must run alone: what joined before it commits now. Nothing inside
    // a transaction of the input itself.
    void cut();
    // The batch holds the connection's transaction: uncommitted work of inputs that joined.
    bool holding() const { return m_holding; }
    // Throws db_error, with the failure's result code, when the store has dropped the transaction the
    // batch holds (a full disk or an I/O error rolls it back whole): the input being handled is lost
    // with it, and what it would still write must not commit on its own while its outputs run their
    // failure forms.
    void requireTransaction() const;
    // Counts the batch's transactions: the one held now, or else the next one. Work done while the
    // batch held the transaction of this number is committed (or lost) once the number has changed.
    std::size_t transaction() const { return m_commits; }
    // SQLite's result code of what lost the last transaction that was lost (0 when unknown), for
    // the failure forms that tell why.
    int lossCode() const { return m_lossCode; }

    // An output of an input: after the batch's commit, in the order given; at once when the batch
    // holds nothing. failed runs in its place when the work it follows was lost (the commit failed,
    // or the store dropped the transaction); without it the output is dropped then.
    void afterCommit(std::function<void()> output, std::function<void()> failed = {});
    // Runs should the work of the transaction held now be lost, before any output's failure form:
    // an owner of outputs held elsewhere (a rate limiter's queue) drops them before a failure form
    // frees room for them. Forgotten at the commit; nothing when the batch holds no transaction.
    void onLoss(std::function<void()> undo);

    // Savepoints the inputs' own transactions hold in the batch's (Transaction keeps the count).
    void enterSavepoint() { ++m_savepoints; }
    void leaveSavepoint() { --m_savepoints; }
    std::size_t savepoints() const { return m_savepoints; }

private:
    struct Output {
        std::function<void()> output;
        std::function<void()> failed;
    };
    enum class KillPoint { BeforeCommit, AfterCommit, AmidOutputs };

    void prv_commit();
    // At the end of a reader's outermost turn: keeps the transaction for the next turn when it may.
    bool prv_carry();
    bool prv_readersWaiting() const;
    // The transaction may stay open for inputs waiting on the readers' descriptors: it holds work,
    // the store still has it, and the time bound has not passed.
    bool prv_inputsMayJoin() const;
    // Whether the loop may run the handler now (it commits the batch first).
    bool prv_beforeHandler(int fd);
    long prv_timeLimitMs() const;
    void prv_cancelBound();
    // How long the turn just ended may wait for another input before committing; 0 for not at all.
    long prv_lingerMs() const;
    // A timer that commits the batch, as the bound and the linger do.
    boost::shared_ptr<io::TimerTask> prv_schedule(boost::posix_time::time_duration const& after, char const* name);
    static void prv_cancel(boost::shared_ptr<io::TimerTask>& task);
    // The outputs held, each in its form for the outcome.
    void prv_release(bool committed, bool shared);
    // The store dropped the batch's transaction (an I/O or full-disk error rolls it back whole).
    bool prv_lost() const;
    void prv_killAt(KillPoint point) const;
    void prv_run(char const* sql);

    Database& m_database;
    io::Clock m_clock;
    long m_timeLimitMs;
    std::size_t m_turns = 0;
    bool m_holding = false;
    std::size_t m_savepoints = 0;
    // Inputs joined since the transaction began, and when the reader reads no more into it.
    std::size_t m_inputs = 0;
    io::TimePoint m_deadline{0, 0};
    std::vector<Output> m_outputs;
    std::vector<std::function<void()>> m_undos;
    // The batches of more than one input committed so far, for the kill point.
    std::size_t m_shared = 0;
    boost::optional<KillPoint> m_killPoint;
    std::size_t m_killBatch = 0;
    io::AsyncLoop* m_loop = nullptr;
    bool m_readersShare = false;
    // The open transaction outlived the turn that began it; the bound's timer is armed for it.
    bool m_carried = false;
    // The time bound's task while it is queued for the open transaction.
    boost::shared_ptr<io::TimerTask> m_bound;
    // The wait for another input after a turn that left none waiting (see st_commitsPerLinger).
    boost::shared_ptr<io::TimerTask> m_linger;
    // The descriptors of the turns since the last commit.
    std::vector<int> m_readers;
    std::size_t m_commits = 0;
    long m_lastCommitMs = 0;
    int m_lossCode = 0;
    // The loop's timer checks it before touching the batch.
    std::shared_ptr<Batch*> m_self = std::make_shared<Batch*>(this);
};

}  // namespace orv::db

#endif
