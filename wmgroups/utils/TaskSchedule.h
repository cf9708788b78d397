// How a component hands a timer task to the loop; tests give their own to run timers by hand.
#ifndef TUQ_UTILS_TASKSCHEDULE_H
#define TUQ_UTILS_TASKSCHEDULE_H

#include <boost/shared_ptr.hpp>

#include <functional>

namespace orv::io {
class AsyncLoop;
class TimerTask;
}  // namespace orv::io

namespace tuq::utils {

using TaskSchedule = std::function<void(boost::shared_ptr<orv::io::TimerTask> const&)>;

// The given schedule, or the loop's own when none is given.
TaskSchedule scheduleOn(orv::io::AsyncLoop& loop, TaskSchedule given);

}  // namespace tuq::utils

#endif
