#include "platform/zeld/wmio/Service.h"

#include "platform/wmio/Outbox.h"
#include "platform/wmio/detail/control.h"
#include "platform/wmio/wmio.h"
#include "platform/zeld/Acceptor.h"
#include "platform/zeld/Poller.h"
#include "platform/zeld/listen.h"
#include "platform/zeld/pps/Service.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <stdexcept>

namespace zel::zeld::wmio {

namespace peer = zel::wmio::peer;
namespace detail = zel::wmio::detail;

namespace {

// What an owner's end had no room for yet, kept in order and sent as the end drains.
struct Waiting {
    zel::wmio::Outbox kept;
    bool watched = false;
};

// Sends the bytes on fd now, or keeps them behind what waits and has flush run as fd drains.
zel::wmio::Outbox::Sent handOut(Poller& poller, Waiting& waiting, int fd, std::string bytes, std::uint32_t tag,
                                Poller::Handler flush) {
    auto const sent = waiting.kept.send(fd, std::move(bytes), SIZE_MAX, tag);
    if (sent == zel::wmio::Outbox::Sent::kept && !waiting.watched) {
        poller.add(fd, POLLOUT, std::move(flush));
        waiting.watched = true;
    }
    return sent;
}

void unwatch(Poller& poller, Waiting& waiting, int fd) {
    if (waiting.watched) poller.remove(fd);
    waiting.watched = false;
    waiting.kept.take();
}

}  // namespace

struct Service::Socket {
    int control = -1;
    int data = -1;
    int reports = -1;
    std::string cid;
    std::string keyId;
    // Groups by their addr/qual items: the members' qual items (PINs).
    std::map<std::string, std::vector<std::string>> groups;
    // Received datagrams waiting for their answer: datagram id -> the peer's ref and the payload's
    // size, counted against the receive buffer.
    struct Unanswered {
        std::string ref;
        std::size_t bytes;
    };
    std::map<std::uint32_t, Unanswered> unanswered;
    std::size_t unansweredBytes = 0;
    std::size_t receiveBuffer = defaultReceiveBuffer;
    // Datagrams answered not delivered since the buffer was last found full.
    std::size_t refused = 0;
    // Datagrams for the owner's end, tagged with their ids.
    Waiting toData;
    // Delivery reports for its report end: the transport sends each report once.
    Waiting toReports;
    std::uint32_t nextId = 1;

