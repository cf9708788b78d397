// The wmio transport service of zeld: transport sockets of the phone's processes (wmio.sock), and
// the connection to the network peer (platform/wmio/peer.h) that carries their datagrams.
#ifndef ZEL_ZELD_WMIO_SERVICE_H
#define ZEL_ZELD_WMIO_SERVICE_H

#include "platform/wmio/Outbox.h"
#include "platform/wmio/peer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zel::zeld {
class Acceptor;
class Poller;
}  // namespace zel::zeld
namespace zel::zeld::pps {
class Service;
}

namespace zel::zeld::wmio {

class Service {
public:
    // Most bytes waiting for the network peer; sends past it get the queue-full error.
    static constexpr std::size_t peerQueueByteLimit = 1 << 20;
    // A transport socket's receive buffer until its owner sets one: the bytes of received datagrams
    // it holds until they are answered; a datagram past it is not delivered.
    static constexpr std::size_t defaultReceiveBuffer = 131072;
    // Requests of one socket read per wake-up at most, so that one busy socket does not starve the rest.
    static constexpr int requestsPerWakeUp = 64;

    // Binds "wmio.sock" in the folder; throws std::runtime_error when it cannot.
    Service(Poller& poller, pps::Service& pps, std::string const& folder);
    ~Service();
    Service(Service const&) = delete;
    Service& operator=(Service const&) = delete;

private:
    struct Socket;
    struct Sent {
        int control;
        std::uint32_t id;
        bool report;
    };

    void prv_accept();
    void prv_request(int control);
    // Reads and handles one request; false once none waits or the socket is dropped.
    bool prv_takeRequest(int control);
    int prv_handle(Socket& socket, std::string const& packet, int const* fds, int fdCount);
    int prv_send(Socket& socket, std::string const& body);
    // Hands a received datagram to the socket's owner, in order, waiting in the daemon while its
    // end is full; false when the end is gone.
    bool prv_toOwner(Socket& socket, std::uint32_t id, std::string datagram);
    void prv_flushOwner(int control);
    // Hands a delivery report to the socket's owner, in order, waiting in the daemon while its
    // report end is full.
    void prv_toReports(Socket& socket, std::string record);
    void prv_flushReports(int control);
    void prv_unwatchOwner(Socket& socket);
    void prv_drop(int control);
    bool prv_connectPeer();
    // While the peer cannot be reached, a connect is tried again every second.
    void prv_retryPeer(bool armed);
    void prv_peerReadable();
    void prv_peerGone();
    void prv_fromPeer(zel::wmio::peer::Packet const& packet);
    // 0, the queue-full error (a datagram past the byte limit) or the not-connected error.
    void prv_bound(Socket const& socket);
    int prv_toPeer(zel::wmio::peer::Packet const& packet, bool datagram = false);
    void prv_flushPeer();
    // Sends the peer's queue refused, or datagrams a socket's full receive buffer had answered not
    // delivered, end: one line with their count.
    void prv_endPeerRefusals();
    void prv_endBufferRefusals(Socket& socket);
    // Reads the peer unless the queue toward it is past its limit; watches it drain while it holds any.
    void prv_watchPeer();
    bool prv_ended(int fd) const;
    void prv_status(std::string const& text);

    Poller& m_poller;
    pps::Service& m_pps;
    std::string m_socketPath;
    std::string m_peerPath;
    int m_listenFd = -1;
    std::unique_ptr<Acceptor> m_acceptor;
    int m_peerFd = -1;
    int m_peerRetryFd = -1;
    zel::wmio::Outbox m_peerQueue;
    // Answers hold the queue past its limit; the peer is not read meanwhile.
    bool m_peerQueuePast = false;
    // The times it went past its limit since it was last empty: the first is told, and the count
    // once it has drained.
    std::size_t m_peerQueueCrossings = 0;
    // Sends refused since the queue was last found full.
    std::size_t m_peerRefused = 0;
    std::uint32_t m_nextRef = 1;
    std::map<int, std::unique_ptr<Socket>> m_sockets;
    std::map<std::uint32_t, Sent> m_sent;
};

}  // namespace zel::zeld::wmio

#endif
