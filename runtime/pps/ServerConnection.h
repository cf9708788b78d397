// The server of a server-mode PPS object: its clients, their messages and replies, and sends to
// one client or to all.
#ifndef ORV_PPS_SERVERCONNECTION_H
#define ORV_PPS_SERVERCONNECTION_H

#include "runtime/pps/Connection.h"

#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>

namespace orv::pps {

class Attribute;
class RemoteProcess;

class ServerConnection : public Connection {
public:
    struct SendResult {
        enum type : int { Sent = 0, WriteFailed = 1, NoRecipient = 2 };
    };
    using Clients = std::map<std::string, boost::shared_ptr<RemoteProcess>>;

    // Opens in mode Server; the derived class calls connect().
    ServerConnection(io::AsyncLoop& loop, Path const& path, os::Permissions const& permissions,
                     ConnectionOptions const& options);
    ~ServerConnection() override;

    // An empty client identifier addresses every client.
    SendResult::type send(std::string const& clientId, Object const& object);
    SendResult::type sendMessage(std::unique_ptr<Attribute> msg, std::unique_ptr<Attribute> dat,
                                 std::string const& clientId, std::unique_ptr<Attribute> fourth = nullptr);
    SendResult::type sendMessage(std::string const& clientId, std::unique_ptr<Attribute> first,
                                 std::unique_ptr<Attribute> second, std::unique_ptr<Attribute> third = nullptr,
                                 std::unique_ptr<Attribute> fourth = nullptr,
                                 std::unique_ptr<Attribute> fifth = nullptr);

    // Lets a server opened with keepUntilHandled tell what an earlier run of it carried out before it
    // ended: mark is asked before each message and kept with it while it is handled; a message that
    // run took and left comes again with that run's mark, and remainder gives what of its "dat" text
    // is still to be carried out (none: nothing; all of it: nothing was, and this run's mark replaces
    // the earlier one). Without remainder such a message is handled again. A mark taken inside a
    // batch that never committed must tell nothing was done.
    struct Replay {
        std::function<std::string()> mark;
        std::function<boost::optional<std::string>(std::string const& dat, std::string const& mark)> remainder;
    };
    void setReplay(Replay replay) { m_replay = std::move(replay); }

    Clients const& clients() const { return m_clients; }
    void print(std::ostream& out) const override;

protected:
    void onObject(Object const& object) override;
    void onDisconnected() override;
    virtual void onClientConnected(RemoteProcess const& client) {}
    virtual void onMessage(RemoteProcess const& sender, Attribute const& msg, Attribute const& dat,
                           Attribute const* id);
    virtual void onReply(RemoteProcess const& sender, Object const& reply);
    virtual void onClientDisconnected(RemoteProcess const& client) {}

private:
    void prv_message(RemoteProcess const& sender, Attribute const& msg, Attribute const& dat, Attribute const* id);

    Clients m_clients;
    Replay m_replay;
};

std::ostream& operator<<(std::ostream& out, ServerConnection::SendResult::type result);

}  // namespace orv::pps

#endif
