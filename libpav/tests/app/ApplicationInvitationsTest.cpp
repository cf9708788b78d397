// Invitations for other applications over a scripted core: the eco-id contact invitation sheet with
// its barcode and NFC ways, and the page choosing contacts to download or join an application.
#include "ContactsUiSupport.h"
#include "FingerTap.h"
#include "pav/NfcManager.h"
#include "pav/SocialPlatformManager.h"
#include "pavui/ContactPickerMultiplePage.h"
#include "pavui/ScanBarCodeSheet.h"
#include "pavui/SmartTextArea.h"
#include "pavui/invitations/TPAComposeInvite.h"
#include "pavui/invitations/TpaDownloadComposeInvite.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/multimedia/Camera.h"
#include "platform/system/nfc.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>

namespace pavui {
namespace {

using wm::extensions::rillwork::tokenentry::TokenData;
using wm::extensions::rillwork::tokenentry::TokenEntry;
using wm::extensions::rillwork::tokenentry::TokenEntryEvent;
using wm::rillwork::AbstractActionItem;
using wm::rillwork::AbstractDialog;

const char* const st_invite = R"({"contactInvitation":{"ecoid":"e1","display_name":"Dan","invite_msg":"Join me"}})";
const char* const st_ann = "pavpim://user/id/ann";
const char* const st_bob = "pavpim://user/id/bob";
const char* const st_cy = "pavpim://user/id/cy";

class ApplicationInvitationsTest : public test::ContactsUiTest {
protected:
    void TearDown() override {
        delete m_compose.data();
        if (m_page) delete m_page->page();
        for (AbstractDialog* dialog : AbstractDialog::openSheets()) dialog->close();
        iface::testing::turnLoop();
        wm::system::NfcFake::reset();
        ContactsUiTest::TearDown();
    }
    void profileName(const QString& name) {
        auto globals = m_services->pavServices()->globalsManager();
        globals->profile();
        deliver(
            QString(
                R"({"listAdd":{"type":"global","elements":[{"name":"profile","value":{"uri":"pavpim://user/id/me","displayName":"%1"}}]}})")
                .arg(name));
        ASSERT_TRUE(QTest::qWaitFor([&] { return globals->profile().name() == name; }, 5000));
    }
    TPAComposeInvite* compose(const QString& data = st_invite) {
        m_closed = 0;
        m_receiver.stop();
        m_receiver.setInterval(3600 * 1000);
        m_compose =
            new TPAComposeInvite(m_services, {&m_receiver, &QTimer::start}, "unused", "Given Name", nullptr, 0, data);
        QObject::connect(m_compose->sheet(), &AbstractDialog::closed, [this] { ++m_closed; });
        return m_compose;
    }
    AbstractActionItem* action(const char* name) const {
        return m_compose->sheet()->findChild<AbstractActionItem*>(name);
    }
    // The scanner the sheet opened last.
    ScanBarCodeSheet* openedScanner() const {
        const QList<AbstractDialog*> open = AbstractDialog::openSheets();
        return open.isEmpty() ? nullptr : qobject_cast<ScanBarCodeSheet*>(open.last()->parent());
    }
    QStringList named(const char* name) {
        QStringList found;
        for (const QString& r : requests())
            if (kind(r) == name) found << compact(body(r));
        return found;
    }

    QPointer<TPAComposeInvite> m_compose;
    QPointer<TpaDownloadComposeInvite> m_page;
    QTimer m_receiver;  // started when the sheet closes
    int m_closed = 0;
};

TEST_F(ApplicationInvitationsTest, TheResolvedRecipientIsInvitedByEcoId) {
    requests();
    compose("not an invocation");
    EXPECT_EQ(test::labelText(m_compose->sheet(), "toLabel"), "To: Given Name");
    EXPECT_FALSE(action("sendAction")->isEnabled()) << "unresolved: nothing to send";
    delete m_compose.data();

    compose();
    EXPECT_EQ(test::labelText(m_compose->sheet(), "toLabel"), "To: Dan");
    auto* message = m_compose->sheet()->findChild<SmartTextArea*>("message");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), "Join me");
    EXPECT_EQ(message->max(), 136);
    ASSERT_TRUE(action("sendAction")->isEnabled());
    message->setText("Come along");
    auto* category = m_compose->sheet()->findChild<wm::rillwork::DropDown*>("category");
    auto* option = new wm::rillwork::Option;
    option->setValue(3);
    category->add(option);
    category->setSelectedIndex(0);
    action("sendAction")->trigger();
    EXPECT_EQ(named("contactInvitation"),
              QStringList({R"({"categoryId":3,"ecoId":"e1","greeting":"Come along","nickname":"Dan"})"}));
    EXPECT_EQ(m_closed, 1);
    EXPECT_FALSE(m_compose->sheet()->isOpened());
    EXPECT_TRUE(m_receiver.isActive()) << "the caller hears of the closing";
    m_receiver.stop();
}

TEST_F(ApplicationInvitationsTest, AScannedContactBarcodeSendsOneInvitation) {
    profileName("Ann");
    struct Case {
        const char* code;
        const char* sent;
    };
    const Case cases[] = {
        {"pav:0badf00d1fa0b1c20BADF00D",
         R"({"categoryId":0,"greeting":"pav:1fa0b1c20badf00dAnn","pin":"0badf00d","userUri":"pavpim://pin/0badf00d"})"},
        {"tuq:0badf00d1fa0b1c20badf00d", nullptr},
        {"pav:0badf00d1fa0b1c20badf00e", nullptr},
        {"pav:0badf00d", nullptr},
    };
    for (const Case& c : cases) {
        requests();
        compose();
        action("barcodeAction")->trigger();
        EXPECT_EQ(m_compose->sheet()->content()->actionCount(), 0) << c.code;
        ScanBarCodeSheet* scanner = openedScanner();
        ASSERT_TRUE(scanner) << c.code;
        EXPECT_TRUE(scanner->root()->property("allowMyBarCode").toBool());
        auto* detector = scanner->root()->findChild<wm::rillwork::multimedia::BarcodeDetector*>("scanner");
        detector->detect(c.code);
        detector->detect("pav:0badf00d1fa0b1c20badf00d");
        const QStringList sent = named("contactInvitation");
        if (c.sent) {
            EXPECT_EQ(sent, QStringList({c.sent})) << c.code;
            EXPECT_EQ(m_closed, 1) << c.code;
        } else {
            EXPECT_EQ(sent, QStringList()) << c.code;
            EXPECT_EQ(m_closed, 0) << c.code;
            EXPECT_TRUE(m_compose->sheet()->isOpened()) << c.code;
        }
        delete m_compose.data();
    }
}

TEST_F(ApplicationInvitationsTest, WithNfcOffNoClosesTheSheetAndYesTurnsItOn) {
    for (const bool yes : {false, true}) {
        wm::system::NfcFake::reset();
        compose();
        action("nfcAction")->trigger();
        EXPECT_EQ(m_compose->sheet()->content()->titleBar()->title(), "Tap to Invite");
        EXPECT_EQ(m_compose->sheet()->content()->actionCount(), 0);
        EXPECT_EQ(m_compose->sheet()->content()->content()->objectName(), "nfcTapSheet");
        const QList<AbstractDialog*> open = AbstractDialog::openSheets();
        ASSERT_FALSE(open.isEmpty());
        auto* dialog = qobject_cast<wm::rillwork::Dialog*>(open.last());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->property("dialogTitle").toString(), "NFC radio is Off");
        EXPECT_EQ(dialog->property("labelText").toString(), "Do you want to turn on the NFC?");
        test::ContactsUiTest::click<wm::rillwork::Button>(dialog, yes ? "actionButton" : "cancelButton");
        if (yes) {
            EXPECT_TRUE(wm::system::NfcFake::calls().contains("nfc_set_setting 0 true"));
            EXPECT_TRUE(m_compose->sheet()->isOpened());
            emit m_services->pavServices()->nfcManager()->nfcInvitationStatus(false);
            EXPECT_TRUE(m_compose->sheet()->isOpened());
            emit m_services->pavServices()->nfcManager()->nfcInvitationStatus(true);
        }
        EXPECT_FALSE(m_compose->sheet()->isOpened()) << yes;
        EXPECT_EQ(m_closed, 1);
        delete m_compose.data();
    }
}

class ApplicationPickerTest : public ApplicationInvitationsTest {
protected:
    void SetUp() override {
        ApplicationInvitationsTest::SetUp();
        profileName("Ann");
        users({withApp(st_ann, "Ann Lee", true), withApp(st_bob, "Bob Ray", false), withApp(st_cy, "Cy Ode", true)});
        hold(m_services->pavServices()->socialPlatformManager()->tpas());
        deliver(R"({"listAll":{"type":"tpa"}})");
        deliver(
            R"({"listChunk":{"type":"tpa","elements":[{"uri":"tpa://game","gid":"42","appName":"Game"}],"last":true}})");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return m_services->pavServices()->socialPlatformManager()->tpaUriForGid("42") == "tpa://game"; },
            5000));
        requests();
    }
    static QJsonObject withApp(const QString& uri, const QString& name, bool has) {
        QJsonObject record = user(uri, name, "0000000" + QString::number(uri.size() % 10));
        record["installedApps"] = has ? QJsonArray{"tpa://game"} : QJsonArray{"tpa://other"};
        return record;
    }
    TpaDownloadComposeInvite* page(bool download, const QString& gid = "42") {
        m_page =
            new TpaDownloadComposeInvite(m_services, download, gid, "source", R"({"contactPicker":{"payload":{}}})");
        m_close = std::make_unique<QSignalSpy>(m_page.data(), &TpaDownloadComposeInvite::close);
        return m_page;
    }
    TokenEntry* entry() const { return m_page->page()->findChild<TokenEntry*>("tokenEntry"); }
    // What the field completes the query to; with nothing typed (which the field takes for no
    // query), every contact the handler completes to.
    QStringList offered(const QString& query) const {
        QStringList names;
        TokenEntryEvent everyone(query);
        if (query.isEmpty()) entry()->tokenHandler()->provideCompletions(&everyone);
        for (TokenData* token : query.isEmpty() ? everyone.replyTokens() : entry()->typeQuery(query))
            names << token->title();
        names.sort();
        return names;
    }

