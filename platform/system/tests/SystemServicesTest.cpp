#include "platform/system/Clipboard.h"
#include "platform/system/InvokeManager.h"
#include "platform/system/LocaleHandler.h"
#include "platform/system/NfcShareManager.h"
#include "platform/system/SystemToast.h"
#include "platform/system/nfc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace wm::system;

namespace {

void nextTurn() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

class SystemServicesTest : public ::testing::Test {
protected:
    void SetUp() override { InvokeManager::reset(); }
    int m_argc = 1;
    char m_name[13] = "system_tests";
    char* m_argv[2] = {m_name, nullptr};
    QCoreApplication m_app{m_argc, m_argv};
};

TEST_F(SystemServicesTest, InvocationsAreRecordedAndAnsweredNextTurn) {
    InvokeManager manager;
    InvokeManager::setReplyError("wm.email.composer", InvokeReplyError::NoTarget);
    InvokeRequest share;
    share.setTarget("wm.email.composer");
    share.setAction("wm.action.SHARE");
    share.setUri(QUrl::fromLocalFile("/accounts/shared/photo.jpg"));
    share.setFileTransferMode(4);

    std::unique_ptr<InvokeReply> reply(manager.invoke(share));
    QSignalSpy finished(reply.get(), &InvokeReply::finished);
    EXPECT_FALSE(reply->isFinished());
    nextTurn();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(reply->error(), InvokeReplyError::NoTarget);

    ASSERT_EQ(InvokeManager::invocations().size(), 1);
    InvokeRequest asked = InvokeManager::invocations()[0];
    EXPECT_EQ(asked.action(), "wm.action.SHARE");
    EXPECT_EQ(asked.uri(), QUrl::fromLocalFile("/accounts/shared/photo.jpg"));
    EXPECT_EQ(asked.fileTransferMode(), 4);
}

class InvocationCatcher : public QObject {
    Q_OBJECT
public:
    QList<InvokeRequest> invoked;
    QList<CardDoneMessage> pooled;
public slots:
    void onInvoked(const wm::system::InvokeRequest& request) { invoked << request; }
    void onPooled(const wm::system::CardDoneMessage& message) { pooled << message; }
    void onResult(wm::system::SystemUiResult::Type) {}
};

TEST_F(SystemServicesTest, PlatformEventsReachTheAppByItsConnectStrings) {
    InvokeManager::setStartupMode(ApplicationStartupMode::InvokeCard);
    InvokeManager manager;
    InvocationCatcher catcher;
    ASSERT_TRUE(QObject::connect(&manager, SIGNAL(invoked(const wm::system::InvokeRequest&)), &catcher,
                                 SLOT(onInvoked(const wm::system::InvokeRequest&)), Qt::QueuedConnection));
    ASSERT_TRUE(QObject::connect(&manager, SIGNAL(cardPooled(const wm::system::CardDoneMessage&)), &catcher,
                                 SLOT(onPooled(const wm::system::CardDoneMessage&))));
    ASSERT_TRUE(QObject::connect(&manager, SIGNAL(childCardDone(const wm::system::CardDoneMessage&)), &catcher,
                                 SLOT(onPooled(const wm::system::CardDoneMessage&))));
    SystemToast toast;
    ASSERT_TRUE(QObject::connect(&toast, SIGNAL(finished(wm::system::SystemUiResult::Type)), &catcher,
                                 SLOT(onResult(wm::system::SystemUiResult::Type))));
    EXPECT_EQ(manager.startupMode(), ApplicationStartupMode::InvokeCard);

    InvokeRequest request;
    request.setAction("wm.action.VIEW");
    request.setData("pin:2100000A");
    InvokeManager::deliverInvocation(request);
    nextTurn();
    ASSERT_EQ(catcher.invoked.size(), 1);
    EXPECT_EQ(catcher.invoked[0].data(), QByteArray("pin:2100000A"));

    CardDoneMessage done;
    done.setReason("closed");
    InvokeManager::poolCard(done);
    EXPECT_EQ(catcher.pooled.size(), 1);

    manager.cardReady();
    manager.sendCardDone(done);
    EXPECT_EQ(InvokeManager::cardReadyCount(), 1);
    ASSERT_EQ(InvokeManager::cardsDone().size(), 1);
    EXPECT_EQ(InvokeManager::cardsDone()[0].reason(), "closed");
}

// A target the application's manifest declares is its own card: the platform starts it in the
// application (its managers are invoked on the next turn) and pools it once it says it is done.
// Other targets are only recorded, and a card done that no own invocation started pools nothing.
TEST_F(SystemServicesTest, TheApplicationsOwnCardIsInvokedInItAndPooledOnceDone) {
    QTemporaryDir top;
    ASSERT_TRUE(QDir(top.path()).mkpath("home") && QDir(top.path()).mkpath("app/META-INF"));
    QFile manifest(top.path() + "/app/META-INF/MANIFEST.MF");
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    manifest.write("Manifest-Version: 1.0\nInvoke-Target: com.example.card\n");
    manifest.close();
    QByteArray const home = qgetenv("HOME");
    qputenv("HOME", (top.path() + "/home").toUtf8());
    InvokeManager manager;
    InvocationCatcher catcher;
    QObject::connect(&manager, &InvokeManager::invoked, &catcher, &InvocationCatcher::onInvoked);
    QObject::connect(&manager, &InvokeManager::cardPooled, &catcher, &InvocationCatcher::onPooled);
    CardDoneMessage done;
    done.setReason("closed");

    InvokeRequest other;
    other.setTarget("com.example.cardboard");
    std::unique_ptr<InvokeReply>(manager.invoke(other));
    manager.sendCardDone(done);
    nextTurn();
    EXPECT_TRUE(catcher.invoked.isEmpty());
    EXPECT_TRUE(catcher.pooled.isEmpty());

    InvokeRequest own;
    own.setTarget("com.example.card");
    own.setAction("wm.action.SET");
    std::unique_ptr<InvokeReply> reply(manager.invoke(own));
    EXPECT_TRUE(catcher.invoked.isEmpty()) << "not before the caller's turn ends";
    nextTurn();
    ASSERT_EQ(catcher.invoked.size(), 1);
    EXPECT_EQ(catcher.invoked[0].action(), "wm.action.SET");
    EXPECT_TRUE(reply->isFinished());
    manager.sendCardDone(done);
    EXPECT_TRUE(catcher.pooled.isEmpty());
    nextTurn();
    ASSERT_EQ(catcher.pooled.size(), 1);
    EXPECT_EQ(catcher.pooled[0].reason(), "closed");
    manager.sendCardDone(done);
    nextTurn();
    EXPECT_EQ(catcher.pooled.size(), 1) << "one card, pooled once";
    qputenv("HOME", home);
}

TEST_F(SystemServicesTest, ToastButtonAnswersNextTurnAndCancelIsSilent) {
    SystemToast toast;
    toast.setBody("Message deleted");
    toast.button()->setLabel("Undo");
    QSignalSpy finished(&toast, &SystemToast::finished);
    toast.show();
    ASSERT_EQ(SystemToast::shownToasts(), QList<SystemToast*>{&toast});
    EXPECT_EQ(SystemToast::shownToasts()[0]->button()->label(), "Undo");

    SystemToast::finish(&toast, SystemUiResult::ButtonSelection);
    EXPECT_EQ(finished.size(), 0);
    nextTurn();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0][0].value<SystemUiResult::Type>(), SystemUiResult::ButtonSelection);
    EXPECT_TRUE(SystemToast::shownToasts().isEmpty());

    toast.show();
    toast.cancel();
    nextTurn();
    EXPECT_EQ(finished.size(), 1);
    EXPECT_TRUE(SystemToast::shownToasts().isEmpty());
}

