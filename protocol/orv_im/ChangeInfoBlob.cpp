#include "protocol/orv_im/ChangeInfoBlob.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(ChangeInfoBlob, ORV_IM_CHANGE_INFO_BLOB_FIELDS)

}  // namespace orv::orv_im
