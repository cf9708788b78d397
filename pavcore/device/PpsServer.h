// A server-mode PPS object carrying the UI protocol's envelope: "msg" names the pipe, "dat" holds
// one JSON text. Well-formed messages go to the receive callback; texts go out to one client or all.
#ifndef PAV_DEVICE_PPSSERVER_H
#define PAV_DEVICE_PPSSERVER_H

#include "runtime/pps/ServerConnection.h"

#include <functional>
#include <iosfwd>
#include <string>

namespace pav::device {

class PpsServer : public orv::pps::ServerConnection {
public:
    using Receive = std::function<void(std::string const& clientId, std::string const& json)>;
    using ClientConnected = std::function<void(std::string const& clientId, int groupId, int processId)>;
    using ClientDisconnected = std::function<void(std::string const& clientId)>;

    // The pipe name of every message, on each of the service's objects.
    static char const* const pipeName;

    // Opens the object (or keeps retrying on a timer); a reads-per-spin of 0 reads as 1.
    PpsServer(orv::io::AsyncLoop& loop, Receive receive, orv::pps::Path const& path,
              orv::os::Permissions const& permissions, orv::pps::ConnectionOptions const& options,
              ClientConnected clientConnected = {}, ClientDisconnected clientDisconnected = {});
    ~PpsServer() override;

    // An empty client id reaches every connected client.
    SendResult::type send(std::string const& json, std::string const& clientId);

    void print(std::ostream& out) const override;

protected:
    void onClientConnected(orv::pps::RemoteProcess const& client) override;
    void onMessage(orv::pps::RemoteProcess const& sender, orv::pps::Attribute const& msg,
                   orv::pps::Attribute const& dat, orv::pps::Attribute const* id) override;
    void onClientDisconnected(orv::pps::RemoteProcess const& client) override;

private:
    Receive m_onReceive;
    ClientConnected m_onClientConnected;
    ClientDisconnected m_onClientDisconnected;
};

}  // namespace pav::device

#endif
