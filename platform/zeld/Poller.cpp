#include "platform/zeld/Poller.h"

#include <poll.h>
#include <cerrno>
#include <vector>

namespace zel::zeld {

void Poller::add(int fd, short events, Handler handler) { m_watches[fd] = Watch{events, std::move(handler)}; }

void Poller::setEvents(int fd, short events) {
    auto it = m_watches.find(fd);
    if (it != m_watches.end()) it->second.events = events;
}

void Poller::remove(int fd) { m_watches.erase(fd); }

bool Poller::run() {
    std::vector<pollfd> fds;
    while (!m_stopped) {
        fds.clear();
        for (auto const& [fd, watch] : m_watches) fds.push_back(pollfd{fd, watch.events, 0});
        int n = ::poll(fds.data(), fds.size(), -1);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (auto const& p : fds) {
            if (p.revents == 0 || m_stopped) continue;
            // The descriptor may have been removed (or reused) by an earlier handler of this turn.
            auto it = m_watches.find(p.fd);
            if (it == m_watches.end()) continue;
            Handler handler = it->second.handler;
            handler(p.revents);
        }
    }
    return true;
}

}  // namespace zel::zeld
