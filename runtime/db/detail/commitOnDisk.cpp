#include "runtime/db/detail/commitOnDisk.h"

#include "runtime/db/detail/journalVfs.h"

namespace orv::db::detail {

std::uint64_t commitPoints(sqlite3* handle) { return journalEmptied(handle); }

bool committedOnDisk(sqlite3* handle, std::uint64_t mark) { return journalEmptied(handle) != mark; }

}  // namespace orv::db::detail
