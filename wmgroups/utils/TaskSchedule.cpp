#include "wmgroups/utils/TaskSchedule.h"

#include "runtime/io/AsyncLoop.h"

namespace tuq::utils {

TaskSchedule scheduleOn(orv::io::AsyncLoop& loop, TaskSchedule given) {
    if (given) return given;
    return [&loop](boost::shared_ptr<orv::io::TimerTask> const& task) { loop.schedule(task); };
}

}  // namespace tuq::utils
