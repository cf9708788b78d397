// Whole phones: each a zeld with its messaging core and its groups service, the test server between
// them. Group traffic takes the road it takes on a phone: the groups service's server requests and
// invitations go through the core's private "proxy" object and its transport, its peer messages on
// its own transport sockets; the core's profile object tells it the phone is set up.
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/TempDir.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/Phone.h"
#include "testing/phone/PictureCloud.h"
#include "testing/phone/Server.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>

namespace tuq::test {
namespace {

using namespace pav::testing::phone;

std::string const groupUri = "tuqpim://group/1";

// The UI's general discussion gets a text.
void say(Phone& phone, std::string const& text) { ASSERT_TRUE(groupsUi(phone).request(groupText(text))); }

// How often the phone's UI was told of the incoming text.
std::size_t heard(Phone& phone, std::string const& text) {
    return groupsUi(phone).count(R"("listAdd":{"type":"groupMessage")", R"("message":")" + text + "\"",
                                 R"("incoming":true)");
}

// The position of the first incoming text in the phone's UI messages; npos when it did not come.
std::size_t heardAt(Phone& phone, std::string const& text) {
    auto const& replies = groupsUi(phone).replies();
    for (std::size_t i = 0; i < replies.size(); ++i)
        if (replies[i].find(R"("listAdd":{"type":"groupMessage")") != std::string::npos &&
            replies[i].find(R"("message":")" + text + "\"") != std::string::npos)
            return i;
    return std::string::npos;
}

class WholePhonesProcessTest : public ::testing::Test {
protected:
    WholePhonesProcessTest() {
        std::int64_t id = 11;
        for (Phone* phone : m_phones) {
            m_server.add(*phone, id);
            id += 11;
            phone->addConfig(Service::Groups, quickGroupRetries);
            PictureCloud::trust(*phone);
        }
        m_server.cloud(m_cloud.host());
        // The network keeps what a phone's service cannot take while it is down.
        m_server.peer().setHolding(200);
    }

    // A's group with B, invited by PIN, and C, invited by e-mail.
    void groupOfThree(pav::testing::Script& script) {
        auto const invitation = std::make_shared<std::string>();
        teamWithMember(script, a, b, groupUri, "Alice");
        script
            .step(
                "A invites C by e-mail",
                [&] {
                    groupsUi(a).request(request("groupMemberInvite", {{"groupUri", groupUri},
                                                                      {"invitee", "pavpim://user/email/" + c.email()},
                                                                      {"emailAccountId", "1"}}));
                },
                [&, invitation] {
                    *invitation =
                        groupsUi(c).capture(R"re("listAdd":\{"type":"groupInvitation".*"invitationId":"(\d+)")re");
                    return !invitation->empty() && groupsUi(c).replied({R"("listAdd":{"type":"groupInvitation")",
                                                                        R"("inviterDisplayName":"Alice")"});
                })
            .step(
                "C accepts and joins",
                [&, invitation] {
                    groupsUi(c).request(request("groupInvitationResponse",
                                                {{"invitationId", *invitation}, {"responseType", "Accept"}}));
                },
                [&] {
                    return groupsUi(a).replied({R"("listAdd":{"type":"groupMember")", memberUri(c)}) &&
                           groupsUi(b).replied({R"("listAdd":{"type":"groupMember")", memberUri(c)}) &&
                           groupsUi(c).replied({R"("listAdd":{"type":"groupMember")", memberUri(b)});
                });
    }
    std::string run(pav::testing::Script& script, int timeoutMs) {
        std::string const stuck = script.run(m_loop, timeoutMs);
        if (!stuck.empty()) ADD_FAILURE() << "stuck at \"" << stuck << "\"\n" << logTails(m_phones);
        return stuck;
    }

    orv::io::AsyncLoop m_loop;
    pav::testing::TempDir m_emailLink;
    // Before the phones: their zelds attach to it.
    Server m_server{m_loop};
    Phone a{Phone::named("0a0b0c41", "Alice", m_emailLink.file(""))};
    Phone b{Phone::named("0b0b0c42", "Bob", m_emailLink.file(""))};
    Phone c{Phone::named("0c0b0c43", "Carol", m_emailLink.file(""))};
    std::vector<Phone*> const m_phones{&a, &b, &c};
    PictureCloud m_cloud;
};

