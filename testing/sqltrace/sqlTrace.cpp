// A record of the SQL statements a program runs, for the programs it is preloaded into
// (LD_PRELOAD) with PAV_SQL_TRACE set to a folder: each connection to a file is traced, each run of
// a statement timed from its first step to its end (reset or finalize: the caller's work between
// its steps counts), and at the program's exit the folder gets NAME.PID.sql, a line a statement
// text: how many times it ran, their nanoseconds in all and the most of one, the text, the text of
// the last run with its parameters written in (sqlite3_expanded_sql), and the nanoseconds of its
// first runs (at most st_kept), separated by commas, and the text of its slowest run with its
// parameters; tabs, line ends and backslashes escaped.
// It also counts the reads, writes and syncs that reach the disk (testing/FaultyVfs.h made the
// default VFS, beneath the store's own), and writes NAME.PID.events: a line "I" for each wait of the
// loop's thread in poll() (the times it began and ended, whether a transaction was open, the counts
// then) and a line "T" at the end of each statement that left the store outside a transaction with
// the counts changed (a commit, a write or read outside one), and a line "L" for each record of the
// log (the file ZEL_SLOG_FILE names, opened once a record): its time and its offset in the file, as
// the log's own stamps are to the millisecond. Times are nanoseconds since the local midnight, as
// the logs stamp their lines: a benchmark finds in them what each request cost.
// Benchmarks only.
#include "testing/FaultyVfs.h"

#include <dlfcn.h>
#include <poll.h>
#include <pthread.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct Runs {
    std::uint64_t count = 0;
    std::uint64_t totalNs = 0;
    std::uint64_t mostNs = 0;
    std::string last;
    std::string slowest;
    std::vector<std::uint64_t> ns;
};

// What reached the disk: every file's calls, and the syncs of the databases alone (a commit syncs
// its database once; a transaction that spills to its journal syncs the journal).
struct Disk {
    long reads = 0;
    long writes = 0;
    long syncs = 0;
    long databaseSyncs = 0;
    bool operator!=(Disk const& other) const {
        return reads != other.reads || writes != other.writes || syncs != other.syncs ||
               databaseSyncs != other.databaseSyncs;
    }
};

struct Event {
    char kind;
    std::uint64_t begun;
    std::uint64_t ended;
    bool open;
    Disk disk;
};

constexpr std::size_t st_kept = 2000;

std::uint64_t nowNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint64_t(now.tv_sec) * 1000000000u + std::uint64_t(now.tv_nsec);
}

// Nanoseconds since the local midnight, as the services' logs stamp their lines.
std::uint64_t wallNs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    ::localtime_r(&now.tv_sec, &local);
    std::uint64_t const seconds =
        std::uint64_t(local.tm_hour) * 3600 + std::uint64_t(local.tm_min) * 60 + std::uint64_t(local.tm_sec);
    return seconds * 1000000000u + std::uint64_t(now.tv_nsec);
}

bool tracing() {
    char const* const folder = std::getenv("PAV_SQL_TRACE");
    return folder && *folder;
}

Disk diskNow() {
    pav::testing::FaultyVfs::Counts const all = pav::testing::FaultyVfs::counts();
    long const journals = pav::testing::FaultyVfs::counts("-journal").syncs;
    return Disk{all.reads, all.writes, all.syncs, all.syncs - journals};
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
        std::string const base =
            std::string(folder) + "/" + program_invocation_short_name + "." + std::to_string(::getpid());
        std::ofstream out(base + ".sql");
        for (auto const& [sql, runs] : m_runs) {
            out << runs.count << '\t' << runs.totalNs << '\t' << runs.mostNs << '\t' << sql << '\t' << runs.last
                << '\t';
            for (std::size_t i = 0; i < runs.ns.size(); ++i) out << (i ? "," : "") << runs.ns[i];
            out << '\t' << runs.slowest << '\n';
        }
        std::ofstream events(base + ".events");
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Event const& event : m_events)
            events << event.kind << ' ' << event.begun << ' ' << event.ended << ' ' << int(event.open) << ' '
                   << event.disk.reads << ' ' << event.disk.writes << ' ' << event.disk.syncs << ' '
                   << event.disk.databaseSyncs << '\n';
    }

    // The connection is traced from the thread that opened it: the loop's, whose waits count.
    void opened(sqlite3* db) {
        m_open[db] = false;
        if (!m_loopThread) m_loopThread = ::pthread_self();
    }
    bool loopThread() const { return m_loopThread && ::pthread_equal(*m_loopThread, ::pthread_self()); }

    // A wait of the loop's thread in poll(), from begun to ended.
    void waited(std::uint64_t begun, std::uint64_t ended, Disk const& disk) {
        bool open = false;
        for (auto const& [db, inside] : m_open) open = open || inside;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(Event{'I', begun, ended, open, disk});
        m_disk = disk;
    }

    // A record of the log, written at the offset from now on (from any thread).
    void logged(std::uint64_t offset) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(Event{'L', wallNs(), offset, false, Disk()});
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
            if (ns == runs.mostNs) runs.slowest = runs.last;
            sqlite3_free(expanded);
        }
        sqlite3* const db = sqlite3_db_handle(statement);
        bool const inside = !sqlite3_get_autocommit(db);
        m_open[db] = inside;
        if (inside) return;
        Disk const disk = diskNow();
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!(disk != m_disk)) return;
        std::uint64_t const now = wallNs();
        m_events.push_back(Event{'T', now, now, false, disk});
        m_disk = disk;
    }

