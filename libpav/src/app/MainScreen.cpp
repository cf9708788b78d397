#include "pavui/app/MainScreen.h"

#include "iface/FilteredList.h"
#include "iface/ObservableMonitor.h"
#include "iface/ObservableTracker.h"
#include "iface/RunUntilTrue.h"
#include "pav/ChannelManager.h"
#include "pav/ContactManager.h"
#include "pav/GlobalsManager.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupManager.h"
#include "pav/InvitationProperties.h"
#include "pav/Log.h"
#include "pav/OptionsManager.h"
#include "pav/PAVServices.h"
#include "pav/RandomUtil.h"
#include "pav/RecentUpdateManager.h"
#include "pav/RequestManager.h"
#include "pav/RequestRefusals.h"
#include "pav/SocialPlatformManager.h"
#include "pav/UserUri.h"
#include "pav_ccl/PAVCcl.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationTab.h"
#include "pavui/ProfileBanner.h"
#include "pavui/ScanBarCodeSheet.h"
#include "pavui/app/ApplicationSceneCover.h"
#include "pavui/channels/ChannelPage.h"
#include "pavui/contacts/BlockedContactsActivity.h"
#include "pavui/contacts/ContactsPage.h"
#include "pavui/contacts/RecentUpdatesPage.h"
#include "pavui/groups/GroupsTabPage.h"
#include "pavui/invitations/InvitationsPage.h"
#include "pavui/profile/SettingsPage.h"
#include "pavui/setup/SetupManager.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/ListView.h"
#include "platform/system/InvokeManager.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QTimer>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include <boost/bind/bind.hpp>