    ~Socket() {
        for (int fd : {control, data, reports})
            if (fd >= 0) ::close(fd);
    }
};

namespace {

bool bindAddress(sockaddr_un& address, std::string const& path) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

std::string text(char const* item) { return item ? item : ""; }

std::string groupKey(std::string const& block) {
    auto const* bytes = reinterpret_cast<unsigned char const*>(block.data());
    auto length = std::uint32_t(block.size());
    return text(sockaddr_qmt_addr(bytes, length)) + "/" + text(sockaddr_qmt_qual(bytes, length));
}

bool validBlock(std::string const& block) {
    return block.size() > zel::wmio::addressHeaderLength && std::size_t(std::uint8_t(block[0])) == block.size() &&
           std::uint8_t(block[1]) == zel::wmio::familyQmt;
}

}  // namespace

Service::Service(Poller& poller, pps::Service& pps, std::string const& folder)
    : m_poller(poller), m_pps(pps), m_socketPath(folder + "/" + zel::wmio::socketName) {
    if (char const* path = std::getenv(peer::environmentName)) m_peerPath = path;
    m_listenFd = listenSeqpacket(m_socketPath, 128);
    std::uint32_t const refusal = EMFILE;
    m_acceptor =
        std::make_unique<Acceptor>(m_listenFd, std::string(reinterpret_cast<char const*>(&refusal), sizeof refusal));
    m_poller.add(m_listenFd, POLLIN, [this](short) { prv_accept(); });
    if (!m_peerPath.empty()) {
        m_peerRetryFd = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
        if (m_peerRetryFd < 0) throw std::runtime_error(std::string("timerfd: ") + std::strerror(errno));
        m_poller.add(m_peerRetryFd, POLLIN, [this](short) {
            std::uint64_t expirations;
            while (::read(m_peerRetryFd, &expirations, sizeof expirations) > 0) {
            }
            if (m_peerFd < 0) prv_connectPeer();
        });
    }
    if (!prv_connectPeer()) prv_status(peer::disconnectedText);
}

Service::~Service() {
    m_poller.remove(m_listenFd);
    for (auto const& [fd, socket] : m_sockets) m_poller.remove(fd);
    m_sockets.clear();
    if (m_peerFd >= 0) {
        m_poller.remove(m_peerFd);
        ::close(m_peerFd);
    }
    if (m_peerRetryFd >= 0) {
        m_poller.remove(m_peerRetryFd);
        ::close(m_peerRetryFd);
    }
    ::close(m_listenFd);
    ::unlink(m_socketPath.c_str());
}

void Service::prv_status(std::string const& value) { m_pps.publish(peer::statusPath, "rcp_status::" + value + "\n"); }

void Service::prv_accept() {
    for (int fd = m_acceptor->next(); fd >= 0; fd = m_acceptor->next()) {
        auto socket = std::make_unique<Socket>();
        socket->control = fd;
        m_sockets[fd] = std::move(socket);
        m_poller.add(fd, POLLIN, [this, fd](short) { prv_request(fd); });
    }
}

void Service::prv_request(int control) {
    for (int n = 0; n < requestsPerWakeUp && prv_takeRequest(control); ++n) {
    }
}

bool Service::prv_takeRequest(int control) {
    auto it = m_sockets.find(control);
    if (it == m_sockets.end()) return false;
    // Room for the largest request: a datagram with its address block.
    static char buffer[1 + 4 + zel::wmio::maxAddressLength + zel::wmio::maxDatagramSize + 1];
    iovec vector{buffer, sizeof buffer};
    char space[CMSG_SPACE(2 * sizeof(int))];
    msghdr message{};
    message.msg_iov = &vector;
    message.msg_iovlen = 1;
    message.msg_control = space;
    message.msg_controllen = sizeof space;
    ssize_t n = ::recvmsg(control, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC | MSG_TRUNC);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return false;
    int fds[2] = {-1, -1};
    int fdCount = 0;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) continue;
        int count = int((header->cmsg_len - CMSG_LEN(0)) / sizeof(int));
        for (int i = 0; i < count; ++i) {
            int fd;
            std::memcpy(&fd, CMSG_DATA(header) + i * sizeof(int), sizeof fd);
            ::fcntl(fd, F_SETFL, O_NONBLOCK);
            if (fdCount < 2)
                fds[fdCount++] = fd;
            else
                ::close(fd);
        }
    }
    if (n < 0 || (n == 0 && prv_ended(control))) {
        for (int i = 0; i < fdCount; ++i) ::close(fds[i]);
        prv_drop(control);
        return false;
    }
    // A request is one packet: an empty one or one cut by the buffer is refused whole.
    bool const answered = n == 0 || buffer[0] != detail::opAccept;
    int code;
    if (n == 0 || std::size_t(n) > sizeof buffer - 1 || (message.msg_flags & MSG_TRUNC)) {
        for (int i = 0; i < fdCount; ++i) ::close(fds[i]);
        code = n == 0 ? EINVAL : EMSGSIZE;
        std::cerr << "zeld: wmio: refusing "
                  << (n == 0 ? "an empty request" : "a request of " + std::to_string(n) + " bytes") << ": "
                  << std::strerror(code) << std::endl;
    } else {
        code = prv_handle(*it->second, std::string(buffer, std::size_t(n)), fds, fdCount);
    }
    if (!answered) {
        // Its owner checked the answer before sending it; one that still fails here (the network peer's
        // queue refused it) drops the socket, as its owner would on the error: it opens a new one.
        if (code == 0 || code == zel::wmio::errorNotOutstanding) return true;
        std::cerr << "zeld: wmio: dropping a socket whose answer failed: " << std::strerror(code) << std::endl;
        prv_drop(control);
        return false;
    }
    std::uint32_t answer = std::uint32_t(code);
    ::send(control, &answer, sizeof answer, MSG_DONTWAIT | MSG_NOSIGNAL);
    return true;
}

