#include "protocol/orv_im/ContactListUpdateRequestType.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(ContactListUpdateRequestType, ORV_IM_CONTACT_LIST_UPDATE_REQUEST_TYPE)

}  // namespace orv::orv_im
