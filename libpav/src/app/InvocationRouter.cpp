#include "pavui/app/InvocationRouter.h"

#include "pav/ContactManager.h"
#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/NfcManager.h"
#include "pav/OptionsManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/ChatListItemCallbacks.h"
#include "pavui/ChatListItemContext.h"
#include "pavui/EditableLabel.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationTab.h"
#include "pavui/ProfileBanner.h"
#include "pavui/ProfileBannerForGroup.h"
#include "pavui/ProfileViewCallbacks.h"
#include "pavui/app/CardComposer.h"
#include "pavui/app/CardPreviewer.h"
#include "pavui/app/MainScreen.h"
#include "pavui/app/bindPageOpeners.h"
#include "pavui/channels/ChannelPage.h"
#include "pavui/channels/ChannelProfilePage.h"
#include "pavui/channels/ChannelTimelinePage.h"
#include "pavui/chats/ChatsPage.h"
#include "pavui/chats/PictureHandler.h"
#include "pavui/contacts/ContactsPage.h"
#include "pavui/contacts/RecentUpdatesPage.h"
#include "pavui/groups/CreateGroupSheet.h"
#include "pavui/groups/GroupAlbumPicturesPane.h"
#include "pavui/groups/GroupAlbumPicturesPaneCallbacks.h"
#include "pavui/groups/GroupLobbyPane.h"
#include "pavui/groups/GroupProfilePane.h"
#include "pavui/groups/GroupsTabNavigation.h"
#include "pavui/groups/GroupsTabPage.h"
#include "pavui/groups/PictureCommentPage.h"
#include "pavui/invitations/InvitationsPage.h"
#include "pavui/ownTargets.h"
#include "pavui/profile/ProfilePage.h"
#include "pavui/setup/SetupIncompleteCard.h"
#include "pavui/setup/SetupManager.h"
#include "platform/QtMobilitySubset/QNdefMessage.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QCoreApplication>

