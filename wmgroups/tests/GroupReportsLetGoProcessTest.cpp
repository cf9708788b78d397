// A's groups store is full when B's delivery reports for A's group texts arrive: A lets them go (its
// rows stay as they were) in one line, and once the disk has room again, within its second's try and
// long before any retry of those rows is due, one line says how many it let go and their texts go
// again: B drops the copies and reports them, and A's UI hears every text Delivered, with no restart.
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/phone/FaultyDisk.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/LogLines.h"
#include "testing/phone/Phone.h"
#include "testing/phone/Server.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace tuq::test {
namespace {

using namespace pav::testing::phone;

std::string const groupUri = "tuqpim://group/1";
char const* const st_tag = "TUQ::qmt::PersistedQMTConnection: TUQD";

// "r001", "r002"...: texts that sort in the order they were sent.
std::string text(int n) {
    char name[8];
    std::snprintf(name, sizeof name, "r%03d", n);
    return name;
}

class GroupReportsLetGoProcessTest : public ::testing::Test {
protected:
    static constexpr int total = 200;

    GroupReportsLetGoProcessTest() {
        m_server.add(a, 11);
        m_server.add(b, 22);
        // The rows of texts the members acknowledged go again only after days by themselves.
        for (Phone* phone : m_phones) phone->addConfig(Service::Groups, quickGroupRetries);
        m_disk.attach(a);
        // The network keeps what B does not take while it is paused.
        m_server.peer().setHolding(1000);
        m_server.peer().setPassageObserver([this](pav::testing::server::ServerPeer::Passage const& passage) {
            if (passage.kind == pav::testing::server::ServerPeer::Passage::Reported) ++m_reported;
        });
    }

    // The burst's texts told to A's UI in that status.
    std::size_t atA(char const* status) {
        std::size_t count = 0;
        for (int n = 1; n <= total; ++n)
            count += groupsUi(a).replied({R"("type":"groupMessage")", R"("message":")" + text(n) + "\"",
                                          std::string(R"("status":")") + status + "\""});
        return count;
    }

    orv::io::AsyncLoop m_loop;
    Server m_server{m_loop};
    Phone a{Phone::named("0a0b0c81", "Alice")};
    Phone b{Phone::named("0b0b0c82", "Bob")};
    std::vector<Phone*> const m_phones{&a, &b};
    FaultyDisk m_disk;
    // Reports the server sent a sender once every destination of its datagram answered.
    std::size_t m_reported = 0;
};

TEST_F(GroupReportsLetGoProcessTest, ReportsTheFullStoreLetGoComeAgainOnceItHasRoom) {
    std::size_t logFrom = 0;
    pav::testing::Script script;
    wholeTeamOfTwo(script, m_server, a, b, groupUri);
    script.step(
        "B's groups service paused; A's texts",
        [&] {
            ASSERT_EQ(0, ::kill(b.pid(Service::Groups), SIGSTOP));
            for (int n = 1; n <= total; ++n) ASSERT_TRUE(groupsUi(a).request(groupText(text(n))));
        },
        [&] { return atA("Sent") == std::size_t(total); });
    script.waitFor("A's groups disk is full", [&] {
        logFrom = a.log(Service::Groups).size();
        m_reported = 0;
        return m_disk.fillBetweenTransactions(a.pid(Service::Groups), a.groupsDatabase());
    });
    script.step(
        "B goes on and takes every text", [&] { ASSERT_EQ(0, ::kill(b.pid(Service::Groups), SIGCONT)); },
        [&] { return m_server.peer().heldOut(b.pin()) == 0 && !m_server.peer().holds(b.pin()); });
    // A has B's reports, and lets them go.
    script.waitFor("A lets B's reports go", [&] {
        return m_reported >= std::size_t(total) &&
               a.log(Service::Groups)
                       .find(std::string(st_tag) + ": The store can't take delivery reports now", logFrom) !=
                   std::string::npos;
    });
    script.step(
        "the disk has room again", [&] { m_disk.clear(); }, [&] { return atA("Delivered") == std::size_t(total); });
    std::string const stuck = script.run(m_loop, 300000);
    ASSERT_EQ("", stuck) << atA("Delivered") << " of " << total << " Delivered on A\n" << logTails(m_phones);

    std::string const wait = a.log(Service::Groups).substr(logFrom);
    EXPECT_EQ(std::make_pair(1, 1),
              linesOf(wait, std::string(st_tag) + ": The store can't take delivery reports now; letting them go", 3));
    EXPECT_EQ(std::make_pair(1, 1), linesOf(wait, std::string(st_tag) + ": The store takes delivery reports again", 3));
    // The queue's errors once each, however many reports came.
    std::map<std::string, int> repeated;
    for (auto const& [text, count] : repeatedErrors(wait))
        if (text.find("UnsentMessage") != std::string::npos || text.find("prv_textDelivered") != std::string::npos)
            repeated.emplace(text, count);
    EXPECT_EQ((std::map<std::string, int>()), repeated);
    stopPhones(m_phones);
    std::string expected;
    for (int n = 1; n <= total; ++n) expected += text(n) + "\n";
    EXPECT_EQ(expected, storedGroupTexts(b, a, "r___")) << "each text once, in order, on B";
    for (Phone* phone : m_phones)
        EXPECT_EQ("ok\n", Phone::query(phone->groupsDatabase(), "pragma integrity_check")) << phone->name();
}

}  // namespace
}  // namespace tuq::test
