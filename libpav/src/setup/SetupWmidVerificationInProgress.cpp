#include "pavui/setup/SetupWmidVerificationInProgress.h"

#include "pavui/AllServices.h"
#include "pavui/UiServices.h"
#include "pavui/VideoChatManager.h"

namespace pavui {

SetupWmidVerificationInProgress::SetupWmidVerificationInProgress(const QSharedPointer<AllServices>& services,
                                                                 QObject* parent)
    : SetupScreen(QStringLiteral("SetupWmidVerificationInProgress"), parent), m_services(services) {
    pro_monitor(
        [this] { pro_setProperty("showTip", m_services->uiServices()->videoChatManager()->videoChatEnabled().get()); });
}

}  // namespace pavui
