#include "protocol/orv_im/FileTransferBlob.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(FileTransferBlob, ORV_IM_FILE_TRANSFER_BLOB_FIELDS)

}  // namespace orv::orv_im
