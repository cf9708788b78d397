// The invitation dialogs on a scripted core: each dialog's request read back as JSON on the core's or
// the groups pipe, the caller's slot running after the dialog's own, the dialog closed and its object
// gone; the answer button following the typed text; the default channel message after a language
// change; the toasts of the delete dialogs.
#include "ContactsUiSupport.h"
#include "TranslationFile.h"

#include "pav/ChannelManager.h"
#include "pav/GroupManager.h"
#include "pav/PAVServices.h"
#include "pav/PendingGroupInvitation.h"
#include "pav/RequestManager.h"
#include "pav/SocialPlatformManager.h"
#include "pav/TpaDownloadInvitation.h"
#include "pavui/ActivityContext.h"
#include "pavui/SmartTextArea.h"
#include "pavui/invitations/InvitationDialogs.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/TextControls.h"
#include "platform/sysroot/sysroot.h"
#include "platform/system/LocaleHandler.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>

#include <functional>

namespace pavui {
namespace {

using wm::rillwork::Dialog;

// Notes, when its slot runs, whether the dialog was already closed by its own handler.
class Receiver : public QObject {
    Q_OBJECT
public:
    QPointer<Dialog> dialog;
    QStringList calls;
public slots:
    void confirmed() { calls << (dialog && dialog->isOpened() ? "open" : "closed"); }
};

class InvitationDialogsTest : public test::ContactsUiTest {
protected:
    void SetUp() override {
        ContactsUiTest::SetUp();
        users({user("u:a", "Ann", "aa01")});
        m_pending = pav().requestManager()->pendingContactList();
        deliver(R"({"listAll":{"type":"pendingContact"}})");
        deliver(R"({"listChunk":{"type":"pendingContact","elements":[)"
                R"({"id":"7","userUri":"u:a","incoming":true,"status":"New","securityQuestion":"Colour?"}],)"
                R"("last":true}})");
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_pending->size() == 1; }, 5000));
        requests();
        groupRequests();
    }
    void releaseHeld() override {
        ContactsUiTest::releaseHeld();
        m_pending.reset();
        m_context.reset();
    }
    pav::PAVServices& pav() { return *m_services->pavServices(); }

    // The dialog just opened.
    static Dialog* opened() {
        const QList<wm::rillwork::AbstractDialog*> open = wm::rillwork::AbstractDialog::openSheets();
        return open.isEmpty() ? nullptr : qobject_cast<Dialog*>(open.last());
    }
    static SmartTextArea* field(Dialog* d, const char* name) { return d->findChild<SmartTextArea*>(name); }
    static void setCheck(Dialog* d, const char* name, bool on) {
        auto* box = d->findChild<wm::rillwork::CheckBox*>(name);
        ASSERT_NE(box, nullptr) << name;
        box->setChecked(on);
    }
    static void deleteLaterNow() {
        iface::testing::turnLoop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static pav::PendingGroupInvitation groupInvitation() {
        return pav::PendingGroupInvitation("Hikers", "gi9", "Bo <b>", "u:b", "", "hi", 5, "Peak?", true, "New");
    }

    pav::RequestManager::List::Handle m_pending;
    QSharedPointer<ActivityContext> m_context = QSharedPointer<ActivityContext>::create();
};

