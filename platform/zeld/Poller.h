// The daemon's event loop on epoll: one handler per descriptor, run until stopped.
#ifndef ZEL_ZELD_POLLER_H
#define ZEL_ZELD_POLLER_H

#include <functional>
#include <map>

namespace zel::zeld {

class Poller {
public:
    using Handler = std::function<void(short revents)>;

    Poller();
    ~Poller();
    Poller(Poller const&) = delete;
    Poller& operator=(Poller const&) = delete;

    // events: POLLIN, POLLOUT (the same bits as epoll's); a handler may add or remove descriptors,
    // itself included.
    void add(int fd, short events, Handler handler);
    void setEvents(int fd, short events);
    void remove(int fd);

    // Returns when stop() was called or waiting failed (false).
    bool run();
    void stop() { m_stopped = true; }

private:
    struct Watch {
        short events;
        Handler handler;
    };
    int m_epoll;
    std::map<int, Watch> m_watches;
    bool m_stopped = false;
};

}  // namespace zel::zeld

#endif
