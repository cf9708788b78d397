#include "protocol/orv_im/DeleteContactBlob.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(DeleteContactBlob, ORV_IM_DELETE_CONTACT_BLOB_FIELDS)

}  // namespace orv::orv_im
