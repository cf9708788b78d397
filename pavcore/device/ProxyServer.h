// The private "proxy" object: another program on the phone (the groups service) sends and receives
// server and compressed-MIME traffic through the core's own transport sockets. A client says Hello
// with the message classes it wants, then gets the inbound traffic of those classes and an answer
// to each outbound message. What a transport's queue holds for it ("Queued": the client forgets
// it) is kept in the store until it goes, when kept sends are given.
#ifndef PAV_DEVICE_PROXYSERVER_H
#define PAV_DEVICE_PROXYSERVER_H

#include "pavcore/core/core/KeptSends.h"
#include "protocol/qmt_proxy/Deserializer.h"
#include "protocol/qmt_proxy/Message.h"
#include "protocol/qmt_proxy/MessageClass.h"
#include "runtime/pps/ServerConnection.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orv::qmt {
struct Endpoint;
struct MessageIn;
}  // namespace orv::qmt
namespace pav::core {
class CmimeVazozizur;
class QmtVazozizur;
}  // namespace pav::core

namespace pav::device {

class ProxyServer : private orv::pps::ServerConnection {
public:
    using MessageClass = orv::qmt_proxy::MessageClass;
    // The classes print as "Zero", or "Cmime|Groups" and any other bits as "0x..".
    struct Classes {
        std::uint32_t bits = 0;
    };

    class Client {
    public:
        Client(ProxyServer& server, std::string clientId);
        Client(Client const&) = delete;
        Client& operator=(Client const&) = delete;

        // One frame of this client; a bad frame or header is logged and dropped.
        void receive(orv::pps::Attribute const& msg, orv::pps::Attribute const& dat);
        // Serialised into frames and written; failures are logged.
        void send(orv::qmt_proxy::MessageType::type type, std::string const& header, char const* payload,
                  std::size_t size);
        void print(std::ostream& out) const;

        ProxyServer& m_server;
        std::string m_clientId;
        std::string m_name;
        orv::qmt_proxy::Deserializer m_deserializer;
        Classes m_classes;
        bool m_hello = false;

    private:
        void prv_hello(orv::qmt_proxy::Message const& message);
        void prv_outbound(orv::qmt_proxy::Message const& message);
        void prv_qmtError(orv::qmt_proxy::Message const& message);
        void prv_respond(std::uint64_t id, std::string const& status);
    };

    // The most base64 text one client message may carry.
    static std::uint32_t const st_maximumDatSize = 262144;

    // Connects at once, or keeps retrying on a timer. Only processes whose credentials carry the
    // permissions' user or group are served.
    ProxyServer(orv::io::AsyncLoop& loop, core::QmtVazozizur& link, core::CmimeVazozizur& cmime,
                orv::pps::Path const& path, orv::os::Permissions const& permissions,
                orv::pps::ConnectionOptions const& options);
    ~ProxyServer() override;
    ProxyServer(ProxyServer const&) = delete;
    ProxyServer& operator=(ProxyServer const&) = delete;

    // A received ORV_IM element (as it arrived) to every client registered for its class.
    void sendOrvIm(unsigned char type, orv::qmt::Endpoint const& source, char const* payload, std::size_t size) const;
    // A received compressed-MIME message to every client registered for Cmime.
    void sendCmime(orv::qmt::MessageIn const& message) const;

    void setKeptSends(core::KeptSends* kept) { m_kept = kept; }

    // The class of an ORV_IM type code; 0 for none.
    static std::uint32_t classOf(unsigned char type);

    using orv::pps::ServerConnection::connected;
    using orv::pps::ServerConnection::setRetryDelay;
    std::map<std::string, std::unique_ptr<Client>> const& clients() const { return m_clients; }
    void print(std::ostream& out) const override;

private:
    friend class Client;
    void onClientConnected(orv::pps::RemoteProcess const& client) override;
    void onMessage(orv::pps::RemoteProcess const& sender, orv::pps::Attribute const& msg,
                   orv::pps::Attribute const& dat, orv::pps::Attribute const* id) override;
    void onClientDisconnected(orv::pps::RemoteProcess const& client) override;
    // Sends through the kept sends when there are any; false, sending nothing, for a request the
    // start sent again from what an earlier run kept (the client's "Queued" answer stands).
    bool prv_send(core::KeptSends::Kind kind, std::vector<std::string> const& pins, std::string const& payload,
                  core::KeptSends::Send const& send);

    core::QmtVazozizur& m_link;
    core::CmimeVazozizur& m_cmime;
    core::KeptSends* m_kept = nullptr;
    std::map<std::string, std::unique_ptr<Client>> m_clients;
    std::uint32_t m_uid;
    std::uint32_t m_gid;
};

std::ostream& operator<<(std::ostream& out, ProxyServer::Classes classes);
std::ostream& operator<<(std::ostream& out, ProxyServer const& server);
std::ostream& operator<<(std::ostream& out, ProxyServer::Client const& client);

}  // namespace pav::device

#endif
