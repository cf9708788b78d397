// What a text message receipt reports.
#ifndef ORV_ORV_IM_RECEIPTTYPE_H
#define ORV_ORV_IM_RECEIPTTYPE_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_RECEIPT_TYPE(X) \
    X(Delivered, 0)            \
    X(Read, 1)

ORV_IM_ENUM(ReceiptType, ORV_IM_RECEIPT_TYPE)

}  // namespace orv::orv_im

#endif
