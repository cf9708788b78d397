#include "protocol/orv_im/Contact.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(Contact, ORV_IM_CONTACT_FIELDS)

}  // namespace orv::orv_im