int Service::prv_handle(Socket& socket, std::string const& packet, int const* fds, int fdCount) {
    char const op = packet[0];
    std::string const body = packet.substr(1);
    if (op == detail::opOpen) {
        if (fdCount != 2 || socket.data >= 0) {
            for (int i = 0; i < fdCount; ++i) ::close(fds[i]);
            return EINVAL;
        }
        socket.data = fds[0];
        socket.reports = fds[1];
        if (m_peerFd < 0) prv_connectPeer();
        return 0;
    }
    for (int i = 0; i < fdCount; ++i) ::close(fds[i]);
    if (socket.data < 0) return EBADF;
    switch (op) {
    case detail::opBind: {
        if (!validBlock(body)) return EINVAL;
        char const* cid =
            sockaddr_qmt_cid(reinterpret_cast<unsigned char const*>(body.data()), std::uint32_t(body.size()));
        if (!cid || !*cid) return EINVAL;
        socket.cid = cid;
        prv_bound(socket);
        return 0;
    }
    case detail::opSend: return prv_send(socket, body);
    case detail::opKeyId: socket.keyId = body; return 0;
    case detail::opCreateGroup:
        if (!validBlock(body)) return EINVAL;
        socket.groups[groupKey(body)];
        return 0;
    case detail::opDeleteGroup:
        if (!validBlock(body)) return EINVAL;
        return socket.groups.erase(groupKey(body)) ? 0 : zel::wmio::errorNoGroup;
    case detail::opAddToGroup: {
        std::uint32_t groupLength, memberLength;
        if (!detail::readUint32(body, 0, groupLength) || !detail::readUint32(body, 4, memberLength) ||
            body.size() != 8 + std::size_t(groupLength) + memberLength)
            return EINVAL;
        std::string group = body.substr(8, groupLength);
        std::string member = body.substr(8 + groupLength);
        if (!validBlock(group) || !validBlock(member)) return EINVAL;
        auto it = socket.groups.find(groupKey(group));
        if (it == socket.groups.end()) return zel::wmio::errorNoGroup;
        char const* pin = sockaddr_qmt_qual(reinterpret_cast<unsigned char const*>(member.data()), memberLength);
        if (!pin || !*pin) return EINVAL;
        it->second.push_back(pin);
        return 0;
    }
    case detail::opAccept: {
        std::uint32_t id, status;
        if (!detail::readUint32(body, 0, id) || !detail::readUint32(body, 4, status)) return EINVAL;
        if (status != std::uint32_t(zel::wmio::acceptDelivered) &&
            status != std::uint32_t(zel::wmio::acceptNotDelivered))
            return EINVAL;
        auto it = socket.unanswered.find(id);
        if (it == socket.unanswered.end()) return zel::wmio::errorNotOutstanding;
        peer::Packet answer{
            "answer",
            {{"ref", it->second.ref},
             {"result", status == std::uint32_t(zel::wmio::acceptDelivered) ? "delivered" : "notdelivered"}},
            {}};
        socket.unansweredBytes -= it->second.bytes;
        socket.unanswered.erase(it);
        return prv_toPeer(answer);
    }
    case detail::opReceiveBuffer: {
        std::uint32_t size;
        if (body.size() != 4 || !detail::readUint32(body, 0, size)) return EINVAL;
        socket.receiveBuffer = size;
        if (!socket.cid.empty()) prv_bound(socket);
        return 0;
    }
    default: return EINVAL;
    }
}

