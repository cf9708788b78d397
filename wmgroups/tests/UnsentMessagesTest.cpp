#include "wmgroups/tests/GroupsDbFixture.h"

namespace {

using tuq::database::UnsentMessage;
using tuq::test::GroupsDbFixture;

class UnsentMessagesTest : public GroupsDbFixture {
protected:
    static UnsentMessage row(std::uint32_t id, std::string const& type = "TUQD", std::string const& state = "Initial",
                             std::uint64_t sent = 0, std::uint32_t retries = 0) {
        UnsentMessage m;
        m.id = id;
        m.type = type;
        m.state = state;
        m.previousSendTime = sent;
        m.sendRetryCounter = retries;
        m.message = {1, 2, 3};
        return m;
    }
    std::string states(std::string const& type = "TUQD") {
        close();
        std::string const rows = tool("select MessageId || ':' || State from UnsentMessages where MessageType = '" +
                                      type + "' order by MessageId;");
        open();
        return rows;
    }
};

TEST_F(UnsentMessagesTest, IdsStartAtTwoAndFollowTheCeiling) {
    open();
    EXPECT_EQ(db().getLastUnsentMessageId("TUQD", 0x7FFFFFFF), 1u);
    for (std::uint32_t id : {2u, 3u, 5u}) db().addUnsentMessage(row(id));
    db().addUnsentMessage(row(9, "proxy"));
    EXPECT_EQ(db().getLastUnsentMessageId("TUQD", 0x7FFFFFFF), 5u);
    EXPECT_EQ(db().getLastUnsentMessageId("TUQD", 4), 3u);
    EXPECT_EQ(db().getLastUnsentMessageId("proxy", 0x7FFFFFFF), 9u);
    EXPECT_EQ(db().getLastUnsentMessageId("TUQK", 0x7FFFFFFF), 1u);
    // A duplicate id is refused by the key and reported only in the log.
    auto duplicate = row(5);
    duplicate.state = "Sent";
    db().addUnsentMessage(duplicate);
    EXPECT_EQ(db().getUnsentMessage("TUQD", 5)->state, "Initial");
}

TEST_F(UnsentMessagesTest, RowsRoundTripWithOptionalsAbsentOrPresent) {
    open();
    UnsentMessage full = row(2, "TUQK", "Sent", 1234567890123ull, 3);
    full.subtype = std::string("JKC");
    full.destinations = tuq::utils::PinSet();
    full.destinations->add(std::string("2a3b4c5d"));
    full.destinations->add(std::string("1"));
    full.groupId = 77u;
    full.groupServerId = std::string("123456");
    full.ackRetryCounter = 4u;
    full.noDeliveryConfirmation = true;
    full.foreignKeyData = std::string("fk");
    full.expiry = 99u;
    full.message = {};
    db().addUnsentMessage(full);
    UnsentMessage bare = row(3, "TUQK");
    bare.destinations = tuq::utils::PinSet();
    db().addUnsentMessage(bare);
    db().addUnsentMessage(row(4, "TUQK"));

    auto got = db().getUnsentMessage("TUQK", 2);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->subtype.value_or(""), "JKC");
    ASSERT_TRUE(got->destinations);
    EXPECT_EQ(UnsentMessage::joinPins(*got->destinations), "00000001,2a3b4c5d");
    EXPECT_EQ(got->previousSendTime, 1234567890123ull);
    EXPECT_EQ(got->groupId.value_or(0), 77u);
    EXPECT_EQ(got->groupServerId.value_or(""), "123456");
    EXPECT_EQ(got->ackRetryCounter.value_or(0), 4u);
    EXPECT_EQ(got->expiry.value_or(0), 99u);
    EXPECT_TRUE(got->noDeliveryConfirmation);
    EXPECT_EQ(got->foreignKeyData.value_or(""), "fk");
    EXPECT_TRUE(got->message.empty());
    auto empty = db().getUnsentMessage("TUQK", 3);
    ASSERT_TRUE(empty && empty->destinations);
    EXPECT_TRUE(empty->destinations->empty());
    auto absent = db().getUnsentMessage("TUQK", 4);
    ASSERT_TRUE(absent);
    EXPECT_FALSE(absent->destinations);
    EXPECT_FALSE(absent->subtype);
    EXPECT_FALSE(db().getUnsentMessage("TUQK", 5));
    close();
    EXPECT_EQ(tool("select MessageId || ':' || ifnull(DestinationPin, 'NULL') || ':' || typeof(Message) from "
                   "UnsentMessages order by MessageId;"),
              "2:00000001,2a3b4c5d:blob\n3::blob\n4:NULL:blob\n");
}

