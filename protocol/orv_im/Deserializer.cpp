#include "protocol/orv_im/Deserializer.h"

#include <string>

#include "protocol/bits/TleReader.h"
#include "protocol/bits/exceptions.h"
#include "protocol/orv_im/PacketHeader.h"
#include "protocol/orv_im/PacketHeaderAddressType.h"
#include "protocol/orv_im/PacketInfo.h"
#include "protocol/orv_im/exceptions.h"
#include "runtime/log/SlogHelper.h"

namespace orv::orv_im {
namespace {

constexpr std::uint8_t frameVersion = 16;
constexpr char headerType = 64;
constexpr char readReceiptType = 8;

std::vector<Address> parseDestinations(std::string const& text) {
    std::vector<Address> addresses;
    if (text.empty()) {
        return addresses;
    }
    std::string::size_type begin = 0;
    while (true) {
        std::string::size_type separator = text.find(';', begin);
        addresses.emplace_back(text.substr(begin, separator - begin));
        if (separator == std::string::npos) {
            return addresses;
        }
        begin = separator + 1;
    }
}

// Counts the zero bytes from position on; logs them when nothing else follows.
char const* skipZeros(char const* position, char const* end) {
    char const* nonZero = position;
    while (nonZero != end && *nonZero == '\0') {
        ++nonZero;
    }
    if (nonZero == end && nonZero != position) {
        ORV_LOG(4) << "orv::orv_im::Deserializer: Ignoring " << (nonZero - position)
                   << " extra zero byte(s) at the end of the message";
    }
    return nonZero;
}

}  // namespace

Deserializer::Deserializer(char const* begin, char const* end) {
    if (begin == end) {
        throw invalid_message("ORV_IM message too small; size=0");
    }
    m_version = static_cast<std::uint8_t>(*begin);
    if (m_version != frameVersion) {
        throw invalid_message("ORV_IM serialization version=" + std::to_string(m_version) + " not supported");
    }
    char const* position = begin + 1;
    if (position != end && *position == headerType) {
        prv_readHeader(position, end);
    }
    m_payloadBegin = position;
    m_payloadEnd = end;
    prv_walkBody(position, end);
}

Deserializer::~Deserializer() = default;

void Deserializer::prv_readHeader(char const*& position, char const* end) {
    m_header = std::make_unique<PacketHeader>(position, end);
    PacketHeaderData const& data = *m_header->data();
    std::string const& sourceType = data.sourceAddressType();
    try {
        if (sourceType == PacketHeaderAddressType::Mpop) {
            m_sourceAddress.emplace(data.sourceAddress());
        } else if (sourceType == PacketHeaderAddressType::Jid) {
            m_sourceChannel = ChannelAddress::fromJid(data.sourceAddress());
        } else {
            throw invalid_message("ORV_IM unexpected PacketHeader source address type='" + sourceType + "'");
        }
    } catch (invalid_address const& e) {
        throw invalid_message(std::string("ORV_IM can't parse PacketHeader source address: ") + e.what());
    }
    std::string const& destinationType = data.destinationAddressType();
    try {
        if (destinationType == PacketHeaderAddressType::Mpop) {
            m_destinationAddresses = parseDestinations(data.destinationAddress());
        } else if (destinationType == PacketHeaderAddressType::Jid) {
            m_destinationChannel = ChannelAddress::fromJid(data.destinationAddress());
        } else if (destinationType == PacketHeaderAddressType::ChannelId) {
            m_destinationChannel = ChannelAddress::fromExternalChannelId(data.destinationAddress());
        } else {
            throw invalid_message("ORV_IM unexpected PacketHeader destination address type='" + destinationType + "'");
        }
    } catch (invalid_address const& e) {
        throw invalid_message(std::string("ORV_IM can't parse PacketHeader destination address: ") + e.what());
    }
}

void Deserializer::prv_walkBody(char const* position, char const* end) {
    while (position != end) {
        auto left = static_cast<std::size_t>(end - position);
        // An old ReadReceipt keeps its conversation id behind a TLE of length 4.
        if (*position == readReceiptType && left >= 2 && position[1] == 4) {
            char const* legacy = "orv::orv_im::Deserializer: Legacy ReadReceipt was too short for conversationId";
            if (left < 8) {
                ORV_LOG(4) << legacy << " length"
                           << "; will try to parse as normal TLE";
            } else {
                std::size_t length = static_cast<std::size_t>(static_cast<unsigned char>(position[6])) << 8 |
                                     static_cast<unsigned char>(position[7]);
                if (left < length + 8) {
                    ORV_LOG(4) << legacy << "; will try to parse as normal TLE";
                } else {
                    ORV_LOG(7) << "orv::orv_im::Deserializer: Found legacy ReadReceipt of length=" << length + 8;
                    position += length + 8;
                    continue;
                }
            }
        }
        if (*position == '\0') {
            m_payloadEnd = position;
            prv_readTrailer(position + 1, end);
            return;
        }
        try {
            bits::TleReader tle(position, end);
            position = tle.payloadEnd;
        } catch (bits::exception const& e) {
            throw invalid_message(std::string("ORV_IM TLE serialization invalid: ") + e.what());
        }
    }
}

void Deserializer::prv_readTrailer(char const* position, char const* end) {
    position = skipZeros(position, end);
    if (position == end) {
        return;
    }
    m_packetInfo = std::make_unique<PacketInfo>(position, end);
    position = skipZeros(position, end);
    if (position != end) {
        throw invalid_message("ORV_IM unexpected content after PacketInfo TLE of size=" +
                              std::to_string(end - position));
    }
}

}  // namespace orv::orv_im
