#include "pavui/setup/SetupComplete.h"

#include "pavui/AllServices.h"

namespace pavui {

SetupComplete::SetupComplete(const QSharedPointer<AllServices>& services, const ReceiverSlot<>& onContinue,
                             QObject* parent)
    : SetupScreen(QStringLiteral("SetupComplete"), parent), m_services(services) {
    pro_connectButton("Continue", onContinue);
}

}  // namespace pavui
