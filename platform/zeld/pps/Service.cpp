#include "platform/zeld/pps/Service.h"

#include "platform/pps/client.h"
#include "platform/zeld/Acceptor.h"
#include "platform/zeld/Poller.h"
#include "platform/zeld/pps/Object.h"
#include "platform/zeld/pps/OpenRequest.h"
#include "platform/zeld/pps/Peer.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace zel::zeld::pps {

namespace {

std::string systemText(std::string const& what) { return what + ": " + std::strerror(errno); }

// A client held back is not read.
short readEvents(Peer const& peer) { return peer.m_held.empty() ? POLLIN : 0; }

void credentials(Peer& peer) {
    ucred cred{};
    socklen_t length = sizeof cred;
    if (getsockopt(peer.m_fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0) {
        peer.m_pid = cred.pid;
        peer.m_uid = cred.uid;
        peer.m_groups.push_back(cred.gid);
    }
    gid_t groups[256];
    length = sizeof groups;
    if (getsockopt(peer.m_fd, SOL_SOCKET, SO_PEERGROUPS, groups, &length) == 0) {
        for (std::size_t i = 0; i < length / sizeof(gid_t); ++i)
            if (peer.m_groups.empty() || groups[i] != peer.m_groups.front()) peer.m_groups.push_back(groups[i]);
    }
}

KeptFrames::Writer writerOf(Peer const& client) {
    return KeptFrames::Writer{client.m_clientId, client.m_pid, client.m_uid, client.m_groups};
}

// Splits off the first line when it is an object line ("@..." with an optional mark before "@").
std::string withoutObjectLine(std::string const& frame, std::string* objectLine = nullptr) {
    bool object = !frame.empty() && (frame[0] == '@' || (frame.size() > 1 && frame[1] == '@'));
    if (!object) return frame;
    auto eol = frame.find('\n');
    if (objectLine) *objectLine = frame.substr(0, eol);
    return eol == std::string::npos ? std::string() : frame.substr(eol + 1);
}

// The path of an open request as the log shows it: quoted, printable and short.
std::string requestedPath(std::string const& packet) {
    std::string::size_type const from = packet.find('\n');
    std::string path = from == std::string::npos ? std::string() : packet.substr(from + 1);
    path = path.substr(0, path.find('\n'));
    std::size_t const shown = 200;
    bool const cut = path.size() > shown;
    path.resize(std::min(path.size(), shown));
    for (char& c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return "\"" + path + (cut ? "...\"" : "\"");
}

}  // namespace

Service::Service(Poller& poller, std::string const& folder)
    : m_poller(poller), m_socketPath(folder + "/" + zel::pps::socketName) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (m_socketPath.size() >= sizeof address.sun_path)
        throw std::runtime_error("socket path too long: " + m_socketPath);
    std::memcpy(address.sun_path, m_socketPath.c_str(), m_socketPath.size() + 1);

    m_listenFd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listenFd < 0) throw std::runtime_error(systemText("socket"));
    // A socket file left by a daemon that died is replaced; a live daemon is not.
    if (::connect(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        ::close(m_listenFd);
        throw std::runtime_error("another zeld serves " + m_socketPath);
    }
    ::close(m_listenFd);
    ::unlink(m_socketPath.c_str());
    m_listenFd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listenFd < 0) throw std::runtime_error(systemText("socket"));
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 ||
        ::listen(m_listenFd, 128) < 0) {
        std::string text = systemText("bind " + m_socketPath);
        ::close(m_listenFd);
        throw std::runtime_error(text);
    }
    m_acceptor = std::make_unique<Acceptor>(m_listenFd, std::to_string(EMFILE));
    m_poller.add(m_listenFd, POLLIN, [this](short) { prv_accept(); });
}

Service::~Service() {
    m_poller.remove(m_listenFd);
    for (auto const& [fd, peer] : m_peers) m_poller.remove(fd);
    m_peers.clear();
    ::close(m_listenFd);
    ::unlink(m_socketPath.c_str());
}

