// B's groups store fails (full, or its syncs failing) while A's burst of group texts comes: the
// network offers each again and again, B's retry timer runs and B's user types texts, all refused.
// B's service says each error once for the whole wait, not once per try; once the disk is back every
// text of A reaches B once and B's user sends hers again, and the next failure says its errors anew.
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/phone/FaultyDisk.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/LogLines.h"
#include "testing/phone/Phone.h"
#include "testing/phone/Server.h"
#include "testing/phone/Story.h"
#include "testing/server/ServerPeer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace tuq::test {
namespace {

using namespace pav::testing::phone;

std::string const groupUri = "tuqpim://group/1";
using pav::testing::server::ServerPeer;

struct Fault {
    char const* name;
    char const* error;
    char const* calls;
};

// "w01", "w02"...: texts that sort in the order they were sent.
std::string text(char const* prefix, int n) {
    char name[16];
    std::snprintf(name, sizeof name, "%s%02d", prefix, n);
    return name;
}

// The lines at severity 3 or below said more than once, with their counts.
std::map<std::string, int> repeatedWarnings(std::string const& log) {
    std::map<std::string, int> counts;
    for (LogLine const& line : logLines(log))
        if (line.severity <= 3) ++counts[line.text];
    for (auto at = counts.begin(); at != counts.end();) at = at->second > 1 ? std::next(at) : counts.erase(at);
    return counts;
}

class StoreWaitProcessTest : public ::testing::TestWithParam<Fault> {
protected:
    static constexpr int total = 40;
    static constexpr int typed = 3;

    StoreWaitProcessTest() {
        m_server.add(a, 11);
        m_server.add(b, 22);
        for (Phone* phone : m_phones) phone->addConfig(Service::Groups, quickGroupRetries);
        m_disk.attach(b);
        // As the network does: what B does not take is offered again.
        m_server.peer().setHolding(1000);
        m_server.peer().setPassageObserver([this](ServerPeer::Passage const& passage) {
            if (passage.kind == ServerPeer::Passage::Answered && passage.pin == b.pin() && !passage.delivered)
                ++m_refusals;
        });
    }

    // The texts told to the phone's UI as incoming.
    std::size_t incoming(Phone& phone, char const* prefix, int count) {
        std::size_t told = 0;
        for (int n = 1; n <= count; ++n)
            told += groupsUi(phone).count({R"("listAdd":{"type":"groupMessage")",
                                           R"("message":")" + text(prefix, n) + "\"", R"("incoming":true)"});
        return told;
    }
    // B's typed texts its UI was told were not sent.
    std::size_t refusedAtB() {
        std::size_t told = 0;
        for (int n = 1; n <= typed; ++n)
            told += groupsUi(b).replied({R"({"groupMessageError":)", R"("message":")" + text("b", n) + "\""});
        return told;
    }

    orv::io::AsyncLoop m_loop;
    Server m_server{m_loop};
    Phone a{Phone::named("0a0b0ca1", "Alice")};
    Phone b{Phone::named("0b0b0ca2", "Bob")};
    std::vector<Phone*> const m_phones{&a, &b};
    FaultyDisk m_disk;
    // The datagrams B answered not delivered: the network offers each again.
    int m_refusals = 0;
};

TEST_P(StoreWaitProcessTest, EachErrorIsSaidOncePerWaitAndNothingIsLost) {
    Fault const fault = GetParam();
    std::size_t waitFrom = 0;
    int refusedBefore = 0;
    std::size_t waitTo = 0;
    std::size_t againFrom = 0;
    pav::testing::Script script;
    wholeTeamOfTwo(script, m_server, a, b, groupUri);
    script.step("B's disk fails; A's burst, and B's user types", [&] {
        waitFrom = b.log(Service::Groups).size();
        refusedBefore = m_refusals;
        m_disk.fail(fault.error, fault.calls, b.groupsDatabase());
        for (int n = 1; n <= total; ++n) ASSERT_TRUE(groupsUi(a).request(groupText(text("a", n))));
        for (int n = 1; n <= typed; ++n) ASSERT_TRUE(groupsUi(b).request(groupText(text("b", n))));
    });
    script.waitFor("B refused datagrams offered again, and each typed text",
                   [&] { return m_refusals - refusedBefore >= 5 && refusedAtB() == std::size_t(typed); });
    script.step(
        "the disk is back",
        [&] {
            waitTo = b.log(Service::Groups).size();
            m_disk.clear();
        },
        [&] { return incoming(b, "a", total) == std::size_t(total); });
    script.step(
        "B's user sends hers again",
        [&] {
            for (int n = 1; n <= typed; ++n) ASSERT_TRUE(groupsUi(b).request(groupText(text("b", n))));
        },
        [&] { return incoming(a, "b", typed) == std::size_t(typed); });
    script.step(
        "B's disk fails again; one more text of A",
        [&] {
            againFrom = b.log(Service::Groups).size();
            refusedBefore = m_refusals;
            m_disk.fail(fault.error, fault.calls, b.groupsDatabase());
            ASSERT_TRUE(groupsUi(a).request(groupText("c01")));
        },
        [&] { return m_refusals > refusedBefore; });
    script.step(
        "the disk is back again", [&] { m_disk.clear(); }, [&] { return incoming(b, "c", 1) == 1u; });
    std::string const stuck = script.run(m_loop, 300000);
    ASSERT_EQ("", stuck) << logTails(m_phones);

    std::string const log = b.log(Service::Groups);
    std::string const wait = log.substr(waitFrom, waitTo - waitFrom);
    EXPECT_EQ((std::map<std::string, int>()), repeatedWarnings(wait));
    // The wait said why at its first try, and so did the next one.
    char const* const why = "answering not delivered, so that it is offered again";
    EXPECT_EQ(1, linesOf(wait, why, 2).second);
    EXPECT_EQ(1, linesOf(log.substr(againFrom), why, 2).second);
    stopPhones(m_phones);
    std::string expected;
    for (int n = 1; n <= total; ++n) expected += text("a", n) + "\n";
    EXPECT_EQ(expected + "c01\n", storedGroupTexts(b, a, "___"));
    EXPECT_EQ("b01\nb02\nb03\n", storedGroupTexts(a, b, "b0_"));
    for (Phone* phone : m_phones)
        EXPECT_EQ("ok\n", Phone::query(phone->groupsDatabase(), "pragma integrity_check")) << phone->name();
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreWaitProcessTest,
                         ::testing::Values(Fault{"Full", "ENOSPC", "write"}, Fault{"SyncFails", "EIO", "sync"}),
                         [](::testing::TestParamInfo<Fault> const& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tuq::test