int Service::prv_send(Socket& socket, std::string const& body) {
    std::uint32_t length;
    if (!detail::readUint32(body, 0, length) || body.size() < 4 + std::size_t(length)) return EINVAL;
    std::string const block = body.substr(4, length);
    if (!validBlock(block)) return EINVAL;
    if (socket.cid.empty()) return zel::wmio::errorNoService;
    if (body.size() - 4 - length > zel::wmio::maxDatagramSize) {
        std::cerr << "zeld: wmio: refusing a datagram of " << body.size() - 4 - length << " bytes, over "
                  << zel::wmio::maxDatagramSize << std::endl;
        return EMSGSIZE;
    }
    auto const* bytes = reinterpret_cast<unsigned char const*>(block.data());
    std::uint32_t id;
    std::memcpy(&id, bytes + 4, 4);
    std::uint8_t const flags = bytes[3];
    std::string to;
    if (flags & 1) {
        auto it = socket.groups.find(groupKey(block));
        if (it == socket.groups.end()) return zel::wmio::errorNoGroup;
        for (auto const& pin : it->second) to += (to.empty() ? "" : ",") + pin;
    } else {
        to = text(sockaddr_qmt_qual(bytes, length));
    }
    if (m_peerFd < 0 && !prv_connectPeer()) return zel::wmio::errorNotConnected;
    bool const report = flags & 2;
    std::uint32_t const ref = m_nextRef++;
    peer::Packet packet{"send",
                        {{"ref", std::to_string(ref)},
                         {"cid", socket.cid},
                         {"addr", text(sockaddr_qmt_addr(bytes, length))},
                         {"to", to},
                         {"key", socket.keyId},
                         {"report", report ? "1" : "0"}},
                        body.substr(4 + length)};
    if (int code = prv_toPeer(packet, true)) return code;
    if (report) m_sent[ref] = Sent{socket.control, id, true};
    return 0;
}

void Service::prv_drop(int control) {
    auto it = m_sockets.find(control);
    if (it == m_sockets.end()) return;
    m_poller.remove(control);
    for (auto sent = m_sent.begin(); sent != m_sent.end();)
        sent = sent->second.control == control ? m_sent.erase(sent) : std::next(sent);
    prv_unwatchOwner(*it->second);
    prv_endBufferRefusals(*it->second);
    // Datagrams that were never answered count as not delivered.
    for (auto const& [id, unanswered] : it->second->unanswered)
        prv_toPeer({"answer", {{"ref", unanswered.ref}, {"result", "notdelivered"}}, {}});
    m_sockets.erase(it);
}

bool Service::prv_connectPeer() {
    if (m_peerPath.empty()) return false;
    sockaddr_un address;
    if (!bindAddress(address, m_peerPath)) return false;
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // A peer that is not there yet, or whose backlog is full (EAGAIN), is tried again later.
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0) {
        ::close(fd);
        fd = -1;
    }
    prv_retryPeer(fd < 0);
    if (fd < 0) return false;
    m_peerFd = fd;
    m_poller.add(fd, POLLIN, [this](short revents) {
        if (revents & POLLOUT) prv_flushPeer();
        if (m_peerFd >= 0 && (revents & (POLLIN | POLLHUP | POLLERR))) prv_peerReadable();
    });
    char const* pin = std::getenv(peer::pinEnvironmentName);
    prv_toPeer({"hello", {{"pin", pin ? pin : ""}}, {}});
    // Sockets bound before the peer was reached take its datagrams as well.
    for (auto const& [fd, socket] : m_sockets)
        if (!socket->cid.empty()) prv_bound(*socket);
    std::cerr << "zeld: wmio: connected to the network peer " << m_peerPath << std::endl;
    prv_status(peer::connectedText);
    return true;
}

// The network hears at once that the phone takes datagrams of the content type again, and how many
// bytes of them it holds unanswered: what waits for the phone goes out now, not at a retry.
void Service::prv_bound(Socket const& socket) {
    if (m_peerFd < 0) return;
    prv_toPeer({"bound", {{"cid", socket.cid}, {"buffer", std::to_string(socket.receiveBuffer)}}, {}});
}

