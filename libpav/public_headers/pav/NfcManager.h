// Contact invitations shared by NFC tap: keeps at most one invitation of the core ready in the
// platform's share manager, tells the core whether it was handed over, and follows the auto-add
// option, the end of setup, the pipe's connection and the user's display name. Idle for the first
// five seconds. Only an invitation the user asks to share, or one she read, is her request: the
// core's refusal of what the manager does by itself is not hers to hear of. UI thread only.
#ifndef PAV_NFCMANAGER_H
#define PAV_NFCMANAGER_H

#include "platform/system/NfcShareManager.h"

#include <QtCore/QExplicitlySharedDataPointer>
#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <boost/function.hpp>

namespace iface {
class JsonReaderAttribute;
class ObservableMonitor;
}  // namespace iface

namespace pav {

class GlobalsManager;
class JsonWriter;
class ListApiMultiplexer;
class OptionsManager;
class Requests;

class NfcManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool nfcEnabled READ nfcEnabled NOTIFY nfcEnabledChanged)
public:
    // Runs start once the delay (ms) has passed.
    using StartTimer = boost::function<void(int delayMs, boost::function<void()> start)>;
    static constexpr int startDelayMs = 5000;
    // The record's MIME type, external type and id.
    static const char* const mimeType;
    static const char* const recordType;
    static const char* const recordId;

    // Schedules init after startDelayMs.
    NfcManager(QSharedPointer<ListApiMultiplexer> multiplexer, QSharedPointer<GlobalsManager> globals,
               QExplicitlySharedDataPointer<OptionsManager> options);
    // Cancels the invitation held.
    ~NfcManager() override;

    // Turns NFC on when asked, else answers false while it is off; outside auto mode asks for an
    // invitation unless one is held.
    Q_INVOKABLE bool startSharing(bool turnOn);
    // Outside auto mode, cancels the invitation held.
    Q_INVOKABLE void stopSharing();
    // "nfcInviteReceived": an invitation read from another phone, its payload in Base64.
    void inviteReceived(const QString& invite, bool autoAccept);
    // All three low bits of the device channel's status.
    bool nfcEnabled() const;
    bool autoAddOnTap();

    // The invitation held; empty when none.
    const QString& invitationId() const { return m_invitationId; }
    wm::system::NfcShareManager& shareManager() { return m_shareManager; }

    // Tests: how the start is delayed; empty for a Qt single-shot timer.
    static void setStartTimer(const StartTimer& timer);

signals:
    void nfcInvitationStatus(bool success);
    void nfcEnabledChanged();

public slots:
    void success(wm::system::NfcShareSuccess::Type result);
    void failure(wm::system::NfcShareError::Type error);
    void init();

private:
    void prv_handleNfcInvite(const iface::JsonReaderAttribute& message);
    void prv_checkProfileName();
    void prv_updateAutoSharing();
    // One of pav's own: what it keeps ready and tells the core by itself.
    void prv_send(const QSharedPointer<JsonWriter>& message, bool withId);
    // "nfcInviteCancelled" of the invitation held, which is then forgotten.
    void prv_cancel();
    void prv_forget();
    // own: pav keeps one ready by itself; else the user asked to share one.
    void prv_askForInvitation(bool own);

    QSharedPointer<ListApiMultiplexer> m_multiplexer;
    // The pipe's requests: every request of the manager goes there.
    const Requests& m_requests;
    QSharedPointer<GlobalsManager> m_globals;
    QExplicitlySharedDataPointer<OptionsManager> m_options;
    QString m_invitationId;
    QString m_invitePayload;
    QString m_profileName;
    wm::system::NfcShareManager m_shareManager;
    QSharedPointer<iface::ObservableMonitor> m_profileMonitor;
    QSharedPointer<iface::ObservableMonitor> m_autoSharingMonitor;
};

}  // namespace pav

#endif