    std::unique_ptr<QSignalSpy> m_close;
};

TEST_F(ApplicationPickerTest, JoinOffersContactsWithTheApplicationAndDownloadTheOthers) {
    page(false);
    EXPECT_EQ(m_page->parent(), m_page->page());
    EXPECT_EQ(entry()->focusPolicy(), 6);
    EXPECT_EQ(offered(""), QStringList({"Ann Lee", "Cy Ode"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::labelText(m_page->page(), "message") != ""; }, 5000));
    EXPECT_EQ(test::labelText(m_page->page(), "message"), "Ann would like to you to join \"Game\"");
    EXPECT_EQ(named("requestPicker"), QStringList({R"({"payload":{},"tpaUri":"tpa://game"})"}));
    delete m_page->page();

    page(true);
    EXPECT_EQ(offered(""), QStringList({"Bob Ray"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::labelText(m_page->page(), "message") != ""; }, 5000));
    EXPECT_EQ(test::labelText(m_page->page(), "message"), "Ann would like to invite you to download \"Game\"");
    delete m_page->page();

    page(false, "7");
    EXPECT_EQ(offered(""), QStringList()) << "an unknown application: nobody has it";
    delete m_page->page();
    page(true, "7");
    EXPECT_EQ(offered(""), QStringList({"Ann Lee", "Bob Ray", "Cy Ode"}));
}

TEST_F(ApplicationPickerTest, AContactChosenTwiceIsInvitedOnce) {
    page(false);
    auto* invite = m_page->page()->findChild<AbstractActionItem*>("inviteAction");
    EXPECT_FALSE(invite->isEnabled());
    ASSERT_EQ(offered("cy"), QStringList({"Cy Ode"}));
    ASSERT_TRUE(entry()->pick(0));
    EXPECT_TRUE(invite->isEnabled());
    // The recipients field's add button, tapped as a finger does on the page in front.
    wm::rillwork::Application::instance()->setScene(m_page->page());
    ASSERT_EQ(pavtest::fingerTap(entry()->addButton()), "");
    wm::rillwork::Application::instance()->setScene(nullptr);
    ContactPickerMultiplePage* picker = nullptr;
    for (AbstractDialog* dialog : AbstractDialog::openSheets())
        if (auto* sheet = qobject_cast<wm::rillwork::Sheet*>(dialog))
            if (sheet->content()) picker = sheet->content()->findChild<ContactPickerMultiplePage*>();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->listView()->rows().size() == 1; }, 5000))
        << "the picker leaves out the chosen contact";
    emit picker->contactsSelected({st_ann, st_cy});
    ASSERT_EQ(entry()->tokens().size(), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::labelText(m_page->page(), "message") != ""; }, 5000));
    invite->trigger();
    EXPECT_EQ(
        named("contactPickerChoiceSelected"),
        QStringList(
            {QString(
                 R"({"choices":["%1","%2"],"customMessage":"Ann would like to you to join \"Game\"","tpaUri":"tpa://game"})")
                 .arg(st_cy, st_ann)}));
    EXPECT_EQ(m_close->size(), 1);
}

