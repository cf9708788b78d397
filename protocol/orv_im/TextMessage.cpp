#include "protocol/orv_im/TextMessage.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(TextMessage, ORV_IM_TEXT_MESSAGE_FIELDS)

}  // namespace orv::orv_im
