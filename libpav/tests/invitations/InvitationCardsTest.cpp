// The invitation cards as the platform starts them: an invocation delivered to the invoke manager
// builds the card for its target, which opens the compose page with the PIN it was given, opens a
// received invitation from the hub, asks the groups service about a group barcode, starts the
// invitations of other applications and the profile picture, and ends with the reason it reports.
#include "InvitationScreensSupport.h"
#include "TranslationFile.h"

#include "pav/SocialPlatformManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/LocaleManager.h"
#include "pavui/PageToActivityAdapter.h"
#include "pavui/SmartTextArea.h"
#include "pavui/app/CardComposer.h"
#include "pavui/app/CardPreviewer.h"
#include "pavui/contactBarcode.h"
#include "pavui/invitations/ComposeInviteActivity.h"
#include "pavui/invitations/ReceivedRequestActivity.h"
#include "pavui/invitations/TPAComposeInvite.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"
#include "platform/sysroot/sysroot.h"
#include "platform/system/InvokeManager.h"
#include "platform/system/LocaleHandler.h"
#include "platform/system/SystemToast.h"
#include "platform/wm/PpsObject.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <memory>

namespace pavui {
namespace {

using wm::system::CardDoneMessage;
using wm::system::InvokeManager;
using wm::system::InvokeRequest;
using wm::system::InvokeSource;

struct Invocation {
    const char* target;
    const char* action;
    const char* mimeType;
    QString uri;
    QByteArray data;
    InvokeSource source;
};

class InvitationCardsTest : public test::InvitationScreenTest {
protected:
    void SetUp() override {
        InvitationScreenTest::SetUp();
        users({user("u:a", "Ann", "2a3b4c5d")});
        categories({category(1, "Friends", false)});
        setDefaultCategory(1);
        // The shell's routing of card targets.
        QObject::connect(&m_invokeManager, &InvokeManager::invoked, &m_cards, [this](const InvokeRequest& request) {
            const QStringList previewers = {"sys.pav.sharehandler", "sys.pav.chathandler", "sys.pav.conferencehandler"};
            if (previewers.contains(request.target()))
                new CardPreviewer(PageContext{m_navigation, m_context, m_services}, &m_invokeManager, request,
                                  &m_cards);
            else
                m_composer = new CardComposer(PageContext{m_navigation, m_context, m_services}, &m_invokeManager,
                                              request, m_groupsPageFactory, &m_cards);
        });
    }
    void releaseHeld() override {
        wm::rillwork::Application::instance()->setScene(nullptr);
        qDeleteAll(m_cards.children());
        InvitationScreenTest::releaseHeld();
        InvokeManager::reset();
    }