int Service::adopt() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) < 0) return -1;
    int const fd = ends[0];
    auto peer = std::make_unique<Peer>(fd);
    credentials(*peer);
    m_peers[fd] = std::move(peer);
    m_poller.add(fd, POLLIN, [this, fd](short revents) { prv_handle(fd, revents); });
    return ends[1];
}

void Service::killServerOn(std::string path, unsigned count, std::string text) {
    m_kill = Kill{std::move(path), count, std::move(text)};
}

void Service::prv_accept() {
    for (int fd = m_acceptor->next(); fd >= 0; fd = m_acceptor->next()) {
        auto peer = std::make_unique<Peer>(fd);
        credentials(*peer);
        m_peers[fd] = std::move(peer);
        m_poller.add(fd, POLLIN, [this, fd](short revents) { prv_handle(fd, revents); });
    }
}

void Service::prv_handle(int fd, short revents) {
    auto it = m_peers.find(fd);
    if (it == m_peers.end()) return;
    Peer& peer = *it->second;
    if (revents & POLLOUT) prv_flush(peer);
    if (revents & POLLIN) {
        prv_receive(peer);
        return;
    }
    if (revents & (POLLHUP | POLLERR | POLLNVAL)) {
        // A client held back that hung up is read to its end once its frames are taken.
        if (!peer.m_held.empty()) {
            m_poller.remove(fd);
            return;
        }
        prv_drop(fd);
    }
}

bool Service::prv_ended(Peer const& peer) const {
    // An empty frame and the end of the connection both read as 0 bytes; the end is the one with
    // the peer's side shut and nothing left to read.
    pollfd p{peer.m_fd, POLLIN | POLLRDHUP, 0};
    if (::poll(&p, 1, 0) != 1 || !(p.revents & (POLLRDHUP | POLLHUP | POLLERR))) return false;
    int queued = 0;
    return ::ioctl(peer.m_fd, SIOCINQ, &queued) != 0 || queued == 0;
}

// A few frames per turn, read with one call (a busy writer does not starve the others); false when
// the peer is gone.
bool Service::prv_receive(Peer& peer) {
    constexpr unsigned batch = 16;
    static char buffers[batch][zel::pps::maxFrameSize + 1];
    static iovec vectors[batch];
    static mmsghdr headers[batch];
    for (unsigned i = 0; i < batch; ++i) {
        vectors[i] = iovec{buffers[i], sizeof buffers[i]};
        headers[i] = mmsghdr{};
        headers[i].msg_hdr.msg_iov = &vectors[i];
        headers[i].msg_hdr.msg_iovlen = 1;
    }
    int const fd = peer.m_fd;
    int count = ::recvmmsg(fd, headers, batch, MSG_DONTWAIT | MSG_TRUNC, nullptr);
    // A writer that closes without reading what it was sent resets the connection; the reset is
    // reported once, ahead of the frames it wrote before closing, which are still to be read.
    if (count < 0 && errno == ECONNRESET) count = ::recvmmsg(fd, headers, batch, MSG_DONTWAIT | MSG_TRUNC, nullptr);
    if (count < 0) {
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) prv_drop(fd);
        return false;
    }
    // After the end, every further packet reads as 0 bytes: a 0 followed by a packet with bytes is
    // an empty frame.
    int lastWithBytes = -1;
    for (int i = 0; i < count; ++i)
        if (headers[i].msg_len > 0) lastWithBytes = i;
    for (int i = 0; i < count; ++i) {
        if (!prv_packet(peer, buffers[i], ssize_t(headers[i].msg_len), i > lastWithBytes)) return false;
        auto it = m_peers.find(fd);
        if (it == m_peers.end() || it->second.get() != &peer) return false;
    }
    // A client held back has caught up once a read takes all it had written: a short read, or a
    // full one that left its socket empty (no read may follow it).
    int queued = 0;
    if (peer.m_held.empty() && peer.m_heldBack > 0 &&
        (count < int(batch) || (::ioctl(peer.m_fd, SIOCINQ, &queued) == 0 && queued == 0)))
        prv_endWait(peer, false);
    return true;
}

