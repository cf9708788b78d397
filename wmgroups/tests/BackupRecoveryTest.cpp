// Backup and recovery of groups: phones of the groups core in one process, each with its persisted
// proxy queue and request sender, and the test's shared-group server between their roads. A phone
// whose database was wiped (or a new phone) gets its group back through the nine recovery steps.
#include "protocol/bits/TleReader.h"
#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/SharedGroupMembership.h"
#include "protocol/orv_im/SharedGroupMembershipRequest.h"
#include "protocol/orv_im/SharedGroupRecoveryPeerHandshake.h"
#include "protocol/orv_im/SharedGroupRecoveryRequest.h"
#include "protocol/orv_im/SharedGroupUpdateRequest.h"
#include "runtime/db/Sqlite3.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/io/Clock.h"
#include "testing/LoopRunner.h"
#include "testing/server/SharedGroupServer.h"
#include "wmgroups/core/BackupManager.h"
#include "wmgroups/core/QmtProxyCallbacks.h"
#include "wmgroups/proxy/Connection.h"
#include "wmgroups/proxy/MessageSender.h"
#include "wmgroups/proxy/PersistedProxyConnection.h"
#include "wmgroups/tests/GroupPhone.h"
#include "wmgroups/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <boost/algorithm/string/split.hpp>

namespace tuq::test {
namespace {

namespace Names = database::GroupTableName;
using State = data::GroupRestore;
using pav::testing::server::SharedGroupServer;

// A phone's road to the server: the persisted proxy endpoint and the request sender over a link
// that keeps what it is given.
class Road final : public proxy::Connection {
public:
    struct Sent {
        std::string cid;
        boost::optional<utils::PinSet> pins;
        std::string payload;
    };

    explicit Road(GroupPhone& phone)
        : m_callbacks(phone),
          m_endpoint(*this, m_callbacks, *phone.m_database, 120000, 900000, 5,
                     orv::io::Clock([&phone] { return phone.m_now; })),
          m_sender(m_endpoint) {
        phone.m_messageSender = &m_sender;
    }
    bool sendOutboundMessage(std::uint32_t, std::string const& cid, boost::optional<utils::PinSet> const& pins,
                             std::string const& payload) override {
        m_sent.push_back({cid, pins, payload});
        return true;
    }
    bool sendQmtError(orv::qmt::DeliveryInfo::Code) override { return true; }

    // The type codes of the ORV_IM messages sent, in order.
    std::vector<unsigned> types() const {
        std::vector<unsigned> out;
        for (Sent const& sent : m_all) {
            char const* position = sent.payload.data();
            out.push_back(orv::bits::TleReader(position, position + sent.payload.size()).type);
        }
        return out;
    }

    core::QmtProxyCallbacks m_callbacks;
    proxy::PersistedProxyConnection m_endpoint;
    proxy::MessageSender m_sender;
    std::deque<Sent> m_sent;
    std::vector<Sent> m_all;
};

unsigned count(std::vector<unsigned> const& types, unsigned type) {
    return unsigned(std::count(types.begin(), types.end(), type));
}

// What the invitation manager does for a recovery, reduced to what the steps need: the member
// phone's implicit invitation names the group and the inviter, and accepting it makes the joiner a
// member the way a finished invitation does (keys on both phones, the group's tables sent).
class RecoveryInvitations {
public:
    static std::string const st_secret;

    core::BackupManager::Invitations of(GroupPhone& phone) {
        core::BackupManager::Invitations hooks;
        hooks.createInvitationForRecovery = [this, &phone](data::Group const& group, orv::pin::Pin const& pin) {
            made.push_back(pin.text());
            return "recover|" + group.uniqueName + "|" + phone.pin() + "|" + std::to_string(++m_id) + "|" + st_secret;
        };
        hooks.decodeImplicitInvitation = [](std::string const& text) {
            std::vector<std::string> parts;
            boost::split(parts, text, [](char c) { return c == '|'; });
            if (parts.size() != 5 || parts[0] != "recover") return core::BackupManager::InvitationPtr();
            return std::make_unique<data::GroupInvitationData>(
                parts[1], "", parts[2], std::uint16_t(std::stoul(parts[3])), "", "", boost::none, 0,
                data::GroupInvitationData::Bytes(), "", false, utils::Uri(), 1000, false, 0, false, true, false, 0);
        };
        hooks.acceptInvitation = [this, &phone](std::uint16_t id, std::string const& answer) {
            accepted.push_back(std::to_string(id) + "/" + answer);
            if (join) join(phone);
            return true;
        };
        hooks.declineInvitation = [this](data::GroupInvitationData const& invitation) {
            declined.push_back(invitation.groupName);
        };
        return hooks;
    }

