#include "pavcore/device/ProxyServer.h"

#include "pavcore/core/core/CmimeVazozizur.h"
#include "pavcore/core/core/KeptSends.h"
#include "pavcore/core/core/QmtVazozizur.h"
#include "pavcore/core/core/orvImTypeName.h"
#include "protocol/bits/TleReader.h"
#include "protocol/bits/exceptions.h"
#include "protocol/qmt/DeliveryInfo.h"
#include "protocol/qmt/Endpoint.h"
#include "protocol/qmt/MessageIn.h"
#include "protocol/qmt_proxy/Headers.h"
#include "protocol/qmt_proxy/Serializer.h"
#include "protocol/qmt_proxy/exceptions.h"
#include "protocol/qmt_proxy/groupRelay.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pin/Pin.h"
#include "runtime/pin/exceptions.h"
#include "runtime/pps/Attribute.h"
#include "runtime/pps/Object.h"
#include "runtime/pps/RemoteProcess.h"

#include <algorithm>
#include <limits>
#include <ostream>
#include <sstream>
#include <vector>

#define SERVER_LOG(severity) ORV_LOG(severity) << *this << ": "
#define CLIENT_LOG(severity) ORV_LOG(severity) << *this << ": "

namespace pav::device {

namespace {

using orv::qmt_proxy::Message;
using orv::qmt_proxy::MessageType;

// Above any threshold the logger can be given: frames carry PINs and group keys.
int const st_silentFrameLogLevel = std::numeric_limits<int>::max();
// How much of a refused frame the log shows.
std::size_t const st_hexPrefixSize = 32;

std::string const st_orvIm = "ORV_IM";
std::string const st_cmime = "CMIME";

orv::pps::ConnectionOptions atLeastOneRead(orv::pps::ConnectionOptions options) {
    options.readsPerSpin = std::max<std::uint32_t>(options.readsPerSpin, 1);
    return options;
}

std::string hexPrefix(std::string const& text) {
    static char const digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < st_hexPrefixSize; ++i) {
        auto const byte = static_cast<unsigned char>(text[i]);
        out += digits[byte >> 4];
        out += digits[byte & 0xf];
    }
    return out;
}

std::string joined(std::vector<std::string> const& pins) {
    std::string out;
    for (auto const& pin : pins) {
        if (!out.empty()) out += ", ";
        out += pin;
    }
    return out;
}

template <typename Result>
std::string textOf(Result result) {
    std::ostringstream out;
    out << result;
    return out.str();
}

// The id of an outbound message whose header could not be read, when the id itself can be.
boost::optional<std::uint64_t> readableId(std::string const& header) {
    try {
        orv::json::parser::Value const value(header);
        return value.asObject().get("id").asScalar().asUInt64();
    } catch (orv::json::parser::exception const&) {
        return boost::none;
    }
}

struct ClassName {
    ProxyServer::MessageClass::type messageClass;
    char const* name;
};
ClassName const st_classNames[] = {{ProxyServer::MessageClass::Cmime, "Cmime"},
                                   {ProxyServer::MessageClass::Groups, "Groups"}};

}  // namespace

std::uint32_t ProxyServer::classOf(unsigned char type) {
    orv::qmt_proxy::GroupRelayRow const* const row = orv::qmt_proxy::groupRelayRow(type);
    return row ? std::uint32_t(row->messageClass) : 0u;
}

ProxyServer::ProxyServer(orv::io::AsyncLoop& loop, core::QmtVazozizur& link, core::CmimeVazozizur& cmime,
                         orv::pps::Path const& path, orv::os::Permissions const& permissions,
                         orv::pps::ConnectionOptions const& options)
    : ServerConnection(loop, path, permissions, atLeastOneRead(options)),
      m_link(link),
      m_cmime(cmime),
      m_uid(permissions.m_uid),
      m_gid(permissions.m_gid) {
    setFrameLogLevel(st_silentFrameLogLevel);
    connect();
}

ProxyServer::~ProxyServer() = default;

void ProxyServer::onClientConnected(orv::pps::RemoteProcess const& client) {
    bool const sameGroup =
        std::find(client.m_groups.begin(), client.m_groups.end(), std::int32_t(m_gid)) != client.m_groups.end();
    if (std::uint32_t(client.m_user) != m_uid && !sameGroup) {
        SERVER_LOG(3) << "Refusing connection from " << client.m_clientId << " of uid=" << client.m_user
                      << ": neither the service's user nor its group";
        return;
    }
    m_clients[client.m_clientId] = std::make_unique<Client>(*this, client.m_clientId);
    SERVER_LOG(6) << "New connection from " << client.m_clientId;
}

