// What the store could not take when it was made (a full disk, an I/O error): each attempt is
// kept and tried again a second later, in the order made, until the store takes it. While any
// waits, later ones wait behind it, so that a record's states follow each other in order; one that
// went in a batch the store then lost is kept again in its place.
#ifndef PAV_CORE_DETAIL_STOREBACKLOG_H
#define PAV_CORE_DETAIL_STOREBACKLOG_H

#include "runtime/algorithm/Liveness.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>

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
    using Schedule = std::function<void(std::function<void()>, boost::posix_time::time_duration)>;
    // How the log names what is kept.
    struct Words {
        char const* className;
        char const* kept;     // "The store can't take " + kept + " now"
        char const* plural;   // "Trying 3 " + plural + " again"
        char const* dropped;  // what becomes of the oldest dropped past st_maxKept
    };

    static constexpr std::size_t st_maxKept = 10000;
    static constexpr long st_retryMs = 1000;

    StoreBacklog(orv::db::Database& database, Words words);
    StoreBacklog(StoreBacklog const&) = delete;
    StoreBacklog& operator=(StoreBacklog const&) = delete;

    // How retries are timed; without one, what is kept is tried again with the next attempt offered.
    void setSchedule(Schedule schedule) { m_schedule = std::move(schedule); }
    // Attempts it now unless others wait; Later when it is kept.
    Outcome offer(Attempt attempt);
    std::size_t kept() const { return m_kept.size(); }
    // Attempts what is kept, in order, up to the first the store refuses again.
    void retry();

private:
    Outcome prv_attempt(std::uint64_t sequence, Attempt const& attempt);
    void prv_keep(std::uint64_t sequence, Attempt attempt);
    void prv_arm();

    orv::db::Database& m_database;
    Words m_words;
    Schedule m_schedule;
    // By arrival: an attempt the batch lost goes back to its place.
    std::map<std::uint64_t, Attempt> m_kept;
    std::uint64_t m_next = 0;
    bool m_armed = false;
    orv::algorithm::Liveness<StoreBacklog> m_alive{this};
};

}  // namespace pav::core::detail

#endif
