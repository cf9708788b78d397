#include "runtime/io/detail/Loop.h"

#include "runtime/io/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/printSignal.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <boost/bind/bind.hpp>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define LOOP_LOG(severity) ORV_LOG(severity) << "orv::io::detail::Loop"

namespace orv::io::detail {

Loop* Loop::st_instance = nullptr;

namespace {

short requested(Event::type events) {
    short out = 0;
    if (events & Event::Read) out |= POLLIN | POLLPRI;
    if (events & Event::Write) out |= POLLOUT | POLLWRBAND;
    return out;
}

Event::type reported(short revents) {
    int out = Event::None;
    if (revents & (POLLIN | POLLPRI)) out |= Event::Read;
    if (revents & (POLLOUT | POLLWRBAND)) out |= Event::Write;
    if (revents & POLLHUP) out |= Event::Disconnected;
    if (revents & (POLLERR | POLLNVAL)) out |= Event::Error;
    return Event::type(out);
}

// poll() counts whole milliseconds: a deadline later in this millisecond must wait one, not zero,
// or the loop spins until it passes.
int pollTimeout(TimePoint const& deadline, TimePoint const& now) {
    if (!(now < deadline)) return 0;
    std::int64_t nanoseconds = (std::int64_t(deadline.seconds()) - std::int64_t(now.seconds())) * 1000000000 +
                               deadline.nanoseconds() - now.nanoseconds();
    return static_cast<int>(std::min<std::int64_t>((nanoseconds + 999999) / 1000000, 2147482999));
}

struct PrintedSignal {
    int signal;
};
std::ostream& operator<<(std::ostream& out, PrintedSignal s) { return orv::os::printSignal(out, s.signal); }

}  // namespace

bool Loop::Later::operator()(boost::shared_ptr<TimerTask> const& a, boost::shared_ptr<TimerTask> const& b) const {
    if (a->m_deadline != b->m_deadline) return b->m_deadline < a->m_deadline;
    return a->m_id > b->m_id;
}

Loop::Loop()
    : m_exitStatus(0),
      m_stopRequested(false),
      m_dispatchPosition(0),
      m_signalAction(),
      m_highestSignal(-1),
      m_caught(),
      m_anyCaught(0),
      m_wakeup{-1, -1},
      m_turns(0),
      m_thread(std::this_thread::get_id()) {
    if (st_instance) {
        LOOP_LOG(2) << ": Violated singleton constraint!";
        throw init_error("Violated singleton constraint");
    }
    m_signalAction.sa_handler = &Loop::prv_catch;
    m_signalAction.sa_flags = 0;
    if (sigemptyset(&m_signalAction.sa_mask) != 0)
        throw init_error(std::string("sigemptyset() failed: ") + std::strerror(errno));
    if (pipe2(m_wakeup, O_NONBLOCK | O_CLOEXEC) != 0)
        throw init_error(std::string("pipe2() failed: ") + std::strerror(errno));
    st_instance = this;
}

Loop::~Loop() {
    if (!prv_reset()) LOOP_LOG(1) << ": Failed to reset all registered signal handlers!";
    st_instance = nullptr;
    close(m_wakeup[0]);
    close(m_wakeup[1]);
}

void Loop::prv_catch(int signal) {
    int saved = errno;
    Loop* loop = st_instance;
    if (loop && signal > 0 && signal <= 64) {
        loop->m_caught[signal] = 1;
        loop->m_anyCaught = 1;
        char byte = 0;
        ssize_t ignored = write(loop->m_wakeup[1], &byte, 1);
        (void)ignored;
    }
    errno = saved;
}

void Loop::prv_drainWakeup() {
    char bytes[64];
    while (read(m_wakeup[0], bytes, sizeof bytes) > 0) {
    }
}

void Loop::requireThread(char const* what) {
#ifndef NDEBUG
    Loop* loop = st_instance;
    if (loop && loop->m_thread.load() != std::this_thread::get_id()) {
        std::fprintf(stderr, "orv::io: %s called off the loop thread\n", what);
        std::abort();
    }
#else
    (void)what;
#endif
}

int Loop::run(boost::posix_time::time_duration const& duration) {
    m_thread = std::this_thread::get_id();
    if (!duration.is_negative()) scheduleOnce(boost::bind(&Loop::stop, this), "scheduled_stop", duration);
    LOOP_LOG(5) << ": run() loop started";
    try {
        return prv_turns();
    } catch (std::exception const& e) {
        LOOP_LOG(2) << ": Uncaught exception; stopping loop: " << e.what();
    } catch (...) {
        LOOP_LOG(2) << ": Uncaught unknown exception detected; stopping loop";
    }
    prv_reset();
    return 127;
}

int Loop::prv_turns() {
    for (;;) {
        if (m_stopRequested) {
            if (!prv_reset()) {
                LOOP_LOG(1) << ": Failed to reset all registered signal handlers before stopping";
                m_exitStatus = 127;
            }
            LOOP_LOG(5) << ": run() loop stopped";
            return m_exitStatus;
        }
        TimePoint now = TimePoint::now();
        int timeout = m_timers.empty() ? -1 : pollTimeout(m_timers.front()->m_deadline, now);
        LOOP_LOG(7) << ": Begin poll() on " << m_pollfds.size() << " fd(s) for " << timeout << " ms";

        for (pollfd& p : m_pollfds) p.revents = 0;
        m_pollfds.push_back(pollfd{m_wakeup[0], POLLIN, 0});
        // A signal caught since the last dispatch must not wait for poll().
        if (m_anyCaught) timeout = 0;
        int selected = poll(m_pollfds.data(), m_pollfds.size(), timeout);
        int error = errno;
        bool woken = m_pollfds.back().revents != 0;
        m_pollfds.pop_back();
        ++m_turns;
        if (selected < 0 && error != EINTR) {
            LOOP_LOG(2) << ": Fatal error from poll(); stopping loop: " << std::strerror(error);
            return 127;
        }
        if (woken) {
            prv_drainWakeup();
            --selected;
        }
        LOOP_LOG(7) << ": Waking up from poll(); " << selected << " fd(s) selected";

        TimePoint turnTime = TimePoint::now();
        prv_dispatchSignals();
        prv_dispatchDescriptors();
        prv_runTimers(turnTime);
    }
}

void Loop::stop() {
    LOOP_LOG(5) << ": Asking run() loop to stop";
    m_stopRequested = true;
}

bool Loop::prv_reset() {
    // Move the queues out first: destroying a callback may call back into the loop.
    std::vector<boost::shared_ptr<TimerTask>> timers;
    timers.swap(m_timers);
    std::map<int, Watch> watches;
    watches.swap(m_watches);
    m_stopRequested = false;
    m_pollfds.clear();
    m_dispatchPosition = 0;

    bool ok = true;
    while (!m_signalHandlers.empty()) {
        auto it = m_signalHandlers.begin();
        if (sigaction(it->first, &it->second.previous, nullptr) != 0) ok = false;
        m_signalHandlers.erase(it);
    }
    m_highestSignal = -1;
    m_anyCaught = 0;
    for (auto& flag : m_caught) flag = 0;
    prv_drainWakeup();
    return ok;
}

void Loop::monitor(int fd, Event::type events, boost::function<void(Event::type)> const& handler) {
    requireThread("monitor");
    auto found = m_watches.find(fd);
    bool isNew = found == m_watches.end();
    if (isNew) {
        m_watches.emplace(fd, Watch{events, handler});
    } else {
        found->second = Watch{events, handler};
    }
    pollfd* entry = nullptr;
    if (!isNew) {
        for (pollfd& p : m_pollfds)
            if (p.fd == fd) entry = &p;
        if (entry) {
            LOOP_LOG(7) << ": Modifying existing events for fd=" << fd;
        } else {
            LOOP_LOG(2) << ": Can't find existing fd=" << fd << " in pollfd vector";
        }
    }
    if (!entry) {
        m_pollfds.push_back(pollfd{fd, 0, 0});
        entry = &m_pollfds.back();
    }
    entry->events = requested(events);
    entry->revents = 0;
    LOOP_LOG(6) << ": Monitoring fd=" << fd << " for " << events;
}

void Loop::unmonitor(int fd) {
    requireThread("unmonitor");
    auto found = m_watches.find(fd);
    if (found == m_watches.end()) {
        LOOP_LOG(7) << ": Already no longer monitoring fd=" << fd;
        return;
    }
    // The handler may be the one running now: destroy it after the bookkeeping.
    Watch removed = std::move(found->second);
    m_watches.erase(found);

    std::size_t n = m_pollfds.size();
    std::size_t p = 0;
    while (p < n && m_pollfds[p].fd != fd) ++p;
    if (p < n) {
        std::size_t c = m_dispatchPosition;
        if (c < n && p < c) {
            if (p < c - 1) std::swap(m_pollfds[p], m_pollfds[c - 1]);
            std::swap(m_pollfds[c - 1], m_pollfds[n - 1]);
            m_pollfds.pop_back();
            m_dispatchPosition = c - 1;
        } else {
            if (p != n - 1) std::swap(m_pollfds[p], m_pollfds[n - 1]);
            m_pollfds.pop_back();
            if (c >= n) m_dispatchPosition = n - 1;
        }
    }
    LOOP_LOG(6) << ": No longer monitoring fd=" << fd;
}

boost::optional<Event::type> Loop::monitoredEvents(int fd) const {
    auto found = m_watches.find(fd);
    if (found == m_watches.end()) return boost::none;
    return found->second.events;
}

void Loop::markBatchReader(int fd) {
    auto found = m_watches.find(fd);
    if (found != m_watches.end()) found->second.batchReader = true;
}

bool Loop::batchReader(int fd) const {
    auto found = m_watches.find(fd);
    return found != m_watches.end() && found->second.batchReader;
}

bool Loop::readableBesides(int fd) {
    requireThread("readableBesides");
    m_probe.clear();
    for (pollfd const& p : m_pollfds)
        if (p.fd != fd && (p.events & POLLIN)) m_probe.push_back(pollfd{p.fd, POLLIN, 0});
    if (m_probe.empty()) return false;
    int ready;
    do ready = poll(m_probe.data(), m_probe.size(), 0);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0) return false;
    for (pollfd const& p : m_probe)
        if (p.revents & POLLIN) return true;
    return false;
}

