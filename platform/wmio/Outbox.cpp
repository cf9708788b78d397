#include "platform/wmio/Outbox.h"

#include <sys/socket.h>

#include <cerrno>
#include <utility>

namespace zel::wmio {

namespace {

enum class Attempt { sent, full, failed };

Attempt attempt(int fd, std::string const& bytes) {
    ssize_t n;
    do n = ::send(fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    if (n == ssize_t(bytes.size())) return Attempt::sent;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Attempt::full;
    return Attempt::failed;
}

}  // namespace

Outbox::Sent Outbox::send(int fd, std::string bytes, std::size_t limit, std::uint32_t tag) {
    if (m_kept.empty()) {
        Attempt const result = attempt(fd, bytes);
        if (result == Attempt::sent) return Sent::now;
        if (result == Attempt::failed) return Sent::failed;
    }
    if (m_bytes + bytes.size() > limit) return Sent::full;
    m_bytes += bytes.size();
    m_kept.push_back({std::move(bytes), tag});
    return Sent::kept;
}

Outbox::Flushed Outbox::flush(int fd) {
    while (!m_kept.empty()) {
        Attempt const result = attempt(fd, m_kept.front().bytes);
        if (result == Attempt::full) return Flushed::waiting;
        if (result == Attempt::failed) return Flushed::failed;
        m_bytes -= m_kept.front().bytes.size();
        m_kept.pop_front();
    }
    return Flushed::all;
}

std::deque<Outbox::Kept> Outbox::take() {
    m_bytes = 0;
    return std::exchange(m_kept, {});
}

}  // namespace zel::wmio
