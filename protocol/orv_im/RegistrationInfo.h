// A contact's registration id and password, passed between contacts.
#ifndef ORV_ORV_IM_REGISTRATIONINFO_H
#define ORV_ORV_IM_REGISTRATIONINFO_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_REGISTRATION_INFO_FIELDS(F)               \
    ORV_IM_PLUGIN_INFO(F)                                \
    F(Required, 1, password, kind::Hidden<kind::String>) \
    F(Required, 2, registrationId, kind::Varint64<>)

class RegistrationInfo final : public MessageTle {
    ORV_IM_MESSAGE(RegistrationInfo, 21, ORV_IM_REGISTRATION_INFO_FIELDS)
};

}  // namespace orv::orv_im

#endif
