// Whole phones A (Alice) and B: A invites B by PIN into two groups while the server is silent. The
// groups service hands each invitation to A's core and forgets it once the core took it; the first
// goes out to the silent server, the second waits in the core's CMIME queue (its window is one
// datagram). A's core ends there (killed, or stopped) and starts again: the invitation its queue held
// goes at its start, and once the server answers again B is invited into each group once.
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/TempDir.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/Phone.h"
#include "testing/phone/Server.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace tuq::test {
namespace {

using namespace pav::testing::phone;

struct Ending {
    char const* name;
    int signal;
    // The core's exit status.
    int status;
};

class CoreQueueRestartProcessTest : public ::testing::TestWithParam<Ending> {
protected:
    CoreQueueRestartProcessTest() {
        m_server.add(a, 11);
        m_server.add(b, 22);
        for (Phone* phone : m_phones) phone->addConfig(Service::Groups, quickGroupRetries);
        // One CMIME datagram at a time awaits its report, however long it takes.
        a.addConfig(Service::Core, "qmt.CMIME.maxWindowSize=1\nqmt.CMIME.windowTimeout=600000\n");
        m_server.peer().setHolding(200);
    }

    // How often B's UI was told of an invitation into the group.
    std::size_t invited(std::string const& group) {
        return groupsUi(b).count(R"("listAdd":{"type":"groupInvitation")", R"(")" + group + R"(")");
    }
    void invite(std::string const& groupUri, std::string const& cookie) {
        ASSERT_TRUE(groupsUi(a).request(
            request("groupMemberInvite",
                    {{"groupUri", groupUri}, {"invitee", "pavpim://user/pin/" + b.pin()}, {"cookie", cookie}})));
    }
    std::size_t proxied() { return occurrences(a.log(Service::Core), "Proxying outbound CMIME message id="); }
    static std::size_t occurrences(std::string const& text, std::string const& piece) {
        std::size_t count = 0;
        for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
        return count;
    }

    orv::io::AsyncLoop m_loop;
    pav::testing::TempDir m_emailLink;
    Server m_server{m_loop};
    Phone a{Phone::named("0a0b0c51", "Alice", m_emailLink.file(""))};
    Phone b{Phone::named("0b0b0c52", "Bob", m_emailLink.file(""))};
    std::vector<Phone*> const m_phones{&a, &b};
};

TEST_P(CoreQueueRestartProcessTest, AnInvitationTheCoresQueueHeldGoesAtItsNextStartOnce) {
    Ending const ending = GetParam();
    pav::testing::Script script;
    wholePhones(script, m_server, m_phones);
    createGroup(script, a, "Team", "c1");
    createGroup(script, a, "Crew", "c2");
    script
        .step(
            "the server falls silent; A invites B into both groups",
            [&] {
                m_server.peer().slowDown(0, pav::testing::server::ServerPeer::st_untilTold);
                invite("tuqpim://group/1", "i1");
                invite("tuqpim://group/2", "i2");
            },
            // The first waits for its report at the server, the second in the core's queue.
            [&] { return proxied() == 2; })
        .step(
            "A's core ends and starts again",
            [&] {
                EXPECT_EQ(ending.status, a.stop(Service::Core, ending.signal)) << a.output(Service::Core);
                a.clearLog(Service::Core);
                a.start(Service::Core, {"-g", "6"});
            },
            [&] { return coreReady(a, m_server) && groupsReady(a); })
        .step(
            "the server answers again", [&] { m_server.peer().slowDown(0, 0); },
            [&] { return invited("Team") > 0 && invited("Crew") > 0; })
        .waitFor("nothing waits for B any more", [&] {
            return !m_server.peer().holds(b.pin()) && m_server.peer().heldOut(b.pin()) == 0 &&
                   m_server.peer().unreadBytes() == 0;
        });
    std::string const stuck = script.run(m_loop, 240000);
    ASSERT_EQ("", stuck) << logTails(m_phones);
    EXPECT_EQ(1u, invited("Team"));
    EXPECT_EQ(1u, invited("Crew"));
    EXPECT_TRUE(a.logged(Service::Core, "datagrams an earlier run left waiting in its transport queues"))
        << a.log(Service::Core);
    stopPhones(m_phones);
}

INSTANTIATE_TEST_SUITE_P(Endings, CoreQueueRestartProcessTest,
                         ::testing::Values(Ending{"Killed", SIGKILL, 1000 + SIGKILL}, Ending{"Stopped", SIGTERM, 0}),
                         [](::testing::TestParamInfo<Ending> const& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tuq::test
