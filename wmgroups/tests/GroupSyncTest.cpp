// Two simulated phones of the groups core: group requests on A replicate to B through signed group
// sync messages; the merge rules, the five-per-turn receive, the 35,000-byte cut, questionable
// members, NACKs and the refusal of datagrams that fail their signature.
#include "runtime/io/Clock.h"
#include "wmgroups/tests/GroupPhone.h"

#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "wmgroups/data/GroupConversation.h"
#include "wmgroups/data/GroupInvitationSent.h"
#include "wmgroups/msg/tuqd/IncomingGroupSyncMessage.h"
#include "wmgroups/msg/tuqd/IncomingSyncMessages.h"
#include "wmgroups/msg/tuqd/OutgoingGroupSyncMessage.h"
#include "wmgroups/tests/DatabaseManagerTestPeer.h"
#include "wmgroups/tests/LogCapture.h"
#include "wmgroups/utils/exceptions.h"

namespace tuq::test {
namespace {

namespace Names = database::GroupTableName;
using Op = sync::RecordOperation;

class GroupSyncTest : public ::testing::Test {
protected:
    // Delivers and runs the loop until nothing is in flight or queued.
    void settle() { EXPECT_EQ("", m_air.settle(m_loop)); }
    static std::uint32_t createGroup(GroupPhone& phone, std::string const& name) {
        return phone.createGroup(name, R"(,"description":"about","icon":"12")");
    }
    // A group of A with B as member, the tables transferred.
    void joinedGroup() {
        m_groupA = createGroup(a, "Team");
        ASSERT_NE(0u, m_groupA);
        m_groupB = a.addMember(b, m_groupA);
        ASSERT_NE(0u, m_groupB);
        settle();
    }
    void sendOnly(std::vector<std::string> const& tables, std::vector<database::Record> const& records) {
        sync::GroupSyncSender::Records owned;
        for (auto const& record : records) owned.push_back(std::make_unique<database::Record>(record));
        utils::PinSet to;
        to.add(b.pin());
        ASSERT_TRUE(a.m_sender->processRecords(m_groupA, tables, owned, {}, Op::SendOnly, true, to));
    }
    static database::Record timed(std::string const& key, boost::optional<std::string> value, std::uint64_t time) {
        database::Record record(key);
        if (value) record.setString(*value);
        record.time = time;
        record.author = record.creator = orv::pin::Pin("0a0a0a0a");
        return record;
    }
    std::string uri(std::uint32_t id) const { return data::Group::makeUri(id); }

    orv::io::AsyncLoop m_loop;
    orv::db::Sqlite3 m_library;
    Air m_air;
    GroupPhone a{m_air, m_library, m_loop, "0a0a0a0a", "Alice", 11};
    GroupPhone b{m_air, m_library, m_loop, "0b0b0b0b", "Bob", 22};
    std::uint32_t m_groupA = 0;
    std::uint32_t m_groupB = 0;
};

TEST_F(GroupSyncTest, CreatedGroupHasItsRecordsAndReachesTheUi) {
    std::uint32_t const id = createGroup(a, "Team");
    ASSERT_NE(0u, id);
    auto const adds = a.uiMessages("listAdd", "group");
    ASSERT_EQ(1u, adds.size());
    auto const parsed = orv::json::parser::Value::parse(adds[0]);
    auto const& body = parsed.asObject().get("listAdd").asObject();
    EXPECT_EQ("c1", body.get("cookie").asString());
    auto const& group = body.get("elements").asArray()[0].asObject();
    EXPECT_EQ("Team", group.get("name").asString());
    EXPECT_EQ("12", group.get("icon").asString());
    EXPECT_TRUE(group.get("isAdmin").asScalar().asBool());
    EXPECT_TRUE(group.get("allowNonAdminToInvite").asScalar().asBool());
    EXPECT_EQ(1u, a.uiMessages("listAdd", "groupMember").size());
    auto const server = a.record(id, Names::Server, "SrvGrpId");
    ASSERT_TRUE(server && server->m_string);
    EXPECT_EQ(28u, server->m_string->size());
    auto const registration = a.record(id, Names::MemberInfo, a.pin() + "/R");
    ASSERT_TRUE(registration && registration->getByteArray());
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 11}), *registration->getByteArray());
    EXPECT_TRUE(a.record(id, Names::InternalData, "KeyS"));
    EXPECT_TRUE(a.record(id, Names::GroupMembers, a.pin()));
    EXPECT_EQ("7", *a.record(id, Names::Version, a.pin() + "/V")->m_string);
    EXPECT_EQ(0u, m_air.sent);
}