TEST_F(UnsentMessagesTest, UpdateChangesOnlyTheSendFields) {
    open();
    auto m = row(2);
    m.subtype = std::string("PING");
    db().addUnsentMessage(m);
    m.state = "Sent";
    m.previousSendTime = 55;
    m.sendRetryCounter = 2;
    m.ackRetryCounter = 1u;
    m.subtype = std::string("KICK");
    m.message = {9};
    db().updateUnsentMessage(m);
    close();
    EXPECT_EQ(tool("select State, PreviousSendTime, SendRetryCounter, AckRetryCounter, MessageSubtype, hex(Message) "
                   "from UnsentMessages;"),
              "Sent|55|2|1|PING|010203\n");
}

TEST_F(UnsentMessagesTest, SoftDeleteKeepsOneDeletedRowForTheNewestId) {
    open();
    for (std::uint32_t id : {2u, 3u, 4u, 5u}) db().addUnsentMessage(row(id));
    db().addUnsentMessage(row(3, "proxy"));
    EXPECT_TRUE(db().deleteUnsentMessage("TUQD", 4, false));
    EXPECT_TRUE(db().deleteUnsentMessage("proxy", 3, false));
    EXPECT_TRUE(db().deleteUnsentMessage("TUQD", 5, false));
    EXPECT_TRUE(db().deleteUnsentMessage("TUQD", 2, true));
    EXPECT_FALSE(db().getUnsentMessage("TUQD", 5));
    tuq::database::PersistedInterface::Messages listed;
    ASSERT_TRUE(db().getUnsentMessages("TUQD", listed, boost::none, boost::none));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]->id, 3u);
    EXPECT_EQ(db().getLastUnsentMessageId("TUQD", 0x7FFFFFFF), 5u);
    EXPECT_EQ(states(), "3:Initial\n5:Deleted\n");
    EXPECT_EQ(states("proxy"), "3:Deleted\n");
}

TEST_F(UnsentMessagesTest, ListsByIdWithOptionalFilters) {
    open();
    struct Add {
        std::uint32_t id;
        char const* subtype;
        char const* server;
        std::uint64_t sent;
    } const adds[] = {{7, "ACCESS", "10", 1}, {3, "BACKUP", "10", 9}, {5, "ACCESS", "11", 5}, {4, nullptr, nullptr, 3}};
    for (auto const& a : adds) {
        auto m = row(a.id, "proxy", "Sent", a.sent);
        if (a.subtype) m.subtype = std::string(a.subtype);
        if (a.server) m.groupServerId = std::string(a.server);
        db().addUnsentMessage(m);
    }
    auto ids = [&](boost::optional<std::string> subtype, boost::optional<std::string> server) {
        tuq::database::PersistedInterface::Messages out;
        EXPECT_TRUE(db().getUnsentMessages("proxy", out, subtype, server));
        std::string text;
        for (auto const& m : out) text += std::to_string(m->id) + " ";
        return text;
    };
    EXPECT_EQ(ids(boost::none, boost::none), "3 4 5 7 ");
    EXPECT_EQ(ids(std::string("ACCESS"), boost::none), "5 7 ");
    EXPECT_EQ(ids(boost::none, std::string("10")), "3 7 ");
    EXPECT_EQ(ids(std::string("ACCESS"), std::string("11")), "5 ");
    EXPECT_EQ(ids(std::string("x' or '1'='1"), boost::none), "");
}

