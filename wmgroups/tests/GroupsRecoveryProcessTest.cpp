// A group brought back to a wiped phone by the running services: each phone a zeld with its own
// wmgroups process, a server peer forwarding between their PINs, and each phone's messaging core
// played by a proxy peer with the shared-group server behind it. A creates a group, C joins by
// invitation and is backed up; C's database is lost (on a new device, or wiped on the same one);
// C's restore runs through A's phone, which re-admits C, and the two chat again.
#include "crypto/encryptedPin.h"
#include "protocol/orv_im/SharedGroupPinUpdateRequest.h"
#include "runtime/db/Sqlite3.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/json/parser/Array.h"
#include "runtime/pin/Pin.h"
#include "testing/LoopRunner.h"
#include "testing/ProxyPeer.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/GroupsPhone.h"
#include "testing/phone/Json.h"
#include "testing/server/ServerPeer.h"
#include "testing/server/SharedGroupServer.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/tests/StoppedPhoneDatabase.h"
#include "wmgroups/tests/Tools.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

#include <deque>
#include <map>
#include <set>
#include <sstream>

namespace tuq::test {
namespace {

namespace im = orv::orv_im;
using namespace pav::testing::phone;
using pav::testing::server::ServerPeer;
using pav::testing::server::SharedGroupServer;

std::string serialized(im::MessageTle const& message) {
    std::string out;
    message.serialize(out);
    return out;
}

class GroupsRecoveryProcessTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { m_server.m_keyOf = keyOf; }
    // The key the server and the phone's messaging core share.
    static std::string keyOf(std::string const& pin) { return pin + pin + pin + pin; }

    // The phone's messaging core hands shared-group messages to the server, whose answers wait for
    // the next delivery.
    std::string toServer(Phone& phone, pav::testing::ProxyPeer::Received const& received) {
        orv::json::parser::Value const header(received.header);
        auto const& object = header.asObject();
        if (object.get("cid").asString() != "ORV_IM") return "Sent";
        std::vector<std::string> pins;
        if (object.find("pins") != object.end())
            for (auto const& pin : object.get("pins").asArray()) pins.push_back(pin.asString());
        for (auto& out : m_server.receive(phone.pin(), received.payload, pins)) m_toPhones.push_back(std::move(out));
        return "Sent";
    }
    // Hands the server's messages to the phones' services; a PIN update the way the messaging core
    // relays it, with the new PIN decrypted.
    void deliver() {
        while (!m_toPhones.empty()) {
            SharedGroupServer::Out const out = m_toPhones.front();
            m_toPhones.pop_front();
            pav::testing::ProxyPeer* const to = m_cores.peerOf(out.to);
            if (!to) continue;
            std::string payload = serialized(*out.message);
            if (auto const* update = dynamic_cast<im::SharedGroupPinUpdateRequest const*>(out.message.get())) {
                std::string const carried(update->encryptedNewDevicePIN());
                std::string pin;
                try {
                    pin = pav::crypto::decryptPin(keyOf(out.to), carried).text();
                } catch (std::exception const& e) {
                    ADD_FAILURE() << "PIN update not encrypted for " << out.to << ": " << e.what();
                    continue;
                }
                m_pinUpdates.push_back({carried, pin});
                payload = serialized(im::SharedGroupPinUpdateRequest(update->transactionId(), update->groupId(),
                                                                     update->memberRegistrationId(), pin,
                                                                     update->expiryTime()));
            }
            to->inbound("ORV_IM", out.from.empty() ? nullptr : &out.from, payload);
        }
    }
    // The stopped phone's group members: PIN to stored keys.
    static std::map<std::string, std::string> members(GroupsPhone& phone) {
        std::map<std::string, std::string> out;
        withOnlyGroup(phone, [&out](database::DatabaseManager& db, std::uint32_t group) {
            std::vector<database::DatabaseManager::RecordPtr> records;
            db.getRecords(group, database::GroupTableName::GroupMembers, records);
            for (auto const& record : records)
                if (!record->isNull()) out[record->key] = record->encodeValue();
        });
        return out;
    }
    static std::set<std::string> keysOf(std::map<std::string, std::string> const& members) {
        std::set<std::string> out;
        for (auto const& member : members) out.insert(member.first);
        return out;
    }
    bool ready(GroupsPhone& phone) {
        return phone.started() && m_peer.connected(phone.pin()) && phone.uiOpen() &&
               phone.logged("::prv_handleHello - received 'Hello' from name=pavcore");
    }
    // The invitation and recovery lines of each phone's log, for failure messages.
    std::string recoveryLines(std::vector<GroupsPhone*> const& phones) {
        std::string out;
        for (GroupsPhone* phone : phones) {
            std::istringstream in(phone->log());
            std::string line;
            while (std::getline(in, line))
                if (line.find("RECOVERY") != std::string::npos || line.find("TUQ::invite") != std::string::npos ||
                    line.find("BackupManager") != std::string::npos)
                    out += phone->pin() + ": " + line.substr(0, 250) + "\n";
        }
        for (GroupsPhone* phone : phones) {
            for (std::string const& reply : phone->replies())
                if (reply.find("groupRestoreStatus") != std::string::npos ||
                    reply.find(R"("type":"group")") != std::string::npos ||
                    reply.find(R"("type":"groupMember")") != std::string::npos)
                    out += phone->pin() + " UI: " + reply.substr(0, 400) + "\n";
        }
        return out.size() > 30000 ? out.substr(out.size() - 30000) : out;
    }