TEST_F(GroupSyncTest, FailedCreationLeavesNothing) {
    a.m_profile.m_registrationId = 0;
    LogCapture log;
    a.request(R"({"groupCreateNew":{"name":"Team"}})");
    EXPECT_TRUE(log.contains("Cannot create new group: Cannot add self to group while creating new group"));
    EXPECT_EQ(0u, a.m_database->getNumberOfGroups());
    a.request(R"({"groupCreateNew":{"description":"no name"}})");
    EXPECT_EQ(0u, a.m_database->getNumberOfGroups());
}

TEST_F(GroupSyncTest, ChangesAdminRightsPasswordAndRemovalReplicate) {
    joinedGroup();
    std::string const groupUri = uri(m_groupA);
    ASSERT_TRUE(b.record(m_groupB, Names::Admin, ".GroupDescription"));
    EXPECT_EQ(*a.record(m_groupA, Names::Server, "SrvGrpId")->m_string,
              *b.record(m_groupB, Names::Server, "SrvGrpId")->m_string);
    EXPECT_FALSE(b.m_database->getGroup(m_groupB)->isAdmin());

    // Description.
    b.m_ui.clear();
    a.request(R"({"requestListChange":{"type":"group","elements":[{"uri":")" + groupUri +
              R"(","icon":"","customIcon":"","showThisGroupsChatMessagesInTheMessageApp":true,)"
              R"("ignoreUpdatesForThisGroup":false,"allowNonAdminToInvite":true,"description":"new text"}]}})");
    settle();
    EXPECT_EQ("new text", *b.record(m_groupB, Names::Admin, ".GroupDescription")->m_string);
    EXPECT_EQ("new text", b.m_database->getGroup(m_groupB)->description);
    EXPECT_FALSE(b.uiMessages("listChange", "group").empty());

    // Administrator granted and withdrawn.
    std::string const contact = "tuqpim://groupContact/" + b.pin();
    b.m_ui.clear();
    a.request(R"({"groupMemberAdminAdd":{"contactUri":")" + contact + R"(","groupUri":")" + groupUri + R"("}})");
    settle();
    EXPECT_TRUE(b.m_database->getGroup(m_groupB)->isAdmin());
    auto const members = b.uiMessages("listChange", "groupMember");
    ASSERT_FALSE(members.empty());
    EXPECT_TRUE(orv::json::parser::Value::parse(members.back())
                    .asObject()
                    .get("listChange")
                    .asObject()
                    .get("elements")
                    .asArray()[0]
                    .asObject()
                    .get("isAdmin")
                    .asScalar()
                    .asBool());
    EXPECT_FALSE(b.uiMessages("listChange", "group").empty());
    a.request(R"({"groupMemberAdminRemove":{"contactUri":")" + contact + R"(","groupUri":")" + groupUri + R"("}})");
    settle();
    EXPECT_FALSE(b.m_database->getGroup(m_groupB)->isAdmin());
    a.request(R"({"groupMemberAdminAdd":{"contactUri":"tuqpim://groupContact/)" + a.pin() + R"(","groupUri":")" +
              groupUri + R"("}})");

    // Password: set on A, used on B; the password never reaches a log.
    LogCapture log;
    a.request(R"({"groupAdminSetPassword":{"setAdministratorPassword":"s3cret","groupUri":")" + groupUri + R"("}})");
    settle();
    auto const stored = b.record(m_groupB, Names::Admin, ".AdminPassword");
    ASSERT_TRUE(stored && stored->getByteArray());
    EXPECT_EQ(128u, stored->getByteArray()->size());
    std::string const bUri = uri(m_groupB);
    b.m_ui.clear();
    b.request(R"({"groupAdminRequestByPassword":{"password":"wrong","groupUri":")" + bUri + R"(","cookie":"k"}})");
    b.request(R"({"groupAdminRequestByPassword":{"password":"s3cret","groupUri":")" + bUri + R"(","cookie":"k"}})");
    ASSERT_EQ(2u, b.m_ui.size() - b.uiMessages("listChange", "groupMember").size() -
                      b.uiMessages("listChange", "group").size());
    EXPECT_NE(std::string::npos, b.m_ui.front().find(R"("isPasswordAccepted":false)"));
    EXPECT_NE(std::string::npos, b.m_ui.back().find(R"("isPasswordAccepted":true)"));
    EXPECT_NE(std::string::npos, b.m_ui.back().find(R"("cookie":"k")"));
    settle();
    EXPECT_TRUE(b.m_database->getGroup(m_groupB)->isAdmin());
    EXPECT_TRUE(a.record(m_groupA, Names::Admin, ".Admin-" + b.pin()));
    for (auto const& line : log.lines()) EXPECT_EQ(std::string::npos, line.find("s3cret")) << line;

    // Removal: the member's key record stays until the removal, encrypted to it too, is out.
    b.m_ui.clear();
    a.request(R"({"groupMemberRemove":{"contactUri":")" + contact + R"(","groupUri":")" + groupUri + R"("}})");
    EXPECT_FALSE(a.record(m_groupA, Names::GroupMembers, b.pin()));
    settle();
    EXPECT_EQ(0u, b.m_database->getNumberOfGroups());
    EXPECT_FALSE(b.uiMessages("listRemove", "group").empty());
}

