// The daemon's poll() loop: one handler per descriptor, run until stopped.
#ifndef ZEL_ZELD_POLLER_H
#define ZEL_ZELD_POLLER_H

#include <functional>
#include <map>

namespace zel::zeld {

class Poller {
public:
    using Handler = std::function<void(short revents)>;

    // events: POLLIN, POLLOUT; a handler may add or remove descriptors, itself included.
    void add(int fd, short events, Handler handler);
    void setEvents(int fd, short events);
    void remove(int fd);

    // Returns when stop() was called or poll() failed (false).
    bool run();
    void stop() { m_stopped = true; }

private:
    struct Watch {
        short events;
        Handler handler;
    };
    std::map<int, Watch> m_watches;
    bool m_stopped = false;
};

}  // namespace zel::zeld

#endif