TEST_F(InvitationDialogsTest, EachDialogSendsItsRequestThenTheCallerIsToldAndTheDialogEnds) {
    const pav::TpaDownloadInvitation download("tpa://app/1", "New", "d1", "u:a", "5", false);
    using Open = std::function<void(const ReceiverSlot<>&)>;
    using Fill = std::function<void(Dialog*)>;
    const Fill nothing = [](Dialog*) {};
    const auto answer = [](const char* text) {
        return [text](Dialog* d) { field(d, "answer")->textArea()->type(text); };
    };
    const auto checks = [](std::vector<std::pair<const char*, bool>> boxes) {
        return [boxes](Dialog* d) {
            for (const auto& [name, on] : boxes) setCheck(d, name, on);
        };
    };
    const Open deleteContact = [&](const ReceiverSlot<>& r) {
        InvitationDialogs::showDeleteOutgoingPendingContactDialog(pav().requestManager(), m_context,
                                                                  "pavpim://invitationid/7", r);
    };
    const Open deleteGroup = [&](const ReceiverSlot<>& r) {
        InvitationDialogs::showDeleteSentGroupInvitationDialog(pav().groupManager(), m_context, "sg3", r);
    };
    const Open ignoreGroup = [&](const ReceiverSlot<>& r) {
        InvitationDialogs::showIgnoreGroupInvitationDialog(pav().groupManager()->groupInvitationManager(),
                                                           groupInvitation(), r);
    };
    const Open channel = [&](const ReceiverSlot<>& r) {
        InvitationDialogs::showChannelInvitationDialog(pav().channelManager(), {"u:a", "u:c"}, "channel://1", r);
    };
    const Open ignoreDownload = [&](const ReceiverSlot<>& r) {
        InvitationDialogs::showDownloadInviteIgnoreDialog(pav().contactManager(), pav().socialPlatformManager(),
                                                          download, r);
    };
    const Open groupAnswer = [&](const ReceiverSlot<>& r) {
        InvitationDialogs::showGroupSecurityQuestionDialog(pav().groupManager()->groupInvitationManager(),
                                                           groupInvitation(), r);
    };
    const auto contactAnswer = [&](int category) -> Open {
        return [&, category](const ReceiverSlot<>& r) {
            InvitationDialogs::showSecurityQuestionDialog(pav().requestManager(), "pavpim://invitationid/7", r,
                                                          category);
        };
    };
    const Open ignoreContact = [&](const ReceiverSlot<>& r) {
        InvitationDialogs::showIgnoreInvitationDialog(pav().contactManager(), pav().requestManager(),
                                                      "pavpim://invitationid/7", "u:a", r);
    };

    const struct {
        const char* name;
        Open open;
        Fill fill;
        bool groups;  // sent on the groups pipe
        const char* request;
    } cases[] = {
        {"delete sent contact invitation", deleteContact, nothing, false,
         R"({"contactInvitationDelete":{"id":"7","ignore":false,"sendResponse":false}})"},
        {"delete sent group invitation", deleteGroup, nothing, true,
         R"({"groupInvitationSentRemove":{"invitationId":"sg3"}})"},
        {"ignore group invitation silently", ignoreGroup, nothing, true,
         R"({"groupInvitationResponse":{"invitationId":"gi9","responseType":"DeclineDontSendResponse"}})"},
        {"ignore group invitation with a notice", ignoreGroup, checks({{"sendDeclineCheckBox", true}}), true,
         R"({"groupInvitationResponse":{"invitationId":"gi9","responseType":"DeclineSendResponse"}})"},
        {"channel invitation, default message", channel, nothing, false,
         R"({"channelInvitationSend":{"channelUri":"channel://1",)"
         R"("inviteMessage":"I would like to invite you to my PAV Channel","to":["u:a","u:c"]}})"},
        {"channel invitation, blank message", channel, [](Dialog* d) { field(d, "message")->textArea()->type("   "); },
         false, R"({"channelInvitationSend":{"channelUri":"channel://1","to":["u:a","u:c"]}})"},
        {"download ignore, no box", ignoreDownload, nothing, false, R"({"tpaDownloadDecline":{"id":"d1"}})"},
        {"download ignore, contact", ignoreDownload, checks({{"blockContactCheckBox", true}}), false,
         R"({"tpaDownloadDecline":{"id":"d1","ignoreContact":true}})"},
        {"download ignore, application", ignoreDownload, checks({{"blockAppCheckBox", true}}), false,
         R"({"tpaDownloadDecline":{"id":"d1","ignoreApplication":true}})"},
        {"download ignore, both", ignoreDownload, checks({{"blockContactCheckBox", true}, {"blockAppCheckBox", true}}),
         false, R"({"tpaDownloadDecline":{"id":"d1","ignoreApplication":true,"ignoreContact":true}})"},
        {"group answer as typed", groupAnswer, answer(" blue "), true,
         R"({"groupInvitationResponse":{"invitationId":"gi9","responseType":"Accept","securityResponse":" blue "}})"},
        {"contact answer trimmed, no category", contactAnswer(-1), answer(" blue "), false,
         R"({"contactInvitationAccept":{"id":"7","securityAnswer":"blue"}})"},
        {"contact answer in category 3", contactAnswer(3), answer("red"), false,
         R"({"contactInvitationAccept":{"categoryId":3,"id":"7","securityAnswer":"red"}})"},
        {"contact blank answer left out", contactAnswer(3), answer("  "), false,
         R"({"contactInvitationAccept":{"categoryId":3,"id":"7"}})"},
        {"ignore contact, block without notice", ignoreContact,
         checks({{"blockCheckBox", true}, {"sendDeclineCheckBox", false}}), false,
         R"({"contactInvitationDelete":{"id":"7","ignore":true,"sendResponse":false}})"},
        {"ignore contact, notice without block", ignoreContact, checks({{"sendDeclineCheckBox", true}}), false,
         R"({"contactInvitationDelete":{"id":"7","ignore":false,"sendResponse":true}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Receiver receiver;
        c.open({&receiver, &Receiver::confirmed});
        Dialog* d = opened();
        ASSERT_NE(d, nullptr);
        const QPointer<QObject> owner = d->parent();
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(owner->parent(), nullptr);
        receiver.dialog = d;
        c.fill(d);
        click<wm::rillwork::Button>(d, "actionButton");

        const QStringList sent = c.groups ? groupRequests() : requests();
        EXPECT_EQ(c.groups ? requests() : groupRequests(), QStringList());
        ASSERT_EQ(sent.size(), 1);
        QJsonObject frame = QJsonDocument::fromJson(sent[0].toUtf8()).object();
        QJsonObject request = body(sent[0]);
        if (kind(sent[0]) == "channelInvitationSend") {
            bool number = false;
            request.take("cookie").toString().toUInt(&number);
            EXPECT_TRUE(number) << qPrintable(sent[0]);
        }
        request.remove("cookie");
        frame[kind(sent[0])] = request;
        EXPECT_EQ(compact(frame), QString(c.request));

        EXPECT_EQ(receiver.calls, QStringList{"closed"});
        EXPECT_FALSE(d->isOpened());
        deleteLaterNow();
        EXPECT_TRUE(owner.isNull());
    }
}

TEST_F(InvitationDialogsTest, ACancelledDialogSendsNothingAndEnds) {
    InvitationDialogs::showIgnoreInvitationDialog(pav().contactManager(), pav().requestManager(),
                                                  "pavpim://invitationid/7", "u:a", nullptr);
    Dialog* d = opened();
    ASSERT_NE(d, nullptr);
    const QPointer<QObject> owner = d->parent();
    EXPECT_EQ(d->property("contactName").toString(), "Ann");
    changeUser(user("u:a", "Anna", "aa01"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->property("contactName").toString() == "Anna"; }, 5000));
    click<wm::rillwork::Button>(d, "cancelButton");
    deleteLaterNow();
    EXPECT_TRUE(owner.isNull());
    EXPECT_EQ(requests(), QStringList());
}

TEST_F(InvitationDialogsTest, NamesAreShownAsPlainText) {
    InvitationDialogs::showIgnoreGroupInvitationDialog(pav().groupManager()->groupInvitationManager(),
                                                       groupInvitation(), nullptr);
    Dialog* d = opened();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->property("sender").toString(), "Bo <b>");
    auto* label = d->findChild<wm::rillwork::Label*>("senderLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), 1);
    EXPECT_TRUE(label->text().contains("Bo <b>")) << qPrintable(label->text());
    d->close();

    InvitationDialogs::showDownloadInviteIgnoreDialog(
        pav().contactManager(), pav().socialPlatformManager(),
        pav::TpaDownloadInvitation("tpa://app/1", "New", "d1", "u:a", "5", false), nullptr);
    d = opened();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->property("contactName").toString(), "Ann");
    d->close();
    deleteLaterNow();
    EXPECT_EQ(requests(), QStringList());
    EXPECT_EQ(groupRequests(), QStringList());
}

