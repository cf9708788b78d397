// Counts what SQLite asks of the disk: a VFS over the default one that counts the syncs and
// truncations of every file it opens, made the default while the counter lives, so that every
// connection opened meanwhile goes through it.
#ifndef PAV_CORE_BENCH_SYNCCOUNTER_H
#define PAV_CORE_BENCH_SYNCCOUNTER_H

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace pav::bench {

class SyncCounter {
public:
    struct Counts {
        std::uint64_t syncs = 0;
        // Of the syncs, those of rollback journals.
        std::uint64_t journalSyncs = 0;
        std::uint64_t truncations = 0;
    };

    SyncCounter();
    ~SyncCounter();
    SyncCounter(SyncCounter const&) = delete;
    SyncCounter& operator=(SyncCounter const&) = delete;

    // Every file's, and those of one store: its file and its journal.
    Counts const& counts() const { return m_counts; }
    Counts counts(std::string const& store) const;
    // Called before each write (false) and each sync (true) of any file, with the step's number from
    // 1: a test ends its process there to see what a crash at that point leaves.
    using Step = std::function<void(bool sync, std::uint64_t step)>;
    void onStep(Step step) { m_step = std::move(step); }
    // By the counted files.
    void stepped(bool sync) {
        ++m_steps;
        if (m_step) m_step(sync, m_steps);
    }

private:
    static int prv_open(sqlite3_vfs* vfs, char const* name, sqlite3_file* file, int flags, int* outFlags);

    sqlite3_vfs m_vfs;
    sqlite3_vfs* m_base;
    Counts m_counts;
    std::map<std::string, Counts> m_stores;
    Step m_step;
    std::uint64_t m_steps = 0;
};

}  // namespace pav::bench

#endif
