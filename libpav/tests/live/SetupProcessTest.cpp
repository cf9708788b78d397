// The first run of a fresh phone through the setup manager: the phone's core and groups service on
// their zeld, the identity library scripted with an account. The manager shows loading and hands the
// core the account's credentials once; then the core is killed, the lost connection is shown and
// reported once, and the procedure moves on when the core is back. An identity account the server
// knows without data goes on without restore to the complete screen, acknowledged once.
// An account moves from an old phone, set up with its identity account, to the new one, the server
// keeping accounts: through a device switch when the new phone's identity account is the old one's,
// through a restore from e-mail when it is another; the old phone is told to go and wipes its data.
#include "CorePhoneTest.h"
#include "QtSteps.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/OptionsManager.h"
#include "pav/PAVServices.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/ApplicationStateMonitor.h"
#include "pavui/CoreStartWatch.h"
#include "pavui/UiServices.h"
#include "pavui/WMIDManager.h"
#include "pavui/setup/SetupDialog.h"
#include "pavui/setup/SetupManager.h"
#include "platform/ccl/CclRecorder.h"
#include "platform/pim/account/AccountService.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ListView.h"
#include "platform/wmid/WmidScript.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "protocol/orv_im/RecoveryRegistrationRequest.h"
#include "testing/TestPaths.h"
#include "testing/phone/FaultyDisk.h"
#include "testing/phone/Json.h"
#include "testing/phone/UiClient.h"
#include "testing/server/Canned.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using pav::testing::phone::Service;

class SetupProcessTest : public pav::test::CorePhoneTest {
protected:
    SetupProcessTest() {
        m_previousAssets = qgetenv("PAV_ASSET_DIR");
        qputenv("PAV_ASSET_DIR", QByteArray::fromStdString(pav::testing::sourceDir() + "/libpav/assets"));
        zel::wmid::reset();
        zel::ccl::Recorder::reset();
    }
    ~SetupProcessTest() override {
        m_manager.reset();
        m_services.reset();
        zel::wmid::reset();
        qputenv("PAV_ASSET_DIR", m_previousAssets);
    }

    // The identity library's answers for the account: the token with its secret, then the account
    // id, the user name and the user's first and last name.
    static std::string identityAnswers(const std::string& ecoId) {
        return "token-secret:tok-1:sec-1;properties:" + ecoId + ",ann@example.com,Ann,Lee";
    }
    // The application, shown full-screen, reads the identity account scripted for it.
    void readIdentity(pav::testing::Script& script, const std::string& ecoId = "eco-1") {
        script.step(
            "the shown application reads the identity account",
            [this, ecoId] {
                ASSERT_TRUE(zel::wmid::parse(identityAnswers(ecoId), zel::wmid::script()));
                m_services = AllServices::create();
                m_services->uiServices()->applicationStateMonitor()->onFullscreen();
                m_services->uiServices()->wmidManager();
            },
            afterUiEvents([&] { return m_services->uiServices()->wmidManager()->lastName()->get() == "Lee"; }));
    }
    // The core starts on the full disk and waits for room; then the application reads the identity.
    void startOnAFullDisk(pav::testing::Script& script, pav::testing::phone::FaultyDisk& disk) {
        script.step(
            "the disk is full; the core starts and waits for room",
            [this, &disk] {
                disk.fill(m_phone.coreDatabase());
                m_phone.publishPlatformData();
                m_phone.start({"-g", "6"});
            },
            [this] { return m_phone.logged("[STARTUP] The phone's storage is full"); });
        readIdentity(script);
    }
    void startManager() {
        m_manager = std::make_unique<SetupManager>(m_services, QSharedPointer<ActivityContext>(new ActivityContext),
                                                   [this] { ++m_exits; });
        QObject::connect(m_manager.get(), &SetupManager::setupComplete, [this] { ++m_completes; });
    }

    // The manager and the application's services go, then the phone's services stop.
    void stopAll() {
        m_manager.reset();
        m_services.reset();
        pav::testing::phone::stopPhones({&m_phone});
    }

