// The invitation composer on a scripted core: a preset recipient, the Send rule with the security
// question, what Send asks of the core (PIN and e-mail invitations, the blocked check), text-message
// invitations for phone numbers, the barcode invitation and the sheet's life.
#include "ContactsUiSupport.h"

#include "pav/IgnoreManager.h"
#include "pav/NfcManager.h"
#include "pav/OptionsManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/PimContactPickerSheet.h"
#include "pavui/SmartTextArea.h"
#include "pavui/invitations/ComposeInvite.h"
#include "pavui/invitations/ComposeInviteActivity.h"
#include "platform/pim/account/AccountService.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/multimedia/Camera.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"
#include "platform/system/InvokeManager.h"
#include "platform/system/nfc.h"
#include "platform/wm/PpsObject.h"

#include <QtCore/QScopedPointer>

namespace pavui {
namespace {

using wm::pim::account::Account;
using wm::pim::account::AccountService;

const char* const st_ann = "2A3B4C5D";
const char* const st_bob = "1A2B3C4D";

class ComposeInviteActivityTest : public test::ContactsUiTest {
protected:
    void SetUp() override {
        ContactsUiTest::SetUp();
        AccountService::setAccounts({});
        users({user("u:a", "Ann", QString(st_ann).toLower()), user("u:b", "Bob", QString(st_bob).toLower())});
        categories({category(1, "Friends", false), category(4, "Work")});
        setDefaultCategory(1);
        hold(m_services->pavServices()->ignoreManager()->ignoredUsers());
        uriList("ignore", {});
    }
    void releaseHeld() override {
        ContactsUiTest::releaseHeld();
        m_activity.reset();
        m_context.reset();
        AccountService::setAccounts({});
    }
    void open(const QString& preset = QString(), const QString& name = QString()) {
        m_activity.reset(new ComposeInviteActivity(
            m_services, m_context, [this] { ++m_finished; }, preset, name));
        ASSERT_NE(m_activity->page(), nullptr);
        iface::testing::turnLoop();
        requests();
    }
    template <class T = QObject>
    T* find(const char* name) const {
        return m_activity->page()->findChild<T*>(QLatin1String(name));
    }
    bool sendEnabled() const { return find<wm::rillwork::ActionItem>("sendAction")->isEnabled(); }
    void send() {
        find<wm::rillwork::ActionItem>("sendAction")->trigger();
        iface::testing::turnLoop();
    }
    void addTyped(const QString& text, int index = 0) {
        m_activity->tokenEntry()->typeQuery(text);
        ASSERT_TRUE(m_activity->tokenEntry()->pick(index)) << qPrintable(text);
    }
    void type(const char* field, const QString& text) {
        find<SmartTextArea>(field)->textArea()->type(text);
        find<SmartTextArea>(field)->textArea()->submit();
        iface::testing::turnLoop();
    }
    // The PIN lookups the page asked for, answered with their owners.
    void answerPins(const QMap<QString, QString>& owners) {
        QString cookie;
        for (const QString& request : allRequests())
            if (body(request)["type"].toString() == "pinToUser") cookie = body(request)["cookie"].toString();
        ASSERT_FALSE(cookie.isEmpty());
        QJsonArray elements;
        for (auto it = owners.begin(); it != owners.end(); ++it)
            elements.append(QJsonObject{{"pin", it.key().toLower()}, {"userUri", it.value()}});
        deliver(QString(R"({"listElements":{"type":"pinToUser","cookie":"%1"}})").arg(cookie));
        deliver(QString(R"({"listChunk":{"type":"pinToUser","elements":%1,"last":true}})").arg(compact(elements)));
        iface::testing::turnLoop();
    }
    static wm::rillwork::Dialog* openDialog() {
        for (wm::rillwork::AbstractDialog* dialog : wm::rillwork::AbstractDialog::openSheets())
            if (auto* d = qobject_cast<wm::rillwork::Dialog*>(dialog)) return d;
        return nullptr;
    }
    QString toast() const { return m_context->currentToast() ? m_context->currentToast()->body() : QString(); }
    static QJsonObject only(const QStringList& sent, const char* kind) {
        EXPECT_EQ(sent.size(), 1) << qPrintable(sent.join('\n'));
        EXPECT_EQ(test::ContactsUiTest::kind(sent.value(0)), kind);
        return body(sent.value(0));
    }

