// The send queues of a wmgroups process over a real zeld follow the transport's connection state,
// but only once the messaging core's profile was valid: a change made while the transport is down
// is held in the queue and leaves when it comes back, through a status change and through a real
// drop of the network. Retries by timer are off, so only the switch can send what was held.
#include "platform/wmio/peer.h"
#include "runtime/db/Sqlite3.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/io/Clock.h"
#include "testing/LoopRunner.h"
#include "testing/ScriptedService.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Phone.h"
#include "testing/server/ServerPeer.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/crypto/GroupCrypto.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/SharedDatabase.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/tests/DatabaseManagerTestPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>

namespace tuq::test {
namespace {

using pav::testing::phone::descriptionChange;
using pav::testing::phone::Phone;
using pav::testing::phone::Service;
using pav::testing::server::ServerPeer;
namespace Names = database::GroupTableName;

char const st_pinA[] = "0a0b0c01";
char const st_pinB[] = "0b0b0c02";

class TransportSwitchProcessTest : public ::testing::Test {
protected:
    TransportSwitchProcessTest() {
        // No retry timer: what was held can only leave through the switch.
        m_phone.config(Service::Groups,
                       "data.dir=$HOME/data\nconnections.unackedRetryTimeout=0\nconnections.unsentRetryTimeout=1\n"
                       "qmt.reopenDelay=2\n");
        prv_makeGroup();
        // Not valid yet: the encrypted registration key is missing.
        m_phone.writeProfile("registrationId::11\nsetupState::Success\ndisplayName::Alice\n");
    }

