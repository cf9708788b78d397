#include "pavui/channels/ChannelTimelinePage.h"
#include "pavui/channels/channelCounts.h"

#include "iface/FilteredList.h"
#include "iface/InvariantTransformedObservableListImpl.h"
#include "iface/ObservableMonitor.h"
#include "iface/RunUntilTrue.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/ApplicationStateMonitor.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/LocaleManager.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/ProfileBanner.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextArea.h"
#include "pavui/UiServices.h"
#include "pavui/channels/ChannelPendingPostsPage.h"
#include "pavui/channels/ChannelPostListItemProvider.h"
#include "pavui/channels/ChannelProfileBanner.h"
#include "pavui/channels/ChannelProfilePage.h"
#include "pavui/channels/ChannelViewPostPage.h"
#include "pavui/channels/ComposeChannelUpdate.h"
#include "pavui/channels/EditChannel.h"
#include "pavui/channels/channelControls.h"
#include "pavui/channels/channelErrorText.h"
#include "pavui/listSupport.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QUrl>

namespace pavui {

namespace {

using namespace wm::rillwork;

}  // namespace

ChannelTimelinePage::ChannelTimelinePage(const QString& channelUri, const PageContext& context,
                                         QSharedPointer<NavigationCallbacks> callbacks)
    : Activity(context.navigation, context.activity),
      m_channelUri(channelUri),
      m_services(context.services),
      m_page(QmlDocumentMgr::instance()->createRootObject<Page>(QStringLiteral("asset:///ChannelTimelinePage.qml"))),
      m_callbacks(std::move(callbacks)) {
    if (const QSharedPointer<pav::ChannelManager> channels = prv_channels()) {
        const QString uri = m_channelUri;
        m_pendingPosts = iface::FilteredList<pav::PendingChannelPost>::create(
            iface::ObservableList<pav::PendingChannelPost>(channels->pendingPosts().data()),
            [uri](const pav::PendingChannelPost& post) { return post.channelUri() == uri; });
        m_posts = iface::ObservableList<pav::ChannelPost>(channels->refreshChannel(m_channelUri).data());
        m_postElements = iface::transform<pav::ChannelPost, ChannelPostElement>(
            m_posts, [uri](const pav::ChannelPost& post) { return ChannelPostElement(post, uri); });
    }
    m_leaveDialog = new wm::system::SystemDialog(this);
    if (!m_page) {
        PAV_LOG(pav::LogFilter::Warning) << "ChannelTimelinePage: no page";
        return;
    }
    const auto child = [this](const char* name) { return m_page->findChild<QObject*>(QLatin1String(name)); };
    if (auto* banner = m_page->findChild<Container*>(QStringLiteral("channelProfileBanner")))
        banner->add(new ChannelProfileBanner(
            PageContext{Activity::navigationContext(), Activity::activityContext(), m_services}, m_channelUri));
    channelPage::triggerTo(child("viewProfileAction"), this, &ChannelTimelinePage::onViewProfile);
    channelPage::triggerTo(child("inviteAction"), this, &ChannelTimelinePage::onInviteToChannel);
    channelPage::triggerTo(child("deleteChannelAction"), this, &ChannelTimelinePage::onDeleteChannel);
    if (auto* retry = qobject_cast<Button*>(child("retryFailedPosts")))
        connect(retry, &Button::clicked, this, &ChannelTimelinePage::onRetryClicked);
    if (auto* cancel = qobject_cast<Button*>(child("cancelFailedPosts")))
        connect(cancel, &Button::clicked, this, &ChannelTimelinePage::onCancelPendingPostClicked);
    channelPage::tapTo(child("pendingLabel"), this, &ChannelTimelinePage::handlePendingPostClicked);
    connect(m_leaveDialog, &wm::system::SystemDialog::finished, this, &ChannelTimelinePage::onFinished);
    prv_setUpList();

    new iface::RunUntilTrue([this] { return prv_actionStep(); }, this, QStringLiteral("channelTimelineActions"));
    iface::ObservableMonitor::create([this] { prv_refreshStep(); }, this, QStringLiteral("channelTimelineRefresh"),
                                     true);
    iface::ObservableMonitor::create([this] { prv_newPostStep(); }, this, QStringLiteral("channelTimelineNewPost"),
                                     true);
}

ChannelTimelinePage::~ChannelTimelinePage() {
    m_inviteSheet.reset();
    // A page never pushed goes with its activity.
    if (m_page && !m_page->parent()) delete m_page.data();
}

void ChannelTimelinePage::prv_setUpList() {
    m_listView = m_page->findChild<ListView*>(QStringLiteral("listView"));
    if (!m_listView) return;
    m_listView->setListItemProvider(new ChannelPostListItemProvider(pageContext(m_services), m_listView));
    m_typeMapper.reset(createItemTypeMapper(
        [](const QVariant& data, const QVariantList&) { return ChannelPostListItemProvider::itemType(data); }));
    m_listView->setListItemTypeMapper(m_typeMapper.get());
    if (m_postElements.data())
        m_listView->setDataModel(new pav::DataModelAdapter<ChannelPostElement>(m_postElements, m_listView));
    connect(m_listView, &ListView::triggered, this, &ChannelTimelinePage::handleTriggered);
    m_scrollState = ListScrollStateHandler::create(m_listView);
    connect(m_scrollState, &ListScrollStateHandler::firstVisibleItemChanged, this,
            &ChannelTimelinePage::handleFirstVisibleItemChanged);
    connect(m_scrollState, &ListScrollStateHandler::atBeginningChanged, this,
            &ChannelTimelinePage::onAtBeginningChanged);
}

QString ChannelTimelinePage::creationErrorMessage(const QString& error) { return channelErrorText(error); }

QSharedPointer<pav::ChannelManager> ChannelTimelinePage::prv_channels() const {
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    return pav ? pav->channelManager() : nullptr;
}

pav::Channel ChannelTimelinePage::prv_channel() const {
    const QSharedPointer<pav::ChannelManager> channels = prv_channels();
    return channels ? channels->channel(m_channelUri) : pav::Channel();
}

bool ChannelTimelinePage::prv_isOwner() const { return prv_channel().fields().isOwner; }

QList<pav::PendingChannelPost> ChannelTimelinePage::prv_pendingPosts() const {
    QList<pav::PendingChannelPost> posts;
    if (!m_pendingPosts.data()) return posts;
    for (int i = 0, n = m_pendingPosts.size(); i < n; ++i) posts << m_pendingPosts.at(i);
    return posts;
}

ChannelPostElement ChannelTimelinePage::prv_elementAt(const QVariantList& indexPath) const {
    if (indexPath.isEmpty() || !m_postElements.data()) return ChannelPostElement();
    bool isNumber = false;
    const int row = indexPath.first().toInt(&isNumber);
    if (!isNumber || row < 0 || row >= m_postElements.size()) return ChannelPostElement();
    return m_postElements.at(row);
}

pav::ChannelPost ChannelTimelinePage::prv_postAt(const QVariantList& indexPath) const {
    return prv_elementAt(indexPath).post;
}

void ChannelTimelinePage::prv_markRead(const pav::ChannelPost& post) {
    if (post.id().isEmpty() || post.isRead() || prv_isOwner()) return;
    if (const QSharedPointer<pav::ChannelManager> channels = prv_channels())
        channels->markPostsAsRead(m_channelUri, QStringList(post.id()));
}

void ChannelTimelinePage::prv_toast(const QString& text) {
    if (activityContext())
        activityContext()->showSystemToast(text, QUrl(), wm::system::SystemUiPosition::Type(2), QString(), {},
                                           wm::system::SystemUiModality::Type(1));
}

ActionItem* ChannelTimelinePage::prv_addAction(const char* name, const char* image,
                                               void (ChannelTimelinePage::*slot)()) {
    auto* action = new ActionItem;
    action->setObjectName(QLatin1String(name));
    action->setImageSource(QUrl(QLatin1String(image)));
    connect(action, &ActionItem::triggered, this, slot);
    m_page->addAction(action, 2);
    return action;
}

bool ChannelTimelinePage::prv_actionStep() {
    const pav::Channel channel = prv_channel();
    if (channel.uri().isEmpty()) return false;
    if (!m_page) return true;
    const bool owner = channel.fields().isOwner;
    m_page->setProperty("channelIsOwner", owner);
    if (owner) {
        m_composeUpdateAction = prv_addAction("composeUpdateAction", "asset:///images/Channels/ic_compose.png",
                                              &ChannelTimelinePage::onComposeUpdate);
        m_editChannelAction = new ActionItem(this);
        m_editChannelAction->setObjectName(QStringLiteral("editChannelAction"));
        m_editChannelAction->setImageSource(QUrl(QStringLiteral("asset:///images/Channels/ic_edit.png")));
        if (auto* remove = m_page->findChild<AbstractActionItem*>(QStringLiteral("deleteChannelAction"))) {
            m_page->removeAction(remove);
            delete remove;
        }
    } else {
        m_startChatAction = prv_addAction("startChatAction", "file:///usr/share/icons/ic_start_pav_chat.png",
                                          &ChannelTimelinePage::onStartChat);
        m_startChatAction->setEnabled(true);
    }
    return true;
}

void ChannelTimelinePage::prv_refreshStep() {
    if (!m_page) return;
    const pav::Channel channel = prv_channel();
    const pav::ChannelFields& f = channel.fields();
    m_page->setProperty("channelName", f.displayName);
    m_page->setProperty("channelDescription", f.description);
    m_page->setProperty("channelDescriptionStart", channelPage::descriptionStart(f.description));
    m_page->setProperty("channelInfo", f.additionalInfo);
    switch (channel.status()) {
    case pav::ChannelCreationStatus::Pending:
    case pav::ChannelCreationStatus::Created:
    case pav::ChannelCreationStatus::Failed:
        m_page->setProperty("channelPending", channel.status() == pav::ChannelCreationStatus::Pending);
        m_page->setProperty("channelCreated", channel.status() == pav::ChannelCreationStatus::Created);
        m_page->setProperty("channelFailed", channel.status() == pav::ChannelCreationStatus::Failed);
        if (channel.status() == pav::ChannelCreationStatus::Failed)
            m_page->setProperty("errorMessage", creationErrorMessage(f.mostRecentError));
        break;
    default: break;
    }
    m_page->setProperty("noPosts", !m_postElements.data() || m_postElements.size() == 0);
    const QList<pav::PendingChannelPost> pending = prv_pendingPosts();
    if (pending.isEmpty()) {
        m_page->setProperty("pendingPost", false);
    } else {
        int failed = 0;
        // The newest failure says why.
        pav::PendingChannelPost newestFailed;
        for (const pav::PendingChannelPost& post : pending) {
            if (!post.isFailed()) continue;
            ++failed;
            if (newestFailed.id().isEmpty() || newestFailed.timestamp() <= post.timestamp()) newestFailed = post;
        }
        m_page->setProperty("pendingPost", true);
        m_page->setProperty("numPendingPost", pending.size());
        m_page->setProperty("numFailedPosts", failed);
        m_page->setProperty("postFailed", failed >= 1);
        m_page->setProperty("failureReason", postFailureText(newestFailed.failureReason()));
        m_page->setProperty("pendingText", channelCounts::pendingPosts(pending.size(), failed));
    }
    if (m_composeUpdateAction) m_composeUpdateAction->setTitle(tr("Add Post"));
    if (m_editChannelAction) m_editChannelAction->setTitle(tr("Edit Channel"));
    if (m_startChatAction) m_startChatAction->setTitle(tr("Open Chat"));
    if (auto* remove = m_page->findChild<AbstractActionItem*>(QStringLiteral("deleteChannelAction")))
        remove->setTitle(f.isOwner ? tr("Delete") : tr("Leave Channel"));
    LocaleManager::trackLocale();
}

void ChannelTimelinePage::prv_newPostStep() {
    const pav::Channel channel = prv_channel();
    const bool hasNewPost = channel.fields().hasNewPost;
    if (hasNewPost) {
        if (const QSharedPointer<pav::ChannelManager> channels = prv_channels())
            channels->markChannelRead(m_channelUri);
        const bool atBeginning = !m_scrollState || m_scrollState->isAtBeginning();
        if (!m_lastHasNewPost && !atBeginning && !channel.fields().isOwner && !m_toastWaiting) {
            m_toastWaiting = true;
            new iface::RunUntilTrue([this] { return prv_newPostToastStep(); }, this,
                                    QStringLiteral("channelTimelineNewPostToast"));
        }
    }
    m_lastHasNewPost = hasNewPost;
}

bool ChannelTimelinePage::prv_newPostToastStep() {
    const QSharedPointer<UiServices> ui = m_services ? m_services->uiServices() : nullptr;
    const QSharedPointer<ApplicationStateMonitor> state = ui ? ui->applicationStateMonitor() : nullptr;
    if (!state || !state->isFullscreen()) return false;
    if (!m_toastWaiting) return true;
    prv_toast(tr("A new post was added"));
    m_toastWaiting = false;
    return true;
}

void ChannelTimelinePage::handleTriggered(QVariantList indexPath) {
    PAV_USER_EVENT("handleTriggered");
    const pav::ChannelPost post = prv_postAt(indexPath);
    if (post.id().isEmpty()) return;
    prv_markRead(post);
    if (navigationContext())
        navigationContext()->push(new ChannelViewPostPage(post.id(), m_channelUri, pageContext(m_services)), true);
    if (m_listView) m_listView->clearSelection();
}

void ChannelTimelinePage::onFinished(wm::system::SystemUiResult::Type result) {
    PAV_USER_EVENT("onFinished");
    if (result != wm::system::SystemUiResult::ConfirmButtonSelection) return;
    if (const QSharedPointer<pav::ChannelManager> channels = prv_channels()) channels->leaveChannel(m_channelUri);
    finish();
}

void ChannelTimelinePage::onComposeUpdate() {
    PAV_USER_EVENT("onComposeUpdate");
    new ComposeChannelUpdate(m_channelUri, m_services, activityContext(), this);
}

void ChannelTimelinePage::onDeleteChannel() {
    PAV_USER_EVENT("onDeleteChannel");
    m_leaveDialog->setTitle(tr("Leave Channel?"));
    m_leaveDialog->setBody(tr("Are you sure you want to unsubscribe from this channel?"));
    m_leaveDialog->confirmButton()->setLabel(tr("Yes"));
    m_leaveDialog->cancelButton()->setLabel(tr("No"));
    m_leaveDialog->show();
}

void ChannelTimelinePage::onViewProfile() {
    PAV_USER_EVENT("onViewProfile");
    if (!navigationContext()) return;
    const pav::ChannelFields& f = prv_channel().fields();
    if (f.isOwner)
        navigationContext()->push(new EditChannel(pageContext(m_services), m_channelUri), true);
    else if (f.isSubscriber)
        navigationContext()->push(new ChannelProfilePage(m_channelUri, pageContext(m_services), {}), true);
}

void ChannelTimelinePage::onRetryClicked() {
    PAV_USER_EVENT("onRetryClicked");
    if (const QSharedPointer<pav::ChannelManager> channels = prv_channels())
        channels->resendFailedPendingPosts(prv_pendingPosts());
}

void ChannelTimelinePage::onCancelPendingPostClicked() {
    PAV_USER_EVENT("onCancelPendingPostClicked");
    if (const QSharedPointer<pav::ChannelManager> channels = prv_channels())
        channels->removeFailedPendingPosts(prv_pendingPosts());
}

void ChannelTimelinePage::onInviteToChannel() {
    PAV_USER_EVENT("onInviteToChannel");
    if (!m_callbacks || !m_callbacks->openChannelComposeInvite) return;
    m_inviteSheet.reset(m_callbacks->openChannelComposeInvite(
                            pageContext(m_services), {m_channelUri, {this, &ChannelTimelinePage::onInviteClosed}}),
                        &QObject::deleteLater);
}

void ChannelTimelinePage::onStartChat() {
    PAV_USER_EVENT("onStartChat");
    prv_toast(tr("Chat feature is coming soon."));
}

void ChannelTimelinePage::onInviteClosed() {
    PAV_USER_EVENT("onInviteClosed");
    m_inviteSheet.reset();
}

void ChannelTimelinePage::handlePendingPostClicked() {
    PAV_USER_EVENT("handlePendingPostClicked");
    if (navigationContext())
        navigationContext()->push(new ChannelPendingPostsPage(pageContext(m_services), m_pendingPosts), true);
}

void ChannelTimelinePage::handleFirstVisibleItemChanged(QVariantList indexPath) {
    if (indexPath.isEmpty() || prv_isOwner()) return;
    prv_markRead(prv_postAt(indexPath));
}

void ChannelTimelinePage::onAtBeginningChanged(bool atBeginning) {
    if (atBeginning || !m_listView || (m_scrollState && m_scrollState->isScrolling())) return;
    m_listView->scrollToPosition(ScrollPosition::Beginning, ScrollAnimation::Default);
}

}  // namespace pavui
