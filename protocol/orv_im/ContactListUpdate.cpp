#include "protocol/orv_im/ContactListUpdate.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(ContactListUpdate, ORV_IM_CONTACT_LIST_UPDATE_FIELDS)

}  // namespace orv::orv_im
