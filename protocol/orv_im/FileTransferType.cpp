#include "protocol/orv_im/FileTransferType.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(FileTransferType, ORV_IM_FILE_TRANSFER_TYPE)

}  // namespace orv::orv_im
