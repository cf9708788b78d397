// The optional header of a frame: where its message comes from and goes to.
#ifndef ORV_ORV_IM_PACKETHEADER_H
#define ORV_ORV_IM_PACKETHEADER_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PacketHeaderData.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_PACKET_HEADER_FIELDS(F)  \
    F(Required, 1, type, kind::Int16<>) \
    F(Required, 2, data, kind::Record<PacketHeaderData>)

class PacketHeader final : public MessageTle {
    ORV_IM_MESSAGE(PacketHeader, 64, ORV_IM_PACKET_HEADER_FIELDS)
};

}  // namespace orv::orv_im

#endif
