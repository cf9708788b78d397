// What the store could not take when it was made (a full disk, an I/O error): each attempt is
// kept, in the order made, and later ones wait behind it, so that a record's states follow each
// other in order; one that went in a batch the store then lost is kept again in its place. While
// the store refuses the first, it is tried again every second: the wait says one line when it
// begins and one when it ends (with its tries), its errors once. Once the store takes it, the rest
// goes in slices on the loop (see SlicedWork), one commit each, so that the UI is served meanwhile;
// what is offered meanwhile goes after it.
//
// Nothing is dropped. What the store gives again (a stored text's send) is let go rather than kept
// behind others, and so is everything offered once st_maxKept are kept while the store refuses: the
// item's LetGo notes what it needs, and once the kept ones are applied the owner's Refetch takes that
// again (from the store), once, saying in one line how many it took for how many let go. What comes
// while the backlog applies (an applied send's reports) is kept without counting against the cap,
// up to st_maxArising more.
#ifndef PAV_CORE_DETAIL_STOREBACKLOG_H
#define PAV_CORE_DETAIL_STOREBACKLOG_H

#include "pavcore/core/core/detail/SlicedWork.h"
#include "runtime/algorithm/Liveness.h"
#include "runtime/log/SaidOnce.h"

#include <boost/optional.hpp>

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
    // What the owner notes of an item let go, for its Refetch.
    using LetGo = std::function<void()>;
    // Takes again from the store what was let go: how many it took, or none when the store failed
    // (tried again as a kept item is).
    using Refetch = std::function<boost::optional<std::size_t>()>;
    using Schedule = SlicedWork::Schedule;
    struct Item {
        Attempt attempt;
        LetGo letGo;
        // The store gives it again: behind others it is let go, not kept.
        bool stored = false;
    };
    // How the log names what is kept.
    struct Words {
        char const* className;
        char const* kept;       // "The store can't take " + kept + " now"
        char const* plural;     // "The store takes " + plural + " again"
        char const* refetched;  // "Taking N " + refetched + " for the M " + plural + " let go"
    };

    static constexpr std::size_t st_maxKept = 10000;
    // Kept besides, without counting against st_maxKept: what comes while the backlog applies.
    static constexpr std::size_t st_maxArising = 4 * st_maxKept;
    static constexpr long st_retryMs = 1000;

    StoreBacklog(orv::db::Database& database, Words words, Refetch refetch);
    StoreBacklog(StoreBacklog const&) = delete;
    StoreBacklog& operator=(StoreBacklog const&) = delete;

    // How the retries and the slices are timed; without one, what is kept is tried again, whole,
    // with the next attempt offered.
    void setSchedule(Schedule schedule);
    // Attempts it now unless others wait; Later when it is kept or let go.
    Outcome offer(Item item);
    // Keeps it behind the others without an attempt now (or lets it go): the store has just refused it.
    void keep(Item item);
    std::size_t kept() const { return m_kept.size(); }
    // Let go since the last refetch.
    std::size_t letGo() const { return m_letGo; }
    // The store refused the first one kept: it is tried again every st_retryMs.
    bool waiting() const { return m_waiting; }
    // Attempts what is kept, in order, now, up to the first the store refuses again.
    void retry();

private:
    struct Kept {
        Attempt attempt;
        LetGo letGo;
        bool stored;
        // Kept while the store refused: it counts against st_maxKept.
        bool counted;
        // The refetch itself, kept last.
        bool refetch = false;
    };

    // The first one kept, once more; false when the store refuses it (the wait goes on, or begins).
    bool prv_applyFirst();
    bool prv_applyRefetch();
    // After the first went: once nothing is kept, the refetch, when anything was let go.
    void prv_applied();
    // The timer's try while the store refuses; once it takes the first, the slices take the rest.
    void prv_retryWhileWaiting();
    // A slice's step.
    void prv_applyNext();
    Outcome prv_attempt(std::uint64_t sequence, Kept const& kept);
    // Keeps it in its place, or lets it go; true when kept.
    bool prv_keep(std::uint64_t sequence, Kept kept);
    void prv_letGo(Kept const& kept);
    void prv_keepRefetch();
    void prv_beginWait();
    void prv_endWait();
    void prv_arm();

    orv::db::Database& m_database;
    Words m_words;
    Refetch m_refetch;
    Schedule m_schedule;
    // By arrival: an attempt the batch lost goes back to its place.
    std::map<std::uint64_t, Kept> m_kept;
    std::size_t m_counted = 0;
    std::uint64_t m_next = 0;
    bool m_armed = false;
    // The wait: its tries so far; its errors are said once.
    bool m_waiting = false;
    std::size_t m_tries = 0;
    orv::log::SaidOnce m_said;
    // A kept one's attempt is under way.
    bool m_inAttempt = false;
    // What the slices have applied since the wait ended.
    bool m_applying = false;
    std::size_t m_applied = 0;
    // Let go since the last refetch, and whether the cap was met meanwhile (said once).
    std::size_t m_letGo = 0;
    bool m_capMet = false;
    SlicedWork m_slices;
    orv::algorithm::Liveness<StoreBacklog> m_alive{this};
};

}  // namespace pav::core::detail

#endif
