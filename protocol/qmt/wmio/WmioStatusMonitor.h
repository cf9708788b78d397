// Follows the transport's status object and reduces its "rcp_status" to Connected or Disconnected.
#ifndef ORV_QMT_WMIO_WMIOSTATUSMONITOR_H
#define ORV_QMT_WMIO_WMIOSTATUSMONITOR_H

#include "protocol/qmt/wmio/WmioState.h"
#include "runtime/pps/Connection.h"

#include <boost/function.hpp>
#include <string>

namespace orv::qmt::wmio {

class WmioStatusMonitor : public pps::Connection {
public:
    using Callback = boost::function<void(WmioState::type)>;

    // The owner always gives a callback; it is called on every change, never for the initial state.
    WmioStatusMonitor(io::AsyncLoop& loop, Callback const& callback, std::string const& path);

    bool isConnected() const { return m_state == WmioState::Connected; }
    void print(std::ostream& out) const override;

protected:
    void onObject(pps::Object const& object) override;

private:
    Callback m_callback;
    WmioState::type m_state;
};

}  // namespace orv::qmt::wmio

#endif
