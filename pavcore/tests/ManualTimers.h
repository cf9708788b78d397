// Test helper: the device clients' clock and timers, set by hand. Tasks run when advance() passes
// their deadline, in deadline order; cancelled ones are dropped, repeating ones come back.
#ifndef PAV_TESTS_MANUALTIMERS_H
#define PAV_TESTS_MANUALTIMERS_H

#include "pavcore/device/Timers.h"

#include <algorithm>
#include <vector>

namespace pav::test {

class ManualTimers : public device::Timers {
public:
    explicit ManualTimers(orv::io::AsyncLoop& loop) : Timers(loop) {}

    orv::io::TimePoint now() const override { return m_now; }
    void schedule(boost::shared_ptr<orv::io::TimerTask> const& task) override {
        if (!task->m_cancelled) m_tasks.push_back(task);
    }

    void advance(boost::posix_time::time_duration const& by) {
        orv::io::TimePoint end = m_now;
        end.addMilliseconds(by);
        for (;;) {
            pending();
            auto next = std::min_element(m_tasks.begin(), m_tasks.end(),
                                         [](auto const& a, auto const& b) { return a->m_deadline < b->m_deadline; });
            if (next == m_tasks.end() || end < (*next)->m_deadline) break;
            auto task = *next;
            m_tasks.erase(next);
            m_now = task->m_deadline;
            if (task->m_periodic) {
                task->m_deadline.addMilliseconds(task->m_interval);
                m_tasks.push_back(task);
            }
            task->m_callback();
        }
        m_now = end;
    }
    void advanceSeconds(long seconds) { advance(boost::posix_time::seconds(seconds)); }

    // The tasks not cancelled, in the order they were scheduled.
    std::vector<boost::shared_ptr<orv::io::TimerTask>> const& pending() {
        m_tasks.erase(std::remove_if(m_tasks.begin(), m_tasks.end(), [](auto const& t) { return t->m_cancelled; }),
                      m_tasks.end());
        return m_tasks;
    }

private:
    orv::io::TimePoint m_now{1000, 0};
    std::vector<boost::shared_ptr<orv::io::TimerTask>> m_tasks;
};

}  // namespace pav::test

#endif
