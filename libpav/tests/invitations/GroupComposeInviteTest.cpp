// The group invitation composer on a scripted core and groups service: the sheet's texts, tokens
// and Send rule, one invitation per token with the security question rules and the e-mail
// account, picked contacts, and the barcode invitation with its cookie-matched answer.
#include "ContactsUiSupport.h"
#include "NavigationSupport.h"

#include "pav/GroupManager.h"
#include "pav/OptionsManager.h"
#include "pav/PAVServices.h"
#include "pavui/ActivityContext.h"
#include "pavui/PimContactPickerSheet.h"
#include "pavui/SmartTextField.h"
#include "pavui/invitations/GroupComposeInvite.h"
#include "platform/pim/account/AccountService.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/multimedia/Camera.h"
#include "platform/system/InvokeManager.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QScopedPointer>

namespace pavui {
namespace {

using wm::pim::account::Account;
using wm::pim::account::AccountService;

const char* const st_group = "tuqpim://group/1";

class GroupComposeInviteTest : public test::ContactsUiTest {
protected:
    void SetUp() override {
        ContactsUiTest::SetUp();
        AccountService::setAccounts({});
        m_groups = m_services->pavServices()->groupManager()->groups();
        deliverToGroups(R"({"listAll":{"type":"group"}})");
        deliverToGroups(
            R"({"listChunk":{"type":"group","last":true,"elements":[{"uri":"tuqpim://group/1","name":"Hikers <b>"}]}})");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return m_services->pavServices()->groupManager()->group(st_group).name() == "Hikers <b>"; }, 5000));
    }
    void releaseHeld() override {
        ContactsUiTest::releaseHeld();
        m_invite.reset();
        for (wm::rillwork::AbstractDialog* open : wm::rillwork::AbstractDialog::openSheets()) open->close();
        pavtest::turnAndDelete();
        m_groups.reset();
        m_context.reset();
        AccountService::setAccounts({});
    }
    void open(const QString& groupUri = st_group) {
        m_invite.reset(new GroupComposeInvite(m_services, m_context, groupUri, {}));
        ASSERT_NE(m_invite->sheet(), nullptr);
        iface::testing::turnLoop();
        groupRequests();
    }
    template <class T = QObject>
    T* find(const char* name) const {
        return m_invite->sheet()->findChild<T*>(QLatin1String(name));
    }
    bool visible(const char* name) const { return find(name) && find(name)->property("visible").toBool(); }
    bool sendEnabled() const { return find<wm::rillwork::ActionItem>("sendAction")->isEnabled(); }
    void send() {
        find<wm::rillwork::ActionItem>("sendAction")->trigger();
        iface::testing::turnLoop();
    }
    void addTyped(const QString& text) {
        m_invite->tokenEntry()->typeQuery(text);
        ASSERT_TRUE(m_invite->tokenEntry()->pick(0)) << qPrintable(text);
    }
    void type(const char* field, const QString& text) {
        find<SmartTextField>(field)->textField()->type(text);
        find<SmartTextField>(field)->textField()->submit();
        iface::testing::turnLoop();
    }
    void showQuestions() {
        m_services->pavServices()->optionsManager()->setValue("showSecurityQuestionOnInvites", true);
        iface::testing::turnLoop();
    }
    // Each "groupMemberInvite" sent since the last call.
    QList<QJsonObject> invites() {
        QList<QJsonObject> out;
        for (const QString& request : groupRequests()) {
            EXPECT_EQ(kind(request), "groupMemberInvite") << qPrintable(request);
            out << body(request);
        }
        return out;
    }
    static QString lastFieldToast() {
        const QList<wm::system::SystemToast*> shown = wm::system::SystemToast::shownToasts();
        return shown.isEmpty() ? QString() : shown.last()->body();
    }
    QString toast() const { return m_context->currentToast() ? m_context->currentToast()->body() : QString(); }
    wm::rillwork::multimedia::BarcodeDetector* scanner() const {
        for (wm::rillwork::AbstractDialog* dialog : wm::rillwork::AbstractDialog::openSheets())
            if (auto* sheet = qobject_cast<wm::rillwork::Sheet*>(dialog))
                if (sheet->content())
                    if (auto* detector =
                            sheet->content()->findChild<wm::rillwork::multimedia::BarcodeDetector*>("scanner"))
                        return detector;
        return nullptr;
    }

    pav::GroupManager::GroupList::Handle m_groups;
    SpActivityContext m_context{new ActivityContext};
    QScopedPointer<GroupComposeInvite> m_invite;
};

TEST_F(GroupComposeInviteTest, OpensWithTheGroupsInvitationTextAndSendsOneInvitationPerToken) {
    open();
    EXPECT_TRUE(m_invite->sheet()->isOpened());
    EXPECT_FALSE(m_invite->sheet()->peekEnabled());
    EXPECT_EQ(find<wm::rillwork::TitleBar>("titleBar")->title(), "Invite");
    auto* message = find<wm::rillwork::Label>("message");
    EXPECT_EQ(message->text(), "I'd like to invite you to join my group called \"Hikers <b>\".");
    EXPECT_EQ(message->textFormat(), int(wm::rillwork::TextFormat::Plain));
    EXPECT_FALSE(visible("horizontalLineAfterMessage"));
    EXPECT_FALSE(visible("securityQuestionContainer"));
    EXPECT_FALSE(visible("distributionListWarning"));
    EXPECT_TRUE(m_invite->tokenEntry()->isCompletionThreadingActive());
    EXPECT_EQ(m_invite->tokenEntry()->focusPolicy(), 6);
    EXPECT_FALSE(sendEnabled());

    addTyped("2a3b4c5d");
    ASSERT_TRUE(m_invite->tokenEntry()->confirm("1f2e3d4c"));
    EXPECT_TRUE(sendEnabled());
    EXPECT_FALSE(visible("distributionListWarning"));
    send();
    const QList<QJsonObject> sent = invites();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0]["groupUri"].toString(), st_group);
    EXPECT_EQ(sent[0]["invitee"].toString(), "pavpim://user/pin/2A3B4C5D");
    EXPECT_EQ(sent[0]["message"].toString(), "I'd like to invite you to join my group called \"Hikers <b>\".");
    EXPECT_FALSE(sent[0].contains("securityQuestion"));
    EXPECT_FALSE(sent[0].contains("autoAcceptHash"));
    EXPECT_EQ(sent[1]["invitee"].toString(), "pavpim://user/pin/1F2E3D4C")
        << "a committed PIN is sent like a typed one";
    EXPECT_FALSE(m_invite->sheet()->isOpened());
    EXPECT_TRUE(m_invite->tokenEntry()->tokens().isEmpty()) << "a closed sheet empties its tokens";
}

TEST_F(GroupComposeInviteTest, TheSendActionAndTheEmailWarningFollowTheTokens) {
    open();
    addTyped("ann@example.com");
    EXPECT_TRUE(visible("distributionListWarning"));
    EXPECT_TRUE(sendEnabled());
    addTyped("2a3b4c5d");
    m_invite->tokenEntry()->removeToken(m_invite->tokenEntry()->tokens().first());
    EXPECT_FALSE(visible("distributionListWarning"));
    EXPECT_TRUE(sendEnabled());
    m_invite->tokenEntry()->removeToken(m_invite->tokenEntry()->tokens().first());
    EXPECT_FALSE(sendEnabled());
}

TEST_F(GroupComposeInviteTest, AnEmailInviteeNeedsTheDefaultAccount) {
    open();
    addTyped("Ann@Example.com");
    addTyped("2a3b4c5d");
    send();
    ASSERT_EQ(wm::system::InvokeManager::invocations().size(), 1);
    EXPECT_EQ(wm::system::InvokeManager::invocations()[0].uri(), QUrl("settings://pim/createAccount"));
    EXPECT_TRUE(invites().isEmpty());
    EXPECT_TRUE(m_invite->sheet()->isOpened());
    EXPECT_EQ(m_invite->tokenEntry()->tokens().size(), 2);

    AccountService::setAccounts({Account(7, {7}, {{"email_address", "me@example.org"}})});
    send();
    const QList<QJsonObject> sent = invites();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0]["invitee"].toString(), "pavpim://user/email/Ann@Example.com");
    EXPECT_EQ(sent[0]["emailAccountId"].toString(), "7");
    EXPECT_TRUE(sent[0].contains("localizedEmailInvitationMessage"));
    EXPECT_FALSE(sent[0].contains("message"));
    EXPECT_EQ(sent[1]["invitee"].toString(), "pavpim://user/pin/2A3B4C5D");
    EXPECT_FALSE(sent[1].contains("emailAccountId"));
    EXPECT_TRUE(sent[1].contains("message"));
    EXPECT_FALSE(m_invite->sheet()->isOpened());
}