TEST_F(GroupSyncTest, MergeRulesNewerWinsTieKeepsChatsStay) {
    joinedGroup();
    std::string const table = "INBOX:V:0";
    struct Case {
        char const* name;
        std::string table;
        boost::optional<std::string> value;
        std::uint64_t time;
        boost::optional<std::string> expected;
    } const cases[] = {
        {"first", table, std::string("v1"), 100, std::string("v1")},
        {"same time keeps stored", table, std::string("v2"), 100, std::string("v1")},
        {"older ignored", table, std::string("v3"), 50, std::string("v1")},
        {"newer wins", table, std::string("v4"), 200, std::string("v4")},
        {"older deletion ignored", table, boost::none, 150, std::string("v4")},
        {"newer deletion applies", table, boost::none, 300, boost::none},
        {"deletion of nothing", table, boost::none, 400, boost::none},
        {"chat message", "IM:1", std::string("hi"), 100, std::string("hi")},
        {"chat never deleted by a peer", "IM:1", boost::none, 500, std::string("hi")},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        sendOnly({c.table}, {timed("k", c.value, c.time)});
        settle();
        auto const stored = b.record(m_groupB, c.table, "k");
        if (c.expected) {
            ASSERT_TRUE(stored && stored->m_string);
            EXPECT_EQ(*c.expected, *stored->m_string);
        } else {
            EXPECT_FALSE(stored);
        }
    }
    // Internal tables never come from a peer.
    sendOnly({"#DATA"}, {timed("KeyS", std::string("x"), 900)});
    settle();
    EXPECT_TRUE(b.record(m_groupB, Names::InternalData, "KeyS")->getByteArray());
}

// Changes the user makes within one millisecond (a burst) are each later than the one before, so
// every phone ends with the last of them.
TEST_F(GroupSyncTest, ChangesWithinOneMillisecondEndWithTheLastOnEveryPhone) {
    joinedGroup();
    a.m_senderNow = std::int64_t(a.record(m_groupA, Names::Admin, ".GroupDescription")->time + 60000);
    for (char const* text : {"first", "second", "third"}) {
        a.request(R"({"requestListChange":{"type":"group","elements":[{"uri":")" + uri(m_groupA) +
                  R"(","description":")" + text + R"("}]}})");
        settle();
    }
    auto const onA = a.record(m_groupA, Names::Admin, ".GroupDescription");
    auto const onB = b.record(m_groupB, Names::Admin, ".GroupDescription");
    ASSERT_TRUE(onA && onA->m_string && onB && onB->m_string);
    EXPECT_EQ("third", *onA->m_string);
    EXPECT_EQ("third", *onB->m_string);
    EXPECT_EQ(onA->time, onB->time);
    EXPECT_EQ("third", b.m_database->getGroup(m_groupB)->description);
}

// Five at a time, but all of them before the datagram is taken: the sender forgets a delivered one.
TEST_F(GroupSyncTest, TwelveMessagesAreAppliedFiveFiveTwoBeforeTheDatagramIsTaken) {
    joinedGroup();
    std::vector<std::string> tables(12, "INBOX:V:0");
    std::vector<database::Record> records;
    for (int i = 0; i < 12; ++i) records.push_back(timed("k" + std::to_string(i), std::string("v"), 100));
    sendOnly(tables, records);
    LogCapture log;
    m_air.deliverAll();
    EXPECT_EQ(0u, b.m_receiver->queued());
    EXPECT_TRUE(b.record(m_groupB, "INBOX:V:0", "k11"));
    settle();
    std::vector<std::string> ends;
    for (auto const& line : log.lines())
        if (line.find("GroupSyncReceiver::prv_processMessages end (") != std::string::npos)
            ends.push_back(line.substr(line.find("end (")));
    ASSERT_EQ(3u, ends.size());
    EXPECT_EQ("end (5 processed this spin, 7 remaining)", ends[0]);
    EXPECT_EQ("end (5 processed this spin, 2 remaining)", ends[1]);
    EXPECT_EQ("end (2 processed this spin, 0 remaining)", ends[2]);
    EXPECT_TRUE(log.contains("TUQ::sync::GroupSyncReceiver::prv_resumeIncomingMessages nothing to do"));
}

