#include "pavcore/core/core/detail/StoreBacklog.h"

#include "runtime/db/Batch.h"
#include "runtime/db/Database.h"
#include "runtime/log/SlogHelper.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <limits>
#include <utility>

namespace pav::core::detail {

namespace {
// The refetch's place: after whatever is kept meanwhile, so that what it takes goes with nothing kept.
std::uint64_t const st_refetchSequence = std::numeric_limits<std::uint64_t>::max();
}  // namespace

StoreBacklog::StoreBacklog(orv::db::Database& database, Words words, Refetch refetch)
    : m_database(database),
      m_words(words),
      m_refetch(std::move(refetch)),
      m_slices(
          database, [this] { return m_applying && !m_waiting && !m_kept.empty(); }, [this] { prv_applyNext(); }) {}

void StoreBacklog::setSchedule(Schedule schedule) {
    m_slices.setSchedule(schedule);
    m_schedule = std::move(schedule);
}

StoreBacklog::Outcome StoreBacklog::offer(Item item) {
    std::uint64_t const sequence = m_next++;
    Kept kept{std::move(item.attempt), std::move(item.letGo), item.stored, false};
    if (!m_kept.empty()) {
        prv_keep(sequence, std::move(kept));
        if (!m_schedule) retry();
        return Outcome::Later;
    }
    Outcome outcome;
    {
        orv::log::SaidOnce::Try const trying(m_said);
        outcome = prv_attempt(sequence, kept);
    }
    if (outcome != Outcome::Later) {
        m_said.clear();
        return outcome;
    }
    prv_keep(sequence, std::move(kept));
    prv_beginWait();
    return outcome;
}

void StoreBacklog::keep(Item item) {
    bool const first = m_kept.empty();
    prv_keep(m_next++, Kept{std::move(item.attempt), std::move(item.letGo), item.stored, false});
    if (first) prv_beginWait();
}

void StoreBacklog::retry() {
    while (!m_kept.empty() && prv_applyFirst()) {
    }
}

bool StoreBacklog::prv_applyFirst() {
    auto const first = m_kept.begin();
    if (first->second.refetch) return prv_applyRefetch();
    std::uint64_t const sequence = first->first;
    Kept const kept = first->second;
    Outcome outcome;
    {
        orv::log::SaidOnce::Try const trying(m_said);
        bool const outer = std::exchange(m_inAttempt, true);
        outcome = prv_attempt(sequence, kept);
        m_inAttempt = outer;
    }
    if (outcome == Outcome::Later) {
        prv_beginWait();
        prv_arm();
        return false;
    }
    if (m_waiting) prv_endWait();
    if (m_kept.erase(sequence) != 0 && kept.counted) --m_counted;
    prv_applied();
    return true;
}

bool StoreBacklog::prv_applyRefetch() {
    // Out of the way first: what the refetch sends at once goes with nothing kept.
    Kept const refetch = m_kept.begin()->second;
    m_kept.erase(m_kept.begin());
    std::size_t const letGo = std::exchange(m_letGo, 0);
    bool const capMet = std::exchange(m_capMet, false);
    bool const waited = m_waiting;
    boost::optional<std::size_t> taken;
    {
        orv::log::SaidOnce::Try const trying(m_said);
        taken = m_refetch ? m_refetch() : boost::make_optional(std::size_t(0));
    }
    if (!taken) {
        m_letGo += letGo;
        m_capMet = m_capMet || capMet;
        m_kept.emplace(st_refetchSequence, refetch);
        prv_beginWait();
        prv_arm();
        return false;
    }
    ORV_LOG(4) << m_words.className << ": Taking " << *taken << " " << m_words.refetched << " for the " << letGo << " "
               << m_words.plural << " let go";
    // A wait that what it sent began goes on.
    if (waited && m_waiting && m_kept.empty()) prv_endWait();
    prv_applied();
    return true;
}

void StoreBacklog::prv_applied() {
    m_said.clear();
    ++m_applied;
    if (m_kept.empty()) prv_keepRefetch();
    if (!m_kept.empty()) return;
    if (m_applying) ORV_LOG(5) << m_words.className << ": Applied the " << m_applied << " kept " << m_words.plural;
    m_applying = false;
    m_applied = 0;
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

StoreBacklog::Outcome StoreBacklog::prv_attempt(std::uint64_t sequence, Kept const& kept) {
    Outcome const outcome = kept.attempt();
    if (outcome != Outcome::Done) return outcome;
    // Done in a batch's transaction: it is done only once that commits.
    orv::db::Batch* const batch = m_database.batch();
    if (batch && batch->holding()) {
        batch->afterCommit({}, [weak = m_alive.weak(), sequence, kept] {
            auto const self = weak.lock();
            if (!self) return;
            if (self->prv_keep(sequence, kept)) self->prv_beginWait();
        });
    }
    return outcome;
}

bool StoreBacklog::prv_keep(std::uint64_t sequence, Kept kept) {
    // Past the cap, everything after goes too, so that the refetch comes after a record's kept states.
    if (m_capMet || (kept.stored && !m_kept.empty())) {
        prv_letGo(kept);
        return false;
    }
    // What applying a kept one gives rise to, and what comes while the backlog applies (the store
    // takes it again), is not counted.
    kept.counted = !m_inAttempt && (!m_applying || m_waiting);
    bool const full = kept.counted ? m_counted >= st_maxKept : m_kept.size() - m_counted >= st_maxArising;
    if (full) {
        if (!m_capMet)
            ORV_LOG(3) << m_words.className << ": More than " << st_maxKept << " " << m_words.plural
                       << " kept; letting go of those after them, to take them again from the store once it takes "
                          "the kept ones";
        m_capMet = true;
        prv_letGo(kept);
        return false;
    }
    if (kept.counted) ++m_counted;
    m_kept.emplace(sequence, std::move(kept));
    return true;
}

void StoreBacklog::prv_letGo(Kept const& kept) {
    ++m_letGo;
    if (kept.letGo) kept.letGo();
}

void StoreBacklog::prv_keepRefetch() {
    if (m_letGo == 0) return;
    Kept refetch{{}, {}, false, false};
    refetch.refetch = true;
    m_kept.emplace(st_refetchSequence, std::move(refetch));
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
    ORV_LOG(3) << m_words.className << ": The store takes " << m_words.plural << " again after " << m_tries
               << (m_tries == 1 ? " try" : " tries") << "; applying the " << m_kept.size() << " kept";
    m_tries = 0;
}

void StoreBacklog::prv_arm() {
    if (m_armed || !m_schedule || !m_waiting) return;
    m_armed = true;
    m_schedule(
        [weak = m_alive.weak()] {
            auto const self = weak.lock();
            if (self) self->prv_retryWhileWaiting();
        },
        boost::posix_time::milliseconds(st_retryMs));
}

}  // namespace pav::core::detail
