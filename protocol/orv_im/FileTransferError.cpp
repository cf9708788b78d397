#include "protocol/orv_im/FileTransferError.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(FileTransferError, ORV_IM_FILE_TRANSFER_ERROR)

}  // namespace orv::orv_im
