// The addresses of a frame, inside its PacketHeader.
#ifndef ORV_ORV_IM_PACKETHEADERDATA_H
#define ORV_ORV_IM_PACKETHEADERDATA_H

#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_PACKET_HEADER_DATA_FIELDS(F)              \
    F(Required, 1, endPoint, kind::Uint32<>)             \
    F(Required, 2, sourceAddressType, kind::String)      \
    F(Required, 3, sourceAddress, kind::String)          \
    F(Required, 4, destinationAddressType, kind::String) \
    F(Required, 5, destinationAddress, kind::String)     \
    F(Required, 6, messageType, kind::Uint32<>)

class PacketHeaderData final : public Tle {
    ORV_IM_RECORD(PacketHeaderData, ORV_IM_PACKET_HEADER_DATA_FIELDS)
};

}  // namespace orv::orv_im

#endif
