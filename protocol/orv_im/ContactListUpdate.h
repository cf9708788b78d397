// Contact-list contents or one change to the list, in either direction.
#ifndef ORV_ORV_IM_CONTACTLISTUPDATE_H
#define ORV_ORV_IM_CONTACTLISTUPDATE_H

#include "protocol/orv_im/ActionId.h"
#include "protocol/orv_im/Category.h"
#include "protocol/orv_im/ContactListUpdateRequestType.h"
#include "protocol/orv_im/InviteMethod.h"
#include "protocol/orv_im/ResultCode.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_CONTACT_LIST_UPDATE_FIELDS(F)                                      \
    F(Optional, 1, registrationId, kind::Varint64<>)                              \
    F(Optional, 2, encryptedRegistrationKey, kind::Hidden<kind::String>)          \
    F(Repeated, 3, categories, kind::RecordList<Category>)                        \
    F(Optional, 4, serialId, kind::Uint32<>)                                      \
    F(Optional, 5, delta, kind::Bool)                                             \
    F(Optional, 6, lastModifiedVersion, kind::Uint32<>)                           \
    F(Optional, 7, action, kind::Uint32<ActionId::type>)                          \
    F(Optional, 8, requestType, kind::Uint32<ContactListUpdateRequestType::type>) \
    F(Optional, 9, serialTotal, kind::Uint32<>)                                   \
    F(Optional, 10, serialTag, kind::Uint32<>)                                    \
    F(Required, 11, requestId, kind::Uint32<>)                                    \
    F(Optional, 12, resultCode, kind::Uint32<ResultCode::type>)                   \
    F(Optional, 13, inviteMethod, kind::Uint32<InviteMethod::type>)

class ContactListUpdate final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(ContactListUpdate, 75, ORV_IM_CONTACT_LIST_UPDATE_FIELDS)
};

}  // namespace orv::orv_im

#endif
