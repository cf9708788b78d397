// The UI writes a burst of texts to A's core, which is killed while it reads them, or kills itself
// inside a batch of them: the texts it had not read wait in the UI object for its next run, and the
// ones it was handling are carried out once.
#include "pavcore/tests/ChatPhones.h"
#include "testing/LoopRunner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace pav::test {
namespace {

struct KillPoint {
    char const* name;
    // Texts A's UI was told of before the kill; 0: A's core has read none (it is stopped).
    std::size_t told;
};

class KilledCoreRequestsProcessTest : public ChatPhones {
protected:
    // A's core started again after the kill, its UI client open again, every text Delivered; then
    // both phones stopped, and each text stored once on both, in the order written. The refused one
    // is nowhere.
    void expectEveryTextOnceAfterTheRestart(pav::testing::Script& script, int total, int refused = 0) {
        script.step(
            "A started again",
            [&] {
                m_a.start({"-g", "6"});
            },
            [&] { return m_a.started(); });
        script.waitFor("UI client again", [this] { return m_a.openUi(); });
        std::size_t const delivered = std::size_t(total - (refused > 0 ? 1 : 0));
        script.waitFor("every text Delivered on A",
                       [&] { return listedDelivered(m_a.ui(Service::Core)) == delivered; });
        ASSERT_EQ("", script.run(m_loop, 300000)) << logTail(m_a);
        EXPECT_EQ(0, m_a.stop());
        EXPECT_EQ(0, m_b.stop());
        std::string expected;
        for (int n = 1; n <= total; ++n)
            if (n != refused) expected += text(n) + "\n";
        EXPECT_EQ(expected, stored(m_b, true));
        EXPECT_EQ(expected, stored(m_a, false));
        expectNoSanitizerReports();
    }

