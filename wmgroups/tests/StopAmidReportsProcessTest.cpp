// A groups service stopped while the datagrams and reports of its group chat wait to be read: the
// last commit of its batch tells the UI, the sockets and the queues, so the service must end with
// all of them still there. Two whole phones in one group, A's store on a phone's slow flash (each
// commit takes a while, and the batch holds what came together meanwhile). Each round A is paused
// while both send a burst, then stopped; it starts again for the next round.
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Phone.h"
#include "testing/phone/Server.h"
#include "testing/phone/SlowDisk.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace tuq::test {
namespace {

using namespace pav::testing::phone;

Phone::Options optionsOf(std::string pin, std::string name) {
    Phone::Options options;
    options.pin = std::move(pin);
    options.name = std::move(name);
    return options;
}

class StopAmidReportsProcessTest : public ::testing::Test {
protected:
    static constexpr int rounds = 20;
    static constexpr int burst = 20;
    // What the transport lets a sender have on its way before a report: as much of B's burst as
    // waits for A.
    static constexpr std::size_t window = 10;

    StopAmidReportsProcessTest() {
        m_server.add(a, 11);
        m_server.add(b, 22);
        for (Phone* phone : m_phones) phone->addConfig(Service::Groups, quickGroupRetries);
        slowDisk(a, 4000);
    }

    static std::string text(char const* who, int round, int n) {
        return who + std::to_string(round) + "-" + std::to_string(n);
    }

    orv::io::AsyncLoop m_loop;
    // Before the phones: their zelds attach to it.
    Server m_server{m_loop};
    Phone a{optionsOf("0a0b0c51", "Alice")};
    Phone b{optionsOf("0b0b0c52", "Bob")};
    std::vector<Phone*> const m_phones{&a, &b};
};

TEST_F(StopAmidReportsProcessTest, AGroupsServiceStoppedAsItsChatArrivesEndsCleanly) {
    pav::testing::Script script;
    wholeTeamOfTwo(script, m_server, a, b, "tuqpim://group/1");
    auto const mark = std::make_shared<std::size_t>(0);
    for (int round = 1; round <= rounds; ++round) {
        std::string const name = "round " + std::to_string(round) + ": ";
        script
            .step(
                name + "A's groups service sends a burst and pauses; B sends one",
                [this, round, mark] {
                    for (int n = 1; n <= burst; ++n) ASSERT_TRUE(groupsUi(a).request(groupText(text("a", round, n))));
                    *mark = m_server.peer().journal().size();
                    ASSERT_EQ(0, ::kill(a.pid(Service::Groups), SIGSTOP));
                    for (int n = 1; n <= burst; ++n) ASSERT_TRUE(groupsUi(b).request(groupText(text("b", round, n))));
                },
                [this, mark] { return m_server.peer().journal().sendsAfter(*mark, "TUQD", b.pin()) >= window; })
            .step(
                name + "A's groups service is stopped with the chat waiting",
                [this, round] {
                    pid_t const pid = a.pid(Service::Groups);
                    ASSERT_EQ(0, ::kill(pid, SIGTERM));
                    ASSERT_EQ(0, ::kill(pid, SIGCONT));
                    EXPECT_EQ(0, a.wait(Service::Groups)) << "round " << round;
                    expectNoSanitizerReport(a.output(Service::Groups));
                    a.start(Service::Groups, {"--logThreshold=5"});
                },
                [this] { return groupsReady(a); });
    }
    std::string const stuck = script.run(m_loop, 900000);
    ASSERT_EQ("", stuck) << logTails(m_phones);
    stopPhones(m_phones);
}

}  // namespace
}  // namespace tuq::test