TEST_F(GroupSyncTest, BatchesAreCutAt35000BytesEachStartingWithTheMarker) {
    joinedGroup();
    std::string const big(15000, 'x');
    sendOnly({"INBOX:V:0", "INBOX:V:0", "INBOX:V:0"},
             {timed("a", big, 100), timed("b", big, 100), timed("c", big, 100)});
    ASSERT_EQ(2u, m_air.flying.size());
    auto const key = b.m_database->getMemberKey(m_groupB, orv::pin::Pin(a.pin()));
    ASSERT_TRUE(key);
    std::vector<std::size_t> records;
    for (auto const& datagram : m_air.flying) {
        utils::DataBuffer buffer(datagram.payload);
        msg::MessageContext context{a.pin(), buffer};
        auto const message = msg::tuqd::IncomingGroupSyncMessage::createInstance(context, key.get(), a.m_now);
        ASSERT_TRUE(message);
        records.push_back(message->messages.size());
        auto const first = std::dynamic_pointer_cast<msg::tuqd::IncomingRecordMessage>(message->messages.front());
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->sendAll);
    }
    EXPECT_EQ((std::vector<std::size_t>{2, 1}), records);
    settle();
    EXPECT_TRUE(b.record(m_groupB, "INBOX:V:0", "c"));
}

TEST_F(GroupSyncTest, QuestionableMembersAreNotSentTo) {
    joinedGroup();
    a.m_database->setGroupMemberQuestionable(m_groupA, orv::pin::Pin(b.pin()), true);
    std::size_t const before = m_air.sent;
    LogCapture log;
    sync::GroupSyncSender::Records records;
    records.push_back(std::make_unique<database::Record>("k", std::string("v")));
    EXPECT_TRUE(a.m_sender->processRecordsForGroup(m_groupA, {"INBOX:V:0"}, records, {}, Op::Add, true));
    EXPECT_EQ(before, m_air.sent);
    EXPECT_TRUE(
        log.contains("TUQ::sync::GroupTransportVazozizur::sendGroupSyncMessage removed 1 questionable destination(s)"));
    EXPECT_TRUE(
        log.contains("TUQ::sync::GroupTransportVazozizur::sendGroupSyncMessage: 0 destinations for TUQD message"));
    // A valid datagram from the member makes it unquestionable again.
    a.m_database->setGroupMemberQuestionable(m_groupA, orv::pin::Pin(b.pin()), false);
    b.m_database->setGroupMemberQuestionable(m_groupB, orv::pin::Pin(a.pin()), true);
    sendOnly({"INBOX:V:0"}, {timed("q", std::string("v"), 100)});
    settle();
    EXPECT_FALSE(b.m_database->isGroupMemberQuestionable(m_groupB, orv::pin::Pin(a.pin())));
}

TEST_F(GroupSyncTest, UnknownGroupsGetOneNackPerDayAndGroup) {
    std::uint32_t const first = createGroup(a, "Alone");
    std::uint32_t const second = createGroup(a, "Other");
    auto const send = [&](std::uint32_t groupId) {
        sync::GroupSyncSender::Records records;
        records.push_back(std::make_unique<database::Record>("k", std::string("v")));
        utils::PinSet to;
        to.add(b.pin());
        ASSERT_TRUE(a.m_sender->processRecords(groupId, {"INBOX:V:0"}, records, {}, Op::SendOnly, true, to));
        m_air.deliverAll();
    };
    send(first);
    send(first);
    EXPECT_EQ(1u, b.m_nacks.size());
    b.m_now += sync::GroupTransportVazozizur::st_nackInterval;
    send(first);
    EXPECT_EQ(2u, b.m_nacks.size());
    send(second);
    ASSERT_EQ(3u, b.m_nacks.size());
    EXPECT_EQ(a.pin() + "/" + a.m_database->getGroup(second)->uniqueName, b.m_nacks.back());
    // An empty datagram and a wrong flag are dropped without a NACK.
    LogCapture log;
    utils::DataBuffer empty;
    b.m_vazozizur->onMessageReceived(msg::MessageContext{a.pin(), empty});
    utils::DataBuffer wrong(std::string("\x02x"));
    b.m_vazozizur->onMessageReceived(msg::MessageContext{a.pin(), wrong});
    EXPECT_TRUE(log.contains("TUQ::sync::GroupTransportVazozizur::onMessageReceived bad message"));
    EXPECT_TRUE(log.contains("expecting GroupName flag invalid message"));
    EXPECT_EQ(3u, b.m_nacks.size());
}

