// A one-shot or periodic task of the loop.
#ifndef ORV_IO_TIMERTASK_H
#define ORV_IO_TIMERTASK_H

#include "runtime/io/TimePoint.h"

#include <boost/function.hpp>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace orv::io {

class TimerTask {
public:
    TimerTask(boost::function<void()> const& callback, std::string const& name,
              boost::posix_time::time_duration const& interval, bool periodic, bool coalesce, TimePoint const& start);

    static std::uint64_t st_counter;

    std::uint64_t m_id;
    std::string m_name;
    boost::posix_time::time_duration m_interval;
    bool m_periodic;
    bool m_coalesce;
    boost::function<void()> m_callback;
    // Set by the owner to cancel; the loop drops cancelled tasks lazily.
    bool m_cancelled;
    TimePoint m_deadline;
};

std::ostream& operator<<(std::ostream& out, TimerTask const& task);

}  // namespace orv::io

#endif
