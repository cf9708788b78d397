// What a non-blocking SOCK_SEQPACKET socket had no room for yet: kept in order and sent as it
// drains, so that a socket that is full for a while loses nothing and reorders nothing.
#ifndef ZEL_PLATFORM_WMIO_OUTBOX_H
#define ZEL_PLATFORM_WMIO_OUTBOX_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace zel::wmio {

class Outbox {
public:
    // A packet kept, with its sender's number for it.
    struct Kept {
        std::string bytes;
        std::uint32_t tag = 0;
    };
    enum class Sent {
        now,     // the socket took it
        kept,    // it waits behind what the socket had no room for; flush() when it drains
        full,    // keeping it would pass the limit: neither sent nor kept
        failed,  // the socket is gone: neither sent nor kept
    };
    enum class Flushed {
        all,      // nothing waits any more
        waiting,  // the socket is full again
        failed,   // the socket is gone; what waits stays for take()
    };

    // Sends the packet at once when nothing waits; else, or while the socket is full, keeps it
    // unless the bytes kept would pass the limit.
    Sent send(int fd, std::string bytes, std::size_t limit, std::uint32_t tag = 0);
    // Sends what waits, in order, as far as the socket takes it.
    Flushed flush(int fd);
    bool empty() const { return m_kept.empty(); }
    std::size_t bytes() const { return m_bytes; }
    // What waits, taken out.
    std::deque<Kept> take();

private:
    std::deque<Kept> m_kept;
    std::size_t m_bytes = 0;
};

}  // namespace zel::wmio

#endif
