#include "pavcore/core/core/detail/StoreBacklog.h"

#include "runtime/db/Batch.h"
#include "runtime/db/Database.h"
#include "runtime/log/SlogHelper.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <string>
#include <utility>

namespace pav::core::detail {

StoreBacklog::StoreBacklog(orv::db::Database& database, Words words)
    : m_database(database),
      m_words(words),
      m_slices(
          database, [this] { return m_applying && !m_waiting && !m_kept.empty(); }, [this] { prv_applyNext(); }) {}

void StoreBacklog::setSchedule(Schedule schedule) {
    m_slices.setSchedule(schedule);
    m_schedule = std::move(schedule);
}

StoreBacklog::Outcome StoreBacklog::offer(Attempt attempt) {
    std::uint64_t const sequence = m_next++;
    if (!m_kept.empty()) {
        prv_keep(sequence, std::move(attempt));
        if (!m_schedule) retry();
        return Outcome::Later;
    }
    Outcome outcome;
    {
        orv::log::SaidOnce::Try const trying(m_said);
        outcome = prv_attempt(sequence, attempt);
    }
    if (outcome != Outcome::Later) {
        m_said.clear();
        return outcome;
    }
    prv_keep(sequence, std::move(attempt));
    prv_beginWait();
    return outcome;
}

void StoreBacklog::keep(Attempt attempt) {
    bool const first = m_kept.empty();
    prv_keep(m_next++, std::move(attempt));
    if (first) prv_beginWait();
}

void StoreBacklog::retry() {
    while (!m_kept.empty() && prv_applyFirst()) {
    }
}

bool StoreBacklog::prv_applyFirst() {
    auto const first = m_kept.begin();
    std::uint64_t const sequence = first->first;
    Attempt const attempt = first->second;
    Outcome outcome;
    {
        orv::log::SaidOnce::Try const trying(m_said);
        outcome = prv_attempt(sequence, attempt);
    }
    if (outcome == Outcome::Later) {
        prv_beginWait();
        prv_arm();
        return false;
    }
    if (m_waiting) prv_endWait();
    m_said.clear();
    m_kept.erase(sequence);
    ++m_applied;
    if (m_kept.empty()) {
        if (m_applying) ORV_LOG(5) << m_words.className << ": Applied the " << m_applied << " kept " << m_words.plural;
        m_applying = false;
        m_applied = 0;
    }
    return true;
}

void StoreBacklog::prv_retryWhileWaiting() {
    m_armed = false;
    if (!m_waiting || m_kept.empty()) return;
    ++m_tries;
    if (!prv_applyFirst() || m_kept.empty()) return;
    m_applying = true;
    m_slices.start();
}

void StoreBacklog::prv_applyNext() { prv_applyFirst(); }

StoreBacklog::Outcome StoreBacklog::prv_attempt(std::uint64_t sequence, Attempt const& attempt) {
    Outcome const outcome = attempt();
    if (outcome != Outcome::Done) return outcome;
    // Done in a batch's transaction: it is done only once that commits.
    orv::db::Batch* const batch = m_database.batch();
    if (batch && batch->holding()) {
        batch->afterCommit({}, [weak = m_alive.weak(), sequence, attempt] {
            auto const self = weak.lock();
            if (!self) return;
            self->prv_keep(sequence, attempt);
            self->prv_beginWait();
        });
    }
    return outcome;
}

void StoreBacklog::prv_keep(std::uint64_t sequence, Attempt attempt) {
    m_kept.emplace(sequence, std::move(attempt));
    if (m_kept.size() <= st_maxKept) return;
    if (m_dropped++ == 0)
        ORV_LOG(2) << m_words.className << ": More than " << st_maxKept << " " << m_words.plural
                   << " kept; dropping the oldest, " << m_words.dropped;
    m_kept.erase(m_kept.begin());
}

void StoreBacklog::prv_beginWait() {
    if (m_waiting) return;
    m_waiting = true;
    m_tries = 0;
    ORV_LOG(3) << m_words.className << ": The store can't take " << m_words.kept
               << " now; keeping it, and those after it, to try again every " << st_retryMs << " ms";
    prv_arm();
}

void StoreBacklog::prv_endWait() {
    m_waiting = false;
    std::string const dropped = m_dropped > 0 ? " (" + std::to_string(m_dropped) + " older ones dropped)" : "";
    ORV_LOG(3) << m_words.className << ": The store takes " << m_words.plural << " again after " << m_tries
               << (m_tries == 1 ? " try" : " tries") << "; applying the " << m_kept.size() << " kept" << dropped;
    m_dropped = 0;
    m_tries = 0;
}

void StoreBacklog::prv_arm() {
    if (m_armed || !m_schedule || !m_waiting) return;
    m_armed = true;
    m_schedule(
        [weak = m_alive.weak()] {
            if (auto const self = weak.lock()) self->prv_retryWhileWaiting();
        },
        boost::posix_time::milliseconds(st_retryMs));
}

}  // namespace pav::core::detail
