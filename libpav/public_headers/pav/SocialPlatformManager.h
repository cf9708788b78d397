// The UI's data of the application platform: the core's lists of applications, their invitations,
// profile boxes and entries and the users ignored for applications, lookups over them, the user's
// answers and clicks sent to the core, and the relay of other programs' invocations (contact
// picker, invitation composer, chat). UI thread only.
#ifndef PAV_SOCIALPLATFORMMANAGER_H
#define PAV_SOCIALPLATFORMMANAGER_H

#include "iface/JsonReaderAttribute.h"
#include "iface/LazyInstance.h"
#include "iface/ObservableListImpl.h"
#include "pav/Contact.h"
#include "pav/GidToTpaMap.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/LiveList.h"
#include "pav/PickerCriteria.h"
#include "pav/ProfileBox.h"
#include "pav/ProfileBoxItem.h"
#include "pav/Requests.h"
#include "pav/Tpa.h"
#include "pav/TpaDownloadInvitation.h"
#include "pav/TpaJoinInvitation.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <boost/function.hpp>

namespace pav {

class ContactManager;
class JsonWriter;
class PPSManager;

class SocialPlatformManager : public QObject {
    Q_OBJECT
public:
    enum JoinResponse : int { JoinAccept, JoinDecline, JoinDeclineIgnoreContact, JoinDeclineIgnoreApp };
    Q_ENUM(JoinResponse)
    enum DownloadResponse : int {
        DownloadAccept,
        DownloadDecline,
        DownloadDeclineIgnoreContact,
        DownloadDeclineIgnoreApp,
        DownloadDeclineIgnoreContactAndApp
    };
    Q_ENUM(DownloadResponse)

    using PickerCallback = boost::function<void(bool, PickerCriteria)>;
    using ComposeSheetCallback = boost::function<void(QString&, QString&, QString&)>;
    using ContactChatCallback = boost::function<void(QString)>;

    using Tpas = LiveList<Tpa, QString>;
    using JoinInvitations = LiveList<TpaJoinInvitation, QString>;
    using DownloadInvitations = LiveList<TpaDownloadInvitation, QString>;
    using ProfileBoxes = LiveList<ProfileBox, QString>;
    using ProfileBoxItems = LiveList<ProfileBoxItem, QString>;
    using IgnoredUsers = LiveList<QString, QString>;
    using ItemView = iface::ObservableList<ProfileBoxItem>;
    using Contacts = iface::ObservableList<Contact>;

    // Asks for the list "tpa" at once and takes the invocation and picker messages of the pipe.
    SocialPlatformManager(QSharedPointer<ListApiMultiplexer> listMultiplexer,
                          QSharedPointer<ContactManager> contactManager, QSharedPointer<PPSManager> corePipe);
    ~SocialPlatformManager() override;
    SocialPlatformManager(const SocialPlatformManager&) = delete;
    SocialPlatformManager& operator=(const SocialPlatformManager&) = delete;

    // Each list while a handle keeps it; else a new one that asks for the whole list.
    Tpas::Handle tpas();
    JoinInvitations::Handle tpaJoinInvitations();
    DownloadInvitations::Handle tpaDownloadInvitations();
    ProfileBoxes::Handle profileBoxes();
    ProfileBoxItems::Handle allProfileBoxItems();
    IgnoredUsers::Handle platformIgnoredUsers();

    // Tracked lookups; a key no record has gives the default record. Empty keys read nothing,
    // except for profileBoxItem.
    Tpa tpa(const QString& uri);
    TpaJoinInvitation tpaJoinInvitation(const QString& id);
    ProfileBoxItem profileBoxItem(const QString& itemId);
    // The uri of the first application with exactly this gid; empty for none.
    QString tpaUriForGid(const QString& gid);
    bool isInternalTpa(const QString& gid);
    bool isTpaListLoading();
    bool isProfileBoxItemListLoading();
    // The box's entries, newest timestamp text first; a new chain per call. An empty box id gives an
    // empty list that never changes.
    ItemView profileBoxItems(const QString& boxId);
    // The contacts that have (withoutApp false) or lack the application of the gid.
    Contacts getContactsForGid(const QString& gid, bool withoutApp);
    GidToTpaMap::Handle gidToTpaMap() const { return m_gidToTpaMap; }

