#include "platform/kernel/msg.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/socket.h>
#include <sys/uio.h>
#include <vector>

extern "C" int MsgSendv_r(int coid, const iov_t* siov, int sparts, const iov_t* riov, int rparts) {
    std::vector<iovec> out;
    for (int i = 0; i < sparts; ++i) out.push_back(iovec{siov[i].iov_base, siov[i].iov_len});
    msghdr message{};
    message.msg_iov = out.data();
    message.msg_iovlen = out.size();
    ssize_t n;
    do {
        n = ::sendmsg(coid, &message, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return -errno;

    std::int32_t status = 0;
    std::vector<iovec> in{iovec{&status, sizeof status}};
    for (int i = 0; i < rparts; ++i) in.push_back(iovec{riov[i].iov_base, riov[i].iov_len});
    msghdr reply{};
    reply.msg_iov = in.data();
    reply.msg_iovlen = in.size();
    do {
        n = ::recvmsg(coid, &reply, 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return -errno;
    if (std::size_t(n) < sizeof status) return -EIO;
    return status;
}
