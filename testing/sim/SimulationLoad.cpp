// What the run's parts used over the messaging: each process's and thread's CPU and its waits for a
// CPU, from the scheduler's counts at the window's start and end (and at a process's kill), and a
// sampling profile of a few seconds of it.
#include "platform/zeld/testing/ZeldProcess.h"
#include "testing/sim/Profiler.h"
#include "testing/sim/ServerThread.h"
#include "testing/sim/Simulation.h"
#include "testing/sim/UiReaders.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace pav::testing::sim {

using phone::Service;

namespace {

// The profile leaves the first seconds of the messaging out: the phones' first texts start chats.
constexpr double profileDelaySeconds = 2;

}  // namespace

std::vector<ThreadLoad*> Simulation::prv_simulatorThreads() {
    std::vector<ThreadLoad*> threads = m_readers->loads();
    threads.insert(threads.begin(), &m_driverLoad);
    return threads;
}

void Simulation::prv_windowStart() {
    m_windowOpen = true;
    m_windowStart = Clock::now();
    for (auto& phone : m_phones) {
        m_window[std::size_t(Part::Zeld)] -= taskTimes(phone->phone().zeld().pid());
        if (pid_t const pid = phone->pid(Service::Core); pid > 0) m_window[std::size_t(Part::Core)] -= taskTimes(pid);
        if (pid_t const pid = phone->pid(Service::Groups); pid > 0)
            m_window[std::size_t(Part::Groups)] -= taskTimes(pid);
    }
    m_server->load().windowStart();
    for (ThreadLoad* thread : prv_simulatorThreads()) thread->windowStart();
}

void Simulation::prv_windowCloses(Part part, pid_t pid) {
    if (m_windowOpen) m_window[std::size_t(part)] += taskTimes(pid);
}

void Simulation::prv_windowEnd() {
    if (!m_windowOpen) return;
    m_windowOpen = false;
    m_windowSeconds = secondsSince(m_windowStart);
    m_server->call([this](phone::Server&) { m_server->trace().textsEnd(); });
    m_readers->measure(false);
    m_machineAtWindowEnd = machineText();
    for (auto& phone : m_phones) {
        m_window[std::size_t(Part::Zeld)] += taskTimes(phone->phone().zeld().pid());
        if (pid_t const pid = phone->pid(Service::Core); pid > 0) m_window[std::size_t(Part::Core)] += taskTimes(pid);
        if (pid_t const pid = phone->pid(Service::Groups); pid > 0)
            m_window[std::size_t(Part::Groups)] += taskTimes(pid);
    }
    m_server->load().windowEnd();
    for (ThreadLoad* thread : prv_simulatorThreads()) thread->windowEnd();
    if (m_profiler) m_profiler->finish();
}

void Simulation::prv_profile() {
    if (m_profiler || m_options.profileSeconds <= 0 || secondsSince(m_messagingStart) < profileDelaySeconds) return;
    m_profiler = std::make_unique<Profiler>();
    std::map<std::string, std::vector<pid_t>> processes;
    for (auto& phone : m_phones) {
        processes[partName(Part::Zeld)].push_back(phone->phone().zeld().pid());
        if (pid_t const pid = phone->pid(Service::Core); pid > 0) processes[partName(Part::Core)].push_back(pid);
        if (pid_t const pid = phone->pid(Service::Groups); pid > 0) processes[partName(Part::Groups)].push_back(pid);
    }
    processes["pavsim"].push_back(::getpid());
    m_profiler->start(processes, m_options.profileSeconds);
}

}  // namespace pav::testing::sim
