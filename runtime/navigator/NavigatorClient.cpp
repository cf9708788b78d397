#include "runtime/navigator/NavigatorClient.h"

#include "platform/push/PushPayload.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/navigator/PushMessage.h"
#include "runtime/pps/Attribute.h"
#include "runtime/string/base64.h"

#include <unistd.h>
#include <ostream>

#define NAVIGATOR_LOG(severity) ORV_LOG(severity) << *this << ": "

namespace orv::navigator {

namespace {

char const* const pushServiceHeader = "X-ORV-PUSH-SERVICE-ID";

pps::ConnectionOptions navigatorOptions() {
    pps::ConnectionOptions options;
    options.deltaBufferSize = 0;
    options.ignorePermissionErrors = false;
    options.readsPerSpin = 1;
    return options;
}

// Push data and invocation texts may carry message content: logs name their size only.
std::string sizeOf(std::string const& text) { return "(" + std::to_string(text.size()) + " bytes)"; }

}  // namespace

NavigatorClient::NavigatorClient(io::AsyncLoop& loop, DeleteHandler const& deleteHandler, pps::Path const& path)
    : ClientConnection(loop, path, pps::File::Mode::Client, os::Permissions(0640, getuid(), getgid()),
                       navigatorOptions()),
      m_loop(loop),
      m_deleteHandler(deleteHandler) {
    // Whole frames would carry push data into the log.
    setFrameLogLevel(8);
}

void NavigatorClient::registerPush(std::string const& serviceId, PushHandler const& handler) {
    if (handler) {
        m_pushHandlers[serviceId] = handler;
        NAVIGATOR_LOG(6) << "Registered push serviceId=" << serviceId;
    } else if (m_pushHandlers.erase(serviceId)) {
        NAVIGATOR_LOG(6) << "Deregistered push serviceId=" << serviceId;
    }
}

void NavigatorClient::onMessage(pps::Attribute const& msg, pps::Attribute const& dat, pps::Attribute const*) {
    if (msg.m_value == "exit") {
        NAVIGATOR_LOG(4) << "Received exit from Navigator, stopping main loop";
        m_loop.stop();
        return;
    }
    if (msg.m_value == "invokeTarget") {
        try {
            if (prv_invokeTarget(dat.m_value)) return;
        } catch (json::parser::exception const& e) {
            NAVIGATOR_LOG(2) << "Error parsing invokeTarget dat=" << sizeOf(dat.m_value) << " as JSON: " << e.what();
            return;
        }
    }
    NAVIGATOR_LOG(4) << "Ignoring unknown or unregistered msg=" << msg.m_value << ": " << sizeOf(dat.m_value);
}

bool NavigatorClient::prv_invokeTarget(std::string const& dat) {
    json::parser::Value value(dat);
    json::parser::Object const& invocation = value.asObject();
    std::string const& action = invocation.get("action").asString();
    if (action == "wm.action.DELETE" && m_deleteHandler) {
        std::string const& source = invocation.get("source_dname").asString();
        if (source.compare(0, 17, "sys.pim.messages.") != 0) {
            NAVIGATOR_LOG(4) << "Received invokeTarget DELETE from unknown app=" << source << "; ignoring";
            return true;
        }
        std::string const& uri = invocation.get("uri").asString();
        auto colon = uri.rfind(':');
        if (colon == std::string::npos) {
            NAVIGATOR_LOG(4) << "Received invokeTarget with no syncId in uri=" << uri << "; ignoring";
            return true;
        }
        m_deleteHandler(uri.substr(colon + 1));
        return true;
    }
    if (action == "wm.action.PUSH" && !m_pushHandlers.empty()) {
        prv_push(invocation.get("data").asString());
        return true;
    }
    return false;
}

void NavigatorClient::prv_push(std::string const& data) {
    std::string decoded;
    if (!string::base64::decode(decoded, data)) {
        NAVIGATOR_LOG(2) << "Can't decode push message base64=" << sizeOf(data);
        return;
    }
    NAVIGATOR_LOG(6) << "Parsing " << decoded.size() << " bytes of push payload";
    wm::communications::push::PushPayload payload(reinterpret_cast<unsigned char const*>(decoded.data()),
                                                  int(decoded.size()));
    if (!payload.isValid() || payload.getDataLength() < 0) {
        NAVIGATOR_LOG(2) << "Received invalid push payload in id=" << payload.getId()
                         << " (with size=" << decoded.size()
                         << " after base64 decoding); ignoring; base64=" << sizeOf(data);
        return;
    }
    auto const& headers = payload.getHeaders();
    auto header = headers.find(pushServiceHeader);
    if (header == headers.end()) {
        NAVIGATOR_LOG(4) << "Ignoring push message id=" << payload.getId() << " without " << pushServiceHeader
                         << " header";
        return;
    }
    auto handler = m_pushHandlers.find(header->second);
    if (handler == m_pushHandlers.end()) {
        NAVIGATOR_LOG(4) << "Ignoring push message id=" << payload.getId()
                         << " for unregistered serviceId=" << header->second;
        return;
    }
    NAVIGATOR_LOG(6) << "Invoking push function for push id=" << payload.getId() << " for serviceId=" << header->second
                     << " of size=" << payload.getDataLength() << " with " << headers.size() << " header(s)";
    // A copy: the handler may deregister itself.
    PushHandler call = handler->second;
    call(PushMessage{payload.getId(), headers, payload.getData(), payload.getDataLength()});
}

void NavigatorClient::print(std::ostream& out) const {
    out << "orv::navigator::NavigatorClient[";
    pro_printDetails(out);
    out << "]";
}

}  // namespace orv::navigator