TEST_F(GroupSyncTest, AlteredOrForeignSignedDatagramsAreRefused) {
    joinedGroup();
    LogCapture log;
    // One payload byte flipped on the way.
    sendOnly({"INBOX:V:0"}, {timed("flip", std::string("value"), 100)});
    ASSERT_EQ(1u, m_air.flying.size());
    m_air.flying.front().payload.back() ^= 0x01;
    auto const copy = m_air.flying.front();
    m_air.deliverAll();
    m_air.flying.push_back(copy);
    settle();
    EXPECT_FALSE(b.record(m_groupB, "INBOX:V:0", "flip"));
    EXPECT_TRUE(
        log.contains("TUQ::sync::GroupTransportVazozizur::onMessageReceived Invalid message from PIN=" + a.pin()));
    EXPECT_EQ(1, b.m_diagnostics);

    // Signed with a key that is not A's member key, under A's PIN.
    auto const group = b.m_database->getGroup(m_groupB);
    auto const foreign = crypto::generateKeyPair();
    std::vector<database::MemberKey> keys(1);
    keys[0].pin = orv::pin::Pin(b.pin());
    keys[0].verificationKey = foreign->publicKey;
    keys[0].encryptionKey = foreign->publicKey;
    database::Record record = timed("foreign", std::string("value"), 100);
    msg::tuqd::OutgoingGroupSyncMessage message(group->uniqueName, keys, foreign->privateKey);
    message.add(std::make_unique<msg::tuqd::OutgoingRecordMessage>("INBOX:V:0", record));
    utils::DataBuffer buffer;
    message.serialize(buffer);
    m_air.flying.push_back({a.pin(), b.pin(), std::string(buffer.data().begin(), buffer.data().end())});
    settle();
    EXPECT_FALSE(b.record(m_groupB, "INBOX:V:0", "foreign"));
    EXPECT_EQ(1, b.m_diagnostics);

    // A valid datagram clears the mark; the next bad one reports again.
    sendOnly({"INBOX:V:0"}, {timed("good", std::string("value"), 100)});
    settle();
    EXPECT_TRUE(b.record(m_groupB, "INBOX:V:0", "good"));
    m_air.flying.push_back(copy);
    settle();
    EXPECT_EQ(2, b.m_diagnostics);
}

}  // namespace
}  // namespace tuq::test

namespace tuq::test {
namespace {

// Each administrator's request, from a member who is none and for a group that is not there: refused
// with its own line, nothing sent.
TEST_F(GroupSyncTest, AdminRequestsNeedTheGroupAndItsAdministrator) {
    struct Case {
        char const* request;
        std::string missing;
        std::string notAdmin;
    };
    joinedGroup();
    std::string const contact = R"("contactUri":"tuqpim://groupContact/)" + a.pin() + R"(",)";
    Case const cases[] = {
        {"groupDelete", " Failed to find group by groupUri for groupDelete", " Only admins can call groupDelete"},
        {"groupMemberRemove", "::groupMemberRemove: Failed to find group by groupUri ",
         "::groupMemberRemove: Only admins can call groupMemberRemove"},
        {"groupMemberAdminAdd", "::groupMemberAdminAdd: Failed to getGroupByUri",
         "::groupMemberAdminAdd: Only admins can call"},
        {"groupMemberAdminRemove", "::groupMemberAdminRemove: Failed to getGroupByUri",
         "::groupMemberAdminRemove: Only admins can call"},
        {"groupAdminSetPassword", "::groupAdminSetPassword: Failed to getGroupByUri for groupAdminSetPassword",
         "::groupAdminSetPassword: Only admins can call groupAdminSetPassword"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.request);
        for (std::string const& groupUri : {std::string("tuqpim://group/99"), uri(m_groupB)}) {
            LogCapture log;
            std::size_t const sent = m_air.sent;
            b.m_ui.clear();
            b.request(std::string("{\"") + c.request + "\":{" + contact +
                      R"("setAdministratorPassword":"pw","groupUri":")" + groupUri + R"("}})");
            EXPECT_TRUE(log.contains(groupUri == uri(m_groupB) ? c.notAdmin : c.missing)) << groupUri;
            EXPECT_EQ(sent, m_air.sent);
            EXPECT_TRUE(b.m_ui.empty());
        }
    }
}

TEST_F(GroupSyncTest, RequestRefusalsAndDefaults) {
    struct Case {
        char const* name;
        std::string request;
        std::string logLine;
    };
    joinedGroup();
    std::string const groupUri = uri(m_groupA);
    Case const cases[] = {
        {"own admin rights",
         R"({"groupMemberAdminAdd":{"contactUri":"tuqpim://groupContact/)" + a.pin() + R"(","groupUri":")" + groupUri +
             R"("}})",
         "::groupMemberAdminAdd: Unable to modify own admin privileges."},
        {"removing oneself",
         R"({"groupMemberRemove":{"contactUri":"tuqpim://groupContact/)" + a.pin() + R"(","groupUri":")" + groupUri +
             R"("}})",
         "::groupMemberRemove: Failed to find contact tuqpim://groupContact/" + a.pin()},
        {"unknown group", R"({"groupDelete":{"groupUri":"tuqpim://group/99"}})",
         " Failed to find group by groupUri for groupDelete"},
        {"admin asks for admin", R"({"groupAdminRequestByPassword":{"password":"x","groupUri":")" + groupUri + R"("}})",
         "::groupAdminRequestByPassword: Already an admin - no change made"},
        {"not a URI", R"({"groupLeave":{"groupUri":"no uri"}})", "wrong_type"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        std::size_t const sent = m_air.sent;
        a.m_ui.clear();
        a.request(c.request);
        EXPECT_TRUE(log.contains(c.logLine));
        EXPECT_EQ(sent, m_air.sent);
        EXPECT_TRUE(a.m_ui.empty());
    }
    // A member who is no administrator: refused for admin-only requests, no password yet.
    std::string const bUri = uri(m_groupB);
    LogCapture log;
    b.m_ui.clear();
    b.request(R"({"groupDelete":{"groupUri":")" + bUri + R"("}})");
    EXPECT_TRUE(log.contains(" Only admins can call groupDelete"));
    b.request(R"({"groupAdminRequestByPassword":{"password":"x","groupUri":")" + bUri + R"("}})");
    EXPECT_TRUE(log.contains("::groupAdminRequestByPassword: No group admin password set"));
    ASSERT_EQ(1u, b.m_ui.size());
    EXPECT_EQ(R"({"groupAdminRequestByPasswordResponse":{"groupUri":")" + bUri + R"(","isPasswordAccepted":false}})",
              b.m_ui[0]);
    // A stored value that is not 128 bytes long never matches.
    sendOnly({"~Admin"}, {timed(".AdminPassword", boost::none, 0)});
    sync::GroupSyncSender::Records shortValue;
    shortValue.push_back(std::make_unique<database::Record>(".AdminPassword", std::vector<std::uint8_t>(64, 1)));
    shortValue.back()->time = 5000;
    utils::PinSet to;
    to.add(b.pin());
    ASSERT_TRUE(a.m_sender->processRecords(m_groupA, {"~Admin"}, shortValue, {}, Op::SendOnly, true, to));
    settle();
    b.request(R"({"groupAdminRequestByPassword":{"password":"x","groupUri":")" + bUri + R"("}})");
    EXPECT_TRUE(log.contains("::groupAdminRequestByPassword: Provided promotion password does not match"));
    EXPECT_FALSE(b.m_database->getGroup(m_groupB)->isAdmin());
}

