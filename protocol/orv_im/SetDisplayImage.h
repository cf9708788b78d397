// Sets or removes the user's display image on the server.
#ifndef ORV_ORV_IM_SETDISPLAYIMAGE_H
#define ORV_ORV_IM_SETDISPLAYIMAGE_H

#include "protocol/orv_im/DisplayImageActionId.h"
#include "protocol/orv_im/DisplayImageFlag.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_SET_DISPLAY_IMAGE_FIELDS(F)                                 \
    ORV_IM_PLUGIN_INFO(F)                                                  \
    F(Required, 1, displayImageFlag, kind::Uint32<DisplayImageFlag::type>) \
    F(Optional, 2, displayImageContentType, kind::String)                  \
    F(Optional, 3, displayImageContent, kind::Bytes)                       \
    F(Optional, 4, displayImageHash, kind::String)                         \
    F(Required, 6, registrationId, kind::Varint64<>)                       \
    F(Required, 7, encryptedRegistrationKey, kind::Hidden<kind::String>)   \
    F(Required, 8, requestId, kind::Uint32<>)                              \
    F(Optional, 9, displayImageActionId, kind::Uint32<DisplayImageActionId::type>)

class SetDisplayImage final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(SetDisplayImage, 81, ORV_IM_SET_DISPLAY_IMAGE_FIELDS)
};

}  // namespace orv::orv_im

#endif
