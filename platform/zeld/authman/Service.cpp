#include "platform/zeld/authman/Service.h"

#include "platform/authman/device.h"
#include "platform/zeld/Acceptor.h"
#include "platform/zeld/Poller.h"
#include "platform/zeld/listen.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace zel::zeld::authman {

namespace {

// The kernel message header before the request and before the reply data.
constexpr std::size_t headerSize = 16;
constexpr std::size_t replyLengthOffset = 12;
constexpr std::size_t largestPacket = 65536;

std::uint32_t get32(std::string const& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= std::uint32_t(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return value;
}

void put32(std::string& bytes, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
}

std::vector<std::string> split(std::string const& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

bool plainField(std::string const& text, char const* forbidden) {
    return !text.empty() && text.find_first_of(forbidden) == std::string::npos;
}

}  // namespace

Service::Service(Poller& poller, std::string const& folder)
    : m_poller(poller), m_socketPath(folder + "/" + zel::authman::socketName) {
    m_listenFd = listenSeqpacket(m_socketPath, 16);
    m_acceptor = std::make_unique<Acceptor>(m_listenFd, std::string());
    m_poller.add(m_listenFd, POLLIN, [this](short) { prv_accept(); });
}

Service::~Service() {
    while (!m_peers.empty()) prv_close(m_peers.begin()->first);
    m_poller.remove(m_listenFd);
    ::close(m_listenFd);
    ::unlink(m_socketPath.c_str());
}

std::string Service::set(std::string const& change) {
    std::vector<std::string> fields = split(change, ',');
    if (fields.size() != 3 || !plainField(fields[0], " \n") || !plainField(fields[1], "\n") ||
        !plainField(fields[2], " \n"))
        return "malformed change";
    m_table[{fields[0], fields[1]}] = fields[2];
    std::string const notice = change + "\n";
    for (auto const& [fd, peer] : m_peers)
        if (peer.watched.count(fields[0])) ::send(fd, notice.data(), notice.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    return "ok";
}

bool Service::getcap(std::string const& command, std::string& reply) const {
    std::vector<std::string> words = split(command, ' ');
    if (words.size() < 4 || words[0] != "getcap" || words[2] != "\"\"") return false;
    reply.clear();
    for (std::size_t i = 3; i < words.size(); ++i) {
        auto found = m_table.find({words[i], words[1]});
        if (i > 3) reply += ' ';
        reply += found == m_table.end() ? std::string(defaultPermission) : found->second;
    }
    return true;
}

void Service::prv_accept() {
    for (int fd = m_acceptor->next(); fd >= 0; fd = m_acceptor->next()) {
        m_peers[fd];
        m_poller.add(fd, POLLIN, [this, fd](short) { prv_packet(fd); });
    }
}

void Service::prv_packet(int fd) {
    std::string packet(largestPacket, '\0');
    ssize_t n = ::recv(fd, packet.data(), packet.size(), MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n <= 0) return prv_close(fd);
    packet.resize(std::size_t(n));
    Peer& peer = m_peers[fd];
    if (!peer.opened) {
        // The first packet: "open" with the watch list, or a one-shot "set".
        if (packet.compare(0, 4, "set ") == 0) {
            std::string const answer = set(packet.substr(4));
            ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            return prv_close(fd);
        }
        if (packet.compare(0, 4, "open") == 0) {
            peer.opened = true;
            if (packet.size() > 5 && packet[4] == '=')
                for (std::string const& name : split(packet.substr(5), ',')) peer.watched.insert(name);
            return;
        }
        // Otherwise a message on a connection of its own (the kernel stand-in's way).
    }
    // A kernel message: the header, then the command.
    std::int32_t status = 0;
    std::string data;
    std::uint32_t capacity = 0;
    if (packet.size() < headerSize) {
        status = -EINVAL;
    } else {
        capacity = get32(packet, replyLengthOffset);
        if (!getcap(packet.substr(headerSize), data)) status = -EINVAL;
    }
    std::string reply(4 + headerSize, '\0');
    put32(reply, 0, std::uint32_t(status));
    put32(reply, 4 + replyLengthOffset, std::uint32_t(data.size()));
    reply += data.substr(0, capacity);
    ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

void Service::prv_close(int fd) {
    m_poller.remove(fd);
    ::close(fd);
    m_peers.erase(fd);
}

}  // namespace zel::zeld::authman
