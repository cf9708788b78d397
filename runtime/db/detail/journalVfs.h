// A VFS over another that gathers a rollback journal's writes: SQLite writes each page it journals
// as three pieces (number, page, checksum), each a system call. The first write of a run goes to
// the journal at once; the writes that follow it wait in memory and go in one write before anything
// else touches the journal (a sync, its size, a read, a write elsewhere in it) and before its
// database is written, synced or truncated, so the files see the same bytes in the same order as
// without it. What a failing disk refuses stays readable until the journal is truncated or closed.
// It also counts the journal's commit points, so that a commit that reports a failure can be told
// kept or lost without reading any file.
#ifndef ORV_DB_DETAIL_JOURNALVFS_H
#define ORV_DB_DETAIL_JOURNALVFS_H

#include <cstdint>

struct sqlite3;
struct sqlite3_vfs;

namespace orv::db::detail {

// The name of the VFS over `base` (registered on first use, kept for the process), for
// sqlite3_open_v2. Null when it could not be registered: open over the base then.
char const* journalVfsOver(sqlite3_vfs* base);

// The times the journal of the connection's main database was emptied as a commit empties it:
// truncated to nothing with nothing read from it since it was last written or synced (a rollback
// reads it back first). Counted for the process, by the journal's path; 0 for a file this VFS
// does not serve.
std::uint64_t journalEmptied(sqlite3* handle);

}  // namespace orv::db::detail

#endif
