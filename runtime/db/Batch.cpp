#include "runtime/db/Batch.h"

#include "runtime/db/CachedStatement.h"
#include "runtime/db/Database.h"
#include "runtime/db/Executor.h"
#include "runtime/db/Statement.h"
#include "runtime/db/detail/commitOnDisk.h"
#include "runtime/db/exceptions.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/io/TimerTask.h"
#include "runtime/io/detail/Loop.h"
#include "runtime/log/SlogHelper.h"

#include <poll.h>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <utility>

namespace orv::db {

namespace {

char const st_className[] = "orv::db::Batch";
// What follows a lost transaction: each output's failure form runs (see afterCommit).
char const st_undone[] =
    "; their work is undone: the datagrams they took are answered not delivered (offered again), what they sent is "
    "dropped or reported undelivered, and each output's failure form runs";

struct KillPointName {
    char const* name;
    int point;
};
KillPointName const st_killPoints[] = {{"beforeCommit", 0}, {"afterCommit", 1}, {"amidOutputs", 2}};

}  // namespace

Batch::Batch(Database& database, io::Clock clock, long timeLimitMs)
    : m_database(database), m_clock(std::move(clock)), m_timeLimitMs(timeLimitMs) {
    m_database.setBatch(this);
    char const* const kill = std::getenv(st_killVariable);
    if (!kill || !*kill) return;
    std::istringstream in(kill);
    std::string name;
    in >> name >> m_killBatch;
    for (KillPointName const& point : st_killPoints)
        if (name == point.name) m_killPoint = static_cast<KillPoint>(point.point);
    if (!m_killPoint || m_killBatch == 0) {
        ORV_LOG(2) << st_className << ": Ignoring " << st_killVariable << "=\"" << kill << "\"";
        m_killPoint = boost::none;
        return;
    }
    ORV_LOG(4) << st_className << ": Will kill the process at " << name << " of shared batch " << m_killBatch;
}

Batch::~Batch() {
    if (m_holding) prv_commit();
    prv_cancelBound();
    m_database.setBatch(nullptr);
}

Batch::Turn::Turn(Batch* batch, int fd) : m_batch(batch) {
    if (!m_batch) return;
    ++m_batch->m_turns;
    if (fd < 0) return;
    auto& readers = m_batch->m_readers;
    if (std::find(readers.begin(), readers.end(), fd) == readers.end()) readers.push_back(fd);
    if (m_batch->m_readersShare) m_batch->m_loop->loop().markBatchReader(fd);
}

Batch::Turn::~Turn() {
    if (!m_batch || --m_batch->m_turns > 0) return;
    if (!m_batch->prv_carry()) m_batch->prv_commit();
}

bool Batch::Turn::room(std::size_t read, std::size_t bound) const {
    if (read >= bound) return false;
    return !m_batch || !m_batch->m_holding || m_batch->m_clock.monotonic() < m_batch->m_deadline;
}

void Batch::carryOver(io::AsyncLoop& loop, bool readersShare) {
    m_loop = &loop;
    m_readersShare = readersShare;
    std::weak_ptr<Batch*> const weak = m_self;
    loop.loop().setBeforeHandler([weak](int fd) {
        auto const self = weak.lock();
        return !self || (*self)->prv_beforeHandler(fd);
    });
}

bool Batch::prv_beforeHandler(int fd) {
    if (!m_carried || m_turns > 0) return true;
    if (fd >= 0 && (std::find(m_readers.begin(), m_readers.end(), fd) != m_readers.end() ||
                    (m_readersShare && m_loop->loop().batchReader(fd))))
        return true;
    // Until the readers have read what waits, the others wait for the commit rather than cut it short.
    if (prv_inputsMayJoin()) return false;
    prv_commit();
    return true;
}

bool Batch::prv_readersWaiting() const {
    std::vector<pollfd> probe;
    for (int fd : m_readers) probe.push_back(pollfd{fd, POLLIN, 0});
    int ready;
    do ready = ::poll(probe.data(), probe.size(), 0);
    while (ready < 0 && errno == EINTR);
    return ready > 0;
}

bool Batch::prv_inputsMayJoin() const {
    return m_loop && m_holding && !prv_lost() && m_clock.monotonic() < m_deadline && prv_readersWaiting();
}

bool Batch::prv_carry() {
    // Inputs still waiting on a reader's descriptor share the commit.
    bool const waiting = prv_inputsMayJoin();
    prv_cancel(m_linger);
    if (!waiting) {
        // Inputs that came together may have more close behind them: a moment's wait, short beside
        // the commit it may save, lets those share it.
        long const lingerMs = prv_lingerMs();
        if (lingerMs <= 0) return false;
        m_linger = prv_schedule(boost::posix_time::milliseconds(lingerMs), "orv::db::Batch linger");
    }
    m_carried = true;
    if (!m_bound)
        m_bound = prv_schedule(boost::posix_time::milliseconds(io::millisecondsUntil(m_deadline, m_clock.monotonic())),
                               "orv::db::Batch bound");
    return true;
}

long Batch::prv_lingerMs() const {
    if (!m_loop || !m_holding || m_inputs < 2 || prv_lost()) return 0;
    io::TimePoint const now = m_clock.monotonic();
    if (!(now < m_deadline)) return 0;
    return std::min<long>(io::millisecondsUntil(m_deadline, now), m_lastCommitMs / st_commitsPerLinger);
}

boost::shared_ptr<io::TimerTask> Batch::prv_schedule(boost::posix_time::time_duration const& after, char const* name) {
    std::weak_ptr<Batch*> const weak = m_self;
    auto task = boost::make_shared<io::TimerTask>(
        [weak] {
            auto const self = weak.lock();
            if (!self) return;
            Batch& batch = **self;
            batch.prv_cancelBound();
            if (batch.m_turns == 0) batch.prv_commit();
        },
        name, after, false, false, io::TimePoint::now());
    m_loop->schedule(task);
    return task;
}

void Batch::prv_cancel(boost::shared_ptr<io::TimerTask>& task) {
    if (!task) return;
    task->m_cancelled = true;
    task.reset();
}

// A bound left queued would run the loop's before-handler, which commits a later batch early.
void Batch::prv_cancelBound() {
    prv_cancel(m_bound);
    prv_cancel(m_linger);
}

long Batch::prv_timeLimitMs() const {
    return std::max(m_timeLimitMs, std::min(st_maxTimeLimitMs, st_commitsPerBound * m_lastCommitMs));
}

void Batch::join() {
    if (m_holding && prv_lost()) {
        ORV_LOG(2) << st_className << ": The store rolled back the transaction of " << m_inputs << " inputs"
                   << st_undone;
        m_lossCode = m_database.lastFailure();
        prv_release(false, false);
    }
    if (m_holding) {
        ++m_inputs;
        return;
    }
    if (m_savepoints > 0 || !m_database.isAutocommit()) return;
    try {
        prv_run("begin deferred transaction;");
    } catch (std::exception const& e) {
        ORV_LOG(3) << st_className << ": Can't begin a batch; the input runs alone: " << e.what();
        return;
    }
    m_holding = true;
    m_inputs = 1;
    m_deadline = m_clock.monotonic();
    m_deadline.addMilliseconds(boost::posix_time::milliseconds(prv_timeLimitMs()));
}

void Batch::cut() {
    if (m_savepoints > 0) return;
    prv_commit();
}

void Batch::onLoss(std::function<void()> undo) {
    if (m_holding) m_undos.push_back(std::move(undo));
}

void Batch::afterCommit(std::function<void()> output, std::function<void()> failed) {
    if (!m_holding) {
        output();
        return;
    }
    m_outputs.push_back(Output{std::move(output), std::move(failed)});
}

bool Batch::prv_lost() const { return m_database.isAutocommit(); }

void Batch::requireTransaction() const {
    if (!m_holding || !prv_lost()) return;
    throw db_error("The store dropped the batch's transaction; nothing more of its inputs is written",
                   m_database.lastFailure());
}

void Batch::prv_commit() {
    if (!m_holding) return;
    bool const shared = m_inputs > 1;
    if (shared) ++m_shared;
    if (shared) prv_killAt(KillPoint::BeforeCommit);
    bool committed = false;
    std::uint64_t points = 0;
    if (prv_lost()) {
        ORV_LOG(2) << st_className << ": The store rolled back the transaction of " << m_inputs << " inputs"
                   << st_undone;
        m_lossCode = m_database.lastFailure();
    } else {
        try {
            io::TimePoint const begun = m_clock.monotonic();
            points = detail::commitPoints(m_database.handle());
            prv_run("commit transaction;");
            committed = true;
            m_lastCommitMs = io::millisecondsUntil(m_clock.monotonic(), begun);
        } catch (std::exception const& e) {
            try {
                if (!m_database.isAutocommit()) prv_run("rollback transaction;");
            } catch (std::exception const& rollback) {
                ORV_LOG(1) << st_className << ": Can't roll back the work of " << m_inputs
                           << " inputs: " << rollback.what();
            }
            if (detail::committedOnDisk(m_database.handle(), points)) {
                // A failed sync after the commit point: the work is kept, and its outputs go.
                ORV_LOG(2) << st_className << ": The commit of " << m_inputs << " inputs reported " << e.what()
                           << " after the store had taken it; their work is kept and their outputs go out";
                committed = true;
            } else {
                ORV_LOG(2) << st_className << ": Can't commit the work of " << m_inputs << " inputs: " << e.what()
                           << st_undone;
                auto const* const failure = dynamic_cast<db_error const*>(&e);
                m_lossCode = failure ? failure->resultCode() : 0;
            }
        }
    }
    if (shared && committed) prv_killAt(KillPoint::AfterCommit);
    prv_release(committed, shared);
    if (committed && !m_holding) m_database.afterCommit();
}

void Batch::prv_release(bool committed, bool shared) {
    m_holding = false;
    ++m_commits;
    m_carried = false;
    prv_cancelBound();
    m_readers.clear();
    m_inputs = 0;
    std::vector<Output> outputs;
    outputs.swap(m_outputs);
    std::vector<std::function<void()>> undos;
    undos.swap(m_undos);
    if (!committed) {
        for (auto const& undo : undos) {
            try {
                undo();
            } catch (std::exception const& e) {
                ORV_LOG(2) << st_className << ": Undoing the lost work's held outputs failed: " << e.what();
            }
        }
    }
    for (std::size_t i = 0; i <= outputs.size(); ++i) {
        if (shared && committed && i == outputs.size() / 2) prv_killAt(KillPoint::AmidOutputs);
        if (i == outputs.size()) break;
        std::function<void()> const& run = committed ? outputs[i].output : outputs[i].failed;
        if (!run) continue;
        // Each output goes out whatever the one before did: a notice left behind holds a request.
        try {
            run();
        } catch (std::exception const& e) {
            ORV_LOG(2) << st_className << ": An output after the commit failed: " << e.what();
        }
    }
}

void Batch::prv_killAt(KillPoint point) const {
    if (!m_killPoint || *m_killPoint != point || m_shared != m_killBatch) return;
    ORV_LOG(1) << st_className << ": Killing the process as " << st_killVariable << " asks";
    std::raise(SIGKILL);
}

void Batch::prv_run(char const* sql) {
    // Each transaction runs these: compiled once, from the connection's cache.
    CachedStatement const statement(m_database, sql);
    Executor(statement).run();
}

}  // namespace orv::db
