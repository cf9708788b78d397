// A contact's new public key, or the other side's answer with its own.
#ifndef ORV_ORV_IM_CONTACTKEYEXCHANGE_H
#define ORV_ORV_IM_CONTACTKEYEXCHANGE_H

#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_CONTACT_KEY_EXCHANGE_FIELDS(F)             \
    ORV_IM_PLUGIN_INFO(F)                                 \
    F(Required, 1, isRequest, kind::Uint32<>)             \
    F(Required, 2, publicKey, kind::Hidden<kind::String>) \
    F(Required, 3, requestId, kind::Uint32<>)

class ContactKeyExchange final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(ContactKeyExchange, 95, ORV_IM_CONTACT_KEY_EXCHANGE_FIELDS)
};

}  // namespace orv::orv_im

#endif
