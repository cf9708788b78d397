// The UI's view of the core's list "global": one typed accessor per global, each with its fallback
// until the core delivered it, change requests that leave the map to the core's answer, the user's
// own profile with the selected status applied, and the setup, credential and avatar requests with
// the setup error text. A global once read stays with the manager, so that a read outside any
// tracked computation is answered too and follows the core's changes. UI thread only.
#ifndef PAV_GLOBALSMANAGER_H
#define PAV_GLOBALSMANAGER_H

#include "iface/WritableObservableValue.h"
#include "pav/ChannelOwnerProfile.h"
#include "pav/ChannelOwnerProfileError.h"
#include "pav/Contact.h"
#include "pav/GlobalVar.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/LiveMap.h"
#include "pav/Requests.h"
#include "pav/SetupStateProgressMessage.h"
#include "pav/SetupStateType.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

class QTemporaryFile;

namespace pav {

class GlobalVarsJsonAdapter;
class StatusManager;

class GlobalsManager : public QObject {
    Q_OBJECT
public:
    using Map = LiveMap<QString, GlobalVar>;
    using SetupError = iface::WritableObservableValue<QString>::Handle;

    // isMe's answers.
    enum IsMe { Me = 0, NotMe = 1, Undecided = 2 };

    // Subscribes to "setupError" and "channelOwnerProfileUpdateError" on the multiplexer's pipe.
    GlobalsManager(QSharedPointer<ListApiMultiplexer> multiplexer, QSharedPointer<StatusManager> statuses);
    ~GlobalsManager() override;

    // Tracked reads; each asks the core for its global on first use.
    SetupStateType::Type setupState();
    SetupStateProgressMessage::Type setupProgressMessage();
    bool isSetupComplete();
    // 0 "Verified", 1 "Known", 2 "Unknown", 3 anything else.
    int wmidState();
    QString localPin();
    // The own contact with the text and busy flag of the selected status.
    Contact profile();
    int statusMessageId();
    int defaultCategory();
    ChannelOwnerProfile channelOwnerProfile();
    bool keepChatHistory();
    bool nowPlayingMessageEnabled();
    bool hasNewMessage();
    bool hasNewUpdate();
    bool hasNewInvite();
    bool hasNewChannelUpdate();
    // Whether the URI is the user's own: see IsMe.
    int isMe(const QString& userUri);
    // True while a global that was read is still asked for.
    bool hasPendingGlobals();

    // Change requests: the new value arrives with the core's list change.
    void setKeepChatHistory(bool value);
    void setNowPlayingMessageEnabled(bool value);
    // Each sends only while its flag is set.
    void clearHasNewMessage();
    void clearHasNewUpdate();
    void clearHasNewInvite();
    void clearHasNewChannelUpdate();
    void setStatusMessageId(int id);
    // What the UI shows, for the core's notifications: "windowState" with the state's name,
    // "barcodeScreenState" with the hash of the barcode shown or closed, and
    // "clearSystemNotifications" with a null value.
    void sendWindowState(const QString& state);
    void sendBarcodeScreenState(const QString& hash, bool visible);
    void clearSystemNotifications();
    // Sent with the selected status applied.
    void setProfile(Contact profile);
    void setChannelOwnerProfile(const ChannelOwnerProfile& profile);

    // The last non-empty "setupError" text until cleared.
    SetupError setupError() const { return m_setupError; }
    void clearSetupError();

    void setupSkip();
    void setupRestoreFromFile(const QString& path);
    void setupRestoreFromEmail(const QString& address, const QString& subject, const QString& body);
    void setupDeviceSwitch();
    void sendWmidCredentials(const QString& token, const QString& tokenSecret, const QString& ecoId);
    // Hands the core a readable copy of the picture in the transfer folder, the copy of the previous
    // call going; an empty path asks to remove the avatar and keeps the copy. When no copy can be
    // made nothing is sent.
    void requestChangeAvatar(const QString& path);
    void clearAvatar();

    // The copy held for the core; empty when none.
    QString avatarCopyPath() const;

signals:
    void channelOwnerProfileError(ChannelOwnerProfileError error);

private:
    QVariant prv_read(const QString& name);
    Map::Loader::Value prv_held(const QString& name);
    bool prv_flag(const QString& name);
    // own: pav's own change (a marker cleared), not the user's.
    void prv_request(const GlobalVar& global, bool own = false);
    void prv_clearFlag(const QString& name);
    Contact prv_withStatus(Contact contact);
    void prv_setupError(const iface::JsonReaderAttribute& message);
    void prv_ownerProfileError(const iface::JsonReaderAttribute& message);

    QSharedPointer<StatusManager> m_statuses;
    QSharedPointer<ListApiMultiplexer> m_multiplexer;
    // The pipe's requests: every request of the manager goes there.
    const Requests& m_requests;
    QSharedPointer<QTemporaryFile> m_avatarCopy;
    QSharedPointer<GlobalVarsJsonAdapter> m_adapter;
    Map::Handle m_globals;
    // The globals read so far, one value each (the core has a dozen).
    QHash<QString, Map::Loader::Value> m_held;
    SetupError m_setupError;
};

}  // namespace pav

#endif
