// The scene of a normal launch: six tabs (chats, contacts, groups, updates, channels, invitations)
// made by the application's factories, the application menu, the tabs' new-content markers and
// overflow descriptions, the contact-added and added-to-group toasts, and the QR-code invitation.
#ifndef PAVUI_MAINSCREEN_H
#define PAVUI_MAINSCREEN_H

#include "iface/ObservableListImpl.h"
#include "iface/ObservableMonitor.h"
#include "pav/ContactManager.h"
#include "pav/Group.h"
#include "pav/GroupContactManager.h"
#include "pav/PendingContact.h"
#include "pav/RecentUpdate.h"
#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/NavigationTab.h"
#include "pavui/ScanBarCodeSheet.h"
#include "pavui/app/ApplicationSceneCover.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/NavigationPane.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>

#include <functional>

namespace pavui {

class AllServices;
class ApplicationSceneCover;
class SetupManager;

class MainScreen : public wm::rillwork::TabbedPane {
    Q_OBJECT
public:
    using TabFactory = std::function<NavigationTab*(SpActivityContext)>;
    using RecentUpdates = iface::ObservableList<pav::RecentUpdate>;
    using Invitations = iface::ObservableList<pav::PendingContact>;

    // Factories in the order chats, contacts, groups, recent updates, invitations, channels; each
    // must be set. Sets the application menu and listens to the application's scene changes.
    MainScreen(QSharedPointer<AllServices> services, SpActivityContext activityContext, TabFactory chats,
               TabFactory contacts, TabFactory groups, TabFactory recentUpdates, TabFactory invitations,
               TabFactory channels);
    ~MainScreen() override;

    // Makes the first tab named so the active one; nothing when none is.
    void selectTab(const QString& objectName);

    NavigationTab* chatsTab() const { return m_chatsTab; }
    NavigationTab* contactsTab() const { return m_contactsTab; }
    NavigationTab* groupsTab() const { return m_groupsTab; }
    NavigationTab* invitationsTab() const { return m_invitationsTab; }
    NavigationTab* updatesTab() const { return m_updatesTab; }
    NavigationTab* channelsTab() const { return m_channelsTab; }
    wm::rillwork::HelpActionItem* helpItem() const { return m_helpItem; }
    wm::rillwork::ActionItem* scanItem() const { return m_scanItem; }
    wm::rillwork::SettingsActionItem* settingsItem() const { return m_settingsItem; }
    SetupManager* setupWatcher() const { return m_setupWatcher.data(); }
    ScanBarCodeSheet* scanSheet() const { return m_scanSheet; }
    const QString& scanCookie() const { return m_scanCookie; }
    const RecentUpdates& newUpdates() const { return m_newUpdates; }

    // Test hook: the contact-added toast forgets the contacts it knew (they are process-wide).
    static void forgetKnownContacts();

signals:
    void profileBannerTapped(SpNavigationContext navigationContext);

public slots:
    void overflowStateChanged(wm::rillwork::SidebarState::Type state);
    void handleGroupAdded(pav::Group group);
    // The core failed a request the user made: she reads why, wherever she is; once for the
    // failures that come together (one tap's requests), not once each.
    void handleRequestFailed(QString request, QString error);
    // A service kept only the first characters of a text the user gave (a name, a status, a
    // greeting): she reads how many, wherever she is.
    void handleRequestCut(QString request, int kept);
    void onBarcodeShown();
    void onBarCodeScanned(QString text);
    void onGroupBarcodeScannedResponse(QString cookie, QString status);
    void handleActiveTabChanged(wm::rillwork::Tab* tab);
    void handleSceneChanged(wm::rillwork::AbstractPane* pane);
    void handleSetupComplete();
    void handleHelpTriggered();
    void handleSettingsTriggered();
    void handleSettingsActivityDestroyed();
    void loadChatsTab();
    void handleProfileBannerTapped(SpNavigationContext navigationContext);

private:
    // Run by the screen's observers: each reads its inputs through recording handles.
    void updateOverflowActions();
    void showAddedNotices();
    void updateChatsTabNewContent();
    void updateInvitesTabNewContent();
    void updateUpdatesTabNewContent(RecentUpdates newUpdates);
    void updateChannelsTabNewContent();
    void updateUpdatesCount(RecentUpdates newUpdates);
    void updateInvitesCount(Invitations unreadInvitations);
    void updateContactsCount();
    void updateGroupsCount();
    void updateChannelsCount();
    // True once the "Added to" notice of the group is done with.
    bool showAddedToGroup(QString name, QString uri, pav::GroupContactManager::MemberList::Handle members);

    void prv_buildMenu();
    void prv_clearChatsMarkers();
    void prv_clearInvitesMarkers();
    void prv_markUpdatesSeen();
    void prv_clearChannelsMarker();
    void prv_startDescriptions();
    void prv_toast(const QString& text, int position);
    // The page's own activation (first use builds it) or deactivation.
    void prv_activate(NavigationTab* tab);
    void prv_deactivate(NavigationTab* tab);

    // The application's cover while it is minimised.
    QPointer<ApplicationSceneCover> m_sceneCover;
    QPointer<wm::rillwork::HelpActionItem> m_helpItem;
    QPointer<wm::rillwork::ActionItem> m_scanItem;
    QPointer<wm::rillwork::SettingsActionItem> m_settingsItem;
    SpActivityContext m_activityContext;
    QSharedPointer<AllServices> m_services;
    QPointer<NavigationTab> m_contactsTab;
    QPointer<NavigationTab> m_chatsTab;
    QPointer<NavigationTab> m_groupsTab;
    QPointer<NavigationTab> m_invitationsTab;
    QPointer<NavigationTab> m_updatesTab;
    QPointer<NavigationTab> m_channelsTab;
    QSharedPointer<SetupManager> m_setupWatcher;
    QString m_scanCookie;
    // The last failure told, and since when: the same words within st_failureQuietMs are not told again.
    QString m_failureTold;
    QElapsedTimer m_failureToldAt;
    TabFactory m_createChats;
    TabFactory m_createContacts;
    TabFactory m_createGroups;
    TabFactory m_createRecentUpdates;
    TabFactory m_createInvitations;
    TabFactory m_createChannels;
    QPointer<wm::rillwork::Tab> m_previousTab;
    RecentUpdates m_newUpdates;
    // Held so that the contact list is not asked for again on every look.
    pav::ContactManager::UriList::Handle m_contactUris;
    // Runs showAddedNotices again once a new contact waited long enough for its name.
    QPointer<iface::ObservableMonitor> m_addedNotices;
    QPointer<ScanBarCodeSheet> m_scanSheet;
};

// Whether the update counts as new on the updates tab.
bool isNewRecentUpdate(pav::RecentUpdate update, QSharedPointer<AllServices> services);
// Whether a received invitation has not been read.
bool isUnreadInvitation(pav::PendingContact invitation);

}  // namespace pavui

#endif
