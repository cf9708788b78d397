#include "platform/push/PushService.h"

#include "platform/push/PushListener.h"
#include "platform/push/PushScript.h"

#include "platform/pps/client.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace wm::communications::push {

namespace {

// The agent of zeld, or -1.
int connectAgent() {
    std::string const path = zel::runtimeDir() + "/push.sock";
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    int const fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

}  // namespace

PushScript& pushScript() {
    // Until a test takes the agent over, sessions go to zeld.
    static PushScript s = [] {
        PushScript script;
        script.inProcess = false;
        return script;
    }();
    return s;
}

void resetPushScript() { pushScript() = PushScript{}; }

PushService::PushService(std::string const&, std::string const&) {
    if (pushScript().cannotStart) return;
    if (!pushScript().inProcess) {
        m_daemon = true;
        m_fds[0] = connectAgent();
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_fds) != 0) m_fds[0] = m_fds[1] = -1;
    ++pushScript().services;
    pushScript().current = this;
}

PushService::~PushService() {
    for (int fd : m_fds)
        if (fd >= 0) ::close(fd);
    if (m_fds[0] >= 0 && !m_daemon) --pushScript().services;
    if (pushScript().current == this) pushScript().current = nullptr;
}

int PushService::getPushFd() const { return m_fds[0]; }

bool PushService::prv_ask(std::string const& request) {
    if (!m_daemon) return false;
    if (m_fds[0] >= 0) (void)!::send(m_fds[0], request.data(), request.size(), MSG_NOSIGNAL);
    return true;
}

void PushService::prv_processDaemon() {
    char buffer[512];
    ssize_t const n = ::recv(m_fds[0], buffer, sizeof buffer - 1, MSG_DONTWAIT);
    if (n < 0 || !m_listener) return;
    buffer[n] = '\0';
    auto* listener2 = dynamic_cast<PushListener2*>(m_listener);
    std::string const packet(buffer, std::size_t(n));
    // The agent hung up, or says it goes.
    if (n == 0 || packet == "down") {
        if (listener2) listener2->onConnectionDown();
        return;
    }
    if (packet == "sim") {
        m_listener->onSimChange();
        return;
    }
    if (packet.compare(0, 6, "ready ") == 0) {
        m_listener->onPushTransportReady(std::atoi(buffer + 6));
        return;
    }
    int command = -1, code = 0, used = 0;
    if (std::sscanf(buffer, "complete %d %d %n", &command, &code, &used) < 2) return;
    PushStatus const status(code, std::string(buffer + used));
    switch (command) {
    case 0: m_listener->onCreateSessionComplete(status); break;
    case 1: m_listener->onCreateChannelComplete(status); break;
    case 2: m_listener->onDestroyChannelComplete(status); break;
    case 3: m_listener->onRegisterToLaunchComplete(status); break;
    case 4: m_listener->onUnregisterFromLaunchComplete(status); break;
    default: break;
    }
}

void PushService::processMsg() {
    if (m_daemon) {
        prv_processDaemon();
        return;
    }
    ++pushScript().processed;
    char byte;
    if (::recv(m_fds[0], &byte, 1, 0) != 1 || m_due.empty()) return;
    auto event = std::move(m_due.front());
    m_due.pop_front();
    if (m_listener) event(*m_listener);
}

void PushService::deliver(std::function<void(PushListener&)> event) {
    m_due.push_back(std::move(event));
    char byte = 1;
    if (m_fds[1] >= 0) (void)!::send(m_fds[1], &byte, 1, 0);
}

void PushService::hangUp() {
    char byte = 1;
    if (m_fds[1] >= 0) (void)!::send(m_fds[1], &byte, 1, 0);
    if (m_fds[1] >= 0) ::close(m_fds[1]);
    m_fds[1] = -1;
}

void PushService::createSession() {
    if (prv_ask("session")) return;
    pushScript().requests.push_back("session");
    PushStatus status = pushScript().sessionStatus;
    deliver([status](PushListener& l) { l.onCreateSessionComplete(status); });
}

void PushService::createChannel(std::string const& ppgUrl) {
    if (prv_ask("channel " + ppgUrl)) return;
    pushScript().requests.push_back("channel " + ppgUrl);
    PushStatus status = pushScript().channelStatus;
    deliver([status](PushListener& l) { l.onCreateChannelComplete(status); });
}

void PushService::destroyChannel() {
    if (prv_ask("destroy")) return;
    pushScript().requests.push_back("destroy");
    deliver([](PushListener& l) { l.onDestroyChannelComplete(PushStatus()); });
}

void PushService::registerToLaunch() {
    if (prv_ask("register")) return;
    pushScript().requests.push_back("register");
    deliver([](PushListener& l) { l.onRegisterToLaunchComplete(PushStatus()); });
}

void PushService::unregisterFromLaunch() {
    if (prv_ask("unregister")) return;
    pushScript().requests.push_back("unregister");
    deliver([](PushListener& l) { l.onUnregisterFromLaunchComplete(PushStatus()); });
}

void PushService::acceptPush(std::string const& id) {
    if (!prv_ask("accept " + id)) pushScript().requests.push_back("accept " + id);
}
void PushService::rejectPush(std::string const& id) {
    if (!prv_ask("reject " + id)) pushScript().requests.push_back("reject " + id);
}
void PushService::setListener(PushListener* listener) { m_listener = listener; }

}  // namespace wm::communications::push
