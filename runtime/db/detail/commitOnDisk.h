// Whether a commit that reported a failure is on the disk all the same. In the rollback journal's
// truncate mode a commit is done once the journal is emptied; SQLite then syncs the emptied
// journal, and a failure of that sync is reported as the commit's although the work stays. The
// store's VFS counts those emptyings as they pass (journalVfs.h), so the check opens and reads no
// file. (The database header's change counter would not tell: under exclusive locking it moves once
// per lock held, not once per commit.)
#ifndef ORV_DB_DETAIL_COMMITONDISK_H
#define ORV_DB_DETAIL_COMMITONDISK_H

#include <cstdint>

struct sqlite3;

namespace orv::db::detail {

// A mark taken before the commit runs, for committedOnDisk.
std::uint64_t commitPoints(sqlite3* handle);

// True when the commit run since the mark reached its commit point: its work stays.
bool committedOnDisk(sqlite3* handle, std::uint64_t mark);

}  // namespace orv::db::detail

#endif
