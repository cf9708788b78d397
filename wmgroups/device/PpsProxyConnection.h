// The groups service's side of the private "proxy" object that the messaging core serves: the Hello
// exchange, outbound messages and transport-error reports out, the core's answers and passed-on
// server traffic in, all handed to the proxy endpoint.
#ifndef TUQ_DEVICE_PPSPROXYCONNECTION_H
#define TUQ_DEVICE_PPSPROXYCONNECTION_H

#include "protocol/qmt_proxy/Deserializer.h"
#include "protocol/qmt_proxy/Message.h"
#include "runtime/pps/ClientConnection.h"
#include "wmgroups/proxy/Connection.h"

#include <memory>
#include <vector>

namespace tuq::proxy {
class QmtProxy;
}

namespace tuq::device {

class PpsProxyConnection : public orv::pps::ClientConnection, public proxy::Connection {
public:
    static constexpr std::uint32_t st_maximumMessageSize = 262144;

    PpsProxyConnection(orv::io::AsyncLoop& loop, orv::pps::Path const& path, orv::os::Permissions const& permissions,
                       proxy::QmtProxy& listener);

    bool sendOutboundMessage(std::uint32_t id, std::string const& cid, boost::optional<utils::PinSet> const& pins,
                             std::string const& payload) override {
        return pro_sendOutboundMessage(id, cid, pins, payload);
    }
    bool sendQmtError(orv::qmt::DeliveryInfo::Code code) override { return pro_sendQmtError(code); }

    bool helloDone() const { return m_helloDone; }
    void print(std::ostream& out) const override;

protected:
    void onConnected() override { pro_transportConnected(); }
    void onDisconnected() override { pro_transportDisconnected(); }
    // A Hello written while the core served no object reached nobody: say it again to the new server.
    void onServerAttached() override;
    void onMessage(orv::pps::Attribute const& msg, orv::pps::Attribute const& dat,
                   orv::pps::Attribute const* id) override;

    virtual void pro_transportConnected();
    virtual void pro_transportDisconnected();
    virtual void pro_handleMessage(orv::pps::Attribute const& msg, orv::pps::Attribute const& dat);
    virtual bool pro_sendOutboundMessage(std::uint32_t id, std::string const& cid,
                                         boost::optional<utils::PinSet> const& pins, std::string const& payload);
    virtual bool pro_sendQmtError(orv::qmt::DeliveryInfo::Code code);

private:
    void prv_sendHello();
    void prv_handleHello(orv::qmt_proxy::Message const& message);
    void prv_handleOutboundMessageResponse(orv::qmt_proxy::Message const& message);
    void prv_handleInboundMessage(orv::qmt_proxy::Message const& message);
    bool prv_send(std::vector<std::unique_ptr<orv::pps::Object>> const& frames);

    proxy::QmtProxy& m_listener;
    orv::qmt_proxy::Deserializer m_deserializer;
    bool m_helloDone = false;
};

}  // namespace tuq::device

#endif
