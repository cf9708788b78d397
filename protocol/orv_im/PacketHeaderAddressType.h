// The address types a PacketHeader names.
#ifndef ORV_ORV_IM_PACKETHEADERADDRESSTYPE_H
#define ORV_ORV_IM_PACKETHEADERADDRESSTYPE_H

namespace orv::orv_im {

struct PacketHeaderAddressType {
    // Addresses made of device PINs.
    static constexpr char const Mpop[] = "urn:pav:mpop";
    static constexpr char const Jid[] = "urn:pav:channel:jid";
    static constexpr char const ChannelId[] = "urn:pav:channel:channelId";
};

}  // namespace orv::orv_im

#endif
