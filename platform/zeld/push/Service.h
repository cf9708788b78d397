// The phone's push agent as zeld plays it. Sessions of the push library connect to "push.sock" in
// the runtime folder and send one request a packet ("session", "channel URL", "destroy",
// "register", "unregister", "accept ID", "reject ID"); the agent completes them ("complete COMMAND
// CODE DESCRIPTION") and tells of events ("sim", "ready COMMAND", "down", then it hangs up).
// Pushed content goes to the applications as the navigator's "invokeTarget" with the action
// "wm.action.PUSH" and the payload in base64, on the navigator's control object.
// A test or a shell drives the agent through its control object: "push" (dat json {"id", "headers"
// object of texts, "data"}), "simChange", "transportReady" (dat the command number) and
// "connectionDown".
#ifndef ZEL_ZELD_PUSH_SERVICE_H
#define ZEL_ZELD_PUSH_SERVICE_H

#include "platform/zeld/standin/ServerObject.h"

#include <memory>
#include <set>
#include <string>

namespace zel::zeld {
class Acceptor;
class Poller;
}  // namespace zel::zeld

namespace zel::zeld::push {

class Service {
public:
    static constexpr char const* socketName = "push.sock";
    static constexpr char const* navigatorPath = "/pps/services/navigator/control";
    static constexpr char const* controlPath = "/pps/services/push/agent";

    // Throws std::runtime_error when the socket or an object can't be had.
    Service(Poller& poller, pps::Service& pps, std::string const& folder);
    ~Service();
    Service(Service const&) = delete;
    Service& operator=(Service const&) = delete;

    // The standard base64 of the bytes, with "=" padding.
    static std::string base64(std::string const& bytes);

private:
    void prv_accept();
    void prv_request(int fd);
    void prv_close(int fd);
    void prv_tell(std::string const& packet);
    void prv_control(standin::ServerObject::Message const& message);
    void prv_push(std::string const& dat);

    Poller& m_poller;
    std::string m_socketPath;
    int m_listenFd = -1;
    std::unique_ptr<Acceptor> m_acceptor;
    std::set<int> m_sessions;
    standin::ServerObject m_navigator;
    standin::ServerObject m_control;
};

}  // namespace zel::zeld::push

#endif
