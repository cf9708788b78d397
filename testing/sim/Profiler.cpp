#include "testing/sim/Profiler.h"

#include "testing/Process.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace pav::testing::sim {

namespace {

// Samples a second on each CPU: a few thousand over a profile, little load.
constexpr char const* frequency = "499";
constexpr std::size_t hottestShown = 12;
constexpr std::size_t entriesShown = 8;

std::string pidList(std::vector<pid_t> const& pids) {
    std::string list;
    for (pid_t pid : pids) list += (list.empty() ? "" : ",") + std::to_string(pid);
    return list;
}

// The kernel's ways in that a process's time is spent below: its system calls, its page faults,
// and its being switched out and in.
bool kernelEntry(std::string const& line) {
    auto const at = line.find("[k] ");
    if (at == std::string::npos) return false;
    std::string const symbol = line.substr(at + 4, line.find_first_of(" \t", at + 4) - at - 4);
    for (char const* call : {"__x64_sys_", "__do_sys_", "do_sys_", "ksys_"})
        if (symbol.rfind(call, 0) == 0) return true;
    return symbol == "exc_page_fault" || symbol == "schedule";
}

// perf report's lines with a share in them (those kept), without their leading blanks.
std::vector<std::string> shares(std::string const& printed, std::size_t most, bool (*keep)(std::string const&)) {
    std::vector<std::string> out;
    std::istringstream in(printed);
    for (std::string line; std::getline(in, line) && out.size() < most;) {
        auto const start = line.find_first_not_of(' ');
        if (start == std::string::npos || line.find('%') == std::string::npos) continue;
        if (!keep || keep(line)) out.push_back(line.substr(start));
    }
    return out;
}

}  // namespace

Profiler::~Profiler() {
    if (m_perf <= 0) return;
    ::kill(m_perf, SIGINT);
    waitExit(m_perf);
}

void Profiler::start(std::map<std::string, std::vector<pid_t>> processes, double seconds) {
    m_processes = std::move(processes);
    std::vector<std::string> environment{"LANG=C"};
    if (char const* path = std::getenv("PATH")) environment.push_back(std::string("PATH=") + path);
    std::string perf;
    for (std::string folder : {"/usr/bin", "/usr/local/bin", "/usr/sbin"})
        if (::access((folder + "/perf").c_str(), X_OK) == 0) perf = folder + "/perf";
    if (perf.empty()) {
        m_why = "no perf on this machine (Debian: linux-perf)";
        return;
    }
    m_started = std::chrono::steady_clock::now();
    // Every CPU, with the kernel's call chains: the services' time below their system calls shows.
    m_perf = spawn(perf,
                   {"record", "-e", "cpu-clock", "-a", "-g", "-F", frequency, "-q", "-o", m_dir.file("perf.data"), "--",
                    "sleep", std::to_string(seconds)},
                   environment, m_dir.file("record.out"));
}

void Profiler::finish() {
    if (m_perf <= 0) return;
    // Early: perf ends its recording on an interrupt, its file whole.
    ::kill(m_perf, SIGINT);
    int const status = waitExit(m_perf, &m_cpuSeconds);
    m_perf = -1;
    m_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
    // Ended early, perf ends its workload and may end by its signal: its file tells whether it recorded.
    try {
        prv_read();
    } catch (std::exception const& e) {
        m_why = "perf recorded no profile (exit " + std::to_string(status) + "): " + e.what() + " " +
                readWhole(m_dir.file("record.out"));
    }
}

void Profiler::prv_read() {
    std::string const data = m_dir.file("perf.data");
    std::map<pid_t, std::string> partOf;
    for (auto const& [part, pids] : m_processes)
        for (pid_t pid : pids) partOf[pid] = part;
    std::istringstream samples(runProgram({"perf", "script", "-i", data, "-F", "pid"}));
    for (pid_t pid; samples >> pid;) {
        auto const part = partOf.find(pid);
        if (part != partOf.end()) ++m_samples[part->second];
    }
    std::size_t most = 0;
    for (auto const& [part, count] : m_samples)
        if (count > most) {
            most = count;
            m_busiest = part;
        }
    if (m_busiest.empty()) {
        m_why = "no samples of the run's processes";
        return;
    }
    std::string const pids = pidList(m_processes[m_busiest]);
    // Every function of the part: the hottest shown, the kernel's together (whatever call they were in).
    std::vector<std::string> const functions =
        shares(runProgram({"perf", "report", "-i", data, "--stdio", "-q", "--no-children", "-g", "none", "--percentage",
                           "relative", "--sort", "dso,sym", "--pid", pids}),
               SIZE_MAX, nullptr);
    m_hottest.assign(functions.begin(), functions.begin() + std::ptrdiff_t(std::min(hottestShown, functions.size())));
    for (std::string const& line : functions)
        if (line.find(" [k] ") != std::string::npos) m_inKernel += std::strtod(line.c_str(), nullptr);
    m_kernel = shares(runProgram({"perf", "report", "-i", data, "--stdio", "-q", "--children", "-g", "none",
                                  "--percentage", "relative", "--sort", "sym", "--pid", pids}),
                      entriesShown, kernelEntry);
}

std::string Profiler::summary(std::vector<std::string>& lines) const {
    if (!m_why.empty()) return m_why;
    std::size_t total = 0;
    for (auto const& [part, count] : m_samples) total += count;
    std::ostringstream seconds;
    seconds.precision(1);
    seconds << std::fixed << m_seconds << " s, perf's own CPU " << m_cpuSeconds << " s";
    std::string text = m_busiest + " busiest over " + seconds.str() + "; samples of the run:";
    for (auto const& [part, count] : m_samples)
        text += " " + part + " " + std::to_string(count * 100 / std::max<std::size_t>(total, 1)) + " %";
    std::ostringstream kernel;
    kernel << std::fixed << std::setprecision(0) << m_inKernel;
    text += " of " + std::to_string(total) + "; " + m_busiest + " in the kernel " + kernel.str() + " %";
    lines.clear();
    for (std::string const& line : m_hottest) lines.push_back("own: " + line);
    for (std::string const& line : m_kernel) lines.push_back("below: " + line);
    return text;
}

}  // namespace pav::testing::sim
