#include "pavui/WMIDManager.h"

namespace pavui {

WMIDManager::WMIDManager(const QSharedPointer<ApplicationStateMonitor>& applicationStateMonitor, const QString& groupId,
                         QObject* parent)
    : QObject(parent),
      m_service(applicationStateMonitor, groupId),
      m_connectionState(iface::WritableObservableValue<iface::ThreeState>::create(iface::ThreeStateUnknown)),
      m_authenticationFailed(iface::WritableObservableValue<bool>::create(false)),
      m_token(iface::WritableObservableValue<QString>::create()),
      m_tokenSecret(iface::WritableObservableValue<QString>::create()),
      m_ecoId(iface::WritableObservableValue<QString>::create()),
      m_username(iface::WritableObservableValue<QString>::create()),
      m_firstName(iface::WritableObservableValue<QString>::create()),
      m_lastName(iface::WritableObservableValue<QString>::create()) {
    connect(&m_service, &WMIDService::handleToken, this, &WMIDManager::handleToken);
    connect(&m_service, &WMIDService::handleEcoID, this, &WMIDManager::handleEcoID);
    connect(&m_service, &WMIDService::handleUsername, this, &WMIDManager::handleUsername);
    connect(&m_service, &WMIDService::handleFirstName, this, &WMIDManager::handleFirstName);
    connect(&m_service, &WMIDService::handleLastName, this, &WMIDManager::handleLastName);
    connect(&m_service, &WMIDService::connected, this, &WMIDManager::wmidServiceConnected);
    connect(&m_service, &WMIDService::connectFailed, this, &WMIDManager::wmidServiceConnectFailed);
    connect(&m_service, &WMIDService::authenticationFailed, this, &WMIDManager::wmidServiceAuthenticationFailed);
    m_service.connectToService();
}

WMIDManager::~WMIDManager() = default;

void WMIDManager::wmidServiceConnected() {
    m_connectionState->set(iface::ThreeStateTrue);
    m_service.asyncGetToken();
    m_service.asyncGetUserProperties();
}

void WMIDManager::wmidServiceConnectFailed() { m_connectionState->set(iface::ThreeStateFalse); }

void WMIDManager::wmidServiceAuthenticationFailed() { m_authenticationFailed->set(true); }

void WMIDManager::handleToken(QString token, QString tokenSecret) {
    m_token->set(token);
    m_tokenSecret->set(tokenSecret);
}

void WMIDManager::handleEcoID(QString ecoID) { m_ecoId->set(ecoID); }

void WMIDManager::handleFirstName(QString first) { m_firstName->set(first); }

void WMIDManager::handleLastName(QString last) { m_lastName->set(last); }

void WMIDManager::handleUsername(QString username) { m_username->set(username); }

}  // namespace pavui
