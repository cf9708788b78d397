#include "pavui/setup/SetupInProgress.h"

#include "pav/GlobalsManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/UiServices.h"
#include "pavui/VideoChatManager.h"

namespace pavui {

SetupInProgress::SetupInProgress(const QSharedPointer<AllServices>& services, ExitOperation exitOperation,
                                 QObject* parent)
    : SetupScreen(QStringLiteral("SetupInProgress"), parent),
      m_services(services),
      m_exitOperation(std::move(exitOperation)) {
    pro_connectButton("Exit", this, &SetupInProgress::handleExitApplication);
    pro_monitor([this] { prv_update(); });
}

void SetupInProgress::handleExitApplication() { pro_exit("exitApplication", m_exitOperation); }

void SetupInProgress::prv_update() {
    switch (m_services->pavServices()->globalsManager()->setupProgressMessage()) {
    case pav::SetupStateProgressMessage::Transferring:
        pro_setProperty("progressMessageText", tr("Transferring your PAV information"));
        break;
    case pav::SetupStateProgressMessage::Restoring:
        pro_setProperty("progressMessageText", tr("Restoring your PAV information"));
        break;
    case pav::SetupStateProgressMessage::Completing:
        pro_setProperty("progressMessageText", tr("Completing set up"));
        break;
    case pav::SetupStateProgressMessage::NotSet: break;
    }
    pro_setProperty("showTip", m_services->uiServices()->videoChatManager()->videoChatEnabled().get());
    LocaleManager::trackLocale();
}

}  // namespace pavui
