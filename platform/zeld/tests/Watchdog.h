// Test helper: a daemon that stalls would leave a test blocked for ever. The watchdog kills it
// after a generous while, so the blocked calls return and the test fails (ZeldProcess reports the
// killed daemon) instead of hanging.
#ifndef ZEL_ZELD_TESTS_WATCHDOG_H
#define ZEL_ZELD_TESTS_WATCHDOG_H

#include <sys/types.h>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

namespace pav::testing {

class Watchdog {
public:
    explicit Watchdog(pid_t pid, std::chrono::seconds limit = std::chrono::seconds(60))
        : m_thread([this, pid, limit] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, limit, [this] { return m_cancelled; })) ::kill(pid, SIGKILL);
          }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_cancelled = true;
        }
        m_done.notify_all();
        m_thread.join();
    }
    Watchdog(Watchdog const&) = delete;
    Watchdog& operator=(Watchdog const&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_cancelled = false;
    std::thread m_thread;
};

}  // namespace pav::testing

#endif
