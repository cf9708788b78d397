#include "testing/server/StretchingProxy.h"

#include "platform/wmio/peer.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/io/Event.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace pav::testing::server {

namespace {

using Packet = zel::wmio::peer::Packet;

// Marks where the padding of a stretched reference starts.
char const st_mark = '~';

sockaddr_un addressOf(std::string const& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long: " + path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

}  // namespace

StretchingProxy::StretchingProxy(orv::io::AsyncLoop& loop, std::string upstream, std::size_t padding,
                                 std::size_t perTurn, long intervalMs)
    : m_loop(loop),
      m_upstream(std::move(upstream)),
      m_padding(std::string(1, st_mark) + std::string(padding, 'p')),
      m_perTurn(perTurn),
      m_intervalMs(intervalMs),
      m_buffer(1 << 20) {
    char pattern[] = "/tmp/pavproxy.XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    m_folder = pattern;
    m_path = m_folder + "/peer.sock";
    sockaddr_un const address = addressOf(m_path);
    m_listenFd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listenFd < 0 || ::bind(m_listenFd, reinterpret_cast<sockaddr const*>(&address), sizeof address) < 0 ||
        ::listen(m_listenFd, 16) < 0)
        throw std::runtime_error("proxy listen on " + m_path + ": " + std::strerror(errno));
    m_loop.monitor(m_listenFd, orv::io::Event::Read, [this](orv::io::Event::type) { prv_accept(); });
}

StretchingProxy::~StretchingProxy() {
    while (!m_sides.empty()) prv_close(m_sides.begin()->first);
    m_loop.unmonitor(m_listenFd);
    ::close(m_listenFd);
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void StretchingProxy::prv_accept() {
    for (;;) {
        int const phone = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (phone < 0) return;
        int const network = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un const address = addressOf(m_upstream);
        if (network < 0 || ::connect(network, reinterpret_cast<sockaddr const*>(&address), sizeof address) < 0) {
            if (network >= 0) ::close(network);
            ::close(phone);
            continue;
        }
        int const flags = ::fcntl(network, F_GETFL);
        ::fcntl(network, F_SETFL, flags | O_NONBLOCK);
        m_sides[phone] = Side{phone, network, true, {}};
        m_sides[network] = Side{network, phone, false, {}};
        prv_watch(phone);
        prv_watch(network);
    }
}

void StretchingProxy::prv_watch(int fd) {
    auto const side = m_sides.find(fd);
    if (side == m_sides.end()) return;
    orv::io::Event::type events = orv::io::Event::Read;
    if (!side->second.outbox.empty()) events = orv::io::Event::type(events | orv::io::Event::Write);
    m_loop.unmonitor(fd);
    m_loop.monitor(fd, events, [this, fd](orv::io::Event::type happened) {
        auto const found = m_sides.find(fd);
        if (found == m_sides.end()) return;
        if (happened & orv::io::Event::Write) {
            if (found->second.outbox.flush(fd) != zel::wmio::Outbox::Flushed::waiting) prv_watch(fd);
        }
        if (!(happened & orv::io::Event::Read)) return;
        if (found->second.phone)
            prv_readPhone(fd);
        else
            prv_readable(fd, std::size_t(-1));
    });
}

void StretchingProxy::prv_readPhone(int fd) {
    // Slowly: the phone's side waits unread in between, and its queue grows.
    m_loop.unmonitor(fd);
    prv_readable(fd, m_perTurn);
    if (m_sides.count(fd) == 0) return;
    m_loop.scheduleOnce(
        [this, fd] {
            if (m_sides.count(fd)) prv_watch(fd);
        },
        "proxy", boost::posix_time::milliseconds(m_intervalMs));
}

void StretchingProxy::prv_readable(int fd, std::size_t most) {
    for (std::size_t read = 0; read < most; ++read) {
        ssize_t const n = ::recv(fd, m_buffer.data(), m_buffer.size(), MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (n <= 0) {
            prv_close(fd);
            return;
        }
        auto const side = m_sides.find(fd);
        if (side == m_sides.end()) return;
        prv_pass(side->second, std::string(m_buffer.data(), std::size_t(n)));
    }
}

void StretchingProxy::prv_pass(Side& from, std::string bytes) {
    Packet packet;
    if (zel::wmio::peer::decode(bytes, packet)) {
        if (!from.phone && packet.verb == "deliver") {
            packet.fields["ref"] += m_padding;
            bytes = zel::wmio::peer::encode(packet);
        } else if (from.phone && packet.verb == "answer") {
            std::string& ref = packet.fields["ref"];
            std::size_t const mark = ref.find(st_mark);
            if (mark != std::string::npos) {
                ref.erase(mark);
                ++m_answers;
            }
            bytes = zel::wmio::peer::encode(packet);
        }
    }
    prv_send(from.other, std::move(bytes));
}

void StretchingProxy::prv_send(int fd, std::string bytes) {
    auto const side = m_sides.find(fd);
    if (side == m_sides.end()) return;
    bool const idle = side->second.outbox.empty();
    if (side->second.outbox.send(fd, std::move(bytes), std::size_t(-1)) == zel::wmio::Outbox::Sent::kept && idle)
        prv_watch(fd);
}

void StretchingProxy::prv_close(int fd) {
    auto const side = m_sides.find(fd);
    if (side == m_sides.end()) return;
    int const other = side->second.other;
    m_loop.unmonitor(fd);
    ::close(fd);
    m_sides.erase(side);
    if (m_sides.count(other)) prv_close(other);
}

}  // namespace pav::testing::server