    std::vector<std::string> made, accepted, declined;
    std::function<void(GroupPhone& joiner)> join;

private:
    unsigned m_id = 40;
};

std::string const RecoveryInvitations::st_secret = "Zq7secretW";

class RecoveryTest : public ::testing::Test {
protected:
    RecoveryTest() { equip(m_a); }

    // Gives the phone its road and its backup manager; the Proceed timer is kept for the test.
    void equip(GroupPhone& phone) {
        m_roads[phone.pin()] = std::make_unique<Road>(phone);
        phone.m_profile.m_encryptedRegistrationKey = "key-" + phone.pin();
        phone.m_backup = std::make_unique<core::BackupManager>(
            m_loop, phone, phone.m_profile, m_invitations.of(phone),
            [&phone](boost::shared_ptr<orv::io::TimerTask> const& task) { phone.m_timers.push_back(task); });
    }
    Road& road(GroupPhone& phone) { return *m_roads.at(phone.pin()); }

    // Carries every server request, answer and group datagram, and lets the receivers apply what
    // came, until nothing moves.
    void pump() {
        std::string const stuck = pav::testing::Script()
                                      .waitFor("settled",
                                               [this] {
                                                   bool const moved = prv_carry();
                                                   for (auto const& phone : m_air.phones)
                                                       if (phone.second->m_receiver->queued() != 0) return false;
                                                   return !moved;
                                               })
                                      .run(m_loop);
        EXPECT_EQ("", stuck);
    }
    bool prv_carry() {
        bool any = false;
        for (bool moved = true; moved; any = any || moved) {
            moved = m_air.deliverAll() > 0;
            for (auto& entry : m_roads) {
                Road& from = *entry.second;
                while (!from.m_sent.empty()) {
                    moved = true;
                    Road::Sent const sent = from.m_sent.front();
                    from.m_sent.pop_front();
                    from.m_all.push_back(sent);
                    std::vector<std::string> to;
                    if (sent.pins)
                        for (auto const& pin : *sent.pins) to.push_back(pin.text());
                    for (auto const& out : m_server.receive(entry.first, sent.payload, to)) {
                        auto const road = m_roads.find(out.to);
                        if (road == m_roads.end()) continue;
                        std::string payload;
                        out.message->serialize(payload);
                        road->second->m_endpoint.pro_handleInboundMessage("ORV_IM", out.from, "", payload);
                    }
                }
            }
        }
        return any;
    }

    std::uint32_t createGroup(GroupPhone& phone, std::string const& name) {
        phone.request(R"({"groupCreateNew":{"name":")" + name + R"(","description":"about","icon":"3"}})");
        std::vector<std::uint32_t> ids;
        phone.m_database->readGroupIds(ids);
        pump();
        return ids.empty() ? 0 : ids.back();
    }
    std::string serverId(GroupPhone& phone, std::uint32_t groupId) {
        auto const group = phone.m_database->getGroup(groupId);
        return group ? group->getServerGroupId() : std::string();
    }
    boost::optional<data::GroupRestore> restore(GroupPhone& phone, std::string const& id) {
        return phone.m_database->getGroupRestore(id);
    }

