#include "testing/phone/UiClient.h"

#include "platform/zeld/tests/RawPeer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <regex>
#include <thread>

namespace pav::testing::phone {

UiClient::UiClient(std::string runtimeFolder, std::string path, std::string pipe)
    : m_folder(std::move(runtimeFolder)), m_path(std::move(path)), m_pipe(std::move(pipe)) {}

UiClient::UiClient(std::string runtimeFolder, std::string path, std::string pipe, Readiness readiness)
    : UiClient(std::move(runtimeFolder), std::move(path), std::move(pipe)) {
    m_readiness = std::make_unique<Readiness>(std::move(readiness));
    m_ready = false;
}

UiClient::~UiClient() = default;

bool UiClient::open() {
    if (m_peer) return true;
    if (m_closed) return false;
    // The PPS library finds the daemon through the variable at each open.
    ::setenv("ZEL_RUNTIME_DIR", m_folder.c_str(), 1);
    auto peer = std::make_unique<pav::testing::RawPeer>(m_path, O_RDWR);
    if (!peer->ok()) return false;
    int const on = 1;
    ::setsockopt(peer->fd(), SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    m_peer = std::move(peer);
    ++m_opens;
    return true;
}

int UiClient::fd() const { return m_peer ? m_peer->fd() : -1; }

void UiClient::close() {
    m_peer.reset();
    m_closed = true;
}

bool UiClient::request(std::string const& json) {
    // A reader thread may share a client that is ready (takeStamped): it then reads nothing here.
    if (!m_ready) {
        if (m_readiness->takenBefore(json)) return write(m_pipe, json);
        if (!ready()) {
            if (!open()) return false;
            if (m_gaveUp || !awaitReady()) {
                m_waiting.push_back(json);
                return true;
            }
        }
    }
    return prv_release() && write(m_pipe, json);
}

bool UiClient::ready() {
    if (m_ready) return true;
    if (m_readiness->logSays()) {
        m_ready = true;
    } else if (!m_readiness->logTells() && !m_asked && open()) {
        m_asked = write(m_pipe, m_readiness->question);
    }
    replies();
    return m_ready;
}

bool UiClient::awaitReady(int ms) {
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // A service that ends meanwhile will not say it.
    while (!ready() && std::chrono::steady_clock::now() < deadline && m_readiness->comesAlone()) {
        pollfd readable{fd(), POLLIN, 0};
        if (readable.fd >= 0)
            ::poll(&readable, 1, 20);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (m_ready) return prv_release();
    m_gaveUp = true;
    std::fprintf(stderr, "ui client of %s: the service has not said it is ready; requests wait in the client\n",
                 m_path.c_str());
    return false;
}

void UiClient::prv_heard(std::string const& json) {
    if (!m_ready && json.find(m_readiness->ready) != std::string::npos) m_ready = true;
}

bool UiClient::prv_release() {
    // Taken out first: a write that finds the connection ended reads the replies, which release.
    std::vector<std::string> waiting;
    waiting.swap(m_waiting);
    for (std::string const& json : waiting)
        if (!write(m_pipe, json)) {
            std::fprintf(stderr, "ui client of %s: a request that waited for the service's readiness was not written\n",
                         m_path.c_str());
            return false;
        }
    return true;
}

bool UiClient::write(std::string const& msg, std::string const& json) {
    std::string const frame = "msg::" + msg + "\ndat:json:" + json + "\n";
    if (!open()) return false;
    if (m_peer->write(frame)) return true;
    // Reading to the end of an ended connection drops it.
    replies();
    return !m_peer && open() && m_peer->write(frame);
}

bool UiClient::prv_json(std::string const& frame, std::string& json) {
    if (frame.rfind("|@", 0) == 0) {
        ++m_purges;
        return false;
    }
    std::string const marker = "msg::" + m_pipe + "\ndat:json:";
    auto const at = frame.find(marker);
    if (at == std::string::npos) return false;
    auto const start = at + marker.size();
    auto const end = frame.find('\n', start);
    json = frame.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
}

std::vector<std::string> const& UiClient::replies() {
    if (!open()) return m_replies;
    std::string json;
    std::string frame;
    for (frame = m_peer->read(0); frame != "<none>" && frame != "<end>"; frame = m_peer->read(0))
        if (prv_json(frame, json)) {
            prv_heard(json);
            m_replies.push_back(std::move(json));
        }
    // The daemon went away: the client opens the object again once it is served again.
    if (frame == "<end>") m_peer.reset();
    if (!m_waiting.empty() && (m_ready || m_readiness->logSays())) {
        m_ready = true;
        prv_release();
    }
    return m_replies;
}

std::vector<UiClient::Stamped> UiClient::takeStamped() {
    std::vector<Stamped> out;
    if (!m_peer) return out;
    // One buffer per reader thread: a frame is at most the daemon's largest.
    thread_local std::vector<char> buffer(zel::pps::maxFrameSize + 1);
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
    for (;;) {
        iovec part{buffer.data(), buffer.size()};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        ssize_t const n = ::recvmsg(m_peer->fd(), &message, MSG_DONTWAIT);
        if (n <= 0) break;
        Stamped reply;
        if (!prv_json(std::string(buffer.data(), std::size_t(n)), reply.json)) continue;
        prv_heard(reply.json);
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS) continue;
            timespec queued{};
            std::memcpy(&queued, CMSG_DATA(c), sizeof queued);
            reply.arrivedMs = double(queued.tv_sec) * 1e3 + double(queued.tv_nsec) / 1e6;
        }
        out.push_back(std::move(reply));
    }
    return out;
}

void UiClient::clearReplies() {
    replies();
    m_replies.clear();
}

std::vector<std::string> UiClient::takeReplies() {
    replies();
    std::vector<std::string> taken;
    taken.swap(m_replies);
    return taken;
}

std::size_t UiClient::count(std::vector<std::string> const& pieces) {
    std::size_t n = 0;
    for (std::string const& reply : replies()) {
        bool all = true;
        for (std::string const& piece : pieces) all = all && reply.find(piece) != std::string::npos;
        if (all) ++n;
    }
    return n;
}

std::string UiClient::find(std::string const& piece) {
    // One read: a later one may grow the vector under the iterators.
    std::vector<std::string> const& all = replies();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->find(piece) != std::string::npos) return *it;
    return std::string();
}

std::string UiClient::capture(std::string const& pattern) {
    std::regex const expression(pattern);
    std::smatch match;
    for (std::string const& reply : replies())
        if (std::regex_search(reply, match, expression)) return match[1].str();
    return std::string();
}

}  // namespace pav::testing::phone
