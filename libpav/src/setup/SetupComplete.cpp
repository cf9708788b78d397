#include "pavui/SetupComplete.h"

#include "pavui/AllServices.h"

namespace pavui {

SetupComplete::SetupComplete(const QSharedPointer<AllServices>& services, const QObject* receiver, const char* slot,
                             QObject* parent)
    : SetupScreen(QStringLiteral("SetupComplete"), parent), m_services(services) {
    pro_connectButton("Continue", receiver, slot);
}

}  // namespace pavui
