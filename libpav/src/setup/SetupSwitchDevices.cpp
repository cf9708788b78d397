#include "pavui/setup/SetupSwitchDevices.h"

#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/UiServices.h"
#include "pavui/WMIDManager.h"

namespace pavui {

SetupSwitchDevices::SetupSwitchDevices(const QSharedPointer<AllServices>& services, ExitOperation exitOperation,
                                       QObject* parent)
    : SetupScreen(QStringLiteral("SetupSwitchDevices"), parent),
      m_services(services),
      m_exitOperation(std::move(exitOperation)) {
    pro_connectButton("Switch", this, &SetupSwitchDevices::handleSwitchClicked);
    pro_connectButton("Exit", this, &SetupSwitchDevices::handleExitApplication);
    pro_monitor([this] { pro_setProperty("wmidEmail", m_services->uiServices()->wmidManager()->username().get()); });
}

void SetupSwitchDevices::handleSwitchClicked() {
    PAV_USER_EVENT("switchClicked");
    m_services->pavServices()->globalsManager()->setupDeviceSwitch();
}

void SetupSwitchDevices::handleExitApplication() { pro_exit("exitApplication", m_exitOperation); }

}  // namespace pavui
