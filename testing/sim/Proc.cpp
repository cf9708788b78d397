#include "testing/sim/Proc.h"

#include "testing/sim/Figures.h"

#include <sys/resource.h>
#include <unistd.h>

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pav::testing::sim {

std::uint64_t proportionalKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    return parsePssKb(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

TaskTimes& operator+=(TaskTimes& sum, TaskTimes const& more) {
    sum.runSeconds += more.runSeconds;
    sum.waitSeconds += more.waitSeconds;
    sum.slices += more.slices;
    return sum;
}

TaskTimes& operator-=(TaskTimes& sum, TaskTimes const& less) {
    sum.runSeconds -= less.runSeconds;
    sum.waitSeconds -= less.waitSeconds;
    sum.slices -= less.slices;
    return sum;
}

TaskTimes parseSchedstat(std::string const& line) {
    std::istringstream fields(line);
    unsigned long long run = 0, wait = 0, slices = 0;
    if (!(fields >> run >> wait >> slices)) return TaskTimes();
    return TaskTimes{double(run) / 1e9, double(wait) / 1e9, double(slices)};
}

TaskTimes taskTimes(pid_t pid) {
    TaskTimes sum;
    boost::system::error_code ignored;
    std::string const tasks = "/proc/" + std::to_string(pid) + "/task";
    for (boost::filesystem::directory_iterator it(tasks, ignored), end; !ignored && it != end; it.increment(ignored)) {
        std::ifstream in(it->path().string() + "/schedstat");
        std::string line;
        std::getline(in, line);
        sum += parseSchedstat(line);
    }
    return sum;
}

TaskTimes threadTimes(pid_t tid) {
    if (tid <= 0) return TaskTimes();
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/schedstat");
    std::string line;
    std::getline(in, line);
    return parseSchedstat(line);
}

double waitedShare(TaskTimes const& start, TaskTimes const& end) {
    double const run = end.runSeconds - start.runSeconds, wait = end.waitSeconds - start.waitSeconds;
    return run + wait > 0 ? wait / (run + wait) : 0;
}

std::string machineText() {
    double load[3] = {0, 0, 0};
    ::getloadavg(load, 3);
    char text[128];
    std::snprintf(text, sizeof text, "%ld cores, load %.2f %.2f %.2f", ::sysconf(_SC_NPROCESSORS_ONLN), load[0],
                  load[1], load[2]);
    return text;
}

std::uint64_t availableKb() {
    std::ifstream in("/proc/meminfo");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("MemAvailable:", 0) == 0) return std::stoull(line.substr(13));
    return 0;
}

std::string raiseLimits(std::uint64_t files, std::uint64_t processes) {
    struct Need {
        int resource;
        std::uint64_t amount;
        char const* name;
    } const needs[] = {{RLIMIT_NOFILE, files, "open files"}, {RLIMIT_NPROC, processes, "processes"}};
    for (Need const& need : needs) {
        rlimit limit{};
        if (::getrlimit(need.resource, &limit) != 0) continue;
        if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur >= need.amount) continue;
        if (limit.rlim_cur == RLIM_INFINITY) continue;
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < need.amount)
            return std::string("the run needs ") + std::to_string(need.amount) + " " + need.name +
                   " and the hard limit is " + std::to_string(limit.rlim_max) + " (ulimit -H)";
        limit.rlim_cur = need.amount;
        if (::setrlimit(need.resource, &limit) != 0)
            return std::string("can't raise the limit of ") + need.name + " to " + std::to_string(need.amount);
    }
    return std::string();
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    auto index = static_cast<std::size_t>(fraction * double(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

}  // namespace pav::testing::sim
