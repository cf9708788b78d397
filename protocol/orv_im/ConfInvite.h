// An invitation into a conference, with its participants as "pin:name," entries.
#ifndef ORV_ORV_IM_CONFINVITE_H
#define ORV_ORV_IM_CONFINVITE_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_CONF_INVITE_FIELDS(F)           \
    ORV_IM_PLUGIN_INFO(F)                      \
    F(Required, 1, convId, kind::String)       \
    F(Required, 2, participants, kind::String) \
    F(Optional, 3, ownerPin, kind::String)

class ConfInvite final : public MessageTle {
    ORV_IM_MESSAGE(ConfInvite, 9, ORV_IM_CONF_INVITE_FIELDS)
};

}  // namespace orv::orv_im

#endif
