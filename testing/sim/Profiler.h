// A sampling profile of a run over some seconds of its messaging, by perf where the machine lets it
// (it samples every CPU: following single processes is not allowed everywhere), kept to the run's
// own processes: which part of the run took the samples, and the hottest functions of the busiest.
#ifndef PAV_TESTING_SIM_PROFILER_H
#define PAV_TESTING_SIM_PROFILER_H

#include "testing/TempDir.h"

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace pav::testing::sim {

class Profiler {
public:
    Profiler() = default;
    // Ends perf if it still runs.
    ~Profiler();
    Profiler(Profiler const&) = delete;
    Profiler& operator=(Profiler const&) = delete;

    // Starts perf for the seconds over the processes, named by their part of the run.
    void start(std::map<std::string, std::vector<pid_t>> processes, double seconds);
    // Ends perf (early, when its seconds are not over) and reads the profile.
    void finish();

    // The report's row: the busiest part's share of the run's samples and the others', or why there
    // is no profile; lines get the busiest part's hottest functions (their own samples), then the
    // kernel's entries it spent its time below (system calls, page faults, being switched).
    std::string summary(std::vector<std::string>& lines) const;

private:
    void prv_read();

    TempDir m_dir;
    std::map<std::string, std::vector<pid_t>> m_processes;
    pid_t m_perf = -1;
    std::chrono::steady_clock::time_point m_started;
    double m_seconds = 0;     // recorded
    double m_cpuSeconds = 0;  // perf's own
    std::string m_why;
    std::map<std::string, std::size_t> m_samples;  // by part
    std::string m_busiest;
    std::vector<std::string> m_hottest;
    std::vector<std::string> m_kernel;
    double m_inKernel = 0;  // per cent of the busiest part's samples
};

}  // namespace pav::testing::sim

#endif
