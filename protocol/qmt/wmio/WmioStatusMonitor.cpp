#include "protocol/qmt/wmio/WmioStatusMonitor.h"

#include "runtime/log/SlogHelper.h"
#include "runtime/os/Permissions.h"
#include "runtime/pps/Object.h"
#include "runtime/string/Print.h"

#include <unistd.h>
#include <ostream>

#define MONITOR_LOG(severity) ORV_LOG(severity) << *this << ": "

namespace orv::qmt::wmio {

namespace {

pps::ConnectionOptions options() {
    pps::ConnectionOptions options;
    options.deltaBufferSize = 0;
    options.ignorePermissionErrors = false;
    options.readsPerSpin = 1;
    return options;
}

// The two texts of a connected transport; anything else is disconnected.
char const* const connectedTexts[] = {"0x03 connected", "0x04 reconnecting"};

}  // namespace

std::ostream& operator<<(std::ostream& out, WmioState::type state) {
    switch (state) {
    case WmioState::Connected: return out << "Connected";
    case WmioState::Disconnected: return out << "Disconnected";
    }
    return string::printEnumCode(out, state);
}

WmioStatusMonitor::WmioStatusMonitor(io::AsyncLoop& loop, Callback const& callback, std::string const& path)
    : pps::Connection(loop, path, pps::File::Mode::ReadDelta, os::Permissions(0640, ::getuid(), ::getgid()), options()),
      m_callback(callback),
      m_state(WmioState::Disconnected) {
    connect();
}

void WmioStatusMonitor::onObject(pps::Object const& object) {
    if (object.m_state != pps::Object::State::Updated) return;
    pps::Attribute const* status = object.get("rcp_status");
    if (!status) return;
    MONITOR_LOG(5) << "Received WMIO rcp_status of " << status->m_value;
    WmioState::type state = WmioState::Disconnected;
    for (char const* text : connectedTexts)
        if (status->m_value == text) state = WmioState::Connected;
    if (state == m_state) return;
    m_state = state;
    MONITOR_LOG(5) << "WMIO connection state has changed to " << state;
    m_callback(state);
}

void WmioStatusMonitor::print(std::ostream& out) const {
    out << "orv::qmt::wmio::WmioStatusMonitor[orv::pps::Connection[";
    pro_printDetails(out);
    out << "]]";
}

}  // namespace orv::qmt::wmio
