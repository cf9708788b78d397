#include "protocol/orv_im/GroupMemberPublicKeyBlob.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(GroupMemberPublicKeyBlob, ORV_IM_GROUP_MEMBER_PUBLIC_KEY_BLOB_FIELDS)

}  // namespace orv::orv_im
