// Test helper: a PPS connection driven by hand, one packet per frame.
#ifndef ZEL_ZELD_TESTS_RAWPEER_H
#define ZEL_ZELD_TESTS_RAWPEER_H

#include "platform/pps/client.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <string>

namespace pav::testing {

class RawPeer {
public:
    RawPeer(std::string const& path, int flags, unsigned mode = 0644)
        : m_fd(zel::pps::open(path.c_str(), flags, mode)), m_errno(m_fd < 0 ? errno : 0) {}
    ~RawPeer() { close(); }
    RawPeer(RawPeer const&) = delete;
    RawPeer& operator=(RawPeer const&) = delete;

    bool ok() const { return m_fd >= 0; }
    int error() const { return m_errno; }
    int fd() const { return m_fd; }
    void close() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }
    bool write(std::string const& frame) {
        return ::send(m_fd, frame.data(), frame.size(), MSG_NOSIGNAL) == ssize_t(frame.size());
    }
    // The errno value of the next frame when it is a refusal notice, else -1.
    int refusal(int timeoutMs = 30000) {
        std::string const frame = read(timeoutMs);
        int code = zel::pps::refusalCode(frame.data(), frame.size());
        return code ? code : -1;
    }
    // The next frame, or "<none>" when nothing arrives in time, "<end>" when the daemon closed.
    // The default wait is long: a frame that is due may be late on a loaded machine.
    std::string read(int timeoutMs = 30000) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) != 1) return "<none>";
        static char buffer[zel::pps::maxFrameSize + 1];
        ssize_t n = ::recv(m_fd, buffer, zel::pps::maxFrameSize, 0);
        if (n <= 0) return "<end>";
        return std::string(buffer, std::size_t(n));
    }

private:
    int m_fd;
    int m_errno;
};

}  // namespace pav::testing

#endif
