#include "testing/server/ControlClient.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pav::testing::server {

namespace {
// Larger than any answer.
constexpr std::size_t st_largestAnswer = 4096;
}  // namespace

ControlClient::ControlClient(std::string const& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int const fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

ControlClient::~ControlClient() {
    if (m_fd >= 0) ::close(m_fd);
}

void ControlClient::send(std::string const& command) {
    m_waiting.push_back(command);
    ++m_sent;
}

bool ControlClient::poll() {
    if (m_fd < 0) return false;
    while (!m_waiting.empty()) {
        std::string const& next = m_waiting.front();
        if (::send(m_fd, next.data(), next.size(), MSG_NOSIGNAL) >= 0) {
            m_waiting.pop_front();
            continue;
        }
        if (errno == EAGAIN || errno == EINTR) break;
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    char buffer[st_largestAnswer];
    for (;;) {
        ssize_t const n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            m_answers.emplace_back(buffer, std::size_t(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
}

}  // namespace pav::testing::server
