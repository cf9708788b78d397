#include "protocol/orv_im/ChannelAddress.h"

#include <ostream>

#include "protocol/orv_im/PacketHeaderAddressType.h"
#include "protocol/orv_im/exceptions.h"

namespace orv::orv_im {

ChannelAddress::ChannelAddress(std::string const& externalChannelId, std::string const& jid) {
    if (externalChannelId.empty() && jid.empty()) {
        throw invalid_address("ExternalChannelId and JID are not known");
    }
    if (!externalChannelId.empty()) {
        m_externalChannelId = externalChannelId;
    }
    if (!jid.empty()) {
        m_jid = jid;
    }
}

ChannelAddress ChannelAddress::fromExternalChannelId(std::string const& externalChannelId) {
    if (externalChannelId.empty()) {
        throw invalid_address("ExternalChannelId cannot be empty");
    }
    ChannelAddress address;
    address.m_externalChannelId = externalChannelId;
    return address;
}

ChannelAddress ChannelAddress::fromJid(std::string const& jid) {
    if (jid.empty()) {
        throw invalid_address("JID cannot be empty");
    }
    ChannelAddress address;
    address.m_jid = jid;
    return address;
}

char const* ChannelAddress::type() const {
    return m_jid ? PacketHeaderAddressType::Jid : PacketHeaderAddressType::ChannelId;
}

std::string const& ChannelAddress::text() const { return m_jid ? *m_jid : *m_externalChannelId; }

std::ostream& operator<<(std::ostream& out, ChannelAddress const& address) { return out << address.text(); }

}  // namespace orv::orv_im