// A toast leaves by itself, answering Other: after 3 s, or 6 s when it has a button to press. The
// time-out's timer is run at once here rather than waited for.
TEST_F(SystemServicesTest, AToastEndsByItselfAfterItsTimeOut) {
    for (QString const& button : {QString(), QStringLiteral("Undo")}) {
        SCOPED_TRACE(button.toStdString());
        SystemToast toast;
        toast.setBody("Invitation sent");
        toast.button()->setLabel(button);
        QSignalSpy finished(&toast, &SystemToast::finished);
        toast.show();
        auto* timer = toast.findChild<QTimer*>();
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), button.isEmpty() ? 3000 : 6000);
        EXPECT_GE(toast.shownFor(), 0);
        timer->start(0);
        ASSERT_TRUE(finished.wait(5000));
        EXPECT_EQ(finished[0][0].value<SystemUiResult::Type>(), SystemUiResult::Other);
        EXPECT_TRUE(SystemToast::shownToasts().isEmpty());
        EXPECT_EQ(toast.shownFor(), 0);
    }
    // Answered first, the time-out is gone with it.
    SystemToast answered;
    QSignalSpy finished(&answered, &SystemToast::finished);
    answered.show();
    SystemToast::finish(&answered, SystemUiResult::ButtonSelection);
    EXPECT_FALSE(answered.findChild<QTimer*>()->isActive());
    nextTurn();
    EXPECT_EQ(finished.size(), 1);
}

TEST_F(SystemServicesTest, DialogConfirmation) {
    SystemDialog dialog;
    dialog.setTitle("Delete chat?");
    dialog.confirmButton()->setLabel("Delete");
    QSignalSpy finished(&dialog, &SystemDialog::finished);
    dialog.show();
    ASSERT_EQ(SystemDialog::shownDialogs().size(), 1);
    EXPECT_TRUE(SystemToast::shownToasts().isEmpty());
    SystemDialog::finish(SystemDialog::shownDialogs()[0], SystemUiResult::ConfirmButtonSelection);
    nextTurn();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0][0].toInt(), 2);
}