    orv::io::AsyncLoop m_loop;
    orv::db::Sqlite3 m_library;
    Air m_air;
    SharedGroupServer m_server;
    RecoveryInvitations m_invitations;
    std::map<std::string, std::unique_ptr<Road>> m_roads;
    GroupPhone m_a{m_air, m_library, m_loop, "0a0a0a0a", "Alice", 11};
};

TEST_F(RecoveryTest, WipedOrReplacedPhoneGetsItsGroupBackInNineSteps) {
    struct Case {
        char const* name;
        char const* newPin;
    } const cases[] = {{"wiped", "0c0c0c0c"}, {"replaced", "0d0d0d0d"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        m_server = SharedGroupServer();
        road(m_a).m_all.clear();
        auto carl = std::make_unique<GroupPhone>(m_air, m_library, m_loop, "0c0c0c0c", "Carl", 33);
        equip(*carl);
        std::uint32_t const group = createGroup(m_a, std::string("Hikers ") + c.name);
        std::string const id = serverId(m_a, group);
        ASSERT_FALSE(id.empty());
        ASSERT_NE(0u, m_a.addMember(*carl, group));
        pump();
        // Creating registers the group; the Server record reaching Carl registers his membership.
        EXPECT_EQ(1u, count(road(m_a).types(), orv::orv_im::SharedGroupUpdateRequest::st_typeCode));
        EXPECT_EQ(1u, count(road(*carl).types(), orv::orv_im::SharedGroupUpdateRequest::st_typeCode));
        EXPECT_EQ(std::vector<std::string>{id}, m_server.groupsOf(33));
        std::string const uniqueName = m_a.m_database->getGroup(group)->uniqueName;

        // Carl's database is gone: a fresh phone with the same registration.
        m_roads.erase(carl->pin());
        carl.reset();
        GroupPhone fresh(m_air, m_library, m_loop, c.newPin, "Carl", 33);
        equip(fresh);
        m_invitations.join = [&](GroupPhone& joiner) {
            // The helper adds the member's info as new: a rejoining PIN's old info goes first.
            for (std::string const& key : {joiner.pin() + "/N", joiner.pin() + "/R"}) {
                if (auto old = m_a.record(group, Names::MemberInfo, key))
                    m_a.m_sender->processRecord(group, Names::MemberInfo, *old, sync::RecordOperation::Delete, false,
                                                {});
            }
            std::uint32_t const joined = m_a.addMember(joiner, group);
            ASSERT_NE(0u, joined);
            joiner.getBackupManager().groupJoined(*joiner.m_database->getGroup(joined));
        };
        LogCapture log;
        // Steps 1 to 8: the setup state reports success.
        fresh.handlePavProfileUpdate(0x40);
        pump();
        EXPECT_EQ(std::vector<std::string>{c.newPin}, m_invitations.made);
        auto const negotiating = restore(fresh, id);
        ASSERT_TRUE(negotiating);
        EXPECT_EQ(State::NegotiatingReEntryWithDevice, negotiating->restoreState);
        EXPECT_EQ(uniqueName, negotiating->groupUniqueName);
        EXPECT_EQ(std::string("Hikers ") + c.name, negotiating->groupName);
        // The old PIN left Alice's group; the Proceed waits for its timer.
        EXPECT_FALSE(m_a.record(group, Names::GroupMembers, "0c0c0c0c"));
        EXPECT_TRUE(m_invitations.accepted.empty());
        EXPECT_EQ(0u, count(road(m_a).types(), orv::orv_im::SharedGroupRecoveryPeerHandshake::st_typeCode));

        EXPECT_EQ(1u, m_a.fireTimers(core::BackupManager::st_proceedTimerName));
        pump();
        EXPECT_EQ(std::vector<std::string>{"41/"}, m_invitations.accepted);
        // Carl is a member again with the group's tables; his restore row is gone and the UI told.
        EXPECT_FALSE(restore(fresh, id));
        auto const back = fresh.m_database->getGroup(uniqueName);
        ASSERT_TRUE(back);
        EXPECT_EQ(id, back->getServerGroupId());
        EXPECT_TRUE(m_a.record(group, Names::GroupMembers, c.newPin));
        EXPECT_TRUE(fresh.record(back->id, Names::GroupMembers, m_a.pin()));
        auto const removed = orv::json::parser::Value::parse(elementsOf(fresh.m_ui, "listRemove", State::listType));
        ASSERT_EQ(1u, removed.asArray().size());
        auto const& element = removed.asArray().begin()->asObject();
        EXPECT_EQ(id, element.get("restoreStatusId").asString());
        EXPECT_EQ(std::string("Hikers ") + c.name, element.get("groupName").asString());
        EXPECT_TRUE(element.find("state") == element.end());
        EXPECT_EQ(std::vector<std::string>{id}, m_server.groupsOf(33));
        // The invitation's secret never reaches a log line.
        EXPECT_FALSE(log.contains(RecoveryInvitations::st_secret));

        m_roads.erase(fresh.pin());
        m_invitations = RecoveryInvitations();
    }
}

TEST_F(RecoveryTest, RecoveryResponsesEndInTheirStates) {
    GroupPhone carl(m_air, m_library, m_loop, "0c0c0c0c", "Carl", 33);
    equip(carl);
    struct Case {
        std::uint32_t result;
        std::uint32_t state;
        bool removedFromBackup;
    } const cases[] = {{2, State::RecoveryFailedSuggestManualRetry, false},
                       {3, State::RecoveryFailed, true},
                       {4, State::RecoveryFailed, true},
                       {5, State::RecoveryFailedSuggestManualRetry, false},
                       {6, State::RecoveryFailed, false},
                       {9, State::RecoveryFailed, false},
                       // Recovered, but the invitation does not decode.
                       {1, State::RecoveryFailed, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.result);
        std::string const id = "srv-" + std::to_string(c.result);
        ASSERT_TRUE(carl.m_database->createGroupRestore(id, "Lost", "TUQ_GRP_UNQ_NM_0", 0));
        std::size_t const before = road(carl).m_sent.size();
        carl.getBackupManager().handleRecoveryStep7(
            c.result, 7u, "garbled",
            orv::orv_im::SharedGroup(id, std::vector<std::unique_ptr<orv::orv_im::SharedGroupMembership>>(),
                                     std::string("Lost")));
        EXPECT_EQ(c.state, restore(carl, id)->restoreState);
        EXPECT_EQ(0u, restore(carl, id)->previousState);
        EXPECT_EQ(c.removedFromBackup ? 1u : 0u, road(carl).m_sent.size() - before);
    }
    // A response for a group that is back already ends in success.
    std::uint32_t const group = createGroup(carl, "Present");
    std::string const present = serverId(carl, group);
    ASSERT_TRUE(carl.m_database->createGroupRestore(present, "Present", "TUQ_GRP_UNQ_NM_0", 2));
    carl.getBackupManager().handleRecoveryStep7(
        1, boost::none, "recover|x|0a0a0a0a|3|s",
        orv::orv_im::SharedGroup(present, std::vector<std::unique_ptr<orv::orv_im::SharedGroupMembership>>()));
    EXPECT_EQ(State::RecoverySuccessful, restore(carl, present)->restoreState);
}

TEST_F(RecoveryTest, DuplicatesPresentGroupsAndManualInvitationsLeaveTheRecoveryAlone) {
    GroupPhone carl(m_air, m_library, m_loop, "0c0c0c0c", "Carl", 33);
    equip(carl);
    // A membership response listing only groups present locally creates no row and asks nothing.
    std::uint32_t const group = createGroup(carl, "Present");
    road(carl).m_all.clear();
    core::BackupManager::Groups listed;
    listed.push_back(std::make_unique<orv::orv_im::SharedGroup>(
        serverId(carl, group), std::vector<std::unique_ptr<orv::orv_im::SharedGroupMembership>>(),
        std::string("Present")));
    carl.getBackupManager().handleRecoveryStep3(0, listed);
    pump();
    EXPECT_TRUE(road(carl).m_all.empty());
    std::vector<data::GroupRestore> rows;
    ASSERT_TRUE(carl.getBackupManager().getGroupRestores(rows));
    EXPECT_TRUE(rows.empty());

    auto const respond = [&](std::string const& id, std::string const& text) {
        carl.getBackupManager().handleRecoveryStep7(
            1, 9u, text,
            orv::orv_im::SharedGroup(id, std::vector<std::unique_ptr<orv::orv_im::SharedGroupMembership>>()));
    };
    // A second response for the same group is ignored: one invitation, one handshake.
    ASSERT_TRUE(carl.m_database->createGroupRestore("srv-dup", "Dup", "TUQ_GRP_UNQ_NM_0", 0));
    respond("srv-dup", "recover|Dup~AAAA|0e0e0e0e|50|s\r\n");
    pump();
    respond("srv-dup", "recover|Dup~AAAA|0e0e0e0e|51|s");
    pump();
    EXPECT_EQ(State::NegotiatingReEntryWithDevice, restore(carl, "srv-dup")->restoreState);
    EXPECT_EQ(1u, count(road(carl).types(), orv::orv_im::SharedGroupRecoveryPeerHandshake::st_typeCode));
    EXPECT_EQ(50u, carl.m_database->getGroupInvitationByGroupName("Dup~AAAA", true)->invitationId);

    // A Refused handshake after the invitation was accepted changes nothing.
    auto accepted = carl.m_database->getGroupInvitationByGroupName("Dup~AAAA", true);
    accepted->status = data::InvitationStatus::InvitationAcceptedWaitingForConfirmation;
    ASSERT_TRUE(carl.m_database->updateGroupInvitation(*accepted));
    carl.getBackupManager().handleRecoveryStep9(orv::pin::Pin("0a0a0a0a"), "Dup~AAAA", false);
    EXPECT_EQ(State::NegotiatingReEntryWithDevice, restore(carl, "srv-dup")->restoreState);
    EXPECT_TRUE(m_invitations.declined.empty());
    // Before any acceptance it declines the invitation and fails the restore.
    accepted->status = data::InvitationStatus::New;
    ASSERT_TRUE(carl.m_database->updateGroupInvitation(*accepted));
    carl.getBackupManager().handleRecoveryStep9(orv::pin::Pin("0a0a0a0a"), "Dup~AAAA", false);
    EXPECT_EQ(State::RecoveryFailed, restore(carl, "srv-dup")->restoreState);
    EXPECT_EQ(std::vector<std::string>{"Dup~AAAA"}, m_invitations.declined);

    // A manual invitation to the group under recovery deletes the row and leaves the backup.
    data::GroupInvitationData manual("Man~BBBB", "", "0a0a0a0a", 60, "Alice", "", boost::none, 0, {}, "", false,
                                     utils::Uri(), 1000, true, 0, false, false, false, 3);
    ASSERT_TRUE(carl.m_database->addGroupInvitation(manual));
    ASSERT_TRUE(carl.m_database->createGroupRestore("srv-man", "Man", "TUQ_GRP_UNQ_NM_1", 0));
    road(carl).m_all.clear();
    respond("srv-man", "recover|Man~BBBB|0e0e0e0e|61|s");
    pump();
    EXPECT_FALSE(restore(carl, "srv-man"));
    EXPECT_EQ(std::vector<unsigned>{orv::orv_im::SharedGroupUpdateRequest::st_typeCode}, road(carl).types());
}

TEST_F(RecoveryTest, MemberPhoneRefusesAtOnceWhatItCannotReadmit) {
    std::uint32_t const group = createGroup(m_a, "Team");
    std::string const unique = m_a.m_database->getGroup(group)->uniqueName;
    struct Case {
        char const* name;
        char const* restorer;
        std::string group;
        std::uint64_t registrationId;
    } const cases[] = {{"no registration", "0c0c0c0c", unique, 0},
                       {"zero pin", "00000000", unique, 33},
                       {"unknown group", "0c0c0c0c", "Other~ZZZZ", 33}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        road(m_a).m_all.clear();
        m_a.getBackupManager().handleRecoveryStep8(orv::pin::Pin(c.restorer), c.group, c.registrationId);
        pump();
        ASSERT_EQ(1u, road(m_a).m_all.size());
        std::string const& payload = road(m_a).m_all[0].payload;
        char const* position = payload.data();
        orv::orv_im::SharedGroupRecoveryPeerHandshake const handshake(position, position + payload.size());
        EXPECT_EQ(core::BackupManager::HandshakeRefused, handshake.action());
        EXPECT_EQ(0u, m_a.fireTimers(core::BackupManager::st_proceedTimerName));
    }
    // A recovery invitation the invitation manager cannot make is reported as failed to the server.
    road(m_a).m_all.clear();
    m_a.getBackupManager().handleRecoveryStep5("no-such-group", orv::pin::Pin("0c0c0c0c"), 33, 8, 0);
    pump();
    EXPECT_TRUE(m_invitations.made.empty());
    EXPECT_EQ(1u, road(m_a).m_all.size());
}

TEST_F(RecoveryTest, RestoreListStalledRowsManualRetryAndRemoval) {
    database::DatabaseManager& db = *m_a.m_database;
    ASSERT_TRUE(db.createGroupRestore("old", "Old", "TUQ_GRP_UNQ_NM_0", 0));
    ASSERT_TRUE(db.createGroupRestore("failed", "", "TUQ_GRP_UNQ_NM_1", 4));
    m_a.m_now += 7200000 - 1;
    ASSERT_TRUE(db.createGroupRestore("young", "Young", "TUQ_GRP_UNQ_NM_2", 2));
    ASSERT_TRUE(db.createGroupRestore("done", "Done", "TUQ_GRP_UNQ_NM_3", 5));
    m_a.m_now += 2;
    m_a.request(R"({"requestListAll":{"type":"groupRestoreStatus","cookie":"k"}})");
    EXPECT_EQ(R"([{"restoreStatusId":"failed","state":"RecoveryFailed"},)"
              R"({"restoreStatusId":"old","state":"RecoveryFailedSuggestManualRetry","groupName":"Old"},)"
              R"({"restoreStatusId":"young","state":"NegotiatingReEntryWithDevice","groupName":"Young"}])",
              [&] {
                  // SQLite's row order is not promised: sort by id.
                  auto text = elementsOf(m_a.m_ui, "listAll", State::listType);
                  std::vector<std::string> parts;
                  boost::split(parts, text.substr(1, text.size() - 2), [](char c) { return c == '}'; });
                  std::vector<std::string> elements;
                  for (auto part : parts) {
                      if (part.empty()) continue;
                      if (part[0] == ',') part.erase(0, 1);
                      elements.push_back(part + "}");
                  }
                  std::sort(elements.begin(), elements.end());
                  std::string joined = "[";
                  for (auto const& element : elements) joined += (joined.size() > 1 ? "," : "") + element;
                  return joined + "]";
              }());

    // Only a row in state 3 is retried; the retry asks the server again and goes back to state 0.
    m_a.request(R"({"groupRestoreManualRetry":{"restoreStatusId":"failed"}})");
    m_a.request(R"({"groupRestoreManualRetry":{"restoreStatusId":"old"}})");
    ASSERT_EQ(1u, road(m_a).m_sent.size());
    pump();
    EXPECT_EQ(orv::orv_im::SharedGroupRecoveryRequest::st_typeCode, road(m_a).types().at(0));
    EXPECT_EQ(State::RecoveryFailed, restore(m_a, "failed")->restoreState);
    // The server finds no other member to re-admit the user: failed for good, the group leaves the backup.
    EXPECT_EQ(State::RecoveryFailed, restore(m_a, "old")->restoreState);
    EXPECT_EQ(State::SharedGroupRecoveryRequestSent, restore(m_a, "old")->previousState);
    EXPECT_EQ(1u, count(road(m_a).types(), orv::orv_im::SharedGroupUpdateRequest::st_typeCode));

    // The UI's removal deletes the row and takes the group out of the backup.
    m_a.m_ui.clear();
    road(m_a).m_all.clear();
    m_a.request(R"({"requestListRemove":{"type":"groupRestoreStatus","elements":[{"restoreStatusId":"young"},)"
                R"({"restoreStatusId":7}]}})");
    pump();
    EXPECT_FALSE(restore(m_a, "young"));
    EXPECT_EQ(count(road(m_a).types(), orv::orv_im::SharedGroupUpdateRequest::st_typeCode), 1u);
    EXPECT_EQ(R"([{"restoreStatusId":"young"}])", elementsOf(m_a.m_ui, "listRemove", State::listType));
}

}  // namespace
}  // namespace tuq::test
