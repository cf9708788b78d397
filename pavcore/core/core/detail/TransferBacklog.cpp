#include "pavcore/core/core/detail/TransferBacklog.h"

#include "runtime/db/Batch.h"
#include "runtime/db/Database.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/log/SlogHelper.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <utility>

namespace pav::core::detail {

namespace {
char const st_className[] = "pav::core::detail::TransferBacklog";
}

TransferBacklog::TransferBacklog(orv::io::AsyncLoop& loop, orv::db::Database& database)
    : m_loop(loop), m_database(database) {}

TransferBacklog::Outcome TransferBacklog::offer(Attempt attempt) {
    std::uint64_t const sequence = m_next++;
    if (!m_kept.empty()) {
        prv_keep(sequence, std::move(attempt));
        return Outcome::Later;
    }
    Outcome const outcome = prv_attempt(sequence, attempt);
    if (outcome == Outcome::Later) prv_keep(sequence, std::move(attempt));
    return outcome;
}

void TransferBacklog::retry() {
    m_armed = false;
    if (!m_kept.empty())
        ORV_LOG(5) << st_className << ": Trying " << m_kept.size() << " kept transfer records and answers again";
    while (!m_kept.empty()) {
        auto const first = m_kept.begin();
        Attempt const attempt = first->second;
        if (prv_attempt(first->first, attempt) == Outcome::Later) {
            prv_arm();
            return;
        }
        m_kept.erase(first);
    }
}

TransferBacklog::Outcome TransferBacklog::prv_attempt(std::uint64_t sequence, Attempt const& attempt) {
    Outcome const outcome = attempt();
    if (outcome != Outcome::Done) return outcome;
    // Done in a batch's transaction: it is done only once that commits.
    orv::db::Batch* const batch = m_database.batch();
    if (batch && batch->holding()) {
        batch->afterCommit({}, [weak = m_alive.weak(), sequence, attempt] {
            if (auto const self = weak.lock()) self->prv_keep(sequence, attempt);
        });
    }
    return outcome;
}

void TransferBacklog::prv_keep(std::uint64_t sequence, Attempt attempt) {
    if (m_kept.empty())
        ORV_LOG(3) << st_className << ": The store can't take a transfer's record or answer now; keeping it, and "
                   << "those after it, to try again every " << st_retryMs << " ms";
    m_kept.emplace(sequence, std::move(attempt));
    if (m_kept.size() > st_maxKept) {
        ORV_LOG(2) << st_className << ": More than " << st_maxKept
                   << " transfer records and answers kept; dropping the oldest, whose transfer the next start ends";
        m_kept.erase(m_kept.begin());
    }
    prv_arm();
}

void TransferBacklog::prv_arm() {
    if (m_armed || m_kept.empty()) return;
    m_armed = true;
    m_loop.scheduleOnce(
        [weak = m_alive.weak()] {
            if (auto const self = weak.lock()) self->retry();
        },
        "transfer backlog", boost::posix_time::milliseconds(st_retryMs));
}

}  // namespace pav::core::detail
