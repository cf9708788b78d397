// The root component's reactions to the transport: the send queues follow its connection state
// once the messaging core's profile was valid, a message from a PIN on any queue resumes that PIN
// on all of them, and the platform's requests to remove a conversation reach the chat manager.
#include "wmgroups/main/Main.h"

#include "protocol/qmt/wmio/WmioStatusMonitor.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/navigator/NavigatorClient.h"
#include "runtime/pps/Path.h"
#include "wmgroups/core/ChatManager.h"
#include "wmgroups/core/PersistedPictureTransferManager.h"
#include "wmgroups/database/MessageFromPinHandler.h"
#include "wmgroups/device/PpsProfileSubscriber.h"
#include "wmgroups/main/ProxyRoad.h"
#include "wmgroups/proxy/PersistedProxyConnection.h"
#include "wmgroups/qmt/PersistedQMTConnection.h"

namespace tuq::main {

namespace {

char const st_tag[] = "TUQ::main::Main";

}  // namespace

void Main::prv_buildQueueSwitch() {
    m_navigator = std::make_unique<orv::navigator::NavigatorClient>(
        m_loop, [this](std::string const& syncId) { m_chatManager->handleDeleteConversationRequestFromUib(syncId); },
        orv::pps::Path("/pps/services/navigator/control"));
    m_transportStatus = std::make_unique<orv::qmt::wmio::WmioStatusMonitor>(
        m_loop,
        [this](orv::qmt::wmio::WmioState::type state) {
            prv_wmioConnectionStatus(state == orv::qmt::wmio::WmioState::Connected);
        },
        "/pps/services/wmio/status");
    // The picture transfer queue hears from no PIN and stays out of the fan-out.
    m_messageFromPin = std::make_unique<database::MessageFromPinHandler>();
    m_messageFromPin->addConnection(*m_tuqdConnection);
    m_messageFromPin->addConnection(*m_tuqkConnection);
    m_messageFromPin->addConnection(m_proxyRoad->endpoint());
}

void Main::prv_connectNavigator() {
    if (!m_navigator->connect()) ORV_LOG(2) << st_tag << ": Can't connect to the navigator";
}

// The queues the transport state switches, in the order they are switched.
std::vector<database::PersistedConnection*> Main::prv_sendQueues() {
    return {m_tuqdConnection.get(), m_tuqkConnection.get(), &m_proxyRoad->endpoint(), m_pictureTransfers.get()};
}

void Main::prv_wmioConnectionStatus(bool connected) {
    if (m_profileSubscriber->validatedOnce()) {
        prv_setTransportConnected(connected);
        return;
    }
    ORV_LOG(5) << st_tag << "::prv_wmioConnectionStatus: WMIO connection state change "
               << "but profile is not yet validated - will wait";
}

void Main::prv_setTransportConnected(bool connected) {
    ORV_LOG(5) << st_tag << "::prv_setTransportConnected: " << (connected ? "connected" : "disconnected");
    for (database::PersistedConnection* queue : prv_sendQueues()) queue->setSendingEnabled(connected);
}

}  // namespace tuq::main
