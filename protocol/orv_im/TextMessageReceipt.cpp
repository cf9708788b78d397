#include "protocol/orv_im/TextMessageReceipt.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(TextMessageReceipt, ORV_IM_TEXT_MESSAGE_RECEIPT_FIELDS)

}  // namespace orv::orv_im
