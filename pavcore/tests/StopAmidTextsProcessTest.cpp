// A messaging core stopped while texts wait to be read: the last commit of its batch answers them
// and tells the UI, so the core must end with its sockets and UI server still there. B's store on a
// phone's slow flash (each commit takes a while, and the batch holds what came together meanwhile).
// Each round B is paused while A sends a burst, then stopped; it starts again for the next round.
#include "pavcore/tests/ChatPhones.h"
#include "testing/LoopRunner.h"
#include "testing/phone/SlowDisk.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

namespace pav::test {
namespace {

class StopAmidTextsProcessTest : public ChatPhones {
protected:
    static constexpr int rounds = 20;
    static constexpr int burst = 20;
    // What A's transport lets be on its way before a report: as much of the burst as waits for B.
    static constexpr std::size_t window = 10;

    StopAmidTextsProcessTest() {
        pav::testing::phone::slowDisk(m_b, 4000);
        // The network keeps what B does not take while it is down.
        m_server.peer().setHolding(1000);
    }
};

TEST_F(StopAmidTextsProcessTest, ACoreStoppedAsTextsArriveEndsCleanly) {
    pav::testing::Script script;
    setupBoth(script);
    script.step(
        "chat", [&] { ASSERT_TRUE(startChat()); }, [&] { return m_a.saw("\"type\":\"conversation\""); });
    auto const mark = std::make_shared<std::size_t>(0);
    for (int round = 1; round <= rounds; ++round) {
        std::string const name = "round " + std::to_string(round) + ": ";
        script
            .step(
                name + "B's core pauses; A sends a burst",
                [this, round, mark] {
                    *mark = m_server.peer().journal().size();
                    ASSERT_EQ(0, ::kill(m_b.pid(Service::Core), SIGSTOP));
                    for (int n = 1; n <= burst; ++n) ASSERT_TRUE(sendText(m_a, text(round * 100 + n)));
                },
                [this, mark] { return m_server.peer().journal().sendsAfter(*mark, "ORV_IM", m_a.pin()) >= window; })
            .step(
                name + "B's core is stopped with the texts waiting",
                [this, round] {
                    pid_t const pid = m_b.pid(Service::Core);
                    ASSERT_EQ(0, ::kill(pid, SIGTERM));
                    ASSERT_EQ(0, ::kill(pid, SIGCONT));
                    EXPECT_EQ(0, m_b.wait()) << "round " << round;
                    pav::testing::phone::expectNoSanitizerReport(m_b.standardOutput());
                    m_b.start({"-g", "6"});
                },
                [this] { return pav::testing::phone::coreReady(m_b, m_server) && m_b.openUi(); });
    }
    ASSERT_EQ("", script.run(m_loop, 900000)) << logTail(m_b);
    EXPECT_EQ(0, m_a.stop());
    EXPECT_EQ(0, m_b.stop());
    expectNoSanitizerReports();
}

}  // namespace
}  // namespace pav::test
