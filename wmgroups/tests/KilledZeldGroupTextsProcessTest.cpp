// Whole phones A and B in a group, A sending a burst of group texts: B's zeld, A's zeld or A's
// groups service is killed in the middle of it and started again. What went with it (datagrams
// offered to B, datagrams on their way out, the delivery reports owed to A) goes again at once,
// not after the retry time-outs of hours: B keeps each text once and in order, and every text ends
// Delivered on A soon after the return, the other services running on.
#include "testing/LoopRunner.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/LogLines.h"
#include "testing/phone/Phone.h"
#include "testing/phone/Story.h"
#include "wmgroups/tests/TwoWholePhones.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tuq::test {
namespace {

using namespace pav::testing::phone;

std::string const groupUri = "tuqpim://group/1";

enum class Killed { ReceiversZeld, SendersZeld, SendersGroups };

struct KillCase {
    char const* name;
    Killed killed;
};

std::string text(int n) {
    char name[8];
    std::snprintf(name, sizeof name, "t%03d", n);
    return name;
}

// How often the phone's UI was told of a new message with the text, its own or another's.
std::size_t toldOf(Phone& phone, std::string const& body, bool incoming) {
    return groupsUi(phone).count(R"("listAdd":{"type":"groupMessage")", R"("message":")" + body + "\"",
                                 incoming ? R"("incoming":true)" : R"("incoming":false)");
}

class KilledZeldGroupTextsProcessTest : public ::testing::TestWithParam<KillCase>, protected TwoWholePhones {
protected:
    static constexpr int total = 500;

    KilledZeldGroupTextsProcessTest() : TwoWholePhones("0a0b0c51", 11, "0b0b0c52", 22) {
        // The network keeps what a phone cannot take, as the test server does.
        m_server.peer().holdAsTheNetwork();
    }
};

// B's groups service is paused once the first texts reached it, so that the rest wait on their
// way: offered to B and unanswered, or taken by the network with their reports owed to A. Then the
// chosen process is killed and started again, and B goes on.
TEST_P(KilledZeldGroupTextsProcessTest, EveryGroupTextOnceInOrderAndDeliveredSoonAfterTheReturn) {
    Killed const killed = GetParam().killed;
    pid_t groupsB = -1;
    // Each service's process at the burst: only a killed one starts again.
    Processes pids;
    std::chrono::steady_clock::time_point back;
    pav::testing::Script script;
    wholeTeamOfTwo(script, m_server, a, b, groupUri);
    script
        .step(
            "A sends a burst",
            [&] {
                pids = processes();
                groupsB = b.pid(Service::Groups);
                for (int n = 1; n <= total; ++n) ASSERT_TRUE(groupsUi(a).request(groupText(text(n))));
            },
            [&] {
                int reached = 0;
                for (int n = 1; n <= 50; ++n) reached += toldOf(b, text(n), true) > 0;
                return reached == 50;
            })
        // Every text is stored on A first: the UI's requests that A's zeld still held die with it.
        .step(
            "B's groups service paused", [&] { ASSERT_EQ(0, ::kill(groupsB, SIGSTOP)); },
            [&] {
                for (int n = total; n >= 1; --n)
                    if (toldOf(a, text(n), false) == 0) return false;
                return true;
            })
        .step(std::string(GetParam().name) + " killed and started again, B going on", [&] {
            EXPECT_EQ(0u, toldOf(b, text(total), true)) << "the burst had not reached B whole";
            if (killed == Killed::SendersGroups) {
                a.kill(Service::Groups);
                ASSERT_EQ(0, ::kill(groupsB, SIGCONT));
                a.start(Service::Groups, {"--logThreshold=5"});
            } else {
                Phone& phone = killed == Killed::ReceiversZeld ? b : a;
                phone.killZeld();
                ASSERT_EQ(0, ::kill(groupsB, SIGCONT));
                phone.startZeld();
                phone.publishPlatformData();
            }
            back = std::chrono::steady_clock::now();
        });
    // A's UI client opens its object again once it is served again; it lists the discussion.
    script.waitFor("every text Delivered on A",
                   [&] { return m_listing.count(groupsUi(a), R"("status":"Delivered")") == std::size_t(total); });
    // The time since the return is printed, not bounded: the limit only ends a hung run.
    std::string const stuck = script.run(m_loop, 480000);
    double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - back).count();
    std::printf("%s: every group text Delivered on A %.2f s after the return\n", GetParam().name, seconds);
    ASSERT_EQ("", stuck) << logTails(m_phones);

    if (killed == Killed::SendersGroups) pids.erase({&a, Service::Groups});
    expectNoneStartedAgain(pids);
    for (int n = 1; n <= total; ++n) EXPECT_LE(toldOf(b, text(n), true), 1u) << "B's UI told twice of " << text(n);
    stopPhones(m_phones);
    std::string expected;
    for (int n = 1; n <= total; ++n) expected += text(n) + "\n";
    for (Phone* phone : m_phones) EXPECT_EQ(expected, storedGroupTexts(*phone, a, "t___")) << phone->name();
    // What came again and was dropped is no error.
    for (Phone* phone : m_phones)
        for (Service service : {Service::Core, Service::Groups})
            EXPECT_EQ(std::vector<std::string>(),
                      pav::testing::phone::errorsWith(phone->log(service), "UNIQUE constraint failed"))
                << phone->name();
    EXPECT_EQ("0\n", Phone::query(a.groupsDatabase(),
                                  "select count(*) from UnsentMessages where MessageType = 'TUQD' and "
                                  "MessageSubtype = 'IM' and State != 'Deleted';"))
        << "every text settled";
}

INSTANTIATE_TEST_SUITE_P(Kills, KilledZeldGroupTextsProcessTest,
                         ::testing::Values(KillCase{"ReceiversZeld", Killed::ReceiversZeld},
                                           KillCase{"SendersZeld", Killed::SendersZeld},
                                           KillCase{"SendersGroupsService", Killed::SendersGroups}),
                         [](::testing::TestParamInfo<KillCase> const& info) { return info.param.name; });

}  // namespace
}  // namespace tuq::test