void ProxyServer::onClientDisconnected(orv::pps::RemoteProcess const& client) { m_clients.erase(client.m_clientId); }

void ProxyServer::onMessage(orv::pps::RemoteProcess const& sender, orv::pps::Attribute const& msg,
                            orv::pps::Attribute const& dat, orv::pps::Attribute const*) {
    auto const found = m_clients.find(sender.m_clientId);
    if (found == m_clients.end()) {
        SERVER_LOG(2) << "PPS message arrived from unknown client; orv::pps::ServerConnection broke its API promise";
        return;
    }
    found->second->receive(msg, dat);
}

void ProxyServer::sendOrvIm(unsigned char type, orv::qmt::Endpoint const& source, char const* payload,
                            std::size_t size) const {
    std::uint32_t const messageClass = classOf(type);
    orv::qmt_proxy::InboundHeader const header{st_orvIm, source.addr, source.qual};
    std::string const text = header.write();
    for (auto const& [id, client] : m_clients) {
        if ((client->m_classes.bits & messageClass) != messageClass) continue;
        ORV_LOG(5) << *client << ": Proxying inbound ORV_IM " << core::orvImTypeName(type) << " message from "
                   << source;
        client->send(MessageType::InboundMessage, text, payload, size);
    }
}

void ProxyServer::sendCmime(orv::qmt::MessageIn const& message) const {
    orv::qmt_proxy::InboundHeader const header{st_cmime, message.from.addr, message.from.qual};
    std::string const text = header.write();
    for (auto const& [id, client] : m_clients) {
        if (!(client->m_classes.bits & MessageClass::Cmime)) continue;
        ORV_LOG(5) << *client << ": Proxying inbound CMIME message from " << message.from;
        client->send(MessageType::InboundMessage, text, message.data, message.size);
    }
}

bool ProxyServer::prv_send(core::KeptSends::Kind kind, std::vector<std::string> const& pins, std::string const& payload,
                           core::KeptSends::Send const& send) {
    if (!m_kept) {
        send(core::KeptSends::Dequeue());
        return true;
    }
    if (m_kept->takenBefore(kind, pins, payload)) return false;
    m_kept->send(kind, pins, payload, send);
    return true;
}

void ProxyServer::print(std::ostream& out) const {
    out << "pav::device::ProxyServer[";
    pro_printDetails(out);
    out << "]";
}

ProxyServer::Client::Client(ProxyServer& server, std::string clientId)
    : m_server(server), m_clientId(std::move(clientId)), m_deserializer(st_maximumDatSize) {}

void ProxyServer::Client::receive(orv::pps::Attribute const& msg, orv::pps::Attribute const& dat) {
    std::unique_ptr<Message> message;
    try {
        message = m_deserializer.deserialize(msg, dat);
    } catch (orv::qmt_proxy::invalid_message const& e) {
        // The frame may carry keys and PINs: its size and a short prefix are enough to follow it.
        CLIENT_LOG(3) << "Error deserializing PPS message: " << e.what() << "; size=" << dat.m_value.size()
                      << " hex prefix of dat attribute value: " << hexPrefix(dat.m_value);
        return;
    }
    if (!message) return;
    CLIENT_LOG(7) << "Received: " << *message;
    try {
        switch (message->type) {
        case MessageType::Hello: prv_hello(*message); return;
        case MessageType::OutboundMessage: prv_outbound(*message); return;
        case MessageType::QmtError: prv_qmtError(*message); return;
        default: CLIENT_LOG(3) << "Ignoring illegal proxy message: " << *message; return;
        }
    } catch (orv::json::parser::exception const& e) {
        CLIENT_LOG(3) << "Ignoring proxy message with invalid JSON headers: " << e.what() << ": " << *message;
        // Whatever can still be matched to its request gets an answer.
        if (message->type != MessageType::OutboundMessage || !m_hello) return;
        if (auto const id = readableId(message->header)) prv_respond(*id, "RequestError");
    }
}

