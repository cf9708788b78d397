#include "platform/zeld/pps/Service.h"

#include "platform/pps/client.h"
#include "platform/zeld/Poller.h"
#include "platform/zeld/pps/Object.h"
#include "platform/zeld/pps/OpenRequest.h"
#include "platform/zeld/pps/Peer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zel::zeld::pps {

namespace {

std::string systemText(std::string const& what) { return what + ": " + std::strerror(errno); }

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

// Splits off the first line when it is an object line ("@..." with an optional mark before "@").
std::string withoutObjectLine(std::string const& frame, std::string* objectLine = nullptr) {
    bool object = !frame.empty() && (frame[0] == '@' || (frame.size() > 1 && frame[1] == '@'));
    if (!object) return frame;
    auto eol = frame.find('\n');
    if (objectLine) *objectLine = frame.substr(0, eol);
    return eol == std::string::npos ? std::string() : frame.substr(eol + 1);
}

}  // namespace

Service::Service(Poller& poller, std::string const& folder)
    : m_poller(poller), m_socketPath(folder + "/" + zel::pps::socketName) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (m_socketPath.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long: " + m_socketPath);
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
    m_poller.add(m_listenFd, POLLIN, [this](short) { prv_accept(); });
}

Service::~Service() {
    m_poller.remove(m_listenFd);
    for (auto const& [fd, peer] : m_peers) m_poller.remove(fd);
    m_peers.clear();
    ::close(m_listenFd);
    ::unlink(m_socketPath.c_str());
}

