// What a contact-list request asks for, or what an update answers.
#ifndef ORV_ORV_IM_CONTACTLISTUPDATEREQUESTTYPE_H
#define ORV_ORV_IM_CONTACTLISTUPDATEREQUESTTYPE_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_CONTACT_LIST_UPDATE_REQUEST_TYPE(X) \
    X(GetContactListVersion, 1)                    \
    X(GetContactList, 2)                           \
    X(GetTransactionLog, 3)                        \
    X(DeltaUpdate, 4)

ORV_IM_ENUM(ContactListUpdateRequestType, ORV_IM_CONTACT_LIST_UPDATE_REQUEST_TYPE)

}  // namespace orv::orv_im

#endif
