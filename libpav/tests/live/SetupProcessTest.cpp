// The first run of a fresh phone through the setup manager: the phone's core and groups service on
// their zeld, the identity library scripted with an account. The manager shows loading and hands the
// core the account's credentials once; then the core is killed, the lost connection is shown and
// reported once, and the procedure moves on when the core is back. An identity account the server
// knows without data goes on without restore to the complete screen, acknowledged once.
#include "CorePhoneTest.h"
#include "QtSteps.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/OptionsManager.h"
#include "pav/PAVServices.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/ApplicationStateMonitor.h"
#include "pavui/SetupDialog.h"
#include "pavui/SetupManager.h"
#include "pavui/UiServices.h"
#include "pavui/WMIDManager.h"
#include "platform/ccl/CclRecorder.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/wmid/WmidScript.h"
#include "testing/TestPaths.h"
#include "testing/server/Canned.h"

#include <gtest/gtest.h>

#include <csignal>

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

    // The application, shown full-screen, reads the identity account scripted for it.
    void readIdentity(orv::test::Script& script) {
        script.step(
            "the shown application reads the identity account",
            [&] {
                ASSERT_TRUE(zel::wmid::parse("token-secret:tok-1:sec-1;properties:eco-1,ann@example.com,Ann,Lee",
                                             zel::wmid::script()));
                m_services = AllServices::create();
                m_services->uiServices()->applicationStateMonitor()->onFullscreen();
                m_services->uiServices()->wmidManager();
            },
            afterUiEvents([&] { return m_services->uiServices()->wmidManager()->lastName()->get() == "Lee"; }));
    }
    void startManager() {
        m_manager = std::make_unique<SetupManager>(m_services, QSharedPointer<ActivityContext>(new ActivityContext),
                                                   [this] { ++m_exits; });
        QObject::connect(m_manager.get(), &SetupManager::setupComplete, [this] { ++m_completes; });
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
    orv::test::Script script;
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
    m_manager.reset();
    m_services.reset();
    pav::testing::phone::stopPhones({&m_phone});
}

TEST_F(SetupProcessTest, AFreshAccountSkipsTheRestoreAndTheUserAcknowledgesTheCompletedSetup) {
    pav::testing::server::canned::freshWmidAccounts(m_server.peer());
    orv::test::Script script;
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
    m_manager.reset();
    m_services.reset();
    pav::testing::phone::stopPhones({&m_phone});
    // The core keeps the name from the identity account, the server's registration and a finished setup.
    EXPECT_EQ(m_phone.query("select U.DisplayName, U.RegIdIdent, P.UserInitiatedSetup, P.IsProfileSetup from Profile P "
                            "join Users U on P.UserId = U.UserId"),
              "Ann Lee|8642|1|1\n");
}

}  // namespace
}  // namespace pavui
