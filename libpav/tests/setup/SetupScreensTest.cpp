// The setup screens from their documents over the whole services bundle (a scripted PPS daemon
// plays the core): the error texts by key, the backup file choice, the buttons and what they send
// or invoke, the without-restore dialog's profile, the dialog's screen swaps and the card page.
#include "iface/tests/support.h"
#include "jsonapi/tests/ScriptedDaemon.h"
#include "libpav/tests/ShownTexts.h"
#include "libpav/tests/ShownToasts.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/GlobalsManager.h"
#include "pav/PAVServices.h"
#include "pav/PPSManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/UiServices.h"
#include "pavui/WMIDManager.h"
#include "pavui/setup/RestoreFromEmailSheet.h"
#include "pavui/setup/SetupComplete.h"
#include "pavui/setup/SetupDialog.h"
#include "pavui/setup/SetupError.h"
#include "pavui/setup/SetupInProgress.h"
#include "pavui/setup/SetupIncompleteCard.h"
#include "pavui/setup/SetupLoading.h"
#include "pavui/setup/SetupRestoreOptions.h"
#include "pavui/setup/SetupSwitchDevices.h"
#include "pavui/setup/SetupUpgradeNeeded.h"
#include "pavui/setup/SetupWithoutRestoreDialog.h"
#include "pavui/setup/SetupWmidError.h"
#include "pavui/setup/SetupWmidVerificationInProgress.h"
#include "platform/pim/account/AccountService.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/system/InvokeManager.h"
#include "platform/system/SystemToast.h"
#include "platform/wmid/WmidScript.h"
#include "testing/TestPaths.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <memory>

namespace pavui {
namespace {

using wm::system::InvokeManager;

class SetupScreensTest : public ::testing::Test {
protected:
    // The process-wide locale manager, which the screens' texts follow, is made before any scripted
    // daemon: it would keep that daemon's connection (at its end) for the rest of the process.
    static void SetUpTestSuite() { LocaleManager::instance(); }
    void SetUp() override {
        m_previousAssets = qgetenv("PAV_ASSET_DIR");
        qputenv("PAV_ASSET_DIR", QByteArray::fromStdString(pav::testing::sourceDir() + "/libpav/assets"));
        InvokeManager::reset();
        zel::wmid::reset();
        m_previousBackups = SetupRestoreOptions::backupDirectory();
        SetupRestoreOptions::setBackupDirectory(m_backups.path());
        m_services = AllServices::create();
        m_core = m_daemon.connection(1);
    }
    void TearDown() override {
        // Closed dialogs hold the services until their deferred deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_services.reset();
        iface::testing::turnLoop();
        SetupRestoreOptions::setBackupDirectory(m_previousBackups);
        wm::pim::account::AccountService::setAccounts({});
        pavtest::finishShownToasts();
        qputenv("PAV_ASSET_DIR", m_previousAssets);
    }

