// Delivery or read receipt for one message of a conversation.
#ifndef ORV_ORV_IM_TEXTMESSAGERECEIPT_H
#define ORV_ORV_IM_TEXTMESSAGERECEIPT_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/ReceiptType.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_TEXT_MESSAGE_RECEIPT_FIELDS(F)                    \
    F(Required, 1, receiptType, kind::Uint32<ReceiptType::type>) \
    F(Required, 2, externalConvId, kind::String)                 \
    F(Required, 3, externalMessageId, kind::Uint32<>)            \
    F(Optional, 4, externalChannelId, kind::String)

class TextMessageReceipt final : public MessageTle {
    ORV_IM_MESSAGE(TextMessageReceipt, 44, ORV_IM_TEXT_MESSAGE_RECEIPT_FIELDS)
};

}  // namespace orv::orv_im

#endif
