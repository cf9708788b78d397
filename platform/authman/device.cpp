#include "platform/authman/device.h"

#include "platform/pps/client.h"
#include "platform/sysroot/sysroot.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace zel::authman {

namespace {

// A connected descriptor on the daemon's socket, or -1 with errno.
int connectDaemon() {
    std::string const socketPath = zel::runtimeDir() + "/" + socketName;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0) {
        int const error = errno == ECONNREFUSED ? ENOENT : errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool sendAll(int fd, std::string const& packet) {
    return ::send(fd, packet.data(), packet.size(), MSG_NOSIGNAL) == ssize_t(packet.size());
}

}  // namespace

int open(std::string const& path, int flags) {
    std::string const base = path.substr(0, path.find('='));
    if (base != devicePath) return ::open(zel::sysroot::path(path).c_str(), flags | O_CLOEXEC);
    int fd = connectDaemon();
    if (fd < 0) return -1;
    // The first packet says what the descriptor watches: the text after the device path.
    if (!sendAll(fd, "open" + path.substr(base.size()))) {
        int const error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    if (flags & O_NONBLOCK) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

bool set(std::string const& capability, std::string const& dname, std::string const& permission, std::string* reason) {
    int fd = connectDaemon();
    if (fd < 0) {
        if (reason) *reason = std::strerror(errno);
        return false;
    }
    bool ok = sendAll(fd, "set " + capability + "," + dname + "," + permission);
    char answer[256];
    ssize_t n = ok ? ::recv(fd, answer, sizeof answer, 0) : -1;
    ::close(fd);
    std::string const text = n > 0 ? std::string(answer, std::size_t(n)) : std::string("no answer");
    if (text == "ok") return true;
    if (reason) *reason = text;
    return false;
}

}  // namespace zel::authman