TEST_F(GroupComposeInviteTest, TheSecurityQuestionRules) {
    struct Case {
        const char* name;
        bool shown;
        int index;
        const char* question;
        const char* answer;
        const char* fieldToast;
        const char* sentQuestion;
    };
    const Case cases[] = {
        {"hidden: nothing of the fields is sent", false, 3, "Where?", "Rome", "", ""},
        {"none chosen", true, 0, "", "", "", ""},
        {"a short answer", true, 1, "", "ab", "Answer must be at least 3 characters", nullptr},
        {"a preset question", true, 1, "", "abc", "", "Where did we meet?"},
        {"an empty own question", true, 3, "", "Rome", "Question must be at least 1 character", nullptr},
        {"an own question", true, 3, "Where?", "Rome", "", "Where?"},
    };
    iface::testing::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_services->pavServices()->optionsManager()->setValue("showSecurityQuestionOnInvites", c.shown);
        open();
        EXPECT_EQ(visible("securityQuestionContainer"), c.shown);
        EXPECT_EQ(find<SmartTextField>("securityQuestion")->hintText(), "Enter a question");
        EXPECT_EQ(find<SmartTextField>("securityAnswer")->hintText(), "Enter a response");
        find<wm::rillwork::DropDown>("securityDropDown")->setSelectedIndex(c.index);
        type("securityQuestion", c.question);
        type("securityAnswer", c.answer);
        addTyped("2a3b4c5d");
        const int toasts = wm::system::SystemToast::shownToasts().size();
        send();
        const QList<QJsonObject> sent = invites();
        if (!c.sentQuestion) {
            EXPECT_TRUE(sent.isEmpty());
            EXPECT_EQ(lastFieldToast(), c.fieldToast);
            EXPECT_TRUE(m_invite->sheet()->isOpened());
            continue;
        }
        EXPECT_EQ(wm::system::SystemToast::shownToasts().size(), toasts);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0]["securityQuestion"].toString(), c.sentQuestion);
        EXPECT_EQ(sent[0]["securityAnswer"].toString(), *c.sentQuestion ? c.answer : "");
    }
    for (const QString& line : log.lines) EXPECT_FALSE(line.contains("Rome")) << "the answer is never logged";
}

