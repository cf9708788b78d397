// Client of the e-mail service's object: Hello handshake, outbound e-mails with their responses,
// inbound e-mails of the registered types.
#ifndef ORV_PIM_EMAILCLIENT_H
#define ORV_PIM_EMAILCLIENT_H

#include "runtime/pps/ClientConnection.h"

#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

namespace orv::pim {

class EmailClient : public pps::ClientConnection {
public:
    struct MessageType {
        std::string name;
        std::string regex;
    };

    struct OutboundEmail {
        std::uint32_t id;
        std::string type;
        std::uint32_t accountId;
        std::string to;
        std::string subject;
        std::string contentType;
        std::string body;
    };

    struct InboundEmail {
        std::string type;
        std::uint32_t accountId;
        std::string from;
        std::string subject;
        std::string contentType;
        std::string body;
    };

    struct OutboundEmailStatus {
        enum type : int { Sent = 0, TemporaryFailure = 1, PermanentFailure = 2 };
    };

    // Connects at once.
    EmailClient(io::AsyncLoop& loop, std::string const& name, std::vector<MessageType> const& messageTypes,
                pps::Path const& path, pps::ConnectionOptions const& options);

    // Refused (false) before the handshake or for a type not registered.
    bool send(OutboundEmail const& email);

    bool ready() const { return m_helloDone; }
    void print(std::ostream& out) const override;

protected:
    void onConnected() override;
    void onDisconnected() override;
    void onServerAttached() override;
    void onMessage(pps::Attribute const& msg, pps::Attribute const& dat, pps::Attribute const* id) override;
    virtual void onReadyChanged(bool ready) {}
    virtual void onInboundEmail(InboundEmail const& email) {}
    virtual void onOutboundEmailResult(std::uint32_t id, OutboundEmailStatus::type status) {}

private:
    void prv_sendHello();
    void prv_hello(std::string const& dat);
    void prv_response(std::string const& dat);
    void prv_inbound(std::string const& dat);
    bool prv_registered(std::string const& type) const;

    std::string m_name;
    std::vector<MessageType> m_messageTypes;
    bool m_helloDone;
    std::set<std::uint32_t> m_outstanding;
};

bool operator==(EmailClient::OutboundEmail const& a, EmailClient::OutboundEmail const& b);
std::ostream& operator<<(std::ostream& out, EmailClient::OutboundEmail const& email);
std::ostream& operator<<(std::ostream& out, EmailClient::InboundEmail const& email);
std::ostream& operator<<(std::ostream& out, EmailClient::OutboundEmailStatus::type status);

// The printed forms with the body replaced by its size: what the log gets.
struct WithoutBody {
    EmailClient::OutboundEmail const* outbound;
    EmailClient::InboundEmail const* inbound;
};
std::ostream& operator<<(std::ostream& out, WithoutBody const& email);

}  // namespace orv::pim

#endif
