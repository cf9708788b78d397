// Push library stand-in: one session with the push agent, zeld's or one played in process (see
// PushScript.h). Either way the agent's answers wait on the socket that getPushFd() returns, and
// processMsg() hands one on to the listener.
#ifndef ZEL_PLATFORM_PUSH_PUSHSERVICE_H
#define ZEL_PLATFORM_PUSH_PUSHSERVICE_H

#include <deque>
#include <functional>
#include <string>

namespace wm::communications::push {

class PushListener;

class PushService {
public:
    PushService(std::string const& providerAppId, std::string const& invokeTargetKey);
    ~PushService();
    PushService(PushService const&) = delete;
    PushService& operator=(PushService const&) = delete;

    // -1 when the agent can't be reached.
    int getPushFd() const;
    void processMsg();
    void createSession();
    void createChannel(std::string const& ppgUrl);
    void destroyChannel();
    void registerToLaunch();
    void unregisterFromLaunch();
    void acceptPush(std::string const& payloadId);
    void rejectPush(std::string const& payloadId);
    void setListener(PushListener* listener);

    // The agent's side: an answer or event for the listener, made readable on the descriptor.
    void deliver(std::function<void(PushListener&)> event);
    // The agent goes away: the descriptor hangs up.
    void hangUp();

private:
    // To zeld's agent; false when it is not there.
    bool prv_ask(std::string const& request);
    void prv_processDaemon();

    bool m_daemon = false;
    int m_fds[2] = {-1, -1};
    PushListener* m_listener = nullptr;
    std::deque<std::function<void(PushListener&)>> m_due;
};

}  // namespace wm::communications::push

#endif