TEST_F(SystemServicesTest, ClipboardAndLocale) {
    Clipboard clipboard;
    clipboard.clear();
    EXPECT_FALSE(clipboard.insert("", "x"));
    EXPECT_TRUE(clipboard.insert("text/plain", "2100000A"));
    EXPECT_EQ(Clipboard().value("text/plain"), QByteArray("2100000A"));
    clipboard.clear();
    EXPECT_TRUE(clipboard.value("text/plain").isEmpty());

    LocaleHandler region(LocaleType::Region);
    LocaleHandler language(LocaleType::Language);
    QSignalSpy regionChanged(&region, &LocaleHandler::changed);
    QSignalSpy languageChanged(&language, &LocaleHandler::changed);
    LocaleHandler::setSystemLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(regionChanged.size(), 1);
    EXPECT_EQ(languageChanged.size(), 1);
    EXPECT_EQ(region.locale().language(), QLocale::German);
    LocaleHandler::setSystemLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST_F(SystemServicesTest, NfcShareReportsTheTapNextTurn) {
    NfcShareManager nfc;
    registerMetaTypes();
    QSignalSpy finished(&nfc, &NfcShareManager::finished);
    QSignalSpy failed(&nfc, &NfcShareManager::error);
    EXPECT_EQ(nfc.setShareContent("text/plain", "pin:2100000A"), NfcShareError::NoContentToShare);
    nfc.tap();
    nextTurn();
    EXPECT_EQ(failed.size(), 1);

    nfc.setShareMode(NfcShareMode::Data);
    EXPECT_EQ(nfc.setShareContent("text/plain", "pin:2100000A"), 0);
    nfc.tap();
    EXPECT_EQ(finished.size(), 0);
    nextTurn();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0][0].value<NfcShareSuccess::Type>(), NfcShareSuccess::Data);
    EXPECT_EQ(nfc.shareData(), QByteArray("pin:2100000A"));
}

TEST_F(SystemServicesTest, NfcCallsAnswerTheValuesSetAndAreRecorded) {
    NfcFake::reset();
    bool enabled = true;
    std::uint64_t status = 1;
    EXPECT_EQ(nfc_get_setting(NFC_SETTING_ENABLED, &enabled), NFC_RESULT_SUCCESS);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(nfc_get_channel_status(NFC_CHANNEL_TYPE_DEVICE, &status), NFC_RESULT_SUCCESS);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(nfc_set_setting(NFC_SETTING_ENABLED, true), NFC_RESULT_SUCCESS);
    EXPECT_EQ(nfc_get_setting(NFC_SETTING_ENABLED, &enabled), NFC_RESULT_SUCCESS);
    EXPECT_TRUE(enabled);
    NfcFake::setChannelStatus(NFC_CHANNEL_TYPE_DEVICE, 0x7);
    EXPECT_EQ(nfc_get_channel_status(NFC_CHANNEL_TYPE_DEVICE, &status), NFC_RESULT_SUCCESS);
    EXPECT_EQ(status, 0x7u);
    EXPECT_EQ(nfc_get_setting(NFC_SETTING_ENABLED, nullptr), NFC_RESULT_INVALID_PARAMETER);
    EXPECT_EQ(NfcFake::calls(), QStringList({"nfc_get_setting 0", "nfc_get_channel_status 0", "nfc_set_setting 0 true",
                                             "nfc_get_setting 0", "nfc_get_channel_status 0", "nfc_get_setting 0"}));
    NfcFake::reset();
    EXPECT_EQ(NfcFake::calls(), QStringList());
}

TEST_F(SystemServicesTest, StartupModeComesFromTheEnvironmentUntilTheHookSetsIt) {
    struct Case {
        char const* value;
        int mode;
    };
    for (Case c : {Case{nullptr, 0}, Case{"2", 2}, Case{"3", 3}, Case{"4", 0}, Case{"card", 0}}) {
        if (c.value)
            qputenv("ZEL_STARTUP_MODE", c.value);
        else
            qunsetenv("ZEL_STARTUP_MODE");
        InvokeManager::reset();
        EXPECT_EQ(InvokeManager().startupMode(), c.mode) << (c.value ? c.value : "unset");
    }
    InvokeManager::setStartupMode(ApplicationStartupMode::InvokeViewer);
    EXPECT_EQ(InvokeManager().startupMode(), ApplicationStartupMode::InvokeViewer);
    qunsetenv("ZEL_STARTUP_MODE");
    InvokeManager::reset();
}

}  // namespace

#include "SystemServicesTest.moc"
