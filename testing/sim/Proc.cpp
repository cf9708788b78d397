#include "testing/sim/Proc.h"

#include "testing/phone/Phone.h"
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

double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold spaces: fields are counted after its closing parenthesis.
    auto const close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) user = std::stoull(field);
        if (index == 15) {
            system = std::stoull(field);
            break;
        }
    }
    return double(user + system) / double(::sysconf(_SC_CLK_TCK));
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

std::uint64_t storeBytes(std::string const& database) {
    if (!boost::filesystem::exists(database)) return 0;
    // Read without locking: the service holds its store's lock while it runs, and its file is whole
    // between transactions (no write-ahead log).
    std::string const printed =
        phone::Phone::query("file:" + database + "?immutable=1",
                            "select (p.page_count - f.freelist_count) * s.page_size "
                            "from pragma_page_count() p, pragma_freelist_count() f, pragma_page_size() s;");
    return std::strtoull(printed.c_str(), nullptr, 10);
}

std::size_t contactsWithoutKey(std::string const& coreDatabase) {
    if (!boost::filesystem::exists(coreDatabase)) return 0;
    return std::strtoul(phone::Phone::query("file:" + coreDatabase + "?immutable=1",
                                            "select count(*) from Contacts where length(EncryptedEncryptionKey) = 0;")
                            .c_str(),
                        nullptr, 10);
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