TEST_F(GroupComposeInviteTest, APickedContactIsAddedOnce) {
    open();
    emit m_invite->contactPicker()->contactSelected(3, "ann@example.com", "Ann", "file:///ann.png");
    emit m_invite->contactPicker()->contactSelected(0, "2A3B4C5D", "Ann", "");
    emit m_invite->contactPicker()->contactSelected(3, "ann@example.com", "Ann again", "");
    const auto tokens = m_invite->tokenEntry()->tokens();
    ASSERT_EQ(tokens.size(), 2);
    EXPECT_EQ(tokens[0]->title(), "Ann");
    EXPECT_EQ(tokens[0]->description(), "Email: ann@example.com");
    EXPECT_EQ(tokens[0]->imageSource(), QUrl("file:///ann.png"));
    EXPECT_EQ(tokens[1]->description(), "PIN: 2A3B4C5D");
    EXPECT_EQ(tokens[1]->miscellaneous().toMap(), QVariantMap({{"type", "pin"}, {"value", "2A3B4C5D"}}));
    EXPECT_TRUE(visible("distributionListWarning"));
    m_invite->tokenEntry()->typeQuery("2a3b4c5d");
    EXPECT_FALSE(m_invite->tokenEntry()->pick(0)) << "the picked PIN is not offered again";
}

