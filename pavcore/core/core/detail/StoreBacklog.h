// What the store could not take when it was made (a full disk, an I/O error): each attempt is
// kept, in the order made, and later ones wait behind it, so that a record's states follow each
// other in order; one that went in a batch the store then lost is kept again in its place. While
// the store refuses the first, it is tried again every second: the wait says one line when it
// begins and one when it ends (with its tries), its errors once. Once the store takes it, the rest
// goes in slices on the loop (see SlicedWork), one commit each, so that the UI is served meanwhile;
// what is offered meanwhile goes after it.
#ifndef PAV_CORE_DETAIL_STOREBACKLOG_H
#define PAV_CORE_DETAIL_STOREBACKLOG_H

#include "pavcore/core/core/detail/SlicedWork.h"
#include "runtime/algorithm/Liveness.h"
#include "runtime/log/SaidOnce.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>

namespace orv::db {
class Database;
}

namespace pav::core::detail {

class StoreBacklog {
public:
    // Of an attempt: it went, it can never go, or the store failed and it is to be tried again.
    enum class Outcome { Done, Failed, Later };
    using Attempt = std::function<Outcome()>;
    using Schedule = SlicedWork::Schedule;
    // How the log names what is kept.
    struct Words {
        char const* className;
        char const* kept;     // "The store can't take " + kept + " now"
        char const* plural;   // "The store takes " + plural + " again"
        char const* dropped;  // what becomes of the oldest dropped past st_maxKept
    };

    static constexpr std::size_t st_maxKept = 10000;
    static constexpr long st_retryMs = 1000;

    StoreBacklog(orv::db::Database& database, Words words);
    StoreBacklog(StoreBacklog const&) = delete;
    StoreBacklog& operator=(StoreBacklog const&) = delete;

    // How the retries and the slices are timed; without one, what is kept is tried again, whole,
    // with the next attempt offered.
    void setSchedule(Schedule schedule);
    // Attempts it now unless others wait; Later when it is kept.
    Outcome offer(Attempt attempt);
    // Keeps it behind the others without an attempt now: the store has just refused it.
    void keep(Attempt attempt);
    std::size_t kept() const { return m_kept.size(); }
    // The store refused the first one kept: it is tried again every st_retryMs.
    bool waiting() const { return m_waiting; }
    // Attempts what is kept, in order, now, up to the first the store refuses again.
    void retry();

private:
    // The first one kept, once more; false when the store refuses it (the wait goes on, or begins).
    bool prv_applyFirst();
    // The timer's try while the store refuses; once it takes the first, the slices take the rest.
    void prv_retryWhileWaiting();
    // A slice's step.
    void prv_applyNext();
    Outcome prv_attempt(std::uint64_t sequence, Attempt const& attempt);
    void prv_keep(std::uint64_t sequence, Attempt attempt);
    void prv_beginWait();
    void prv_endWait();
    void prv_arm();

    orv::db::Database& m_database;
    Words m_words;
    Schedule m_schedule;
    // By arrival: an attempt the batch lost goes back to its place.
    std::map<std::uint64_t, Attempt> m_kept;
    std::uint64_t m_next = 0;
    bool m_armed = false;
    // The wait: its tries so far and the attempts it dropped; its errors are said once.
    bool m_waiting = false;
    std::size_t m_tries = 0;
    std::size_t m_dropped = 0;
    orv::log::SaidOnce m_said;
    // What the slices have applied since the wait ended.
    bool m_applying = false;
    std::size_t m_applied = 0;
    SlicedWork m_slices;
    orv::algorithm::Liveness<StoreBacklog> m_alive{this};
};

}  // namespace pav::core::detail

#endif
