#include "protocol/orv_im/ContactListUpdateRequest.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(ContactListUpdateRequest, ORV_IM_CONTACT_LIST_UPDATE_REQUEST_FIELDS)

}  // namespace orv::orv_im
