// The UI writes a burst of group texts to A's groups service, which is killed while it reads them,
// or kills itself inside a batch of them: the texts it had not read wait in the UI object for its
// next run, and the ones it was handling are carried out once.
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/Phone.h"
#include "testing/phone/Server.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace tuq::test {
namespace {

using namespace pav::testing::phone;

std::string const groupUri = "tuqpim://group/1";

// "g01", "g02"...: texts that sort in the order they were sent.
std::string text(int n) {
    char name[8];
    std::snprintf(name, sizeof name, "g%02d", n);
    return name;
}

struct KillPoint {
    char const* name;
    // Own texts A's UI was told of before the kill; 0: A's groups service has read none (it is stopped).
    std::size_t told;
};

class KilledGroupsRequestsProcessTest : public ::testing::Test {
protected:
    static constexpr int total = 50;

    // quickSentRetry: a group datagram the server never answered is sent again within seconds, not
    // after the service's own two hours. Every other retry is quick either way.
    explicit KilledGroupsRequestsProcessTest(bool quickSentRetry = true) {
        m_server.add(a, 11);
        m_server.add(b, 22);
        for (Phone* phone : m_phones)
            phone->addConfig(Service::Groups, quickSentRetry ? quickGroupRetries
                                                             : "connections.unackedRetryTimeout=500\n"
                                                               "connections.unsentRetryTimeout=1500\n"
                                                               "connections.maxUnackedRetries=20\nqmt.reopenDelay=1\n");
        // The network keeps what a phone's service cannot take while it is down.
        m_server.peer().setHolding(200);
    }

    // Whole phones A and B in a group; then A's UI writes the burst of texts.
    void groupAndBurst(pav::testing::Script& script) { wholeTeamOfTwo(script, m_server, a, b, groupUri); }
    void writeBurst() {
        for (int n = 1; n <= total; ++n) ASSERT_TRUE(groupsUi(a).request(groupText(text(n))));
    }
    // A's groups service started again to kill itself at the point of a batch ("afterCommit 1"),
    // counting from its start; then the burst, until the service died of it.
    void burstUntilKilled(pav::testing::Script& script, std::string const& killPoint) {
        script.step(
            "A's groups service started again, to count its batches from the burst on",
            [this, killPoint] {
                EXPECT_EQ(0, a.stop(Service::Groups));
                a.setServiceVariable("PAV_TEST_KILL_BATCH", killPoint);
                a.start(Service::Groups, {"--logThreshold=5"});
            },
            // Inputs of its start may make the shared batches: the burst then waits for the next run.
            [this] { return groupsReady(a) || a.ended(Service::Groups); });
        script.step(
            "burst", [this] { writeBurst(); }, [this] { return a.ended(Service::Groups); });
        script.step("A's groups service killed itself", [this] { EXPECT_EQ(1009, a.wait(Service::Groups)); });
    }
    // How many texts of the burst the phone's UI was told of.
    std::size_t told(Phone& phone, bool incoming) {
        std::size_t count = 0;
        for (int n = 1; n <= total; ++n)
            count += groupsUi(phone).replied({R"("listAdd":{"type":"groupMessage")", R"("message":")" + text(n) + "\"",
                                              incoming ? R"("incoming":true)" : R"("incoming":false)"});
        return count;
    }

    // A's groups service started again, B's UI told of every text; then each text stored once on
    // both, in the order written.
    void expectEveryTextOnceAfterTheRestart(pav::testing::Script& script) {
        script.step(
            "A's groups service started again", [&] { a.start(Service::Groups, {"--logThreshold=5"}); },
            [&] { return groupsReady(a); });
        script.waitFor("B was told of every text", [&] { return told(b, true) == std::size_t(total); });
        std::string const stuck = script.run(m_loop, 300000);
        ASSERT_EQ("", stuck) << logTails(m_phones);
        stopPhones(m_phones);
        std::string expected;
        for (int n = 1; n <= total; ++n) expected += text(n) + "\n";
        for (Phone* phone : m_phones) EXPECT_EQ(expected, storedGroupTexts(*phone, a, "g__")) << phone->name();
    }

    orv::io::AsyncLoop m_loop;
    // Before the phones: their zelds attach to it.
    Server m_server{m_loop};
    Phone a{Phone::named("0a0b0c51", "Alice")};
    Phone b{Phone::named("0b0b0c52", "Bob")};
    std::vector<Phone*> const m_phones{&a, &b};
};

class KillPointTest : public KilledGroupsRequestsProcessTest, public ::testing::WithParamInterface<KillPoint> {};

