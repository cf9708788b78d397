// What a file transfer blob is.
#ifndef ORV_ORV_IM_FILETRANSFERTYPE_H
#define ORV_ORV_IM_FILETRANSFERTYPE_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_FILE_TRANSFER_TYPE(X) \
    X(Datagram, 0)                   \
    X(Request, 1)                    \
    X(RequestAccepted, 2)            \
    X(RequestDeclined, 3)            \
    X(Chunk, 4)                      \
    X(DatagramReceived, 5)           \
    X(Error, 6)                      \
    X(RequestCancelled, 7)

ORV_IM_ENUM(FileTransferType, ORV_IM_FILE_TRANSFER_TYPE)

}  // namespace orv::orv_im

#endif