void ProxyServer::Client::prv_hello(Message const& message) {
    if (m_hello) {
        CLIENT_LOG(3) << "Ignoring Hello message after Hello handshake: " << message;
        return;
    }
    orv::qmt_proxy::HelloHeader const hello = orv::qmt_proxy::HelloHeader::read(message.header, true);
    Classes classes;
    for (std::string const& name : *hello.messageClasses) {
        bool known = false;
        for (ClassName const& row : st_classNames) {
            if (name != row.name) continue;
            classes.bits |= row.messageClass;
            known = true;
        }
        if (!known) CLIENT_LOG(3) << "Ignoring unknown messageClass=\"" << name << "\" in Hello";
    }
    m_name = hello.name;
    m_hello = true;
    m_classes = classes;
    CLIENT_LOG(5) << "Received Hello v" << hello.version << " and registered for message classes=" << m_classes;
    orv::qmt_proxy::HelloHeader const reply{"pavcore", 1, boost::none};
    send(MessageType::Hello, reply.write(), nullptr, 0);
}

void ProxyServer::Client::prv_outbound(Message const& message) {
    if (!m_hello) {
        CLIENT_LOG(3) << "Ignoring message before Hello: " << message;
        return;
    }
    orv::qmt_proxy::OutboundHeader const header = orv::qmt_proxy::OutboundHeader::read(message.header);
    std::vector<std::string> pins;
    if (header.pins) {
        if (header.pins->empty()) {
            CLIENT_LOG(3) << "Failing request with invalid empty \"pins\" array: " << message;
            prv_respond(header.id, "RequestError");
            return;
        }
        for (std::string const& text : *header.pins) {
            try {
                pins.push_back(orv::pin::Pin(text).text());
            } catch (orv::pin::exception const&) {
                CLIENT_LOG(3) << "Failing request with invalid pin=\"" << text << "\": " << message;
                prv_respond(header.id, "RequestError");
                return;
            }
        }
    }
    if (header.cid == st_cmime) {
        if (!(m_classes.bits & MessageClass::Cmime)) {
            CLIENT_LOG(3) << "Failing request with cid=\"" << header.cid
                          << "\" that does not match its registered message classes=" << m_classes << ": " << message;
            prv_respond(header.id, "RequestError");
            return;
        }
        if (pins.size() != 1) {
            CLIENT_LOG(3) << "Failing request with cid=\"" << header.cid
                          << "\" with not exactly one destination in \"pins\": " << message;
            prv_respond(header.id, "RequestError");
            return;
        }
        CLIENT_LOG(5) << "Proxying outbound " << header.cid << " message id=" << header.id << " to " << joined(pins);
        // Queued too when the start already sent it again (prv_send).
        auto result = core::CmimeVazozizur::SendResult::Queued;
        m_server.prv_send(
            core::KeptSends::Kind::Cmime, pins, message.payload, [&](core::KeptSends::Dequeue const& dequeue) {
                result =
                    m_server.m_cmime.sendProxied(pins.front(), message.payload.data(), message.payload.size(), dequeue);
                return result == orv::qmt::RateLimiter::SendResult::Queued;
            });
        prv_respond(header.id, textOf(result));
        return;
    }
    if (header.cid == st_orvIm) {
        char const* position = message.payload.data();
        char const* const end = position + message.payload.size();
        std::uint32_t tag = 0;
        std::string refusal;
        try {
            orv::bits::TleReader const tle(position, end);
            tag = tle.type;
            if (tle.payloadEnd != end) refusal = "more than just one TLE";
        } catch (orv::bits::invalid_tle const& e) {
            refusal = e.what();
        }
        if (!refusal.empty()) {
            CLIENT_LOG(3) << "Ignoring message requesting cid=\"ORV_IM\" with non-TLE payload: " << refusal << ": "
                          << message;
            prv_respond(header.id, "RequestError");
            return;
        }
        std::uint32_t const messageClass = tag <= 0xff ? classOf(static_cast<unsigned char>(tag)) : 0;
        if (!(messageClass & m_classes.bits)) {
            CLIENT_LOG(3) << "Ignoring message requesting cid=\"ORV_IM\" with TLE tag=0x" << std::hex << tag << std::dec
                          << " that does not match its registered message classes=" << m_classes << ": " << message;
            prv_respond(header.id, "RequestError");
            return;
        }
        if (orv::log::detail::enabled(5)) {
            orv::log::detail::SlogHelper record(5);
            record.stream() << *this << ": Proxying outbound " << header.cid << " "
                            << core::orvImTypeName(static_cast<std::uint8_t>(tag)) << " message id=" << header.id;
            if (pins.empty())
                record.stream() << " to PAV Server";
            else
                record.stream() << " to " << joined(pins);
        }
        // Queued too when the start already sent it again (prv_send).
        auto result = core::QmtVazozizur::SendResult::Queued;
        m_server.prv_send(
            core::KeptSends::Kind::OrvIm, pins, message.payload, [&](core::KeptSends::Dequeue const& dequeue) {
                result =
                    m_server.m_link.sendProxied(pins, message.payload.data(), message.payload.size(), dequeue).first;
                return result == core::QmtVazozizur::SendResult::Queued;
            });
        prv_respond(header.id, textOf(result));
        return;
    }
    CLIENT_LOG(3) << "Ignoring message requesting unknown cid=\"" << header.cid << "\": " << message;
    prv_respond(header.id, "RequestError");
}

