#include "protocol/orv_im/PacketInfo.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(PacketInfo, ORV_IM_PACKET_INFO_FIELDS)

}  // namespace orv::orv_im
