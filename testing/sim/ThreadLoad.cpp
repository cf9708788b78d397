#include "testing/sim/ThreadLoad.h"

#include "testing/Process.h"

#include <sys/resource.h>

#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace pav::testing::sim {

namespace {
// As far ahead as it goes: among hundreds of the phones' processes ready to run, a few steps ahead
// still left the server waiting for a CPU most of its ready time.
constexpr int aheadOfThePhones = -20;
// The lowest real-time priority, round robin: a relay runs as soon as it is ready, for the little it
// needs each time (its share of a core is in the report), and any other real-time work comes first.
constexpr int relayPriority = 1;
}  // namespace

void ThreadLoad::begin(std::string name, bool relays) {
    m_name = std::move(name);
    m_tid = pid_t(::syscall(SYS_gettid));
    ::setpriority(PRIO_PROCESS, id_t(m_tid.load()), aheadOfThePhones);
    errno = 0;
    int const nice = ::getpriority(PRIO_PROCESS, id_t(m_tid.load()));
    m_nice = errno == 0 ? nice : 0;
    sched_param const priority{relayPriority};
    m_realTime = relays && ::pthread_setschedparam(::pthread_self(), SCHED_RR, &priority) == 0;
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
