#include "protocol/orv_im/ContactKeyExchange.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(ContactKeyExchange, ORV_IM_CONTACT_KEY_EXCHANGE_FIELDS)

}  // namespace orv::orv_im
