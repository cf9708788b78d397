// A's group texts past what its transport's queue holds (10 awaiting a report, 1,000 queued): each one
// the queue refuses waits in A's store, with the texts after it, and goes as soon as the queue has
// room, with no other traffic and long before a retry of its row is due (120 s): every text reaches
// B once, in order, and A's UI hears each Delivered, with no restart. One line says the wait began,
// one how many waited, one that they went. The server is silent from the first text until A's queue
// is full, however fast A writes; then it is slow, or silent for 5 s more. Or A's groups service is
// killed, or stopped, while the texts past the queue wait in its store, and started again while
// the server is still silent: what its last run handed over goes again and what waited goes behind
// it, under its own ids, as the service starts, with no other traffic, the wait saying its lines.
#include "runtime/io/AsyncLoop.h"
#include "testing/phone/FollowedList.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/LogFollower.h"
#include "testing/phone/LogLines.h"
#include "testing/phone/Phone.h"
#include "testing/phone/Server.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace tuq::test {
namespace {

using namespace pav::testing::phone;

std::string const groupUri = "tuqpim://group/1";
std::string const st_tag = "TUQ::qmt::PersistedQMTConnection: TUQD: ";

// "q0001", "q0002"...: texts that sort in the order they were sent.
std::string text(int n) {
    char name[8];
    std::snprintf(name, sizeof name, "q%04d", n);
    return name;
}

struct Burst {
    char const* name;
    int texts;
    // Once A's queue is full, the server is silent for silentMs more, then handles a datagram every
    // paceMs.
    double paceMs;
    double silentMs;
    // Once every text is stored, A's groups service is ended by this signal (0: it runs on) and
    // started again.
    int stop = 0;
};

void PrintTo(Burst const& burst, std::ostream* out) { *out << burst.name; }

class GroupQueueRoomProcessTest : public ::testing::TestWithParam<Burst> {
protected:
    GroupQueueRoomProcessTest() {
        m_server.add(a, 11);
        m_server.add(b, 22);
        // As the network does: what B's full receive buffer does not take is offered again, not
        // refused to A (a refusal is for good: A would drop the text).
        m_server.peer().holdAsTheNetwork();
    }

    // The burst's texts A's UI heard Delivered so far, as a UI follows the chat: one that missed
    // what A said asks for the chat's texts again.
    std::size_t deliveredAtA() {
        EXPECT_TRUE(m_chat.follow(groupsUi(a), [this](ListEvent::Element const& element) {
            std::string const message = ListEvent::field(element, "message");
            // The burst's own ("q0001"...), not what the chat said of the group before.
            if (message.size() != 5 || message[0] != 'q') return;
            m_stored.insert(message);
            if (ListEvent::field(element, "status") == "Delivered") m_delivered.insert(message);
        }));
        return m_delivered.size();
    }

    orv::io::AsyncLoop m_loop;
    Server m_server{m_loop};
    Phone a{Phone::named("0a0b0c91", "Alice")};
    Phone b{Phone::named("0b0b0c92", "Bob")};
    std::vector<Phone*> const m_phones{&a, &b};
    std::set<std::string> m_delivered;
    // Those it was told of at all: A stored them.
    std::set<std::string> m_stored;
    FollowedList m_chat{"groupMessage", generalDiscussionUri};
};

TEST_P(GroupQueueRoomProcessTest, WhatTheQueueRefusedGoesOnceItHasRoomInOrder) {
    Burst const burst = GetParam();
    std::size_t logFrom = 0;
    pid_t pidA = 0;
    std::chrono::steady_clock::time_point written;
    std::optional<LogFollower> logA;
    pav::testing::Script script;
    wholeTeamOfTwo(script, m_server, a, b, groupUri);
    script.step(
        "A writes the texts at once to a silent server",
        [&] {
            pidA = a.pid(Service::Groups);
            logFrom = a.log(Service::Groups).size();
            logA.emplace(a.logPath(Service::Groups));
            deliveredAtA();
            m_server.peer().slowDown(burst.paceMs, pav::testing::server::ServerPeer::st_untilTold);
            for (int n = 1; n <= burst.texts; ++n) ASSERT_TRUE(groupsUi(a).request(groupText(text(n))));
            written = std::chrono::steady_clock::now();
        },
        [&] { return true; });
    script.waitFor("A's transport's queue is full", [&] {
        if (!logA->holds(st_tag + "The transport's queue is full")) return false;
        if (!burst.stop) m_server.peer().slowDown(burst.paceMs, burst.silentMs);
        return true;
    });
    if (burst.stop) {
        script.waitFor("A stored every text", [&] {
            deliveredAtA();
            return m_stored.size() == std::size_t(burst.texts);
        });
        script.step(
            "A's groups service ends while texts wait, and starts again",
            [&] {
                int const status = a.stop(Service::Groups, burst.stop);
                EXPECT_EQ(burst.stop == SIGKILL ? 1000 + SIGKILL : 0, status);
                logFrom = a.log(Service::Groups).size();
                a.start(Service::Groups, {"--logThreshold=5"});
                written = std::chrono::steady_clock::now();
            },
            [&] { return groupsReady(a); });
        script.step(
            "the server answers again", [&] { m_server.peer().slowDown(burst.paceMs, burst.silentMs); },
            [] { return true; });
    }
    // Within the minute the issue asks, with room for a loaded machine, and before any row's retry
    // (120 s) could send what waits: no other traffic comes meanwhile.
    script.step(
        "every text Delivered on A with no other traffic", [] {},
        [&] {
            return deliveredAtA() == std::size_t(burst.texts) ||
                   std::chrono::steady_clock::now() - written > std::chrono::seconds(100);
        });
    std::string const stuck = script.run(m_loop, 300000);
    double const took = std::chrono::duration<double>(std::chrono::steady_clock::now() - written).count();
    ASSERT_EQ("", stuck) << logTails(m_phones);
    ASSERT_EQ(std::size_t(burst.texts), deliveredAtA()) << "Delivered on A within " << took << " s of the last write\n"
                                                        << logTails(m_phones);
    std::printf("%s: %d texts Delivered on A %.1f s after the last write; its UI asked again %zu times (%zu purges)\n",
                burst.name, burst.texts, took, m_chat.asked(), m_chat.purges());
    std::string const wait = a.log(Service::Groups).substr(logFrom);
    if (!burst.stop) {
        EXPECT_EQ(pidA, a.pid(Service::Groups)) << "A's groups service started again";
        EXPECT_EQ(1, linesOf(wait, st_tag + "The transport's queue is full; messages wait in the store", 4).second)
            << logTails(m_phones);
    }
    EXPECT_EQ(1, linesOf(wait, " messages wait in the store for room in the transport's queue", 4).second)
        << logTails(m_phones);
    EXPECT_EQ(1, linesOf(wait, " messages that waited for room in the transport's queue went", 4).second);
    stopPhones(m_phones);
    std::string expected;
    for (int n = 1; n <= burst.texts; ++n) expected += text(n) + "\n";
    EXPECT_EQ(expected, receivedGroupTexts(b, a, "q____")) << "each text once, in the order B got them";
}

INSTANTIATE_TEST_SUITE_P(Bursts, GroupQueueRoomProcessTest,
                         ::testing::Values(Burst{"SlowServer", 3000, 5, 0}, Burst{"SilentServer", 1500, 0, 5000},
                                           Burst{"KilledWhileWaiting", 1500, 0, 0, SIGKILL},
                                           Burst{"StoppedWhileWaiting", 1500, 0, 0, SIGTERM}),
                         [](auto const& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tuq::test
