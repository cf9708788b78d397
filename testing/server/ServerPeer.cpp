#include "testing/server/ServerPeer.h"

#include "runtime/io/AsyncLoop.h"

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stdexcept>

namespace pav::testing::server {

namespace {

using zel::wmio::peer::Packet;

// Larger than any packet zeld sends (a datagram plus its fields).
constexpr std::size_t bufferSize = 1 << 17;

double epochMs() {
    return double(std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count()) /
           1000.0;
}

std::string makeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "serverpeer.XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
    return pattern;
}

}  // namespace

ServerPeer::ServerPeer(orv::io::AsyncLoop& loop) : m_loop(loop), m_folder(makeFolder()), m_buffer(bufferSize) {
    m_path = m_folder + "/peer.sock";
    ::setenv(zel::wmio::peer::environmentName, m_path.c_str(), 1);
    listen();
}

ServerPeer::ServerPeer(orv::io::AsyncLoop& loop, std::string socketPath)
    : m_loop(loop), m_path(std::move(socketPath)), m_buffer(bufferSize) {}

ServerPeer::~ServerPeer() {
    disconnect();
    if (!m_folder.empty()) {
        char const* current = std::getenv(zel::wmio::peer::environmentName);
        if (current && m_path == current) ::unsetenv(zel::wmio::peer::environmentName);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

// Phones started together attach at once: a hundred of them must not find the queue full.
int const st_backlog = 256;
// Bytes a connection may keep waiting for a phone that takes nothing for now.
std::size_t const st_outboxLimit = 16 << 20;

void ServerPeer::listen() {
    if (m_listenFd >= 0) return;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (m_path.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long: " + m_path);
    std::memcpy(address.sun_path, m_path.c_str(), m_path.size() + 1);
    ::unlink(m_path.c_str());
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 ||
        ::listen(fd, st_backlog) < 0) {
        std::string const error = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("listen on " + m_path + ": " + error);
    }
    m_listenFd = fd;
    m_loop.monitor(m_listenFd, orv::io::Event::Read, [this](orv::io::Event::type) { prv_accept(); });
}

void ServerPeer::disconnect() {
    std::vector<int> fds;
    for (auto const& [fd, pin] : m_connections) fds.push_back(fd);
    for (int fd : fds) prv_closeConnection(fd);
    if (m_listenFd >= 0) {
        m_loop.unmonitor(m_listenFd);
        ::close(m_listenFd);
        ::unlink(m_path.c_str());
        m_listenFd = -1;
    }
}

void ServerPeer::rewatch() {
    if (m_listenFd >= 0)
        m_loop.monitor(m_listenFd, orv::io::Event::Read, [this](orv::io::Event::type) { prv_accept(); });
    for (auto const& [fd, pin] : m_connections) {
        int const each = fd;
        if (m_outboxes.count(each))
            m_loop.monitor(each, orv::io::Event::Read | orv::io::Event::Write,
                           [this, each](orv::io::Event::type events) { prv_events(each, events); });
        else
            m_loop.monitor(each, orv::io::Event::Read, [this, each](orv::io::Event::type) { prv_readable(each); });
    }
    m_holdWaiting.clear();
    for (auto const& [pin, offers] : m_held) prv_retryLater(pin);
    m_pacedArmed = false;
    prv_armPaced();
}

std::set<std::string> ServerPeer::pins() const {
    std::set<std::string> out;
    for (auto const& [fd, pin] : m_connections)
        if (!pin.empty()) out.insert(pin);
    return out;
}

void ServerPeer::respond(std::uint32_t requestType, Responder responder) {
    m_responders[requestType] = std::move(responder);
}

void ServerPeer::respondContent(std::string const& cid, Responder responder) {
    m_contentResponders[cid] = std::move(responder);
}

std::string ServerPeer::deliver(std::string const& pin, std::string const& cid, std::string const& payload,
                                std::string const& addr, std::string const& qual) {
    int fd = prv_connectionOf(pin);
    if (fd < 0) return "";
    std::string ref = std::to_string(m_nextRef++);
    if (!prv_send(fd, Packet{"deliver", {{"ref", ref}, {"cid", cid}, {"addr", addr}, {"qual", qual}}, payload}))
        return "";
    return ref;
}

bool ServerPeer::report(Entry const& sent, Report const& report) {
    if (m_connections.count(sent.connection) == 0) return false;
    return prv_send(sent.connection, Packet{"report",
                                            {{"ref", sent.field("ref")},
                                             {"status", std::to_string(report.status)},
                                             {"error", std::to_string(report.code)}},
                                            report.text});
}

bool ServerPeer::status(std::string const& pin, std::string const& text) {
    int fd = prv_connectionOf(pin);
    return fd >= 0 && prv_send(fd, Packet{"status", {{"rcp", text}}, ""});
}

std::string ServerPeer::answerTo(std::string const& ref) const {
    auto it = m_answers.find(ref);
    return it == m_answers.end() ? std::string() : it->second;
}

void ServerPeer::prv_accept() {
    for (;;) {
        int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return;
        // Each packet keeps the time it arrived, however late it is read.
        int const on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
        m_connections[fd] = "";
        m_loop.monitor(fd, orv::io::Event::Read, [this, fd](orv::io::Event::type) { prv_readable(fd); });
    }
}

void ServerPeer::prv_readable(int fd) {
    for (;;) {
        iovec part{m_buffer.data(), m_buffer.size()};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        ssize_t n = ::recvmsg(fd, &message, 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (n <= 0) {
            prv_closeConnection(fd);
            return;
        }
        double receivedMs = 0;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS) continue;
            timespec queued{};
            std::memcpy(&queued, CMSG_DATA(c), sizeof queued);
            receivedMs = double(queued.tv_sec) * 1e3 + double(queued.tv_nsec) / 1e6;
        }
        Packet packet;
        if (zel::wmio::peer::decode(std::string(m_buffer.data(), std::size_t(n)), packet))
            prv_received(fd, std::move(packet), receivedMs);
        // Received may have closed the connection (a hook that disconnects).
        if (m_connections.count(fd) == 0) return;
    }
}

void ServerPeer::prv_closeConnection(int fd) {
    std::string const pin = m_connections[fd];
    Entry gone;
    gone.connection = fd;
    gone.pin = pin;
    gone.packet.verb = "gone";
    m_loop.unmonitor(fd);
    ::close(fd);
    m_connections.erase(fd);
    m_outboxes.erase(fd);
    // Forwards from this phone can no longer be reported.
    for (auto it = m_forwards.begin(); it != m_forwards.end();)
        it = it->second.connection == fd ? m_forwards.erase(it) : std::next(it);
    prv_journal(std::move(gone));
    if (pin.empty()) return;
    // The next connection's sockets say their buffers again as they bind.
    if (prv_connectionOf(pin) < 0) m_receiveBuffers.erase(pin);
    prv_offerAgain(fd, pin);
}

// What the phone's zeld took with it will never be answered: it counts as not taken, and so, held,
// is offered again once the phone is back (at once when its next connection's sockets are bound
// already), in its order, ahead of what came later.
void ServerPeer::prv_offerAgain(int fd, std::string const& pin) {
    std::vector<std::string> refs;
    for (auto const& [ref, offer] : m_forwardOf)
        if (offer.connection == fd) refs.push_back(ref);
    for (std::string const& ref : refs) prv_answered(ref, false, epochMs());
    if (refs.empty() || !m_held.count(pin) || !m_receiveBuffers.count(pin)) return;
    m_holdProbing.erase(pin);
    m_holdWaiting.erase(pin);
    prv_drain(pin);
}

void ServerPeer::prv_received(int fd, Packet packet, double receivedMs) {
    if (packet.verb == "hello") {
        std::string const pin = packet.field("pin");
        // The phone's zeld started again: its last connection is gone, whether or not its end was
        // seen yet.
        for (int old = prv_connectionOf(pin); old >= 0 && old != fd; old = prv_connectionOf(pin))
            prv_closeConnection(old);
        m_connections[fd] = pin;
    }
    Entry entry;
    entry.connection = fd;
    entry.pin = m_connections[fd];
    entry.receivedMs = receivedMs;
    if (packet.verb == "send" && packet.field("cid") == "ORV_IM") entry.orvIm = OrvImFrame::decode(packet.payload);
    entry.packet = std::move(packet);
    Entry const& added = prv_journal(std::move(entry));
    // The journal may grow while the entry is handled.
    Entry const copy = added;
    if (copy.verb() == "send" &&
        (m_paceMs > 0 || !m_paced.empty() || m_silentUntilTold || epochMs() < m_silentUntilMs)) {
        m_paced.push_back(copy);
        prv_armPaced();
    } else if (copy.verb() == "send") {
        prv_onSend(copy);
    }
    if (copy.verb() == "answer") prv_onAnswer(copy);
    if (copy.verb() == "bound") prv_onBound(copy);
}

void ServerPeer::slowDown(double eachMs, double silentMs) {
    m_paceMs = eachMs;
    m_silentUntilTold = silentMs == st_untilTold;
    m_silentUntilMs = silentMs > 0 ? epochMs() + silentMs : 0;
    m_pacedArmed = false;
    prv_armPaced();
}

void ServerPeer::prv_armPaced() {
    if (m_pacedArmed || m_paced.empty() || m_silentUntilTold) return;
    double const due = std::max(m_silentUntilMs, m_lastPacedMs + m_paceMs);
    double const wait = std::max(0.0, due - epochMs());
    m_pacedArmed = true;
    std::uint64_t const turn = ++m_pacedTurn;
    std::weak_ptr<int> alive = m_alive;
    m_loop.scheduleOnce(
        [this, alive, turn] {
            if (!alive.lock() || turn != m_pacedTurn) return;
            m_pacedArmed = false;
            if (m_paced.empty()) return;
            Entry const next = std::move(m_paced.front());
            m_paced.pop_front();
            m_lastPacedMs = epochMs();
            prv_onSend(next);
            prv_armPaced();
        },
        "ServerPeer pace", boost::posix_time::microseconds(static_cast<std::int64_t>(wait * 1000)));
}

void ServerPeer::prv_onSend(Entry const& entry) {
    if (m_sendHook && m_sendHook(entry)) return;
    if (!entry.to().empty()) {
        if (m_forwarding) prv_forward(entry);
        return;
    }
    // Addressed to a phone's PIN itself (no qualifier), as compressed-MIME invitations are: the
    // phone gets it from the sender's PIN.
    if (m_forwarding && entry.field("addr") != entry.pin && prv_connectionOf(entry.field("addr")) >= 0) {
        prv_forward(entry, {entry.field("addr")}, entry.pin, "");
        return;
    }
    if (auto content = m_contentResponders.find(entry.cid()); content != m_contentResponders.end()) {
        prv_answer(entry, content->second);
        return;
    }
    if (!entry.orvIm || !entry.orvIm->valid) return;
    auto responder = m_responders.find(entry.orvIm->messageType);
    if (responder != m_responders.end()) prv_answer(entry, responder->second);
}

void ServerPeer::prv_answer(Entry const& entry, Responder const& responder) {
    std::vector<std::string> const frames = responder(entry);
    if (entry.field("report") == "1") report(entry, Report::Delivered());
    for (auto const& frame : frames) deliver(entry.pin, entry.cid(), frame);
}

void ServerPeer::prv_forward(Entry const& entry) { prv_forward(entry, entry.to(), entry.field("addr"), entry.pin); }

void ServerPeer::prv_forward(Entry const& entry, std::vector<std::string> const& pins, std::string const& addr,
                             std::string const& qual) {
    if (m_forwardObserver) m_forwardObserver(entry, pins);
    std::string const key = forwardKey(entry);
    Forward& forward = m_forwards[key];
    forward = Forward{entry.connection, entry.field("ref"), entry.field("report") == "1", 0, Report::Delivered()};
    forward.waiting = pins.size();
    // The network acknowledges the datagram as soon as it has it; delivery is reported later.
    if (forward.wantsReport && !pins.empty()) report(entry, Report::Acknowledged());
    for (auto const& pin : pins) prv_offer(Offer{key, m_nextOffer++, pin, entry.cid(), entry.payload(), addr, qual});
    prv_finishForward(key);
}

void ServerPeer::offer(std::string const& pin, std::string const& cid, std::string const& payload,
                       std::string const& addr, std::string const& qual) {
    std::string const key = "played/" + std::to_string(m_nextPlayed++);
    m_forwards[key] = Forward{-1, "", false, 1, Report::Delivered()};
    prv_offer(Offer{key, m_nextOffer++, pin, cid, payload, addr, qual});
    prv_finishForward(key);
}

void ServerPeer::prv_offer(Offer offer) {
    if (m_player && prv_connectionOf(offer.pin) < 0 && m_player(offer.pin, offer.cid, offer.payload, offer.qual)) {
        double const now = epochMs();
        prv_pass(Passage::Relayed, offer.key, offer.pin, false, now);
        prv_pass(Passage::Answered, offer.key, offer.pin, true, now);
        if (auto forward = m_forwards.find(offer.key); forward != m_forwards.end()) --forward->second.waiting;
        return;
    }
    if (m_holdRetryMs > 0 && m_held.count(offer.pin)) {
        prv_hold(std::move(offer), false);
        return;
    }
    offer.connection = prv_connectionOf(offer.pin);
    std::string const ref = deliver(offer.pin, offer.cid, offer.payload, offer.addr, offer.qual);
    if (!ref.empty()) {
        prv_pass(Passage::Relayed, offer.key, offer.pin, false, epochMs());
        m_directOutBytes[offer.pin] += offer.payload.size();
        m_forwardOf[ref] = std::move(offer);
        return;
    }
    if (m_holdRetryMs > 0) {
        prv_hold(std::move(offer), false);
        return;
    }
    auto forward = m_forwards.find(offer.key);
    if (forward == m_forwards.end()) return;
    --forward->second.waiting;
    if (forward->second.result.status != Report::error) forward->second.result = Report::Error(Report::invalidPin);
}

// Queues the offer in arrival order. A queue already waiting for its timer or for an answer is
// left to it; a new queue, or the offer the queue itself made (again), waits for the retry time.
void ServerPeer::prv_hold(Offer offer, bool again) {
    prv_pass(Passage::Held, offer.key, offer.pin, false, epochMs());
    std::string const pin = offer.pin;
    // Until the PIN takes one again, its queue is offered one at a time: a window in flight while
    // it starts taking would have its later datagrams taken before the refused earlier ones.
    m_holdProbing.insert(pin);
    bool const waiting = m_held.count(pin) != 0;
    offer.held = false;
    m_held[pin].emplace(offer.order, std::move(offer));
    if (waiting && !again) return;
    prv_retryLater(pin);
}

void ServerPeer::prv_retryLater(std::string const& pin) {
    if (m_holdWaiting.count(pin)) return;
    std::uint64_t const wait = ++m_holdWaits;
    m_holdWaiting[pin] = wait;
    std::weak_ptr<int> alive = m_alive;
    m_loop.scheduleOnce(
        [this, alive, pin, wait] {
            if (!alive.lock()) return;
            // A wait a binding ended already.
            auto const waiting = m_holdWaiting.find(pin);
            if (waiting == m_holdWaiting.end() || waiting->second != wait) return;
            m_holdWaiting.erase(waiting);
            prv_drain(pin);
        },
        "ServerPeer hold " + pin, boost::posix_time::milliseconds(m_holdRetryMs));
}

// Offers the oldest held datagrams of the PIN, up to the window; each answer offers the next one.
// The queue ends once nothing of it is left or awaits an answer.
void ServerPeer::prv_drain(std::string const& pin) {
    auto queue = m_held.find(pin);
    if (queue == m_held.end() || m_holdWaiting.count(pin)) return;
    std::size_t& out = m_heldOut[pin];
    auto const bound = m_receiveBuffers.find(pin);
    for (auto next = queue->second.begin(); next != queue->second.end();) {
        // What waits for a socket the phone has not bound (again) yet waits for that bind; the rest
        // goes on, each content type in its order.
        if (bound == m_receiveBuffers.end() || !bound->second.count(next->second.cid)) {
            ++next;
            continue;
        }
        if (!prv_fits(pin, next->second)) break;
        Offer offer = next->second;
        next = queue->second.erase(next);
        offer.connection = prv_connectionOf(offer.pin);
        std::string const ref = deliver(offer.pin, offer.cid, offer.payload, offer.addr, offer.qual);
        if (ref.empty()) {
            prv_hold(std::move(offer), true);
            return;
        }
        offer.held = true;
        ++out;
        m_heldOutBytes[pin] += offer.payload.size();
        prv_pass(Passage::Relayed, offer.key, offer.pin, false, epochMs());
        m_forwardOf[ref] = std::move(offer);
    }
    if (queue->second.empty() && out == 0) {
        m_held.erase(queue);
        m_heldOut.erase(pin);
        m_heldOutBytes.erase(pin);
        m_holdProbing.erase(pin);
    }
}

void ServerPeer::prv_onAnswer(Entry const& entry) {
    std::string const ref = entry.field("ref");
    m_answers[ref] = entry.field("result");
    prv_answered(ref, entry.field("result") == "delivered", entry.receivedMs);
}

void ServerPeer::prv_answered(std::string const& ref, bool taken, double atMs) {
    auto of = m_forwardOf.find(ref);
    if (of == m_forwardOf.end()) return;
    Offer offer = std::move(of->second);
    m_forwardOf.erase(of);
    if (offer.held) {
        --m_heldOut[offer.pin];
        m_heldOutBytes[offer.pin] -= offer.payload.size();
    } else if (auto direct = m_directOutBytes.find(offer.pin); direct != m_directOutBytes.end()) {
        direct->second -= std::min(direct->second, offer.payload.size());
        if (direct->second == 0) m_directOutBytes.erase(direct);
    }
    if (taken) m_holdProbing.erase(offer.pin);
    prv_pass(Passage::Answered, offer.key, offer.pin, taken, atMs);
    if (!taken && m_holdRetryMs > 0) {
        bool const again = offer.held;
        prv_hold(std::move(offer), again);
        return;
    }
    if (auto forward = m_forwards.find(offer.key); forward != m_forwards.end()) {
        --forward->second.waiting;
        if (!taken && forward->second.result.status != Report::error)
            forward->second.result = Report::Error(Report::refused);
        prv_finishForward(offer.key);
    }
    // Room its answer made in the phone's buffer goes to what is held for it.
    if (offer.held || m_held.count(offer.pin)) prv_drain(offer.pin);
}

// One at a time while the PIN refuses (until it takes one, or its zeld says a socket bound); then
// up to the window, within what its receive buffer holds unanswered as its zeld said.
// The datagrams offered to it at once count against its buffer too: a window that overfilled it
// would have the phone refuse some and take later ones as its answers made room, out of order.
bool ServerPeer::prv_fits(std::string const& pin, Offer const& next) const {
    auto const out = m_heldOut.find(pin);
    std::size_t const heldOut = out == m_heldOut.end() ? 0 : out->second;
    auto const direct = m_directOutBytes.find(pin);
    std::size_t const directBytes = direct == m_directOutBytes.end() ? 0 : direct->second;
    if (heldOut == 0 && directBytes == 0) return true;
    if (heldOut > 0 && (m_holdProbing.count(pin) || heldOut >= m_holdWindow)) return false;
    auto const buffers = m_receiveBuffers.find(pin);
    if (buffers == m_receiveBuffers.end()) return true;
    auto const buffer = buffers->second.find(next.cid);
    if (buffer == buffers->second.end()) return true;
    auto const bytes = m_heldOutBytes.find(pin);
    return (bytes == m_heldOutBytes.end() ? 0 : bytes->second) + directBytes + next.payload.size() <= buffer->second;
}

// The phone takes the content type from now on: what waits for it goes out now, as much as its
// receive buffer holds, not one at a time as while it refused. A socket just bound takes in order.
void ServerPeer::prv_onBound(Entry const& entry) {
    if (entry.pin.empty()) return;
    m_receiveBuffers[entry.pin][entry.cid()] = std::strtoull(entry.field("buffer").c_str(), nullptr, 10);
    if (!m_held.count(entry.pin)) return;
    m_holdProbing.erase(entry.pin);
    m_holdWaiting.erase(entry.pin);
    prv_drain(entry.pin);
}

void ServerPeer::prv_finishForward(std::string const& key) {
    auto it = m_forwards.find(key);
    if (it == m_forwards.end() || it->second.waiting > 0) return;
    Forward const forward = it->second;
    m_forwards.erase(it);
    if (!forward.wantsReport || m_connections.count(forward.connection) == 0) return;
    prv_send(forward.connection, Packet{"report",
                                        {{"ref", forward.ref},
                                         {"status", std::to_string(forward.result.status)},
                                         {"error", std::to_string(forward.result.code)}},
                                        forward.result.text});
    prv_pass(Passage::Reported, key, "", forward.result.status == Report::delivered, epochMs());
}

void ServerPeer::prv_pass(Passage::Kind kind, std::string const& forward, std::string const& pin, bool delivered,
                          double atMs) {
    if (m_passageObserver) m_passageObserver(Passage{kind, forward, pin, delivered, atMs});
}

std::string ServerPeer::forwardKey(Entry const& sent) {
    return std::to_string(sent.connection) + "/" + sent.field("ref");
}

std::size_t ServerPeer::unreadBytes() const {
    std::size_t total = 0;
    for (auto const& [fd, pin] : m_connections) {
        int queued = 0;
        if (::ioctl(fd, FIONREAD, &queued) == 0 && queued > 0) total += std::size_t(queued);
    }
    return total;
}

bool ServerPeer::prv_send(int fd, Packet const& packet) {
    auto const waiting = m_outboxes.find(fd);
    bool const full = waiting != m_outboxes.end();
    zel::wmio::Outbox fresh;
    zel::wmio::Outbox& outbox = full ? waiting->second : fresh;
    switch (outbox.send(fd, zel::wmio::peer::encode(packet), st_outboxLimit)) {
    case zel::wmio::Outbox::Sent::now: return true;
    case zel::wmio::Outbox::Sent::kept:
        // A connection that is full for now keeps its packets in order until it takes them again.
        if (!full) {
            m_outboxes.emplace(fd, std::move(fresh));
            m_loop.monitor(fd, orv::io::Event::Read | orv::io::Event::Write,
                           [this, fd](orv::io::Event::type events) { prv_events(fd, events); });
        }
        return true;
    // Gone, or one that takes nothing for long is given up.
    case zel::wmio::Outbox::Sent::full:
    case zel::wmio::Outbox::Sent::failed: break;
    }
    return false;
}

void ServerPeer::prv_events(int fd, orv::io::Event::type events) {
    if (events & orv::io::Event::Write) prv_flush(fd);
    if (m_connections.count(fd) && (int(events) & ~int(orv::io::Event::Write))) prv_readable(fd);
}

void ServerPeer::prv_flush(int fd) {
    auto const waiting = m_outboxes.find(fd);
    if (waiting == m_outboxes.end()) return;
    // A connection that fails is closed by the hang-up its read sees.
    if (waiting->second.flush(fd) == zel::wmio::Outbox::Flushed::waiting) return;
    m_outboxes.erase(waiting);
    m_loop.monitor(fd, orv::io::Event::Read, [this, fd](orv::io::Event::type) { prv_readable(fd); });
}

int ServerPeer::prv_connectionOf(std::string const& pin) const {
    if (pin.empty()) return -1;
    for (auto const& [fd, p] : m_connections)
        if (p == pin) return fd;
    return -1;
}

Entry const& ServerPeer::prv_journal(Entry entry) {
    Entry const& added = m_journal.add(std::move(entry));
    if (m_observer) m_observer(added);
    return added;
}

}  // namespace pav::testing::server