TEST_F(UnsentMessagesTest, ResetMarksDueRowsForRetry) {
    open();
    m_now = 1000000;
    struct Row {
        std::uint32_t id;
        char const* state;
        std::uint64_t sent;
        std::uint32_t retries;
    } const rows[] = {
        {2, "LocalFail", 100, 0},
        {3, "LocalFail", 600, 0},
        {4, "Sent", 400, 0},
        {5, "Sent", 800, 0},
        {6, "RemoteFail", 1000000 - 360001, 3},
        {7, "RemoteFail", 1000000 - 359999, 3},
        {8, "RemoteFail", 999999, 1},
        {9, "Acked", 100, 0},
        {10, "Queued", 0, 0},
        {11, "Initial", 0, 0},
        {12, "Deleted", 0, 0},
        {13, "Retry", 0, 0},
        {14, "Bogus", 0, 0},
    };
    for (auto const& r : rows) db().addUnsentMessage(row(r.id, "TUQD", r.state, r.sent, r.retries));
    db().addUnsentMessage(row(2, "TUQK", "LocalFail", 0, 0));
    ASSERT_TRUE(db().resetUnsentMessageStates("TUQD", 500, 500, boost::none, false, true, boost::none, boost::none));
    EXPECT_EQ(states(),
              "2:Retry\n3:LocalFail\n4:Retry\n5:Sent\n6:Retry\n7:RemoteFail\n8:Retry\n9:Acked\n10:Queued\n"
              "11:Initial\n12:Deleted\n13:Retry\n14:Bogus\n");
    EXPECT_EQ(states("TUQK"), "2:LocalFail\n");
    ASSERT_TRUE(db().resetUnsentMessageStates("TUQD", 0, 0, std::uint64_t{200}, true, false, boost::none, boost::none));
    EXPECT_EQ(states(),
              "2:Retry\n3:LocalFail\n4:Retry\n5:Sent\n6:Retry\n7:RemoteFail\n8:Retry\n9:Retry\n10:Retry\n"
              "11:Retry\n12:Deleted\n13:Retry\n14:Bogus\n");
    // Unscaled remote failures wait like sent ones.
    ASSERT_TRUE(db().resetUnsentMessageStates("TUQD", 0, 1000000 - 359998, boost::none, false, false, boost::none,
                                              boost::none));
    EXPECT_NE(states().find("7:Retry"), std::string::npos);
}

TEST_F(UnsentMessagesTest, ResetFiltersByDestinationAndSubtypeWithoutWildcards) {
    open();
    auto add = [&](std::uint32_t id, char const* pins, char const* subtype) {
        auto m = row(id, "TUQD", "Queued");
        m.destinations = tuq::database::UnsentMessage::splitPins(pins);
        if (subtype) m.subtype = std::string(subtype);
        db().addUnsentMessage(m);
    };
    add(2, "2a3b4c5d,11112222", "PING");
    add(3, "11112222", "PING");
    add(4, "2a3b4c5d", "KICK");
    ASSERT_TRUE(db().resetUnsentMessageStates("TUQD", 0, 0, boost::none, true, false, std::string("%"), boost::none));
    ASSERT_TRUE(
        db().resetUnsentMessageStates("TUQD", 0, 0, boost::none, true, false, std::string("2a3b4c5_"), boost::none));
    EXPECT_EQ(states(), "2:Queued\n3:Queued\n4:Queued\n");
    ASSERT_TRUE(db().resetUnsentMessageStates("TUQD", 0, 0, boost::none, true, false, std::string("2a3b4c5d"),
                                              std::string("PING")));
    EXPECT_EQ(states(), "2:Retry\n3:Queued\n4:Queued\n");
    ASSERT_TRUE(db().resetUnsentMessageStates("TUQD", 0, 0, boost::none, true, false, std::string("\" or 1=1 or \""),
                                              boost::none));
    EXPECT_EQ(states(), "2:Retry\n3:Queued\n4:Queued\n");
}

