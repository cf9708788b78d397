#include "protocol/orv_im/PacketHeaderData.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(PacketHeaderData, ORV_IM_PACKET_HEADER_DATA_FIELDS)

}  // namespace orv::orv_im
