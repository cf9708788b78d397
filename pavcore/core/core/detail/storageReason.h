// The abort reason of a transfer that this phone's own storage ended: full, or failing.
#ifndef PAV_CORE_DETAIL_STORAGEREASON_H
#define PAV_CORE_DETAIL_STORAGEREASON_H

#include "pavcore/core/data/FileTransfer.h"

namespace orv::db {
struct db_error;
}

namespace pav::core::detail {

// StorageFull for a full disk or quota (ENOSPC, EDQUOT), else StorageError.
data::FileTransfer::AbortReason::type storageReason(int code);
// The disk's own errors: full, out of quota, failing or read-only (not a path's or a permission's).
bool isStorageFault(int code);
// By the store's result code.
data::FileTransfer::AbortReason::type storageReason(orv::db::db_error const& error);
// By SQLite's result code of a lost transaction (0, unknown, is StorageError).
data::FileTransfer::AbortReason::type storeLossReason(int resultCode);

}  // namespace pav::core::detail

#endif