    void tagClicked(const QString& tpaUri);
    void profileBoxClicked(const QString& boxId);
    void profileBoxItemClicked(const QString& itemId);
    void requestProfileBoxItems(const QString& userUri);
    void profileBoxItemsRead(const QList<ProfileBoxItem>& items);
    void requestTpaIcon(const QString& tpaUri, const QString& streamId);
    void requestProfileBoxImage(const QString& itemId, const QString& streamId);
    void markTpaDownloadInvitationRead(const QString& id);
    // A value outside the enumeration is logged and sends nothing.
    void respondToJoinInvitation(const QString& id, JoinResponse response);
    void respondToDownloadInvitation(const TpaDownloadInvitation& invitation, DownloadResponse response);
    void removeProfileBoxItem(const QString& itemId);
    void unignorePlatformUser(const QString& uri);

    // Invocation data of another program: one JSON object whose one member is "contactPicker",
    // "contactInvitation" or "contactChat"; anything else is logged and dropped. The picker's data is
    // relayed once the list "tpa" has arrived; the other two at once.
    void requestPicker(const QString& gid, const QString& displayName, const QString& invokeData,
                       PickerCallback callback);
    void invokeComposeSheet(const QString& invokeData, ComposeSheetCallback callback);
    void invokeContactChat(const QString& invokeData, ContactChatCallback callback);
    void contactPickerChoiceSelected(bool cancelled, const QString& tpaUri, const QStringList& choices,
                                     const QString& customMessage);

    static bool isItemOfBox(const ProfileBoxItem& item, const QString& boxId);
    static bool isNewerProfileBoxItem(const ProfileBoxItem& a, const ProfileBoxItem& b);
    static bool filterContactsWithGid(const Contact& contact, const QString& uri);
    static bool filterContactsWithoutGid(const Contact& contact, const QString& uri);

private:
    using Handler = void (SocialPlatformManager::*)(const iface::JsonReaderAttribute&);

    void prv_sendAnswer(const QSharedPointer<JsonWriter>& request, bool ignoreApplication, bool ignoreContact,
                        const QString& id);
    bool prv_trySendPickerData(const QString& invokeData);
    void prv_writePickerPayload(const iface::JsonReaderNode& payload, const QSharedPointer<JsonWriter>& out);
    // Dispatches to the three invocation handlers only.
    void prv_relay(const QString& invokeData);

    void requestPickerResponseHandler(const iface::JsonReaderAttribute& value);
    void handleInvokeContactPicker(const iface::JsonReaderAttribute& value);
    void handleInvokeComposeSheet(const iface::JsonReaderAttribute& value);
    void handleInvokeContactChat(const iface::JsonReaderAttribute& value);

    QSharedPointer<ContactManager> m_contactManager;
    iface::LazyInstance<DownloadInvitations> m_downloadInvitations;
    iface::LazyInstance<JoinInvitations> m_joinInvitations;
    iface::LazyInstance<ProfileBoxes> m_profileBoxes;
    iface::LazyInstance<ProfileBoxItems> m_profileBoxItems;
    iface::LazyInstance<Tpas> m_tpas;
    GidToTpaMap::Handle m_gidToTpaMap;
    iface::LazyInstance<IgnoredUsers> m_platformIgnoredUsers;
    QSharedPointer<ListApiMultiplexer> m_listMultiplexer;
    // The pipe's requests: every request of the manager goes there.
    const Requests& m_requests;
    QSharedPointer<PPSManager> m_corePipe;
    QString m_pickerGid;
    PickerCallback m_pickerCallback;
    ComposeSheetCallback m_composeSheetCallback;
    ContactChatCallback m_contactChatCallback;
};

}  // namespace pav

#endif
