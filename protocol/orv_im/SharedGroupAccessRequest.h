// Asks for access to a shared group's picture storage; tag 5 is unused.
#ifndef ORV_ORV_IM_SHAREDGROUPACCESSREQUEST_H
#define ORV_ORV_IM_SHAREDGROUPACCESSREQUEST_H

#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_SHARED_GROUP_ACCESS_REQUEST_FIELDS(F)                     \
    F(Required, 1, registrationId, kind::Varint64<>)                     \
    F(Required, 2, encryptedRegistrationKey, kind::Hidden<kind::String>) \
    F(Required, 3, groupId, kind::String)                                \
    F(Required, 4, mcc, kind::Uint32<>)                                  \
    F(Required, 6, requestId, kind::Uint32<>)

class SharedGroupAccessRequest final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(SharedGroupAccessRequest, 55, ORV_IM_SHARED_GROUP_ACCESS_REQUEST_FIELDS)
};

}  // namespace orv::orv_im

#endif
