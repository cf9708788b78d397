#include "testing/sim/ThreadLoad.h"

#include "testing/Process.h"

#include <sys/resource.h>

#include <sys/syscall.h>
#include <unistd.h>
#include <cerrno>

namespace pav::testing::sim {

namespace {
// Five steps ahead: each step is about a quarter more of the CPU when the threads contend.
constexpr int aheadOfThePhones = -5;
}  // namespace

void ThreadLoad::begin(std::string name) {
    m_name = std::move(name);
    m_tid = pid_t(::syscall(SYS_gettid));
    ::setpriority(PRIO_PROCESS, id_t(m_tid.load()), aheadOfThePhones);
    errno = 0;
    int const nice = ::getpriority(PRIO_PROCESS, id_t(m_tid.load()));
    m_nice = errno == 0 ? nice : 0;
}

void ThreadLoad::end() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    m_cpuSeconds = cpuSecondsOf(usage);
    m_tid = 0;
}

void ThreadLoad::windowStart() { m_start = threadTimes(m_tid); }

void ThreadLoad::windowEnd() { m_end = threadTimes(m_tid); }

TaskTimes ThreadLoad::window() const {
    TaskTimes times = m_end;
    return times -= m_start;
}

double ThreadLoad::busy(double windowSeconds) const {
    return windowSeconds > 0 ? window().runSeconds / windowSeconds : 0;
}

double ThreadLoad::waited() const { return waitedShare(m_start, m_end); }

double ThreadLoad::cpuSeconds() const {
    pid_t const tid = m_tid;
    return tid ? threadTimes(tid).runSeconds : m_cpuSeconds.load();
}

}  // namespace pav::testing::sim
