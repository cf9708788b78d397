// Carries one sub-message (a wide-form TLE) as opaque bytes.
#ifndef ORV_ORV_IM_SUBMESSAGEENVELOPE_H
#define ORV_ORV_IM_SUBMESSAGEENVELOPE_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_SUB_MESSAGE_ENVELOPE_FIELDS(F) F(Required, 1, data, kind::Bytes)

class SubMessageEnvelope final : public MessageTle {
    ORV_IM_MESSAGE(SubMessageEnvelope, 120, ORV_IM_SUB_MESSAGE_ENVELOPE_FIELDS)
};

}  // namespace orv::orv_im

#endif
