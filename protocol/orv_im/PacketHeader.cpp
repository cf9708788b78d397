#include "protocol/orv_im/PacketHeader.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(PacketHeader, ORV_IM_PACKET_HEADER_FIELDS)

}  // namespace orv::orv_im