    // The screen the dialog shows, by its document's root name; noted when it changes.
    QString screen() {
        SetupDialog* dialog = m_manager ? m_manager->dialog() : nullptr;
        const QString name = dialog && dialog->currentScreen() && dialog->currentScreen()->control()
                                 ? dialog->currentScreen()->control()->objectName()
                                 : QString();
        if (m_screens.isEmpty() || m_screens.last() != name) m_screens << name;
        return name;
    }
    // How often the core was handed credentials.
    int credentialsReceived() const {
        const std::string log = m_phone.log();
        int count = 0;
        for (std::size_t at = log.find(st_received); at != std::string::npos; at = log.find(st_received, at + 1))
            ++count;
        return count;
    }
    static constexpr const char* st_received = "Received WMID credentials from UI";
    // Whether the core's e-mail client has the e-mail service's Hello: a mail delivered before it is ignored.
    bool emailClientReady() const {
        const std::string log = m_phone.log();
        for (std::size_t at = log.find(st_emailReady); at != std::string::npos; at = log.find(st_emailReady, at + 1)) {
            const std::size_t line = log.rfind('\n', at);
            if (log.find("EmailMigrationClient[", line == std::string::npos ? 0 : line) < at) return true;
        }
        return false;
    }
    static constexpr const char* st_emailReady = "ready to send and receive email messages";
    // Clicks the button of the shown screen, or of the dialog that the screen opened last.
    static void click(QObject* within, const char* name) {
        auto* button = within ? within->findChild<wm::rillwork::Button*>(QString::fromLatin1(name)) : nullptr;
        ASSERT_TRUE(button) << name;
        button->click();
    }
    QObject* shown() { return m_manager->dialog()->currentScreen()->control(); }
    int errorEvents() const {
        int count = 0;
        for (const zel::ccl::Emitted& event : zel::ccl::Recorder::instance().emitted)
            if (event.name == "onError") ++count;
        return count;
    }

    QByteArray m_previousAssets;
    pav::test::TemporaryHome m_home;
    QSharedPointer<AllServices> m_services;
    std::unique_ptr<SetupManager> m_manager;
    QStringList m_screens;
    int m_completes = 0;
    int m_exits = 0;
};

TEST_F(SetupProcessTest, AFreshPhoneGetsTheCredentialsOnceAndTheManagerFollowsTheCoresReturn) {
    pav::testing::Script script;
    pav::testing::phone::startPhones(script, m_server, {&m_phone}, {Service::Core, Service::Groups});
    readIdentity(script);
    script
        .step(
            "the manager shows loading and hands over the credentials", [&] { startManager(); },
            afterUiEvents([&] { return screen() == "setupLoading" && credentialsReceived() == 1; }))
        .pause(300)
        .step("the credentials went once, and never to the log", afterUiEvents([&] {
                  return credentialsReceived() == 1 && m_screens.contains("setupLoading") && !m_log.has("tok-1") &&
                         !m_log.has("sec-1");
              }))
        .step(
            "pavcore is killed: the lost connection is shown",
            [&] {
                EXPECT_EQ(errorEvents(), 0);
                m_phone.stop(SIGKILL);
            },
            afterUiEvents([&] {
                if (screen() != "setupError") return false;
                QObject* error = m_manager->dialog()->currentScreen()->control()->findChild<QObject*>("error");
                return error->property("text").toString().startsWith("PAV has lost its connection.");
            }))
        .pause(300)
        .waitFor("and reported once", afterUiEvents([&] { return errorEvents() == 1; }));
    pav::testing::phone::startPhones(script, m_server, {&m_phone}, {Service::Core});
    script.waitFor("back on its object, the procedure moves on by itself",
                   afterUiEvents([&] { return screen() != "setupError"; }));
    ASSERT_EQ(run(script), "");
    EXPECT_EQ(errorEvents(), 1);
    EXPECT_EQ(m_completes, 0);
    EXPECT_EQ(m_exits, 0);
    stopAll();
}