TEST_F(GroupSyncTest, CreationFieldsLimitsAndLeaving) {
    a.request(R"({"groupCreateNew":{"name":"One","icon":12,"allowNonAdminToInvite":"no"}})");
    auto const one = a.m_database->getGroup(1);
    ASSERT_TRUE(one);
    EXPECT_EQ(0u, one->getGroupIconIndex());
    EXPECT_TRUE(one->allowNonAdminToInvite());
    a.request(R"({"groupCreateNew":{"name":"Two","icon":"99","showThisGroupsChatMessagesInTheMessageApp":false}})");
    auto const two = a.m_database->getGroup(2);
    ASSERT_TRUE(two);
    EXPECT_EQ(0u, two->getGroupIconIndex());
    EXPECT_FALSE(two->showThisGroupsChatMessagesInTheMessageApp());
    // The list of groups leaves out placeholders.
    ASSERT_TRUE(a.m_database->updateGroup(2, boost::none, 1));
    a.m_ui.clear();
    a.request(R"({"requestListAll":{"type":"group","cookie":"q"}})");
    std::string all;
    for (auto const& text : a.m_ui) all += text;
    EXPECT_NE(std::string::npos, all.find(R"("name":"One")"));
    EXPECT_EQ(std::string::npos, all.find(R"("name":"Two")"));
    // The group limit.
    core::GroupManager::Settings settings;
    settings.maxGroups = 2;
    core::GroupManager limited(a, a.m_profile, nullptr, settings, orv::io::Clock());
    EXPECT_THROW(limited.createGroup("Three", "", true, "", 0, true, boost::none, core::RequestContext()),
                 utils::group_error);
    EXPECT_EQ(2u, a.m_database->getNumberOfGroups());
    // Leaving as the last member sends nothing and deletes the group here.
    std::size_t const sent = m_air.sent;
    a.request(R"({"groupLeave":{"groupUri":")" + uri(1) + R"("}})");
    EXPECT_EQ(sent, m_air.sent);
    EXPECT_FALSE(a.m_database->getGroup(1));
}

