#include "protocol/orv_im/Serializer.h"

#include <ctime>
#include <memory>
#include <ostream>

#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PacketHeader.h"
#include "protocol/orv_im/PacketHeaderAddressType.h"
#include "protocol/orv_im/PacketInfo.h"
#include "protocol/orv_im/exceptions.h"
#include "runtime/log/SlogHelper.h"

namespace orv::orv_im {

namespace {
constexpr char frameVersion = 16;
}

Serializer::Serializer(std::uint32_t clientVersion, boost::optional<std::int64_t> registrationId)
    : m_clientVersion(clientVersion), m_registrationId(registrationId) {}

bool Serializer::serialize(Address const& source, std::vector<Address> const& destinations, MessageTle const& message,
                           std::uint8_t messageType, std::string& buffer, bool withPacketInfo) const {
    return prv_serialize(&source, &destinations, message, messageType, buffer, withPacketInfo);
}

bool Serializer::serialize(MessageTle const& message, std::string& buffer, bool withPacketInfo) const {
    return prv_serialize(nullptr, nullptr, message, 0, buffer, withPacketInfo);
}

bool Serializer::serialize(char const* payload, std::size_t length, std::string& buffer, bool withPacketInfo) const {
    // Copied first: growing the buffer would move a payload that lies inside it.
    std::string body(payload, length);
    buffer.reserve(1024);
    buffer += frameVersion;
    buffer += body;
    if (withPacketInfo) {
        prv_appendPacketInfo(buffer);
    }
    return true;
}

bool Serializer::prv_serialize(Address const* source, std::vector<Address> const* destinations,
                               MessageTle const& message, std::uint8_t messageType, std::string& buffer,
                               bool withPacketInfo) const {
    try {
        buffer.reserve(1024);
        buffer += frameVersion;
        if (source) {
            std::string joined;
            for (std::size_t i = 0; i < destinations->size(); ++i) {
                joined += i > 0 ? ";" : "";
                joined += (*destinations)[i].text();
            }
            PacketHeader header(0, std::make_unique<PacketHeaderData>(
                                       withPacketInfo ? 0 : 1, PacketHeaderAddressType::Mpop, source->text(),
                                       PacketHeaderAddressType::Mpop, joined, messageType));
            ORV_LOG(7) << *this << ": Including PacketHeader with " << message.name() << ":\n" << header;
            header.serialize(buffer);
        }
        message.serialize(buffer);
        if (withPacketInfo) {
            prv_appendPacketInfo(buffer);
        }
        return true;
    } catch (invalid_message const& e) {
        ORV_LOG(2) << *this << ": Unable to serialize ORV_IM " << message.name() << ": " << e.what() << ":\n"
                   << message;
        return false;
    }
}

void Serializer::prv_appendPacketInfo(std::string& buffer) const {
    buffer += '\0';
    // Whole seconds, as the server expects.
    std::int64_t timestamp = static_cast<std::int64_t>(std::time(nullptr)) * 1000;
    PacketInfo info(static_cast<ClientVersion::type>(m_clientVersion), 0, timestamp, 0, boost::none, m_registrationId);
    info.serialize(buffer);
}

std::ostream& operator<<(std::ostream& out, Serializer const&) { return out << "orv::orv_im::Serializer"; }

}  // namespace orv::orv_im