    template <class T = QObject>
    static T* find(SetupScreen& screen, const char* name) {
        return screen.control()->findChild<T*>(QString::fromLatin1(name));
    }
    static void click(SetupScreen& screen, const char* name) {
        auto* button = find<wm::rillwork::Button>(screen, name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    static QString text(SetupScreen& screen, const char* name) {
        return find<wm::rillwork::Label>(screen, name)->text();
    }
    // What the UI wrote to the core since the last call, without the requests for list elements: up
    // to a marker the test writes last.
    QStringList sentToCore() {
        iface::testing::turnLoop();
        m_services->pavServices()->pavPipe()->requests().send(pav::Requests::make("testMarker", pav::JsonWriter::Null));
        QStringList sent;
        for (std::string frame = m_daemon.read(m_core); !frame.empty(); frame = m_daemon.read(m_core)) {
            const QString text = QString::fromStdString(frame);
            if (text.contains("testMarker")) return sent;
            if (!text.contains("requestListElements")) sent << text;
        }
        ADD_FAILURE() << "the marker never came";
        return sent;
    }
    QStringList invoked() const {
        QStringList out;
        for (const wm::system::InvokeRequest& r : InvokeManager::invocations())
            out << r.target() + " " + r.action() + " " + r.mimeType() + " " + r.uri().toString();
        return out;
    }
    void backup(const QString& name, int ageSeconds) {
        QFile file(QDir(m_backups.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    }
    QSharedPointer<pav::GlobalsManager> globals() { return m_services->pavServices()->globalsManager(); }
    QSharedPointer<WMIDManager> wmid() { return m_services->uiServices()->wmidManager(); }
    // A message of the core, read through the pipe's connection.
    void deliverToUi(const QString& json) {
        m_daemon.deliver(m_core, *m_services->pavServices()->pavPipe(), "pav", "pav", json);
    }

    QByteArray m_previousAssets;
    QString m_previousBackups;
    QTemporaryDir m_backups;
    pav::test::TemporaryHome m_home;
    pav::test::ScriptedDaemon m_daemon;
    QSharedPointer<AllServices> m_services;
    int m_core = -1;
    int m_exits = 0;
    ExitOperation m_exit = [this] { ++m_exits; };
};

// A screen's heading is set off from its text alike on every set-up screen: bold and large.
TEST_F(SetupScreensTest, EveryScreensHeadingIsBoldAndLarge) {
    const char* const screens[] = {"SetupComplete",      "SetupError",          "SetupInProgress",
                                   "SetupLoading",       "SetupRestoreOptions", "SetupSwitchDevices",
                                   "SetupUpgradeNeeded", "SetupWmidError",      "SetupWmidVerificationInProgress"};
    for (const char* name : screens) {
        SCOPED_TRACE(name);
        std::unique_ptr<wm::rillwork::Container> root(
            QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
                QStringLiteral("asset:///%1.qml").arg(QLatin1String(name))));
        ASSERT_NE(root, nullptr);
        auto* heading = root->findChild<wm::rillwork::Label*>(QStringLiteral("heading"));
        if (!heading) heading = root->findChild<wm::rillwork::Label*>(QStringLiteral("title"));
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->textStyle()->fontWeight(), wm::rillwork::FontWeight::Bold);
        EXPECT_EQ(heading->textStyle()->fontSize(), 110);
    }
}

const char* const st_heading = "Unable to Complete Setup";
const char* const st_generic = "A problem has occurred in PAV. Please try again later.";

TEST_F(SetupScreensTest, EachErrorKeyHasItsTextsAndOnlyTwoOfferRetry) {
    const struct {
        const char* key;
        const char* title;
        const char* error;
        const char* description;
        bool retry;
    } rows[] = {
        {"FileNotValid", st_heading, "File Not Valid", nullptr, true},
        {"EmailNotValid", st_heading, "Email Not Valid",
         "There is no PAV account associated with this email address. Select another email address and try again.",
         true},
        {"TemporaryServerError", st_heading, "Temporary Server Error",
         "A temporary server error has occurred. Please try again.", false},
        {"VerifyDeviceTime", st_heading, "Incorrect device time",
         "Please ensure the device time is correctly set and try again.", false},
        {"NoWintermossData", st_heading, "No Wintermoss Data",
         "PAV is unable to connect to the server. Please try again later.", false},
        {"PermanentServerError", st_heading, "Temporary Server Error",
         "A temporary server error has occurred. Please try again.", false},
        {"NoConnection", st_heading, "No Connection Found",
         "Your connection to the wireless network is turned off\x1e. Restore your connections and try again.", false},
        {"AttemptingReconnect", "PAV Error",
         "PAV has lost its connection.  Please wait while server attempts to reconnect.", "", false},
        {"RestartRequired", st_heading, "A problem has occurred in PAV.  Please restart your device and try again.", "",
         false},
        {"Disabled", "PAV Error", "Unable to Connect",
         "You need a data plan to use PAV. Please contact your service provider for details.", false},
        {"filenotvalid", st_heading, st_generic, "", false},
        {"SomethingElse", st_heading, st_generic, "", false},
    };
    // One screen for all keys, as the dialog reuses it: nothing of an earlier key may stay.
    SetupError screen(m_services, "FileNotValid", m_exit);
    iface::testing::turnLoop();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        screen.setErrorKey(row.key);
        EXPECT_EQ(text(screen, "title"), row.title);
        EXPECT_EQ(text(screen, "error"), row.error);
        if (row.description) {
            EXPECT_EQ(text(screen, "errorDescription"), row.description);
        } else {
            EXPECT_FALSE(text(screen, "errorDescription").isEmpty());
        }
        EXPECT_EQ(find(screen, "retry")->property("visible").toBool(), row.retry);
    }
}

TEST_F(SetupScreensTest, TheMismatchTextFollowsTheIdentityNameAndRetryClearsTheErrorInTheUiOnly) {
    SetupError screen(m_services, "WmidMismatch", m_exit);
    iface::testing::turnLoop();
    EXPECT_EQ(text(screen, "error"), "Your Wintermoss ID  doesn't match the one associated with the backup file.");
    wmid()->handleUsername("ann@example.com");
    iface::testing::turnLoop();
    EXPECT_EQ(text(screen, "error"),
              "Your Wintermoss ID ann@example.com doesn't match the one associated with the backup file.");

    sentToCore();
    deliverToUi(R"({"setupError":{"error":"EmailNotValid"}})");
    EXPECT_EQ(globals()->setupError().get(), "EmailNotValid");
    click(screen, "retry");
    EXPECT_EQ(globals()->setupError().get(), "");
    EXPECT_TRUE(sentToCore().isEmpty());
    click(screen, "exit");
    EXPECT_EQ(m_exits, 1);
}

TEST_F(SetupScreensTest, TheNewestBackupWithThePrefixIsSent) {
    SetupRestoreOptions empty(m_services, QSharedPointer<ActivityContext>(new ActivityContext), m_exit);
    EXPECT_FALSE(find(empty, "Desktop")->property("enabled").toBool()) << "no backup yet";
    EXPECT_TRUE(text(empty, "desktopNote").startsWith("There is no backup file on this phone."))
        << "the greyed button's words speak of no file";

    backup("other.json", 10);
    backup("Wintermoss_Vazozizur_old.json", 300);
    backup("Wintermoss_Vazozizur_new.json", 100);
    backup("wintermoss_vazozizur_newest.json", 1);
    backup("Wintermoss_Vazozizur_newest.txt", 1);
    EXPECT_EQ(SetupRestoreOptions::findBackupFile(QDir(m_backups.path())),
              QDir(m_backups.path()).filePath("Wintermoss_Vazozizur_new.json"));

    SetupRestoreOptions screen(m_services, QSharedPointer<ActivityContext>(new ActivityContext), m_exit);
    EXPECT_TRUE(find(screen, "Desktop")->property("enabled").toBool());
    EXPECT_TRUE(text(screen, "desktopNote").startsWith("Brings back your information from the backup file"));
    sentToCore();
    click(screen, "Desktop");
    const QStringList sent = sentToCore();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.first().contains("setupRestoreFromFile")) << sent.first().toStdString();
    EXPECT_TRUE(sent.first().contains(QDir(m_backups.path()).filePath("Wintermoss_Vazozizur_new.json")));
    EXPECT_EQ(SetupRestoreOptions::findBackupFile(QDir(m_backups.path()).filePath("missing")), "");
}

TEST_F(SetupScreensTest, ATapOnTheDisabledDesktopButtonExplainsInAToast) {
    QSharedPointer<ActivityContext> context(new ActivityContext);
    SetupRestoreOptions screen(m_services, context, m_exit);
    wm::rillwork::TapHandler* tap = find(screen, "Desktop")->findChild<wm::rillwork::TapHandler*>();
    ASSERT_NE(tap, nullptr);
    tap->tap();
    ASSERT_NE(context->currentToast(), nullptr);
    EXPECT_EQ(context->currentToast()->position(), 0);
    EXPECT_EQ(context->currentToast()->modality(), 1);
    EXPECT_TRUE(context->currentToast()->body().contains("backup"));
}

TEST_F(SetupScreensTest, ContinueOpensOneDialogThatSkipsAndKeepsTheProfileButItsName) {
    globals()->profile();
    deliverToUi(R"({"listAdd":{"type":"global","elements":[{"name":"profile","value":)"
                R"({"uri":"pavpim://user/id/0","displayName":"Old","personalMessage":"still here",)"
                R"("pins":["2100000a"]}}]}})");
    wmid()->handleFirstName("  Ann ");
    wmid()->handleLastName("Lee");
    SetupRestoreOptions screen(m_services, QSharedPointer<ActivityContext>(new ActivityContext), m_exit);
    const int openBefore = wm::rillwork::AbstractDialog::openSheets().size();
    click(screen, "Continue");
    click(screen, "Continue");
    ASSERT_EQ(wm::rillwork::AbstractDialog::openSheets().size(), openBefore + 1);
    auto* dialog = wm::rillwork::AbstractDialog::openSheets().last();
    sentToCore();
    dialog->findChild<wm::rillwork::Button*>("actionButton")->click();
    const QStringList sent = sentToCore();
    ASSERT_EQ(sent.size(), 2) << sent.join('\n').toStdString();
    EXPECT_TRUE(sent[0].contains(R"({"setupSkip":null})"));
    EXPECT_TRUE(sent[1].contains(R"("displayName":"Ann Lee")")) << sent[1].toStdString();
    EXPECT_TRUE(sent[1].contains(R"("personalMessage":"still here")")) << sent[1].toStdString();
    EXPECT_TRUE(sent[1].contains("2100000a")) << sent[1].toStdString();
    EXPECT_EQ(wm::rillwork::AbstractDialog::openSheets().size(), openBefore);
}

TEST_F(SetupScreensTest, TheDisplayNameOfTheIdentityNames) {
    const struct {
        const char *first, *last, *name;
    } cases[] = {{"Ann", "Lee", "Ann Lee"}, {"  Ann ", "", "Ann"}, {"", " Lee", "Lee"}, {" ", "", ""}};
    for (const auto& c : cases) EXPECT_EQ(SetupWithoutRestoreDialog::displayName(c.first, c.last), c.name) << c.first;
}

TEST_F(SetupScreensTest, TwoEmptyNamesStillSkipButChangeNoProfile) {
    SetupRestoreOptions screen(m_services, QSharedPointer<ActivityContext>(new ActivityContext), m_exit);
    click(screen, "Continue");
    sentToCore();
    wm::rillwork::AbstractDialog::openSheets().last()->findChild<wm::rillwork::Button*>("actionButton")->click();
    EXPECT_EQ(sentToCore().size(), 1);
}

TEST_F(SetupScreensTest, TheEmailSheetListsAccountAddressesAndSendsThePickedOne) {
    using wm::pim::account::Account;
    wm::pim::account::AccountService::setAccounts({
        Account(1, {7}, {{"email_address", "ann@example.com"}}),
        Account(2, {7}, {}),
        Account(3, {3}, {{"email_address", "other@example.com"}}),
        Account(4, {7}, {{"email_address", "lee@example.com"}}),
    });
    EXPECT_EQ(RestoreFromEmailSheet::emailAddresses(), (QStringList{"ann@example.com", "lee@example.com"}));
    SetupRestoreOptions screen(m_services, QSharedPointer<ActivityContext>(new ActivityContext), m_exit);
    click(screen, "Email");
    auto* sheet = wm::rillwork::AbstractDialog::openSheets().last();
    auto* list = sheet->findChild<wm::rillwork::ListView*>("accountPickerListView");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    const QStringList words = pav::test::shownTexts(sheet);
    ASSERT_FALSE(words.isEmpty());
    EXPECT_TRUE(words.first().startsWith("Tap the email address you used with PAV before."))
        << "the addresses come with a word of what to do";
    sentToCore();
    list->trigger({1});
    const QStringList sent = sentToCore();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(
        sent.first().contains(R"("address":"lee@example.com","subject":"Wintermoss Vazozizur email confirmation")"));
    EXPECT_FALSE(sheet->isOpened());
}

TEST_F(SetupScreensTest, WithNoEmailAccountTheSheetSaysHowToAddOne) {
    wm::pim::account::AccountService::setAccounts({});
    SetupRestoreOptions screen(m_services, QSharedPointer<ActivityContext>(new ActivityContext), m_exit);
    click(screen, "Email");
    auto* sheet = wm::rillwork::AbstractDialog::openSheets().last();
    EXPECT_FALSE(sheet->findChild<wm::rillwork::ListView*>("accountPickerListView")->isVisible());
    EXPECT_EQ(pav::test::shownTexts(sheet),
              QStringList{"There is no email account on this phone. Add one with Add Account, then tap Refresh."});
}

TEST_F(SetupScreensTest, ButtonsOfTheSmallScreens) {
    SetupSwitchDevices switchDevices(m_services, m_exit);
    sentToCore();
    click(switchDevices, "Switch");
    click(switchDevices, "Switch");
    const QStringList sent = sentToCore();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[1].contains("setupDeviceSwitch"));
    click(switchDevices, "Exit");

