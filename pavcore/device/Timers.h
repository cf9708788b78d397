// The clock and timers of the device clients: the loop's monotonic clock and timer queue, which a
// test replaces with a clock it sets by hand.
#ifndef PAV_DEVICE_TIMERS_H
#define PAV_DEVICE_TIMERS_H

#include "runtime/io/TimePoint.h"
#include "runtime/io/TimerTask.h"

#include <boost/shared_ptr.hpp>

namespace orv::io {
class AsyncLoop;
}

namespace pav::device {

class Timers {
public:
    explicit Timers(orv::io::AsyncLoop& loop) : m_loop(loop) {}
    virtual ~Timers() = default;
    Timers(Timers const&) = delete;
    Timers& operator=(Timers const&) = delete;

    virtual orv::io::TimePoint now() const;
    // A task built on now(); the owner cancels it through its flag.
    virtual void schedule(boost::shared_ptr<orv::io::TimerTask> const& task);

    // A task due after the delay, scheduled.
    boost::shared_ptr<orv::io::TimerTask> start(boost::function<void()> const& callback, std::string const& name,
                                                boost::posix_time::time_duration const& delay, bool repeating,
                                                bool aligned);

private:
    orv::io::AsyncLoop& m_loop;
};

}  // namespace pav::device

#endif
