#include "runtime/io/TimerTask.h"

#include <ostream>

namespace orv::io {

std::uint64_t TimerTask::st_counter = 0;

TimerTask::TimerTask(boost::function<void()> const& callback, std::string const& name,
                     boost::posix_time::time_duration const& interval, bool periodic, bool coalesce,
                     TimePoint const& start)
    : m_id(st_counter++),
      m_name(name),
      m_interval(interval),
      m_periodic(periodic),
      m_coalesce(periodic && coalesce),
      m_callback(callback),
      m_cancelled(false),
      m_deadline(start) {
    m_deadline.addMilliseconds(interval);
}

std::ostream& operator<<(std::ostream& out, TimerTask const& task) {
    return out << "orv::io::TimerTask[" << task.m_id << " " << task.m_name << "]";
}

}  // namespace orv::io