// A fresh phone whose disk is full: its core waits for room, and the setup screen says that the
// storage is full and that PAV waits, not that a connection was lost; once there is room the core
// starts and the procedure moves on by itself, handing over the credentials once.
TEST_F(SetupProcessTest, AFreshPhoneOnAFullDiskSaysSoAndGoesOnOnceThereIsRoom) {
    pav::testing::phone::FaultyDisk disk;
    disk.attach(m_phone);
    const auto shownText = [this](const char* name) {
        QObject* label = m_manager->dialog()->currentScreen()->control()->findChild<QObject*>(name);
        return label ? label->property("text").toString() : QString();
    };
    pav::testing::Script script;
    startOnAFullDisk(script, disk);
    script
        .step(
            "the setup screen says the storage is full and that PAV waits", [&] { startManager(); }, afterUiEvents([&] {
                return screen() == "setupError" && shownText("error") == "The phone's storage is full" &&
                       shownText("errorDescription").startsWith("PAV waits for room on the phone");
            }))
        .pause(300)
        .step("and says so still, with nothing handed over", afterUiEvents([&] {
                  return screen() == "setupError" && shownText("error") == "The phone's storage is full" &&
                         credentialsReceived() == 0;
              }));
    script.step(
        "there is room again", [&] { disk.clear(); },
        [&] { return pav::testing::phone::coreReady(m_phone, m_server); });
    pav::testing::phone::startPhones(script, m_server, {&m_phone}, {Service::Groups});
    script.waitFor("the procedure moves on by itself and hands over the credentials once",
                   afterUiEvents([&] { return screen() == "setupLoading" && credentialsReceived() == 1; }));
    ASSERT_EQ(run(script), "") << m_screens.join(",").toStdString()
                               << " waits for: " << m_services->uiServices()->coreStartWatch()->waitsFor().toStdString()
                               << " error: " << shownText("error").toStdString();
    EXPECT_FALSE(m_screens.contains("")) << m_screens.join(',').toStdString();
    EXPECT_EQ(m_completes, 0);
    EXPECT_EQ(m_exits, 0);
    stopAll();
}

// Once there is room the core's pipe opens as soon as the core says it runs, not at the pipe's next
// retry (grown long by then): no moment in which the core runs and the UI has lost its connection.
TEST_F(SetupProcessTest, TheCoreThatRunsAfterAFullDiskIsReachedAtOnce) {
    pav::testing::phone::FaultyDisk disk;
    disk.attach(m_phone);
    bool sawWait = false;
    bool sawRunningUnreached = false;
    const auto note = [&] {
        const QString waitsFor = m_services->uiServices()->coreStartWatch()->waitsFor();
        if (!waitsFor.isEmpty())
            sawWait = true;
        else if (sawWait && !m_services->pavServices()->pavPipe()->connected().get())
            sawRunningUnreached = true;
    };
    pav::testing::Script script;
    startOnAFullDisk(script, disk);
    script
        .step(
            "the setup screen says the storage is full", [&] { startManager(); }, afterUiEvents([&] {
                note();
                return screen() == "setupError" && sawWait;
            }))
        .pause(1500)
        .step(
            "there is room again: the core runs, its pipe up", [&] { disk.clear(); }, afterUiEvents([&] {
                note();
                return pav::testing::phone::coreReady(m_phone, m_server) &&
                       m_services->pavServices()->pavPipe()->connected().get();
            }));
    ASSERT_EQ(run(script), "") << m_screens.join(",").toStdString() << " waits for: "
                               << m_services->uiServices()->coreStartWatch()->waitsFor().toStdString();
    EXPECT_TRUE(sawWait);
    EXPECT_FALSE(sawRunningUnreached);
    stopAll();
}

