// Keeps the vazozizur registered with the push agent: a session, then a channel with the push
// proxy gateway; the channel again after a SIM change or when the agent's transport is ready; a
// reconnect on one repeating, aligned 60 s timer while the agent is unavailable.
#ifndef PAV_DEVICE_PUSHCLIENT_H
#define PAV_DEVICE_PUSHCLIENT_H

#include "pavcore/device/PushService.h"
#include "platform/push/PushListener.h"
#include "runtime/io/Event.h"
#include "runtime/io/TimerTask.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <memory>
#include <string>

namespace orv::io {
class AsyncLoop;
}

namespace pav::device {

class Timers;

class PushClient : public wm::communications::push::PushListener2 {
public:
    using Factory = boost::function<std::unique_ptr<PushService>()>;

    struct Command {
        enum type : int {
            CreateSession = 0,
            CreateChannel = 1,
            DestroyChannel = 2,
            RegisterToLaunch = 3,
            UnregisterFromLaunch = 4,
            AcceptPush = 5,
            RejectPush = 6
        };
    };

    // An empty factory makes pav::device::PushService objects. Connects nothing yet.
    PushClient(orv::io::AsyncLoop& loop, std::string const& providerAppId, std::string const& invokeTargetKey,
               std::string const& ppgUrl, Factory const& factory, std::shared_ptr<Timers> timers = nullptr);
    ~PushClient() override;

    void connect();
    void close();
    bool connected() const { return m_service != nullptr; }

    void onCreateSessionComplete(wm::communications::push::PushStatus const& status) override;
    void onCreateChannelComplete(wm::communications::push::PushStatus const& status) override;
    void onDestroyChannelComplete(wm::communications::push::PushStatus const& status) override;
    void onRegisterToLaunchComplete(wm::communications::push::PushStatus const& status) override;
    void onUnregisterFromLaunchComplete(wm::communications::push::PushStatus const& status) override;
    void onSimChange() override;
    void onPushTransportReady(int command) override;
    void onConnectionDown() override;

private:
    void prv_closeConnection();
    void prv_startRetryTimer();
    void prv_retry();
    void prv_handle(orv::io::Event::type events);

    std::unique_ptr<PushService> m_service;
    int m_pushFd;
    orv::io::AsyncLoop& m_loop;
    std::string m_providerAppId;
    std::string m_invokeTargetKey;
    std::string m_ppgUrl;
    Factory m_factory;
    boost::posix_time::time_duration m_retryDelay;
    boost::shared_ptr<orv::io::TimerTask> m_retryTimer;
    bool m_connectWanted;
    std::shared_ptr<Timers> m_timers;
    // A session closed by its own callback lives until its processMsg() has returned.
    bool m_processing = false;
    std::unique_ptr<PushService> m_retired;
};

std::ostream& operator<<(std::ostream& out, PushClient::Command::type command);

}  // namespace pav::device

#endif
