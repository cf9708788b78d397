// What the kernel tells of a running process and of the machine: its own share of memory, CPU time, the
// core count and load, and the limits a run of many phones needs raised.
#ifndef PAV_TESTING_SIM_PROC_H
#define PAV_TESTING_SIM_PROC_H

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pav::testing::sim {

// Proportional set size in kilobytes (shared pages split among their users); 0 when the process
// is gone.
std::uint64_t proportionalKb(pid_t pid);
// What the scheduler counted of a task: the seconds it ran on a CPU, those it waited for one while
// ready to run, and how often it was put on a CPU (each wake-up at least once).
struct TaskTimes {
    double runSeconds = 0;
    double waitSeconds = 0;
    double slices = 0;
};
TaskTimes& operator+=(TaskTimes& sum, TaskTimes const& more);
TaskTimes& operator-=(TaskTimes& sum, TaskTimes const& less);
// Of every thread of the process; zeros when it is gone.
TaskTimes taskTimes(pid_t pid);
// Of one thread of this process; zeros when it is gone.
TaskTimes threadTimes(pid_t tid);
// The "run ns, wait ns, slices" line of a schedstat file; zeros when it is not one.
TaskTimes parseSchedstat(std::string const& line);
// The share of its ready time (running or waiting) a task waited for a CPU between two readings.
double waitedShare(TaskTimes const& start, TaskTimes const& end);
// "8 cores, load 1.20 0.80 0.50".
std::string machineText();
// Memory the machine can still give, in kilobytes.
std::uint64_t availableKb();
// Raises the soft limits of open files and processes to what `files` and `processes` need (up to
// the hard limits); "" when they suffice, else why not.
std::string raiseLimits(std::uint64_t files, std::uint64_t processes);

// The value at the fraction (0.5, 0.99, 1) of the sorted values; 0 for none.
double percentile(std::vector<double> values, double fraction);

}  // namespace pav::testing::sim

#endif
