// Tells a contact that the sender deleted it.
#ifndef ORV_ORV_IM_DELETECONTACTBLOB_H
#define ORV_ORV_IM_DELETECONTACTBLOB_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_DELETE_CONTACT_BLOB_FIELDS(F) \
    ORV_IM_PLUGIN_INFO(F)                    \
    F(Optional, 1, encryptedDevicePIN, kind::String)

class DeleteContactBlob final : public MessageTle {
    ORV_IM_MESSAGE(DeleteContactBlob, 20, ORV_IM_DELETE_CONTACT_BLOB_FIELDS)
};

}  // namespace orv::orv_im

#endif
