#include "wmgroups/main/ProxyRoad.h"

#include "runtime/io/AsyncLoop.h"
#include "runtime/pps/Path.h"
#include "wmgroups/device/PpsProxyConnection.h"
#include "wmgroups/proxy/MessageSender.h"
#include "wmgroups/proxy/PersistedProxyConnection.h"
#include "wmgroups/utils/exceptions.h"

#include <unistd.h>

namespace tuq::main {

ProxyRoad::ProxyRoad(orv::io::AsyncLoop& loop, Settings const& settings, database::PersistedInterface& store,
                     proxy::ProxyCallbacks& callbacks, orv::io::Clock const& clock)
    : m_endpoint(std::make_unique<proxy::PersistedProxyConnection>(
          *this, callbacks, store, settings.unsentRetryTimeout, settings.sentRetryTimeout, settings.maxRetries, clock)),
      m_link(std::make_unique<device::PpsProxyConnection>(
          loop, orv::pps::Path(settings.path), orv::os::Permissions(0640, ::getuid(), ::getgid()), *m_endpoint)),
      m_sender(std::make_unique<proxy::MessageSender>(*m_endpoint)) {
    // What the core refused for now is offered again on the loop.
    m_endpoint->setSchedule([&loop](std::function<void()> action, boost::posix_time::time_duration after) {
        loop.scheduleOnce(action, "proxy queue waits for the core", after);
    });
}

ProxyRoad::~ProxyRoad() = default;

bool ProxyRoad::sendOutboundMessage(std::uint32_t id, std::string const& cid,
                                    boost::optional<utils::PinSet> const& pins, std::string const& payload) {
    if (!m_link) throw utils::qmtproxy_error("Hello procedure is not completed");
    return m_link->sendOutboundMessage(id, cid, pins, payload);
}

bool ProxyRoad::sendQmtError(orv::qmt::DeliveryInfo::Code code) {
    if (!m_link) throw utils::qmtproxy_error("Hello procedure is not completed");
    return m_link->sendQmtError(code);
}

void ProxyRoad::connect() { m_link->connect(); }

}  // namespace tuq::main
