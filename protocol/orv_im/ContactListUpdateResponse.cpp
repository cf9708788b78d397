#include "protocol/orv_im/ContactListUpdateResponse.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(ContactListUpdateResponse, ORV_IM_CONTACT_LIST_UPDATE_RESPONSE_FIELDS)

}  // namespace orv::orv_im
