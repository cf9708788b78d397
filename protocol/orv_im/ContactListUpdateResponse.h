// The server's answer to a contact-list change of the device.
#ifndef ORV_ORV_IM_CONTACTLISTUPDATERESPONSE_H
#define ORV_ORV_IM_CONTACTLISTUPDATERESPONSE_H

#include "protocol/orv_im/Contact.h"
#include "protocol/orv_im/ResultCode.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_CONTACT_LIST_UPDATE_RESPONSE_FIELDS(F)          \
    F(Required, 1, resultCode, kind::Uint32<ResultCode::type>) \
    F(Required, 2, contactListVersion, kind::Uint32<>)         \
    F(Repeated, 3, upgraded, kind::RecordList<Contact>)        \
    F(Required, 4, requestId, kind::Uint32<>)

class ContactListUpdateResponse final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(ContactListUpdateResponse, 85, ORV_IM_CONTACT_LIST_UPDATE_RESPONSE_FIELDS)
};

}  // namespace orv::orv_im

#endif
