// The identity library seen as a QObject: configured for the application's window group, its
// descriptor watched on the event loop, and the answers to the token and user-property requests
// turned into signals. Connected only once the application is first full-screen. UI thread only.
#ifndef PAVUI_WMIDSERVICE_H
#define PAVUI_WMIDSERVICE_H

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

class QSocketNotifier;

namespace pavui {

class ApplicationStateMonitor;

class WMIDService : public QObject {
    Q_OBJECT
public:
    WMIDService(const QSharedPointer<ApplicationStateMonitor>& applicationStateMonitor, const QString& groupId,
                QObject* parent = nullptr);
    ~WMIDService() override;

    // Emits connectFailed() without a descriptor, else connected() once the application is full-screen.
    void connectToService();
    void asyncGetToken();
    void asyncGetUserProperties();

signals:
    void handleToken(QString token, QString tokenSecret);
    void handleEcoID(QString ecoID);
    void handleFirstName(QString first);
    void handleLastName(QString last);
    void handleUsername(QString username);
    void connectFailed();
    void connected();
    void disconnected();
    void authenticationFailed();

public slots:
    void dataReceived();

private:
    WMIDService* m_context;
    QSharedPointer<ApplicationStateMonitor> m_applicationStateMonitor;
    QSharedPointer<QSocketNotifier> m_notifier;
    int m_fd = -1;
};

}  // namespace pavui

#endif
