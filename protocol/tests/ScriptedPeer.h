// Test helper: the network peer of one or more zeld phones, driven on the test's loop. It listens
// on a Unix socket in a private folder ($ZEL_WMIO_PEER points at it for zelds started afterwards),
// keeps what the phones send, and sends what the test scripts.
#ifndef ORV_PROTOCOL_TESTS_SCRIPTEDPEER_H
#define ORV_PROTOCOL_TESTS_SCRIPTEDPEER_H

#include "platform/wmio/peer.h"
#include "runtime/io/AsyncLoop.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::test {

class ScriptedPeer {
public:
    struct Received {
        int connection;
        zel::wmio::peer::Packet packet;
    };

    explicit ScriptedPeer(io::AsyncLoop& loop) : m_loop(loop) {
        std::string pattern = (std::filesystem::temp_directory_path() / "wmiopeer.XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        m_folder = pattern;
        m_path = m_folder + "/peer.sock";
        ::setenv(zel::wmio::peer::environmentName, m_path.c_str(), 1);
        listen();
    }
    ~ScriptedPeer() {
        stop();
        ::unsetenv(zel::wmio::peer::environmentName);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    ScriptedPeer(ScriptedPeer const&) = delete;
    ScriptedPeer& operator=(ScriptedPeer const&) = delete;

    void listen() {
        if (m_listenFd >= 0) return;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, m_path.c_str(), sizeof address.sun_path - 1);
        ::unlink(m_path.c_str());
        m_listenFd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 ||
            ::listen(m_listenFd, 8) < 0)
            throw std::runtime_error("peer listen");
        m_loop.monitor(m_listenFd, io::Event::Read, [this](io::Event::type) { prv_accept(); });
    }

    // Hangs up on every phone and stops listening: the network is gone.
    void stop() {
        for (auto const& [fd, pin] : m_connections) {
            m_loop.unmonitor(fd);
            ::close(fd);
        }
        m_connections.clear();
        if (m_listenFd >= 0) {
            m_loop.unmonitor(m_listenFd);
            ::close(m_listenFd);
            ::unlink(m_path.c_str());
            m_listenFd = -1;
        }
    }

    void send(int connection, zel::wmio::peer::Packet const& packet) {
        std::string text = zel::wmio::peer::encode(packet);
        ::send(connection, text.data(), text.size(), MSG_NOSIGNAL);
    }
    void sendAll(zel::wmio::peer::Packet const& packet) {
        for (auto const& [fd, pin] : m_connections) send(fd, packet);
    }
    // The connection of the phone with that PIN, or -1.
    int connectionOf(std::string const& pin) const {
        for (auto const& [fd, p] : m_connections)
            if (p == pin) return fd;
        return -1;
    }
    std::size_t connections() const { return m_connections.size(); }

    // Every packet but "hello", in order.
    std::vector<Received>& received() { return m_received; }
    std::vector<Received> withVerb(std::string const& verb) const {
        std::vector<Received> out;
        for (auto const& r : m_received)
            if (r.packet.verb == verb) out.push_back(r);
        return out;
    }

    // When set, "send" packets are handed to it as they come (to answer or forward them).
    std::function<void(Received const&)> m_onSend;

private:
    void prv_accept() {
        for (;;) {
            int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) return;
            m_connections[fd] = "";
            m_loop.monitor(fd, io::Event::Read, [this, fd](io::Event::type events) { prv_read(fd, events); });
        }
    }
    void prv_read(int fd, io::Event::type events) {
        for (;;) {
            char buffer[70000];
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EAGAIN) return;
            if (n <= 0) {
                m_loop.unmonitor(fd);
                ::close(fd);
                m_connections.erase(fd);
                return;
            }
            Received r{fd, {}};
            if (!zel::wmio::peer::decode(std::string(buffer, std::size_t(n)), r.packet)) continue;
            if (r.packet.verb == "hello") {
                m_connections[fd] = r.packet.field("pin");
                continue;
            }
            m_received.push_back(r);
            if (r.packet.verb == "send" && m_onSend) m_onSend(r);
        }
    }

    io::AsyncLoop& m_loop;
    std::string m_folder;
    std::string m_path;
    int m_listenFd = -1;
    std::map<int, std::string> m_connections;
    std::vector<Received> m_received;
};

}  // namespace orv::test

#endif
