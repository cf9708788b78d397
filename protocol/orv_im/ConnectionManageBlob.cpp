#include "protocol/orv_im/ConnectionManageBlob.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(ConnectionManageBlob, ORV_IM_CONNECTION_MANAGE_BLOB_FIELDS)

}  // namespace orv::orv_im
