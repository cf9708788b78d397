// Test helper: the service side of a server-mode object, played by the test.
#ifndef ORV_RUNTIME_TESTS_SCRIPTEDSERVICE_H
#define ORV_RUNTIME_TESTS_SCRIPTEDSERVICE_H

#include "runtime/pps/Attribute.h"
#include "runtime/pps/RemoteProcess.h"
#include "runtime/pps/ServerConnection.h"

#include <string>
#include <unistd.h>
#include <vector>

namespace orv::test {

class ScriptedService : public pps::ServerConnection {
public:
    struct Received {
        std::string clientId;
        std::string msg;
        std::string datEncoding;
        std::string dat;
    };

    ScriptedService(io::AsyncLoop& loop, std::string const& path)
        : ServerConnection(loop, pps::Path(path), os::Permissions(0666, getuid(), getgid()), pps::ConnectionOptions{}) {
        // The test's own frames would show what the client must keep out of the log.
        setFrameLogLevel(8);
        connect();
    }

    // To every client.
    bool post(std::string const& msg, std::string const& dat) {
        return sendMessage(std::make_unique<pps::Attribute>("msg", msg), std::make_unique<pps::Attribute>("dat", dat),
                           "") == SendResult::Sent;
    }

    std::vector<Received> m_received;
    std::vector<std::string> m_clients;

protected:
    void onClientConnected(pps::RemoteProcess const& client) override { m_clients.push_back(client.m_clientId); }
    void onMessage(pps::RemoteProcess const& sender, pps::Attribute const& msg, pps::Attribute const& dat,
                   pps::Attribute const*) override {
        m_received.push_back(Received{sender.m_clientId, msg.m_value, dat.m_encoding, dat.m_value});
    }
};

}  // namespace orv::test

#endif
