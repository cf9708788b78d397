// Test helper: how often a process wakes up, seen from outside through /proc: the times its threads
// went to sleep or were switched out, and the processor time they took.
#ifndef PAV_TESTING_WAKEUPS_H
#define PAV_TESTING_WAKEUPS_H

#include <dirent.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pav::testing {

struct Activity {
    long switches = 0;
    // Clock ticks of user and system time.
    long ticks = 0;
};

// Summed over the process's threads; nothing of a process that is gone.
inline Activity activityOf(pid_t pid) {
    Activity total;
    std::string const tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir) return total;
    while (dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::string const task = tasks + "/" + entry->d_name;
        std::ifstream status(task + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total.switches += std::stol(line.substr(line.find(':') + 1));
        }
        // utime and stime are the 14th and 15th fields; the name, in parentheses, may hold spaces.
        std::ifstream statFile(task + "/stat");
        std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
        std::size_t const close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        for (int n = 3; n <= 15 && fields >> field; ++n)
            if (n >= 14) total.ticks += std::stol(field);
    }
    ::closedir(dir);
    return total;
}

// Above these, in one second, a process with nothing to do is busy: a timer re-armed with no delay,
// a descriptor that is always ready, a poll() that does not wait. Ticks are hundredths of a second.
constexpr long st_quietSwitches = 20;
constexpr long st_quietTicks = 5;
// The test's own loop polls its story's conditions: a few dozen turns a second.
constexpr std::uint64_t st_quietTurns = 100;

// Watches processes (and a loop of the test, by its count of turns) for a quiet second: one in which
// each woke at most a few times. Call quietSecond() until it is true; a busy second starts another.
class QuietWatch {
public:
    explicit QuietWatch(std::vector<pid_t> pids, std::function<std::uint64_t()> turns = {})
        : m_pids(std::move(pids)), m_turns(std::move(turns)) {
        prv_start();
    }

    bool quietSecond() {
        double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
        if (seconds < 1) return false;
        bool quiet = true;
        std::ostringstream figures;
        for (std::size_t i = 0; i < m_pids.size(); ++i) {
            Activity const now = activityOf(m_pids[i]);
            long const switches = static_cast<long>((now.switches - m_before[i].switches) / seconds);
            long const ticks =
                static_cast<long>((now.ticks - m_before[i].ticks) / seconds * 100.0 / ::sysconf(_SC_CLK_TCK));
            figures << "pid " << m_pids[i] << ": " << switches << " wake-ups, " << ticks << "/100 s of processor; ";
            quiet = quiet && switches <= st_quietSwitches && ticks <= st_quietTicks;
        }
        if (m_turns) {
            auto const turns = static_cast<std::uint64_t>((m_turns() - m_turnsBefore) / seconds);
            figures << "the test's loop: " << turns << " turns";
            quiet = quiet && turns <= st_quietTurns;
        }
        m_figures = figures.str();
        if (!quiet) prv_start();
        return quiet;
    }
    // What the last whole second measured, per second.
    std::string const& figures() const { return m_figures; }

private:
    void prv_start() {
        m_before.clear();
        for (pid_t pid : m_pids) m_before.push_back(activityOf(pid));
        m_turnsBefore = m_turns ? m_turns() : 0;
        m_start = std::chrono::steady_clock::now();
    }

    std::vector<pid_t> m_pids;
    std::function<std::uint64_t()> m_turns;
    std::vector<Activity> m_before;
    std::uint64_t m_turnsBefore = 0;
    std::chrono::steady_clock::time_point m_start;
    std::string m_figures = "no whole second measured";
};

// Outside a story: looks until a quiet second came, for at most the limit.
inline bool awaitQuietSecond(QuietWatch& watch, int limitSeconds = 60) {
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    while (!watch.quietSecond()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

}  // namespace pav::testing

#endif
