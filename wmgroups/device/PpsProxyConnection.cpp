#include "wmgroups/device/PpsProxyConnection.h"

#include "protocol/qmt_proxy/Serializer.h"
#include "protocol/qmt_proxy/exceptions.h"
#include "runtime/json/Array.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pps/Attribute.h"
#include "runtime/pps/Object.h"
#include "wmgroups/proxy/QmtProxy.h"
#include "wmgroups/utils/exceptions.h"

#include <ostream>

namespace tuq::device {

namespace {

char const st_tag[] = "TUQ::device::PpsProxyConnection";
char const st_notReady[] = "Hello procedure is not completed";
using orv::qmt_proxy::MessageType;

// The transport service's own number of each code: the core reads a QmtError as the service reported
// it. Code 6 has no name and keeps its number.
struct ServiceCode {
    orv::qmt::DeliveryInfo::Code code;
    std::int32_t serviceCode;
};
ServiceCode const st_serviceCodes[] = {
    {orv::qmt::DeliveryInfo::GeneralFailure, -1},
    {orv::qmt::DeliveryInfo::Refused, 1},
    {orv::qmt::DeliveryInfo::Cancelled, 2},
    {orv::qmt::DeliveryInfo::Timeout, 3},
    {orv::qmt::DeliveryInfo::BadDestination, 4},
    {orv::qmt::DeliveryInfo::ServiceBlocked, 5},
    {orv::qmt::DeliveryInfo::Code(6), 6},
    {orv::qmt::DeliveryInfo::FailureAtService, 48},
    {orv::qmt::DeliveryInfo::UnhandledCommand, 64},
    {orv::qmt::DeliveryInfo::BadFormat, 65},
    {orv::qmt::DeliveryInfo::TooBig, 66},
    {orv::qmt::DeliveryInfo::QmtTimeout, 80},
    {orv::qmt::DeliveryInfo::InvalidServiceIdentifier, 96},
    {orv::qmt::DeliveryInfo::DecryptionError, 112},
    {orv::qmt::DeliveryInfo::QmtServiceBlocked, 128},
    {orv::qmt::DeliveryInfo::TransportBlocked, 129},
    {orv::qmt::DeliveryInfo::MfhServiceBlocked, 130},
    {orv::qmt::DeliveryInfo::InvalidPin, 144},
    {orv::qmt::DeliveryInfo::MessageBlocked, 160},
    {orv::qmt::DeliveryInfo::Disabled, 161},
    {orv::qmt::DeliveryInfo::InvalidQmtIdentifier, 162},
};

std::int32_t serviceCodeOf(orv::qmt::DeliveryInfo::Code code) {
    for (auto const& row : st_serviceCodes)
        if (row.code == code) return row.serviceCode;
    return static_cast<std::int32_t>(code);
}

std::string line(orv::pps::Attribute const& attribute) {
    std::string out;
    attribute.write(out);
    return out;
}

}  // namespace

PpsProxyConnection::PpsProxyConnection(orv::io::AsyncLoop& loop, orv::pps::Path const& path,
                                       orv::os::Permissions const& permissions, proxy::QmtProxy& listener)
    : ClientConnection(loop, path, orv::pps::File::Mode::Client, permissions, orv::pps::ConnectionOptions()),
      m_listener(listener),
      m_deserializer(st_maximumMessageSize) {}

void PpsProxyConnection::print(std::ostream& out) const {
    out << "tuq::device::PpsProxyConnection[";
    pro_printDetails(out);
    out << "]";
}

void PpsProxyConnection::onMessage(orv::pps::Attribute const& msg, orv::pps::Attribute const& dat,
                                   orv::pps::Attribute const*) {
    pro_handleMessage(msg, dat);
}

void PpsProxyConnection::onServerAttached() {
    ORV_LOG(5) << st_tag << "::onServerAttached - helloDone=" << m_helloDone;
    if (!m_helloDone) prv_sendHello();
}

void PpsProxyConnection::pro_transportConnected() {
    ORV_LOG(5) << st_tag << "::pro_transportConnected";
    prv_sendHello();
}

void PpsProxyConnection::prv_sendHello() {
    try {
        std::string header;
        {
            orv::json::Object hello(header);
            hello.addString("name", "wmgroups");
            hello.add("version", 1);
            auto classes = hello.beginArray("messageClasses");
            classes.add("Groups");
            classes.add("Cmime");
        }
        prv_send(orv::qmt_proxy::serialize(MessageType::Hello, header, nullptr, 0, ""));
    } catch (orv::qmt_proxy::invalid_message const& e) {
        ORV_LOG(2) << st_tag << "::prv_sendHello - failed to serialize 'Hello' - " << e.what();
    }
}

void PpsProxyConnection::pro_transportDisconnected() { m_helloDone = false; }

void PpsProxyConnection::pro_handleMessage(orv::pps::Attribute const& msg, orv::pps::Attribute const& dat) {
    if (dat.m_value.empty()) {
        ORV_LOG(2) << st_tag << "::pro_handleMessage - nothing to read";
        return;
    }
    try {
        auto message = m_deserializer.deserialize(msg, dat);
        if (!message) return;
        switch (message->type) {
        case MessageType::Hello: prv_handleHello(*message); break;
        case MessageType::OutboundMessageResponse: prv_handleOutboundMessageResponse(*message); break;
        case MessageType::InboundMessage: prv_handleInboundMessage(*message); break;
        default:
            ORV_LOG(2) << st_tag << "::pro_handleMessage - unsupported QMT proxy protocol message - " << *message;
            break;
        }
    } catch (orv::json::parser::exception const& e) {
        ORV_LOG(2) << st_tag << "::pro_handleMessage - received parsing exception: " << e.what()
                   << " for data attribute [" << line(dat) << "]";
    } catch (orv::qmt_proxy::invalid_message const& e) {
        ORV_LOG(2) << st_tag << "::pro_handleMessage - received exception in deserialization: " << e.what()
                   << " for data attribute [" << line(dat) << "]";
    }
}

void PpsProxyConnection::prv_handleHello(orv::qmt_proxy::Message const& message) {
    orv::json::parser::Value const header(message.header);
    auto const& object = header.asObject();
    std::string const name = object.get("name").asString();
    std::uint32_t const version = object.get("version").asScalar().asUInt32();
    if (name != "pavcore") {
        ORV_LOG(2) << st_tag << "::prv_handleHello - received a 'Hello' from something other than 'pavcore'";
        return;
    }
    ORV_LOG(5) << st_tag << "::prv_handleHello - received 'Hello' from name=" << name << " version=" << version;
    if (version != 1) ORV_LOG(3) << st_tag << "::prv_handleHello - version difference - client version =" << 1;
    m_helloDone = true;
    m_listener.pro_connectionReady();
}

void PpsProxyConnection::prv_handleOutboundMessageResponse(orv::qmt_proxy::Message const& message) {
    orv::json::parser::Value const header(message.header);
    auto const& object = header.asObject();
    std::uint64_t const id = object.get("id").asScalar().asUInt64();
    std::string const status = object.get("status").asString();
    ORV_LOG(6) << st_tag << "::pro_handleOutboundMessageResponse - id=" << id << " status=" << status;
    m_listener.pro_handleOutboundMessageResponse(id, status);
}

void PpsProxyConnection::prv_handleInboundMessage(orv::qmt_proxy::Message const& message) {
    orv::json::parser::Value const header(message.header);
    auto const& object = header.asObject();
    std::string const cid = object.get("cid").asString();
    std::string addr;
    std::string qual;
    bool const hasAddr = object.find("addr") != object.end();
    if (hasAddr) addr = object.get("addr").asString();
    if (object.find("qual") != object.end()) qual = object.get("qual").asString();
    ORV_LOG(5) << st_tag << "::pro_handleInboundMessage - <" << cid << "> from=" << (hasAddr ? 1 : 0);
    m_listener.pro_handleInboundMessage(cid, addr, qual, message.payload);
    ORV_LOG(5) << st_tag << "::pro_handleInboundMessage - </" << cid << ">";
}

bool PpsProxyConnection::pro_sendOutboundMessage(std::uint32_t id, std::string const& cid,
                                                 boost::optional<utils::PinSet> const& pins,
                                                 std::string const& payload) {
    if (!m_helloDone) {
        ORV_LOG(3) << st_tag << " tried to send a message while 'Hello' is not done yet.";
        throw utils::qmtproxy_error(st_notReady);
    }
    std::string header;
    {
        orv::json::Object object(header);
        object.add("id", id);
        object.addString("cid", cid);
        if (pins) {
            auto array = object.beginArray("pins");
            for (auto const& pin : *pins) array.add(pin.text());
        }
    }
    // The payload carries the registration key: only its size is logged.
    ORV_LOG(7) << st_tag << "::pro_sendOutboundMessage: " << payload.size() << " bytes";
    try {
        return prv_send(
            orv::qmt_proxy::serialize(MessageType::OutboundMessage, header, payload.data(), payload.size(), ""));
    } catch (orv::qmt_proxy::invalid_message const& e) {
        ORV_LOG(2) << st_tag << "::sendOutboundMessage - failed to serialize 'OutboundMessage' - " << e.what();
        return false;
    }
}

bool PpsProxyConnection::pro_sendQmtError(orv::qmt::DeliveryInfo::Code code) {
    ORV_LOG(5) << st_tag << ": Sending QMT error to pavcore - " << code;
    if (!m_helloDone) {
        ORV_LOG(3) << st_tag << " tried to send a message while HELLO is not done yet.";
        throw utils::qmtproxy_error(st_notReady);
    }
    std::string header;
    {
        orv::json::Object object(header);
        object.add("error", serviceCodeOf(code));
    }
    try {
        return prv_send(orv::qmt_proxy::serialize(MessageType::QmtError, header, nullptr, 0, ""));
    } catch (orv::qmt_proxy::invalid_message const& e) {
        ORV_LOG(2) << st_tag << "::pro_sendQmtError - failed to serialize 'QmtError' - " << e.what();
        return false;
    }
}

bool PpsProxyConnection::prv_send(std::vector<std::unique_ptr<orv::pps::Object>> const& frames) {
    for (auto const& frame : frames) {
        if (!write(*frame)) {
            ORV_LOG(2) << st_tag << "::prv_send - error sending frame";
            return false;
        }
    }
    return true;
}

}  // namespace tuq::device
