// A phone's zeld is killed in the middle of a burst of texts from A to B and started again, the
// services running on: what the dead daemon held (datagrams offered to the phone, datagrams on
// their way out, the delivery reports it owed) is offered again once it is back, so that B keeps
// each text once and in order, and every text ends Delivered on A, none Failed, without a
// restart of either service.
#include "pavcore/tests/ChatPhones.h"
#include "testing/LoopRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

namespace pav::test {
namespace {

struct KilledSide {
    char const* name;
    bool sender;
};

class KilledZeldProcessTest : public ChatPhones, public ::testing::WithParamInterface<KilledSide> {
protected:
    static constexpr int total = 1000;

    // The services' starts so far, by their logs.
    static std::size_t starts(CorePhone const& phone) {
        std::string const log = phone.log();
        std::size_t count = 0;
        for (auto at = log.find("Startup complete; starting main loop"); at != std::string::npos;
             at = log.find("Startup complete; starting main loop", at + 1))
            ++count;
        return count;
    }
};

// B's core is paused once the first texts are Delivered, so that the rest wait on their way: offered
// to B and unanswered (held in B's zeld), or taken by the network and waiting for their delivery
// reports (owed through A's zeld). The chosen zeld is killed and started again, and B goes on.
TEST_P(KilledZeldProcessTest, EveryTextOnceInOrderAndDeliveredSoonAfterTheDaemonReturns) {
    CorePhone& killed = GetParam().sender ? m_a : m_b;
    // The network keeps what a phone cannot take, as the test server does.
    m_server.peer().holdAsTheNetwork();
    pid_t pidA = -1, pidB = -1;
    std::chrono::steady_clock::time_point back;
    pav::testing::Script script;
    setupBoth(script);
    script.step(
        "burst",
        [&] {
            pidA = m_a.pid(Service::Core);
            pidB = m_b.pid(Service::Core);
            ASSERT_TRUE(startChat());
            for (int n = 1; n <= total; ++n) ASSERT_TRUE(sendText(m_a, text(n)));
        },
        [&] { return delivered(m_a.ui(Service::Core)) >= 50; });
    // Every text is stored on A first: the UI's requests that A's zeld still held die with it.
    script.step(
        "B paused", [&] { ASSERT_EQ(0, ::kill(pidB, SIGSTOP)); },
        [&] { return told(m_a.ui(Service::Core), "listAdd").size() == std::size_t(total); });
    script.step(std::string(GetParam().name) + "'s zeld killed and started again, B going on", [&] {
        EXPECT_LT(delivered(m_a.ui(Service::Core)), std::size_t(total));
        killed.killZeld();
        ASSERT_EQ(0, ::kill(pidB, SIGCONT));
        killed.startZeld();
        back = std::chrono::steady_clock::now();
        killed.publishPlatformData();
    });
    // A's UI client opens again once A serves it again (when A's zeld died); it lists the chat.
    script.waitFor("every text Delivered on A",
                   [&] { return listedDelivered(m_a.ui(Service::Core)) == std::size_t(total); });
    // The time since the return is printed, not bounded: the limit only ends a hung run.
    std::string const stuck = script.run(m_loop, 300000);
    double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - back).count();
    std::printf("%s's zeld: every text Delivered on A %.2f s after the daemon returned\n", GetParam().name, seconds);
    ASSERT_EQ("", stuck) << logTail(killed);

    EXPECT_EQ(pidA, m_a.pid(Service::Core)) << "A's core was not restarted";
    EXPECT_EQ(pidB, m_b.pid(Service::Core)) << "B's core was not restarted";
    EXPECT_EQ(1u, starts(m_a));
    EXPECT_EQ(1u, starts(m_b));
    EXPECT_EQ(0, m_a.stop());
    EXPECT_EQ(0, m_b.stop());
    std::string expected;
    for (int n = 1; n <= total; ++n) expected += text(n) + "\n";
    EXPECT_EQ(expected, stored(m_b, true)) << "each text once, in order, on B";
    EXPECT_EQ(expected, stored(m_a, false));
    EXPECT_EQ(std::to_string(total) + "\n",
              m_a.query("select count(*) from TextMessages where IsInbound = 0 and Type = 0 and State = 4"));
    EXPECT_EQ("0\n", m_a.query("select count(*) from TextMessages where IsInbound = 0 and State = 1")) << "none Failed";
    expectNoErrorForADroppedDuplicate();
    expectNoSanitizerReports();
}

INSTANTIATE_TEST_SUITE_P(Daemons, KilledZeldProcessTest,
                         ::testing::Values(KilledSide{"receiver", false}, KilledSide{"sender", true}),
                         [](::testing::TestParamInfo<KilledSide> const& info) { return info.param.name; });

}  // namespace
}  // namespace pav::test
