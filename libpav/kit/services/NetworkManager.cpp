#include "pavui/NetworkManager.h"

#include "pav/Log.h"
#include "platform/wm/PpsObject.h"

namespace pavui {

NetworkManager::NetworkManager(QObject* parent)
    : QObject(parent),
      m_ppsObject(new wm::PpsObject(QStringLiteral("/pps/services/networking/status_public"))),
      m_networkAvailable(iface::WritableObservableValue<bool>::create(true)) {
    if (m_ppsObject->open(wm::PpsOpenMode::Subscribe))
        connect(m_ppsObject.data(), &wm::PpsObject::readyRead, this, &NetworkManager::handleNetworkChanged);
    else
        PAV_LOG(2) << "Failed to open network pps service";
}

NetworkManager::~NetworkManager() { m_ppsObject->close(); }

void NetworkManager::handleNetworkChanged() {
    // Up to the first NUL.
    const QString text = QString::fromLatin1(m_ppsObject->read().constData());
    m_networkAvailable->set(text.contains(QLatin1String("ip_ok::yes")));
}

}  // namespace pavui
