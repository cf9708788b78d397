#include "pavui/contacts/RecentUpdatesPage.h"

#include "iface/ObservableMonitor.h"
#include "iface/RunUntilTrue.h"
#include "pav/Channel.h"
#include "pav/ChannelManager.h"
#include "pav/Contact.h"
#include "pav/ContactManager.h"
#include "pav/Conversation.h"
#include "pav/ConversationManager.h"
#include "pav/GlobalsManager.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupEventsManager.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupListsManager.h"
#include "pav/GroupManager.h"
#include "pav/GroupPicturesManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav/RecentUpdateManager.h"
#include "pav/RequestManager.h"
#include "pav/UserUri.h"
#include "pavui/AllServices.h"
#include "pavui/CategoryUtil.h"
#include "pavui/DropDownDataModelAdapter.h"
#include "pavui/DropDownOptionManager.h"
#include "pavui/EditableLabel.h"
#include "pavui/LocaleManager.h"
#include "pavui/ProfileBanner.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextArea.h"
#include "pavui/UiServices.h"
#include "pavui/contacts/RecentChannelUpdateActionHandler.h"
#include "pavui/contacts/RecentUpdatesFeed.h"
#include "pavui/contacts/RecentUpdatesListItemProvider.h"
#include "pavui/contacts/UpdatesFilterList.h"
#include "pavui/contacts/updatesFilters.h"
#include "pavui/groupProfileLists.h"
#include "pavui/groupTimelineFeed.h"
#include "pavui/listSupport.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/ValueControls.h"

namespace pavui {
namespace {

// Presence answers of the contact manager.
enum Presence { KnownContact = 0, NotContact = 1 };
// pinLookupState: the look-up has not answered yet.
const int st_pinLoading = 2;

wm::rillwork::ListItemTypeMapper* prv_typeMapper() {
    return createItemTypeMapper([](const QVariant& data, const QVariantList&) { return updatesElementOf(data).kind; });
}

}  // namespace

RecentUpdatesPage::RecentUpdatesPage(QSharedPointer<AllServices> services, SpActivityContext activityContext,
                                     QSharedPointer<ProfileViewCallbacks> callbacks)
    : NavigationTab(std::move(services), std::move(activityContext)), m_callbacks(std::move(callbacks)) {
    setImageSource(QUrl(QStringLiteral("asset:///images/MainScreen/NavigationBar/updates.png")));
    iface::ObservableMonitor::create(
        [this] {
            LocaleManager::trackLocale();
            setTitle(tabTitle());
        },
        this, QString(), false)
        ->evaluate();
}

RecentUpdatesPage::~RecentUpdatesPage() {
    if (m_listView) m_listView->setDataModel(nullptr);
    delete m_model.data();
    // The page and its rows go while the lists they read are still here.
    if (m_page) {
        if (wm::rillwork::NavigationPane* pane = m_navigationContext->navigationPane()) pane->remove(m_page);
        delete m_page.data();
    }
}

QString RecentUpdatesPage::tabTitle() const { return tr("Updates"); }

ProfileBanner* RecentUpdatesPage::profileBanner() const { return m_profileBanner; }

void RecentUpdatesPage::activate() {
    if (m_page) {
        handleTopPageVisibilityChanged(true);
        return;
    }
    m_page = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
        QStringLiteral("asset:///RecentUpdatesPage.qml"));
    if (!m_page) {
        PAV_LOG(pav::LogFilter::Warning) << "RecentUpdatesPage: the page document did not load";
        return;
    }
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    m_invitations = pav->requestManager()->pendingContacts(pav::RequestManager::Sent);

    m_feed = std::make_unique<RecentUpdatesFeed>(
        iface::ObservableList<pav::RecentUpdate>(pav->recentUpdateManager()->recentUpdates().data()),
        recentUpdateVisibility(pav), allGroupUpdates(m_services->groupManager()),
        iface::ObservableList<pav::ChannelPost>(pav->channelManager()->recentChannelPosts().data()));