    std::string log() const { return m_phone.log(Service::Groups); }
    std::size_t count(std::string const& text) const {
        std::string const all = log();
        std::size_t n = 0;
        for (auto at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
        return n;
    }
    void start() { m_phone.start(Service::Groups, {"--logThreshold=6"}); }
    bool uiOpen() { return m_phone.ui(Service::Groups).open(); }
    void changeDescription(std::string const& text) {
        ASSERT_TRUE(uiOpen());
        ASSERT_TRUE(m_phone.ui(Service::Groups)
                        .request(descriptionChange("tuqpim://group/" + std::to_string(m_groupId), text)));
    }
    // The datagrams A sent to B on the group data socket, as the network saw them.
    std::size_t sentToB() const {
        std::size_t n = 0;
        for (auto const& entry : m_peer.journal().sends("TUQD", st_pinA))
            for (auto const& to : entry.to()) n += to == st_pinB;
        return n;
    }
    // The ids of the group data messages stored since the log offset, and whether each was offered
    // to the socket in the same breath.
    std::vector<std::pair<std::string, bool>> stored(std::size_t from) const {
        std::string const all = log().substr(from);
        std::vector<std::pair<std::string, bool>> out;
        static std::regex const st_init(
            "PersistedQMTConnection::prv_initMessage: initialising message with id ([0-9]+)");
        for (std::sregex_iterator it(all.begin(), all.end(), st_init), end; it != end; ++it)
            out.emplace_back((*it)[1].str(), all.find("QMTConnection::sendMessage with request Id " + (*it)[1].str() +
                                                      "\n") != std::string::npos);
        return out;
    }

    orv::io::AsyncLoop m_loop;
    // Before the phone: its zeld attaches to it.
    ServerPeer m_peer{m_loop};
    Phone m_phone{st_pinA};
    std::uint32_t m_groupId = 0;

private:
    // A's group with B as a member, written before A's first start.
    void prv_makeGroup() {
        orv::db::Sqlite3 library;
        core::Profile profile;
        profile.m_pin = st_pinA;
        database::DatabaseManager db(library, profile, m_phone.groupsDatabase(), false, orv::io::Clock(),
                                     orv::os::Permissions(0600, UINT32_MAX, UINT32_MAX));
        auto group = db.createGroup("Team", "first", 0, database::DatabaseManager::ownerRecords(st_pinA));
        ASSERT_TRUE(group);
        m_groupId = group->id;
        auto signing = crypto::generateKeyPair();
        auto encryption = crypto::generateKeyPair();
        database::Record member(st_pinB,
                                database::SharedDatabase::encodeMemberKeys(signing->publicKey, encryption->publicKey));
        member.time = 1700000000000;
        member.author = member.creator = orv::pin::Pin(st_pinA);
        std::uint32_t tableId = 0;
        ASSERT_TRUE(db.findTableId(m_groupId, Names::GroupMembers, tableId));
        ASSERT_TRUE(tuq::database::DatabaseManagerTestPeer(db).createRecord(m_groupId, tableId, member));
    }
};

TEST_F(TransportSwitchProcessTest, QueuesHoldWhileTheTransportIsDownOnceTheProfileWasValid) {
    std::string const wait = "but profile is not yet validated - will wait";
    std::size_t mark = 0;
    std::size_t sent = 0;
    std::size_t waits = 0;
    pav::testing::Script script;
    script
        .step(
            "A starts; the transport connects before the profile is valid", [&] { start(); },
            [&] { return m_peer.connected(st_pinA) && count(wait) >= 1 && uiOpen(); })
        .step(
            "the transport goes down, still before the profile is valid",
            [&] {
                waits = count(wait);
                m_peer.status(st_pinA, zel::wmio::peer::disconnectedText);
            },
            [&] { return count(wait) == waits + 1; })
        .step(
            "the profile becomes valid while the transport is down",
            [&] {
                m_phone.writeProfile(
                    "registrationId::11\nencryptedRegistrationKey::c2VjcmV0\nsetupState::Success\n"
                    "displayName::Alice\n");
            },
            [&] {
                return count("TUQ::main::Main: profile validated") == 1 &&
                       count("TUQ::main::Main::prv_setTransportConnected: disconnected") == 1;
            })
        // Datagrams handed to zeld before the switch may reach the network late: the count below
        // starts once it has been still for a second.
        .waitFor("the network is still",
                 [&, last = std::size_t(0), since = std::chrono::steady_clock::time_point()]() mutable {
                     auto const now = std::chrono::steady_clock::now();
                     if (std::size_t const n = sentToB(); n != last || since == decltype(since)()) {
                         last = n;
                         since = now;
                     }
                     return now - since >= std::chrono::seconds(1);
                 })
        .step(
            "a change is held",
            [&] {
                mark = log().size();
                sent = sentToB();
                changeDescription("held");
            },
            [&] { return !stored(mark).empty(); })
        .pause(5)
        .step(
            "the transport comes back and the held change leaves",
            [&] {
                for (auto const& [id, offered] : stored(mark)) EXPECT_FALSE(offered) << "message " << id;
                EXPECT_EQ(sent, sentToB());
                m_peer.status(st_pinA, zel::wmio::peer::connectedText);
            },
            [&] { return count("TUQ::main::Main::prv_setTransportConnected: connected") == 1 && sentToB() > sent; })
        .step(
            "the network drops for real",
            [&] {
                sent = sentToB();
                m_peer.disconnect();
                m_peer.listen();
            },
            [&] { return count("TUQ::main::Main::prv_setTransportConnected: disconnected") == 2; })
        .step(
            "a change made meanwhile",
            [&] {
                mark = log().size();
                changeDescription("while away");
            },
            [&] { return !stored(mark).empty(); })
        .step("leaves once zeld is back on the network", {},
              [&] { return count("TUQ::main::Main::prv_setTransportConnected: connected") == 2 && sentToB() > sent; });
    ASSERT_EQ("", script.run(m_loop, 60000)) << log().substr(log().size() > 8000 ? log().size() - 8000 : 0);
    // Status changes after the profile was valid were applied, not waited for.
    EXPECT_EQ(waits + 1, count(wait));
    EXPECT_EQ(0, m_phone.stop(Service::Groups));
}

// The messages application's request to delete a conversation, from a navigator the test plays in
// place of zeld's, reaches the chat manager.
struct WithoutNavigator {
    pav::testing::WithoutStandIns m_without{"navigator,push"};
};

class NavigatorProcessTest : private WithoutNavigator, public TransportSwitchProcessTest {};

TEST_F(NavigatorProcessTest, DeletionsFromTheMessagesApplicationReachTheChatManager) {
    m_phone.useZeld();
    pav::testing::ScriptedService navigator(m_loop, "/pps/services/navigator/control");
    pav::testing::Script script;
    script
        .step(
            "A starts and joins the navigator", [&] { start(); },
            [&] { return navigator.m_clients.size() == 1 && count("Startup complete; starting main loop") == 1; })
        .step(
            "the messages application deletes a conversation",
            [&] {
                navigator.post("invokeTarget", R"({"action":"wm.action.DELETE","source_dname":"sys.pim.messages.app",)"
                                               R"("uri":"pav:conversation?convID=nothing"})");
            },
            [&] { return count("Could not parse Uri=") == 1; });
    ASSERT_EQ("", script.run(m_loop, 30000)) << log();
    EXPECT_EQ(1u, count("TUQ::core::ChatManager::handleDeleteConversationRequestFromUib syncId=conversation?convID="));
    EXPECT_EQ(0u, count("TUQ::main::Main: Can't connect to the navigator"));
    EXPECT_EQ(0, m_phone.stop(Service::Groups));
}

}  // namespace
}  // namespace tuq::test
