#include "protocol/orv_im/InviteAcceptedDataBlob.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(InviteAcceptedDataBlob, ORV_IM_INVITE_ACCEPTED_DATA_BLOB_FIELDS)

}  // namespace orv::orv_im