TEST_F(InvitationDialogsTest, TheDeleteDialogsToastAndSayWhatIsDeleted) {
    InvitationDialogs::showDeleteOutgoingPendingContactDialog(pav().requestManager(), m_context,
                                                              "pavpim://invitationid/7", nullptr);
    Dialog* d = opened();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->property("dialogTitle").toString(), "Delete invitation?");
    EXPECT_EQ(d->property("actionLabel").toString(), "Delete");
    EXPECT_EQ(d->property("labelText").toString(), "This person will no longer see your invitation.");
    click<wm::rillwork::Button>(d, "actionButton");
    ASSERT_NE(m_context->currentToast(), nullptr);
    EXPECT_EQ(m_context->currentToast()->body(), "Invitation deleted");
    deleteLaterNow();

    InvitationDialogs::showDeleteSentGroupInvitationDialog(pav().groupManager(), m_context, "sg3", nullptr);
    d = opened();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->property("labelText").toString(), "This person will no longer be able to accept your invitation.");
    const QPointer<QObject> owner = d->parent();
    delete owner.data();  // ending the object closes its dialog first
    EXPECT_EQ(opened(), nullptr);
    EXPECT_EQ(groupRequests(), QStringList());
    requests();
}

TEST_F(InvitationDialogsTest, TheAnswerButtonFollowsTheTypedText) {
    for (const bool group : {false, true}) {
        SCOPED_TRACE(group ? "group" : "contact");
        if (group)
            InvitationDialogs::showGroupSecurityQuestionDialog(pav().groupManager()->groupInvitationManager(),
                                                               groupInvitation(), nullptr);
        else
            InvitationDialogs::showSecurityQuestionDialog(pav().requestManager(), "pavpim://invitationid/7", nullptr,
                                                          -1);
        Dialog* d = opened();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->property("question").toString(), group ? "Peak?" : "Colour?");
        SmartTextArea* answer = field(d, "answer");
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->max(), 32);
        EXPECT_EQ(answer->hintText(), "Enter answer here");
        EXPECT_FALSE(d->property("rightButtonEnabled").toBool());
        answer->textArea()->type(" ");
        EXPECT_TRUE(d->property("rightButtonEnabled").toBool());
        answer->textArea()->type("");
        EXPECT_FALSE(d->property("rightButtonEnabled").toBool());
        d->close();
        deleteLaterNow();
    }
    // An invitation no longer known asks an empty question.
    InvitationDialogs::showSecurityQuestionDialog(pav().requestManager(), "pavpim://invitationid/99", nullptr, -1);
    Dialog* d = opened();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->property("question").toString(), "");
    d->close();
    deleteLaterNow();
    EXPECT_EQ(requests(), QStringList());
}

