#include "platform/push/PushService.h"

#include "platform/push/PushListener.h"
#include "platform/push/PushScript.h"

#include <sys/socket.h>
#include <unistd.h>

namespace wm::communications::push {

PushScript& pushScript() {
    static PushScript s;
    return s;
}

void resetPushScript() { pushScript() = PushScript{}; }

PushService::PushService(std::string const&, std::string const&) {
    if (pushScript().cannotStart) return;
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_fds) != 0) m_fds[0] = m_fds[1] = -1;
    ++pushScript().services;
    pushScript().current = this;
}

PushService::~PushService() {
    for (int fd : m_fds)
        if (fd >= 0) ::close(fd);
    if (m_fds[0] >= 0) --pushScript().services;
    if (pushScript().current == this) pushScript().current = nullptr;
}

int PushService::getPushFd() const { return m_fds[0]; }

void PushService::processMsg() {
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
    pushScript().requests.push_back("session");
    PushStatus status = pushScript().sessionStatus;
    deliver([status](PushListener& l) { l.onCreateSessionComplete(status); });
}

void PushService::createChannel(std::string const& ppgUrl) {
    pushScript().requests.push_back("channel " + ppgUrl);
    PushStatus status = pushScript().channelStatus;
    deliver([status](PushListener& l) { l.onCreateChannelComplete(status); });
}

void PushService::destroyChannel() {
    pushScript().requests.push_back("destroy");
    deliver([](PushListener& l) { l.onDestroyChannelComplete(PushStatus()); });
}

void PushService::registerToLaunch() {
    pushScript().requests.push_back("register");
    deliver([](PushListener& l) { l.onRegisterToLaunchComplete(PushStatus()); });
}

void PushService::unregisterFromLaunch() {
    pushScript().requests.push_back("unregister");
    deliver([](PushListener& l) { l.onUnregisterFromLaunchComplete(PushStatus()); });
}

void PushService::acceptPush(std::string const& id) { pushScript().requests.push_back("accept " + id); }
void PushService::rejectPush(std::string const& id) { pushScript().requests.push_back("reject " + id); }
void PushService::setListener(PushListener* listener) { m_listener = listener; }

}  // namespace wm::communications::push
