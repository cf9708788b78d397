// Builds ORV_IM frames: version byte, optional PacketHeader, the message, optional PacketInfo.
#ifndef ORV_ORV_IM_SERIALIZER_H
#define ORV_ORV_IM_SERIALIZER_H

#include <boost/optional/optional.hpp>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace orv::orv_im {

class Address;
class MessageTle;

class Serializer {
public:
    Serializer(std::uint32_t clientVersion, boost::optional<std::int64_t> registrationId);

    // Each appends one frame to buffer. Failures are logged and answered false; the buffer then
    // holds a partial frame.
    bool serialize(Address const& source, std::vector<Address> const& destinations, MessageTle const& message,
                   std::uint8_t messageType, std::string& buffer, bool withPacketInfo) const;
    bool serialize(MessageTle const& message, std::string& buffer, bool withPacketInfo) const;
    // Around bytes that already are an encoded message; they may lie inside buffer.
    bool serialize(char const* payload, std::size_t length, std::string& buffer, bool withPacketInfo) const;

private:
    bool prv_serialize(Address const* source, std::vector<Address> const* destinations, MessageTle const& message,
                       std::uint8_t messageType, std::string& buffer, bool withPacketInfo) const;
    void prv_appendPacketInfo(std::string& buffer) const;

    std::uint32_t m_clientVersion;
    boost::optional<std::int64_t> m_registrationId;
};

std::ostream& operator<<(std::ostream& out, Serializer const& serializer);

}  // namespace orv::orv_im

#endif
