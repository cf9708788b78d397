// The server end of one server-mode object, held by a service of zeld: each client's message
// ("msg", "id" and "dat" values) reaches the handler, a client that leaves is reported, and frames
// go to one client or to all.
#ifndef ZEL_ZELD_STANDIN_SERVEROBJECT_H
#define ZEL_ZELD_STANDIN_SERVEROBJECT_H

#include <functional>
#include <string>

namespace zel::zeld {
class Poller;
}
namespace zel::zeld::pps {
class Service;
}

namespace zel::zeld::standin {

class ServerObject {
public:
    struct Message {
        std::string client;
        std::string msg;
        std::string id;  // "" when none
        std::string dat;
    };
    using Handler = std::function<void(Message const& message)>;
    using Gone = std::function<void(std::string const& client)>;

    // Opens the object as its server; throws std::runtime_error when it cannot.
    ServerObject(Poller& poller, pps::Service& service, std::string const& path, Handler handler, Gone gone = {});
    ~ServerObject();
    ServerObject(ServerObject const&) = delete;
    ServerObject& operator=(ServerObject const&) = delete;

    // Attribute lines to one client, or to every client when client is "".
    void send(std::string const& client, std::string const& lines);

private:
    void prv_packet();

    Poller& m_poller;
    int m_fd;
    bool m_opened = false;
    std::string m_path;
    std::string m_name;
    Handler m_handler;
    Gone m_gone;
};

}  // namespace zel::zeld::standin

#endif