// One received packet of n bytes (its real length, even when it did not fit); false when the peer is
// gone. mayEnd: no packet with bytes follows it in what was read.
bool Service::prv_packet(Peer& peer, char const* buffer, ssize_t n, bool mayEnd) {
    if (n == 0 && mayEnd && prv_ended(peer)) {
        // Its end comes after its held frames: it is read again once they are taken.
        if (peer.m_held.empty()) prv_drop(peer.m_fd);
        return false;
    }
    // One frame is one packet: refused whole, never cut, and the connection stays.
    bool const opening = peer.m_role == Peer::Role::Opening;
    if (n == 0) {
        prv_refuse(peer, EINVAL, "an empty frame");
        return !opening;
    }
    if (std::size_t(n) > zel::pps::maxFrameSize) {
        prv_refuse(peer, peer.m_role == Peer::Role::Opening ? ENAMETOOLONG : EFBIG,
                   "a frame of " + std::to_string(n) + " bytes, over " + std::to_string(zel::pps::maxFrameSize));
        return !opening;
    }
    if (void const* nul = std::memchr(buffer, '\0', std::size_t(n))) {
        prv_refuse(peer, EINVAL,
                   "a frame with a NUL byte at offset " + std::to_string(static_cast<char const*>(nul) - buffer));
        return !opening;
    }
    std::string packet(buffer, std::size_t(n));
    if (peer.m_role != Peer::Role::Opening) {
        prv_written(peer, packet);
        return true;
    }
    OpenRequest request;
    if (std::string const error = parseOpenRequest(packet, request); !error.empty()) {
        prv_refuse(peer, EINVAL, "an open of " + requestedPath(packet) + ", " + error);
        return false;
    }
    int code = prv_open(peer, request);
    std::string answer = std::to_string(code);
    ::send(peer.m_fd, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (code != 0) {
        prv_drop(peer.m_fd);
        return false;
    }
    prv_attach(peer, *peer.m_object, request);
    return true;
}

void Service::prv_refuse(Peer& peer, int code, std::string const& why) {
    std::cerr << "zeld: refusing " << why << " on " << (peer.m_object ? peer.m_object->path() : "an open request")
              << " (pid " << peer.m_pid << "): " << std::strerror(code) << std::endl;
    prv_tellRefused(peer, code);
}

void Service::prv_tellRefused(Peer& peer, int code) {
    // Before the open, the refusal is the open's answer.
    if (peer.m_role == Peer::Role::Opening) {
        std::string answer = std::to_string(code);
        ::send(peer.m_fd, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        prv_drop(peer.m_fd);
        return;
    }
    prv_send(peer, zel::pps::refusalNotice(peer.m_object->name(), code));
}

int Service::prv_open(Peer& peer, OpenRequest const& request) {
    int access = request.flags & O_ACCMODE;
    peer.m_read = access == O_RDONLY || access == O_RDWR;
    peer.m_write = access == O_WRONLY || access == O_RDWR;
    auto it = m_objects.find(request.path);
    Object* object;
    if (it == m_objects.end()) {
        if (!(request.flags & O_CREAT)) return ENOENT;
        gid_t gid = peer.m_groups.empty() ? 0 : peer.m_groups.front();
        auto created = std::make_unique<Object>(request.path, request.mode, peer.m_uid, gid);
        object = created.get();
        m_objects[request.path] = std::move(created);
    } else {
        object = it->second.get();
        if ((request.flags & O_CREAT) && (request.flags & O_EXCL)) return EEXIST;
        if (!object->allows(peer.m_uid, peer.m_groups, peer.m_read, peer.m_write)) return EACCES;
    }
    if (request.server) {
        if (!peer.m_write) return EACCES;
        if (object->m_server) return EBUSY;
    }
    peer.m_object = object;
    peer.m_delta = request.delta;
    peer.m_cred = request.cred;
    peer.m_keeps = request.server && (request.flags & zel::pps::keepUntilHandled);
    peer.m_backlog = request.backlog ? request.backlog : defaultBacklog;
    return 0;
}

void Service::prv_attach(Peer& peer, Object& object, OpenRequest const& request) {
    if (request.server) {
        peer.m_role = Peer::Role::Server;
        object.m_serverMode = true;
        object.m_server = &peer;
        object.m_keeps = peer.m_keeps;
        object.m_announced.clear();
        // The server hears of each client, and each client that is already there of the server;
        // then it gets the frames the last server left (what a client wrote while no server was
        // attached reached nobody, unless that server kept frames).
        for (Peer* client : object.m_peers) {
            if (client->m_role != Peer::Role::Client) continue;
            prv_send(peer, prv_announcement(object, writerOf(*client)));
            object.m_announced.insert(client->m_clientId);
            prv_send(*client, "+@" + object.name() + "\n");
        }
        prv_give(object);
        // Clients held back for the last server's frames may have room with this one.
        prv_release(object);
        return;
    }
    object.m_peers.push_back(&peer);
    if (object.m_serverMode) {
        peer.m_role = Peer::Role::Client;
        peer.m_clientId = std::to_string(m_nextClientId++);
        if (object.m_server) {
            prv_send(*object.m_server, prv_announcement(object, writerOf(peer)));
            object.m_announced.insert(peer.m_clientId);
        }
        return;
    }
    peer.m_role = Peer::Role::Plain;
    if (peer.m_write && (request.flags & O_TRUNC) && object.truncate()) {
        for (Peer* other : object.m_peers)
            if (other != &peer && other->m_read)
                prv_send(*other, other->m_delta ? "#@" + object.name() + "\n" : object.fullText());
    }
    if (peer.m_read) prv_send(peer, object.fullText());
}

std::string Service::prv_announcement(Object const& object, KeptFrames::Writer const& client) const {
    std::string text = "+@" + object.name() + "." + client.clientId;
    if (object.m_server && object.m_server->m_cred) {
        text += ".nlocal.p" + std::to_string(client.pid) + ".u" + std::to_string(client.uid);
        for (gid_t gid : client.groups) text += ".g" + std::to_string(gid);
    }
    return text + "\n";
}

bool Service::prv_attached(Object const& object, std::string const& clientId) const {
    return std::any_of(object.m_peers.begin(), object.m_peers.end(), [&](Peer const* peer) {
        return peer->m_role == Peer::Role::Client && peer->m_clientId == clientId;
    });
}

void Service::prv_give(Object& object) {
    Peer* const server = object.m_server;
    if (!server) return;
    KeptFrames& kept = object.m_kept;
    // A server that answers for its frames gets them as its queue has room; they wait here meanwhile.
    auto const room = [server] {
        return !server->m_keeps ||
               (server->m_queue.size() < server->m_backlog && server->m_queuedBytes < queueByteLimit);
    };
    while (kept.hasUngiven() && room()) {
        KeptFrames::Frame const& frame = kept.give();
        std::string const clientId = frame.writer.clientId;
        // A client that left before its frames were handled is announced around them.
        if (object.m_announced.insert(clientId).second) prv_send(*server, prv_announcement(object, frame.writer));
        if (frame.taken && server->m_keeps) prv_send(*server, zel::pps::takenNotice(object.name(), frame.mark));
        prv_send(*server, frame.text);
        if (!kept.holdsUngiven(clientId) && !prv_attached(object, clientId)) {
            prv_send(*server, "-@" + object.name() + "." + clientId + "\n");
            object.m_announced.erase(clientId);
        }
        if (!server->m_keeps) kept.dropFirst();
    }
}

void Service::prv_written(Peer& peer, std::string const& frame) {
    Object& object = *peer.m_object;
    if (!peer.m_write) {
        prv_refuse(peer, EBADF, "a frame on a connection opened for reading only");
        return;
    }
    switch (peer.m_role) {
    case Peer::Role::Server: prv_serverWrote(peer, frame); return;
    case Peer::Role::Client: {
        if (!object.m_server && !object.m_keeps) return;
        std::string out = "@" + object.name() + "." + peer.m_clientId + "\n" + withoutObjectLine(frame);
        if (out.size() > zel::pps::maxFrameSize) {
            prv_refuse(peer, EFBIG, "a frame that would reach the server as " + std::to_string(out.size()) + " bytes");
            return;
        }
        prv_fromClient(peer, std::move(out));
        return;
    }
    case Peer::Role::Plain: {
        std::string delta;
        int code = object.apply(frame, zel::pps::maxFrameSize, delta);
        if (code == EINVAL) std::cerr << "zeld: ignoring a frame that does not parse on " << object.path() << "\n";
        if (code == EFBIG)
            prv_refuse(peer, EFBIG,
                       "a frame of " + std::to_string(frame.size()) + " bytes that would make the object pass " +
                           std::to_string(zel::pps::maxFrameSize) + " bytes");
        if (!delta.empty()) prv_tellReaders(object, &peer, delta);
        return;
    }
    case Peer::Role::Opening: return;
    }
}

void Service::prv_tellReaders(Object& object, Peer const* writer, std::string const& delta) {
    // Each text is built once, for every reader that wants it.
    std::string full, changes;
    for (Peer* other : object.m_peers) {
        if (other == writer || !other->m_read) continue;
        std::string& text = other->m_delta ? changes : full;
        if (text.empty()) text = other->m_delta ? "@" + object.name() + "\n" + delta : object.fullText();
        prv_send(*other, text);
    }
}

void Service::publish(std::string const& path, std::string const& lines) {
    auto it = m_objects.find(path);
    if (it == m_objects.end())
        it = m_objects.emplace(path, std::make_unique<Object>(path, 0644, ::getuid(), ::getgid())).first;
    Object& object = *it->second;
    std::string delta;
    if (object.apply(lines, zel::pps::maxFrameSize, delta) != 0)
        std::cerr << "zeld: can't publish " << lines.size() << " bytes to " << path << "\n";
    if (!delta.empty()) prv_tellReaders(object, nullptr, delta);
}

void Service::prv_serverWrote(Peer& peer, std::string const& frame) {
    Object& object = *peer.m_object;
    if (peer.m_keeps) {
        zel::pps::KeptNotice const notice = zel::pps::keptNotice(frame.data(), frame.size());
        if (notice.kind == zel::pps::KeptNotice::Taken && !object.m_kept.taken(notice.mark))
            std::cerr << "zeld: the server of " << object.path() << " took a frame it was not given\n";
        if (notice.kind == zel::pps::KeptNotice::Handled && !object.m_kept.handled())
            std::cerr << "zeld: the server of " << object.path() << " handled a frame it was not given\n";
        if (notice.kind == zel::pps::KeptNotice::Handled) prv_release(object);
        if (notice.kind != zel::pps::KeptNotice::None) return;
    }
    if (m_kill.count > 0 && object.path() == m_kill.path && frame.find(m_kill.text) != std::string::npos &&
        --m_kill.count == 0) {
        std::cerr << "zeld: killing the server of " << object.path() << " (pid " << peer.m_pid << ") as asked\n";
        ::kill(peer.m_pid, SIGKILL);
        prv_drop(peer.m_fd);
        return;
    }
    std::string objectLine;
    std::string body = withoutObjectLine(frame, &objectLine);
    // "@name" goes to every client, "@name.id" to one; the name itself may hold dots.
    std::string clientId;
    if (!objectLine.empty()) {
        std::string const own = "@" + object.name();
        if (objectLine.compare(0, own.size(), own) != 0 ||
            (objectLine.size() > own.size() && objectLine[own.size()] != '.')) {
            prv_refuse(peer, EINVAL, "an object line \"" + objectLine + "\" of another object");
            return;
        }
        if (objectLine.size() > own.size()) clientId = objectLine.substr(own.size() + 1);
    }
    std::string out = "@" + object.name() + "\n" + body;
    if (out.size() > zel::pps::maxFrameSize) {
        prv_refuse(peer, EFBIG, "a frame that would reach clients as " + std::to_string(out.size()) + " bytes");
        return;
    }
    for (Peer* client : object.m_peers) {
        if (client->m_role != Peer::Role::Client) continue;
        if (clientId.empty() || client->m_clientId == clientId) prv_send(*client, out);
    }
}

void Service::prv_fromClient(Peer& client, std::string frame) {
    Object const& object = *client.m_object;
    bool const waits = !client.m_held.empty() || !prv_hasRoom(object, frame.size());
    // Nothing is refused for want of room: the client waits, its later frames in its socket.
    if (waits && client.m_heldBack == 0) {
        std::cerr << "zeld: holding back the frames of client " << client.m_clientId << " on " << object.path()
                  << " (pid " << client.m_pid << ") while ";
        if (object.m_keeps)
            std::cerr << object.m_kept.size() << " wait for the server to handle them" << std::endl;
        else if (Peer const* server = object.m_server)
            std::cerr << server->m_queue.size() << " frames (" << server->m_queuedBytes
                      << " bytes) wait for the server to read them" << std::endl;
    }
    if (waits || client.m_heldBack > 0) ++client.m_heldBack;
    if (!waits) {
        prv_take(client, std::move(frame));
        return;
    }
    client.m_held.push_back(std::move(frame));
    if (client.m_held.size() == 1) prv_watch(client);
}

void Service::prv_take(Peer& client, std::string frame) {
    Object& object = *client.m_object;
    if (!object.m_keeps) {
        if (object.m_server) prv_send(*object.m_server, frame);
        return;
    }
    if (!object.m_kept.add(writerOf(client), std::move(frame)))
        std::cerr << "zeld: dropping a frame of client " << client.m_clientId << " (pid " << client.m_pid << ") on "
                  << object.path() << ": " << object.m_kept.size() << " frames are kept already\n";
    prv_give(object);
}

bool Service::prv_hasRoom(Object const& object, std::size_t bytes) const {
    if (object.m_keeps) return object.m_kept.hasRoom(bytes);
    // The clients' frames are what a server's queue holds; none is purged unseen by its writer.
    Peer const* server = object.m_server;
    return !server || server->m_queue.empty() ||
           (server->m_queue.size() < server->m_backlog && server->m_queuedBytes + bytes <= queueByteLimit);
}

void Service::prv_release(Object& object) {
    // A client that writes faster than its server reads waits once per half of the limits, not
    // once a frame.
    Peer const* server = object.m_server;
    bool const halfEmpty =
        object.m_keeps
            ? object.m_kept.size() <= KeptFrames::frameLimit / 2 && object.m_kept.bytes() <= KeptFrames::byteLimit / 2
            : !server ||
                  (server->m_queue.size() <= server->m_backlog / 2 && server->m_queuedBytes <= queueByteLimit / 2);
    if (!halfEmpty) return;
    for (Peer* client : object.m_peers) {
        if (client->m_held.empty()) continue;
        while (!client->m_held.empty() && prv_hasRoom(object, client->m_held.front().size())) {
            std::string frame = std::move(client->m_held.front());
            client->m_held.pop_front();
            prv_take(*client, std::move(frame));
        }
        if (!client->m_held.empty()) return;
        prv_watch(*client);
        // Read again; a client that wrote nothing more while it waited has caught up.
        int queued = 0;
        if (::ioctl(client->m_fd, SIOCINQ, &queued) == 0 && queued == 0) prv_endWait(*client, false);
    }
}

void Service::prv_endWait(Peer& peer, bool left) {
    if (peer.m_heldBack == 0) return;
    std::string const path = peer.m_object ? peer.m_object->path() : std::string("its object");
    if (left)
        std::cerr << "zeld: client " << peer.m_clientId << " left " << path << " (pid " << peer.m_pid << ") after "
                  << peer.m_heldBack << " of its frames were held back" << std::endl;
    else
        std::cerr << "zeld: taking the frames of client " << peer.m_clientId << " on " << path << " (pid " << peer.m_pid
                  << ") again, after holding back " << peer.m_heldBack << std::endl;
    peer.m_heldBack = 0;
}

void Service::prv_watch(Peer& peer) {
    int const fd = peer.m_fd;
    short const events = short(readEvents(peer) | (peer.m_queue.empty() ? 0 : POLLOUT));
    // Added again: a client held back that hung up was taken off.
    m_poller.add(fd, events, [this, fd](short revents) { prv_handle(fd, revents); });
}

void Service::prv_send(Peer& peer, std::string const& frame) {
    if (peer.m_queue.empty()) {
        ssize_t n = ::send(peer.m_fd, frame.data(), frame.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n >= 0) return;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return;  // the hang-up drops the peer
        m_poller.setEvents(peer.m_fd, short(readEvents(peer) | POLLOUT));
    }
    // A server's queue is bounded by the clients' frames it takes (prv_fromClient, prv_give): what
    // else it is sent is its clients' comings and goings.
    if (peer.m_role == Peer::Role::Server ||
        (peer.m_queue.size() < peer.m_backlog && peer.m_queuedBytes + frame.size() <= queueByteLimit)) {
        peer.m_queue.push_back(frame);
        peer.m_queuedBytes += frame.size();
        return;
    }
    // The peer fell too far behind: a reader gets the purge notice, then (a plain reader) the
    // object as it is now, and has from the object what it was not sent. One that does not read
    // (a writer) loses the refusal notices it never read.
    Object const& object = *peer.m_object;
    std::size_t const frames = peer.m_queue.size() + 1;
    std::size_t const bytes = peer.m_queuedBytes + frame.size();
    peer.m_queue.clear();
    peer.m_queuedBytes = 0;
    bool const reads = peer.m_role != Peer::Role::Plain || peer.m_read;
    std::cerr << "zeld: purging the queue of a " << (reads ? "reader" : "writer") << " of " << object.path() << " (pid "
              << peer.m_pid << "): " << frames << " frames (" << bytes << " bytes) let go"
              << (reads ? "; it is told so" : "") << std::endl;
    if (!reads) return;
    peer.m_queue.push_back("|@" + object.name() + "\n");
    if (peer.m_role == Peer::Role::Plain) peer.m_queue.push_back(object.fullText());
    for (auto const& queued : peer.m_queue) peer.m_queuedBytes += queued.size();
}

void Service::prv_flush(Peer& peer) {
    while (!peer.m_queue.empty()) {
        std::string const& frame = peer.m_queue.front();
        ssize_t n = ::send(peer.m_fd, frame.data(), frame.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        peer.m_queuedBytes -= frame.size();
        peer.m_queue.pop_front();
    }
    if (peer.m_queue.empty()) m_poller.setEvents(peer.m_fd, readEvents(peer));
    if (peer.m_role != Peer::Role::Server) return;
    if (peer.m_keeps) prv_give(*peer.m_object);
    prv_release(*peer.m_object);
}

void Service::prv_drop(int fd) {
    auto it = m_peers.find(fd);
    if (it == m_peers.end()) return;
    // A client that leaves while held back (it is not read then) leaves its frames to its server.
    for (Peer& client = *it->second; !client.m_held.empty(); client.m_held.pop_front())
        prv_take(client, std::move(client.m_held.front()));
    prv_endWait(*it->second, true);
    std::unique_ptr<Peer> peer = std::move(it->second);
    m_peers.erase(it);
    m_poller.remove(fd);
    Object* object = peer->m_object;
    if (!object) return;
    if (peer->m_role == Peer::Role::Server) {
        object->m_server = nullptr;
        object->m_announced.clear();
        for (auto const& frame : object->m_kept.serverEnded())
            std::cerr << "zeld: dropping a frame of client " << frame.writer.clientId << " (pid " << frame.writer.pid
                      << ") on " << object->path() << ": " << frame.attempts
                      << " servers ended while they handled it\n";
        for (Peer* client : object->m_peers)
            if (client->m_role == Peer::Role::Client) prv_send(*client, "-@" + object->name() + "\n");
        prv_release(*object);
        return;
    }
    auto& peers = object->m_peers;
    peers.erase(std::remove(peers.begin(), peers.end(), peer.get()), peers.end());
    // The server hears of the end after the client's last frame (prv_give tells it then).
    if (peer->m_role == Peer::Role::Client && object->m_server && !object->m_kept.holdsUngiven(peer->m_clientId) &&
        object->m_announced.erase(peer->m_clientId))
        prv_send(*object->m_server, "-@" + object->name() + "." + peer->m_clientId + "\n");
}

}  // namespace zel::zeld::pps