TEST_F(InvitationDialogsTest, ALanguageChangePutsTheDefaultChannelMessageBack) {
    QTemporaryDir root;
    setenv(zel::sysroot::environmentName, root.path().toUtf8().constData(), 1);
    InvitationDialogs::showChannelInvitationDialog(pav().channelManager(), {"u:a"}, "channel://1", nullptr);
    Dialog* d = opened();
    ASSERT_NE(d, nullptr);
    SmartTextArea* message = field(d, "message");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->max(), 250);
    EXPECT_EQ(message->text(), "I would like to invite you to my PAV Channel");
    EXPECT_EQ(message->hintText(), "Enter message here (optional)");
    message->textArea()->type("Come along");

    const QByteArray context(d->parent()->metaObject()->className());
    const QString folder = root.path() + "/app/native/translations/qm";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(pav::test::writeTranslationFile(
        folder + "/pav_de_DE.qm", {{context, "I would like to invite you to my PAV Channel", "Komm in meinen Kanal"}}));
    wm::system::LocaleHandler::setSystemLocale(QLocale("de_DE"));
    const bool reset = QTest::qWaitFor([&] { return message->text() == "Komm in meinen Kanal"; }, 5000);
    const QString seen = message->text();
    wm::system::LocaleHandler::setSystemLocale(QLocale("en_US"));
    iface::testing::turnLoop();
    unsetenv(zel::sysroot::environmentName);
    EXPECT_TRUE(reset) << qPrintable(seen);
    d->close();
    deleteLaterNow();
}

}  // namespace
}  // namespace pavui

#include "InvitationDialogsTest.moc"