    // A's UI writes the burst of texts in A's chat with B; the refused one is a text request whose
    // text is a number.
    void writeBurst(int total, int refused = 0) {
        ASSERT_TRUE(startChat());
        for (int n = 1; n <= total; ++n) {
            if (n != refused) {
                ASSERT_TRUE(sendText(m_a, text(n)));
                continue;
            }
            ASSERT_TRUE(m_a.request(pav::testing::phone::request(
                "textMessage", {{"to", pav::testing::phone::Json::array({chat})}, {"text", n}})));
        }
    }
};

class KillPointTest : public KilledCoreRequestsProcessTest, public ::testing::WithParamInterface<KillPoint> {};

// 200 texts written at once; A's core is killed at a point of its reading and started again: each
// text reaches B once, in order, and ends Delivered on A.
TEST_P(KillPointTest, EveryTextWrittenReachesTheReceiverOnceInOrder) {
    int const total = 200;
    KillPoint const point = GetParam();
    m_server.peer().setHolding(total);
    pav::testing::Script script;
    setupBoth(script);
    script.step(
        "burst",
        [&] {
            if (point.told == 0) {
                ASSERT_EQ(0, ::kill(m_a.pid(Service::Core), SIGSTOP));
            }
            writeBurst(total);
        },
        [&] { return told(m_a.ui(Service::Core), "listAdd").size() >= point.told; });
    script.step("A killed", [&] {
        m_a.kill(Service::Core);
        std::size_t const stored =
            std::stoul(m_a.query("select count(*) from TextMessages where IsInbound = 0 and Type = 0"));
        EXPECT_LT(stored, std::size_t(total)) << "the kill came after every text was stored";
        if (point.told == 0) {
            EXPECT_EQ(0u, stored);
        }
    });
    expectEveryTextOnceAfterTheRestart(script, total);
}

INSTANTIATE_TEST_SUITE_P(Reading, KillPointTest,
                         ::testing::Values(KillPoint{"beforeItReadAny", 0}, KillPoint{"afterAbout20", 20},
                                           KillPoint{"afterAbout120", 120}),
                         [](::testing::TestParamInfo<KillPoint> const& info) { return info.param.name; });

// zeld kills A's core as it answers the fifth text: that text is stored, with the texts read in the
// same batch, its answer never went out and the UI object holds it still. The next run does not
// store it again.
TEST_F(KilledCoreRequestsProcessTest, ATextStoredBeforeItsAnswerWentOutIsNotStoredAgain) {
    int const total = 10;
    m_a.setZeldVariable("ZELD_KILL_SERVER", "/pps/services/pavcore/pav 5 {\"listAdd\":{\"type\":\"message\"");
    m_a.restartZeld();
    pav::testing::Script script;
    setupBoth(script);
    script.step(
        "burst", [&] { writeBurst(total); }, [&] { return m_a.ended(Service::Core); });
    script.step("A killed while it answered the fifth", [&] {
        EXPECT_EQ(1009, m_a.wait());
        EXPECT_EQ(4u, told(m_a.ui(Service::Core), "listAdd").size());
        std::string const kept = stored(m_a, false);
        EXPECT_EQ(0u, kept.rfind("m001\nm002\nm003\nm004\nm005\n", 0)) << kept;
    });
    expectEveryTextOnceAfterTheRestart(script, total);
    EXPECT_TRUE(m_a.logged("that an earlier run carried out before it ended")) << logTail(m_a);
}

// The core kills itself at a point of a batch of requests read together: before its commit, right
// after it, or when half of what the batch held back had gone out (answers, sends, handled notices).
class KilledBatchTest : public KilledCoreRequestsProcessTest, public ::testing::WithParamInterface<char const*> {};

// 500 texts written at once, with one bad request among the first ones; A's core kills itself in
// its third batch of more than one input after a restart, one that reads the burst, and is started
// again: each text reaches B once, in order, and ends Delivered on A; the bad request is refused
// alone, in whichever run.
TEST_P(KilledBatchTest, EveryTextOnceInOrderAndABadRequestRefusedAlone) {
    int const total = 500;
    int const refused = 40;
    m_server.peer().setHolding(200, 32);
    pav::testing::Script script;
    setupBoth(script);
    script.step(
        "A started again, to count its batches from the burst on",
        [&] {
            EXPECT_EQ(0, m_a.stop());
            m_a.setServiceVariable("PAV_TEST_KILL_BATCH", std::string(GetParam()) + " 3");
            m_a.start({"-g", "6"});
        },
        [&] { return m_a.started(); });
    script.waitFor("UI client", [this] { return m_a.openUi(); });
    script.step(
        "burst", [&] { writeBurst(total, refused); }, [&] { return m_a.ended(Service::Core); });
    script.step("A killed itself in a batch", [&] {
        EXPECT_EQ(1009, m_a.wait());
        // The batches of the restart's own inputs (the peer's notices, reports) may come first: the
        // killed batch may be the burst's first, which stored nothing, but it read texts.
        std::string const log = m_a.log();
        std::size_t const run = log.rfind("Will kill the process at");
        std::size_t const kill = log.find("Killing the process as PAV_TEST_KILL_BATCH asks", run);
        ASSERT_NE(std::string::npos, kill) << logTail(m_a);
        bool readTexts = false;
        for (std::size_t at = log.find("Received from=", run); at < kill && !readTexts;
             at = log.find("Received from=", at + 1)) {
            std::size_t const name = log.find(": ", at + 14);
            readTexts = name < kill && log.compare(name, 15, ": \"textMessage\"") == 0;
        }
        EXPECT_TRUE(readTexts) << "the kill came before the burst was read";
        std::size_t const stored =
            std::stoul(m_a.query("select count(*) from TextMessages where IsInbound = 0 and Type = 0"));
        EXPECT_LT(stored, std::size_t(total - 1)) << "the kill came after every text was stored";
        m_a.setServiceVariable("PAV_TEST_KILL_BATCH", "");
    });
    expectEveryTextOnceAfterTheRestart(script, total, refused);
    EXPECT_NE(std::string::npos, m_a.log().find("Error parsing JSON message")) << "the bad request is refused";
}

INSTANTIATE_TEST_SUITE_P(Batch, KilledBatchTest, ::testing::Values("beforeCommit", "afterCommit", "amidOutputs"),
                         [](::testing::TestParamInfo<char const*> const& info) { return std::string(info.param); });

}  // namespace
}  // namespace pav::test