TEST_F(SetupProcessTest, AFreshAccountSkipsTheRestoreAndTheUserAcknowledgesTheCompletedSetup) {
    pav::testing::server::canned::freshWmidAccounts(m_server.peer());
    pav::testing::Script script;
    pav::testing::phone::startPhones(script, m_server, {&m_phone}, {Service::Core, Service::Groups});
    readIdentity(script);
    script
        .step(
            "the server knows the account without data: the restore options show", [&] { startManager(); },
            afterUiEvents([&] { return screen() == "setupRestoreOptions"; }))
        .step(
            "going on without restore, confirmed",
            [&] {
                EXPECT_TRUE(m_log.has("WMID credentials Known, being verified."));
                click(shown(), "Continue");
                ASSERT_FALSE(wm::rillwork::AbstractDialog::openSheets().isEmpty());
                click(wm::rillwork::AbstractDialog::openSheets().last(), "actionButton");
            },
            afterUiEvents([&] {
                return screen() == "setupComplete" &&
                       m_services->pavServices()->optionsManager()->value("setupAndRestoreComplete").toBool();
            }))
        .step(
            "Continue acknowledges: the dialog goes and setup is complete, once",
            [&] {
                EXPECT_TRUE(m_log.has("Setup In Progress"));
                EXPECT_EQ(m_completes, 0);
                click(shown(), "Continue");
            },
            afterUiEvents([&] { return m_completes == 1 && screen().isEmpty() && !m_manager->dialog(); }))
        .pause(300)
        .waitFor("nothing more", afterUiEvents([&] { return m_completes == 1 && !m_manager->dialog(); }));
    ASSERT_EQ(run(script), "");
    EXPECT_EQ(m_screens, QStringList({"setupLoading", "setupWmidVerificationInProgress", "setupRestoreOptions",
                                      "setupInProgress", "setupComplete", ""}));
    EXPECT_EQ(credentialsReceived(), 1);
    EXPECT_EQ(errorEvents(), 0);
    EXPECT_EQ(m_exits, 0);
    stopAll();
    // The core keeps the name from the identity account, the server's registration and a finished setup.
    EXPECT_EQ(m_phone.query("select U.DisplayName, U.RegIdIdent, P.UserInitiatedSetup, P.IsProfileSetup from Profile P "
                            "join Users U on P.UserId = U.UserId"),
              "Ann Lee|8642|1|1\n");
}

// The new phone is the fixture's; the old one runs its core only and is set up by its UI's requests
// with its own identity account, which the server's account then names.
class AccountMoveProcessTest : public SetupProcessTest {
protected:
    AccountMoveProcessTest() {
        // Two phones, and the account's whole move between them.
        m_timeoutMs = 240000;
        m_server.add(m_old, 8650);
        m_server.accounts();
    }
    ~AccountMoveProcessTest() override { wm::pim::account::AccountService::setAccounts({}); }

    void setUpOldPhone(pav::testing::Script& script) {
        pav::testing::phone::startPhones(script, m_server, {&m_old}, {Service::Core});
        script.step(
            "the old phone is set up with its identity account",
            [this] {
                ASSERT_TRUE(m_old.request(pav::testing::phone::wmidCredentials(m_old.pin())));
                ASSERT_TRUE(m_old.request(R"({"setupSkip":null})"));
            },
            [this] { return m_old.saw(R"("state":"Success")") && m_server.accounts().pinsOf(8650).size() == 1; });
    }
    // The old phone was told its account moved: it told its UI to go away and wiped its data.
    bool oldPhoneGone() {
        return m_old.saw(R"({"goAway":null})") &&
               m_old.logged("Received DeviceSwitched message; notifying PAVDS clients and wiping PAV data") &&
               m_old.logged("Completed PAV data wipe, stopping pavcore");
    }
    // The new phone's setup ends complete; Continue acknowledges it.
    void complete(pav::testing::Script& script) {
        script
            .waitFor("the setup completes and the old phone is gone", afterUiEvents([this] {
                         return screen() == "setupComplete" && oldPhoneGone() &&
                                m_services->pavServices()->optionsManager()->value("setupAndRestoreComplete").toBool();
                     }))
            .step(
                "Continue acknowledges", [this] { click(shown(), "Continue"); },
                afterUiEvents([this] { return m_completes == 1 && !m_manager->dialog(); }));
    }
    void checkMoved() {
        EXPECT_EQ(m_server.accounts().pinsOf(8650), std::vector<std::string>{m_phone.pin()});
        EXPECT_EQ(m_old.wait(), 0);
        stopAll();
        // The new phone holds the account, its device PIN its one PIN, and nothing left to move.
        EXPECT_EQ(m_phone.query("select U.RegIdIdent, P.UserInitiatedSetup, P.IsProfileSetup, P.MigrationPin is null "
                                "from Profile P join Users U on P.UserId = U.UserId"),
                  "8650|1|1|1\n");
        EXPECT_EQ(m_phone.query("select Pin from UserPins where UserId = 0"), m_phone.pin() + "\n");
    }

