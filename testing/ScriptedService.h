// Test helper: the service side of a server-mode object, played by the test (with the daemon's
// own stand-in of that service turned off).
#ifndef PAV_TESTING_SCRIPTEDSERVICE_H
#define PAV_TESTING_SCRIPTEDSERVICE_H

#include "runtime/pps/Attribute.h"
#include "runtime/pps/RemoteProcess.h"
#include "runtime/pps/ServerConnection.h"

#include <unistd.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace pav::testing {

// While it lives, the zeld processes started leave out the named stand-ins ("dialog", "navigator",
// "notify", "authman", "email", "push",
// "mediacontroller"; comma-separated), so that a test can play those services itself.
class WithoutStandIns {
public:
    explicit WithoutStandIns(char const* names) { ::setenv("ZELD_WITHOUT", names, 1); }
    ~WithoutStandIns() { ::unsetenv("ZELD_WITHOUT"); }
    WithoutStandIns(WithoutStandIns const&) = delete;
    WithoutStandIns& operator=(WithoutStandIns const&) = delete;
};

class ScriptedService : public orv::pps::ServerConnection {
public:
    struct Received {
        std::string clientId;
        std::string msg;
        std::string datEncoding;
        std::string dat;
        std::string id;  // "" when the message had none
    };

    ScriptedService(orv::io::AsyncLoop& loop, std::string const& path)
        : ServerConnection(loop, orv::pps::Path(path), orv::os::Permissions(0666, getuid(), getgid()),
                           orv::pps::ConnectionOptions{}) {
        // The test's own frames would show what the client must keep out of the log.
        setFrameLogLevel(8);
        connect();
    }

    // To every client.
    bool post(std::string const& msg, std::string const& dat) {
        return sendMessage(std::make_unique<orv::pps::Attribute>("msg", msg),
                           std::make_unique<orv::pps::Attribute>("dat", dat), "") == SendResult::Sent;
    }

    // To one client: the attributes in order, as a reply ("res", "id", then "dat" or "err").
    bool answer(std::string const& clientId, std::vector<orv::pps::Attribute> const& attributes) {
        std::unique_ptr<orv::pps::Attribute> parts[5];
        for (std::size_t i = 0; i < attributes.size() && i < 5; ++i)
            parts[i] = std::make_unique<orv::pps::Attribute>(attributes[i]);
        return sendMessage(clientId, std::move(parts[0]), std::move(parts[1]), std::move(parts[2]), std::move(parts[3]),
                           std::move(parts[4])) == SendResult::Sent;
    }
    // Drops the object, so that every client loses it.
    void drop() { close(); }

    std::vector<Received> m_received;
    std::vector<std::string> m_clients;

protected:
    void onClientConnected(orv::pps::RemoteProcess const& client) override { m_clients.push_back(client.m_clientId); }
    void onMessage(orv::pps::RemoteProcess const& sender, orv::pps::Attribute const& msg,
                   orv::pps::Attribute const& dat, orv::pps::Attribute const* id) override {
        m_received.push_back(
            Received{sender.m_clientId, msg.m_value, dat.m_encoding, dat.m_value, id ? id->m_value : ""});
    }
};

}  // namespace pav::testing

#endif
