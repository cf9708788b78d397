#include "pavui/channels/ChannelPage.h"

#include "iface/ObservableListImplFunctorAdapter.h"
#include "iface/ObservableMonitor.h"
#include "pav/Channel.h"
#include "pav/ChannelManager.h"
#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationContext.h"
#include "pavui/ProfileBanner.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/ScanBarCodeSheet.h"
#include "pavui/channels/ChannelOwnerProfilePage.h"
#include "pavui/channels/ChannelSummaryPage.h"
#include "pavui/channels/ChannelTimelinePage.h"
#include "pavui/channels/CreateChannel.h"
#include "pavui/channels/DiscoverChannelsActivity.h"
#include "pavui/channels/channelSections.h"
#include "pavui/channels/setUpChannelListView.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"

#include <QtCore/QUrl>

namespace pavui {

namespace {

using namespace wm::rillwork;

}  // namespace

ChannelPage::ChannelPage(QSharedPointer<AllServices> services, SpActivityContext activityContext,
                         QSharedPointer<NavigationCallbacks> callbacks)
    : NavigationTab(std::move(services), std::move(activityContext)), m_callbacks(std::move(callbacks)) {
    setImageSource(QUrl(QString::fromLatin1(st_tabImage)));
    iface::ObservableMonitor::create(
        [this] {
            setTitle(tr("Channels"));
            LocaleManager::trackLocale();
        },
        this, QStringLiteral("channelTabTitle"), true);
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    if (!pav) return;
    pav::ChannelManager* channels = pav->channelManager().data();
    connect(channels, &pav::ChannelManager::subscribeChannelError, this, &ChannelPage::onSubscribeChannelError);
    connect(channels, &pav::ChannelManager::unSubscribeChannelError, this, &ChannelPage::onUnsubscribeChannelError);
    connect(channels, &pav::ChannelManager::channelPostCommentError, this, &ChannelPage::onChannelPostCommentError);
    connect(channels, &pav::ChannelManager::deleteChannelPostError, this, &ChannelPage::handleChannelDeletePostError);
    connect(channels, &pav::ChannelManager::unSubscribedChannel, this, &ChannelPage::showUnsubscribedChannelToast);
    connect(pav->globalsManager().data(), &pav::GlobalsManager::channelOwnerProfileError, this,
            &ChannelPage::reportOwnerProfileErrors);
    // Each change of the list or of a record it shows.
    m_channels = channels->channelList();
    const auto follow = [this](int) { prv_followChannels(); };
    new iface::ObservableListImplFunctorAdapter(
        m_channels.data(), follow, follow, follow,
        [this](const QSharedPointer<iface::ObservableListBase::IndexMapper>&) { prv_followChannels(); }, this);
    prv_followChannels();
}

ChannelPage::~ChannelPage() {
    // The page and its rows go while the data they read is still here.
    if (m_listView) m_listView->setDataModel(nullptr);
    if (m_page) {
        if (NavigationPane* pane = m_navigationContext->navigationPane()) pane->remove(m_page);
        delete m_page.data();
    }
    m_callbacks.reset();
}

void ChannelPage::activate() {
    if (m_page) {
        handleTopPageVisibilityChanged(true);
        return;
    }
    m_page = QmlDocumentMgr::instance()->createRootObject<Page>(QStringLiteral("asset:///ChannelPage.qml"));
    if (!m_page || !m_services) {
        PAV_LOG(pav::LogFilter::Warning) << "ChannelPage: the page document did not load";
        return;
    }
    m_listView = m_page->findChild<ListView*>(QStringLiteral("listView"));
    if (m_listView) {
        setUpChannelListView(m_listView, PageContext{m_navigationContext, m_activityContext, m_services}, true);
        connect(m_listView, &ListView::triggered, this, &ChannelPage::handleTriggered);
        m_listView->setDataModel(createChannelSections(m_services->pavServices()->channelManager()->channelList(),
                                                       LocaleManager::instance()));
    }

    m_profileBanner = new ProfileBanner(m_services, m_navigationContext, m_activityContext, QString(), true);
    connect(m_profileBanner, &ProfileBanner::profileBannerTapped, this, &ChannelPage::handleProfileBannerTapped);
    if (auto* stack = m_page->findChild<Container*>(QStringLiteral("stackContainer")))
        stack->insert(0, m_profileBanner);
    else
        m_profileBanner->setParent(m_page);

    const struct {
        const char* name;
        void (ChannelPage::*slot)();
    } actions[] = {
        {"discoverChannelsAction", &ChannelPage::handleDiscoverChannelsAction},
        {"createChannelAction", &ChannelPage::handleCreateChannelAction},
        {"editChannelOwnerProfile", &ChannelPage::handleEditChannelOwnerAction},
    };
    for (const auto& action : actions)
        if (auto* item = m_page->findChild<AbstractActionItem*>(QLatin1String(action.name)))
            connect(item, &AbstractActionItem::triggered, this, action.slot);
    if (auto* field = m_page->findChild<AbstractTextControl*>(QStringLiteral("channelUriField"))) {
        connect(field, &AbstractTextControl::textChanging, this, &ChannelPage::onChannelUriChanged);
        // The keyboard's Enter joins as the button does.
        connect(field->input(), &TextInputProperties::submitted, this, &ChannelPage::onJoinChannel);
    }
    if (auto* join = m_page->findChild<Button*>(QStringLiteral("joinChannel")))
        connect(join, &Button::clicked, this, &ChannelPage::onJoinChannel);

    iface::ObservableMonitor::create([this] { prv_updateEmptyState(); }, this, QStringLiteral("channelTabEmpty"), true);

    if (NavigationPane* pane = m_navigationContext->navigationPane()) {
        pane->insert(1, m_page);
        setContent(pane);
    }
    connect(m_navigationContext.data(), &NavigationContext::topPageVisibilityChanged, this,
            &ChannelPage::handleTopPageVisibilityChanged);
}

void ChannelPage::prv_followChannels() {
    const pav::ChannelManager::Channels& channels = m_channels;
    QSet<QString> pending;
    bool settled = false;
    for (int i = 0, n = channels->size(); i < n; ++i) {
        const pav::Channel channel = channels->at(i);
        if (channel.uri().isEmpty()) continue;
        const bool listed = m_names.contains(channel.uri());
        m_names.insert(channel.uri(), channel.fields().displayName);
        if (channel.status() == pav::ChannelCreationStatus::Pending)
            pending.insert(channel.uri());
        else if (m_pending.contains(channel.uri()) || (!listed && channel.fields().isOwner))
            settled = true;
    }
    // An own channel once being created and now made or failed, or one that came made.
    if (settled) prv_withdrawCreationToasts();
    m_pending = pending;
}

void ChannelPage::prv_withdrawCreationToasts() {
    if (!m_activityContext) return;
    m_activityContext->withdrawSystemToast(CreateChannel::creatingText());
    m_activityContext->withdrawSystemToast(tr("Your channel is still being created."));
}

void ChannelPage::prv_updateEmptyState() {
    const QSharedPointer<pav::ChannelManager> channels = m_services->pavServices()->channelManager();
    if (!m_page || channels->isLoadingChannels()) return;
    m_page->setProperty("unknownState", false);
    m_page->setProperty("showEmptyContainer", channels->channelList()->size() == 0);
}

void ChannelPage::handleProfileBannerTapped() { emit profileBannerTapped(m_navigationContext); }

void ChannelPage::handleTopPageVisibilityChanged(bool visible) {
    // What the tab said of a channel being created does not stay over another page.
    if (!visible) prv_withdrawCreationToasts();
    if (!m_profileBanner) return;
    if (visible)
        m_profileBanner->startAvatarAnimation(true);
    else
        m_profileBanner->stopAvatarAnimation(false);
}

void ChannelPage::handleTriggered(QVariantList indexPath) {
    if (indexPath.size() != 2 || !m_listView || !m_listView->dataModel()) return;
    const pav::Channel channel = m_listView->dataModel()->data(indexPath).value<pav::Channel>();
    const pav::ChannelFields& f = channel.fields();
    const QSharedPointer<pav::ChannelManager> channels = m_services->pavServices()->channelManager();
    switch (channel.status()) {
    case pav::ChannelCreationStatus::Created:
        prv_open(channel);
        m_listView->clearSelection();
        if (f.isNewPushedChannel) channels->markChannelAcknowledged(f.uri);
        if (!f.isOwner) channels->markChannelVisited(f.uri);
        break;
    case pav::ChannelCreationStatus::Pending: prv_toast(tr("Your channel is still being created."), 1); break;
    case pav::ChannelCreationStatus::Failed:
        channels->deleteChannel(f.uri);
        channels->createChannel(f.displayName, f.description, f.additionalInfo, f.defaultInvitationMessage, f.location,
                                f.imagePath, f.welcomeMessage, f.customStatus, f.phoneNumber, f.contactEmailAddress,
                                f.webAddress, f.showMap, f.badge, f.chatEnabled, f.commentsEnabled, f.moderationOn);
        break;
    default: break;
    }
}

void ChannelPage::prv_open(const pav::Channel& channel) {
    const QString uri = channel.uri();
    if (uri.isEmpty()) return;
    Activity* page = nullptr;
    if (channel.fields().isOwner)
        page =
            new ChannelSummaryPage(uri, PageContext{m_navigationContext, m_activityContext, m_services}, m_callbacks);
    else
        page =
            new ChannelTimelinePage(uri, PageContext{m_navigationContext, m_activityContext, m_services}, m_callbacks);
    m_navigationContext->push(page, true);
}

void ChannelPage::handleDiscoverChannelsAction() {
    PAV_USER_EVENT("discoverChannels");
    auto* discover = new DiscoverChannelsActivity(PageContext{m_navigationContext, m_activityContext, m_services});
    connect(discover, &DiscoverChannelsActivity::profileBannerTapped, this, &ChannelPage::handleProfileBannerTapped);
    m_navigationContext->push(discover, true);
}

void ChannelPage::handleCreateChannelAction() {
    PAV_USER_EVENT("createChannel");
    CreateChannel::create(PageContext{m_navigationContext, m_activityContext, m_services});
}

void ChannelPage::handleEditChannelOwnerAction() {
    PAV_USER_EVENT("editChannelOwner");
    new ChannelOwnerProfilePage(PageContext{m_navigationContext, m_activityContext, m_services}, false, this);
}

void ChannelPage::onChannelUriChanged(QString text) {
    if (auto* join = m_page ? m_page->findChild<Button*>(QStringLiteral("joinChannel")) : nullptr)
        join->setEnabled(!text.isEmpty());
}

void ChannelPage::onJoinChannel() {
    PAV_USER_EVENT("joinChannel");
    auto* field = m_page ? m_page->findChild<AbstractTextControl*>(QStringLiteral("channelUriField")) : nullptr;
    const QString pin = field ? field->text().trimmed() : QString();
    if (pin.isEmpty()) return;
    m_services->pavServices()->channelManager()->subscribeByPin(pin, pav::ChannelManager::ChannelPin, QString());
    field->resetText();
}

void ChannelPage::prv_toast(const QString& text, int position) {
    if (m_activityContext)
        m_activityContext->showSystemToast(text, QUrl(), wm::system::SystemUiPosition::Type(position), QString(), {},
                                           wm::system::SystemUiModality::Application);
}

void ChannelPage::onSubscribeChannelError(pav::ChannelSubscriptionError error) {
    switch (error.error()) {
    case pav::SubscriptionError::AlreadySubscribed: return prv_toast(tr("You are already subscribed"));
    case pav::SubscriptionError::ChannelIsOwned: return prv_toast(tr("You cannot subscribe to your own channel"));
    default: return prv_toast(tr("Error in subscribing, please try again"));
    }
}

void ChannelPage::onUnsubscribeChannelError(pav::ChannelUnsubscribeError error) {
    prv_toast(error.error() == pav::UnsubscribeError::AlreadyUnsubscribed
                  ? tr("You are already unsubscribed.")
                  : tr("Error in unsubscribing, please try again"));
}

void ChannelPage::onChannelPostCommentError(pav::ChannelPostCommentError error) {
    prv_toast(error.error() == pav::PostCommentError::CommentsNotAllowed
                  ? tr("Comments have been disabled for this channel or this post has been deleted")
                  : tr("Posting comment failed, please try again"));
}

void ChannelPage::reportOwnerProfileErrors(pav::ChannelOwnerProfileError) {
    prv_toast(tr("Could not update the profile. Please try again"));
}

void ChannelPage::handleChannelDeletePostError() { prv_toast(tr("Error deleting post")); }

void ChannelPage::showUnsubscribedChannelToast(QString channelUri) {
    if (channelUri.isEmpty()) return;
    QString name = m_names.value(channelUri);
    if (name.isEmpty()) name = m_services->pavServices()->channelManager()->channel(channelUri).fields().displayName;
    prv_toast(tr("You left the channel %1 ").arg(name));
}

}  // namespace pavui