// A sets up, creates a group and invites B by PIN and C by e-mail; both join. Chat texts of each
// reach the other two once and in order; a list item, a picture with a comment and a calendar event
// made on B reach A and C; C leaves and A sees it go.
TEST_F(WholePhonesProcessTest, AGroupsLifeOnThreeWholePhones) {
    std::string listUri;
    std::string pictureUri;
    std::unique_ptr<UiClient> calendarB = b.newClient(Service::Groups);
    pav::testing::Script script;
    wholePhones(script, m_server, m_phones);
    groupOfThree(script);
    script.waitFor("B and C have the general discussion", [&] {
        return b.logged(Service::Groups, "<CreateTable> groupId=1 table=IM:") &&
               c.logged(Service::Groups, "<CreateTable> groupId=1 table=IM:");
    });
    script.step(
        "each phone's texts reach the others",
        [&] {
            for (Phone* phone : m_phones)
                for (char const* n : {"1", "2"}) say(*phone, phone->name() + " " + n);
        },
        [&] {
            for (Phone* to : m_phones)
                for (Phone* from : m_phones)
                    if (to != from && (heard(*to, from->name() + " 1") == 0 || heard(*to, from->name() + " 2") == 0))
                        return false;
            return true;
        });
    startSharedList(script, b, "Shopping", listUri, {&a, &b, &c});
    addListItem(script, b, listUri, "Milk", {&a, &c});
    sharePicture(script, b, "Sunset", {&a, &c}, pictureUri);
    commentPicture(script, b, pictureUri, "Nice", {&a, &c});
    shareAppointment(script, b, *calendarB, "Standup", {&a, &c});
    script.step(
        "C leaves",
        [&] {
            groupsUi(c).request(request("groupLeave", {{"groupUri", groupUri}}));
        },
        [&] {
            return groupsUi(a).replied({R"("listRemove":{"type":"groupMember")", memberUri(c)});
        });
    ASSERT_EQ("", run(script, 300000));

    for (Phone* to : m_phones)
        for (Phone* from : m_phones) {
            if (to == from) continue;
            for (char const* n : {" 1", " 2"})
                EXPECT_EQ(1u, heard(*to, from->name() + n)) << to->name() << from->name();
            EXPECT_LT(heardAt(*to, from->name() + " 1"), heardAt(*to, from->name() + " 2")) << to->name();
        }
    stopPhones(m_phones);
    for (Phone* phone : m_phones) EXPECT_EQ("ok\n", Phone::query(phone->groupsDatabase(), "pragma integrity_check;"));
}