namespace pavui {

using wm::system::CardDoneMessage;
using wm::system::InvokeRequest;

const char* const InvocationRouter::st_previewerTarget = ownTargets::previewer;
const char* const InvocationRouter::st_pickerTarget = ownTargets::picker;
const char* const InvocationRouter::st_composerTarget = ownTargets::composer;

namespace {

const char* const st_nfcTarget = "sys.pav.nfchandler";

bool isPreviewerTarget(const QString& target) {
    static const QStringList st_targets{QStringLiteral("sys.pav.sharehandler"),
                                        QStringLiteral("sys.wmgroups.sharehandler"),
                                        QStringLiteral("sys.pav.channels.sharehandler"),
                                        QStringLiteral("sys.pav.chathandler"),
                                        QStringLiteral("sys.pav.chathandler.entr"),
                                        QStringLiteral("sys.pav.conferencehandler"),
                                        QLatin1String(InvocationRouter::st_previewerTarget),
                                        QLatin1String(InvocationRouter::st_pickerTarget)};
    return st_targets.contains(target);
}

bool isComposerTarget(const QString& target) {
    static const QStringList st_targets{QStringLiteral("sys.pav.imagehandler"),
                                        QStringLiteral("sys.pav.invitehandler"),
                                        QStringLiteral("sys.socialplatform"),
                                        QStringLiteral("sys.pav.acceptinvitehandler"),
                                        QStringLiteral("sys.tuq.acceptinvitehandler"),
                                        QStringLiteral("sys.pav.barcode"),
                                        QLatin1String(InvocationRouter::st_composerTarget)};
    return st_targets.contains(target);
}

}  // namespace

InvocationRouter::InvocationRouter(wm::rillwork::Application* application, QObject* parent)
    : QObject(parent),
      m_application(application),
      m_invokeManager(new wm::system::InvokeManager(this)),
      m_activityContext(new ActivityContext, &QObject::deleteLater) {
    connect(m_invokeManager, &wm::system::InvokeManager::cardReadyCheck, this, &InvocationRouter::onUIloaded);
}

InvocationRouter::~InvocationRouter() {
    if (m_application && m_application->scene() == m_mainScreen.data()) m_application->setScene(nullptr);
    delete m_mainScreen.data();
    m_setupWatcher.reset();
    if (m_cardPane) {
        if (m_application && m_application->scene() == m_cardPane.data()) m_application->setScene(nullptr);
        delete m_cardPane.data();
    }
    // The card of the last invocation (a handler or the setup-incomplete page) goes with the router.
    if (m_card) {
        if (m_application && static_cast<QObject*>(m_application->scene()) == m_card.data())
            m_application->setScene(nullptr);
        delete m_card.data();
    }
}

bool InvocationRouter::start(QSharedPointer<AllServices> services) {
    m_services = std::move(services);
    connect(m_invokeManager, &wm::system::InvokeManager::invoked, this, &InvocationRouter::invoked,
            Qt::UniqueConnection);
    switch (m_invokeManager->startupMode()) {
    case wm::system::ApplicationStartupMode::LaunchApplication:
    case wm::system::ApplicationStartupMode::InvokeApplication:
        if (m_application) m_application->setScene(createMainScreen());
        return true;
    case wm::system::ApplicationStartupMode::InvokeViewer:
        PAV_LOG(pav::LogFilter::Warning) << "ViewerTarget not supported";
        return false;
    case wm::system::ApplicationStartupMode::InvokeCard: return true;
    default: return false;
    }
}

MainScreen* InvocationRouter::createMainScreen() {
    if (m_mainScreen) return m_mainScreen;
    m_mainScreen = new MainScreen(
        m_services, m_activityContext, [this](SpActivityContext c) { return createChatsPage(c); },
        [this](SpActivityContext c) { return createContactsPage(c); },
        [this](SpActivityContext c) { return createGroupsTabPage(c); },
        [this](SpActivityContext c) { return createRecentUpdatesPage(c); },
        [this](SpActivityContext c) { return createInvitationsPage(c); },
        [this](SpActivityContext c) { return createChannelsPage(c); });
    connect(m_mainScreen.data(), &MainScreen::profileBannerTapped, this, &InvocationRouter::handleProfileBannerTapped);
    return m_mainScreen;
}

wm::rillwork::NavigationPane* InvocationRouter::navigationPane() {
    if (!m_cardPane) m_cardPane = new wm::rillwork::NavigationPane();
    return m_cardPane;
}

void InvocationRouter::sendCardDone(const QString& reason) {
    CardDoneMessage message;
    message.setReason(reason);
    m_invokeManager->sendCardDone(message);
}

void InvocationRouter::invoked(const InvokeRequest& request) {
    PAV_LOG(pav::LogFilter::Info) << "target=" << request.target() << " act=" << request.action()
                                  << " mime=" << request.mimeType() << " uri=" << request.uri().toString();
    if (request.target() == QLatin1String(st_nfcTarget)) {
        handleNfcInvitation(request);
        return;
    }
    if (request.action() == QLatin1String("wm.action.SETUP")) return;
    m_invokeManager->requestCardReadyCheck(true);
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    if (!pav->optionsManager()->syncedValue(QStringLiteral("setupAndRestoreComplete")).toBool()) {
        if (m_card) delete m_card.data();
        wm::rillwork::Page* page = SetupIncompleteCard::create();
        m_card = page;
        if (m_application) m_application->setScene(page);
        // In the launched application the card's end brings the main screen back, where the setup runs.
        auto* card = page ? page->findChild<SetupIncompleteCard*>() : nullptr;
        if (card && m_mainScreen) connect(card, &SetupIncompleteCard::finished, this, &InvocationRouter::prv_endCard);
        connect(m_invokeManager, &wm::system::InvokeManager::cardPooled, this, &InvocationRouter::handleCardPooled,
                Qt::UniqueConnection);
        onUIloaded();
        return;
    }
    const QString target = request.target();
    if (isPreviewerTarget(target)) {
        prv_startPreviewerCard(prv_startCard(), request);
    } else if (target == QLatin1String("sys.wmgroups.picturehandler")) {
        prv_startPictureCard(prv_startCard(), request);
    } else if (isComposerTarget(target)) {
        prv_startComposerCard(prv_startCard(), request);
    } else {
        sendCardDone(QStringLiteral("Unsupported target: %1").arg(target));
        return;
    }
    connect(m_invokeManager, &wm::system::InvokeManager::cardPooled, this, &InvocationRouter::handleCardPooled,
            Qt::UniqueConnection);
    onUIloaded();
    // The launched application's main screen watches the set-up already: a second watcher would
    // show each of its dialogs twice, the one in front with an Exit that ends no card.
    if (m_mainScreen) return;
    m_setupWatcher.reset(new SetupManager(m_services, m_activityContext,
                                          [this] { sendCardDone(QStringLiteral("PAV setup not completed")); }));
}

SpNavigationContext InvocationRouter::prv_startCard() {
    wm::rillwork::NavigationPane* pane = navigationPane();
    if (m_application) m_application->setScene(pane);
    return SpNavigationContext(new NavigationContext(pane), &QObject::deleteLater);
}

void InvocationRouter::prv_startPreviewerCard(const SpNavigationContext& navigationContext,
                                              const InvokeRequest& request) {
    QSharedPointer<CardCallbacks> callbacks(new CardCallbacks);
    static_cast<NavigationCallbacks&>(*callbacks) = prv_navigationCallbacks();
    callbacks->createGroupProfileBanner = [this](SpNavigationContext n, const QString& groupUri) {
        return createGroupProfileBanner(n, groupUri);
    };
    callbacks->openPictureComments = [this](SpNavigationContext n, const PictureCommentPageParams& p) {
        openPictureComments(n, p);
    };
    m_card = new CardPreviewer(PageContext{navigationContext, m_activityContext, m_services}, m_invokeManager,
                               callbacks, request, navigationPane());
}

void InvocationRouter::prv_startPictureCard(const SpNavigationContext& navigationContext,
                                            const InvokeRequest& request) {
    auto* handler = new PictureHandler(PageContext{navigationContext, m_activityContext, m_services},
                                       prv_navigationCallbacks(), request, navigationPane());
    m_card = handler;
    if (!handler->handle()) sendCardDone(QStringLiteral("error: failed to perform card action"));
}

void InvocationRouter::prv_startComposerCard(const SpNavigationContext& navigationContext,
                                             const InvokeRequest& request) {
    m_card = new CardComposer(
        PageContext{navigationContext, m_activityContext, m_services}, m_invokeManager, request,
        [this](const SpActivityContext& activityContext, const SpNavigationContext&) -> QObject* {
            return createGroupsTabPage(activityContext);
        },
        navigationPane());
}

void InvocationRouter::onUIloaded() {
    if (++m_readyCount == 3) {
        m_invokeManager->cardReady();
        PAV_LOG(pav::LogFilter::Info) << "card ready message was sent";
    }
}

void InvocationRouter::handleCardPooled(const CardDoneMessage& message) {
    disconnect(m_invokeManager, &wm::system::InvokeManager::cardPooled, this, &InvocationRouter::handleCardPooled);
    PAV_LOG(pav::LogFilter::Info) << "PAV Card pooled " << message.reason();
    prv_endCard();
    PAV_LOG(pav::LogFilter::Info) << "PAV Card pooled and cleaned up " << message.reason();
}

void InvocationRouter::prv_endCard() {
    // A card process has no scene until the next card; a launched application shows its main screen.
    if (m_application) m_application->setScene(m_mainScreen.data());
    m_setupWatcher.reset();
    m_readyCount = 0;
    // The card pane serves the next card: the ended card's pages go, and its context stops
    // following the pane even while something still holds it.
    if (auto* card = qobject_cast<NavigationCard*>(m_card.data()))
        if (const SpNavigationContext navigation = card->navigationContext()) navigation->release();
    if (m_card) m_card->deleteLater();
}

void InvocationRouter::handleNfcInvitation(const InvokeRequest& request) {
    if (request.action() != QLatin1String("wm.action.OPEN") ||
        request.mimeType() != QLatin1String("application/vnd.orv.nfc.ndef"))
        return;
    const QtMobilitySubset::QNdefMessage message = QtMobilitySubset::QNdefMessage::fromByteArray(request.data());
    if (message.isEmpty()) {
        PAV_LOG(pav::LogFilter::Info) << "NFC message ignored: " << request.data().size() << " bytes";
        return;
    }
    const QtMobilitySubset::QNdefRecord record = message.first();
    if (record.id() != "PAVInvitation") return;
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    const bool autoAccept = pav->optionsManager()->value(QStringLiteral("autoAddContactOnNfcTap")).toBool();
    if (m_mainScreen && m_application && m_application->scene() == m_mainScreen.data())
        m_mainScreen->selectTab(autoAccept ? QStringLiteral("contacts") : QStringLiteral("invitations"));
    else
        PAV_LOG(pav::LogFilter::Warning) << "MainScreen was NULL. Is this a Card attempting to read a NFC invite msg?";
    if (const QSharedPointer<pav::NfcManager> nfc = pav->nfcManager())
        nfc->inviteReceived(QString::fromLatin1(record.payload().toBase64()), autoAccept);
}

void InvocationRouter::handleProfileBannerTapped(SpNavigationContext navigationContext) {
    if (!navigationContext) return;
    const QString uri = m_services->pavServices()->globalsManager()->profile().uri();
    auto* editor = new ProfilePage(PageContext{navigationContext, m_activityContext, m_services}, uri, 0);
    editor->setNavigation(prv_navigationCallbacks());
    navigationContext->push(editor, true);
}

template <class Tab>
void InvocationRouter::prv_connectBanner(Tab* page) {
    connect(page, &Tab::profileBannerTapped, this, &InvocationRouter::handleProfileBannerTapped);
}

void InvocationRouter::prv_push(const SpNavigationContext& navigationContext, Activity* activity) {
    if (navigationContext && activity) navigationContext->push(activity, true);
}

// Tab factories.

NavigationTab* InvocationRouter::createChatsPage(SpActivityContext activityContext) {
    const QScopedPointer<ChatListItemContext> context(createChatListItemContext(SpNavigationContext()));
    auto* page = new ChatsPage(m_services, std::move(activityContext), context->callbacks());
    page->setObjectName(QStringLiteral("chats"));
    prv_connectBanner(page);
    return page;
}

NavigationTab* InvocationRouter::createContactsPage(SpActivityContext activityContext) {
    auto* page = new ContactsPage(m_services, std::move(activityContext), prv_navigationCallbacks());
    page->setObjectName(QStringLiteral("contacts"));
    prv_connectBanner(page);
    return page;
}

NavigationTab* InvocationRouter::createGroupsTabPage(SpActivityContext activityContext) {
    QSharedPointer<GroupsTabNavigation> navigation(new GroupsTabNavigation);
    static_cast<NavigationCallbacks&>(*navigation) = prv_navigationCallbacks();
    navigation->openGroupProfile = [this](SpNavigationContext n, QString uri) { openGroupProfile(n, uri); };
    navigation->openCreateGroup = [this](SpNavigationContext n) { openCreateGroupSheet(n); };
    navigation->openGroupLobby = [this](SpNavigationContext n, QString uri) { openGroupLobby(n, uri); };
    auto* page = new GroupsTabPage(m_services, std::move(activityContext), navigation);
    page->setObjectName(QStringLiteral("groups"));
    prv_connectBanner(page);
    return page;
}

NavigationTab* InvocationRouter::createRecentUpdatesPage(SpActivityContext activityContext) {
    QSharedPointer<ProfileViewCallbacks> callbacks(new ProfileViewCallbacks);
    static_cast<NavigationCallbacks&>(*callbacks) = prv_navigationCallbacks();
    callbacks->openGroupLobby = [this](SpNavigationContext n, const QString& uri) { openGroupLobby(n, uri); };
    callbacks->openPictureComments = [this](SpNavigationContext n, const PictureCommentPageParams& p) {
        openPictureComments(n, p, true);
    };
    auto* page = new RecentUpdatesPage(m_services, std::move(activityContext), callbacks);
    page->setPageOpeners(feedPageOpeners());
    page->setObjectName(QStringLiteral("recentUpdates"));
    prv_connectBanner(page);
    return page;
}

NavigationTab* InvocationRouter::createInvitationsPage(SpActivityContext activityContext) {
    auto* page = new InvitationsPage(m_services, std::move(activityContext));
    page->setObjectName(QStringLiteral("invitations"));
    prv_connectBanner(page);
    return page;
}

NavigationTab* InvocationRouter::createChannelsPage(SpActivityContext activityContext) {
    QSharedPointer<NavigationCallbacks> callbacks(new NavigationCallbacks(prv_navigationCallbacks()));
    auto* page = new ChannelPage(m_services, std::move(activityContext), callbacks);
    page->setObjectName(QStringLiteral("channel"));
    prv_connectBanner(page);
    return page;
}

// Navigation operations.

void InvocationRouter::viewProfile(SpNavigationContext navigationContext, const ViewProfileParams& params) {
    if (!navigationContext) return;
    auto* editor = new ProfilePage(PageContext{navigationContext, m_activityContext, m_services}, params.userUri(),
                                   params.firstFlag());
    editor->setNavigation(prv_navigationCallbacks());
    prv_push(navigationContext, editor);
}

void InvocationRouter::openPictureComments(SpNavigationContext navigationContext, PictureCommentPageParams params,
                                           bool flag) {
    if (!navigationContext) return;
    params.setToastOnRemoval(flag);
    prv_push(navigationContext,
             new PictureCommentPage(PageContext{navigationContext, m_activityContext, m_services}, params));
}

void InvocationRouter::openPictureComments(SpNavigationContext navigationContext,
                                           const PictureCommentPageParams& params) {
    PictureCommentPageParams copy(params);
    copy.setCanScrollItems(false);
    openPictureComments(std::move(navigationContext), copy, true);
}

ProfileBannerForGroup* InvocationRouter::createGroupProfileBanner(SpNavigationContext navigationContext,
                                                                  const QString& groupUri) {
    ProfileBannerForGroup::TapCallback onTap(new std::function<void(QSharedPointer<NavigationContext>, QString)>(
        [this](QSharedPointer<NavigationContext> n, QString uri) { openGroupProfile(n, uri); }));
    return new ProfileBannerForGroup(m_services, groupUri, navigationContext, m_activityContext, onTap, nullptr);
}

void InvocationRouter::openCreateGroupSheet(SpNavigationContext navigationContext) {
    new CreateGroupSheet(PageContext{navigationContext, m_activityContext, m_services},
                         [this](SpNavigationContext n, QString uri) { openGroupLobby(n, uri); });
}

void InvocationRouter::openGroupPictures(SpNavigationContext navigationContext, const QString& groupUri) {
    if (!navigationContext) return;
    QSharedPointer<GroupAlbumPicturesPaneCallbacks> callbacks(new GroupAlbumPicturesPaneCallbacks);
    callbacks->createGroupBanner = [this](SpNavigationContext n, QString uri) -> wm::rillwork::Control* {
        return createGroupProfileBanner(n, uri);
    };
    callbacks->openPictureComments = [this](SpNavigationContext n, PictureCommentPageParams p) {
        openPictureComments(n, p, false);
    };
    prv_push(
        navigationContext,
        new GroupAlbumPicturesPane(PageContext{navigationContext, m_activityContext, m_services}, groupUri, callbacks));
}

void InvocationRouter::openGroupLobby(SpNavigationContext navigationContext, const QString& groupUri) {
    if (!navigationContext) return;
    QSharedPointer<GroupLobbyCallbacks> callbacks(new GroupLobbyCallbacks);
    static_cast<NavigationCallbacks&>(*callbacks) = prv_navigationCallbacks();
    callbacks->createGroupBanner = [this](SpNavigationContext n, QString uri) {
        return createGroupProfileBanner(n, uri);
    };
    callbacks->openGroupPictures = [this](SpNavigationContext n, QString uri) { openGroupPictures(n, uri); };
    callbacks->openGroupProfile = [this](SpNavigationContext n, QString uri) { openGroupProfile(n, uri); };
    callbacks->conversationCallback = [this](const PageContext& context, const ViewProfileParams& p) {
        viewProfile(context.navigation, p);
    };
    prv_push(navigationContext,
             new GroupLobbyPane(PageContext{navigationContext, m_activityContext, m_services}, groupUri, callbacks));
}

void InvocationRouter::openGroupProfile(SpNavigationContext navigationContext, const QString& groupUri) {
    if (!navigationContext) return;
    QSharedPointer<GroupProfilePaneCallbacks> callbacks(new GroupProfilePaneCallbacks);
    static_cast<NavigationCallbacks&>(*callbacks) = prv_navigationCallbacks();
    callbacks->createGroupBanner = [this](SpNavigationContext n, QString uri) {
        return createGroupProfileBanner(n, uri);
    };
    callbacks->openPictureComments = [this](SpNavigationContext n, PictureCommentPageParams p) {
        openPictureComments(n, p, false);
    };
    prv_push(navigationContext,
             new GroupProfilePane(PageContext{navigationContext, m_activityContext, m_services}, groupUri, callbacks));
}

void InvocationRouter::openChannelProfile(SpNavigationContext navigationContext, const ViewProfileParams& params) {
    if (!navigationContext) return;
    prv_push(navigationContext,
             new ChannelProfilePage(params.secondText(), PageContext{navigationContext, m_activityContext, m_services},
                                    QSharedPointer<NavigationCallbacks>()));
}

void InvocationRouter::openChannel(SpNavigationContext navigationContext, const QString& channelId) {
    if (!navigationContext) return;
    QSharedPointer<NavigationCallbacks> callbacks(new NavigationCallbacks(prv_navigationCallbacks()));
    prv_push(
        navigationContext,
        new ChannelTimelinePage(channelId, PageContext{navigationContext, m_activityContext, m_services}, callbacks));
}

ChatListItemContext* InvocationRouter::createChatListItemContext(SpNavigationContext navigationContext) {
    QSharedPointer<ChatListItemCallbacks> callbacks(new ChatListItemCallbacks);
    static_cast<NavigationCallbacks&>(*callbacks) = prv_navigationCallbacks();
    callbacks->openGroupLobby = [this](SpNavigationContext n, const QString& uri) { openGroupLobby(n, uri); };
    callbacks->createGroupProfileBanner = [this](SpNavigationContext n, const QString& uri) {
        return createGroupProfileBanner(n, uri);
    };
    callbacks->openChannel = [this](SpNavigationContext n, const QString& id) { openChannel(n, id); };
    return new ChatListItemContext(PageContext{std::move(navigationContext), m_activityContext, m_services}, callbacks);
}

NavigationCallbacks InvocationRouter::prv_navigationCallbacks() {
    NavigationCallbacks callbacks;
    // The router opens its pages with its own activity context and services.
    callbacks.viewProfile = [this](const PageContext& context, const ViewProfileParams& p) {
        viewProfile(context.navigation, p);
    };
    callbacks.openChannelProfile = [this](const PageContext& context, const ViewProfileParams& p) {
        openChannelProfile(context.navigation, p);
    };
    callbacks.createChatListItemContext = [this](const PageContext& context) {
        return createChatListItemContext(context.navigation);
    };
    bindPageOpeners(callbacks);
    return callbacks;
}

}  // namespace pavui
