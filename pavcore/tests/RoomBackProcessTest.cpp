// Phone A's core keeps what its full disk does not take (the sends of its texts, their delivery
// reports) and, once the disk has room again, applies it in slices on its loop: its UI is answered
// while it does, every text ends once, in order, on B and Delivered on A, and the wait is one line
// when it begins and one when it ends in A's log.
//
// The answer's promise (a tenth of a second) is a speed, which the machine's load skews, so the
// check is an order the load does not change: A's core handles its UI's request before it applies
// the last of what it kept, the request being written once it applied the first. Today's single
// loop handles it only after the last; the backlog of 3,000 on a disk whose syncs take 2 ms lasts
// seconds beside the request's few milliseconds of way. The time the answer took is printed.
#include "pavcore/tests/ChatPhones.h"
#include "pavcore/tests/RoomBackPhones.h"
#include "testing/LoopRunner.h"
#include "testing/phone/FaultyDisk.h"
#include "testing/phone/LogLines.h"
#include "testing/phone/SlowDisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <string>

namespace pav::test {
namespace {

using pav::testing::phone::linesOf;
using pav::testing::server::ServerPeer;

std::string textLine(char const* what, int n) {
    return std::string(what) + " pav::data::TextMessage[ordinal=" + std::to_string(n) + ", type=Text, dir=out";
}

class RoomBackProcessTest : public ChatPhones {
protected:
    static constexpr int total = 3000;
    static constexpr char const* st_waits =
        "pav::core::DeliveryBacklog: The store can't take a text's send or delivery report now";
    static constexpr char const* st_ends =
        "pav::core::DeliveryBacklog: The store takes texts' sends and delivery reports again after ";

    RoomBackProcessTest() {
        m_disk.attach(m_a);
        pav::testing::phone::slowDisk(m_a, 2000);
        // The network keeps what B does not take while it is paused, and acknowledges A's texts.
        m_server.peer().holdAsTheNetwork();
    }

    // B paused, A's burst: every text stored and taken by the network.
    void burstToPausedB(pav::testing::Script& script) {
        setupBoth(script);
        script.step(
            "B paused; A's burst",
            [&] {
                ASSERT_EQ(0, ::kill(m_b.pid(Service::Core), SIGSTOP));
                ASSERT_TRUE(startChat());
                for (int n = 1; n <= total; ++n) ASSERT_TRUE(sendText(m_a, text(n)));
            },
            [&] { return told(m_a.ui(Service::Core), "listChange", "Sent").size() == std::size_t(total); });
        script.waitFor("A's disk is full", [&] {
            m_logFrom = m_a.log().size();
            return m_disk.fillBetweenTransactions(m_a.pid(Service::Core), m_a.database());
        });
    }

    // The disk has room again (B goes on, when it was paused): once A applied the first of what it
    // kept (its line holds first), its UI asks for its chats; every text ends Delivered on A.
    void roomReturns(pav::testing::Script& script, std::string const& first, bool bPaused) {
        // Long enough for a few of the wait's tries.
        script.pause(3000);
        script.step(
            "the disk has room again",
            [&, bPaused] {
                m_disk.clear();
                if (bPaused) {
                    ASSERT_EQ(0, ::kill(m_b.pid(Service::Core), SIGCONT));
                }
            },
            [&, first] { return m_a.log().find(first, m_logFrom) != std::string::npos; });
        script.step(
            "A's UI asks for its chats",
            [&] {
                m_asked = std::chrono::steady_clock::now();
                ASSERT_TRUE(m_a.request(pav::testing::phone::request("requestListAll", {{"type", "conversation"}})));
            },
            [&] {
                for (std::string const& reply : m_a.ui(Service::Core).replies()) {
                    if (reply.rfind(R"({"listAll":{"type":"conversation")", 0) != 0) continue;
                    m_answeredAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_asked).count();
                    return true;
                }
                return false;
            });
        script.waitFor("every text Delivered on A",
                       [&] { return listedDelivered(m_a.ui(Service::Core)) == std::size_t(total); });
    }

