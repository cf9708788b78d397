#include "runtime/pim/EmailClient.h"

#include "runtime/json/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pps/Attribute.h"
#include "runtime/string/Print.h"

#include <unistd.h>
#include <ostream>

#define EMAIL_LOG(severity) ORV_LOG(severity) << *this << ": "

namespace orv::pim {

namespace {

constexpr std::uint32_t protocolVersion = 1;

struct StatusName {
    EmailClient::OutboundEmailStatus::type status;
    char const* name;
};
constexpr StatusName statusNames[] = {
    {EmailClient::OutboundEmailStatus::Sent, "Sent"},
    {EmailClient::OutboundEmailStatus::TemporaryFailure, "TemporaryFailure"},
    {EmailClient::OutboundEmailStatus::PermanentFailure, "PermanentFailure"},
};

void printOutbound(std::ostream& out, EmailClient::OutboundEmail const& e, std::string const& body) {
    out << "\n{"
        << "\n  id: " << e.id << "\n  type: " << e.type << "\n  accountId: " << e.accountId << "\n  to: " << e.to
        << "\n  subject: " << e.subject << "\n  content-type: " << e.contentType << "\n  body:\n"
        << body << "\n}";
}

void printInbound(std::ostream& out, EmailClient::InboundEmail const& e, std::string const& body) {
    out << "\n{"
        << "\n  type: " << e.type << "\n  accountId: " << e.accountId << "\n  from: " << e.from
        << "\n  subject: " << e.subject << "\n  content-type: " << e.contentType << "\n  body:\n"
        << body << "\n}";
}

std::string bodySize(std::string const& body) { return "(" + std::to_string(body.size()) + " bytes)"; }

}  // namespace

EmailClient::EmailClient(io::AsyncLoop& loop, std::string const& name, std::vector<MessageType> const& messageTypes,
                         pps::Path const& path, pps::ConnectionOptions const& options)
    : ClientConnection(loop, path, pps::File::Mode::Client, os::Permissions(0640, getuid(), getgid()), options),
      m_name(name),
      m_messageTypes(messageTypes),
      m_helloDone(false) {
    // Whole frames would carry e-mail bodies into the log.
    setFrameLogLevel(8);
    connect();
}

bool EmailClient::prv_registered(std::string const& type) const {
    for (auto const& messageType : m_messageTypes)
        if (messageType.name == type) return true;
    return false;
}

void EmailClient::onConnected() { prv_sendHello(); }

void EmailClient::onServerAttached() {
    if (m_helloDone) return;
    // The Hello written while no service was attached reached nobody.
    EMAIL_LOG(6) << "E-mail service attached; sending Hello";
    prv_sendHello();
}

void EmailClient::prv_sendHello() {
    std::string dat;
    {
        json::Object hello(dat);
        hello.addString("name", m_name);
        hello.add("version", protocolVersion);
        json::Array types = hello.beginArray("emailTypes");
        for (auto const& messageType : m_messageTypes) {
            json::Object entry = types.beginObject();
            entry.addString("name", messageType.name);
            entry.addString("regex", messageType.regex);
        }
    }
    if (ClientConnection::send(std::make_unique<pps::Attribute>(pps::Attribute::Name::msg, "Hello"),
                               std::make_unique<pps::Attribute>(pps::Attribute::Name::dat, dat)))
        EMAIL_LOG(6) << "Connection established; Waiting for Hello";
    else
        EMAIL_LOG(3) << "Unable to establish connection; failed to send Hello";
}

void EmailClient::onDisconnected() {
    EMAIL_LOG(5) << "Disconnected; cancelling all outstanding OutboundEmail messages";
    std::set<std::uint32_t> outstanding;
    outstanding.swap(m_outstanding);
    for (std::uint32_t id : outstanding) onOutboundEmailResult(id, OutboundEmailStatus::TemporaryFailure);
    m_helloDone = false;
    onReadyChanged(false);
}

void EmailClient::onMessage(pps::Attribute const& msg, pps::Attribute const& dat, pps::Attribute const*) {
    try {
        if (msg.m_value == "Hello")
            prv_hello(dat.m_value);
        else if (msg.m_value == "OutboundEmailResponse")
            prv_response(dat.m_value);
        else if (msg.m_value == "InboundEmail")
            prv_inbound(dat.m_value);
        else
            EMAIL_LOG(3) << "Ignoring illegal message type=" << msg.m_value;
    } catch (json::parser::exception const& e) {
        EMAIL_LOG(3) << "Ignoring message type=" << msg.m_value << " with invalid JSON headers: " << e.what();
    }
}

void EmailClient::prv_hello(std::string const& dat) {
    if (m_helloDone) {
        EMAIL_LOG(3) << "Ignoring Hello message after Hello handshake";
        return;
    }
    json::parser::Value value(dat);
    json::parser::Object const& hello = value.asObject();
    std::uint32_t version = hello.get("version").asScalar().asUInt32();
    std::string const& name = hello.get("name").asString();
    if (version != protocolVersion) {
        EMAIL_LOG(3) << "Received Hello v" << version << " from " << name << "; protocol version mismatch, expecting v"
                     << protocolVersion;
        return;
    }
    m_helloDone = true;
    EMAIL_LOG(6) << "Received Hello v" << version << " from " << name << "; ready to send and receive email messages";
    onReadyChanged(true);
}

void EmailClient::prv_response(std::string const& dat) {
    if (!m_helloDone) {
        EMAIL_LOG(3) << "Ignoring OutboundEmailResponse message before completing Hello handshake";
        return;
    }
    json::parser::Value value(dat);
    json::parser::Object const& response = value.asObject();
    std::uint32_t id = response.get("id").asScalar().asUInt32();
    std::string const& statusText = response.get("status").asString();
    StatusName const* status = nullptr;
    for (auto const& entry : statusNames)
        if (statusText == entry.name) status = &entry;
    if (!status) {
        EMAIL_LOG(3) << "Received OutboundEmailResponse with invalid status='" << statusText << "'";
        return;
    }
    if (m_outstanding.erase(id)) {
        EMAIL_LOG(6) << "Received " << status->name << " OutboundEmailResponse for id=" << id;
        onOutboundEmailResult(id, status->status);
    } else {
        EMAIL_LOG(4) << "Received unexpected " << status->name << " OutboundEmailResponse for id=" << id
                     << "; no outstanding message for this id";
    }
}

void EmailClient::prv_inbound(std::string const& dat) {
    if (!m_helloDone) {
        EMAIL_LOG(3) << "Ignoring InboundEmail message before completing Hello handshake";
        return;
    }
    json::parser::Value value(dat);
    json::parser::Object const& inbound = value.asObject();
    std::string const& type = inbound.get("type").asString();
    if (!prv_registered(type)) {
        EMAIL_LOG(3) << "Ignoring InboundEmail with unexpected type=" << type
                     << "; message type not registered to receive";
        return;
    }
    json::parser::Object const& part = inbound.get("body").asArray().at(0).asObject();
    std::string from = inbound.get("from").asString();
    if (auto open = from.find('<'); open != std::string::npos) {
        auto close = from.find('>', open + 1);
        if (close == std::string::npos) {
            // The JSON holds the body: the log gets its size.
            EMAIL_LOG(3) << "Unable to process InboundEmail; can't parse 'from' email address, json=" << bodySize(dat);
            return;
        }
        from = from.substr(open + 1, close - open - 1);
    }
    if (from.empty()) {
        EMAIL_LOG(3) << "Unable to process InboundEmail; The parsed 'from' email address was empty, json="
                     << bodySize(dat);
        return;
    }
    InboundEmail email{type,
                       inbound.get("accountId").asScalar().asUInt32(),
                       from,
                       inbound.get("subject").asString(),
                       part.get("contentType").asString(),
                       part.get("content").asString()};
    EMAIL_LOG(6) << "Received InboundEmail: " << WithoutBody{nullptr, &email};
    onInboundEmail(email);
}

bool EmailClient::send(OutboundEmail const& email) {
    if (!m_helloDone) {
        EMAIL_LOG(3) << "Unable to send OutboundEmail; connection is not yet established";
        return false;
    }
    if (!prv_registered(email.type)) {
        EMAIL_LOG(3) << "Unable to send OutboundEmail with unexpected type=" << email.type
                     << "; message type not registered to send";
        return false;
    }
    std::string dat;
    {
        json::Object object(dat);
        object.add("id", email.id);
        object.addString("type", email.type);
        object.addString("to", email.to);
        object.add("accountId", email.accountId);
        object.addString("subject", email.subject);
        json::Array body = object.beginArray("body");
        json::Object part = body.beginObject();
        part.addString("contentType", email.contentType);
        part.addString("content", email.body);
    }
    if (!ClientConnection::send(std::make_unique<pps::Attribute>(pps::Attribute::Name::msg, "OutboundEmail"),
                                std::make_unique<pps::Attribute>(pps::Attribute::Name::dat, dat))) {
        EMAIL_LOG(3) << "Failed to send OutboundEmail, id=" << email.id;
        return false;
    }
    EMAIL_LOG(6) << "Sent OutboundEmail: " << WithoutBody{&email, nullptr};
    m_outstanding.insert(email.id);
    return true;
}

void EmailClient::print(std::ostream& out) const {
    out << "orv::pim::EmailClient[";
    pro_printDetails(out);
    out << "]";
}

bool operator==(EmailClient::OutboundEmail const& a, EmailClient::OutboundEmail const& b) {
    return a.id == b.id && a.type == b.type && a.accountId == b.accountId && a.to == b.to && a.subject == b.subject &&
           a.contentType == b.contentType && a.body == b.body;
}

std::ostream& operator<<(std::ostream& out, EmailClient::OutboundEmail const& email) {
    printOutbound(out, email, email.body);
    return out;
}

std::ostream& operator<<(std::ostream& out, EmailClient::InboundEmail const& email) {
    printInbound(out, email, email.body);
    return out;
}

std::ostream& operator<<(std::ostream& out, WithoutBody const& email) {
    if (email.outbound) printOutbound(out, *email.outbound, bodySize(email.outbound->body));
    if (email.inbound) printInbound(out, *email.inbound, bodySize(email.inbound->body));
    return out;
}

std::ostream& operator<<(std::ostream& out, EmailClient::OutboundEmailStatus::type status) {
    for (auto const& entry : statusNames)
        if (entry.status == status) return out << entry.name;
    return string::printEnumCode(out, status);
}

}  // namespace orv::pim
