#include "platform/zeld/push/Service.h"

#include "platform/pps/decoder.h"
#include "platform/push/PushPayload.h"
#include "platform/zeld/Acceptor.h"
#include "platform/zeld/Poller.h"
#include "platform/zeld/listen.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <map>

namespace zel::zeld::push {

namespace {

// The completion of each request, by its command number.
struct Completion {
    char const* request;
    int command;
};
constexpr Completion completions[] = {
    {"session", 0}, {"channel", 1}, {"destroy", 2}, {"register", 3}, {"unregister", 4}};

// JSON text of a string, for the small objects this service writes.
std::string quoted(std::string const& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string Service::base64(std::string const& bytes) {
    static char const alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::size_t const n = std::min<std::size_t>(3, bytes.size() - i);
        unsigned value = 0;
        for (std::size_t k = 0; k < 3; ++k)
            value = (value << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k) out += k <= n ? alphabet[(value >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return out;
}

Service::Service(Poller& poller, pps::Service& pps, std::string const& folder)
    : m_poller(poller),
      m_socketPath(folder + "/" + socketName),
      m_navigator(poller, pps, navigatorPath, [](standin::ServerObject::Message const&) {}),
      m_control(poller, pps, controlPath,
                [this](standin::ServerObject::Message const& message) { prv_control(message); }) {
    m_listenFd = listenSeqpacket(m_socketPath, 16);
    m_acceptor = std::make_unique<Acceptor>(m_listenFd, std::string());
    m_poller.add(m_listenFd, POLLIN, [this](short) { prv_accept(); });
}

Service::~Service() {
    while (!m_sessions.empty()) prv_close(*m_sessions.begin());
    m_poller.remove(m_listenFd);
    ::close(m_listenFd);
    ::unlink(m_socketPath.c_str());
}

void Service::prv_accept() {
    for (int fd = m_acceptor->next(); fd >= 0; fd = m_acceptor->next()) {
        m_sessions.insert(fd);
        m_poller.add(fd, POLLIN, [this, fd](short) { prv_request(fd); });
    }
}

void Service::prv_close(int fd) {
    m_poller.remove(fd);
    ::close(fd);
    m_sessions.erase(fd);
}

void Service::prv_request(int fd) {
    char buffer[4096];
    ssize_t const n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n <= 0) {
        prv_close(fd);
        return;
    }
    std::string const request(buffer, std::size_t(n));
    std::string const verb = request.substr(0, request.find(' '));
    // Every request succeeds; accepting or rejecting a push has no completion.
    for (Completion const& completion : completions)
        if (verb == completion.request) {
            std::string const answer = "complete " + std::to_string(completion.command) + " 0 ";
            ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
}

void Service::prv_tell(std::string const& packet) {
    for (int fd : m_sessions) ::send(fd, packet.data(), packet.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

void Service::prv_control(standin::ServerObject::Message const& message) {
    if (message.msg == "push") {
        prv_push(message.dat);
    } else if (message.msg == "simChange") {
        prv_tell("sim");
    } else if (message.msg == "transportReady") {
        prv_tell("ready " + std::to_string(std::atoi(message.dat.c_str())));
    } else if (message.msg == "connectionDown") {
        prv_tell("down");
        while (!m_sessions.empty()) prv_close(*m_sessions.begin());
    }
}

void Service::prv_push(std::string const& dat) {
    pps_decoder_t decoder{};
    if (pps_decoder_initialize(&decoder, ("dat:json:" + dat + "\n").c_str()) == PPS_DECODER_OK &&
        pps_decoder_push(&decoder, "dat") == PPS_DECODER_OK) {
        char const* id = "";
        char const* data = "";
        pps_decoder_get_string(&decoder, "id", &id);
        pps_decoder_get_string(&decoder, "data", &data);
        std::string const pushId = id ? id : "", content = data ? data : "";
        std::map<std::string, std::string> headers;
        if (pps_decoder_push(&decoder, "headers") == PPS_DECODER_OK) {
            int const count = pps_decoder_length(&decoder);
            for (int i = 0; i < count; ++i) {
                pps_decoder_goto_index(&decoder, i);
                char const* name = pps_decoder_name(&decoder);
                char const* value = nullptr;
                if (name && pps_decoder_get_string(&decoder, nullptr, &value) == PPS_DECODER_OK && value)
                    headers[name] = value;
            }
        }
        std::string const payload = wm::communications::push::PushPayload::build(pushId, headers, content);
        m_navigator.send("", "msg::invokeTarget\ndat:json:{\"action\":\"wm.action.PUSH\",\"data\":" +
                                 quoted(base64(payload)) + "}\n");
    }
    pps_decoder_cleanup(&decoder);
}

}  // namespace zel::zeld::push