TEST_F(GroupComposeInviteTest, AScannedContactCodeInvitesItsOwnerAndOnlyTheMatchingAnswerIsShown) {
    open();
    find<wm::rillwork::ActionItem>("barcodeAction")->trigger();
    EXPECT_EQ(find<wm::rillwork::Page>("page")->actionCount(), 0);
    ASSERT_NE(scanner(), nullptr);
    scanner()->detect("pav:2a3b4c5d1f2e3d4c2a3b4c5d");
    iface::testing::turnLoop();
    EXPECT_FALSE(m_invite->sheet()->isOpened());
    const QList<QJsonObject> sent = invites();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0]["invitee"].toString(), "pavpim://user/pin/2A3B4C5D");
    EXPECT_EQ(sent[0]["autoAcceptHash"].toString(), "pav:2a3b4c5d1f2e3d4c2a3b4c5d");
    const QString cookie = sent[0]["cookie"].toString();
    EXPECT_FALSE(cookie.isEmpty());
    EXPECT_EQ(cookie, m_invite->cookie());

    deliverToGroups(
        QString(R"({"groupQRCodeScannedResponse":{"cookie":"x%1","status":"AttemptingToJoin"}})").arg(cookie));
    iface::testing::turnLoop();
    EXPECT_EQ(toast(), "");
    EXPECT_EQ(m_invite->cookie(), cookie) << "another cookie leaves the invitation waiting";
    deliverToGroups(
        QString(R"({"groupQRCodeScannedResponse":{"cookie":"%1","status":"AttemptingToJoin"}})").arg(cookie));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toast().isEmpty(); }, 5000));
    EXPECT_EQ(toast(), "Invitation sent");
    EXPECT_EQ(m_context->currentToast()->position(), 1);
    EXPECT_TRUE(m_invite->cookie().isEmpty());
}

TEST_F(GroupComposeInviteTest, BarcodeAnswersAndCodesOfOtherKinds) {
    const struct {
        const char* code;
        const char* status;
        const char* toast;
    } cases[] = {
        {"pav:1f2e3d4c", "AlreadyAMember", "Already a member"},
        {"pav:1f2e3d4c", "Busy", ""},
        {"tuq:2a3b4c5d", "", "Must be a PAV QR code"},
        {"PAV:2a3b4c5d", "", "Must be a PAV QR code"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        m_context.reset(new ActivityContext);
        open();
        find<wm::rillwork::ActionItem>("barcodeAction")->trigger();
        ASSERT_NE(scanner(), nullptr);
        scanner()->detect(c.code);
        iface::testing::turnLoop();
        EXPECT_FALSE(m_invite->sheet()->isOpened());
        const QList<QJsonObject> sent = invites();
        if (*c.status) {
            ASSERT_EQ(sent.size(), 1);
            EXPECT_EQ(sent[0]["invitee"].toString(), "pavpim://user/pin/1F2E3D4C");
            deliverToGroups(QString(R"({"groupQRCodeScannedResponse":{"cookie":"%1","status":"%2"}})")
                                .arg(m_invite->cookie(), c.status));
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_invite->cookie().isEmpty(); }, 5000));
        } else {
            EXPECT_TRUE(sent.isEmpty());
        }
        EXPECT_EQ(toast(), c.toast);
    }
}

TEST_F(GroupComposeInviteTest, WithoutAGroupNothingIsSentButTheSheetCloses) {
    open("");
    addTyped("2a3b4c5d");
    send();
    EXPECT_TRUE(invites().isEmpty());
    EXPECT_FALSE(m_invite->sheet()->isOpened());
}

TEST_F(GroupComposeInviteTest, CloseClosesTheSheetAndTellsTheReceiver) {
    QPointer<QObject> receiver(new QObject);
    m_invite.reset(new GroupComposeInvite(m_services, m_context, st_group, {receiver.data(), &QObject::deleteLater}));
    m_invite->close();
    pavtest::turnAndDelete();
    EXPECT_FALSE(m_invite->sheet()->isOpened());
    EXPECT_TRUE(receiver.isNull());
}

}  // namespace
}  // namespace pavui
