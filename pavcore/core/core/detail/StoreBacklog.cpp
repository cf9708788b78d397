#include "pavcore/core/core/detail/StoreBacklog.h"

#include "runtime/db/Batch.h"
#include "runtime/db/Database.h"
#include "runtime/log/SlogHelper.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <utility>

namespace pav::core::detail {

StoreBacklog::StoreBacklog(orv::db::Database& database, Words words) : m_database(database), m_words(words) {}

StoreBacklog::Outcome StoreBacklog::offer(Attempt attempt) {
    std::uint64_t const sequence = m_next++;
    if (!m_kept.empty()) {
        prv_keep(sequence, std::move(attempt));
        if (!m_schedule) retry();
        return Outcome::Later;
    }
    Outcome const outcome = prv_attempt(sequence, attempt);
    if (outcome == Outcome::Later) prv_keep(sequence, std::move(attempt));
    return outcome;
}

void StoreBacklog::retry() {
    m_armed = false;
    if (!m_kept.empty())
        ORV_LOG(5) << m_words.className << ": Trying " << m_kept.size() << " kept " << m_words.plural << " again";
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

StoreBacklog::Outcome StoreBacklog::prv_attempt(std::uint64_t sequence, Attempt const& attempt) {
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

void StoreBacklog::prv_keep(std::uint64_t sequence, Attempt attempt) {
    if (m_kept.empty())
        ORV_LOG(3) << m_words.className << ": The store can't take " << m_words.kept
                   << " now; keeping it, and those after it, to try again every " << st_retryMs << " ms";
    m_kept.emplace(sequence, std::move(attempt));
    if (m_kept.size() > st_maxKept) {
        ORV_LOG(2) << m_words.className << ": More than " << st_maxKept << " " << m_words.plural
                   << " kept; dropping the oldest, " << m_words.dropped;
        m_kept.erase(m_kept.begin());
    }
    prv_arm();
}

void StoreBacklog::prv_arm() {
    if (m_armed || !m_schedule || m_kept.empty()) return;
    m_armed = true;
    m_schedule(
        [weak = m_alive.weak()] {
            if (auto const self = weak.lock()) self->retry();
        },
        boost::posix_time::milliseconds(st_retryMs));
}

}  // namespace pav::core::detail
