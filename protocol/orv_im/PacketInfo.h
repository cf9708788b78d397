// The trailer of a frame: client version and sending time.
#ifndef ORV_ORV_IM_PACKETINFO_H
#define ORV_ORV_IM_PACKETINFO_H

#include "protocol/orv_im/ClientVersion.h"
#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_PACKET_INFO_FIELDS(F)                                \
    F(Required, 1, clientVersion, kind::Int16<ClientVersion::type>) \
    F(Required, 2, sequence, kind::Uint32<>)                        \
    F(Required, 3, timestamp, kind::Varint64<>)                     \
    F(Required, 4, macAlgorithm, kind::Uint32<>)                    \
    F(Optional, 5, macData, kind::Bytes)                            \
    F(Optional, 6, registrationId, kind::Varint64<>)

class PacketInfo final : public MessageTle {
    ORV_IM_MESSAGE(PacketInfo, 78, ORV_IM_PACKET_INFO_FIELDS)
};

}  // namespace orv::orv_im

#endif