    pav::testing::phone::CorePhone m_old{"0a0b0c91"};
};

TEST_F(AccountMoveProcessTest, TheSameIdentityAccountSwitchesTheDevice) {
    pav::testing::Script script;
    setUpOldPhone(script);
    pav::testing::phone::startPhones(script, m_server, {&m_phone}, {Service::Core, Service::Groups});
    readIdentity(script, "eco-" + m_old.pin());
    script.step(
        "the account lives on the old phone: the manager offers the switch", [&] { startManager(); },
        afterUiEvents([&] { return screen() == "setupSwitchDevices"; }));
    script.step("the user switches", [&] {
        EXPECT_TRUE(m_log.has("Setup Device Switch"));
        EXPECT_EQ(shown()->property("wmidEmail").toString(), "ann@example.com");
        click(shown(), "Switch");
    });
    complete(script);
    ASSERT_EQ(run(script), "");
    EXPECT_TRUE(m_screens.contains("setupInProgress"));
    EXPECT_TRUE(m_phone.logged("Sending ReRegistration for DeviceSwitch"));
    checkMoved();
}

TEST_F(AccountMoveProcessTest, AnotherIdentityRestoresTheAccountFromItsEmailAddress) {
    using wm::pim::account::Account;
    wm::pim::account::AccountService::setAccounts({Account(1, {7}, {{"email_address", "Ann@Example.org"}})});
    std::unique_ptr<pav::testing::phone::UiClient> mail;
    pav::testing::Script script;
    setUpOldPhone(script);
    script.step("the old phone's account has the user's e-mail address",
                [this] { m_server.accounts().setEmail(m_old.pin(), "ann@example.org"); });
    pav::testing::phone::startPhones(script, m_server, {&m_phone}, {Service::Core, Service::Groups});
    readIdentity(script, "eco-new");
    script
        .step(
            "an identity account without data: the restore options show", [&] { startManager(); },
            afterUiEvents([&] { return screen() == "setupRestoreOptions"; }))
        .step(
            "the user restores through the address of the phone's e-mail account",
            [&] {
                click(shown(), "Email");
                auto* list = wm::rillwork::AbstractDialog::openSheets().last()->findChild<wm::rillwork::ListView*>(
                    "accountPickerListView");
                ASSERT_NE(list, nullptr);
                list->trigger({0});
            },
            [&] { return m_server.accounts().mails().size() == 1 && emailClientReady(); })
        .step(
            "the server's authentication mail reaches the new phone",
            [&] {
                const auto& sent = m_server.accounts().mails().front();
                EXPECT_EQ(sent.address, "ann@example.org");
                EXPECT_EQ(sent.subject, "Wintermoss Vazozizur email confirmation");
                using pav::testing::phone::Json;
                mail = std::make_unique<pav::testing::phone::UiClient>(m_phone.zeld().folder(),
                                                                       "/pps/services/pim/pav/email", "");
                const Json body = Json::array({Json::object({{"contentType", "text/plain"}, {"content", sent.body}})});
                ASSERT_TRUE(mail->write("InboundEmail", Json::object({{"type", "PAVAuthentication"},
                                                                      {"from", "server@example.org"},
                                                                      {"accountId", 1},
                                                                      {"subject", sent.subject},
                                                                      {"body", body}})
                                                            .text()));
            },
            [&] { return m_phone.logged("Received authentication token"); });
    complete(script);
    ASSERT_EQ(run(script), "");
    EXPECT_EQ(m_server.peer().journal().orvIm(orv::orv_im::RecoveryRegistrationRequest::st_typeCode).size(), 1u);
    EXPECT_TRUE(m_screens.contains("setupInProgress"));
    checkMoved();
}

}  // namespace
}  // namespace pavui