TEST_F(UnsentMessagesTest, WrappedIdsSkipIdsStillInUse) {
    open();
    db().addUnsentMessage(row(0x3FFFFFFF));
    db().addUnsentMessage(row(0x40000000));
    db().addUnsentMessage(row(0x40000002));
    db().addUnsentMessage(row(0x7FFFFFFF));
    db().deleteUnsentMessage("TUQD", 0x7FFFFFFF, false);
    // The soft-deleted row still holds its id.
    EXPECT_EQ(db().nextUnsentMessageId("TUQD", 0x7FFFFFFE), 0x40000001u);
    std::uint32_t const next = db().nextUnsentMessageId("TUQD", 0x7FFFFFFF);
    EXPECT_EQ(next, 0x40000001u);
    db().addUnsentMessage(row(next));
    EXPECT_EQ(db().nextUnsentMessageId("TUQD", next), 0x40000003u);
    EXPECT_EQ(db().nextUnsentMessageId("TUQD", 5), 6u);
    EXPECT_EQ(db().nextUnsentMessageId("proxy", 0x7FFFFFFF), 2u);
}

TEST_F(UnsentMessagesTest, RestoreTableRows) {
    open();
    m_now = 10000000;
    ASSERT_TRUE(db().createGroupRestore("r1", "Group One", "u1", 0));
    ASSERT_TRUE(db().createGroupRestore("r2", "Group Two", "u2", 2));
    ASSERT_TRUE(db().createGroupRestore("r3", "Group Three", "u3", 3));
    ASSERT_TRUE(db().createGroupRestore("r4", "Group Four", "u4", 5));
    EXPECT_FALSE(db().createGroupRestore("r1", "again", "u", 0));
    m_now = 10000000 + 7200000 - 1;
    ASSERT_TRUE(db().createGroupRestore("r5", "Young", "u5", 1));
    m_now = 10000000 + 7200001;
    ASSERT_TRUE(db().updateGroupRestore("r2", "u2b"));
    ASSERT_TRUE(db().resetAllStalledRestores(7200000, 3));
    auto r1 = db().getGroupRestore("r1");
    ASSERT_TRUE(r1);
    EXPECT_EQ(r1->restoreState, 3u);
    EXPECT_EQ(r1->previousState, 0u);
    EXPECT_EQ(db().getGroupRestoreFromUniqueName("u2b").value().restoreStatusId, "r2");
    EXPECT_FALSE(db().getGroupRestore("none"));
    EXPECT_FALSE(db().getGroupRestoreFromUniqueName("u2"));
    ASSERT_TRUE(db().updateGroupRestore("r5", 4, 1));
    std::vector<tuq::data::GroupRestore> restorable;
    ASSERT_TRUE(db().listRestorableGroups(restorable));
    std::string ids;
    for (auto const& r : restorable) ids += r.restoreStatusId + " ";
    EXPECT_EQ(ids, "r1 r2 r3 r5 ");
    close();
    EXPECT_EQ(tool("select RestoreStatusId || ':' || RestoreState || ':' || PreviousState || ':' || TimeStamp from "
                   "RestoreTable order by RestoreStatusId;"),
              "r1:3:0:10000000\nr2:3:2:10000000\nr3:3:3:10000000\nr4:5:5:10000000\nr5:4:1:17200001\n");
    auto& again = open();
    ASSERT_TRUE(again.deleteGroupRestore("r1"));
    EXPECT_FALSE(again.getGroupRestore("r1"));
    again.clearGroupRestoreTable();
    restorable.clear();
    ASSERT_TRUE(again.listRestorableGroups(restorable));
    EXPECT_TRUE(restorable.empty());
}

}  // namespace