private:
    std::map<std::string, Runs> m_runs;
    std::unordered_map<sqlite3_stmt*, std::uint64_t> m_begun;
    // Each traced connection: whether a transaction is open on it.
    std::map<sqlite3*, bool> m_open;
    std::optional<pthread_t> m_loopThread;
    // The events and the counts they last took, from any thread.
    std::mutex m_mutex;
    std::vector<Event> m_events;
    Disk m_disk;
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
using Find = sqlite3_vfs* (*)(char const*);
using Poll = int (*)(pollfd*, nfds_t, int);
using FileOpen = FILE* (*)(char const*, char const*);

// A record of the log about to be written: the log's stand-in opens its file for each.
void noteLog(char const* path) {
    if (!tracing() || !path) return;
    char const* const log = std::getenv("ZEL_SLOG_FILE");
    if (!log || std::strcmp(log, path) != 0) return;
    struct stat info {};
    recorder().logged(::stat(path, &info) == 0 ? std::uint64_t(info.st_size) : 0);
}

}  // namespace

// The default VFS asked for (a store opens its own over it): the counting one is made the default
// first, so that it sees what the store's own hands the disk.
extern "C" sqlite3_vfs* sqlite3_vfs_find(char const* name) {
    static Find const real = reinterpret_cast<Find>(dlsym(RTLD_NEXT, "sqlite3_vfs_find"));
    static bool st_making = false;
    if (!name && !st_making && tracing()) {
        st_making = true;
        static pav::testing::FaultyVfs* const st_counting = new pav::testing::FaultyVfs;
        (void)st_counting;
        st_making = false;
    }
    return real(name);
}

extern "C" FILE* fopen(char const* path, char const* mode) {
    static FileOpen const real = reinterpret_cast<FileOpen>(dlsym(RTLD_NEXT, "fopen"));
    noteLog(path);
    return real(path, mode);
}

extern "C" FILE* fopen64(char const* path, char const* mode) {
    static FileOpen const real = reinterpret_cast<FileOpen>(dlsym(RTLD_NEXT, "fopen64"));
    noteLog(path);
    return real(path, mode);
}

extern "C" int poll(pollfd* fds, nfds_t count, int timeout) {
    static Poll const real = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "poll"));
    // Only the loop's waits: a probe (no timeout) or another thread's is none.
    if (timeout == 0 || !tracing() || !recorder().loopThread()) return real(fds, count, timeout);
    Disk const disk = diskNow();
    std::uint64_t const begun = wallNs();
    int const result = real(fds, count, timeout);
    recorder().waited(begun, wallNs(), disk);
    return result;
}

extern "C" int sqlite3_open_v2(char const* name, sqlite3** handle, int flags, char const* vfs) {
    static Open const real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "sqlite3_open_v2"));
    int const result = real(name, handle, flags, vfs);
    char const* const folder = std::getenv("PAV_SQL_TRACE");
    bool const file = name && *name && std::strcmp(name, ":memory:") != 0 && !(flags & SQLITE_OPEN_MEMORY);
    if (result == SQLITE_OK && folder && *folder && file) {
        recorder().opened(*handle);
        sqlite3_trace_v2(*handle, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &traced, nullptr);
    }
    return result;
}