    orv::io::AsyncLoop m_loop;
    ServerPeer m_peer{m_loop};
    SharedGroupServer m_server;
    std::deque<SharedGroupServer::Out> m_toPhones;
    // (as the server sent it, as the core relayed it)
    std::vector<std::pair<std::string, std::string>> m_pinUpdates;
    GroupsPhone a{"0a0b0c01", "Alice", "11"};
    GroupsPhone c{"0c0b0c03", "Carol", "33"};
    ProxyCores m_cores{
        m_loop, {&a, &c}, "Sent", [this](Phone& phone, pav::testing::ProxyPeer::Received const& received) {
            return toServer(phone, received);
        }};
};

TEST_P(GroupsRecoveryProcessTest, LostGroupComesBackThroughAMembersPhone) {
    bool const newDevice = GetParam();
    std::string const groupUri = "tuqpim://group/1";
    std::string invitation;
    std::string serverGroupId;
    pav::testing::Script script;
    script
        .step(
            "the phones start",
            [&] {
                a.start();
                c.start();
            },
            [&] {
                deliver();
                return ready(a) && ready(c);
            })
        .step(
            "A creates a group",
            [&] { a.request(R"({"groupCreateNew":{"name":"Team","description":"first","cookie":"c1"}})"); },
            [&] {
                deliver();
                return a.replied({R"("listAdd":{"type":"group")", R"("name":"Team")"});
            })
        .step(
            "A invites C by PIN",
            [&] {
                a.request(
                    request("groupMemberInvite",
                            {{"groupUri", groupUri}, {"invitee", "pavpim://user/pin/" + c.pin()}, {"cookie", "i1"}}));
            },
            [&] {
                deliver();
                invitation = c.find(R"re("listAdd":\{"type":"groupInvitation".*"invitationId":"(\d+)")re");
                return !invitation.empty();
            })
        .step(
            "C joins and is backed up",
            [&] {
                c.request(
                    request("groupInvitationResponse", {{"invitationId", invitation}, {"responseType", "Accept"}}));
            },
            [&] {
                deliver();
                auto const ofA = m_server.groupsOf(11);
                if (ofA.size() != 1 || m_server.groupsOf(33) != ofA) return false;
                serverGroupId = ofA[0];
                return a.replied({R"("listAdd":{"type":"groupMember")", memberUri(c)});
            });
    // C's database is lost: C comes back on a new device (a new PIN, the same registration) or on
    // the same one with its data wiped.
    std::unique_ptr<GroupsPhone> newPhone;
    if (newDevice) {
        newPhone = std::make_unique<GroupsPhone>("0c0b0c04", "Carol", "33");
        m_cores.add(*newPhone);
    }
    GroupsPhone& r = newDevice ? *newPhone : c;
    std::string groupOnR;
    // One script for the whole run: a stopped loop forgets the peers' watches.
    script
        .step("C's data is lost",
              [&] {
                  EXPECT_EQ(0, c.stop());
                  if (!newDevice) {
                      boost::filesystem::remove_all(c.home() + "/data");
                      boost::filesystem::create_directories(c.home() + "/data");
                  }
                  a.clearReplies();
              })
        // The server's answers wait until the restoring phone's UI is open: it sees every state.
        .step(
            "C starts again", [&] { r.start(); }, [&] { return ready(r); })
        .waitFor("the restore is listed and handed to A",
                 [&] {
                     deliver();
                     return r.replied({R"("listAdd":{"type":"groupRestoreStatus")", serverGroupId,
                                       R"("state":"SharedGroupRecoveryRequestSent")", R"("groupName":"Team")"}) &&
                            r.replied({R"("listChange":{"type":"groupRestoreStatus")", serverGroupId,
                                       R"("state":"NegotiatingReEntryWithDevice")"}) &&
                            a.logged("(RECOVERY Step 8) kick old member out of the group");
                 })
        // A answers after its pause; C joins through the invitation.
        .waitFor("C's restore ends",
                 [&] {
                     deliver();
                     return r.replied({R"("listRemove":{"type":"groupRestoreStatus")", serverGroupId});
                 })
        .waitFor("A lists C again",
                 [&] {
                     deliver();
                     return a.replied({R"("listAdd":{"type":"groupMember")", memberUri(r)});
                 })
        .waitFor(
            "C lists the group and A",
            [&] {
                deliver();
                // The placeholder made at the accept is filled: a listChange.
                groupOnR = r.find(
                    R"re("list(?:Add|Change)":\{"type":"group","elements":\[\{[^}]*"uri":"tuqpim://group/(\d+)")re");
                return !groupOnR.empty() && r.replied({R"("listAdd":{"type":"groupMember")", memberUri(a)});
            })
        .waitFor("C is backed up again", [&] {
            deliver();
            return m_server.groupsOf(33) == std::vector<std::string>{serverGroupId};
        });
    auto const chat = [&](GroupsPhone& from, std::string const& groupId, std::string const& text) {
        from.request(request("groupMessageSend", {{"conversationMessagesUri", "tuqpim://conversation/" + groupId +
                                                                                  "-%e2%80%8bGeneral%20Discussion"},
                                                  {"message", text},
                                                  {"cookie", "m1"}}));
    };
    script
        .step(
            "A writes to C", [&] { chat(a, "1", "welcome back"); },
            [&] {
                deliver();
                return r.replied(
                    {R"("listAdd":{"type":"groupMessage")", R"("message":"welcome back")", R"("incoming":true)"});
            })
        .step(
            "C answers", [&] { chat(r, groupOnR, "thanks A"); },
            [&] {
                deliver();
                return a.replied(
                    {R"("listAdd":{"type":"groupMessage")", R"("message":"thanks A")", R"("incoming":true)"});
            });
    ASSERT_EQ("", script.run(m_loop, 300000)) << recoveryLines({&a, &r});
    EXPECT_EQ(0, a.stop());
    EXPECT_EQ(0, r.stop());

    // The server's PIN update reached A's service through its core, decrypted there.
    ASSERT_EQ(1u, m_pinUpdates.size());
    EXPECT_NE(r.pin(), m_pinUpdates[0].first);
    EXPECT_EQ(r.pin(), m_pinUpdates[0].second);
    std::vector<GroupsPhone*> phones{&a, &c};
    if (newDevice) phones.push_back(&r);
    for (GroupsPhone* phone : phones) EXPECT_EQ("ok\n", sqliteTool(phone->database(), "pragma integrity_check;"));
    EXPECT_EQ("0\n", sqliteTool(r.database(), "select count(*) from RestoreTable;"));
    // Both phones hold the same member keys: A's and those of C's present PIN.
    auto const onA = members(a);
    EXPECT_EQ((std::set<std::string>{a.pin(), r.pin()}), keysOf(onA));
    EXPECT_EQ(onA, members(r));
}

INSTANTIATE_TEST_SUITE_P(NewDeviceOrSamePin, GroupsRecoveryProcessTest, ::testing::Bool(),
                         [](::testing::TestParamInfo<bool> const& info) {
                             return std::string(info.param ? "NewDevice" : "SamePin");
                         });

}  // namespace
}  // namespace tuq::test
