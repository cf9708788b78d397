// One contact of a contact-list category.
#ifndef ORV_ORV_IM_CONTACT_H
#define ORV_ORV_IM_CONTACT_H

#include "protocol/orv_im/ClientVersion.h"
#include "protocol/orv_im/Tle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_CONTACT_FIELDS(F)                                     \
    F(Optional, 1, displayName, kind::String)                        \
    F(Optional, 2, nickName, kind::String)                           \
    F(Required, 3, pins, kind::Hidden<kind::String>)                 \
    F(Optional, 4, registrationPassword, kind::Hidden<kind::String>) \
    F(Optional, 5, registrationId, kind::Varint64<>)                 \
    F(Optional, 8, clientVersion, kind::Int16<ClientVersion::type>)  \
    F(Optional, 12, oldRegistrationId, kind::Varint64<>)             \
    F(Optional, 13, encryptedEncryptionKey, kind::Hidden<kind::String>)

class Contact final : public Tle {
    ORV_IM_RECORD(Contact, ORV_IM_CONTACT_FIELDS)
};

}  // namespace orv::orv_im

#endif
