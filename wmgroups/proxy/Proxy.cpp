#include "wmgroups/proxy/Proxy.h"

#include "protocol/bits/TleReader.h"
#include "protocol/bits/exceptions.h"
#include "protocol/orv_im/Message.h"
#include "protocol/qmt_proxy/groupRelay.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pin/exceptions.h"

#include <sstream>

namespace tuq::proxy {

namespace {

char const st_tag[] = "TUQ::proxy::Proxy";

std::string typeName(std::uint32_t code) {
    std::ostringstream out;
    out << static_cast<orv::orv_im::Message::type>(code);
    return out.str();
}

bool isPin(std::string const& text) {
    try {
        orv::pin::Pin const pin(text);
        return true;
    } catch (orv::pin::invalid_pin const&) {
        return false;
    }
}

// The server's own messages never carry a PIN as their source (the core passes the server's
// address, a test passes none); a peer's always do.
bool fromServer(std::string const& addr, std::string const& qual) { return !isPin(addr) && !isPin(qual); }

// A peer's PIN: its address, or its qualifier when it came endpoint to endpoint as (service GUID,
// PIN); empty when neither is a PIN.
std::string peerPin(std::string const& addr, std::string const& qual) {
    if (isPin(addr)) return addr;
    return isPin(qual) ? qual : std::string();
}

// Handshakes come from a member: a valid PIN other than the zero PIN.
bool fromMember(std::string const& addr, std::string const& qual) {
    std::string const pin = peerPin(addr, qual);
    return !pin.empty() && orv::pin::Pin(pin) != orv::pin::Pin::m_zero;
}

// Who may send what: a message is taken only from the origin its relay row names.
struct OriginCheck {
    orv::qmt_proxy::RelayOrigin::type origin;
    bool (*accepts)(std::string const& addr, std::string const& qual);
    char const* refused;
};
OriginCheck const st_originChecks[] = {
    {orv::qmt_proxy::RelayOrigin::Server,
     [](std::string const& addr, std::string const& qual) { return fromServer(addr, qual); }, "from a peer address"},
    {orv::qmt_proxy::RelayOrigin::Member,
     [](std::string const& addr, std::string const& qual) { return fromMember(addr, qual); },
     "from an address that is no member PIN"},
};

// The relayed messages this service reads, each to its receiver.
struct Handler {
    orv::orv_im::Message::type type;
    void (*handle)(MessageReceiver& receiver, std::string const& addr, std::string const& payload);
};
using M = orv::orv_im::Message;
Handler const st_handlers[] = {
    {M::SharedGroupAccessResponse,
     [](MessageReceiver& r, std::string const&, std::string const& p) { r.handleSharedGroupAccessResponse(p); }},
    {M::SharedGroupUpdateResponse,
     [](MessageReceiver& r, std::string const&, std::string const& p) { r.handleSharedGroupUpdateResponse(p); }},
    {M::SharedGroupRecoveryResponse,
     [](MessageReceiver& r, std::string const&, std::string const& p) { r.handleSharedGroupRecoveryResponse(p); }},
    {M::SharedGroupPinUpdateRequest,
     [](MessageReceiver& r, std::string const&, std::string const& p) { r.handleSharedGroupPinUpdateRequest(p); }},
    {M::SharedGroupMembershipResponse,
     [](MessageReceiver& r, std::string const&, std::string const& p) { r.handleSharedGroupMembershipResponse(p); }},
    {M::SharedGroupRecoveryPeerHandshake, [](MessageReceiver& r, std::string const& a,
                                             std::string const& p) { r.handleSharedGroupRecoveryPeerHandshake(a, p); }},
};

}  // namespace

Proxy::Proxy(Connection& connection, ProxyCallbacks& callbacks) : QmtProxy(connection), m_receiver(*this, callbacks) {}

void Proxy::pro_handleInboundMessage(std::string const& cid, std::string const& addr, std::string const& qual,
                                     std::string const& payload) {
    // Answers carry access tokens: only the size is logged.
    ORV_LOG(7) << st_tag << "::pro_handleInboundMessage: " << payload.size() << " bytes";
    if (cid == "CMIME") {
        m_receiver.handleCmimeMessage(addr, payload);
        return;
    }
    if (cid != "ORV_IM") {
        ORV_LOG(2) << st_tag << "::pro_handleInboundMessage unknown cid: " << cid;
        return;
    }
    try {
        char const* position = payload.data();
        orv::bits::TleReader header(position, payload.data() + payload.size());
        std::string const name = typeName(header.type);
        ORV_LOG(5) << st_tag << " <" << name << ">";
        prv_dispatch(header.type, name, addr, qual, payload);
        ORV_LOG(5) << st_tag << " </" << name << ">";
    } catch (orv::bits::invalid_tle const& e) {
        ORV_LOG(2) << st_tag << " received invalid TLE package: " << e.what();
    }
}

void Proxy::prv_dispatch(std::uint32_t type, std::string const& name, std::string const& addr, std::string const& qual,
                         std::string const& payload) {
    orv::qmt_proxy::GroupRelayRow const* const relay = orv::qmt_proxy::groupRelayRow(type);
    for (Handler const& handler : st_handlers) {
        if (static_cast<std::uint32_t>(handler.type) != type) continue;
        for (OriginCheck const& check : st_originChecks) {
            if (!relay || check.origin != relay->origin) continue;
            if (!check.accepts(addr, qual)) {
                ORV_LOG(2) << st_tag << " dropped " << name << " " << check.refused;
                return;
            }
            // A member's message names its sender by PIN.
            handler.handle(m_receiver, check.origin == orv::qmt_proxy::RelayOrigin::Member ? peerPin(addr, qual) : addr,
                           payload);
            return;
        }
    }
    ORV_LOG(3) << st_tag << " received ORV_IM message with unsupported type: type=" << name;
}

}  // namespace tuq::proxy