template <typename Call>
bool Loop::prv_survived(std::string const& what, Call const& call) {
    if (!m_failureHook) {
        call();
        return true;
    }
    try {
        call();
        return true;
    } catch (...) {
        if (!m_failureHook(what)) throw;
        LOOP_LOG(3) << ": " << what << " failed; the loop goes on";
        return false;
    }
}

void Loop::prv_dispatchDescriptors() {
    m_dispatchPosition = 0;
    while (m_dispatchPosition < m_pollfds.size()) {
        pollfd& entry = m_pollfds[m_dispatchPosition++];
        Event::type events = reported(entry.revents);
        int fd = entry.fd;
        entry.revents = 0;
        if (events == Event::None) continue;
        auto found = m_watches.find(fd);
        if (found == m_watches.end()) continue;
        LOOP_LOG(6) << ": Dispatching notification of events=" << events << " for fd=" << fd;
        // A copy: the handler may unmonitor or replace itself.
        boost::function<void(Event::type)> handler = found->second.handler;
        if (m_beforeHandler && !m_beforeHandler(fd)) continue;
        prv_survived("descriptor " + std::to_string(fd), [&] { handler(events); });
    }
}

void Loop::scheduleOnce(boost::function<void()> const& callback, std::string const& name,
                        boost::posix_time::time_duration const& delay) {
    schedule(boost::shared_ptr<TimerTask>(new TimerTask(callback, name, delay, false, false, TimePoint::now())));
}

