// Takes a received ORV_IM frame apart: version, optional PacketHeader with its addresses, the body's
// range and the trailing PacketInfo. The body itself is read by the caller.
#ifndef ORV_ORV_IM_DESERIALIZER_H
#define ORV_ORV_IM_DESERIALIZER_H

#include <boost/optional/optional.hpp>
#include <cstdint>
#include <memory>
#include <vector>

#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/ChannelAddress.h"

namespace orv::orv_im {

class PacketHeader;
class PacketInfo;

class Deserializer {
public:
    // Decodes [begin, end), which must outlive the object; raises orv::orv_im::invalid_message.
    Deserializer(char const* begin, char const* end);
    ~Deserializer();
    Deserializer(Deserializer const&) = delete;
    Deserializer& operator=(Deserializer const&) = delete;

    char const* payloadBegin() const { return m_payloadBegin; }
    // The separator before the PacketInfo, or the end of the frame.
    char const* payloadEnd() const { return m_payloadEnd; }
    std::uint8_t version() const { return m_version; }
    PacketHeader const* header() const { return m_header.get(); }
    boost::optional<Address> const& sourceAddress() const { return m_sourceAddress; }
    boost::optional<ChannelAddress> const& sourceChannel() const { return m_sourceChannel; }
    boost::optional<std::vector<Address>> const& destinationAddresses() const { return m_destinationAddresses; }
    boost::optional<ChannelAddress> const& destinationChannel() const { return m_destinationChannel; }
    PacketInfo const* packetInfo() const { return m_packetInfo.get(); }

private:
    void prv_readHeader(char const*& position, char const* end);
    void prv_walkBody(char const* position, char const* end);
    void prv_readTrailer(char const* position, char const* end);

    char const* m_payloadBegin = nullptr;
    char const* m_payloadEnd = nullptr;
    std::uint8_t m_version = 0;
    std::unique_ptr<PacketHeader> m_header;
    boost::optional<Address> m_sourceAddress;
    boost::optional<ChannelAddress> m_sourceChannel;
    boost::optional<std::vector<Address>> m_destinationAddresses;
    boost::optional<ChannelAddress> m_destinationChannel;
    std::unique_ptr<PacketInfo> m_packetInfo;
};

}  // namespace orv::orv_im

#endif