TEST_F(GroupSyncTest, LeavingTellsTheOthersAndTheirUi) {
    joinedGroup();
    b.m_ui.clear();
    b.request(R"({"groupLeave":{"groupUri":")" + uri(m_groupB) + R"("}})");
    EXPECT_EQ(0u, b.m_database->getNumberOfGroups());
    EXPECT_FALSE(b.uiMessages("listRemove", "group").empty());
    a.m_ui.clear();
    settle();
    EXPECT_FALSE(a.record(m_groupA, Names::GroupMembers, b.pin()));
    auto const removed = a.uiMessages("listRemove", "groupMember");
    ASSERT_EQ(1u, removed.size());
    EXPECT_NE(std::string::npos, removed[0].find("tuqpim://groupContact/0B0B0B0B"));
}

// B's account came to this phone from A's PIN (a device switch) while A's PIN is still a member
// of the group: on B's phone that PIN is no other member, neither when its records arrive nor when
// the members are listed; the user is listed once, by this phone's PIN.
TEST_F(GroupSyncTest, TheUsersFormerPhoneIsNoOtherMember) {
    ASSERT_TRUE(b.m_profile.addFormerPin(a.pin()));
    joinedGroup();
    EXPECT_TRUE(b.record(m_groupB, Names::GroupMembers, a.pin()));
    std::string const former = "tuqpim://groupContact/0A0A0A0A";
    for (std::string const& reply : b.m_ui) {
        if (reply.find(R"("type":"groupMember")") != std::string::npos) {
            EXPECT_EQ(std::string::npos, reply.find(former)) << reply;
        }
    }
    auto const listed = [this] {
        b.m_ui.clear();
        b.request(R"({"requestListAll":{"type":"groupMember","id":")" + uri(m_groupB) + R"("}})");
        return elementsOf(b.m_ui, "listAll", "groupMember");
    };
    std::string const members = listed();
    EXPECT_EQ(std::string::npos, members.find(former)) << members;
    EXPECT_NE(std::string::npos, members.find("tuqpim://groupContact/0B0B0B0B")) << members;
    // Another member's PIN stays a member.
    b.m_profile.m_formerPins.clear();
    EXPECT_NE(std::string::npos, listed().find(former));
}

TEST(GroupRecordTest, GroupJsonIsExact) {
    pav::testing::TempDir dir;
    orv::db::Sqlite3 library;
    core::Profile profile;
    profile.m_pin = "0a0a0a0a";
    database::DatabaseManager db(library, profile, dir.file("g.db"), false, orv::io::Clock());
    auto group = db.createGroup("Team \"A\"", "about", 0, database::DatabaseManager::ownerRecords(profile.m_pin));
    ASSERT_TRUE(group);
    std::uint32_t tableId = 0;
    ASSERT_TRUE(db.findTableId(group->id, Names::InternalData, tableId));
    database::Record icon("GroupIcon", std::string("abc"));
    ASSERT_TRUE(tuq::database::DatabaseManagerTestPeer(db).createRecord(group->id, tableId, icon));
    std::string json;
    group->writeJson(json);
    EXPECT_EQ(R"({"name":"Team \"A\"","uri":"tuqpim://group/1","description":"about","isListsUpdated":false,)"
              R"("isGroupUpdated":false,"isAdmin":true,"isPicturesUpdated":false,"isCalendarUpdated":false,)"
              R"("latestGroupUpdateTimestamp":")" +
                  std::to_string(db.getLatestGroupUpdateTimestamp(group->id)) +
                  R"(","isChatsUpdated":false,"allowNonAdminToInvite":false,"icon":"0",)"
                  R"("showThisGroupsChatMessagesInTheMessageApp":false,"ignoreUpdatesForThisGroup":false,)"
                  R"("canRequestAdminByPassword":false,"isMembersUpdated":false,"customIcon":""})",
              json);
    // Answers are cached in the record object.
    ASSERT_TRUE(db.addNotification(group->uri, group->id));
    EXPECT_FALSE(group->isGroupUpdated());
    EXPECT_TRUE(db.getGroup(group->id)->isGroupUpdated());
}

}  // namespace
}  // namespace tuq::test