int Service::prv_toPeer(peer::Packet const& packet, bool datagram) {
    if (m_peerFd < 0) return zel::wmio::errorNotConnected;
    // Never blocking: a peer that stops reading fills the queue, and senders are told it is full.
    // The daemon's own packets are small; they pass the limit up to twice. An answer is owed to the
    // peer, which offers its datagram again only on one: it always waits in the queue, which the
    // datagrams the peer delivers (as many as their answers) bound.
    std::size_t const limit = datagram                  ? peerQueueByteLimit
                              : packet.verb == "answer" ? std::numeric_limits<std::size_t>::max()
                                                        : 2 * peerQueueByteLimit;
    zel::wmio::Outbox::Sent const sent = m_peerQueue.send(m_peerFd, peer::encode(packet), limit);
    if (datagram && (sent == zel::wmio::Outbox::Sent::now || sent == zel::wmio::Outbox::Sent::kept))
        prv_endPeerRefusals();
    switch (sent) {
    case zel::wmio::Outbox::Sent::now: return 0;
    case zel::wmio::Outbox::Sent::kept:
        if (!m_peerQueuePast && m_peerQueue.bytes() > peerQueueByteLimit) {
            m_peerQueuePast = true;
            // Said once until the queue has drained, however often it goes under and past again.
            if (m_peerQueueCrossings++ == 0)
                std::cerr << "zeld: wmio: the queue toward the network peer is past its limit (" << m_peerQueue.bytes()
                          << " bytes); answers wait in it, and nothing more is read from the peer until it is under"
                          << std::endl;
        }
        prv_watchPeer();
        return 0;
    case zel::wmio::Outbox::Sent::full:
        // Its sender is told, and sends it again: one line when the refusals begin, one when they end.
        if (m_peerRefused++ == 0)
            std::cerr << "zeld: wmio: the queue toward the network peer is full (" << m_peerQueue.bytes()
                      << " bytes); refusing sends until it takes them again, first a " << packet.verb << std::endl;
        return zel::wmio::errorQueueFull;
    case zel::wmio::Outbox::Sent::failed: break;
    }
    return zel::wmio::errorNotConnected;
}

void Service::prv_endPeerRefusals() {
    if (m_peerRefused == 0) return;
    std::cerr << "zeld: wmio: the queue toward the network peer takes sends again, after refusing " << m_peerRefused
              << std::endl;
    m_peerRefused = 0;
}

void Service::prv_endBufferRefusals(Socket& socket) {
    if (socket.refused == 0) return;
    std::cerr << "zeld: wmio: the receive buffer of a socket of content type " << socket.cid
              << " takes datagrams again, after answering " << socket.refused << " not delivered" << std::endl;
    socket.refused = 0;
}

void Service::prv_flushPeer() {
    // A peer that failed is dropped by the hang-up that follows.
    m_peerQueue.flush(m_peerFd);
    if (m_peerQueue.bytes() <= peerQueueByteLimit) m_peerQueuePast = false;
    if (m_peerQueue.empty() && m_peerQueueCrossings > 0) {
        std::cerr << "zeld: wmio: the queue toward the network peer has drained; it went past its limit "
                  << m_peerQueueCrossings << (m_peerQueueCrossings == 1 ? " time" : " times") << " since it filled"
                  << std::endl;
        m_peerQueueCrossings = 0;
    }
    prv_watchPeer();
}

// A peer that does not read is not read either while the queue toward it is past its limit: each
// datagram it delivers owes it an answer, which would wait in the queue without bound. What it
// sends meanwhile waits in its own queue, and the phone's datagrams are refused as the queue is full.
void Service::prv_watchPeer() {
    short const events = short((m_peerQueuePast ? 0 : POLLIN) | (m_peerQueue.empty() ? 0 : POLLOUT));
    m_poller.setEvents(m_peerFd, events);
}

