// A platform service played by zeld: the server of one server-mode object that takes every
// request of its clients and answers as the service would.
#ifndef ZEL_ZELD_STANDIN_RESPONDER_H
#define ZEL_ZELD_STANDIN_RESPONDER_H

#include "platform/zeld/standin/ServerObject.h"

#include <functional>
#include <string>

namespace zel::zeld::standin {

class Responder {
public:
    // One request: its "msg", "id" ("" when none) and "dat" values. The answer is the attribute
    // lines sent back to that client ("" sends nothing).
    using Answer = std::function<std::string(std::string const& msg, std::string const& id, std::string const& dat)>;

    // Opens the object as its server; throws std::runtime_error when it cannot.
    Responder(Poller& poller, pps::Service& service, std::string const& path, Answer answer);

    // The stand-ins of this daemon, each named for ZELD_WITHOUT: "dialog", "navigator", "notify".
    static Answer dialog();
    static Answer navigator();
    static Answer notify();

private:
    Answer m_answer;
    ServerObject m_object;
};

}  // namespace zel::zeld::standin

#endif
