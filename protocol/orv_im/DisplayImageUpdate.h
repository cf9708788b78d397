// One display image of one user, in answer to a DisplayImageRequest.
#ifndef ORV_ORV_IM_DISPLAYIMAGEUPDATE_H
#define ORV_ORV_IM_DISPLAYIMAGEUPDATE_H

#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/ResultCode.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_DISPLAY_IMAGE_UPDATE_FIELDS(F)                  \
    ORV_IM_PLUGIN_INFO(F)                                      \
    F(Optional, 2, displayImageContentType, kind::String)      \
    F(Optional, 3, displayImageContent, kind::Bytes)           \
    F(Optional, 4, displayImageHash, kind::String)             \
    F(Required, 5, contactRegId, kind::Varint64<>)             \
    F(Required, 6, resultCode, kind::Uint32<ResultCode::type>) \
    F(Required, 7, requestId, kind::Uint32<>)                  \
    F(Required, 8, totalPackets, kind::Uint32<>)

class DisplayImageUpdate final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(DisplayImageUpdate, 80, ORV_IM_DISPLAY_IMAGE_UPDATE_FIELDS)
};

}  // namespace orv::orv_im

#endif
