#include "wmgroups/proxy/Proxy.h"

#include "protocol/bits/TleReader.h"
#include "protocol/bits/exceptions.h"
#include "protocol/orv_im/Message.h"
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

// Handshakes come from a member: a valid PIN other than the zero PIN.
bool fromMember(std::string const& addr) {
    try {
        return orv::pin::Pin(addr) != orv::pin::Pin::m_zero;
    } catch (orv::pin::invalid_pin const&) {
        return false;
    }
}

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
        switch (header.type) {
        case 56:
        case 102:
        case 104:
        case 105:
        case 108:
            if (!fromServer(addr, qual)) {
                ORV_LOG(2) << st_tag << " dropped " << name << " from a peer address";
                break;
            }
            if (header.type == 56) m_receiver.handleSharedGroupAccessResponse(payload);
            if (header.type == 102) m_receiver.handleSharedGroupUpdateResponse(payload);
            if (header.type == 104) m_receiver.handleSharedGroupRecoveryResponse(payload);
            if (header.type == 105) m_receiver.handleSharedGroupPinUpdateRequest(payload);
            if (header.type == 108) m_receiver.handleSharedGroupMembershipResponse(payload);
            break;
        case 109:
            if (!fromMember(addr)) {
                ORV_LOG(2) << st_tag << " dropped " << name << " from an address that is no member PIN";
                break;
            }
            m_receiver.handleSharedGroupRecoveryPeerHandshake(addr, payload);
            break;
        default: ORV_LOG(3) << st_tag << " received ORV_IM message with unsupported type: type=" << name; break;
        }
        ORV_LOG(5) << st_tag << " </" << name << ">";
    } catch (orv::bits::invalid_tle const& e) {
        ORV_LOG(2) << st_tag << " received invalid TLE package: " << e.what();
    }
}

}  // namespace tuq::proxy
