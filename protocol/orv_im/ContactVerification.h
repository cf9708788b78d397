// A verification request between two contacts, or its answer.
#ifndef ORV_ORV_IM_CONTACTVERIFICATION_H
#define ORV_ORV_IM_CONTACTVERIFICATION_H

#include "protocol/orv_im/ClientVersion.h"
#include "protocol/orv_im/ContactVerificationState.h"
#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_CONTACT_VERIFICATION_FIELDS(F)                           \
    ORV_IM_PLUGIN_INFO(F)                                               \
    F(Required, 1, isRequest, kind::Uint32<>)                           \
    F(Optional, 2, message, kind::String)                               \
    F(Optional, 3, hash, kind::String)                                  \
    F(Optional, 4, displayName, kind::String)                           \
    F(Optional, 5, cookie, kind::Uint32<>)                              \
    F(Optional, 6, state, kind::Uint32<ContactVerificationState::type>) \
    F(Optional, 7, messageId, kind::Uint32<>)                           \
    F(Optional, 8, clientVersion, kind::Int16<ClientVersion::type>)     \
    F(Optional, 9, oldPin, kind::Hidden<kind::String>)

class ContactVerification final : public MessageTle {
    ORV_IM_MESSAGE(ContactVerification, 23, ORV_IM_CONTACT_VERIFICATION_FIELDS)
};

}  // namespace orv::orv_im

#endif