    m_profileBanner = new ProfileBanner(m_services, m_navigationContext, m_activityContext, QString(), true);
    connect(m_profileBanner, &ProfileBanner::profileBannerTapped, this, &RecentUpdatesPage::handleProfileBannerTapped);
    if (auto* edit = m_page->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("editShortcut")))
        connect(edit, &wm::rillwork::AbstractActionItem::triggered, this,
                &RecentUpdatesPage::handleProfileBannerTapped);
    if (auto* content = qobject_cast<wm::rillwork::Container*>(m_page->content()))
        content->insert(0, m_profileBanner);
    else
        m_profileBanner->setParent(m_page);

    m_listView = m_page->findChild<wm::rillwork::ListView*>(QStringLiteral("listView"));
    if (m_listView) {
        m_listView->setListItemProvider(new RecentUpdatesListItemProvider(this));
        m_scrollStateHandler = wm::rillwork::ListScrollStateHandler::create(m_listView);
        m_typeMapper.reset(prv_typeMapper());
        m_listView->setListItemTypeMapper(m_typeMapper.get());
        auto* layout = new wm::rillwork::StackListLayout;
        layout->setHeaderMode(wm::rillwork::HeaderMode::Standard);
        m_listView->setLayout(layout);
        connect(m_listView, &wm::rillwork::ListView::triggered, this, &RecentUpdatesPage::handleContactTriggered);
    }
    prv_setModel(m_feed->createModel());
    if (m_scrollStateHandler)
        connect(m_scrollStateHandler, &wm::rillwork::ListScrollStateHandler::atBeginningChanged, this,
                &RecentUpdatesPage::onAtBeginningChanged);
    if (auto* invite = m_page->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("inviteAction")))
        connect(invite, &wm::rillwork::AbstractActionItem::triggered, this,
                &RecentUpdatesPage::handleInviteActionClicked);
    auto* dropDown = m_page->findChild<wm::rillwork::DropDown*>(QStringLiteral("dropDown"));

    if (wm::rillwork::NavigationPane* pane = m_navigationContext->navigationPane()) {
        setContent(pane);
        pane->insert(pane->count() + 1, m_page);
    }

    m_filters = std::make_unique<UpdatesFilterList>(CategoryUtil::sortedCategories(m_services, false));
    if (dropDown) {
        m_dropDownAdapter =
            new DropDownDataModelAdapter(dropDown, m_filters->createModel(), new CategoryDropDownManager);
        // The feed starts whole, and the drop-down says so: "All", also once a chosen category is gone.
        m_dropDownAdapter->chooseWhenNone(0);
        connect(dropDown, &wm::rillwork::DropDown::selectedIndexChanged, this, &RecentUpdatesPage::handleFilter);
    }
    m_emptyStateMonitor = iface::ObservableMonitor::create([this] { prv_updateEmptyState(); }, this, QString(), false);
    m_emptyStateMonitor->evaluate();
    connect(m_navigationContext.data(), &NavigationContext::topPageVisibilityChanged, this,
            &RecentUpdatesPage::handleTopPageVisibilityChanged);
}

void RecentUpdatesPage::deactivate() { handleTopPageVisibilityChanged(false); }

QString RecentUpdatesPage::rowType(const QVariantList& indexPath) const {
    return m_model ? m_model->elementAt(indexPath).kind : QString();
}

void RecentUpdatesPage::prv_setModel(Model* model) {
    Model* previous = m_model;
    m_model = model;
    if (m_listView)
        m_listView->setDataModel(model);
    else
        model->setParent(this);
    // Rows may still name the old model until the list has let go of it.
    if (previous) previous->deleteLater();
}

void RecentUpdatesPage::prv_updateEmptyState() {
    LocaleManager::trackLocale();
    if (!m_page) return;
    m_page->setProperty("unknownState", false);
    // The feed fills in as its lists come, the groups' often seconds after the core's: until the
    // last has come the page says so, and says "No updates" only once they all have.
    const bool loading = isUpdatesFeedLoading(*m_services->pavServices());
    m_page->setProperty("loading", loading);
    if (auto* indicator = m_page->findChild<wm::rillwork::ActivityIndicator*>(QStringLiteral("loadingIndicator")))
        loading ? indicator->start() : indicator->stop();
    m_page->setProperty("showEmptyContainer", m_feed->shown().size() == 0 && !loading);
    m_groupSelfUri = m_services->groupManager()->groupGlobalsManager()->selfUri();
    auto* dropDown = m_page->findChild<wm::rillwork::DropDown*>(QStringLiteral("dropDown"));
    if (!dropDown) return;
    const int defaultCategory = m_services->pavServices()->globalsManager()->defaultCategory();
    const UpdatesFilterList::Entries& entries = m_filters->entries();
    for (int i = 0, n = entries.size(); i < n; ++i) {
        if (entries.at(i).id() != defaultCategory) continue;
        if (wm::rillwork::Option* option = dropDown->at(i)) option->setText(tr("Contacts"));
        break;
    }
}

void RecentUpdatesPage::onAtBeginningChanged(bool atBeginning) {
    if (!m_scrollStateHandler || m_scrollStateHandler->isScrolling() || atBeginning || !m_listView) return;
    m_listView->scrollToPosition(wm::rillwork::ScrollPosition::Beginning, wm::rillwork::ScrollAnimation::Default);
}

