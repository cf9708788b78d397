#include "testing/server/ChannelRelay.h"

#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/ChannelAddress.h"
#include "protocol/orv_im/ClientVersion.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/PacketHeader.h"
#include "protocol/orv_im/PacketHeaderAddressType.h"
#include "protocol/orv_im/PacketHeaderData.h"
#include "protocol/orv_im/Serializer.h"
#include "protocol/orv_im/TextMessage.h"
#include "testing/server/Entry.h"
#include "testing/server/Report.h"
#include "testing/server/ServerPeer.h"
#include "testing/server/StandInServer.h"

#include <exception>
#include <memory>

namespace pav::testing::server {

namespace im = orv::orv_im;

char const* const ChannelRelay::st_serviceJid = "channels@pav.service";

ChannelRelay::ChannelRelay(StandInServer& server) : m_server(server) {
    m_server.peer().setSendHook([this](Entry const& entry) { return prv_relay(entry); });
}

bool ChannelRelay::prv_relay(Entry const& entry) {
    if (entry.cid() != "ORV_IM") return false;
    std::string frame;
    std::string owner;
    try {
        std::string const& payload = entry.payload();
        im::Deserializer const in(payload.data(), payload.data() + payload.size());
        if (!in.destinationChannel() || !in.sourceAddress() || in.sourceAddress()->pins().empty()) return false;
        char const* position = in.payloadBegin();
        im::TextMessage const message(position, in.payloadEnd());
        if (!message.externalChannelId()) return false;
        auto const routed = m_owners.find(*message.externalChannelId());
        if (routed == m_owners.end()) return false;
        owner = routed->second;
        // The sender as the server knows it: its registration id and its PINs.
        std::int64_t const id = m_server.registrationId(entry.pin);
        im::Address const source(id != 0 ? boost::optional<std::int64_t>(id) : in.sourceAddress()->registrationId(),
                                 in.sourceAddress()->pins());
        std::string const conversation =
            message.convId() ? *message.convId() : "relay-" + entry.pin + "-" + *message.externalChannelId();
        im::TextMessage const relayed(message.messageId(), message.message(), message.displayName(), conversation,
                                      message.participants(), message.isBroadcast(), message.subject(),
                                      message.sequence(), message.appName(), message.externalChannelId());
        im::ChannelAddress const destination = im::ChannelAddress::fromJid(st_serviceJid);
        im::PacketHeader const header(
            0, std::make_unique<im::PacketHeaderData>(1, im::PacketHeaderAddressType::Mpop, source.text(),
                                                      destination.type(), destination.text(), relayed.typeCode()));
        std::string body;
        header.serialize(body);
        relayed.serialize(body);
        if (!im::Serializer(im::ClientVersion::Version7_0, boost::none)
                 .serialize(body.data(), body.size(), frame, false))
            return false;
    } catch (std::exception const&) {
        return false;
    }
    bool const delivered = !m_server.peer().deliver(owner, "ORV_IM", frame).empty();
    if (delivered) ++m_relayed;
    if (entry.field("report") == "1")
        m_server.peer().report(entry, delivered ? Report::Delivered() : Report::Error(Report::invalidPin));
    return true;
}

}  // namespace pav::testing::server
