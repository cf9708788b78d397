// Test helper: the messaging core's side of the private "proxy" object, played by the test. It
// answers a client's Hello as the core does, records every outbound message and transport-error
// report, answers each outbound message with a status, and passes server traffic in. Outbound
// messages can be handed on (for example to a ServerPeer) through the outbound hook.
#ifndef PAV_TESTING_PROXYPEER_H
#define PAV_TESTING_PROXYPEER_H

#include "protocol/qmt_proxy/Deserializer.h"
#include "protocol/qmt_proxy/Serializer.h"
#include "protocol/qmt_proxy/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/pps/Attribute.h"
#include "runtime/pps/Object.h"
#include "runtime/pps/RemoteProcess.h"
#include "runtime/pps/ServerConnection.h"

#include <unistd.h>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pav::testing {

class ProxyPeer : public orv::pps::ServerConnection {
public:
    struct Received {
        std::string clientId;
        orv::qmt_proxy::MessageType::type type;
        std::string header;
        std::string payload;
    };
    // The status to answer an outbound message with; "" answers nothing.
    using OutboundHook = std::function<std::string(Received const&)>;

    ProxyPeer(orv::io::AsyncLoop& loop, std::string const& path)
        : ServerConnection(loop, orv::pps::Path(path), orv::os::Permissions(0600, getuid(), getgid()),
                           orv::pps::ConnectionOptions{}) {
        setFrameLogLevel(8);
        connect();
    }

    // The Hello's sender name; empty: the Hello goes unanswered.
    std::string m_helloName = "pavcore";
    std::uint32_t m_helloVersion = 1;
    OutboundHook m_outbound;

    std::vector<Received> m_received;
    std::vector<std::string> m_clients;

    std::vector<Received> of(orv::qmt_proxy::MessageType::type type) const {
        std::vector<Received> out;
        for (auto const& r : m_received)
            if (r.type == type) out.push_back(r);
        return out;
    }

    // Server traffic for the groups service, to every client seen (or one).
    bool inbound(std::string const& cid, std::string const* addr, std::string const& payload,
                 std::string const& clientId = "") {
        std::string header;
        {
            orv::json::Object object(header);
            object.addString("cid", cid);
            if (addr) object.addString("addr", *addr);
        }
        return prv_send(clientId, orv::qmt_proxy::MessageType::InboundMessage, header, payload);
    }
    bool respond(std::uint64_t id, std::string const& status, std::string const& clientId = "") {
        std::string header;
        {
            orv::json::Object object(header);
            object.add("id", id);
            object.addString("status", status);
        }
        return prv_send(clientId, orv::qmt_proxy::MessageType::OutboundMessageResponse, header, "");
    }
    bool hello(std::string const& clientId = "") {
        std::string header;
        {
            orv::json::Object object(header);
            object.addString("name", m_helloName);
            object.add("version", m_helloVersion);
        }
        return prv_send(clientId, orv::qmt_proxy::MessageType::Hello, header, "");
    }
    void drop() { close(); }

protected:
    void onClientConnected(orv::pps::RemoteProcess const& client) override { m_clients.push_back(client.m_clientId); }
    void onClientDisconnected(orv::pps::RemoteProcess const& client) override { m_readers.erase(client.m_clientId); }
    void onMessage(orv::pps::RemoteProcess const& sender, orv::pps::Attribute const& msg,
                   orv::pps::Attribute const& dat, orv::pps::Attribute const*) override {
        auto found = m_readers.find(sender.m_clientId);
        if (found == m_readers.end())
            found = m_readers.emplace(sender.m_clientId, std::make_unique<orv::qmt_proxy::Deserializer>(262144)).first;
        std::unique_ptr<orv::qmt_proxy::Message> message;
        try {
            message = found->second->deserialize(msg, dat);
        } catch (orv::qmt_proxy::invalid_message const&) {
            return;
        }
        if (!message) return;
        Received received{sender.m_clientId, message->type, message->header, message->payload};
        m_received.push_back(received);
        if (message->type == orv::qmt_proxy::MessageType::Hello && !m_helloName.empty()) hello(sender.m_clientId);
        if (message->type == orv::qmt_proxy::MessageType::OutboundMessage) {
            std::string const status = m_outbound ? m_outbound(received) : "Sent";
            if (status.empty()) return;
            orv::json::parser::Value const header(message->header);
            respond(header.asObject().get("id").asScalar().asUInt64(), status, sender.m_clientId);
        }
    }

private:
    bool prv_send(std::string const& clientId, orv::qmt_proxy::MessageType::type type, std::string const& header,
                  std::string const& payload) {
        std::vector<std::string> targets = clientId.empty() ? m_clients : std::vector<std::string>{clientId};
        bool all = !targets.empty();
        for (auto const& target : targets) {
            for (auto const& frame : orv::qmt_proxy::serialize(type, header, payload.data(), payload.size(), target))
                all = send(target, *frame) == SendResult::Sent && all;
        }
        return all;
    }

    std::map<std::string, std::unique_ptr<orv::qmt_proxy::Deserializer>> m_readers;
};

}  // namespace pav::testing

#endif