TEST_F(ApplicationPickerTest, CancelAndAFailedPickerRequestClose) {
    page(true);
    m_page->page()->findChild<AbstractActionItem*>("cancelAction")->trigger();
    EXPECT_EQ(named("contactPickerChoiceSelected"),
              QStringList({R"({"cancelled":true,"customMessage":"","tpaUri":"tpa://game"})"}));
    EXPECT_EQ(m_close->size(), 1);
    delete m_page->page();

    page(true);
    m_page->page()->findChild<AbstractActionItem*>("inviteAction")->setEnabled(true);
    m_page->page()->findChild<AbstractActionItem*>("inviteAction")->trigger();
    EXPECT_EQ(named("contactPickerChoiceSelected"), QStringList()) << "no tokens: nothing sent";
    EXPECT_EQ(m_close->size(), 1);
    delete m_page->page();

    page(true);
    deliver(R"({"requestPickerResponse":{"success":true,"tpaUri":"tpa://game"}})");
    iface::testing::turnLoop();
    EXPECT_EQ(m_close->size(), 0);
    deliver(R"({"requestPickerResponse":{"success":false,"tpaUri":"tpa://game"}})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_close->size() == 1; }, 5000));
}

// The card opens the page before anything holds the application list: the page holds it, and
// its text names the application once the list came.
TEST_F(ApplicationInvitationsTest, TheDownloadPageNamesTheApplicationOnceItsListCame) {
    profileName("Ann");
    m_page = new TpaDownloadComposeInvite(m_services, true, "42", "source", R"({"contactPicker":{"payload":{}}})");
    iface::testing::turnLoop();
    deliver(R"({"listAll":{"type":"tpa"}})");
    deliver(
        R"({"listChunk":{"type":"tpa","elements":[{"uri":"tpa://game","gid":"42","appName":"Game"}],"last":true}})");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return test::labelText(m_page->page(), "message") == "Ann would like to invite you to download \"Game\"";
        },
        5000))
        << test::labelText(m_page->page(), "message").toStdString();
}

TEST_F(ApplicationInvitationsTest, AnyInvitationMessageIsValid) {
    compose();
    auto* message = m_compose->sheet()->findChild<SmartTextArea*>("message");
    ASSERT_TRUE(message);
    for (const QString& text : {QString(), QString("   "), QString(200, 'x'), QString("Join me \u263A")}) {
        EXPECT_FALSE(m_compose->isMessageInvalid(text));
        message->setText(text);
        EXPECT_FALSE(message->isInvalid()) << text.size();
        EXPECT_FALSE(message->isRedBorderShown()) << text.size();
    }
}

}  // namespace
}  // namespace pavui
