// The phone's identity account for the UI: whether the identity service could be reached, whether
// it refused the account, and the account's token, secret, id and names, each an observable. The
// token and the properties are asked for once, when the application is first full-screen. The
// token, its secret and the account id never go to a log. UI thread only.
#ifndef PAVUI_WMIDMANAGER_H
#define PAVUI_WMIDMANAGER_H

#include "iface/ThreeState.h"
#include "iface/WritableObservableValue.h"
#include "pavui/WMIDService.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pavui {

class ApplicationStateMonitor;

class WMIDManager : public QObject {
    Q_OBJECT
public:
    using Text = iface::WritableObservableValue<QString>::Handle;

    WMIDManager(const QSharedPointer<ApplicationStateMonitor>& applicationStateMonitor, const QString& groupId,
                QObject* parent = nullptr);
    ~WMIDManager() override;

    // 2 not yet known, 0 connected, 1 connection failed.
    iface::WritableObservableValue<iface::ThreeState>::Handle connectionState() const { return m_connectionState; }
    iface::WritableObservableValue<bool>::Handle authenticationFailed() const { return m_authenticationFailed; }
    Text token() const { return m_token; }
    Text tokenSecret() const { return m_tokenSecret; }
    Text ecoId() const { return m_ecoId; }
    Text username() const { return m_username; }
    Text firstName() const { return m_firstName; }
    Text lastName() const { return m_lastName; }

public slots:
    void wmidServiceConnected();
    void wmidServiceConnectFailed();
    void wmidServiceAuthenticationFailed();
    void handleToken(QString token, QString tokenSecret);
    void handleEcoID(QString ecoID);
    void handleFirstName(QString first);
    void handleLastName(QString last);
    void handleUsername(QString username);

private:
    WMIDService m_service;
    iface::WritableObservableValue<iface::ThreeState>::Handle m_connectionState;
    iface::WritableObservableValue<bool>::Handle m_authenticationFailed;
    Text m_token;
    Text m_tokenSecret;
    Text m_ecoId;
    Text m_username;
    Text m_firstName;
    Text m_lastName;
};

}  // namespace pavui

#endif