namespace pavui {

namespace {

struct KnownContacts {
    QStringList uris;
    bool filled = false;
    // New contacts without a name of their own yet, with when they were first seen.
    QHash<QString, QElapsedTimer> unnamed;
};

// How long a new contact's notice waits for the name the contact gives itself: its first presence
// answer brings it soon after the contact list does; one that never names itself is named by PIN.
const int st_nameWaitMs = 8000;

// Failures told within this time of the same one are one: a tap's requests fail together.
const int st_failureQuietMs = 3000;

// Process-wide: shared by every main screen.
KnownContacts& knownContacts() {
    static KnownContacts st_known;
    return st_known;
}

// The size of a list, its read noted so that the running monitor follows the list.
template <class List>
int trackedSize(const List& list) {
    iface::ObservableTracker::noteRead(list.data());
    return list->size();
}

}  // namespace

using boost::placeholders::_1;

bool isNewRecentUpdate(pav::RecentUpdate update, QSharedPointer<AllServices> services) {
    const QSharedPointer<pav::PAVServices> pav = services->pavServices();
    if (pav->globalsManager()->isMe(update.userUri()) == 0) return false;
    if (pav->contactManager()->contact(update.userUri()).blockRecentUpdates()) return false;
    if (!pav->optionsManager()->value(QStringLiteral("musicUpdate")).toBool() &&
        (update.type() == QLatin1String("NowPlayingMessage") || update.type() == QLatin1String("NOW_PLAYING_MESSAGE")))
        return false;
    return !update.read();
}

bool isUnreadInvitation(pav::PendingContact invitation) { return !invitation.read(); }

MainScreen::MainScreen(QSharedPointer<AllServices> services, SpActivityContext activityContext, TabFactory chats,
                       TabFactory contacts, TabFactory groups, TabFactory recentUpdates, TabFactory invitations,
                       TabFactory channels)
    : TabbedPane(nullptr),
      m_activityContext(std::move(activityContext)),
      m_services(std::move(services)),
      m_createChats(std::move(chats)),
      m_createContacts(std::move(contacts)),
      m_createGroups(std::move(groups)),
      m_createRecentUpdates(std::move(recentUpdates)),
      m_createInvitations(std::move(invitations)),
      m_createChannels(std::move(channels)) {
    for (const TabFactory* factory : {&m_createChats, &m_createContacts, &m_createGroups, &m_createRecentUpdates,
                                      &m_createInvitations, &m_createChannels})
        if (!*factory) throw std::bad_function_call();
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    m_newUpdates = iface::filter<pav::RecentUpdate>(RecentUpdates(pav->recentUpdateManager()->recentUpdates().data()),
                                                    boost::bind(&isNewRecentUpdate, _1, m_services));

    m_contactUris = pav->contactManager()->contactUris();
    m_sceneCover = new ApplicationSceneCover(m_services, this);
    setShowTabsOnActionBar(true);

    auto make = [this](const TabFactory& factory) { return factory(m_activityContext); };
    m_chatsTab = make(m_createChats);
    m_contactsTab = make(m_createContacts);
    m_groupsTab = make(m_createGroups);
    m_invitationsTab = make(m_createInvitations);
    m_updatesTab = make(m_createRecentUpdates);
    m_channelsTab = make(m_createChannels);

    prv_buildMenu();

    iface::ObservableMonitor::create(boost::bind(&MainScreen::updateOverflowActions, this), this,
                                     QStringLiteral("retranslate"), true);
    m_addedNotices = iface::ObservableMonitor::create(boost::bind(&MainScreen::showAddedNotices, this), this,
                                                      QStringLiteral("showContactAddedToast"), true);
    iface::ObservableMonitor::create(boost::bind(&MainScreen::updateChatsTabNewContent, this), this,
                                     QStringLiteral("updateChatsMarker"), true);
    iface::ObservableMonitor::create(boost::bind(&MainScreen::updateInvitesTabNewContent, this), this,
                                     QStringLiteral("updateInvitesMarker"), true);
    iface::ObservableMonitor::create(boost::bind(&MainScreen::updateUpdatesTabNewContent, this, m_newUpdates), this,
                                     QStringLiteral("updateUpdatesMarker"), true);
    iface::ObservableMonitor::create(boost::bind(&MainScreen::updateChannelsTabNewContent, this), this,
                                     QStringLiteral("updateChannelsMarker"), true);

    if (auto* application = wm::rillwork::Application::instance())
        connect(application, &wm::rillwork::Application::sceneChanged, this, &MainScreen::handleSceneChanged);
    connect(this, &TabbedPane::activeTabChanged, this, &MainScreen::handleActiveTabChanged);
    connect(this, &TabbedPane::sidebarStateChanged, this, &MainScreen::overflowStateChanged);
    connect(m_services->groupManager().data(), &pav::GroupManager::groupAdded, this, &MainScreen::handleGroupAdded);
    // Either service's refusal of what the user did is told one way.
    if (const QSharedPointer<pav::PAVServices> pav = m_services->pavServices())
        for (const QSharedPointer<pav::RequestRefusals>& refusals : {pav->coreRefusals(), pav->groupRefusals()})
            connect(refusals.data(), &pav::RequestRefusals::requestFailed, this, &MainScreen::handleRequestFailed);
    if (const QSharedPointer<pav::PAVServices> pav = m_services->pavServices())
        connect(pav->coreRefusals().data(), &pav::RequestRefusals::requestCut, this, &MainScreen::handleRequestCut);

    for (NavigationTab* tab : {m_chatsTab.data(), m_contactsTab.data(), m_groupsTab.data(), m_updatesTab.data(),
                               m_channelsTab.data(), m_invitationsTab.data()})
        add(tab);
    m_previousTab = m_chatsTab;

    QTimer::singleShot(0, this, &MainScreen::loadChatsTab);
}

MainScreen::~MainScreen() {
    if (m_scanSheet) delete m_scanSheet.data();
}

void MainScreen::selectTab(const QString& objectName) {
    for (int i = 0; i < count(); ++i) {
        if (at(i) && at(i)->objectName() == objectName) {
            setActiveTab(at(i));
            return;
        }
    }
}

void MainScreen::forgetKnownContacts() { knownContacts() = KnownContacts(); }

void MainScreen::prv_buildMenu() {
    auto* menu = new wm::rillwork::Menu();
    m_helpItem = new wm::rillwork::HelpActionItem();
    connect(m_helpItem.data(), &wm::rillwork::HelpActionItem::triggered, this, &MainScreen::handleHelpTriggered);
    m_scanItem = new wm::rillwork::ActionItem();
    m_scanItem->setImageSource(QUrl(QStringLiteral("asset:///images/QRCode.png")));
    connect(m_scanItem.data(), &wm::rillwork::ActionItem::triggered, this, &MainScreen::onBarcodeShown);
    m_settingsItem = new wm::rillwork::SettingsActionItem();
    connect(m_settingsItem.data(), &wm::rillwork::SettingsActionItem::triggered, this,
            &MainScreen::handleSettingsTriggered);
    menu->setHelpAction(m_helpItem);
    menu->addAction(m_scanItem);
    menu->setSettingsAction(m_settingsItem);
    if (auto* application = wm::rillwork::Application::instance())
        application->setMenu(menu);
    else
        menu->setParent(this);
}

void MainScreen::updateOverflowActions() {
    if (m_helpItem) m_helpItem->setTitle(tr("Help"));
    if (m_scanItem) m_scanItem->setTitle(tr("Scan to Invite"));
    if (m_settingsItem) m_settingsItem->setTitle(tr("Settings"));
    LocaleManager::trackLocale();
}

void MainScreen::showAddedNotices() {
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    if (!pav->optionsManager()->syncedValue(QStringLiteral("setupAndRestoreComplete")).toBool()) return;
    const QSharedPointer<pav::ContactManager> contacts = pav->contactManager();
    if (contacts->contactsLoading()) return;
    const QString ownUri = pav->globalsManager()->profile().uri();
    QStringList current;
    for (int i = 0; i < trackedSize(m_contactUris); ++i) current << m_contactUris->at(i);

    KnownContacts& known = knownContacts();
    if (!known.filled) {
        known.filled = true;
        known.uris = current;
        return;
    }
    for (const QString& uri : current) {
        if (known.uris.contains(uri) || uri == ownUri) continue;
        const pav::Contact contact = contacts->contact(uri);
        const QString name = contact.name();
        if (name.isEmpty()) return;
        // The read above brings the monitor back when the name comes; the timer when it does not.
        if (!contact.named()) {
            if (!known.unnamed.contains(uri)) known.unnamed[uri].start();
            const qint64 waited = known.unnamed[uri].elapsed();
            if (waited < st_nameWaitMs) {
                QTimer::singleShot(int(st_nameWaitMs - waited) + 1, this, [this] {
                    if (m_addedNotices) m_addedNotices->evaluate();
                });
                return;
            }
        }
        prv_toast(tr("%1 was added").arg(name), 2);
        break;
    }
    for (const QString& uri : current) known.unnamed.remove(uri);
    known.uris = current;
}

void MainScreen::handleGroupAdded(pav::Group group) {
    const QSharedPointer<pav::GroupManager> groups = m_services->groupManager();
    new iface::RunUntilTrue(boost::bind(&MainScreen::showAddedToGroup, this, group.name(), group.uri(),
                                        groups->groupContactManager()->groupMembers(group.uri())),
                            this);
}

bool MainScreen::showAddedToGroup(QString name, QString uri, pav::GroupContactManager::MemberList::Handle members) {
    const QSharedPointer<pav::GroupManager> groups = m_services->groupManager();
    const QString selfUri = groups->groupGlobalsManager()->selfUri();
    const int count = trackedSize(members);
    if (selfUri.isEmpty() || count == 0) return false;
    // A group joined on another member's invitation lists its members by the time it arrives: with
    // several members the user was added unless the user administers the group.
    const bool someoneElse = count == 1 && members->at(0).uri() != selfUri;
    if (someoneElse || !groups->isAdmin(uri)) prv_toast(tr("Added to %1").arg(name), 1);
    return true;
}

void MainScreen::updateChatsTabNewContent() {
    if (!m_chatsTab) return;
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    const bool fresh = pav->globalsManager()->hasNewMessage() ||
                       m_services->groupManager()->groupGlobalsManager()->unseenUpdates().value("chats").toBool();
    if (fresh && activeTab() == m_chatsTab) {
        prv_clearChatsMarkers();
        m_chatsTab->setNewContentAvailable(false);
        return;
    }
    m_chatsTab->setNewContentAvailable(fresh);
}

void MainScreen::updateInvitesTabNewContent() {
    if (!m_invitationsTab) return;
    const bool fresh = m_services->pavServices()->globalsManager()->hasNewInvite() ||
                       m_services->groupManager()->groupGlobalsManager()->inviteCount() != 0;
    if (fresh && activeTab() == m_invitationsTab) {
        prv_clearInvitesMarkers();
        m_invitationsTab->setNewContentAvailable(false);
        return;
    }
    m_invitationsTab->setNewContentAvailable(fresh);
}

void MainScreen::updateUpdatesTabNewContent(RecentUpdates newUpdates) {
    if (!m_updatesTab) return;
    const bool fresh = newUpdates.size() > 0 || m_services->groupManager()->groupGlobalsManager()->updatesCount() > 0;
    if (fresh && activeTab() == m_updatesTab) {
        prv_markUpdatesSeen();
        m_updatesTab->setNewContentAvailable(false);
        return;
    }
    m_updatesTab->setNewContentAvailable(fresh);
}

void MainScreen::updateChannelsTabNewContent() {
    if (!m_channelsTab) return;
    const bool fresh = m_services->pavServices()->globalsManager()->hasNewChannelUpdate();
    if (fresh && activeTab() == m_channelsTab) {
        prv_clearChannelsMarker();
        m_channelsTab->setNewContentAvailable(false);
        return;
    }
    m_channelsTab->setNewContentAvailable(fresh);
}

void MainScreen::prv_clearChatsMarkers() {
    m_services->pavServices()->globalsManager()->clearHasNewMessage();
    m_services->groupManager()->groupGlobalsManager()->clearChatsSplat();
}

void MainScreen::prv_clearInvitesMarkers() {
    m_services->pavServices()->globalsManager()->clearHasNewInvite();
    m_services->groupManager()->groupGlobalsManager()->clearInvitesSplat();
}

void MainScreen::prv_markUpdatesSeen() {
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    pav->globalsManager()->clearHasNewUpdate();
    m_services->groupManager()->groupGlobalsManager()->clearUpdatesSplat();
    const auto updates = pav->recentUpdateManager()->recentUpdates();
    if (updates->size() > 0) pav->recentUpdateManager()->markRecentUpdatesRead(updates->at(updates->size() - 1).id());
}

void MainScreen::prv_clearChannelsMarker() { m_services->pavServices()->globalsManager()->clearHasNewChannelUpdate(); }

void MainScreen::handleActiveTabChanged(wm::rillwork::Tab* tab) {
    const QString name = tab ? tab->objectName() : QString();
    PAV_USER_EVENT("activeTabChanged to ") << ('"' + name + '"');
    pav_ccl::PAVCcl(QStringLiteral("onTabSelected"))
        .logEvent(pav_ccl::PAVCcl::Custom, QStringLiteral("onTabSelected"), QString(), name);
    if (m_previousTab) prv_deactivate(qobject_cast<NavigationTab*>(m_previousTab.data()));
    auto* page = qobject_cast<NavigationTab*>(tab);
    prv_activate(page);
    // Its new content is being seen: the marker stays off while the tab is active.
    if (page) page->setNewContentAvailable(false);
    if (page && page == m_chatsTab)
        prv_clearChatsMarkers();
    else if (page && page == m_invitationsTab)
        prv_clearInvitesMarkers();
    else if (page && page == m_updatesTab)
        prv_markUpdatesSeen();
    else if (page && page == m_channelsTab)
        prv_clearChannelsMarker();
    m_previousTab = tab;
}

void MainScreen::prv_activate(NavigationTab* tab) {
    if (!tab) return;
    if (auto* contacts = dynamic_cast<ContactsPage*>(tab))
        contacts->activate();
    else if (auto* invitations = dynamic_cast<InvitationsPage*>(tab))
        invitations->activate();
    else if (auto* updates = dynamic_cast<RecentUpdatesPage*>(tab))
        updates->activate();
    else if (auto* channels = dynamic_cast<ChannelPage*>(tab))
        channels->activate();
    else if (auto* groups = dynamic_cast<GroupsTabPage*>(tab))
        groups->tabSelected();
    else if (tab->metaObject()->indexOfMethod("activate()") >= 0)
        QMetaObject::invokeMethod(tab, "activate", Qt::DirectConnection);
}

void MainScreen::prv_deactivate(NavigationTab* tab) {
    if (!tab) return;
    if (auto* contacts = dynamic_cast<ContactsPage*>(tab))
        contacts->deactivate();
    else if (auto* invitations = dynamic_cast<InvitationsPage*>(tab))
        invitations->deactivate();
    else if (auto* updates = dynamic_cast<RecentUpdatesPage*>(tab))
        updates->deactivate();
    else if (dynamic_cast<ChannelPage*>(tab))
        return;
    else if (auto* groups = dynamic_cast<GroupsTabPage*>(tab))
        groups->tabDeselected();
    else if (tab->metaObject()->indexOfMethod("deactivate()") >= 0)
        QMetaObject::invokeMethod(tab, "deactivate", Qt::DirectConnection);
}

void MainScreen::overflowStateChanged(wm::rillwork::SidebarState::Type state) {
    if (state == 0) return;
    PAV_USER_EVENT("overflowStateShowing");
    disconnect(this, &TabbedPane::sidebarStateChanged, this, &MainScreen::overflowStateChanged);
    prv_startDescriptions();
}

void MainScreen::prv_startDescriptions() {
    // The unread invitations' view lives in the observer's function and ends with it.
    const Invitations unread = iface::filter<pav::PendingContact>(
        m_services->pavServices()->requestManager()->pendingContacts(pav::RequestManager::Received),
        boost::bind(&isUnreadInvitation, _1));
    iface::ObservableMonitor::create(boost::bind(&MainScreen::updateUpdatesCount, this, m_newUpdates), this,
                                     QStringLiteral("updatesDescription"), true);
    iface::ObservableMonitor::create(boost::bind(&MainScreen::updateInvitesCount, this, unread), this,
                                     QStringLiteral("invitesDescription"), true);
    iface::ObservableMonitor::create(boost::bind(&MainScreen::updateContactsCount, this), this,
                                     QStringLiteral("contactsDescription"), true);
    iface::ObservableMonitor::create(boost::bind(&MainScreen::updateGroupsCount, this), this,
                                     QStringLiteral("groupsDescription"), true);
    iface::ObservableMonitor::create(boost::bind(&MainScreen::updateChannelsCount, this), this,
                                     QStringLiteral("channelsDescription"), true);
}

void MainScreen::updateUpdatesCount(RecentUpdates newUpdates) {
    const int n = newUpdates.size() + m_services->groupManager()->groupGlobalsManager()->updatesCount();
    LocaleManager::trackLocale();
    if (!m_updatesTab) return;
    m_updatesTab->setDescription(tr("%n New Updates", nullptr, n));
    m_updatesTab->setUnreadContentCount(n);
}

void MainScreen::updateInvitesCount(Invitations unreadInvitations) {
    const int n = unreadInvitations.size() + m_services->groupManager()->groupGlobalsManager()->inviteCount() +
                  trackedSize(m_services->pavServices()->socialPlatformManager()->tpaDownloadInvitations());
    LocaleManager::trackLocale();
    if (!m_invitationsTab) return;
    m_invitationsTab->setDescription(tr("%n New Invites", nullptr, n));
    m_invitationsTab->setUnreadContentCount(n);
}

void MainScreen::updateContactsCount() {
    const int n = trackedSize(m_services->pavServices()->contactManager()->contactUris());
    LocaleManager::trackLocale();
    if (m_contactsTab) m_contactsTab->setDescription(tr("%n Contacts", nullptr, n));
}

void MainScreen::updateGroupsCount() {
    const int n = trackedSize(m_services->groupManager()->groups());
    LocaleManager::trackLocale();
    if (m_groupsTab) m_groupsTab->setDescription(tr("%n Groups", nullptr, n));
}

void MainScreen::updateChannelsCount() {
    const int n = trackedSize(m_services->pavServices()->channelManager()->channelList());
    LocaleManager::trackLocale();
    if (m_channelsTab) m_channelsTab->setDescription(tr("%n Channels", nullptr, n));
}

void MainScreen::onBarcodeShown() {
    PAV_USER_EVENT("barcodeShown");
    if (m_scanSheet) delete m_scanSheet.data();
    m_scanSheet = new ScanBarCodeSheet(m_services, true, nullptr, QString());
    connect(m_scanSheet.data(), &ScanBarCodeSheet::barCodeScanned, this, &MainScreen::onBarCodeScanned);
}

void MainScreen::onBarCodeScanned(QString text) {
    PAV_USER_EVENT("barcodeScanned");
    if (text.startsWith(QLatin1String("pav:")) && text.size() >= 20 && pav::UserUri::isPin(text.right(8))) {
        const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
        const QString pin = text.right(8);
        const QString greeting = "pav:" + text.mid(12, 8) + pin + pav->globalsManager()->profile().name();
        pav->requestManager()->sendContactInvitation(pav::InvitationProperties(0, pin, greeting, 1));
        prv_toast(tr("Invitation sent"), 1);
    } else if (text.startsWith(QLatin1String("tuq:"))) {
        m_scanCookie = QString::number(pav::RandomUtil::random64());
        const QSharedPointer<pav::GroupManager> groups = m_services->groupManager();
        connect(groups.data(), &pav::GroupManager::qrCodeResponded, this, &MainScreen::onGroupBarcodeScannedResponse,
                Qt::UniqueConnection);
        groups->requestGroupAccess(text, m_scanCookie);
    } else {
        prv_toast(tr("Must be a PAV or Group QR code"), 2);
    }
}

void MainScreen::onGroupBarcodeScannedResponse(QString cookie, QString status) {
    if (m_scanCookie.isEmpty() || cookie != m_scanCookie) return;
    if (status == QLatin1String("AlreadyAMember"))
        prv_toast(tr("Already a member"), 1);
    else if (status == QLatin1String("AttemptingToJoin"))
        prv_toast(tr("Joining Group"), 1);
    disconnect(m_services->groupManager().data(), &pav::GroupManager::qrCodeResponded, this,
               &MainScreen::onGroupBarcodeScannedResponse);
}

void MainScreen::handleSceneChanged(wm::rillwork::AbstractPane* pane) {
    if (!pane || m_setupWatcher) return;
    m_setupWatcher.reset(new SetupManager(m_services, m_activityContext, [] { QCoreApplication::exit(0); }));
    connect(m_setupWatcher.data(), &SetupManager::setupComplete, this, &MainScreen::handleSetupComplete);
}

void MainScreen::handleSetupComplete() {
    if (m_contactsTab) setActiveTab(m_contactsTab);
}

void MainScreen::handleHelpTriggered() {
    PAV_USER_EVENT("helpTriggered");
    wm::system::InvokeManager manager;
    wm::system::InvokeRequest request;
    request.setTarget(QStringLiteral("sys.help"));
    request.setAction(QStringLiteral("wm.action.OPEN"));
    request.setUri(QUrl(QStringLiteral("help://sys.pav")));
    wm::system::InvokeReply* reply = manager.invoke(request);
    if (reply) connect(reply, &wm::system::InvokeReply::finished, reply, &QObject::deleteLater);
}

void MainScreen::handleSettingsTriggered() {
    PAV_USER_EVENT("settingsTriggered");
    auto* tab = qobject_cast<NavigationTab*>(activeTab());
    if (!tab || !tab->navigationContext()) return;
    if (m_settingsItem) m_settingsItem->setEnabled(false);
    NavigationCallbacks callbacks;
    callbacks.blockedContactsPage = [](const PageContext& context) -> Activity* {
        return new BlockedContactsActivity(context);
    };
    auto* settings = new SettingsPage(PageContext{tab->navigationContext(), m_activityContext, m_services}, callbacks);
    connect(settings, &QObject::destroyed, this, &MainScreen::handleSettingsActivityDestroyed);
    tab->navigationContext()->push(settings, true);
}

void MainScreen::handleSettingsActivityDestroyed() {
    if (m_settingsItem) m_settingsItem->setEnabled(true);
}

void MainScreen::loadChatsTab() { prv_activate(m_chatsTab); }

void MainScreen::handleProfileBannerTapped(SpNavigationContext navigationContext) {
    PAV_USER_EVENT("profileBannerTapped");
    emit profileBannerTapped(navigationContext);
}

void MainScreen::handleRequestFailed(QString request, QString error) {
    PAV_LOG(3) << "request " << request << " failed: " << error;
    struct Told {
        const char* error;
        const char* text;
    };
    static const Told st_told[] = {
        {"StorageFull", QT_TR_NOOP("Not done: the phone's storage is full. Try again once there is room.")},
        {"StorageError", QT_TR_NOOP("Not done: the phone's storage failed. Try again.")},
        {"StorageFullWaits",
         QT_TR_NOOP("The phone's storage is full: PAV's set-up goes on by itself once there is room.")},
        {"StorageErrorWaits",
         QT_TR_NOOP("The phone's storage fails: PAV's set-up goes on by itself once it can be written.")},
    };
    QString text = tr("Not done: something went wrong. Try again.");
    for (const Told& row : st_told)
        if (error == QLatin1String(row.error)) text = tr(row.text);
    // A tap's requests fail together: she reads it once.
    if (text == m_failureTold && m_failureToldAt.isValid() && m_failureToldAt.elapsed() < st_failureQuietMs) return;
    m_failureTold = text;
    m_failureToldAt.start();
    // At the top: the page that asked may hold a field and what was typed into it.
    prv_toast(text, 1);
}

void MainScreen::handleRequestCut(QString request, int kept) {
    PAV_LOG(3) << "request " << request << " kept only the first " << kept << " characters of a text";
    // At the top: the page that asked may hold the field.
    prv_toast(tr("Too long to keep whole: only the first %1 characters were kept.").arg(kept), 1);
}

void MainScreen::prv_toast(const QString& text, int position) {
    if (m_activityContext)
        m_activityContext->showSystemToast(text, QUrl(), wm::system::SystemUiPosition::Type(position), QString(), {},
                                           wm::system::SystemUiModality::Application);
}

}  // namespace pavui