void RecentUpdatesPage::handleFilter(int index) {
    PAV_USER_EVENT("handleFilter");
    if (index < 0 || !m_dropDownAdapter || !m_feed) return;
    const int id = m_dropDownAdapter->selected<pav::Category>().id();
    m_feed->setFilter(updatesOptionFilter(id, m_services->pavServices()->contactManager()));
    prv_setModel(m_feed->createModel());
    // The list lets go of the old mapper before it goes.
    const std::unique_ptr<wm::rillwork::ListItemTypeMapper> previous = std::move(m_typeMapper);
    m_typeMapper.reset(prv_typeMapper());
    if (m_listView) m_listView->setListItemTypeMapper(m_typeMapper.get());
    if (m_emptyStateMonitor) m_emptyStateMonitor->evaluate();
}

void RecentUpdatesPage::handleInviteActionClicked() {
    PAV_USER_EVENT("inviteActionClicked");
    prv_openInviteSheet(QString(), QString());
}

void RecentUpdatesPage::handleInviteSheetClosed() {
    PAV_USER_EVENT("inviteSheetClosed");
    m_inviteSheet.reset();
}

void RecentUpdatesPage::handleProfileBannerTapped() {
    PAV_USER_EVENT("profileBannerTapped");
    emit profileBannerTapped(m_navigationContext);
}

void RecentUpdatesPage::handleTopPageVisibilityChanged(bool visible) {
    if (!m_profileBanner) return;
    if (visible)
        m_profileBanner->startAvatarAnimation(true);
    else
        m_profileBanner->stopAvatarAnimation(true);
}

void RecentUpdatesPage::prv_openChat(const QString& userUri) {
    const pav::Conversation conversation =
        m_services->pavServices()->conversationManager()->conversationWithContact(userUri);
    if (!m_callbacks || !m_callbacks->conversationPage) return;
    m_navigationContext->push(
        m_callbacks->conversationPage(PageContext{m_navigationContext, m_activityContext, m_services},
                                      {conversation.conversationUri()}),
        true);
}

void RecentUpdatesPage::handleContactTriggered(QVariantList indexPath) {
    PAV_USER_EVENT("handleContactTriggered");
    const UpdatesElement element = m_model ? m_model->elementAt(indexPath) : UpdatesElement();
    if (m_listView && m_listView->property("innerTap").toBool()) {
        m_listView->setProperty("innerTap", false);
        return;
    }
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    if (element.kind == recentUpdateKind() || element.kind == tpaUpdateKind()) {
        const QString userUri = element.recentUpdate.userUri();
        if (pav->globalsManager()->isMe(userUri) == pav::GlobalsManager::Me) return;
        prv_openChat(userUri);
    } else if (element.kind == channelPostKind()) {
        RecentChannelUpdateActionHandler::openPost(element.channelPost, m_openers,
                                                   PageContext{m_navigationContext, m_activityContext, m_services});
    } else if (element.kind == groupUpdateKind()) {
        const QString groupUri = m_services->groupManager()->groupForUpdate(element.groupUpdate.updateId()).uri();
        prv_openGroupUpdate(element.groupUpdate, groupUri);
    }
}

void RecentUpdatesPage::prv_openGroupUpdate(const pav::GroupTimelineUpdateElement& update, const QString& groupUri) {
    const QString type = update.updateType();
    // Each step holds the collection it waits for.
    const auto runUntilDone = [this](boost::function<bool()> step) { new iface::RunUntilTrue(std::move(step), this); };
    if (type == QLatin1String("SomebodyNewJoinsTheGroup")) {
        if (update.contactUri() == m_groupSelfUri) {
            PAV_LOG(pav::LogFilter::Info) << "Received an update about ourself";
            const QString ownUri = m_services->pavServices()->globalsManager()->profile().uri();
            if (m_openers.ownProfilePage)
                m_navigationContext->push(
                    m_openers.ownProfilePage(PageContext{m_navigationContext, m_activityContext, m_services}, {ownUri}),
                    true);
            return;
        }
        const QString contactUri = update.contactUri();
        runUntilDone([this, contactUri] { return prv_openMember(contactUri); });
    } else if (type == QLatin1String("PicturePost") || type == QLatin1String("PictureCommentPost") ||
               type == QLatin1String("PictureCaptionChange")) {
        const QString pictureUri = update.pictureUri();
        const auto pictures = m_services->groupManager()->groupPicturesManager()->pictures(groupUri);
        runUntilDone(
            [this, pictures, groupUri, pictureUri] { return prv_openPicture(pictures, groupUri, pictureUri); });
    } else if (type == QLatin1String("ListItemNew") || type == QLatin1String("ListItemCompleted") ||
               type == QLatin1String("ListItemChange") || type == QLatin1String("ListItemDeleted") ||
               type == QLatin1String("ListCommentPost")) {
        const QString listUri = update.groupListUri();
        const bool comments = type == QLatin1String("ListCommentPost");
        const auto lists = m_services->groupManager()->groupListsManager()->groupLists(groupUri);
        runUntilDone(
            [this, lists, groupUri, listUri, comments] { return prv_openList(lists, groupUri, listUri, comments); });
    } else if (type == QLatin1String("CalendarEventNew") || type == QLatin1String("CalendarEventChange")) {
        const QString eventUri = update.calendarAppointmentUri();
        if (eventUri.isEmpty()) {
            PAV_LOG(pav::LogFilter::Info) << "Empty event uri";
            return;
        }
        const auto events = m_services->groupManager()->groupEventsManager()->events(groupUri);
        runUntilDone([this, events, eventUri] { return prv_openEvent(events, eventUri); });
    } else {
        PAV_LOG(pav::LogFilter::Info) << "Invalid update type received: " << type;
    }
}

