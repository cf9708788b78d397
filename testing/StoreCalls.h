// What some work cost a store on a real file, from its making on: the commits and the syncs that
// reached the disk (a FaultyVfs, made the default before the store was opened, counts them: a
// commit syncs its database once, its journal three times; a transaction that spills syncs its
// journal again) and the statements that wrote, traced on its connection while it lives. A test
// holds a request to the commits its work needs without timing anything: a write a statement at a
// time, autocommit writes in a row, a transaction that spills, each shows in these counts.
#ifndef PAV_TESTING_STORECALLS_H
#define PAV_TESTING_STORECALLS_H

#include "testing/FaultyVfs.h"

#include <sqlite3.h>

#include <string>

namespace pav::testing {

class StoreCalls {
public:
    StoreCalls(sqlite3* handle, std::string path)
        : m_handle(handle), m_path(std::move(path)), m_syncs(prv_syncs()), m_commits(prv_commits()) {
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_PROFILE, &StoreCalls::prv_traced, this);
    }
    ~StoreCalls() { sqlite3_trace_v2(m_handle, 0, nullptr, nullptr); }
    StoreCalls(StoreCalls const&) = delete;
    StoreCalls& operator=(StoreCalls const&) = delete;

    long commits() const { return prv_commits() - m_commits; }
    long syncs() const { return prv_syncs() - m_syncs; }
    // The statements run that change the store (a trigger's are its statement's).
    long writes() const { return m_writes; }

private:
    long prv_syncs() const { return FaultyVfs::counts(m_path).syncs; }
    long prv_commits() const { return prv_syncs() - FaultyVfs::counts(m_path + "-journal").syncs; }
    static int prv_traced(unsigned, void* self, void* statement, void*) {
        // Transaction control (begin, commit, savepoint, release) reads as read-only.
        if (!sqlite3_stmt_readonly(static_cast<sqlite3_stmt*>(statement))) ++static_cast<StoreCalls*>(self)->m_writes;
        return 0;
    }

    sqlite3* m_handle;
    std::string m_path;
    long m_syncs;
    long m_commits;
    long m_writes = 0;
};

}  // namespace pav::testing

#endif
