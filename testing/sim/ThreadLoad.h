// One thread of the simulator as the kernel counts it: the CPU it used and how long it waited for
// a CPU while it was ready to run, so that a simulator that could not keep up says so.
#ifndef PAV_TESTING_SIM_THREADLOAD_H
#define PAV_TESTING_SIM_THREADLOAD_H

#include "testing/sim/Proc.h"

#include <sys/types.h>

#include <atomic>
#include <string>

namespace pav::testing::sim {

class ThreadLoad {
public:
    // On the thread itself, first and last: from end() on, cpuSeconds() is its CPU to its end. The
    // thread asks to run before the phones (where the machine lets it), so that on a loaded machine
    // the phones rather than the simulator's few threads wait; one that passes the phones' traffic
    // on (relays) asks to run as soon as it is ready.
    void begin(std::string name, bool relays = false);
    void end();

    std::string const& name() const { return m_name; }
    // Once begun: its niceness (below 0: before the phones), whether it runs as soon as ready.
    int nice() const { return m_nice; }
    bool realTime() const { return m_realTime; }
    // Marks the window the figures below are taken over (any thread, while this one runs).
    void windowStart();
    void windowEnd();
    // Over the window: its CPU and waits, the share of a core it used, and the share of its ready
    // time it waited.
    TaskTimes window() const;
    double busy(double windowSeconds) const;
    double waited() const;
    double cpuSeconds() const;

private:
    std::string m_name;
    std::atomic<pid_t> m_tid{0};
    std::atomic<int> m_nice{0};
    std::atomic<bool> m_realTime{false};
    TaskTimes m_start, m_end;
    std::atomic<double> m_cpuSeconds{0};
};

}  // namespace pav::testing::sim

#endif
