// The router through the invocation manager's hooks: start-up modes, cards before and after setup
// (in a card process and in the launched application),
// "wm.action.SETUP", unknown targets, the card-ready count and its reset on pooling, and NFC taps
// with NDEF messages built here.
#include "RouterUiSupport.h"

#include "pav/ContactManager.h"
#include "pav/OptionsManager.h"
#include "pav/PAVServices.h"
#include "pav/PendingContact.h"
#include "pav/RequestManager.h"
#include "pavui/Activity.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/ChatListItemContext.h"
#include "pavui/NavigationTab.h"
#include "pavui/PictureCommentPageParams.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/app/MainScreen.h"
#include "platform/QtMobilitySubset/QNdefMessage.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/system/InvokeManager.h"

#include <memory>

namespace pavui {
namespace {

using wm::system::InvokeManager;
using wm::system::InvokeRequest;

class InvocationRouterTest : public test::RouterUiTest {
protected:
    void setupComplete(bool complete) {
        m_services->pavServices()->optionsManager()->setValue("setupAndRestoreComplete", complete);
    }
    static InvokeRequest nfc(const QByteArray& data) {
        InvokeRequest r = request("sys.pav.nfchandler");
        r.setMimeType("application/vnd.orv.nfc.ndef");
        r.setData(data);
        return r;
    }
    static QByteArray ndef(const QByteArray& id, const QByteArray& payload) {
        QtMobilitySubset::QNdefRecord record;
        record.setTypeNameFormat(QtMobilitySubset::QNdefRecord::ExternalRtd);
        record.setType("orv.com:pav");
        record.setId(id);
        record.setPayload(payload);
        return QtMobilitySubset::QNdefMessage(record).toByteArray();
    }
};

TEST_F(InvocationRouterTest, TheStartupModeDecidesTheScene) {
    struct Case {
        int mode;
        bool result;
        bool mainScreen;
    };
    for (const Case c : {Case{0, true, true}, Case{1, true, true}, Case{2, false, false}, Case{3, true, false},
                         Case{9, false, false}}) {
        InvokeManager::setStartupMode(c.mode);
        InvocationRouter router(app());
        EXPECT_EQ(router.start(m_services), c.result) << c.mode;
        EXPECT_EQ(app()->scene() != nullptr, c.mainScreen) << c.mode;
        if (c.mainScreen) {
            EXPECT_EQ(app()->scene(), router.mainScreen());
            EXPECT_EQ(router.mainScreen()->count(), 6);
        }
        app()->setScene(nullptr);
    }
}

TEST_F(InvocationRouterTest, BeforeSetupEveryCardShowsTheSetupIncompletePage) {
    setupComplete(false);
    InvokeManager::setStartupMode(3);
    ASSERT_TRUE(m_router->start(m_services));
    InvokeManager::deliverInvocation(request("no.such.target"));
    EXPECT_TRUE(InvokeManager::cardReadyCheckRequested());
    auto* page = qobject_cast<wm::rillwork::Page*>(app()->scene());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(reasons().isEmpty());
    EXPECT_EQ(m_router->setupWatcher(), nullptr);
}

// An invocation of the launched application before setup: the page's buttons bring the tabs back.
TEST_F(InvocationRouterTest, InTheLaunchedApplicationTheSetupIncompletePageEndsOnTheMainScreen) {
    setupComplete(false);
    InvokeManager::setStartupMode(0);
    ASSERT_TRUE(m_router->start(m_services));
    MainScreen* const screen = m_router->mainScreen();
    ASSERT_EQ(app()->scene(), screen);
    for (const char* button : {"Continue", "Exit"}) {
        InvokeManager::deliverInvocation(request("sys.pav", "bb.action.OPEN"));
        const QPointer<wm::rillwork::Page> page = qobject_cast<wm::rillwork::Page*>(app()->scene());
        ASSERT_FALSE(page.isNull()) << button;
        auto* pressed = page->findChild<wm::rillwork::Button*>(button);
        ASSERT_NE(pressed, nullptr) << button;
        pressed->click();
        EXPECT_EQ(app()->scene(), screen) << button;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(page.isNull()) << button;
    }
    EXPECT_EQ(reasons(),
              QStringList({"PAV has not been setup, discard the card invocation and launch the full PAV client",
                           "PAV has not been setup, and user doesn't want to perform setup at this moment."}));
    int setups = 0;
    for (const InvokeRequest& sent : InvokeManager::invocations())
        setups += sent.target() == "sys.pav" && sent.action() == "wm.action.SETUP";
    EXPECT_EQ(setups, 1);

    // A card of the launched application, once pooled, leaves the tabs too.
    setupComplete(true);
    InvokeManager::deliverInvocation(request("sys.pav.barcode", "wm.action.VIEW"));
    EXPECT_EQ(app()->scene(), m_router->navigationPane());
    EXPECT_EQ(m_router->setupWatcher(), nullptr)
        << "the main screen watches the set-up: one dialog, whose Exit ends pav";
    wm::system::CardDoneMessage pooled;
    pooled.setReason("closed");
    InvokeManager::poolCard(pooled);
    EXPECT_EQ(app()->scene(), screen);
    EXPECT_EQ(screen->count(), 6);
}

TEST_F(InvocationRouterTest, SetupActionsChangeNothing) {
    setupComplete(true);
    InvokeManager::setStartupMode(3);
    ASSERT_TRUE(m_router->start(m_services));
    InvokeManager::deliverInvocation(request("sys.pav.invitehandler", "wm.action.SETUP"));
    EXPECT_FALSE(InvokeManager::cardReadyCheckRequested());
    EXPECT_EQ(app()->scene(), nullptr);
    EXPECT_EQ(m_router->readyCount(), 0);
    EXPECT_TRUE(reasons().isEmpty());
}

TEST_F(InvocationRouterTest, AnUnknownTargetEndsTheCard) {
    setupComplete(true);
    InvokeManager::setStartupMode(3);
    ASSERT_TRUE(m_router->start(m_services));
    InvokeManager::deliverInvocation(request("sys.other.handler"));
    EXPECT_EQ(reasons(), QStringList({"Unsupported target: sys.other.handler"}));
    EXPECT_EQ(app()->scene(), nullptr);
}

TEST_F(InvocationRouterTest, ACardIsReadyOnceOnTheThirdEventAndPoolingResets) {
    setupComplete(true);
    InvokeManager::setStartupMode(3);
    ASSERT_TRUE(m_router->start(m_services));
    InvokeManager::deliverInvocation(request("sys.pav.barcode", "wm.action.VIEW"));
    EXPECT_EQ(app()->scene(), m_router->navigationPane());
    EXPECT_NE(m_router->setupWatcher(), nullptr);
    EXPECT_EQ(InvokeManager::cardReadyCount(), 0);
    InvokeManager::checkCardReady();
    EXPECT_EQ(InvokeManager::cardReadyCount(), 0);
    InvokeManager::checkCardReady();
    EXPECT_EQ(InvokeManager::cardReadyCount(), 1);
    InvokeManager::checkCardReady();
    EXPECT_EQ(InvokeManager::cardReadyCount(), 1);

    wm::system::CardDoneMessage pooled;
    pooled.setReason("closed");
    InvokeManager::poolCard(pooled);
    EXPECT_EQ(app()->scene(), nullptr);
    EXPECT_EQ(m_router->setupWatcher(), nullptr);
    EXPECT_EQ(m_router->readyCount(), 0);
    iface::testing::turnLoop();

    // The next card counts from the start; a second pooling finds the slot gone and changes nothing.
    InvokeManager::deliverInvocation(request("sys.pav.barcode", "wm.action.VIEW"));
    InvokeManager::checkCardReady();
    InvokeManager::checkCardReady();
    EXPECT_EQ(InvokeManager::cardReadyCount(), 2);
    InvokeManager::poolCard(pooled);
    app()->setScene(m_router->navigationPane());
    InvokeManager::poolCard(pooled);
    EXPECT_EQ(app()->scene(), m_router->navigationPane());
}

TEST_F(InvocationRouterTest, APictureCardThatCannotActEnds) {
    setupComplete(true);
    InvokeManager::setStartupMode(3);
    ASSERT_TRUE(m_router->start(m_services));
    InvokeManager::deliverInvocation(request("sys.wmgroups.picturehandler"));
    EXPECT_EQ(reasons(), QStringList({"error: failed to perform card action"}));
}

TEST_F(InvocationRouterTest, AnNfcInvitationSelectsATabAndReachesTheCore) {
    InvokeManager::setStartupMode(0);
    ASSERT_TRUE(m_router->start(m_services));
    MainScreen* screen = m_router->mainScreen();
    ASSERT_NE(screen, nullptr);
    iface::testing::turnLoop();
    requests();
    for (const bool autoAdd : {true, false}) {
        m_services->pavServices()->optionsManager()->setValue("autoAddContactOnNfcTap", autoAdd);
        screen->selectTab("chats");
        InvokeManager::deliverInvocation(nfc(ndef("PAVInvitation", "invite\x01\xff")));
        EXPECT_EQ(screen->activeTab()->objectName(), autoAdd ? "contacts" : "invitations");
        QStringList sent;
        for (const QString& r : requests())
            if (kind(r) == "nfcInviteReceived") sent << r;
        ASSERT_EQ(sent.size(), 1) << autoAdd;
        EXPECT_EQ(body(sent.first()).value("invite").toString(),
                  QString::fromLatin1(QByteArray("invite\x01\xff").toBase64()));
        EXPECT_EQ(body(sent.first()).value("autoAccept").toBool(), autoAdd);
    }
}

TEST_F(InvocationRouterTest, OtherNfcDataIsIgnored) {
    InvokeManager::setStartupMode(0);
    ASSERT_TRUE(m_router->start(m_services));
    iface::testing::turnLoop();
    requests();
    const QByteArray good = ndef("PAVInvitation", "payload");
    InvokeRequest wrongMime = nfc(good);
    wrongMime.setMimeType("text/plain");
    InvokeRequest wrongAction = nfc(good);
    wrongAction.setAction("wm.action.VIEW");
    for (const InvokeRequest& r : {nfc(ndef("TUQInvitation", "group")), nfc(ndef("Other", "x")), nfc(QByteArray()),
                                   nfc(good.left(good.size() - 3)), nfc(good + "x"), wrongMime, wrongAction})
        InvokeManager::deliverInvocation(r);
    for (const QString& r : requests()) EXPECT_NE(kind(r), "nfcInviteReceived") << r.toStdString();
    EXPECT_EQ(m_router->mainScreen()->activeTab()->objectName(), "chats");
    EXPECT_FALSE(InvokeManager::cardReadyCheckRequested());
}

TEST_F(InvocationRouterTest, AnNfcInvitationInACardStillReachesTheCore) {
    InvokeManager::setStartupMode(3);
    ASSERT_TRUE(m_router->start(m_services));
    iface::testing::turnLoop();
    requests();
    InvokeManager::deliverInvocation(nfc(ndef("PAVInvitation", "p")));
    int sent = 0;
    for (const QString& r : requests()) sent += kind(r) == "nfcInviteReceived";
    EXPECT_EQ(sent, 1);
}

TEST_F(InvocationRouterTest, PagesOpenOtherPagesThroughTheRouter) {
    ASSERT_TRUE(m_router->start(m_services));
    MainScreen* screen = m_router->mainScreen();
    ASSERT_NE(screen, nullptr);
    SpNavigationContext navigation = screen->contactsTab()->navigationContext();
    wm::rillwork::NavigationPane* pane = navigation->navigationPane();
    const auto topClass = [pane] {
        wm::rillwork::Page* top = pane->top();
        const auto activity = top ? top->property("PROP_ACT").value<QPointer<Activity>>() : nullptr;
        return activity ? QString(activity->metaObject()->className()) : QString();
    };

    QMetaObject::invokeMethod(screen->contactsTab(), "profileBannerTapped", Q_ARG(SpNavigationContext, navigation));
    iface::testing::turnLoop();
    EXPECT_EQ(pane->count(), 1);
    EXPECT_EQ(topClass(), "pavui::ProfilePage");

    m_router->openChannelProfile(navigation, ViewProfileParams("", true, "pavpim://channel/c1"));
    iface::testing::turnLoop();
    EXPECT_EQ(pane->count(), 2);
    EXPECT_EQ(topClass(), "pavui::ChannelProfilePage");

    m_router->openGroupLobby(navigation, "tuqpim://group/g1");
    iface::testing::turnLoop();
    EXPECT_EQ(pane->count(), 3);
    EXPECT_EQ(topClass(), "pavui::GroupLobbyPane");
    m_router->openGroupProfile(navigation, "tuqpim://group/g1");
    iface::testing::turnLoop();
    EXPECT_EQ(pane->count(), 4);
    EXPECT_EQ(topClass(), "pavui::GroupProfilePane");

    std::unique_ptr<ChatListItemContext> context(m_router->createChatListItemContext(navigation));
    ASSERT_TRUE(context->callbacks());
    EXPECT_TRUE(context->callbacks()->openGroupLobby && context->callbacks()->viewProfile &&
                context->callbacks()->createGroupProfileBanner && context->callbacks()->openChannel);
    context->viewProfile()(PageContext{navigation, {}, {}}, ViewProfileParams("pavpim://user/pin/aa01"));
    iface::testing::turnLoop();
    EXPECT_EQ(pane->count(), 5);
    EXPECT_EQ(topClass(), "pavui::ProfilePage");
}

// A page of another area that opens through an unbound opener would do nothing on its tap.
TEST_F(InvocationRouterTest, EveryPageOpenerTheRouterHandsOnMakesItsPage) {
    ASSERT_TRUE(m_router->start(m_services));
    SpNavigationContext navigation = m_router->mainScreen()->contactsTab()->navigationContext();
    std::unique_ptr<ChatListItemContext> context(m_router->createChatListItemContext(navigation));
    const NavigationCallbacks& open = *context->callbacks();
    const SpActivityContext activity(new ActivityContext);
    const PageContext page{navigation, activity, m_services};
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    const struct {
        const char* opener;
        std::function<QObject*()> make;
        const char* made;
    } rows[] = {
        {"openComposeInvite",
         [&]() -> QObject* {
             return open.openComposeInvite ? open.openComposeInvite(page, {{}, "aa01", "Ann"}) : nullptr;
         },
         "pavui::ComposeInvite"},
        {"sentRequestPage",
         [&]() -> QObject* {
             return open.sentRequestPage ? open.sentRequestPage(page, {pav->contactManager(), pav->requestManager(),
                                                                       m_services->uiServices()->timestampManager(),
                                                                       pav::PendingContact()})
                                         : nullptr;
         },
         "pavui::SentRequestActivity"},
        {"profilePage",
         [&]() -> QObject* {
             return open.profilePage ? open.profilePage(page, {"pavpim://user/pin/aa01", 0}) : nullptr;
         },
         "pavui::ProfilePage"},
        {"composeInvitePage",
         [&]() -> QObject* {
             return open.composeInvitePage ? open.composeInvitePage(page, {[] {}, "aa01", QString()}) : nullptr;
         },
         "pavui::ComposeInviteActivity"},
        {"groupConversationPage",
         [&]() -> QObject* {
             return open.groupConversationPage
                        ? open.groupConversationPage(page, {"tuqpim://conversation/g1", nullptr, open.viewProfile})
                        : nullptr;
         },
         "pavui::GroupConversationPane"},
        {"pictureCommentsPage",
         [&]() -> QObject* {
             return open.pictureCommentsPage ? open.pictureCommentsPage(page, PictureCommentPageParams()) : nullptr;
         },
         "pavui::PictureCommentPage"},
        {"openChannelComposeInvite",
         [&]() -> QObject* {
             return open.openChannelComposeInvite ? open.openChannelComposeInvite(page, {"pavpim://channel/c1", {}})
                                                  : nullptr;
         },
         "pavui::ChannelComposeInvite"},
        {"openGroupComposeInvite",
         [&]() -> QObject* {
             return open.openGroupComposeInvite ? open.openGroupComposeInvite(page, {"tuqpim://group/g1", {}})
                                                : nullptr;
         },
         "pavui::GroupComposeInvite"},
        {"channelBarcodeSheet",
         [&]() -> QObject* {
             return open.channelBarcodeSheet ? open.channelBarcodeSheet(page, {"C0FFEE12"}) : nullptr;
         },
         "pavui::ChannelBarcodeSheet"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.opener);
        std::unique_ptr<QObject> made(row.make());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(QString(made->metaObject()->className()), row.made);
    }
    iface::testing::turnLoop();

    ASSERT_TRUE(open.openGroupPicker);
    const int sheets = wm::rillwork::AbstractDialog::openSheets().size();
    open.openGroupPicker(page, {"aa01", {}});
    ASSERT_EQ(wm::rillwork::AbstractDialog::openSheets().size(), sheets + 1) << "the group picker's sheet";
    wm::rillwork::AbstractDialog::openSheets().last()->close();
    iface::testing::turnLoop();
}

}  // namespace
}  // namespace pavui
