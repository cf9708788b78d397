#include "platform/zeld/Acceptor.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <iostream>

namespace zel::zeld {

namespace {

// One spare for the whole daemon: the services take turns on one thread.
int st_spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);

}  // namespace

int Acceptor::next() {
    for (;;) {
        int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) return fd;
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if ((errno != EMFILE && errno != ENFILE) || st_spare < 0) return -1;
        ::close(st_spare);
        fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        int const error = errno;
        if (fd >= 0) {
            std::cerr << "zeld: out of descriptors; refusing a client" << std::endl;
            ::send(fd, m_refusal.data(), m_refusal.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            ::close(fd);
        }
        st_spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        // Out of descriptors, accept fails whether or not a client waits.
        if (fd < 0) {
            if (error != EAGAIN && error != EWOULDBLOCK)
                std::cerr << "zeld: out of descriptors; can't take a client: " << std::strerror(error) << std::endl;
            return -1;
        }
    }
}

}  // namespace zel::zeld
