// The UI application as a process beside the phone's messaging core, driven only through its
// headless driver: it tells the core its window states, sleeps with nothing to do and quits on SIGTERM.
#include "CoreLog.h"
#include "CorePhoneTest.h"
#include "PavApp.h"
#include "runtime/io/detail/Loop.h"
#include "testing/Wakeups.h"
#include "testing/phone/UiApp.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <vector>

namespace pav {
namespace {

using pav::testing::phone::UiApp;

class PavProgramProcessTest : public test::CorePhoneTest {
protected:
    int windowStates() const { return test::requestsLogged(m_phone.log(), "windowState"); }
    int clears() const { return test::requestsLogged(m_phone.log(), "clearSystemNotifications"); }
    // The driver's answer was "ok".
    bool drive(const std::string& command) {
        UiApp::Answer answer;
        if (!m_app.command("cmd::" + command, &answer)) return false;
        EXPECT_EQ(answer.result, "ok") << command;
        return answer.result == "ok";
    }

    pav::test::PavApp m_app{m_phone};
};

TEST_F(PavProgramProcessTest, WindowStatesReachTheCoreAndSigtermClosesTheApplication) {
    pav::testing::Script script;
    startCore(script);
    script
        .step(
            "pav starts and tells the core it is hidden, before anything else of it",
            [&] {
                m_app.start();
                ASSERT_TRUE(m_app.awaitStart()) << m_app.output();
            },
            [&] { return windowStates() == 1; })
        .step(
            "in full screen it is visible and the core clears its notifications once",
            [&] {
                EXPECT_EQ(clears(), 0);
                ASSERT_TRUE(drive("fullscreen"));
            },
            [&] { return windowStates() == 2 && clears() == 1; })
        .step(
            "as a cover it stays visible: nothing more",
            [&] {
                ASSERT_TRUE(drive("thumbnail"));
                // The driver answers after the window signals; one more command lets queued sends out.
                ASSERT_TRUE(drive("dump"));
            },
            [&] { return windowStates() == 2 && clears() == 1; })
        .step(
            "SIGTERM sends Closed and pav exits 0", [&] { EXPECT_EQ(m_app.stop(SIGTERM), 0) << m_app.output(); },
            [&] { return windowStates() >= 3; });
    EXPECT_EQ(run(script), "");
    EXPECT_EQ(clears(), 1);
    EXPECT_EQ(m_app.output().find("ERROR: AddressSanitizer"), std::string::npos) << m_app.output();
    EXPECT_EQ(m_app.output().find("runtime error"), std::string::npos) << m_app.output();
}

TEST_F(PavProgramProcessTest, OnceStartedPavTheCoreAndTheTestsLoopSleep) {
    std::unique_ptr<pav::testing::QuietWatch> watch;
    pav::testing::Script script;
    startCore(script);
    script
        .step(
            "pav starts and tells the core it is hidden",
            [&] {
                m_app.start();
                ASSERT_TRUE(m_app.awaitStart()) << m_app.output();
            },
            [&] { return windowStates() == 1; })
        .step(
            "with nothing to do, a second comes in which each woke only a few times",
            [&] {
                watch = std::make_unique<pav::testing::QuietWatch>(
                    std::vector<pid_t>{m_app.pid(), m_phone.pid(pav::testing::phone::Service::Core)},
                    [&] { return m_loop.loop().turns(); });
            },
            [&] { return watch->quietSecond(); });
    EXPECT_EQ(run(script), "") << (watch ? watch->figures() : std::string());
    EXPECT_EQ(m_app.stop(SIGTERM), 0) << m_app.output();
}

}  // namespace
}  // namespace pav
