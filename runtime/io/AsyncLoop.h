// The service's event loop as components see it.
#ifndef ORV_IO_ASYNCLOOP_H
#define ORV_IO_ASYNCLOOP_H

#include "runtime/io/Event.h"
#include "runtime/io/TimerTask.h"

#include <boost/function.hpp>
#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>
#include <memory>
#include <string>

namespace orv::io {

namespace detail {
class Loop;
}

// Shared by every read on the loop thread; valid only until the next read.
constexpr std::size_t readBufferSize = 65537;
extern char readBuffer[readBufferSize];

// Loop-only code (the read buffer above, the loop's tables) calls this first: in a debug build,
// while a loop exists, it stops the process with what's name when the caller runs on another
// thread than the loop's (the one that made it, or the one running it). Nothing in a release build.
void requireLoopThread(char const* what);

class AsyncLoop {
public:
    // Throws orv::io::init_error when a loop already exists.
    AsyncLoop();
    ~AsyncLoop();
    AsyncLoop(AsyncLoop const&) = delete;
    AsyncLoop& operator=(AsyncLoop const&) = delete;

    // Runs until stopped; a non-negative duration first schedules a stop after it.
    int run(boost::posix_time::time_duration const& duration);
    void stop();

    void monitor(int fd, Event::type events, boost::function<void(Event::type)> const& handler);
    void unmonitor(int fd);
    boost::optional<Event::type> monitoredEvents(int fd) const;

    void scheduleOnce(boost::function<void()> const& callback, std::string const& name,
                      boost::posix_time::time_duration const& delay);
    void schedulePeriodic(boost::function<void()> const& callback, std::string const& name,
                          boost::posix_time::time_duration const& interval, bool coalesce);
    void schedule(boost::shared_ptr<TimerTask> const& task);

    bool addSignalHandler(int signal, boost::function<void(int)> const& handler);

    detail::Loop& loop() { return *m_loop; }

private:
    std::unique_ptr<detail::Loop> m_loop;
};

}  // namespace orv::io

#endif
