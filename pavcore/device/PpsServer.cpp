#include "pavcore/device/PpsServer.h"

#include "runtime/log/SlogHelper.h"
#include "runtime/pps/Attribute.h"
#include "runtime/pps/RemoteProcess.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <ostream>

#define SERVER_LOG(severity) ORV_LOG(severity) << *this << ": "

namespace pav::device {

namespace {
// Above any threshold the logger can be given.
int const st_silentFrameLogLevel = std::numeric_limits<int>::max();

orv::pps::ConnectionOptions atLeastOneRead(orv::pps::ConnectionOptions options) {
    options.readsPerSpin = std::max<std::uint32_t>(options.readsPerSpin, 1);
    return options;
}
}  // namespace

char const* const PpsServer::pipeName = "pav";

PpsServer::PpsServer(orv::io::AsyncLoop& loop, Receive receive, orv::pps::Path const& path,
                     orv::os::Permissions const& permissions, orv::pps::ConnectionOptions const& options,
                     ClientConnected clientConnected, ClientDisconnected clientDisconnected)
    : ServerConnection(loop, path, permissions, atLeastOneRead(options)),
      m_onReceive(std::move(receive)),
      m_onClientConnected(std::move(clientConnected)),
      m_onClientDisconnected(std::move(clientDisconnected)) {
    // Requests may hold passwords and tokens: raw frames never reach the log.
    setFrameLogLevel(st_silentFrameLogLevel);
    connect();
}

PpsServer::~PpsServer() = default;

PpsServer::SendResult::type PpsServer::send(std::string const& json, std::string const& clientId) {
    if (orv::log::detail::enabled(6)) {
        orv::log::detail::SlogHelper record(6);
        record.stream() << *this << ": Sending message";
        if (!clientId.empty()) record.stream() << " to " << clientId;
        record.stream() << ":\n" << json;
    }
    using orv::pps::Attribute;
    return sendMessage(std::make_unique<Attribute>(Attribute::Name::msg, pipeName),
                       std::make_unique<Attribute>(Attribute::Name::dat, Attribute::Encoding::json, json), clientId);
}

void PpsServer::onClientConnected(orv::pps::RemoteProcess const& client) {
    if (!m_onClientConnected) return;
    int const group = client.m_groups.empty() ? -1 : client.m_groups.front();
    m_onClientConnected(client.m_clientId, group, client.m_clientProcessId);
}

void PpsServer::onMessage(orv::pps::RemoteProcess const& sender, orv::pps::Attribute const& msg,
                          orv::pps::Attribute const& dat, orv::pps::Attribute const*) {
    // A dropped message is logged by its size only: its text may hold a password or a token.
    if (msg.m_value != pipeName) {
        SERVER_LOG(3) << "Ignoring unexpected message type=\"" << msg.m_value << "\": size=" << dat.m_value.size();
        return;
    }
    if (dat.m_encoding != orv::pps::Attribute::Encoding::json) {
        SERVER_LOG(3) << "Message type=\"" << msg.m_value << "\" received specified incorrect encoding; expecting=\""
                      << orv::pps::Attribute::Encoding::json << "\", received=\"" << dat.m_encoding << "\"";
        return;
    }
    if (m_onReceive) m_onReceive(sender.m_clientId, dat.m_value);
}

void PpsServer::onClientDisconnected(orv::pps::RemoteProcess const& client) {
    if (m_onClientDisconnected) m_onClientDisconnected(client.m_clientId);
}

void PpsServer::print(std::ostream& out) const {
    out << "pav::device::PpsServer[";
    pro_printDetails(out);
    out << "]";
}

}  // namespace pav::device
