#include "pavui/setup/SetupWmidError.h"

#include "pav/Log.h"
#include "pavui/setup/setupInvoke.h"

namespace pavui {

SetupWmidError::SetupWmidError(ExitOperation exitOperation, QObject* parent)
    : SetupScreen(QStringLiteral("SetupWmidError"), parent), m_exitOperation(std::move(exitOperation)) {
    pro_connectButton("settings", this, &SetupWmidError::handleOpenSettings);
    pro_connectButton("Exit", this, &SetupWmidError::handleExitApplication);
}

void SetupWmidError::handleOpenSettings() {
    PAV_USER_EVENT("openSettings");
    setupInvoke("sys.settings.target", "wm.action.VIEW", "text/html", "settings://wmid");
}

void SetupWmidError::handleExitApplication() { pro_exit("exitApplication", m_exitOperation); }

}  // namespace pavui
