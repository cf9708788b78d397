// Asks the server for its contact-list version, the list or its transaction log.
#ifndef ORV_ORV_IM_CONTACTLISTUPDATEREQUEST_H
#define ORV_ORV_IM_CONTACTLISTUPDATEREQUEST_H

#include "protocol/orv_im/ContactListUpdateRequestType.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_CONTACT_LIST_UPDATE_REQUEST_FIELDS(F)                              \
    F(Required, 1, requestType, kind::Uint32<ContactListUpdateRequestType::type>) \
    F(Optional, 2, registrationId, kind::Varint64<>)                              \
    F(Optional, 3, encryptedRegistrationKey, kind::Hidden<kind::String>)          \
    F(Optional, 4, lastModifiedVersion, kind::Uint32<>)                           \
    F(Required, 5, requestId, kind::Uint32<>)

class ContactListUpdateRequest final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(ContactListUpdateRequest, 76, ORV_IM_CONTACT_LIST_UPDATE_REQUEST_FIELDS)
};

}  // namespace orv::orv_im

#endif
