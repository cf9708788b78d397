// A record of the SQL statements a program runs, for the programs it is preloaded into
// (LD_PRELOAD) with PAV_SQL_TRACE set to a folder: each connection to a file is traced, each run of
// a statement timed from its first step to its end (reset or finalize: the caller's work between
// its steps counts), and at the program's exit the folder gets NAME.PID.sql, a line a statement
// text: how many times it ran, their nanoseconds in all and the most of one, the text, the text of
// the last run with its parameters written in (sqlite3_expanded_sql), and the nanoseconds of its
// first runs (at most st_kept), separated by commas; tabs, line ends and backslashes escaped.
// Benchmarks only.
#include <dlfcn.h>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct Runs {
    std::uint64_t count = 0;
    std::uint64_t totalNs = 0;
    std::uint64_t mostNs = 0;
    std::string last;
    std::vector<std::uint64_t> ns;
};

constexpr std::size_t st_kept = 2000;

std::uint64_t nowNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint64_t(now.tv_sec) * 1000000000u + std::uint64_t(now.tv_nsec);
}

std::string escaped(char const* text) {
    std::string out;
    for (char const* c = text; *c; ++c) {
        switch (*c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\\': out += "\\\\"; break;
        default: out += *c;
        }
    }
    return out;
}

class Recorder {
public:
    ~Recorder() {
        char const* const folder = std::getenv("PAV_SQL_TRACE");
        if (!folder || !*folder || m_runs.empty()) return;
        // The program's file name: a thread's name may have taken the main thread's.
        std::string const name = program_invocation_short_name;
        std::ofstream out(std::string(folder) + "/" + name + "." + std::to_string(::getpid()) + ".sql");
        for (auto const& [sql, runs] : m_runs) {
            out << runs.count << '\t' << runs.totalNs << '\t' << runs.mostNs << '\t' << sql << '\t' << runs.last
                << '\t';
            for (std::size_t i = 0; i < runs.ns.size(); ++i) out << (i ? "," : "") << runs.ns[i];
            out << '\n';
        }
    }

    // The first of a run (a trigger's program is traced again inside it).
    void began(sqlite3_stmt* statement) { m_begun.try_emplace(statement, nowNs()); }

    void ran(sqlite3_stmt* statement) {
        auto const begun = m_begun.find(statement);
        if (begun == m_begun.end()) return;
        std::uint64_t const ns = nowNs() - begun->second;
        m_begun.erase(begun);
        char const* const sql = sqlite3_sql(statement);
        if (!sql) return;
        Runs& runs = m_runs[escaped(sql)];
        ++runs.count;
        runs.totalNs += ns;
        if (ns > runs.mostNs) runs.mostNs = ns;
        if (runs.ns.size() < st_kept) runs.ns.push_back(ns);
        if (char* const expanded = sqlite3_expanded_sql(statement)) {
            runs.last = escaped(expanded);
            sqlite3_free(expanded);
        }
    }

private:
    std::map<std::string, Runs> m_runs;
    std::unordered_map<sqlite3_stmt*, std::uint64_t> m_begun;
};

Recorder& recorder() {
    static Recorder st_recorder;
    return st_recorder;
}

int traced(unsigned kind, void*, void* statement, void*) {
    // A statement's first step, and its end.
    if (kind == SQLITE_TRACE_STMT) recorder().began(static_cast<sqlite3_stmt*>(statement));
    if (kind == SQLITE_TRACE_PROFILE) recorder().ran(static_cast<sqlite3_stmt*>(statement));
    return 0;
}

using Open = int (*)(char const*, sqlite3**, int, char const*);

}  // namespace

extern "C" int sqlite3_open_v2(char const* name, sqlite3** handle, int flags, char const* vfs) {
    static Open const real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "sqlite3_open_v2"));
    int const result = real(name, handle, flags, vfs);
    char const* const folder = std::getenv("PAV_SQL_TRACE");
    bool const file = name && *name && std::strcmp(name, ":memory:") != 0 && !(flags & SQLITE_OPEN_MEMORY);
    if (result == SQLITE_OK && folder && *folder && file) {
        recorder();
        sqlite3_trace_v2(*handle, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &traced, nullptr);
    }
    return result;
}
