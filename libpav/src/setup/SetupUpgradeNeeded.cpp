#include "pavui/setup/SetupUpgradeNeeded.h"

#include "pav/Log.h"
#include "pavui/AllServices.h"
#include "pavui/setup/setupInvoke.h"

namespace pavui {

SetupUpgradeNeeded::SetupUpgradeNeeded(const QSharedPointer<AllServices>& services, ExitOperation exitOperation,
                                       QObject* parent)
    : SetupScreen(QStringLiteral("SetupUpgradeNeeded"), parent),
      m_services(services),
      m_exitOperation(std::move(exitOperation)) {
    pro_connectButton("Upgrade", this, &SetupUpgradeNeeded::handleUpgradeClicked);
    pro_connectButton("Exit", this, &SetupUpgradeNeeded::handleExitApplication);
}

void SetupUpgradeNeeded::handleUpgradeClicked() {
    PAV_USER_EVENT("upgradeClicked");
    setupInvoke("sys.bazaarly", "wm.action.OPEN", "text/html", "bazaarly://");
}

void SetupUpgradeNeeded::handleExitApplication() { pro_exit("exitApplication", m_exitOperation); }

}  // namespace pavui