bool Service::prv_ended(int fd) const {
    // An empty request and the end of the connection both read as 0 bytes; the end is the one with
    // the other side shut and nothing left to read.
    pollfd p{fd, POLLIN | POLLRDHUP, 0};
    if (::poll(&p, 1, 0) != 1 || !(p.revents & (POLLRDHUP | POLLHUP | POLLERR))) return false;
    int queued = 0;
    return ::ioctl(fd, SIOCINQ, &queued) != 0 || queued == 0;
}

void Service::prv_retryPeer(bool armed) {
    if (m_peerRetryFd < 0) return;
    itimerspec every{};
    if (armed) every.it_interval.tv_sec = every.it_value.tv_sec = 1;
    ::timerfd_settime(m_peerRetryFd, 0, &every, nullptr);
}

void Service::prv_peerReadable() {
    static char buffer[65536 + 4096];
    ssize_t n = ::recv(m_peerFd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n <= 0) {
        prv_peerGone();
        return;
    }
    peer::Packet packet;
    if (!peer::decode(std::string(buffer, std::size_t(n)), packet)) {
        std::cerr << "zeld: wmio: ignoring a packet of the peer that does not parse" << std::endl;
        return;
    }
    prv_fromPeer(packet);
}

void Service::prv_peerGone() {
    std::cerr << "zeld: wmio: the network peer went away" << std::endl;
    m_poller.remove(m_peerFd);
    ::close(m_peerFd);
    m_peerFd = -1;
    m_peerQueue.take();
    m_peerQueueCrossings = 0;
    prv_endPeerRefusals();
    m_sent.clear();
    prv_status(peer::disconnectedText);
    prv_retryPeer(true);
    // Every socket is dropped so that its owner re-opens it.
    std::vector<int> controls;
    for (auto const& [fd, socket] : m_sockets) controls.push_back(fd);
    for (int fd : controls) {
        m_poller.remove(fd);
        prv_unwatchOwner(*m_sockets[fd]);
        m_sockets.erase(fd);
    }
}

void Service::prv_fromPeer(peer::Packet const& packet) {
    if (packet.verb == "status") {
        prv_status(packet.field("rcp"));
        return;
    }
    if (packet.verb == "report") {
        auto it = m_sent.find(std::uint32_t(std::strtoul(packet.field("ref").c_str(), nullptr, 10)));
        if (it == m_sent.end()) return;
        Sent const sent = it->second;
        std::uint32_t const status = std::uint32_t(std::strtoul(packet.field("status").c_str(), nullptr, 10));
        // An acknowledgement may be followed by the final report.
        if (status != zel::wmio::statusAcked) m_sent.erase(it);
        auto socket = m_sockets.find(sent.control);
        if (socket == m_sockets.end()) return;
        std::string record;
        detail::appendUint32(record, sent.id);
        detail::appendUint32(record, status);
        detail::appendUint32(record, std::uint32_t(std::strtol(packet.field("error").c_str(), nullptr, 10)));
        record += packet.payload;
        prv_toReports(*socket->second, std::move(record));
        return;
    }
    if (packet.verb != "deliver") return;
    std::string const ref = packet.field("ref");
    std::string const cid = packet.field("cid");
    Socket* target = nullptr;
    for (auto const& [fd, socket] : m_sockets)
        if (socket->cid == cid && socket->data >= 0) target = socket.get();  // the latest bound socket
    if (!target) {
        prv_toPeer({"answer", {{"ref", ref}, {"result", "notdelivered"}}, {}});
        return;
    }
    std::string const addr = packet.field("addr");
    std::string const qual = packet.field("qual");
    std::uint32_t length = 0;
    unsigned char* block = make_sockaddr_qmt_x(&length, cid.c_str(), cid.size(), addr.empty() ? nullptr : addr.c_str(),
                                               addr.size(), qual.empty() ? nullptr : qual.c_str(), qual.size());
    if (!block) {
        prv_toPeer({"answer", {{"ref", ref}, {"result", "notdelivered"}}, {}});
        return;
    }
    // A full receive buffer takes nothing more until its owner answers what it holds; the network
    // keeps what it was not delivered and offers it again.
    if (target->unansweredBytes + packet.payload.size() > target->receiveBuffer) {
        free_sockaddr_qmt(block);
        if (target->refused++ == 0)
            std::cerr << "zeld: wmio: the receive buffer of a socket of content type " << cid << " is full ("
                      << target->unansweredBytes << " of " << target->receiveBuffer
                      << " bytes unanswered); answering datagrams not delivered until its owner answers some"
                      << std::endl;
        prv_toPeer({"answer", {{"ref", ref}, {"result", "notdelivered"}}, {}});
        return;
    }
    prv_endBufferRefusals(*target);
    std::uint32_t const id = target->nextId++;
    std::memcpy(block + 4, &id, 4);
    std::string datagram;
    detail::appendUint32(datagram, length);
    datagram.append(reinterpret_cast<char const*>(block), length);
    free_sockaddr_qmt(block);
    datagram += packet.payload;
    if (!prv_toOwner(*target, id, std::move(datagram))) {
        prv_toPeer({"answer", {{"ref", ref}, {"result", "notdelivered"}}, {}});
        return;
    }
    target->unanswered[id] = Socket::Unanswered{ref, packet.payload.size()};
    target->unansweredBytes += packet.payload.size();
}

