// The poll()-based loop behind orv::io::AsyncLoop; one per process.
#ifndef ORV_IO_DETAIL_LOOP_H
#define ORV_IO_DETAIL_LOOP_H

#include "runtime/io/Event.h"
#include "runtime/io/TimerTask.h"

#include <poll.h>
#include <atomic>
#include <boost/function.hpp>
#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>
#include <csignal>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace orv::io::detail {

class Loop {
public:
    Loop();
    ~Loop();
    Loop(Loop const&) = delete;
    Loop& operator=(Loop const&) = delete;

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
    bool removeSignalHandler(int signal);

    // True when a descriptor watched for reading, other than fd, has data waiting now.
    bool readableBesides(int fd);

    // Runs before each handler of a descriptor (with its fd) and each timer's callback (with -1);
    // false puts the handler off to a later turn (a descriptor's events are polled again, a timer
    // stays due).
    void setBeforeHandler(boost::function<bool(int fd)> const& hook) { m_beforeHandler = hook; }
    // Called, inside the catch, when a callback raises (a task's, a descriptor's or a signal's
    // handler), with the callback's name: true when the service lives with that failure (the
    // handler may look at it by raising it again). Then the loop goes on, and a task that raised
    // runs again after retryDelay (a periodic one on its next turn). False, or no hook, lets the
    // exception end run() as before.
    using FailureHook = boost::function<bool(std::string const& what)>;
    void setFailureHandler(FailureHook const& hook, boost::posix_time::time_duration const& retryDelay) {
        m_failureHook = hook;
        m_retryDelay = retryDelay;
    }
    // Marks the handler of a monitored descriptor as one that reads inputs into the database batch
    // (runtime/db/Batch), so that it may join a transaction another reader left open. The mark goes
    // with the handler: unmonitor() or monitor() again drops it.
    void markBatchReader(int fd);
    bool batchReader(int fd) const;

    // How often poll() returned: tests count the wake-ups of a loop that should be asleep.
    std::uint64_t turns() const { return m_turns; }

    // Aborts with what's name when a loop exists and the caller runs on another thread than its own.
    static void requireThread(char const* what);

private:
    struct Watch {
        Event::type events;
        boost::function<void(Event::type)> handler;
        bool batchReader = false;
    };
    struct SignalEntry {
        boost::function<void(int)> handler;
        struct sigaction previous;
    };
    // Heap order: the earliest deadline, then the smallest id, at the head.
    struct Later {
        bool operator()(boost::shared_ptr<TimerTask> const& a, boost::shared_ptr<TimerTask> const& b) const;
    };

    static void prv_catch(int signal);
    int prv_turns();
    bool prv_reset();
    void prv_dispatchSignals();
    void prv_dispatchDescriptors();
    void prv_runTimers(TimePoint const& turnTime);
    void prv_drainWakeup();
    // Runs the call; false when it raised and the failure hook lived with it.
    template <typename Call>
    bool prv_survived(std::string const& what, Call const& call);

    int m_exitStatus;
    bool m_stopRequested;
    std::vector<pollfd> m_pollfds;
    // The descriptors readableBesides() looks at: m_pollfds keeps this turn's events.
    std::vector<pollfd> m_probe;
    std::size_t m_dispatchPosition;
    boost::function<bool(int)> m_beforeHandler;
    FailureHook m_failureHook;
    boost::posix_time::time_duration m_retryDelay;
    std::vector<boost::shared_ptr<TimerTask>> m_timers;
    std::map<int, Watch> m_watches;
    struct sigaction m_signalAction;
    std::map<int, SignalEntry> m_signalHandlers;
    int m_highestSignal;
    volatile sig_atomic_t m_caught[65];
    volatile sig_atomic_t m_anyCaught;
    // Self-pipe: the catcher writes a byte so a signal that arrives outside poll() still wakes it.
    int m_wakeup[2];
    std::uint64_t m_turns;
    // The thread that made the loop, then the one running it.
    std::atomic<std::thread::id> m_thread;

    static Loop* st_instance;
};

}  // namespace orv::io::detail

#endif