    // The run, then what it left: the request handled before the last of what A kept (its line holds
    // last), one line for the wait's start and one for its end, its errors once; every text once, in
    // order, on B and Delivered on A.
    void runAndCheck(pav::testing::Script& script, std::string const& last, char const* what) {
        std::string const stuck = script.run(m_loop, 600000);
        std::printf("%s: A's core answered its UI %.3f s after it asked, while it applied what it kept\n", what,
                    m_answeredAfter);
        ASSERT_EQ("", stuck) << logTail(m_a);
        std::string const log = m_a.log();
        std::size_t const handled = log.find(R"(: "requestListAll" type="conversation")", m_logFrom);
        std::size_t const applied = log.find(last, m_logFrom);
        ASSERT_NE(std::string::npos, handled);
        ASSERT_NE(std::string::npos, applied);
        EXPECT_LT(handled, applied) << "the request waited for the whole backlog";
        std::string const wait = log.substr(m_logFrom);
        EXPECT_EQ(std::make_pair(1, 1), linesOf(wait, st_waits, 3));
        EXPECT_EQ(std::make_pair(1, 1), linesOf(wait, st_ends, 3));
        // What the texts' path said at severity 3 or below: those two and the first failure's two
        // errors, once each, not a line per text or per second.
        int said = 0;
        for (auto const& line : pav::testing::phone::logLines(wait))
            if (line.severity <= 3 && (line.text.find("TextMessage") != std::string::npos ||
                                       line.text.find("DeliveryBacklog") != std::string::npos))
                ++said;
        std::printf("%s: %d lines at severity 3 or below on the texts' path while the disk was full\n", what, said);
        EXPECT_LE(said, 4);
        EXPECT_EQ((std::map<std::string, int>()), pav::testing::phone::repeatedErrors(wait));

        stopAndExpectEveryTextOnce(total);
    }

