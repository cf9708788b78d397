// The public key of a member of a named group.
#ifndef ORV_ORV_IM_GROUPMEMBERPUBLICKEYBLOB_H
#define ORV_ORV_IM_GROUPMEMBERPUBLICKEYBLOB_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_GROUP_MEMBER_PUBLIC_KEY_BLOB_FIELDS(F) \
    ORV_IM_PLUGIN_INFO(F)                             \
    F(Required, 1, groupName, kind::String)           \
    F(Required, 2, publicKey, kind::Bytes)

class GroupMemberPublicKeyBlob final : public MessageTle {
    ORV_IM_MESSAGE(GroupMemberPublicKeyBlob, 96, ORV_IM_GROUP_MEMBER_PUBLIC_KEY_BLOB_FIELDS)
};

}  // namespace orv::orv_im

#endif
