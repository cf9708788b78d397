// Phone A's service is killed in the middle of a burst of texts and started again: what it had
// handed to the transport, whose delivery reports died with it, goes again; B keeps each text once.
// The UI of the restarted core is served while that goes on.
#include "pavcore/tests/ChatPhones.h"
#include "testing/LoopRunner.h"
#include "testing/phone/SlowDisk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

namespace pav::test {
namespace {

class SenderCrashProcessTest : public ChatPhones {};

// A sends 200 texts and its service is killed once about 20 are Delivered, with texts still
// queued and in flight (B holds its answers meanwhile); started again, it sends those again, B
// drops the ones it has, and every text ends Delivered on A and once, in order, on B.
TEST_F(SenderCrashProcessTest, TextsInFlightAtAKilledSenderGoAgainAndEndDelivered) {
    int const total = 200;
    // The network keeps what a phone cannot take while its service is down.
    m_server.peer().setHolding(200);
    pav::testing::Script script;
    setupBoth(script);
    script.step(
        "burst",
        [&] {
            ASSERT_TRUE(startChat());
            for (int n = 1; n <= total; ++n) ASSERT_TRUE(sendText(m_a, text(n)));
        },
        [&] { return delivered(m_a.ui(Service::Core)) >= 20; });
    // B holds its answers while A stores the rest: the texts A handed to the transport stay on
    // their way. Every text is stored first, as requests the UI object still held die with A.
    script.step(
        "B paused", [&] { ASSERT_EQ(0, ::kill(m_b.pid(Service::Core), SIGSTOP)); },
        [&] { return told(m_a.ui(Service::Core), "listAdd").size() == std::size_t(total); });
    std::size_t logFrom = 0;
    script.step(
        "A killed and started again",
        [&] {
            EXPECT_LT(delivered(m_a.ui(Service::Core)), std::size_t(total));
            m_a.kill(Service::Core);
            // The kill left texts on their way: taken by the network (Sent) and not yet delivered.
            std::string const states = m_a.query(
                "select group_concat(State) from (select distinct State from TextMessages where IsInbound = 0 "
                "order by State)");
            EXPECT_NE(std::string::npos, states.find('3')) << states;
            EXPECT_NE(std::string::npos, states.find('4')) << states;
            ASSERT_EQ(0, ::kill(m_b.pid(Service::Core), SIGCONT));
            logFrom = m_a.log().size();
            m_a.start({"-g", "6"});
        },
        [&] { return m_a.started(); });
    script.waitFor("UI client again", [this] { return m_a.openUi(); });
    script.waitFor("every text Delivered on A",
                   [&] { return listedDelivered(m_a.ui(Service::Core)) == std::size_t(total); });
    ASSERT_EQ("", script.run(m_loop, 240000)) << logTail(m_a);

    EXPECT_NE(std::string::npos, m_a.log().find(" pending TextMessages", logFrom));
    EXPECT_EQ(0, m_a.stop());
    EXPECT_EQ(0, m_b.stop());
    std::string expected;
    for (int n = 1; n <= total; ++n) expected += text(n) + "\n";
    EXPECT_EQ(expected, stored(m_b, true));
    EXPECT_EQ(expected, stored(m_a, false));
    EXPECT_EQ(std::to_string(total) + "\n",
              m_a.query("select count(*) from TextMessages where IsInbound = 0 and Type = 0 and State = 4"));
    // B dropped the texts it had: no error.
    expectNoErrorForADroppedDuplicate();
    expectNoSanitizerReports();
}

// A sends 1000 texts to a B that takes none (paused), and is killed: none was reported, and each goes
// again when A starts again, on a disk whose syncs are slow, so that the resend takes seconds. A's
// UI asks for its chats as soon as it can: the answer does not wait for the resend (it comes before
// the last text went again), and every text still ends Delivered on A and once, in order, on B.
TEST_F(SenderCrashProcessTest, ARestartedCoreAnswersItsUiWhileItResendsWhatWasNeverReported) {
    int const total = 1000;
    m_server.peer().holdAsTheNetwork();
    pav::testing::Script script;
    setupBoth(script);
    script.step(
        "B paused; the burst",
        [&] {
            ASSERT_EQ(0, ::kill(m_b.pid(Service::Core), SIGSTOP));
            ASSERT_TRUE(startChat());
            for (int n = 1; n <= total; ++n) ASSERT_TRUE(sendText(m_a, text(n)));
        },
        [&] { return told(m_a.ui(Service::Core), "listAdd").size() == std::size_t(total); });
    std::chrono::steady_clock::time_point asked;
    double answeredAfter = -1;
    bool lastResentBefore = false;
    std::string const lastResent =
        "Resending pav::data::TextMessage[ordinal=" + std::to_string(total) + ", type=Text, dir=out";
    script.step(
        "A killed and started again on a slow disk",
        [&] {
            EXPECT_EQ(0u, delivered(m_a.ui(Service::Core)));
            m_a.kill(Service::Core);
            pav::testing::phone::slowDisk(m_a, 2000);
            m_a.start({"-g", "6"});
        },
        [&] { return m_a.started(); });
    script.waitFor("UI client again", [this] { return m_a.openUi(); });
    script.step(
        "A's UI asks for its chats",
        [&] {
            asked = std::chrono::steady_clock::now();
            ASSERT_TRUE(m_a.request(pav::testing::phone::request("requestListAll", {{"type", "conversation"}})));
        },
        [&] {
            for (std::string const& reply : m_a.ui(Service::Core).replies()) {
                if (reply.rfind(R"({"listAll":{"type":"conversation")", 0) != 0) continue;
                answeredAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
                lastResentBefore = m_a.logged(lastResent);
                return true;
            }
            return false;
        });
    script.step("B goes on", [&] { ASSERT_EQ(0, ::kill(m_b.pid(Service::Core), SIGCONT)); });
    script.waitFor("every text Delivered on A",
                   [&] { return listedDelivered(m_a.ui(Service::Core)) == std::size_t(total); });
    std::string const stuck = script.run(m_loop, 300000);
    std::printf("the restarted core answered its UI %.3f s after it asked\n", answeredAfter);
    ASSERT_EQ("", stuck) << logTail(m_a);
    EXPECT_TRUE(m_a.logged(lastResent)) << "the last text went again";
    EXPECT_FALSE(lastResentBefore) << "the answer waited for the resend";

    EXPECT_EQ(0, m_a.stop());
    EXPECT_EQ(0, m_b.stop());
    std::string expected;
    for (int n = 1; n <= total; ++n) expected += text(n) + "\n";
    EXPECT_EQ(expected, stored(m_b, true));
    EXPECT_EQ(std::to_string(total) + "\n",
              m_a.query("select count(*) from TextMessages where IsInbound = 0 and Type = 0 and State = 4"));
    expectNoErrorForADroppedDuplicate();
    expectNoSanitizerReports();
}

}  // namespace
}  // namespace pav::test