    SetupUpgradeNeeded upgrade(m_services, m_exit);
    click(upgrade, "Upgrade");
    click(upgrade, "Exit");
    SetupWmidError wmidError(m_exit);
    click(wmidError, "settings");
    click(wmidError, "Exit");
    // A restore the server never finishes leaves its waiting screen the same way.
    SetupInProgress inProgress(m_services, m_exit);
    click(inProgress, "Exit");
    EXPECT_EQ(invoked(), (QStringList{"sys.bazaarly wm.action.OPEN text/html bazaarly://",
                                      "sys.settings.target wm.action.VIEW text/html settings://wmid"}));
    EXPECT_EQ(m_exits, 4);

    // "Continue" of the complete screen reaches the given slot.
    QPointer<QObject> receiver(new QObject);
    SetupComplete complete(m_services, {receiver.data(), &QObject::deleteLater});
    click(complete, "Continue");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(receiver.isNull());
}

TEST_F(SetupScreensTest, TheSwitchScreenShowsTheIdentityNameAlsoWhileHidden) {
    SetupSwitchDevices screen(m_services, m_exit);
    iface::testing::turnLoop();
    wmid()->handleUsername("ann@example.com");
    iface::testing::turnLoop();
    EXPECT_EQ(screen.control()->property("wmidEmail").toString(), "ann@example.com");
}

TEST_F(SetupScreensTest, TheProgressTextFollowsTheCoresMessage) {
    globals()->setupState();
    SetupInProgress screen(m_services, m_exit);
    iface::testing::turnLoop();
    EXPECT_EQ(screen.control()->property("progressMessageText").toString(), "") << "NotSet leaves it";
    EXPECT_TRUE(screen.control()->property("showTip").toBool());
    const auto state = [&](const char* message) {
        deliverToUi(QStringLiteral(R"({"listAdd":{"type":"global","elements":[{"name":"setupState","value":)"
                                   R"({"state":"Ongoing","progressMessage":"%1"}}]}})")
                        .arg(message));
        iface::testing::turnLoop();
        return screen.control()->property("progressMessageText").toString();
    };
    EXPECT_EQ(state("Restoring"), "Restoring your PAV information");
    EXPECT_EQ(state("Completing"), "Completing set up");
    EXPECT_EQ(state("Transferring"), "Transferring your PAV information");
}

TEST_F(SetupScreensTest, TheDialogSwapsScreensAndKeepsThem) {
    wm::rillwork::Application* application = wm::rillwork::Application::instance();
    ASSERT_NE(application, nullptr);
    QObject receiver;
    {
        SetupDialog dialog(m_services, QSharedPointer<ActivityContext>(new ActivityContext),
                           {&receiver, &QObject::deleteLater}, m_exit);
        EXPECT_FALSE(application->isMenuEnabled());
        ASSERT_NE(dialog.dialog(), nullptr);
        EXPECT_TRUE(dialog.dialog()->isOpened());
        dialog.showLoading();
        SetupScreen* loading = dialog.currentScreen();
        EXPECT_EQ(dialog.dialog()->content()->objectName(), "setupLoading");
        dialog.showSetupError("FileNotValid");
        SetupScreen* error = dialog.currentScreen();
        EXPECT_EQ(dialog.dialog()->content()->objectName(), "setupError");
        dialog.showLoading();
        EXPECT_EQ(dialog.currentScreen(), loading);
        EXPECT_NE(error->control(), nullptr) << "a screen shown before keeps its control";
        dialog.showSetupError("TemporaryServerError");
        EXPECT_EQ(dialog.currentScreen(), error);
        EXPECT_EQ(text(*error, "error"), "Temporary Server Error");
        for (auto show :
             {&SetupDialog::showSetupInProgress, &SetupDialog::showSetupComplete, &SetupDialog::showRestoreOptions,
              &SetupDialog::showSwitchDevices, &SetupDialog::showUpgradeNeeded,
              &SetupDialog::showWmidVerificationInProgress, &SetupDialog::showWmidError}) {
            (dialog.*show)();
            EXPECT_EQ(dialog.dialog()->content(), dialog.currentScreen()->control());
        }
    }
    EXPECT_TRUE(application->isMenuEnabled());
}

// Each screen says first what is happening, then what its choices do, in this order.
TEST_F(SetupScreensTest, EachScreenSaysWhatIsHappeningAndWhatItsChoicesDo) {
    wmid()->handleUsername("ann@example.com");
    QObject receiver;
    const QSharedPointer<ActivityContext> context(new ActivityContext);
    const struct {
        const char* name;
        std::function<std::unique_ptr<SetupScreen>()> make;
        QStringList shown;
    } cases[] = {
        {"loading",
         [&] { return std::make_unique<SetupLoading>(m_services); },
         {"Starting PAV", "Please wait while PAV gets your account ready."}},
        {"in progress",
         [&] { return std::make_unique<SetupInProgress>(m_services, m_exit); },
         {"Setting Up PAV", "This can take a few minutes. Keep PAV open until it is done."}},
        {"identity check",
         [&] { return std::make_unique<SetupWmidVerificationInProgress>(m_services); },
         {"Verifying your Wintermoss ID", "PAV is checking your Wintermoss ID with the server. Please wait."}},
        {"restore options",
         [&] { return std::make_unique<SetupRestoreOptions>(m_services, context, m_exit); },
         {"Restore Your PAV Information",
          "If you have used PAV before, you can bring back your profile, your contacts and your groups with "
          "their chats. Your chats with contacts and your channels are not brought back. Your Wintermoss ID:",
          "ann@example.com",
          "There is no backup file on this phone. To make one, use the device switch of Wintermoss Link on your "
          "computer first.",
          "Sends a confirmation email to one of your email addresses; PAV restores your information once it "
          "arrives.",
          "Starts PAV without restoring anything.", "Learn more"}},
        {"switch devices",
         [&] { return std::make_unique<SetupSwitchDevices>(m_services, m_exit); },
         {"Switch PAV to This Phone", "This Wintermoss ID uses PAV on another phone:", "ann@example.com",
          "Switch moves your PAV account to this phone with your profile, your contacts and your groups; your "
          "chats with contacts stay behind. PAV then stops working on the other phone. Exit leaves PAV where it "
          "is."}},
        {"upgrade",
         [&] { return std::make_unique<SetupUpgradeNeeded>(m_services, m_exit); },
         {"Upgrade Required", "A newer version of PAV is needed.",
          "Upgrade opens the store on PAV's page; set-up goes on once the new version is installed."}},
        {"identity error",
         [&] { return std::make_unique<SetupWmidError>(m_exit); },
         {"Unable to Complete Setup", "Your Wintermoss ID could not be verified.",
          "Settings opens your Wintermoss ID settings, where you can sign in again."}},
        {"complete",
         [&] { return std::make_unique<SetupComplete>(m_services, ReceiverSlot(&receiver, &QObject::deleteLater)); },
         {"Setup complete", "PAV is ready. Continue to open your chats and contacts."}},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<SetupScreen> screen = c.make();
        iface::testing::turnLoop();
        // A tip about video chats may follow.
        EXPECT_EQ(pav::test::shownTexts(screen->control()).mid(0, c.shown.size()), c.shown) << c.name;
        EXPECT_EQ(text(*screen, "heading"), c.shown.first()) << c.name;
    }
}

TEST_F(SetupScreensTest, TheCardPageStartsTheSetupOrGivesUp) {
    std::unique_ptr<wm::rillwork::Page> page(SetupIncompleteCard::create());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(pav::test::shownTexts(page.get()),
              (QStringList{"PAV Is Not Set Up Yet",
                           "PAV has to be set up before other applications can use it. Continue opens PAV to "
                           "finish the set-up; Exit leaves it for later."}));
    page->findChild<wm::rillwork::Button*>("Continue")->click();
    page->findChild<wm::rillwork::Button*>("Exit")->click();
    EXPECT_EQ(invoked(), QStringList{"sys.pav wm.action.SETUP  "});
    QStringList reasons;
    for (const wm::system::CardDoneMessage& done : InvokeManager::cardsDone()) reasons << done.reason();
    EXPECT_EQ(reasons,
              (QStringList{"PAV has not been setup, discard the card invocation and launch the full PAV client",
                           "PAV has not been setup, and user doesn't want to perform setup at this moment."}));
}

}  // namespace
}  // namespace pavui