void Service::prv_accept() {
    for (;;) {
        int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return;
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
    if (revents & (POLLHUP | POLLERR | POLLNVAL)) prv_drop(fd);
}

void Service::prv_receive(Peer& peer) {
    static char buffer[zel::pps::maxFrameSize + 1];
    ssize_t n = ::recv(peer.m_fd, buffer, sizeof buffer, MSG_DONTWAIT | MSG_TRUNC);
    // A writer that closes without reading what it was sent resets the connection; the reset is
    // reported once, ahead of the frames it wrote before closing, which are still to be read.
    if (n < 0 && errno == ECONNRESET) n = ::recv(peer.m_fd, buffer, sizeof buffer, MSG_DONTWAIT | MSG_TRUNC);
    if (n < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) prv_drop(peer.m_fd);
        return;
    }
    if (n == 0) {
        prv_drop(peer.m_fd);
        return;
    }
    if (std::size_t(n) > zel::pps::maxFrameSize) {
        std::cerr << "zeld: dropping a frame of " << n << " bytes on " << peer.m_fd << "\n";
        return;
    }
    std::string packet(buffer, std::size_t(n));
    if (peer.m_role != Peer::Role::Opening) {
        prv_written(peer, packet);
        return;
    }
    OpenRequest request;
    int code = parseOpenRequest(packet, request) ? prv_open(peer, request) : EINVAL;
    std::string answer = std::to_string(code);
    ::send(peer.m_fd, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (code != 0) {
        prv_drop(peer.m_fd);
        return;
    }
    prv_attach(peer, *peer.m_object, request);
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
    peer.m_backlog = request.backlog ? request.backlog : defaultBacklog;
    return 0;
}

void Service::prv_attach(Peer& peer, Object& object, OpenRequest const& request) {
    if (request.server) {
        peer.m_role = Peer::Role::Server;
        object.m_serverMode = true;
        object.m_server = &peer;
        for (Peer* client : object.m_peers)
            if (client->m_role == Peer::Role::Client) prv_send(peer, prv_announcement(*client));
        return;
    }
    object.m_peers.push_back(&peer);
    if (object.m_serverMode) {
        peer.m_role = Peer::Role::Client;
        peer.m_clientId = std::to_string(m_nextClientId++);
        if (object.m_server) prv_send(*object.m_server, prv_announcement(peer));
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

std::string Service::prv_announcement(Peer const& client) const {
    Object const& object = *client.m_object;
    std::string text = "+@" + object.name() + "." + client.m_clientId;
    if (object.m_server && object.m_server->m_cred) {
        text += ".nlocal.p" + std::to_string(client.m_pid) + ".u" + std::to_string(client.m_uid);
        for (gid_t gid : client.m_groups) text += ".g" + std::to_string(gid);
    }
    return text + "\n";
}

void Service::prv_written(Peer& peer, std::string const& frame) {
    Object& object = *peer.m_object;
    switch (peer.m_role) {
    case Peer::Role::Server:
        prv_serverWrote(peer, frame);
        return;
    case Peer::Role::Client:
        if (!object.m_server) return;
        {
            prv_send(*object.m_server, "@" + object.name() + "." + peer.m_clientId + "\n" + withoutObjectLine(frame));
        }
        return;
    case Peer::Role::Plain: {
        if (!peer.m_write) return;
        bool bad = false;
        std::string delta = object.apply(frame, bad);
        if (bad) std::cerr << "zeld: ignoring a frame that does not parse on " << object.path() << "\n";
        if (delta.empty()) return;
        std::string full = object.fullText();
        for (Peer* other : object.m_peers)
            if (other != &peer && other->m_read)
                prv_send(*other, other->m_delta ? "@" + object.name() + "\n" + delta : full);
        return;
    }
    case Peer::Role::Opening:
        return;
    }
}

void Service::publish(std::string const& path, std::string const& lines) {
    auto it = m_objects.find(path);
    if (it == m_objects.end())
        it = m_objects.emplace(path, std::make_unique<Object>(path, 0644, ::getuid(), ::getgid())).first;
    Object& object = *it->second;
    bool bad = false;
    std::string delta = object.apply(lines, bad);
    if (delta.empty()) return;
    std::string full = object.fullText();
    for (Peer* other : object.m_peers)
        if (other->m_read) prv_send(*other, other->m_delta ? "@" + object.name() + "\n" + delta : full);
}

void Service::prv_serverWrote(Peer& peer, std::string const& frame) {
    Object& object = *peer.m_object;
    std::string objectLine;
    std::string body = withoutObjectLine(frame, &objectLine);
    std::string clientId;
    if (objectLine.size() > 1 && objectLine[0] == '@') {
        auto dot = objectLine.find('.');
        if (dot != std::string::npos) clientId = objectLine.substr(dot + 1);
    }
    std::string out = "@" + object.name() + "\n" + body;
    for (Peer* client : object.m_peers) {
        if (client->m_role != Peer::Role::Client) continue;
        if (clientId.empty() || client->m_clientId == clientId) prv_send(*client, out);
    }
}

void Service::prv_send(Peer& peer, std::string frame) {
    // One read is one frame of at most maxFrameSize bytes; a longer one would reach the reader cut.
    if (frame.size() > zel::pps::maxFrameSize) {
        std::cerr << "zeld: dropping a frame of " << frame.size() << " bytes for " << peer.m_object->path() << "\n";
        return;
    }
    if (peer.m_queue.empty()) {
        ssize_t n = ::send(peer.m_fd, frame.data(), frame.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n >= 0) return;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return;  // the hang-up drops the peer
        m_poller.setEvents(peer.m_fd, POLLIN | POLLOUT);
    }
    peer.m_queue.push_back(std::move(frame));
    if (peer.m_queue.size() <= peer.m_backlog) return;
    // The reader fell too far behind: it gets the purge notice, then (a plain reader) the object.
    Object const& object = *peer.m_object;
    peer.m_queue.clear();
    peer.m_queue.push_back("|@" + object.name() + "\n");
    if (peer.m_role == Peer::Role::Plain) peer.m_queue.push_back(object.fullText());
}

void Service::prv_flush(Peer& peer) {
    while (!peer.m_queue.empty()) {
        std::string const& frame = peer.m_queue.front();
        ssize_t n = ::send(peer.m_fd, frame.data(), frame.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        peer.m_queue.pop_front();
    }
    m_poller.setEvents(peer.m_fd, POLLIN);
}

void Service::prv_drop(int fd) {
    auto it = m_peers.find(fd);
    if (it == m_peers.end()) return;
    std::unique_ptr<Peer> peer = std::move(it->second);
    m_peers.erase(it);
    m_poller.remove(fd);
    Object* object = peer->m_object;
    if (!object) return;
    if (peer->m_role == Peer::Role::Server) {
        object->m_server = nullptr;
        for (Peer* client : object->m_peers)
            if (client->m_role == Peer::Role::Client) prv_send(*client, "-@" + object->name() + "\n");
        return;
    }
    auto& peers = object->m_peers;
    peers.erase(std::remove(peers.begin(), peers.end(), peer.get()), peers.end());
    if (peer->m_role == Peer::Role::Client && object->m_server)
        prv_send(*object->m_server, "-@" + object->name() + "." + peer->m_clientId + "\n");
}

}  // namespace zel::zeld::pps
