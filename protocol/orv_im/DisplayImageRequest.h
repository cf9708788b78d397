// Asks for contacts' display images; entry i of each list belongs to the same contact.
#ifndef ORV_ORV_IM_DISPLAYIMAGEREQUEST_H
#define ORV_ORV_IM_DISPLAYIMAGEREQUEST_H

#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_DISPLAY_IMAGE_REQUEST_FIELDS(F)                             \
    ORV_IM_PLUGIN_INFO(F)                                                  \
    F(Repeated, 1, contactRegIdList, kind::Varint64List<>)                 \
    F(Repeated, 2, contactRegPasswordList, kind::Hidden<kind::StringList>) \
    F(Required, 3, registrationId, kind::Varint64<>)                       \
    F(Required, 4, encryptedRegistrationKey, kind::Hidden<kind::String>)   \
    F(Required, 5, requestId, kind::Uint32<>)                              \
    F(Repeated, 6, imageHashCodeList, kind::StringList)

class DisplayImageRequest final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(DisplayImageRequest, 79, ORV_IM_DISPLAY_IMAGE_REQUEST_FIELDS)
};

}  // namespace orv::orv_im

#endif