void Loop::schedulePeriodic(boost::function<void()> const& callback, std::string const& name,
                            boost::posix_time::time_duration const& interval, bool coalesce) {
    schedule(boost::shared_ptr<TimerTask>(new TimerTask(callback, name, interval, true, coalesce, TimePoint::now())));
}

void Loop::schedule(boost::shared_ptr<TimerTask> const& task) {
    requireThread("schedule");
    if (!task || task->m_cancelled) return;
    if (task->m_periodic && task->m_coalesce) {
        for (auto const& queued : m_timers)
            if (queued->m_periodic && queued->m_interval == task->m_interval) task->m_deadline = queued->m_deadline;
    }
    m_timers.push_back(task);
    std::push_heap(m_timers.begin(), m_timers.end(), Later());
}

void Loop::prv_runTimers(TimePoint const& turnTime) {
    while (!m_timers.empty()) {
        boost::shared_ptr<TimerTask> head = m_timers.front();
        if (turnTime < head->m_deadline) {
            if (!head->m_cancelled) break;
            LOOP_LOG(7) << ": Discarding cancelled " << *head;
            std::pop_heap(m_timers.begin(), m_timers.end(), Later());
            m_timers.pop_back();
            continue;
        }
        if (!head->m_cancelled && m_beforeHandler) {
            // Put off, it stays due at the head of the queue.
            if (!m_beforeHandler(-1)) break;
            // What the hook let out scheduled a task due sooner.
            if (m_timers.front() != head) continue;
        }
        // Off the queue before the callback runs, so tasks it schedules cannot displace it.
        std::pop_heap(m_timers.begin(), m_timers.end(), Later());
        m_timers.pop_back();
        if (!head->m_cancelled) {
            LOOP_LOG(7) << ": Running " << *head;
            if (!prv_survived(head->m_name, head->m_callback) && !head->m_periodic && !head->m_cancelled) {
                // Again later: the task's work is still to do.
                head->m_deadline = turnTime;
                head->m_deadline.addMilliseconds(m_retryDelay);
                m_timers.push_back(head);
                std::push_heap(m_timers.begin(), m_timers.end(), Later());
                continue;
            }
        } else {
            LOOP_LOG(7) << ": Not running cancelled task " << *head;
        }
        if (head->m_cancelled || !head->m_periodic) continue;

        TimePoint next = head->m_deadline;
        next.addMilliseconds(head->m_interval);
        if (next < turnTime) {
            LOOP_LOG(7) << ": Next scheduled execution of " << *head << " has already passed. Re-scheduling to run in "
                        << head->m_interval.total_milliseconds() << " ms";
            next = turnTime;
            next.addMilliseconds(head->m_interval);
        }
        head->m_deadline = next;
        m_timers.push_back(head);
        std::push_heap(m_timers.begin(), m_timers.end(), Later());
    }
}