// 50 group texts written at once; A's groups service is killed at a point of its reading and
// started again: each text reaches B once, in order.
TEST_P(KillPointTest, EveryGroupTextWrittenReachesTheMemberOnceInOrder) {
    KillPoint const point = GetParam();
    pav::testing::Script script;
    groupAndBurst(script);
    script.step(
        "burst",
        [&] {
            if (point.told == 0) {
                ASSERT_EQ(0, ::kill(a.pid(Service::Groups), SIGSTOP));
            }
            writeBurst();
        },
        [&] { return told(a, false) >= point.told; });
    script.step("A's groups service killed", [&] {
        a.kill(Service::Groups);
        EXPECT_LT(told(a, false), std::size_t(total)) << "the kill came after every text was stored";
    });
    expectEveryTextOnceAfterTheRestart(script);
}

INSTANTIATE_TEST_SUITE_P(Reading, KillPointTest,
                         ::testing::Values(KillPoint{"beforeItReadAny", 0}, KillPoint{"afterAbout10", 10}),
                         [](::testing::TestParamInfo<KillPoint> const& info) { return info.param.name; });

// zeld kills A's groups service as it answers the fifth text: that text is stored, with the texts
// read in the same batch, its answer never went out and the UI object holds it still. The next run
// does not store it again.
TEST_F(KilledGroupsRequestsProcessTest, AGroupTextStoredBeforeItsAnswerWentOutIsNotStoredAgain) {
    a.setZeldVariable("ZELD_KILL_SERVER", "/pps/services/wmgroups/tuq 1 \"message\":\"" + text(5) + "\"");
    a.restartZeld();
    pav::testing::Script script;
    groupAndBurst(script);
    script.step(
        "burst", [&] { writeBurst(); }, [&] { return a.ended(Service::Groups); });
    script.step("A's groups service killed while it answered the fifth", [&] {
        EXPECT_EQ(1009, a.wait(Service::Groups));
        EXPECT_EQ(4u, told(a, false));
        std::string const kept = storedGroupTexts(a, a, "g__");
        EXPECT_EQ(0u, kept.rfind("g01\ng02\ng03\ng04\ng05\n", 0)) << kept;
    });
    expectEveryTextOnceAfterTheRestart(script);
    EXPECT_TRUE(a.logged(Service::Groups, "that an earlier run carried out before it ended")) << logTails(m_phones);
}

// A's groups service kills itself at a point of a batch of group texts read together: before its
// commit, right after it, or when half of what the batch held back had gone out.
class KilledBatchTest : public KilledGroupsRequestsProcessTest, public ::testing::WithParamInterface<char const*> {};

// 50 group texts written at once; A's groups service kills itself in its second batch of more than
// one input after a restart, and is started again: each text reaches B once, in order.
TEST_P(KilledBatchTest, EveryGroupTextOnceInOrder) {
    pav::testing::Script script;
    groupAndBurst(script);
    burstUntilKilled(script, std::string(GetParam()) + " 2");
    script.step("A's groups service killed itself in a batch", [&] {
        EXPECT_TRUE(a.logged(Service::Groups, "Killing the process as PAV_TEST_KILL_BATCH asks")) << logTails(m_phones);
        EXPECT_LT(told(a, false), std::size_t(total)) << "the kill came after every text was stored";
        a.setServiceVariable("PAV_TEST_KILL_BATCH", "");
    });
    expectEveryTextOnceAfterTheRestart(script);
}

INSTANTIATE_TEST_SUITE_P(Batch, KilledBatchTest, ::testing::Values("beforeCommit", "afterCommit", "amidOutputs"),
                         [](::testing::TestParamInfo<char const*> const& info) { return std::string(info.param); });

// With the service's own retry time for sent group datagrams (hours), none is sent again in the
// test's time: a datagram the batch held back when the service ended must go with its next run.
class KilledBatchOwnRetriesTest : public KilledGroupsRequestsProcessTest {
protected:
    KilledBatchOwnRetriesTest() : KilledGroupsRequestsProcessTest(false) {}
};

// 50 group texts written at once; A's groups service kills itself right after the commit of its
// first batch of more than one input, before any datagram of it went out: each text reaches B once.
TEST_F(KilledBatchOwnRetriesTest, DatagramsHeldBackByTheKilledBatchGoWithTheNextRun) {
    pav::testing::Script script;
    groupAndBurst(script);
    burstUntilKilled(script, "afterCommit 1");
    script.step("A's groups service killed itself after a commit",
                [&] { a.setServiceVariable("PAV_TEST_KILL_BATCH", ""); });
    expectEveryTextOnceAfterTheRestart(script);
}

}  // namespace
}  // namespace tuq::test