bool RecentUpdatesPage::prv_openMember(const QString& contactUri) {
    const QSharedPointer<pav::ContactManager> contacts = m_services->pavServices()->contactManager();
    const QString pin = pav::UserUri::pinFromGroupContactUri(contactUri).toLower();
    const QString userUri = contacts->userForPin(pin).get().userUri();
    if (contacts->pinLookupState(pin) == st_pinLoading) return false;
    const pav::Contact contact = contacts->contact(userUri);
    switch (contacts->contactPresence(contact.uri())) {
    case KnownContact: prv_openChat(userUri); return true;
    case NotContact: break;
    default: return false;
    }
    for (int i = 0, n = m_invitations->size(); i < n; ++i) {
        const pav::PendingContact invitation = m_invitations->at(i);
        if (contacts->contact(invitation.userUri()).pin().compare(pin, Qt::CaseInsensitive) != 0) continue;
        if (m_callbacks && m_callbacks->sentRequestPage)
            m_navigationContext->push(
                m_callbacks->sentRequestPage(PageContext{m_navigationContext, m_activityContext, m_services},
                                             {contacts, m_services->pavServices()->requestManager(),
                                              m_services->uiServices()->timestampManager(), invitation}),
                true);
        return true;
    }
    const QString name = m_services->groupManager()->groupContactManager()->displayName(contactUri);
    prv_openInviteSheet(pin, name);
    return true;
}

void RecentUpdatesPage::prv_openInviteSheet(const QString& pin, const QString& name) {
    if (!m_callbacks || !m_callbacks->openComposeInvite) return;
    m_inviteSheet.reset(
        m_callbacks->openComposeInvite(PageContext{m_navigationContext, m_activityContext, m_services},
                                       {{this, &RecentUpdatesPage::handleInviteSheetClosed}, pin, name}),
        &QObject::deleteLater);
}

bool RecentUpdatesPage::prv_openPicture(const pav::GroupPicturesManager::PictureView::Handle& pictures,
                                        const QString& groupUri, const QString& pictureUri) {
    return openPictureUpdate(
        pictureUri, GroupPictures(pictures.data()), pictures->live().isLoading(),
        [this, groupUri, pictureUri](GroupPictures sorted) {
            PictureCommentPageParams params;
            params.setPictures(sorted).setGroupUri(groupUri).setPictureUri(pictureUri);
            if (m_callbacks && m_callbacks->openPictureComments)
                m_callbacks->openPictureComments(m_navigationContext, params);
        },
        [this] { prv_toast(tr("The picture was deleted")); });
}

bool RecentUpdatesPage::prv_openList(const pav::GroupListsManager::ListView::Handle& lists, const QString& groupUri,
                                     const QString& listUri, bool openComments) {
    if (!m_openers.groupListUpdate) return true;
    return m_openers.groupListUpdate(PageContext{m_navigationContext, m_activityContext, m_services}, lists,
                                     {groupUri, listUri, openComments, true},
                                     [this] { prv_toast(tr("The list was deleted")); });
}

bool RecentUpdatesPage::prv_openEvent(const pav::GroupEventsManager::EventList::Handle& events,
                                      const QString& eventUri) {
    if (!m_openers.groupEventUpdate) return true;
    return m_openers.groupEventUpdate(*m_services->groupManager()->groupEventsManager(), events, eventUri,
                                      [this] { prv_toast(tr("The event was deleted")); });
}

void RecentUpdatesPage::prv_toast(const QString& text) {
    m_activityContext->showSystemToast(text, QUrl(), wm::system::SystemUiPosition::MiddleCenter, QString(), {},
                                       wm::system::SystemUiModality::Application);
}

}  // namespace pavui