    QSharedPointer<ActivityContext> m_context = QSharedPointer<ActivityContext>::create();
    QScopedPointer<ComposeInviteActivity> m_activity;
    int m_finished = 0;
};

TEST_F(ComposeInviteActivityTest, APresetPinIsTheOnlyRecipientAndCanBeSentAtOnce) {
    open("2a3b4c5d");
    ASSERT_EQ(m_activity->tokenEntry()->tokens().size(), 1);
    EXPECT_EQ(m_activity->tokenEntry()->tokens().first()->title(), "PIN: 2A3B4C5D");
    EXPECT_FALSE(m_activity->tokenEntry()->isEditable());
    EXPECT_TRUE(sendEnabled());
    EXPECT_EQ(m_activity->page()->actionCount(), 0) << "no NFC and no barcode";
    EXPECT_EQ(find<SmartTextArea>("message")->text(), "I'd like to invite you to chat over Wintermoss Vazozizur.");
    auto* category = find<wm::rillwork::DropDown>("category");
    ASSERT_EQ(category->count(), 2);
    EXPECT_EQ(category->at(0)->text(), "Contacts") << "the default category first";
    EXPECT_EQ(category->selectedIndex(), 0);
    category->setSelectedIndex(1);

    send();
    answerPins({{st_ann, "u:a"}});
    const QJsonObject invitation = only(requests(), "contactInvitation");
    EXPECT_EQ(invitation["pin"].toString(), st_ann);
    EXPECT_EQ(invitation["greeting"].toString(), "I'd like to invite you to chat over Wintermoss Vazozizur.");
    EXPECT_EQ(invitation["categoryId"].toInt(), 4);
    EXPECT_FALSE(invitation.contains("securityAnswer"));
    EXPECT_EQ(toast(), "Invitation sent");
    EXPECT_EQ(m_context->currentToast()->position(), 2);
    EXPECT_EQ(m_finished, 1);
}

TEST_F(ComposeInviteActivityTest, TheSecurityAnswerIsRequiredAndSentTrimmedWithTheQuestionAsTyped) {
    m_services->pavServices()->optionsManager()->setValue("showSecurityQuestionOnInvites", true);
    open();
    EXPECT_FALSE(sendEnabled()) << "no recipient";
    addTyped("2a3b4c5d");
    EXPECT_TRUE(sendEnabled()) << "no question chosen";
    find<wm::rillwork::DropDown>("securityDropDown")->setSelectedIndex(3);
    EXPECT_FALSE(sendEnabled());
    type("answerField", "  ");
    EXPECT_FALSE(sendEnabled()) << "a blank answer";
    EXPECT_EQ(find<SmartTextArea>("answerField")->hintText(), "This field cannot be left blank");
    type("answerField", " blue ");
    EXPECT_FALSE(sendEnabled()) << "no own question yet";
    type("questionField", " Favourite colour? ");
    EXPECT_TRUE(sendEnabled());
    EXPECT_EQ(find<SmartTextArea>("answerField")->hintText(), "Enter a response");

    send();
    answerPins({});
    const QJsonObject invitation = only(requests(), "contactInvitation");
    EXPECT_EQ(invitation["securityAnswer"].toString(), "blue");
    EXPECT_EQ(invitation["securityQuestion"].toString(), " Favourite colour? ");
    EXPECT_EQ(m_finished, 1);
}

TEST_F(ComposeInviteActivityTest, APredefinedQuestionIsTheLabelsText) {
    m_services->pavServices()->optionsManager()->setValue("showSecurityQuestionOnInvites", true);
    open("2a3b4c5d");
    find<wm::rillwork::DropDown>("securityDropDown")->setSelectedIndex(1);
    EXPECT_FALSE(sendEnabled());
    type("answerField", "the park");
    EXPECT_TRUE(sendEnabled());
    send();
    answerPins({});
    const QJsonObject invitation = only(requests(), "contactInvitation");
    EXPECT_EQ(invitation["securityQuestion"].toString(), find<wm::rillwork::Label>("questionLabel")->text());
    EXPECT_EQ(invitation["securityAnswer"].toString(), "the park");
}

TEST_F(ComposeInviteActivityTest, APhoneNumberOpensTheTextComposerAndLeavesTheRecipients) {
    open();
    addTyped("5551234");
    EXPECT_TRUE(m_activity->tokenEntry()->tokens().isEmpty());
    EXPECT_FALSE(sendEnabled());
    const QList<wm::system::InvokeRequest> invoked = wm::system::InvokeManager::invocations();
    ASSERT_EQ(invoked.size(), 1);
    EXPECT_EQ(invoked[0].action(), "wm.action.COMPOSE");
    EXPECT_EQ(invoked[0].mimeType(), "application/text_messaging");
    const QVariantMap sms = wm::PpsObject::decode(invoked[0].data());
    EXPECT_EQ(sms["to"].toList(), QVariantList{"5551234"});
    const QString body = sms["body"].toString();
    EXPECT_TRUE(body.startsWith("Click this PIN to invite me to PAV.\npin:")) << qPrintable(body);
    EXPECT_FALSE(body.section('\n', 1, 1).contains("0x")) << qPrintable(body);
    EXPECT_TRUE(body.section('\n', 2).contains("example.invalid")) << qPrintable(body);
    EXPECT_TRUE(requests().isEmpty());
}

TEST_F(ComposeInviteActivityTest, ABlockedPinAsksFirstCancelSendsNothingContinueUnblocksAndSends) {
    uriList("ignore", {"u:b"});
    for (const bool proceed : {false, true}) {
        SCOPED_TRACE(proceed ? "continue" : "cancel");
        open();
        addTyped(st_ann);
        addTyped(st_bob);
        send();
        if (!proceed) answerPins({{st_ann, "u:a"}, {st_bob, "u:b"}});
        wm::rillwork::Dialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->property("dialogTitle").toString(), "Contact is Blocked");
        EXPECT_EQ(dialog->findChild<wm::rillwork::Label*>("dialogTextLabel")->text(),
                  "If you continue, the contact 1A2B3C4D will be removed from your blocked list and invited to PAV.");
        EXPECT_FALSE(sendEnabled());
        dialog->findChild<wm::rillwork::Button*>(proceed ? "actionButton" : "cancelButton")->click();
        iface::testing::turnLoop();
        const QStringList sent = requests();
        if (!proceed) {
            EXPECT_TRUE(sent.isEmpty()) << qPrintable(sent.join('\n'));
            EXPECT_TRUE(sendEnabled());
            EXPECT_EQ(m_finished, 0);
            continue;
        }
        ASSERT_EQ(sent.size(), 3) << qPrintable(sent.join('\n'));
        EXPECT_EQ(kind(sent[0]), "requestListRemove");
        EXPECT_EQ(body(sent[0])["elements"].toArray().first().toObject()["uri"].toString(), "u:b");
        EXPECT_EQ(body(sent[1])["pin"].toString(), st_ann);
        EXPECT_EQ(body(sent[2])["pin"].toString(), st_bob);
        EXPECT_EQ(m_finished, 1);
    }
}

TEST_F(ComposeInviteActivityTest, AnEmailRecipientWithoutAnAccountOpensTheSettingsAndSendsNothing) {
    open();
    addTyped("Ann@Example.com");
    send();
    ASSERT_EQ(wm::system::InvokeManager::invocations().size(), 1);
    EXPECT_EQ(wm::system::InvokeManager::invocations()[0].uri(), QUrl("settings://pim/createAccount"));
    EXPECT_TRUE(requests().isEmpty());
    EXPECT_TRUE(sendEnabled());
    EXPECT_EQ(m_finished, 0);

    AccountService::setAccounts({Account(7, {7}, {{"email_address", "me@example.org"}})});
    send();
    const QJsonObject invitation = only(requests(), "contactEmailInvitation");
    EXPECT_EQ(invitation["accountId"].toInt(), 7);
    EXPECT_EQ(invitation["localAddress"].toString(), "me@example.org");
    EXPECT_EQ(invitation["remoteAddress"].toString(), "Ann@Example.com");
    EXPECT_TRUE(invitation["subject"].toString().startsWith("Wintermoss Vazozizur Add Request from "));
    EXPECT_TRUE(invitation["greeting"].toString().startsWith(
        "I'd like to invite you to chat over Wintermoss Vazozizur.\n-------o-------\nIf you don't"));
    EXPECT_EQ(m_finished, 1);
}

TEST_F(ComposeInviteActivityTest, APinTypedAndEnteredIsInvitedAsAPickedOneIs) {
    open();
    m_activity->tokenEntry()->typeQuery("2a3b4c5d");
    ASSERT_TRUE(m_activity->tokenEntry()->confirm());
    ASSERT_EQ(m_activity->tokenEntry()->tokens().size(), 1);
    EXPECT_EQ(m_activity->tokenEntry()->tokens().first()->title(), "PIN: 2A3B4C5D");
    EXPECT_TRUE(sendEnabled());
    send();
    answerPins({{st_ann, "u:a"}});
    EXPECT_EQ(only(requests(), "contactInvitation")["pin"].toString(), st_ann);
    EXPECT_EQ(toast(), "Invitation sent");
    EXPECT_EQ(m_finished, 1);
}

TEST_F(ComposeInviteActivityTest, ARecipientOfNoKnownTypeLeavesSendOff) {
    open("someone");
    ASSERT_EQ(m_activity->tokenEntry()->tokens().size(), 1);
    EXPECT_FALSE(sendEnabled()) << "it would invite nobody";
    send();
    EXPECT_TRUE(requests().isEmpty());
    EXPECT_EQ(m_finished, 0);
}

TEST_F(ComposeInviteActivityTest, APickedDeviceContactIsAddedOnce) {
    open();
    emit m_activity->contactPicker()->contactSelected(3, "ann@example.com", "Ann", "file:///ann.png");
    emit m_activity->contactPicker()->contactSelected(0, "2a3b4c5d", "Ann", "");
    emit m_activity->contactPicker()->contactSelected(3, "ann@example.com", "Ann again", "");
    const auto tokens = m_activity->tokenEntry()->tokens();
    ASSERT_EQ(tokens.size(), 2);
    EXPECT_EQ(tokens[0]->description(), "Email: ann@example.com");
    EXPECT_EQ(tokens[0]->imageSource(), QUrl("file:///ann.png"));
    EXPECT_EQ(tokens[1]->miscellaneous().toMap(), QVariantMap({{"type", "pin"}, {"value", "2a3b4c5d"}}));
    EXPECT_TRUE(sendEnabled());
}

TEST_F(ComposeInviteActivityTest, AScannedContactCodeInvitesWithItsHashOtherTextsAreIgnored) {
    open();
    m_activity->onBarCodeScanned("tuq:2a3b4c5d1f2e3d4c2a3b4c5d");
    m_activity->onBarCodeScanned("pav:2a3b4c5d1f2e3d4c");
    EXPECT_TRUE(requests().isEmpty());
    EXPECT_EQ(m_finished, 0);
    find<wm::rillwork::ActionItem>("barcodeAction")->trigger();
    EXPECT_EQ(m_activity->page()->actionCount(), 0);
    wm::rillwork::multimedia::BarcodeDetector* detector = nullptr;
    for (wm::rillwork::AbstractDialog* dialog : wm::rillwork::AbstractDialog::openSheets())
        if (auto* sheet = qobject_cast<wm::rillwork::Sheet*>(dialog))
            if (sheet->content())
                detector = sheet->content()->findChild<wm::rillwork::multimedia::BarcodeDetector*>("scanner");
    ASSERT_NE(detector, nullptr);
    detector->detect("pav:2a3b4c5d1f2e3d4c2A3B4C5D");
    detector->detect("pav:2a3b4c5d1f2e3d4c2A3B4C5D");
    iface::testing::turnLoop();
    const QJsonObject invitation = only(requests(), "contactInvitation");
    EXPECT_TRUE(invitation["greeting"].toString().startsWith("pav:1f2e3d4c2a3b4c5d"));
    EXPECT_EQ(invitation["pin"].toString().toUpper(), "2A3B4C5D");
    EXPECT_EQ(toast(), "Invitation sent");
    EXPECT_EQ(m_context->currentToast()->position(), 1);
    EXPECT_EQ(m_finished, 1);
}

TEST_F(ComposeInviteActivityTest, WithNfcOffNoClosesThePageAndYesTurnsItOnUntilTheTapIsReported) {
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        wm::system::NfcFake::reset();
        m_finished = 0;
        open();
        find<wm::rillwork::ActionItem>("nfcAction")->trigger();
        EXPECT_EQ(m_activity->mode(), 2);
        EXPECT_EQ(find<wm::rillwork::TitleBar>("titleBar")->title(), "Tap to Invite");
        EXPECT_EQ(find<wm::rillwork::TitleBar>("titleBar")->acceptAction(), nullptr);
        EXPECT_EQ(m_activity->page()->actionCount(), 0);
        EXPECT_EQ(m_activity->page()->content()->objectName(), "nfcTapSheet");
        wm::rillwork::Dialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->property("dialogTitle").toString(), "NFC radio is Off");
        EXPECT_EQ(dialog->property("labelText").toString(), "Do you want to turn on the NFC?");
        dialog->findChild<wm::rillwork::Button*>(yes ? "actionButton" : "cancelButton")->click();
        if (yes) {
            EXPECT_TRUE(wm::system::NfcFake::calls().contains("nfc_set_setting 0 true"));
            EXPECT_EQ(m_finished, 0);
            emit m_services->pavServices()->nfcManager()->nfcInvitationStatus(false);
            EXPECT_EQ(m_finished, 0);
            emit m_services->pavServices()->nfcManager()->nfcInvitationStatus(true);
        }
        EXPECT_EQ(m_finished, 1);
        iface::testing::turnLoop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ComposeInviteActivityTest, TheSheetGoesAfterClosingOnlyWhenMarkedSent) {
    for (const bool sent : {false, true}) {
        SCOPED_TRACE(sent);
        QPointer<ComposeInvite> sheet = new ComposeInvite(m_services, m_context, {}, "2a3b4c5d", "Ann");
        EXPECT_TRUE(sheet->isOpened());
        EXPECT_FALSE(sheet->peekEnabled());
        ASSERT_NE(sheet->activity(), nullptr);
        EXPECT_EQ(sheet->content(), sheet->activity()->page());
        EXPECT_EQ(sheet->activity()->tokenEntry()->tokens().first()->title(), "Ann");
        if (sent) sheet->setSent();
        sheet->activity()->page()->findChild<wm::rillwork::ActionItem*>("cancelAction")->trigger();
        EXPECT_FALSE(sheet->isOpened());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(sheet.isNull(), sent);
        delete sheet.data();
    }
}

}  // namespace
}  // namespace pavui
