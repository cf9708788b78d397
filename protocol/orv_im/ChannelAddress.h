// The address of a channel peer: an external channel id, a JID, or both.
#ifndef ORV_ORV_IM_CHANNELADDRESS_H
#define ORV_ORV_IM_CHANNELADDRESS_H

#include <boost/optional/optional.hpp>
#include <iosfwd>
#include <string>

namespace orv::orv_im {

class ChannelAddress {
public:
    // Either may be empty, not both; raises orv::orv_im::invalid_address.
    ChannelAddress(std::string const& externalChannelId, std::string const& jid);
    static ChannelAddress fromExternalChannelId(std::string const& externalChannelId);
    static ChannelAddress fromJid(std::string const& jid);

    boost::optional<std::string> const& jid() const { return m_jid; }
    boost::optional<std::string> const& externalChannelId() const { return m_externalChannelId; }
    // PacketHeaderAddressType Jid when the JID is known, else ChannelId.
    char const* type() const;
    // The JID when known, else the external channel id.
    std::string const& text() const;

private:
    ChannelAddress() = default;

    boost::optional<std::string> m_jid;
    boost::optional<std::string> m_externalChannelId;
};

std::ostream& operator<<(std::ostream& out, ChannelAddress const& address);

}  // namespace orv::orv_im

#endif