// A burst of 100 group texts from A: B's messaging core is killed in the middle of it and started
// again, its groups service running on; then C's groups service is killed and started again. Every
// phone ends with each text once, in A's order. The delivery times of the texts to the UIs and the
// datagrams each phone sent are printed.
TEST_F(WholePhonesProcessTest, GroupTextsSurviveAKilledCoreAndAKilledGroupsService) {
    int const total = 100;
    auto const text = [](int n) {
        char name[8];
        std::snprintf(name, sizeof name, "t%03d", n);
        return std::string(name);
    };
    using Clock = std::chrono::steady_clock;
    Clock::time_point sent;
    // When each receiver's UI first showed each text.
    std::map<std::pair<Phone*, int>, Clock::time_point> arrived;
    auto const watch = [&] {
        for (Phone* to : {&b, &c}) {
            if (!to->running(Service::Groups)) continue;
            for (int n = 1; n <= total; ++n)
                if (!arrived.count({to, n}) && heard(*to, text(n)) > 0) arrived[{to, n}] = Clock::now();
        }
    };
    auto const arrivedAt = [&](Phone* to) {
        watch();
        std::size_t count = 0;
        for (auto const& entry : arrived) count += entry.first.first == to;
        return count;
    };
    // The texts the UI lists in the general discussion, once its listing is complete.
    auto const listed = [&](Phone& phone, std::string const& cookie) {
        std::size_t count = 0;
        if (!groupsUi(phone).replied({R"("listChunk":{"type":"groupMessage")", R"("last":true)"})) return count;
        for (int n = 1; n <= total; ++n) count += groupsUi(phone).replied({"listChunk", "\"" + text(n) + "\""});
        return count;
    };
    pav::testing::Script script;
    wholePhones(script, m_server, m_phones);
    groupOfThree(script);
    script
        .waitFor("B and C have the general discussion",
                 [&] {
                     return b.logged(Service::Groups, "<CreateTable> groupId=1 table=IM:") &&
                            c.logged(Service::Groups, "<CreateTable> groupId=1 table=IM:");
                 })
        .step(
            "A sends a burst",
            [&] {
                sent = Clock::now();
                for (int n = 1; n <= total; ++n) say(a, text(n));
            },
            [&] { return arrivedAt(&b) >= 20; })
        .step(
            // Both in the one moment the burst is under way: one restart waited for would let the
            // rest of the burst reach the other phone first on a loaded machine.
            "B's messaging core and C's groups service are killed mid-burst and started again",
            [&] {
                EXPECT_LT(arrivedAt(&b), std::size_t(total));
                EXPECT_LT(arrivedAt(&c), std::size_t(total));
                b.kill(Service::Core);
                c.kill(Service::Groups);
                b.start(Service::Core, {"-g", "6"});
                c.start(Service::Groups, {"--logThreshold=5"});
            },
            [&] { return coreReady(b, m_server) && groupsReady(c) && arrivedAt(&b) == std::size_t(total); })
        .step(
            "B and C list every text",
            [&] {
                for (Phone* phone : {&b, &c})
                    groupsUi(*phone).request(request(
                        "requestListAll", {{"type", "groupMessage"}, {"id", generalDiscussionUri}, {"cookie", "all"}}));
            },
            [&] {
                // A listing made before the last texts came in is asked again.
                for (Phone* phone : {&b, &c}) {
                    if (listed(*phone, "all") == std::size_t(total)) continue;
                    if (groupsUi(*phone).replied({R"("listChunk":{"type":"groupMessage")", R"("last":true)"})) {
                        groupsUi(*phone).clearReplies();
                        groupsUi(*phone).request(
                            request("requestListAll",
                                    {{"type", "groupMessage"}, {"id", generalDiscussionUri}, {"cookie", "all"}}));
                    }
                    return false;
                }
                return true;
            });
    ASSERT_EQ("", run(script, 300000));

    std::vector<double> times;
    for (auto const& entry : arrived)
        times.push_back(std::chrono::duration<double, std::milli>(entry.second - sent).count());
    std::sort(times.begin(), times.end());
    ASSERT_FALSE(times.empty());
    std::cout << "group texts to the UIs: " << times.size() << " deliveries, p50 " << times[times.size() / 2]
              << " ms, p99 " << times[std::min(times.size() - 1, times.size() * 99 / 100)] << " ms" << std::endl;
    for (Phone* phone : m_phones) {
        std::size_t core = 0;
        std::size_t groups = 0;
        for (auto const& entry : m_server.peer().journal().sends("", phone->pin()))
            (entry.cid() == "TUQD" || entry.cid() == "TUQK" ? groups : core) += 1;
        std::cout << phone->name() << " sent " << core << " datagrams from its messaging core, " << groups
                  << " from its groups service" << std::endl;
    }

    stopPhones(m_phones);
    std::string expected;
    for (int n = 1; n <= total; ++n) expected += text(n) + "\n";
    for (Phone* phone : m_phones) {
        EXPECT_EQ(expected, storedGroupTexts(*phone, a, "t___")) << phone->name();
        EXPECT_EQ("ok\n", Phone::query(phone->groupsDatabase(), "pragma integrity_check;"));
    }
}

}  // namespace
}  // namespace tuq::test
