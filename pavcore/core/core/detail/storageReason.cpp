#include "pavcore/core/core/detail/storageReason.h"

#include "runtime/db/Database.h"
#include "runtime/db/exceptions.h"

#include <cerrno>

namespace pav::core::detail {

data::FileTransfer::AbortReason::type storageReason(int code) {
    using Reason = data::FileTransfer::AbortReason;
    return code == ENOSPC || code == EDQUOT ? Reason::StorageFull : Reason::StorageError;
}

bool isStorageFault(int code) { return code == ENOSPC || code == EDQUOT || code == EIO || code == EROFS; }

data::FileTransfer::AbortReason::type storageReason(orv::db::db_error const& error) {
    return storeLossReason(error.resultCode());
}

data::FileTransfer::AbortReason::type storeLossReason(int resultCode) {
    using Reason = data::FileTransfer::AbortReason;
    return orv::db::isFull(resultCode) ? Reason::StorageFull : Reason::StorageError;
}

}  // namespace pav::core::detail
