// The sender leaves a conference.
#ifndef ORV_ORV_IM_CONFLEAVE_H
#define ORV_ORV_IM_CONFLEAVE_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_CONF_LEAVE_FIELDS(F) \
    ORV_IM_PLUGIN_INFO(F)           \
    F(Required, 1, convId, kind::String)

class ConfLeave final : public MessageTle {
    ORV_IM_MESSAGE(ConfLeave, 18, ORV_IM_CONF_LEAVE_FIELDS)
};

}  // namespace orv::orv_im

#endif
