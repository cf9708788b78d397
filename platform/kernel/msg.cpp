#include "platform/kernel/msg.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A message exchange blocks the caller, also on a descriptor opened non-blocking.
bool waitFor(int fd, short events) {
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
    pollfd p{fd, events, 0};
    ::poll(&p, 1, -1);
    return true;
}

// A descriptor connected to a named server: a connection of its own to that server, or -1. The
// message then goes over it, so that what the server sends on the descriptor itself (read with
// read(), as a device's notices are) stays where it is, as a kernel keeps messages and reads apart.
int ownConnection(int coid) {
    sockaddr_un peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(coid, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sun_family != AF_UNIX ||
        length <= offsetof(sockaddr_un, sun_path) || peer.sun_path[0] == '\0')
        return -1;
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&peer), length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int exchange(int coid, const iov_t* siov, int sparts, const iov_t* riov, int rparts);

}  // namespace

extern "C" int MsgSendv_r(int coid, const iov_t* siov, int sparts, const iov_t* riov, int rparts) {
    int own = ownConnection(coid);
    if (own < 0) return exchange(coid, siov, sparts, riov, rparts);
    int result = exchange(own, siov, sparts, riov, rparts);
    ::close(own);
    return result;
}

namespace {

int exchange(int coid, const iov_t* siov, int sparts, const iov_t* riov, int rparts) {
    std::vector<iovec> out;
    for (int i = 0; i < sparts; ++i) out.push_back(iovec{siov[i].iov_base, siov[i].iov_len});
    msghdr message{};
    message.msg_iov = out.data();
    message.msg_iovlen = out.size();
    ssize_t n;
    do {
        n = ::sendmsg(coid, &message, MSG_NOSIGNAL);
    } while (n < 0 && waitFor(coid, POLLOUT));
    if (n < 0) return -errno;

    std::int32_t status = 0;
    std::vector<iovec> in{iovec{&status, sizeof status}};
    for (int i = 0; i < rparts; ++i) in.push_back(iovec{riov[i].iov_base, riov[i].iov_len});
    msghdr reply{};
    reply.msg_iov = in.data();
    reply.msg_iovlen = in.size();
    do {
        n = ::recvmsg(coid, &reply, 0);
    } while (n < 0 && waitFor(coid, POLLIN));
    if (n < 0) return -errno;
    if (std::size_t(n) < sizeof status) return -EIO;
    return status;
}

}  // namespace