    void invoke(const Invocation& invocation) {
        InvokeRequest request;
        request.setTarget(invocation.target);
        request.setAction(invocation.action);
        request.setMimeType(invocation.mimeType);
        request.setUri(QUrl(invocation.uri));
        request.setData(invocation.data);
        request.setSource(invocation.source);
        InvokeManager::deliverInvocation(request);
        iface::testing::turnLoop();
    }
    // The application list, loaded with one application.
    void applications(const QString& groupId, bool internal) {
        deliver(R"({"listAll":{"type":"tpa"}})");
        deliver(
            QString(
                R"({"listChunk":{"type":"tpa","elements":[{"uri":"tpa://game","gid":"%1","appName":"Game","isInternal":%2}],"last":true}})")
                .arg(groupId, internal ? "true" : "false"));
        iface::testing::turnLoop();
    }
    void answerGroupAccess(const QString& cookie, const QString& status) {
        deliverToGroups(QString(R"({"groupQRCodeScannedResponse":{"cookie":"%1","status":"%2"}})").arg(cookie, status));
        iface::testing::turnLoop();
    }
    static QStringList shownToasts() {
        QStringList bodies;
        for (wm::system::SystemToast* toast : wm::system::SystemToast::shownToasts()) bodies << toast->body();
        return bodies;
    }
    static QStringList reasons() {
        QStringList texts;
        for (const CardDoneMessage& message : InvokeManager::cardsDone()) texts << message.reason();
        return texts;
    }
    template <class T>
    T* top() const {
        wm::rillwork::Page* page = m_pane->top();
        return page ? qobject_cast<T*>(page->property("PROP_ACT").value<QPointer<Activity>>().data()) : nullptr;
    }
    // The compose page's tokens as "title=value".
    QStringList tokens() const {
        QStringList out;
        auto* compose = top<ComposeInviteActivity>();
        if (!compose) return {"<no compose page>"};
        for (auto* token : compose->tokenEntry()->tokens())
            out << token->title() + "=" + token->miscellaneous().toMap().value("value").toString();
        return out;
    }
    InvokeManager m_invokeManager;
    QObject m_cards;
    QPointer<CardComposer> m_composer;
    QList<QPointer<QObject>> m_groupsPages;
    CardComposer::GroupsPageFactory m_groupsPageFactory = [this](const SpActivityContext& activity,
                                                                 const SpNavigationContext& navigation) {
        EXPECT_EQ(activity, m_context);
        EXPECT_EQ(navigation, m_navigation);
        auto* page = new QObject;
        m_groupsPages << page;
        return page;
    };
};

TEST_F(InvitationCardsTest, APinFromTheContactsApplicationOpensTheComposePageWithOneNamedToken) {
    iface::testing::LogCapture log;
    invoke({"sys.pav.invitehandler", "wm.action.INVITEPAV", "", "pin:2a3b4c5d",
            wm::PpsObject::encode({{"displayName", "Ann"}}),
            InvokeSource(7, "sys.pim.contacts.gYABgJYFHAzbeFMPCCpYWmtHAGI")});
    EXPECT_EQ(tokens(), QStringList{"Ann=2A3B4C5D"});
    EXPECT_EQ(m_pane->count(), 1);
    EXPECT_EQ(log.count("CardComposer started"), 1);
    EXPECT_EQ(log.count("Invite using PIN, scheme: pin"), 1);
    EXPECT_TRUE(reasons().isEmpty());
}

TEST_F(InvitationCardsTest, ThePinOfEachKindOfInvitationIsPresetOnlyWhenItIsOne) {
    const QString barcode = contactBarcodeText("2a3b4c5d", "1a2b3c4d");
    const struct {
        QString uri;
        QByteArray data;
        QStringList tokens;
    } cases[] = {
        {barcode, {}, {"PIN: 2A3B4C5D=2A3B4C5D"}},
        {barcode.toUpper().replace("PAV:", "pav:"), {}, {"PIN: 2A3B4C5D=2A3B4C5D"}},
        {"pav:2a3b4c5d", {}, {}},
        {"pav:" + barcode.mid(4).replace(0, 1, "9"), {}, {}},
        {"pin:2a3b4c5", {}, {}},
        {"pin:2a3b4c5g", {}, {}},
        {"pin:", {}, {}},
        {"data:text", "1a2b3c4d", {"PIN: 1A2B3C4D=1A2B3C4D"}},
        {"data:text", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.uri));
        iface::testing::LogCapture log;
        invoke({"sys.pav.barcode", "wm.action.INVITEPAV", "", c.uri, c.data, {}});
        EXPECT_EQ(tokens(), c.tokens);
        EXPECT_EQ(log.count("wm.action.INVITEPAV, invalid/empty PIN"), c.tokens.isEmpty() ? 1 : 0);
        EXPECT_TRUE(reasons().isEmpty());
        m_navigation->finish(m_pane->top());
        InvokeManager::reset();
    }
}

TEST_F(InvitationCardsTest, AnUndecodableContactsPayloadOpensNothing) {
    iface::testing::LogCapture log;
    invoke({"sys.pav.invitehandler", "wm.action.INVITEPAV", "", "pin:2a3b4c5d", "no map here",
            InvokeSource(7, "sys.pim.contacts")});
    EXPECT_EQ(log.count("invalid variant map for UIB invoke"), 1);
    EXPECT_EQ(m_pane->count(), 0);
    EXPECT_TRUE(reasons().isEmpty());
}

TEST_F(InvitationCardsTest, TheComposePageClosingEndsTheCard) {
    invoke({"sys.pav.invitehandler", "wm.action.INVITE", "", "pin:2a3b4c5d", {}, {}});
    QPointer<ComposeInviteActivity> compose = top<ComposeInviteActivity>();
    ASSERT_NE(compose, nullptr);
    compose->onClose();
    iface::testing::turnLoop();
    EXPECT_EQ(reasons(), QStringList{"closed"});
    ASSERT_FALSE(compose.isNull());
    compose->onClose();
    iface::testing::turnLoop();
    EXPECT_EQ(reasons(), QStringList{"closed"}) << "a card ends once";
}

TEST_F(InvitationCardsTest, AHubItemOpensItsInvitationByTheFourthFieldOfItsPath) {
    const struct {
        const char* target;
        const char* mimeType;
        QString uri;
        QString error;
        const char* opened;
        int pages;
    } cases[] = {
        {"sys.pav.acceptinvitehandler", "vnd.wm.pav/invite", "pim:a:b:c:77", "",
         "contact invitation to open: pavpim://invitationid/77", 1},
        {"sys.tuq.acceptinvitehandler", "vnd.wm.pav/groupinvite", "PIM:a:b:c:g9:x", "", "group invitation to open: g9",
         1},
        {"sys.pav.acceptinvitehandler", "vnd.wm.pav/invite", "pim:a:b:c", "error:no invite id for invoke", nullptr, 0},
        {"sys.tuq.acceptinvitehandler", "vnd.wm.pav/groupinvite", "pim:a:b:c:", "error:no invite id for invoke",
         nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.uri));
        iface::testing::LogCapture log;
        invoke({c.target, "wm.action.VIEW", c.mimeType, c.uri, {}, {}});
        EXPECT_EQ(reasons(), c.error.isEmpty() ? QStringList() : QStringList{c.error});
        EXPECT_EQ(log.count("invite invoke with invite itemid "), 1);
        if (c.opened) {
            EXPECT_EQ(log.count(c.opened), 1);
        }
        EXPECT_EQ(m_pane->count(), c.pages);
        if (m_pane->top()) m_navigation->finish(m_pane->top());
        InvokeManager::reset();
    }
}

TEST_F(InvitationCardsTest, AHubContactInvitationOpensItsReceivedScreen) {
    invoke({"sys.pav.acceptinvitehandler", "wm.action.INVITE", "vnd.wm.pav/invite", "pim:inbox:item:x:77", {}, {}});
    auto* screen = top<ReceivedRequestActivity>();
    ASSERT_NE(screen, nullptr);
    pendingContacts({pendingContact("77", "u:a"), pendingContact("78", "u:b")});
    EXPECT_EQ(screen->page()->property("inviteeName").toString(), "Ann");
    EXPECT_TRUE(screen->page()->property("enableActions").toBool());
    EXPECT_TRUE(reasons().isEmpty());
}

TEST_F(InvitationCardsTest, AHubItemAtAnotherTargetOrOfAnotherSchemeIsAPinInvitation) {
    for (const auto& [target, uri] : {std::pair{"sys.pav.invitehandler", "pim:a:b:c:77"},
                                      std::pair{"sys.pav.acceptinvitehandler", "pin:a:b:c:77"}}) {
        SCOPED_TRACE(uri);
        iface::testing::LogCapture log;
        invoke({target, "wm.action.VIEW", "vnd.wm.pav/invite", uri, {}, {}});
        EXPECT_EQ(log.count("invite invoke with invite itemid"), 0);
        EXPECT_NE(top<ComposeInviteActivity>(), nullptr);
        m_navigation->finish(m_pane->top());
    }
}

TEST_F(InvitationCardsTest, AGroupBarcodeAsksForAccessAndToastsTheFirstAnswerWithItsCookie) {
    invoke({"sys.pav.barcode", "wm.action.INVITEPAV", "", "tuq:group/abc?x=1", {}, {}});
    ASSERT_FALSE(m_composer.isNull());
    const QString cookie = m_composer->pendingCookie();
    EXPECT_FALSE(cookie.isEmpty());
    EXPECT_GE(cookie.toLongLong(), 0);
    const QStringList sent = groupRequests();
    ASSERT_EQ(sent.size(), 1) << qPrintable(sent.join('\n'));
    EXPECT_EQ(kind(sent[0]), "groupQRCodeScannedRequestGroupAccess");
    EXPECT_EQ(body(sent[0])["qrcode"].toString(), "tuq:group/abc?x=1");
    EXPECT_EQ(body(sent[0])["cookie"].toString(), cookie);
    ASSERT_EQ(m_groupsPages.size(), 1);
    EXPECT_EQ(m_groupsPages[0]->parent(), m_composer.data());
    EXPECT_EQ(m_pane->count(), 0) << "no compose page";

    const auto answer = [this](const QString& c, const char* status) {
        deliverToGroups(QString(R"({"groupQRCodeScannedResponse":{"cookie":"%1","status":"%2"}})").arg(c, status));
        iface::testing::turnLoop();
    };
    answer(cookie + "1", "AttemptingToJoin");
    EXPECT_EQ(toast(), "");
    answer(cookie, "AlreadyAMember");
    EXPECT_EQ(toast(), "Already a member");
    EXPECT_EQ(m_context->currentToast()->position(), 1);
    EXPECT_EQ(m_context->currentToast()->modality(), 1);
    EXPECT_TRUE(m_composer->pendingCookie().isEmpty());
    const QPointer<wm::system::SystemToast> first = m_context->currentToast();
    answer(cookie, "AttemptingToJoin");
    EXPECT_EQ(m_context->currentToast(), first.data()) << "a second answer is ignored";
    EXPECT_EQ(toast(), "Already a member");
    EXPECT_TRUE(reasons().isEmpty());
}

TEST_F(InvitationCardsTest, AnUnknownActionFailsTheCard) {
    iface::testing::LogCapture log;
    invoke({"sys.pav.invitehandler", "wm.action.invitepav", "", "pin:2a3b4c5d", {}, {}});
    EXPECT_EQ(reasons(), QStringList{"error:invalid action specified"});
    EXPECT_EQ(log.count("CardComposer no action taken"), 1);
    EXPECT_EQ(m_pane->count(), 0);
}

TEST_F(InvitationCardsTest, AChatOrShareNothingOpensFailsThePreviewer) {
    for (const char* action : {"wm.action.OPEN", "wm.action.PAVCONF", "wm.action.NONE"}) {
        SCOPED_TRACE(action);
        iface::testing::LogCapture log;
        invoke({"sys.pav.chathandler", action, "", "pav-chat:nobody", {}, {}});
        EXPECT_EQ(reasons(), QStringList{"error:failed to perform card action"});
        EXPECT_EQ(log.count("CardPreviewer start card"), 1);
        InvokeManager::reset();
    }
}

TEST_F(InvitationCardsTest, AnApplicationsInvitationWaitsForTheApplicationListThenOpensOneSheet) {
    invoke({"sys.socialplatform", "wm.action.INVITE", "pav/sp", "",
            R"({"contactInvitation":{"ecoid":"e1","display_name":"Ann <b>B</b>","invite_msg":"Hi"}})",
            InvokeSource(42, "game")});
    EXPECT_EQ(m_pane->count(), 0);
    EXPECT_TRUE(wm::rillwork::AbstractDialog::openSheets().isEmpty());
    EXPECT_TRUE(m_composer->findChildren<TPAComposeInvite*>().isEmpty());
    applications("42", true);
    const QList<TPAComposeInvite*> sheets = m_composer->findChildren<TPAComposeInvite*>();
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(m_pane->count(), 0);
    ASSERT_TRUE(sheets[0]->sheet()->isOpened());
    auto* to = sheets[0]->sheet()->findChild<wm::rillwork::Label*>("toLabel");
    ASSERT_NE(to, nullptr);
    EXPECT_EQ(to->text(), "To: Ann <b>B</b>") << "the recipient the application names";
    EXPECT_EQ(to->textFormat(), wm::rillwork::TextFormat::Plain);

    applications("42", true);
    EXPECT_EQ(m_composer->findChildren<TPAComposeInvite*>().size(), 1) << "a reloaded list opens no second sheet";
    EXPECT_TRUE(reasons().isEmpty());

    iface::testing::LogCapture log;
    sheets[0]->sheet()->close();
    iface::testing::turnLoop();
    EXPECT_EQ(reasons(), QStringList{"closed"});
    m_composer->handleClosed();
    EXPECT_EQ(reasons(), QStringList{"closed"}) << "a card ends once";
    EXPECT_EQ(log.count("card already ended; close not sent"), 1);

    // Data that names no recipient: the sheet shows its placeholder, at once now the list is in.
    InvokeManager::reset();
    invoke({"sys.socialplatform", "wm.action.INVITE", "pav/sp", "", "{}", InvokeSource(42, "game")});
    const QList<TPAComposeInvite*> unnamed = m_composer->findChildren<TPAComposeInvite*>();
    ASSERT_EQ(unnamed.size(), 1);
    EXPECT_EQ(unnamed[0]->sheet()->findChild<wm::rillwork::Label*>("toLabel")->text(), "To: Display Name");
    unnamed[0]->sheet()->close();
    iface::testing::turnLoop();
    EXPECT_EQ(reasons(), QStringList{"closed"});
}

TEST_F(InvitationCardsTest, AnInvitationFromAnApplicationThatIsNotOursEndsTheCard) {
    bool loaded = false;
    for (const quint32 groupId : {42u, 43u}) {
        SCOPED_TRACE(groupId);
        invoke({"sys.socialplatform", "wm.action.INVITE", "application/vnd.socialplatform.data", "", "{}",
                InvokeSource(groupId, "other")});
        if (!loaded) {
            EXPECT_TRUE(reasons().isEmpty()) << "nothing while the list loads";
            applications("42", false);
            loaded = true;
        }
        EXPECT_EQ(reasons(), QStringList{"closed"});
        EXPECT_TRUE(m_composer->findChildren<TPAComposeInvite*>().isEmpty());
        EXPECT_TRUE(wm::rillwork::AbstractDialog::openSheets().isEmpty());
        EXPECT_EQ(m_pane->count(), 0) << "no page the user could not leave";
        InvokeManager::reset();
    }
}

TEST_F(InvitationCardsTest, OnlyTheKnownGroupAnswersShowAToast) {
    const struct {
        const char* status;
        const char* toast;
    } cases[] = {{"AlreadyAMember", "Already a member"},
                 {"AttemptingToJoin", "Joining Group"},
                 {"attemptingToJoin", nullptr},
                 {"Full", nullptr},
                 {"", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        for (wm::system::SystemToast* toast : wm::system::SystemToast::shownToasts())
            wm::system::SystemToast::finish(toast, 0);
        iface::testing::turnLoop();
        invoke({"sys.pav.barcode", "wm.action.INVITEPAV", "", "tuq:g", {}, {}});
        const QString cookie = m_composer->pendingCookie();
        ASSERT_FALSE(cookie.isEmpty());

        answerGroupAccess(cookie + "0", "AlreadyAMember");
        answerGroupAccess("", "AttemptingToJoin");
        EXPECT_TRUE(shownToasts().isEmpty()) << "answers to other requests";
        EXPECT_EQ(m_composer->pendingCookie(), cookie);

        answerGroupAccess(cookie, c.status);
        EXPECT_EQ(shownToasts(), c.toast ? QStringList{c.toast} : QStringList());
        EXPECT_TRUE(m_composer->pendingCookie().isEmpty());

        answerGroupAccess(cookie, "AlreadyAMember");
        answerGroupAccess(cookie, "AttemptingToJoin");
        EXPECT_EQ(shownToasts(), c.toast ? QStringList{c.toast} : QStringList()) << "no answer reaches the card after";
        EXPECT_TRUE(reasons().isEmpty());
    }
}

TEST_F(InvitationCardsTest, TheGroupAnswersToastInTheUsersLanguage) {
    QTemporaryDir sysroot;
    setenv(zel::sysroot::environmentName, sysroot.path().toUtf8().constData(), 1);
    const QString folder = sysroot.path() + "/app/native/translations/qm";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(pav::test::writeTranslationFile(folder + "/pav_de_DE.qm",
                                                {{"pavui::CardComposer", "Joining Group", "Gruppenbeitritt"},
                                                 {"pavui::CardComposer", "Already a member", "Schon Mitglied"}}));
    ASSERT_TRUE(pav::test::writeTranslationFile(folder + "/pav_en_US.qm", {{"pavui::CardComposer", "x", "x"}}));
    const LocaleManager::Handle locale = LocaleManager::instance();
    wm::system::LocaleHandler::setSystemLocale(QLocale("de_DE"));
    const bool german = QTest::qWaitFor([] { return CardComposer::tr("Joining Group") == "Gruppenbeitritt"; }, 5000);
    QStringList shown;
    for (const char* status : {"AttemptingToJoin", "AlreadyAMember"}) {
        invoke({"sys.pav.barcode", "wm.action.INVITEPAV", "", "tuq:g", {}, {}});
        answerGroupAccess(m_composer->pendingCookie(), status);
        shown << toast();
    }
    wm::system::LocaleHandler::setSystemLocale(QLocale("en_US"));
    const bool back = QTest::qWaitFor([] { return CardComposer::tr("Joining Group") == "Joining Group"; }, 5000);
    unsetenv(zel::sysroot::environmentName);
    EXPECT_TRUE(german);
    EXPECT_TRUE(back);
    EXPECT_EQ(shown, (QStringList{"Gruppenbeitritt", "Schon Mitglied"}));
}

TEST_F(InvitationCardsTest, ADownloadInvitationOpensThePickerPageAndItsCloseEndsTheCard) {
    for (const char* action : {"pav.sp.action.DOWNLOAD_INVITE", "pav.sp.action.JOIN_INVITE"}) {
        SCOPED_TRACE(action);
        invoke({"sys.socialplatform", action, "", "", "{}", InvokeSource(42, "game")});
        auto* adapter = top<PageToActivityAdapter>();
        ASSERT_NE(adapter, nullptr);
        auto* cancel = adapter->page()->findChild<wm::rillwork::AbstractActionItem*>("cancelAction");
        ASSERT_NE(cancel, nullptr);
        cancel->trigger();
        iface::testing::turnLoop();
        EXPECT_TRUE(reasons().contains("closed"));
        m_navigation->finish(m_pane->top());
        InvokeManager::reset();
    }
}

TEST_F(InvitationCardsTest, APictureToSetGoesToTheCropperWhoseEndEndsTheCard) {
    const QString picture = filePath("me.png");
    ASSERT_TRUE(QImage(40, 30, QImage::Format_RGB32).save(picture));
    invoke({"sys.pav.imagehandler", "wm.action.SET", "image/png", QUrl::fromLocalFile(picture).toString(), {}, {}});
    ASSERT_FALSE(InvokeManager::invocations().isEmpty());
    EXPECT_EQ(InvokeManager::invocations().last().target(), "sys.pictureeditor.cardeditor");
    EXPECT_TRUE(reasons().isEmpty());
    CardDoneMessage canceled;
    canceled.setReason("Canceled");
    InvokeManager::childDone(canceled);
    iface::testing::turnLoop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(reasons(), QStringList{"closed"});
}

}  // namespace
}  // namespace pavui