bool Loop::addSignalHandler(int signal, boost::function<void(int)> const& handler) {
    if (signal < 1 || signal > 64) {
        LOOP_LOG(2) << ": Unable to add handler for unexpected signal=" << PrintedSignal{signal};
        return false;
    }
    auto found = m_signalHandlers.find(signal);
    if (found != m_signalHandlers.end()) {
        found->second.handler = handler;
        LOOP_LOG(6) << ": Replaced handler for signal=" << PrintedSignal{signal};
        return true;
    }
    SignalEntry entry{handler, {}};
    if (sigaction(signal, &m_signalAction, &entry.previous) != 0) {
        LOOP_LOG(2) << ": Failed to register a handler for signal=" << PrintedSignal{signal} << ": "
                    << std::strerror(errno);
        return false;
    }
    m_signalHandlers.emplace(signal, entry);
    m_highestSignal = std::max(m_highestSignal, signal);
    LOOP_LOG(6) << ": Added handler for signal=" << PrintedSignal{signal};
    return true;
}

bool Loop::removeSignalHandler(int signal) {
    auto found = m_signalHandlers.find(signal);
    if (found == m_signalHandlers.end()) {
        LOOP_LOG(4) << ": No handler has been registered for signal=" << PrintedSignal{signal};
        return false;
    }
    if (sigaction(signal, &found->second.previous, nullptr) != 0) {
        LOOP_LOG(2) << ": Failed to put back original handler for signal=" << PrintedSignal{signal} << ": "
                    << std::strerror(errno);
        return false;
    }
    m_signalHandlers.erase(found);
    m_highestSignal = m_signalHandlers.empty() ? -1 : m_signalHandlers.rbegin()->first;
    LOOP_LOG(6) << ": Removed handler for signal=" << PrintedSignal{signal};
    return true;
}

void Loop::prv_dispatchSignals() {
    if (!m_anyCaught) return;
    m_anyCaught = 0;
    for (int signal = 1; signal <= m_highestSignal && signal <= 64; ++signal) {
        if (!m_caught[signal]) continue;
        m_caught[signal] = 0;
        auto found = m_signalHandlers.find(signal);
        if (found != m_signalHandlers.end()) {
            LOOP_LOG(5) << ": Executing handler for signal=" << PrintedSignal{signal};
            boost::function<void(int)> handler = found->second.handler;
            prv_survived("signal " + std::to_string(signal), [&] { handler(signal); });
        } else {
            LOOP_LOG(5) << ": No handler registered for signal=" << PrintedSignal{signal} << "; re-posting signal";
            kill(getpid(), signal);
        }
    }
}

}  // namespace orv::io::detail
