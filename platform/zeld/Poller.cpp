#include "platform/zeld/Poller.h"

#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>
#include <cerrno>

namespace zel::zeld {

// poll()'s event bits are epoll's on Linux, so they pass through unchanged.
static_assert(POLLIN == EPOLLIN && POLLOUT == EPOLLOUT && POLLERR == EPOLLERR && POLLHUP == EPOLLHUP &&
              POLLRDHUP == EPOLLRDHUP);

// One wait per turn, whatever the number of descriptors: a busy object's frames do not pay for
// every idle connection of the daemon.
Poller::Poller() : m_epoll(::epoll_create1(EPOLL_CLOEXEC)) {}

Poller::~Poller() {
    if (m_epoll >= 0) ::close(m_epoll);
}

void Poller::add(int fd, short events, Handler handler) {
    m_watches[fd] = Watch{events, std::move(handler)};
    epoll_event event{};
    event.events = static_cast<unsigned short>(events);
    event.data.fd = fd;
    if (::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event) < 0 && errno == EEXIST)
        ::epoll_ctl(m_epoll, EPOLL_CTL_MOD, fd, &event);
}

void Poller::setEvents(int fd, short events) {
    auto it = m_watches.find(fd);
    if (it == m_watches.end()) return;
    it->second.events = events;
    epoll_event event{};
    event.events = static_cast<unsigned short>(events);
    event.data.fd = fd;
    ::epoll_ctl(m_epoll, EPOLL_CTL_MOD, fd, &event);
}

void Poller::remove(int fd) {
    if (m_watches.erase(fd)) ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
}

bool Poller::run() {
    if (m_epoll < 0) return false;
    epoll_event events[64];
    while (!m_stopped) {
        int n = ::epoll_wait(m_epoll, events, 64, -1);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (int i = 0; i < n && !m_stopped; ++i) {
            // The descriptor may have been removed (or reused) by an earlier handler of this turn.
            auto it = m_watches.find(events[i].data.fd);
            if (it == m_watches.end()) continue;
            Handler handler = it->second.handler;
            handler(static_cast<short>(events[i].events));
        }
    }
    return true;
}

}  // namespace zel::zeld
