#include "pavui/setup/SetupLoading.h"

#include "pavui/AllServices.h"

namespace pavui {

SetupLoading::SetupLoading(const QSharedPointer<AllServices>& services, QObject* parent)
    : SetupScreen(QStringLiteral("SetupLoading"), parent), m_services(services) {}

}  // namespace pavui