void ProxyServer::Client::prv_qmtError(Message const& message) {
    if (!m_hello) {
        CLIENT_LOG(3) << "Ignoring message before Hello: " << message;
        return;
    }
    std::uint32_t const error = orv::qmt_proxy::QmtErrorHeader::read(message.header).error;
    orv::qmt::DeliveryInfo::Code code = orv::qmt::DeliveryInfo::GeneralFailure;
    boost::optional<std::uint32_t> raw;
    orv::qmt::DeliveryInfo::codeOf(static_cast<std::int32_t>(error), code, raw);
    if (raw) {
        CLIENT_LOG(3) << "Received an unrecognized WMIO error code=0x" << std::hex << error << std::dec
                      << "; treating as a " << code;
    }
    // Only ever disables: a client's report must not switch a blocked service back on.
    m_server.m_link.updateServiceEnabled(code, boost::none, nullptr, false);
}

void ProxyServer::Client::prv_respond(std::uint64_t id, std::string const& status) {
    orv::qmt_proxy::ResponseHeader const response{id, status};
    send(MessageType::OutboundMessageResponse, response.write(), nullptr, 0);
}

void ProxyServer::Client::send(MessageType::type type, std::string const& header, char const* payload,
                               std::size_t size) {
    std::vector<std::unique_ptr<orv::pps::Object>> frames;
    try {
        frames = orv::qmt_proxy::serialize(type, header, payload, size, m_clientId);
    } catch (orv::qmt_proxy::invalid_message const&) {
        CLIENT_LOG(2) << "Can't serialize message: " << type << ": " << header << " size=" << size;
        return;
    }
    CLIENT_LOG(7) << "Sending " << type << ": " << header << " size=" << size;
    for (auto const& frame : frames) {
        // Written under the object's name so that the client id addresses the one client: the
        // codec's frames carry no name, and a frame without one reaches every client.
        auto msg = std::make_unique<orv::pps::Attribute>(*frame->get("msg"));
        auto dat = std::make_unique<orv::pps::Attribute>(*frame->get("dat"));
        if (m_server.sendMessage(m_clientId, std::move(msg), std::move(dat)) != SendResult::Sent) {
            CLIENT_LOG(4) << "Can't write one or more frames of serialized message";
            return;
        }
    }
}

void ProxyServer::Client::print(std::ostream& out) const {
    out << "pav::device::ProxyServer::Client[";
    if (!m_name.empty()) out << '"' << m_name << "\" ";
    out << m_clientId << "]";
}

std::ostream& operator<<(std::ostream& out, ProxyServer::Classes classes) {
    if (classes.bits == 0) return out << "Zero";
    std::uint32_t rest = classes.bits;
    bool first = true;
    for (ClassName const& row : st_classNames) {
        if (!(rest & row.messageClass)) continue;
        out << (first ? "" : "|") << row.name;
        rest &= ~std::uint32_t(row.messageClass);
        first = false;
    }
    if (rest) out << (first ? "" : "|") << "0x" << std::hex << rest << std::dec;
    return out;
}

std::ostream& operator<<(std::ostream& out, ProxyServer const& server) {
    server.print(out);
    return out;
}

std::ostream& operator<<(std::ostream& out, ProxyServer::Client const& client) {
    client.print(out);
    return out;
}

}  // namespace pav::device
