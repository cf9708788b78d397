// Work that goes on the loop in slices, so that the loop serves its other inputs (the UI's requests
// above all) between them: at most st_sliceItems items, or st_sliceMs of work, a slice, the first on
// the loop's next turn. The items of a slice share one commit, as the inputs of a batch do: each
// joins the store's batch before its step. Without a schedule, the work goes whole at once.
#ifndef PAV_CORE_DETAIL_SLICEDWORK_H
#define PAV_CORE_DETAIL_SLICEDWORK_H

#include "runtime/algorithm/Liveness.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>

#include <cstddef>
#include <functional>

namespace orv::db {
class Database;
}

namespace pav::core::detail {

class SlicedWork {
public:
    using Schedule = std::function<void(std::function<void()>, boost::posix_time::time_duration)>;
    // Whether an item waits; and the step that does the next one.
    using Pending = std::function<bool()>;
    using Step = std::function<void()>;

    static constexpr std::size_t st_sliceItems = 50;
    static constexpr long st_sliceMs = 20;

    SlicedWork(orv::db::Database& database, Pending pending, Step step);
    SlicedWork(SlicedWork const&) = delete;
    SlicedWork& operator=(SlicedWork const&) = delete;

    void setSchedule(Schedule schedule) { m_schedule = std::move(schedule); }
    // Slices from the loop's next turn on, while an item waits; nothing when they go already.
    void start();
    // A slice is due or under way.
    bool going() const { return m_armed; }

private:
    void prv_slice();

    orv::db::Database& m_database;
    Pending m_pending;
    Step m_step;
    Schedule m_schedule;
    bool m_armed = false;
    orv::algorithm::Liveness<SlicedWork> m_alive{this};
};

}  // namespace pav::core::detail

#endif
