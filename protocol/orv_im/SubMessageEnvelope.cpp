#include "protocol/orv_im/SubMessageEnvelope.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(SubMessageEnvelope, ORV_IM_SUB_MESSAGE_ENVELOPE_FIELDS)

}  // namespace orv::orv_im
