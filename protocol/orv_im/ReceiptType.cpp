#include "protocol/orv_im/ReceiptType.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(ReceiptType, ORV_IM_RECEIPT_TYPE)

}  // namespace orv::orv_im