bool Service::prv_toOwner(Socket& socket, std::uint32_t id, std::string datagram) {
    // The receive buffer bounds what waits.
    int const control = socket.control;
    return handOut(m_poller, socket.toData, socket.data, std::move(datagram), id,
                   [this, control](short) { prv_flushOwner(control); }) != zel::wmio::Outbox::Sent::failed;
}

void Service::prv_flushOwner(int control) {
    auto it = m_sockets.find(control);
    if (it == m_sockets.end()) return;
    Socket& socket = *it->second;
    zel::wmio::Outbox::Flushed const flushed = socket.toData.kept.flush(socket.data);
    if (flushed == zel::wmio::Outbox::Flushed::waiting) return;
    if (flushed == zel::wmio::Outbox::Flushed::failed) {
        // The owner's end is gone: what waited for it is not delivered.
        for (auto const& waiting : socket.toData.kept.take()) {
            auto const unanswered = socket.unanswered.find(waiting.tag);
            if (unanswered == socket.unanswered.end()) continue;
            prv_toPeer({"answer", {{"ref", unanswered->second.ref}, {"result", "notdelivered"}}, {}});
            socket.unansweredBytes -= unanswered->second.bytes;
            socket.unanswered.erase(unanswered);
        }
    }
    unwatch(m_poller, socket.toData, socket.data);
}

void Service::prv_unwatchOwner(Socket& socket) {
    unwatch(m_poller, socket.toData, socket.data);
    unwatch(m_poller, socket.toReports, socket.reports);
}

void Service::prv_toReports(Socket& socket, std::string record) {
    // Reports are bounded by the datagrams sent with one wanted.
    int const control = socket.control;
    if (handOut(m_poller, socket.toReports, socket.reports, std::move(record), 0,
                [this, control](short) { prv_flushReports(control); }) == zel::wmio::Outbox::Sent::failed)
        std::cerr << "zeld: wmio: a delivery report for a socket whose owner is gone is dropped" << std::endl;
}

void Service::prv_flushReports(int control) {
    auto it = m_sockets.find(control);
    if (it == m_sockets.end()) return;
    Socket& socket = *it->second;
    // All went out, or the owner's end is gone and nobody waits for the rest.
    if (socket.toReports.kept.flush(socket.reports) != zel::wmio::Outbox::Flushed::waiting)
        unwatch(m_poller, socket.toReports, socket.reports);
}

}  // namespace zel::zeld::wmio
