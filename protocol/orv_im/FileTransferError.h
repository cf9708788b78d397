// The reason an Error file transfer blob reports in its blobId.
#ifndef ORV_ORV_IM_FILETRANSFERERROR_H
#define ORV_ORV_IM_FILETRANSFERERROR_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_FILE_TRANSFER_ERROR(X) \
    X(Expired, 1)                     \
    X(Interrupted, 2)                 \
    X(FileTransferDisabled, 3)        \
    X(FailedWritingToFile, 4)         \
    X(FileNotFound, 5)

ORV_IM_ENUM(FileTransferError, ORV_IM_FILE_TRANSFER_ERROR)

}  // namespace orv::orv_im

#endif
