#include "pavcore/device/PushClient.h"

#include "pavcore/device/Timers.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>

#define PUSHCLIENT_LOG(severity) ORV_LOG(severity) << "pav::device::PushClient"

namespace pav::device {

namespace {

char const* const commandNames[] = {"CreateSession",        "CreateChannel", "DestroyChannel", "RegisterToLaunch",
                                    "UnregisterFromLaunch", "AcceptPush",    "RejectPush"};

}  // namespace

std::ostream& operator<<(std::ostream& out, PushClient::Command::type command) {
    if (command >= 0 && command < int(sizeof commandNames / sizeof *commandNames)) return out << commandNames[command];
    return out << "*unknown* [code=" << int(command) << "]";
}

PushClient::PushClient(orv::io::AsyncLoop& loop, std::string const& providerAppId, std::string const& invokeTargetKey,
                       std::string const& ppgUrl, Factory const& factory, std::shared_ptr<Timers> timers)
    : m_pushFd(-1),
      m_loop(loop),
      m_providerAppId(providerAppId),
      m_invokeTargetKey(invokeTargetKey),
      m_ppgUrl(ppgUrl),
      m_factory(factory),
      m_retryDelay(boost::posix_time::seconds(60)),
      m_connectWanted(false),
      m_timers(timers ? timers : std::make_shared<Timers>(loop)) {
    if (!m_factory) m_factory = [this] { return std::make_unique<PushService>(m_providerAppId, m_invokeTargetKey); };
}

PushClient::~PushClient() {
    if (m_pushFd != -1) m_loop.unmonitor(m_pushFd);
    if (m_retryTimer) m_retryTimer->m_cancelled = true;
}

void PushClient::connect() {
    m_connectWanted = true;
    if (m_service) {
        PUSHCLIENT_LOG(6) << ": Won't connect again when already connected";
        return;
    }
    PUSHCLIENT_LOG(6) << "::connect() starts. ";
    prv_closeConnection();
    std::unique_ptr<PushService> service = m_factory();
    if (service && service->getPushFd() != -1) {
        m_service = std::move(service);
        if (m_retryTimer) {
            PUSHCLIENT_LOG(6) << ": Cancelling retry timer on successful connect";
            m_retryTimer->m_cancelled = true;
            m_retryTimer.reset();
        }
        m_pushFd = m_service->getPushFd();
        m_loop.monitor(m_pushFd, orv::io::Event::Read, [this](orv::io::Event::type events) { prv_handle(events); });
        m_service->setListener(this);
        m_service->createSession();
        return;
    }
    service.reset();
    prv_startRetryTimer();
    PUSHCLIENT_LOG(2) << ": Failed to initialize push service";
}

void PushClient::close() {
    m_connectWanted = false;
    prv_closeConnection();
    if (m_retryTimer) {
        m_retryTimer->m_cancelled = true;
        m_retryTimer.reset();
    }
}

void PushClient::prv_closeConnection() {
    if (!m_service) return;
    PUSHCLIENT_LOG(5) << ": Closing the connection";
    if (m_pushFd != -1) m_loop.unmonitor(m_pushFd);
    m_pushFd = -1;
    if (m_processing)
        m_retired = std::move(m_service);
    else
        m_service.reset();
}

void PushClient::prv_startRetryTimer() {
    if (m_retryTimer) return;
    m_retryTimer = m_timers->start([this] { prv_retry(); }, "connect_retry", m_retryDelay, true, true);
}

void PushClient::prv_retry() {
    if (m_service || !m_connectWanted) return;
    PUSHCLIENT_LOG(6) << ": Attempting to connect";
    connect();
}

void PushClient::prv_handle(orv::io::Event::type events) {
    PUSHCLIENT_LOG(7) << ": Handling event(s)=" << events;
    if (events & ~orv::io::Event::Read) {
        PUSHCLIENT_LOG(3) << ": Closing since received failure event(s)=" << events;
        prv_closeConnection();
        prv_startRetryTimer();
        return;
    }
    m_processing = true;
    m_service->processMsg();
    m_processing = false;
    m_retired.reset();
}

void PushClient::onCreateSessionComplete(wm::communications::push::PushStatus const& status) {
    if (!m_service) {
        PUSHCLIENT_LOG(2) << ": Connection is down; ignore unexpected callback onCreateSessionComplete() with status="
                          << status.getCode();
        return;
    }
    if (status.isError()) {
        PUSHCLIENT_LOG(2) << ": Failed to create session with PNS agent: errorCode=" << status.getCode()
                          << " errorDescription=" << status.getErrorDescription();
        return;
    }
    PUSHCLIENT_LOG(5) << ": Session created; creating channel with " << m_ppgUrl;
    m_service->createChannel(m_ppgUrl);
}

void PushClient::onCreateChannelComplete(wm::communications::push::PushStatus const& status) {
    if (!m_service) {
        PUSHCLIENT_LOG(2) << ": Connection is down; ignore unexpected callback onCreateChannelComplete() with status="
                          << status.getCode();
        return;
    }
    if (status.isError())
        PUSHCLIENT_LOG(2) << ": Failed to create channel with " << m_ppgUrl << ": errorCode=" << status.getCode()
                          << " errorDescription=" << status.getErrorDescription();
    else
        PUSHCLIENT_LOG(5) << ": Successfully created channel with " << m_ppgUrl;
}

void PushClient::onDestroyChannelComplete(wm::communications::push::PushStatus const& status) {
    PUSHCLIENT_LOG(2) << ": Received unexpected callback for destroyChannel with status=" << status.getCode();
}

void PushClient::onRegisterToLaunchComplete(wm::communications::push::PushStatus const& status) {
    PUSHCLIENT_LOG(2) << ": Received unexpected callback for registerToLaunch with status=" << status.getCode();
}

void PushClient::onUnregisterFromLaunchComplete(wm::communications::push::PushStatus const& status) {
    PUSHCLIENT_LOG(2) << ": Received unexpected callback for unregisterFromLaunch with status=" << status.getCode();
}

void PushClient::onSimChange() {
    if (!m_service) {
        PUSHCLIENT_LOG(2) << ": Connection is down; ignore unexpected callback onSimChange()";
        return;
    }
    PUSHCLIENT_LOG(4) << ": SIM changed; recreating channel with " << m_ppgUrl;
    m_service->createChannel(m_ppgUrl);
}

void PushClient::onPushTransportReady(int command) {
    if (!m_service) {
        PUSHCLIENT_LOG(2) << ": Connection is down; ignore unexpected callback onPushTransportReady() with commandType="
                          << command;
        return;
    }
    PUSHCLIENT_LOG(5) << ": Push transport is ready: commandType=" << Command::type(command);
    if (command == Command::CreateChannel) m_service->createChannel(m_ppgUrl);
}

void PushClient::onConnectionDown() {
    PUSHCLIENT_LOG(5) << ": Connection is down";
    prv_closeConnection();
    prv_startRetryTimer();
}

}  // namespace pav::device