namespace tuq::test {
namespace {

TEST(GroupRecordTest, ConversationLifetimesUriAndJson) {
    struct Case {
        std::uint64_t millis;
        unsigned index;
    } const byMillis[] = {{3600000, 0},
                          {86400000, 0},
                          {259200000 + 3600000, 2},
                          {2592000000ull, 6},
                          {data::GroupConversation::ForeverTtl, 7}};
    for (auto const& c : byMillis) EXPECT_EQ(c.index, data::GroupConversation::lifetimeIndexFromMillis(c.millis));
    EXPECT_EQ(7u, data::GroupConversation::lifetimeIndexFromName("Forever"));
    EXPECT_EQ(7u, data::GroupConversation::lifetimeIndexFromName("a fortnight"));
    EXPECT_EQ(3u, data::GroupConversation::lifetimeIndexFromName("1 week"));
    EXPECT_EQ("tuqpim://conversation/4-two%20words", data::GroupConversation::generateConversationUri(4, "two words"));

    pav::testing::TempDir dir;
    orv::db::Sqlite3 library;
    core::Profile profile;
    profile.m_pin = "0a0a0a0a";
    database::DatabaseManager db(library, profile, dir.file("g.db"), false, orv::io::Clock());
    data::GroupConversation general(
        db,
        [](std::uint32_t, std::string const&) {
            return std::vector<std::string>{"Bob", "Eve"};
        },
        4, "\xE2\x80\x8BGeneral Discussion", false);
    std::string json;
    general.writeJson(json);
    EXPECT_EQ(R"({"keepMessagesFor":"3 days","generalDiscussion":true,)"
              R"("uri":"tuqpim://conversation/4-%e2%80%8bGeneral%20Discussion","groupUri":"tuqpim://group/4",)"
              "\"name\":\"\xE2\x80\x8BGeneral Discussion\",\"canDelete\":false,\"isUpdated\":false,"
              R"("groupConversationStartedTyping":["Bob","Eve"]})",
              json);
    data::GroupConversation chat(db, {}, 4, "plans", true, 7);
    chat.setLatestMessage("see you", 0);
    json.clear();
    chat.writeJson(json);
    EXPECT_NE(std::string::npos, json.find(R"("keepMessagesFor":"Forever")"));
    EXPECT_NE(std::string::npos, json.find(R"("latestMessage":"see you","latestTimestamp":"")"));
    chat.setLatestMessage("later", 1999);
    json.clear();
    chat.writeJson(json);
    EXPECT_NE(std::string::npos, json.find(R"("latestTimestamp":"1")"));
}

TEST(GroupRecordTest, SentInvitationJson) {
    data::GroupInvitationData invitation("Team~abc", "about", "0a0a0a0a", 513, "Alice", "tuqpim://group/3", 600000, 2,
                                         {}, "", false, utils::Uri("0b0b0b0b"), 1700000001999, false, 0, true, false,
                                         false, 0);
    data::GroupInvitationSent const sent(invitation);
    std::string json;
    sent.writeJson(json);
    EXPECT_EQ(
        R"({"groupUri":"tuqpim://group/3","invitationId":"513","invitee":")" + sent.invitation.invitee.getText() +
            R"(","timestamp":"1700000001","inviteMessage":"Invites you to Team","invitationRejectedByInvitee":true})",
        json);
}

// The UI's change of a group names only what changed: each key sent is applied, the others keep
// their values, and the element comes back to the UI as sent.
TEST_F(GroupSyncTest, AGroupChangeOfSomeKeysAppliesThoseAndKeepsTheRest) {
    joinedGroup();
    std::string const groupUri = uri(m_groupA);
    auto const change = [&](std::string const& members) {
        a.m_ui.clear();
        a.request(R"({"requestListChange":{"type":"group","elements":[{"uri":")" + groupUri + "\"," + members + "}]}}");
        settle();
    };
    bool const invite = bool(a.record(m_groupA, Names::Admin, ".AllowAnyoneInvite"));
    change(R"("name":"Team","description":"only this")");
    EXPECT_EQ("only this", a.m_database->getGroup(m_groupA)->description);
    EXPECT_EQ("only this", *b.record(m_groupB, Names::Admin, ".GroupDescription")->m_string);
    ASSERT_EQ(1u, a.uiMessages("listChange", "group").size());
    EXPECT_NE(std::string::npos, a.uiMessages("listChange", "group")[0].find(R"("description":"only this")"));
    EXPECT_EQ(invite, bool(a.record(m_groupA, Names::Admin, ".AllowAnyoneInvite"))) << "left out: kept";

    change(R"("icon":"7")");
    EXPECT_EQ("7", *a.record(m_groupA, Names::InternalData, "GroupIcon")->m_string);
    EXPECT_EQ("only this", a.m_database->getGroup(m_groupA)->description);
    EXPECT_EQ(1u, a.uiMessages("listChange", "group").size());

    change(R"("ignoreUpdatesForThisGroup":true)");
    EXPECT_TRUE(a.record(m_groupA, Names::InternalData, "IgnoreUpdates"));
    EXPECT_EQ(1u, a.uiMessages("listChange", "group").size());

    // Nothing named: nothing changes, nothing comes back.
    change(R"("name":"Team")");
    EXPECT_TRUE(a.uiMessages("listChange", "group").empty());
    EXPECT_EQ("only this", a.m_database->getGroup(m_groupA)->description);
}

}  // namespace
}  // namespace tuq::test
