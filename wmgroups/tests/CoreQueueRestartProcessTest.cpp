// Whole phones A (Alice) and B: A invites B by PIN into twelve groups while the server is silent.
// The groups service hands each invitation to A's core and forgets it once the core took it; the
// first goes out to the silent server, the rest wait in the core's CMIME queue (its window is one
// datagram), kept in its store. A's core ends (killed, or stopped) as it keeps the second, what the
// groups service had not heard it take comes again from it, and the server then answers one
// datagram at a time while the core ends again and again as its queue drains: each time B has got
// some more, and once just as it starts again. What the queue held goes at each start; B is
// invited into each group exactly once, and into every one.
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
#include <cstddef>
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

    orv::io::AsyncLoop m_loop;
    pav::testing::TempDir m_emailLink;
    Server m_server{m_loop};
    Phone a{Phone::named("0a0b0c51", "Alice", m_emailLink.file(""))};
    Phone b{Phone::named("0b0b0c52", "Bob", m_emailLink.file(""))};
    std::vector<Phone*> const m_phones{&a, &b};
};

TEST_P(CoreQueueRestartProcessTest, WhatTheCoresQueueHeldGoesOnceAcrossEndsAmidItsDrain) {
    Ending const ending = GetParam();
    std::size_t const groups = 12;
    auto const name = [](std::size_t group) { return "G" + std::to_string(group); };
    auto const invitedAll = [&] {
        std::size_t total = 0;
        for (std::size_t group = 1; group <= groups; ++group) total += invited(name(group));
        return total;
    };
    pav::testing::Script script;
    wholePhones(script, m_server, m_phones);
    for (std::size_t group = 1; group <= groups; ++group)
        createGroup(script, a, name(group), "c" + std::to_string(group));
    script.step(
        "the server falls silent; A invites B into every group",
        [&] {
            m_server.peer().slowDown(0, pav::testing::server::ServerPeer::st_untilTold);
            for (std::size_t group = 1; group <= groups; ++group)
                invite("tuqpim://group/" + std::to_string(group), "i" + std::to_string(group));
        },
        // The first waits for its report at the server, the rest in the core's queue: the core ends
        // as it keeps the second, while the groups service may still be handing it the rest.
        [&] { return a.logged(Service::Core, "until it goes"); });
    auto const restart = [&](std::string const& when) {
        script.step("A's core ends " + when + " and starts again", [&] {
            EXPECT_EQ(ending.status, a.stop(Service::Core, ending.signal)) << a.output(Service::Core);
            a.clearLog(Service::Core);
            a.start(Service::Core, {"-g", "6"});
        });
    };
    restart("as its queue takes the invitations");
    script.step(
        "A's core is back; the server answers one datagram at a time", [&] { m_server.peer().slowDown(150, 0); },
        [&] { return coreReady(a, m_server); });
    // Ends as the queue drains: just as B got one more, when each report frees the next datagram.
    for (std::size_t got : {1, 2, 4, 6, 8, 10}) {
        // A core that started its loop, which a stop signal ends cleanly.
        script.step("B got " + std::to_string(got), {}, [&, got] {
            return invitedAll() >= got && a.logged(Service::Core, "Startup complete; starting main loop");
        });
        restart("after B got " + std::to_string(got));
        if (got == 4) {
            script.step("A's core starts", {},
                        [&] { return a.logged(Service::Core, "datagrams an earlier run left"); });
            restart("as it starts");
        }
    }
    script.step("A's core is back", {}, [&] { return coreReady(a, m_server) && groupsReady(a); })
        .step("B is invited into every group", {}, [&] { return invitedAll() >= groups; })
        .waitFor("nothing waits for B any more", [&] {
            return !m_server.peer().holds(b.pin()) && m_server.peer().heldOut(b.pin()) == 0 &&
                   m_server.peer().unreadBytes() == 0;
        });
    std::string const stuck = script.run(m_loop, 480000);
    ASSERT_EQ("", stuck) << logTails(m_phones);
    for (std::size_t group = 1; group <= groups; ++group) EXPECT_EQ(1u, invited(name(group))) << name(group);
    stopPhones(m_phones);
}

INSTANTIATE_TEST_SUITE_P(Endings, CoreQueueRestartProcessTest,
                         ::testing::Values(Ending{"Killed", SIGKILL, 1000 + SIGKILL}, Ending{"Stopped", SIGTERM, 0}),
                         [](::testing::TestParamInfo<Ending> const& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tuq::test