    pav::testing::phone::FaultyDisk m_disk;
    std::size_t m_logFrom = 0;
    std::chrono::steady_clock::time_point m_asked;
    double m_answeredAfter = -1;
};

// B takes A's texts while A's disk is full: their delivery reports wait in A's core.
TEST_F(RoomBackProcessTest, KeptDeliveryReportsGoInSlicesWhileTheUiIsAnswered) {
    std::size_t answered = 0;
    m_server.peer().setPassageObserver([&](ServerPeer::Passage const& passage) {
        if (passage.kind == ServerPeer::Passage::Answered && passage.pin == m_b.pin() && passage.delivered) ++answered;
    });
    pav::testing::Script script;
    burstToPausedB(script);
    script.step(
        "B goes on and takes every text", [&] { ASSERT_EQ(0, ::kill(m_b.pid(Service::Core), SIGCONT)); },
        [&] { return answered >= std::size_t(total); });
    roomReturns(script, textLine("Updated", 1), false);
    runAndCheck(script, textLine("Updated", total), "kept delivery reports");
}

// A's zeld dies while A's disk is full: every text goes again once it is back (their reports went
// with the daemon), and A's core keeps their sends.
TEST_F(RoomBackProcessTest, KeptTextsGoInSlicesWhileTheUiIsAnswered) {
    pav::testing::Script script;
    burstToPausedB(script);
    script.step(
        "A's zeld is killed and starts again",
        [&] {
            m_a.killZeld();
            m_a.startZeld();
            m_a.publishPlatformData();
        },
        [&] {
            std::string const log = m_a.log();
            return log.find("Sent the " + std::to_string(total) + " TextMessages of the resend", m_logFrom) !=
                   std::string::npos;
        });
    roomReturns(script, textLine("Resending", 1), true);
    runAndCheck(script, textLine("Resending", total), "kept texts");
}

// Ten thousand texts whose sends A's core kept on a full disk (they go no further than the first,
// the store holding them), twenty more written once the disk has room, B's reports coming as A sends
// them: every text Delivered on A with no restart, each once and in order on B; A's UI answered
// while A applied what it kept, and one line says how many texts were taken again from the store.
class RoomBackTenThousandProcessTest : public RoomBackPhones {
protected:
    static constexpr int kept = 10000;
    static constexpr int meanwhile = 20;
};

TEST_F(RoomBackTenThousandProcessTest, EveryKeptTextIsDeliveredOnceInOrderWithTheUiAnswered) {
    int const total = kept + meanwhile;
    pav::testing::Script script;
    keptThenRoomBack(script, kept, meanwhile);
    std::string const stuck = script.run(m_loop, 1200000);
    std::vector<double> answers = m_told.answers;
    std::sort(answers.begin(), answers.end());
    if (!answers.empty())
        std::printf(
            "%d kept: room back to the last Delivered %.1f s; %zu UI answers meanwhile, median %.3f s, "
            "slowest %.3f s\n",
            kept, roomBackToLastDelivered(), answers.size(), answers[answers.size() / 2], answers.back());
    ASSERT_EQ("", stuck) << m_told.delivered.size() << " of " << total << " Delivered on A";

    std::string const log = m_a.log().substr(m_logFrom);
    // Asked for its chats again and again while A applied what it kept, A's UI was answered before
    // the last kept text went, not after them all.
    std::size_t const handled = log.find(R"(: "requestListAll" type="conversation")");
    std::size_t const last = log.find(textLine("Resending", kept));
    ASSERT_NE(std::string::npos, handled);
    ASSERT_NE(std::string::npos, last);
    EXPECT_LT(handled, last) << "the UI's request waited for what A kept";
    EXPECT_GE(answers.size(), 2u);
    std::vector<std::string> taken;
    for (auto const& line : pav::testing::phone::logLines(log))
        if (line.text.find("texts' sends, delivery reports and dequeues again") != std::string::npos)
            taken.push_back(line.text);
    ASSERT_EQ(1u, taken.size()) << "one line says how many were taken again";
    std::size_t const at = taken[0].find("Taking ") + 7;
    int const count = std::stoi(taken[0].substr(at));
    EXPECT_GE(count, kept - 1);
    EXPECT_LE(count, total - 1);
    EXPECT_EQ(std::string::npos, log.find("dropping")) << "nothing dropped";
    EXPECT_EQ((std::map<std::string, int>()), pav::testing::phone::repeatedErrors(log));
    // A's chat went past its cap with texts not yet delivered: it kept them, and said so once.
    EXPECT_EQ(
        1, pav::testing::phone::linesOf(m_a.log(), "texts: its oldest outbound texts are not delivered yet", 4).second);

    stopAndExpectEveryTextOnce(total, st_chatCap);
}

// A's zeld killed and back with no fault beside it (the room_back benchmark's first round), A's UI
// client opening A's object again only once A took a report of the resend: what A said before the
// client was back is not lost to it, as it asks for the chat's texts again (pav asks for its lists
// after every reopen); every text ends Delivered on A's UI, each once and in order on B.
using RoomBackReopenProcessTest = RoomBackPhones;

TEST_F(RoomBackReopenProcessTest, AClientBackLateAfterZeldCameBackMissesNoChange) {
    int const kept = 1000, total = kept + 20;
    pav::testing::Script script;
    keptThenRoomBack(script, kept, total - kept, false, true);
    std::string const stuck = script.run(m_loop, 300000);
    ASSERT_EQ("", stuck) << m_told.delivered.size() << " of " << total << " Delivered on A's UI";
    EXPECT_EQ(1u, m_chat.reopens()) << "the client opened A's object again once";
    EXPECT_LE(1u, m_chat.asked()) << "the client asked for the chat's texts again";
    stopAndExpectEveryTextOnce(total);
}

}  // namespace
}  // namespace pav::test
