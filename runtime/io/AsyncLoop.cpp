#include "runtime/io/AsyncLoop.h"

#include "runtime/io/detail/Loop.h"

namespace orv::io {

char readBuffer[readBufferSize];

void requireLoopThread(char const* what) { detail::Loop::requireThread(what); }

AsyncLoop::AsyncLoop() : m_loop(new detail::Loop) {}

AsyncLoop::~AsyncLoop() = default;

int AsyncLoop::run(boost::posix_time::time_duration const& duration) { return m_loop->run(duration); }

void AsyncLoop::stop() { m_loop->stop(); }

void AsyncLoop::monitor(int fd, Event::type events, boost::function<void(Event::type)> const& handler) {
    m_loop->monitor(fd, events, handler);
}

void AsyncLoop::unmonitor(int fd) { m_loop->unmonitor(fd); }

boost::optional<Event::type> AsyncLoop::monitoredEvents(int fd) const { return m_loop->monitoredEvents(fd); }

void AsyncLoop::scheduleOnce(boost::function<void()> const& callback, std::string const& name,
                             boost::posix_time::time_duration const& delay) {
    m_loop->scheduleOnce(callback, name, delay);
}

void AsyncLoop::schedulePeriodic(boost::function<void()> const& callback, std::string const& name,
                                 boost::posix_time::time_duration const& interval, bool coalesce) {
    m_loop->schedulePeriodic(callback, name, interval, coalesce);
}

void AsyncLoop::schedule(boost::shared_ptr<TimerTask> const& task) { m_loop->schedule(task); }

bool AsyncLoop::addSignalHandler(int signal, boost::function<void(int)> const& handler) {
    return m_loop->addSignalHandler(signal, handler);
}

}  // namespace orv::io
