#include "pavcore/device/Timers.h"

#include "runtime/io/AsyncLoop.h"

namespace pav::device {

orv::io::TimePoint Timers::now() const { return orv::io::TimePoint::now(); }

void Timers::schedule(boost::shared_ptr<orv::io::TimerTask> const& task) { m_loop.schedule(task); }

boost::shared_ptr<orv::io::TimerTask> Timers::start(boost::function<void()> const& callback, std::string const& name,
                                                    boost::posix_time::time_duration const& delay, bool repeating,
                                                    bool aligned) {
    auto task =
        boost::shared_ptr<orv::io::TimerTask>(new orv::io::TimerTask(callback, name, delay, repeating, aligned, now()));
    schedule(task);
    return task;
}

}  // namespace pav::device
