// A full disk (ENOSPC on write) or a failing one (EIO on sync) under a phone's groups service while
// A's UI writes a burst of group texts, cleared once it has shown: each text A's service kept reaches
// B once, each it did not keep is refused to A's UI (the user then sends it again), and both stores
// end with the same texts, each once, in the same order.
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/phone/FaultyDisk.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/Phone.h"
#include "testing/phone/Server.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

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

struct Fault {
    char const* name;
    bool sender;
    char const* error;
    char const* calls;
};

class GroupsDiskFaultProcessTest : public ::testing::TestWithParam<Fault> {
protected:
    static constexpr int total = 50;

    GroupsDiskFaultProcessTest() {
        m_server.add(a, 11);
        m_server.add(b, 22);
        for (Phone* phone : m_phones) {
            phone->addConfig(Service::Groups, quickGroupRetries);
            m_disk.attach(*phone);
        }
        m_server.peer().setHolding(1000);
    }

    // The burst's texts A's UI was told of as its own, stored.
    std::set<std::string> announced() {
        std::set<std::string> texts;
        for (int n = 1; n <= total; ++n)
            if (groupsUi(a).replied(
                    {R"("listAdd":{"type":"groupMessage")", R"("message":")" + text(n) + "\"", R"("incoming":false)"}))
                texts.insert(text(n));
        return texts;
    }
    // The burst's texts A's UI was told were not sent.
    std::set<std::string> refused() {
        std::set<std::string> texts;
        for (int n = 1; n <= total; ++n)
            if (groupsUi(a).replied({R"({"groupMessageError":)", R"("message":")" + text(n) + "\""}))
                texts.insert(text(n));
        return texts;
    }
    std::size_t toldAtB() {
        std::size_t count = 0;
        for (int n = 1; n <= total; ++n)
            count += groupsUi(b).replied(
                {R"("listAdd":{"type":"groupMessage")", R"("message":")" + text(n) + "\"", R"("incoming":true)"});
        return count;
    }

    orv::io::AsyncLoop m_loop;
    Server m_server{m_loop};
    Phone a{Phone::named("0a0b0c61", "Alice")};
    Phone b{Phone::named("0b0b0c62", "Bob")};
    std::vector<Phone*> const m_phones{&a, &b};
    FaultyDisk m_disk;
};

// The burst meets the fault; once it has shown the disk is back: every text reaches B once.
TEST_P(GroupsDiskFaultProcessTest, EveryGroupTextIsKeptAndDeliveredOrRefusedVisibly) {
    Fault const fault = GetParam();
    Phone& faulty = fault.sender ? a : b;
    std::size_t logFrom = 0;
    std::set<std::string> resent;
    pav::testing::Script script;
    wholeTeamOfTwo(script, m_server, a, b, groupUri);
    // Half the burst before the fault, half during it.
    script.step(
        "burst",
        [&] {
            for (int n = 1; n <= total / 2; ++n) ASSERT_TRUE(groupsUi(a).request(groupText(text(n))));
        },
        [&] { return toldAtB() >= 5; });
    script.step("the disk fails; the rest of the burst", [&] {
        logFrom = faulty.log(Service::Groups).size();
        m_disk.fail(fault.error, fault.calls, faulty.groupsDatabase());
        for (int n = total / 2 + 1; n <= total; ++n) ASSERT_TRUE(groupsUi(a).request(groupText(text(n))));
    });
    script.waitFor("the fault shows, or the store had room for every text", [&] {
        if (fault.sender && !refused().empty()) return true;
        // A full disk fails only what needs room: a store whose files had it takes the rest.
        if ((fault.sender ? announced().size() : toldAtB()) == std::size_t(total)) return true;
        std::string const log = faulty.log(Service::Groups);
        for (char const* sign :
             {"orv::db::Batch: Can't commit", "orv::db::Batch: The store rolled back", "answering not delivered"})
            if (log.find(sign, logFrom) != std::string::npos) return true;
        return false;
    });
    script.step(
        "the disk is back", [&] { m_disk.clear(); },
        [&] { return announced().size() + refused().size() >= std::size_t(total); });
    script.step(
        "the user sends the refused texts again",
        [&] {
            std::set<std::string> const stored = announced();
            for (std::string const& words : refused()) {
                if (!stored.count(words) && resent.insert(words).second) {
                    ASSERT_TRUE(groupsUi(a).request(groupText(words)));
                }
            }
        },
        [&] { return announced().size() == std::size_t(total); });
    script.waitFor("B was told of every text", [&] { return toldAtB() == std::size_t(total); });
    std::string const stuck = script.run(m_loop, 300000);
    ASSERT_EQ("", stuck) << logTails(m_phones);
    stopPhones(m_phones);
    std::string const atA = storedGroupTexts(a, a, "g__");
    EXPECT_EQ(atA, storedGroupTexts(b, a, "g__"));
    std::set<std::string> lines;
    std::size_t count = 0;
    for (std::size_t at = 0; at < atA.size(); at = atA.find('\n', at) + 1) {
        lines.insert(atA.substr(at, atA.find('\n', at) - at));
        ++count;
    }
    EXPECT_EQ(std::size_t(total), count) << atA;
    EXPECT_EQ(count, lines.size()) << "a text stored twice: " << atA;
    for (Phone* phone : m_phones)
        EXPECT_EQ("ok\n", Phone::query(phone->groupsDatabase(), "pragma integrity_check")) << phone->name();
}

INSTANTIATE_TEST_SUITE_P(Faults, GroupsDiskFaultProcessTest,
                         ::testing::Values(Fault{"SenderFull", true, "ENOSPC", "write"},
                                           Fault{"SenderSyncFails", true, "EIO", "sync"},
                                           Fault{"ReceiverFull", false, "ENOSPC", "write"},
                                           Fault{"ReceiverSyncFails", false, "EIO", "sync"}),
                         [](::testing::TestParamInfo<Fault> const& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tuq::test
