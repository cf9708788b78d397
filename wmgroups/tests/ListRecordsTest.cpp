// The shared-list records and the activity-feed record: item values and update encodings as golden
// tables written and read back, their JSON forms, and the decoding of malformed values.
#include "wmgroups/data/GroupTaskItem.h"
#include "wmgroups/data/GroupTaskList.h"
#include "wmgroups/data/GroupTaskListComment.h"
#include "wmgroups/data/GroupUpdateItem.h"
#include "wmgroups/database/Record.h"
#include "wmgroups/tests/GroupsDbFixture.h"
#include "wmgroups/tests/LogCapture.h"
#include "wmgroups/utils/exceptions.h"

#include <boost/optional/optional_io.hpp>

#include <cstdio>

namespace tuq::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using data::GroupTaskItem;
using data::GroupUpdateItem;

Bytes fromHex(std::string const& hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(std::uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::string toHex(Bytes const& bytes) {
    std::string out;
    char cell[3];
    for (std::uint8_t b : bytes) {
        std::snprintf(cell, sizeof cell, "%02x", b);
        out += cell;
    }
    return out;
}

std::string hexText(std::string const& text) { return toHex(Bytes(text.begin(), text.end())); }

std::string const st_contact = "tuqpim://groupContact/";

class ListRecordsTest : public GroupsDbFixture {
protected:
    ListRecordsTest() { open(); }
    GroupTaskItem item() { return GroupTaskItem(db(), 7, data::GroupTaskList::makeUri(7, "Shop list"), "1/2a3b4c5d"); }
    std::unique_ptr<GroupTaskItem> read(Bytes const& value) {
        database::Record record("5/0a0a0a0a", value);
        record.time = 9000;
        record.author = orv::pin::Pin("0a0a0a0a");
        return GroupTaskItem::fromRecord(db(), 7, "tuqpim://groupList/7-x", record);
    }
};

TEST_F(ListRecordsTest, ItemValuesAreGoldenAndReadBack) {
    struct Case {
        char const* what;
        std::function<void(GroupTaskItem&)> set;
        std::string hex;
    };
    Case const cases[] = {
        {"defaults: the name only", [](GroupTaskItem& i) { i.itemName = "Milk"; },
         "00"
         "04" +
             hexText("Milk")},
        {"completed, low, changed and deleted",
         [](GroupTaskItem& i) {
             i.itemName = "M";
             i.status = GroupTaskItem::Completed;
             i.priority = GroupTaskItem::Low;
             i.changed = i.isDeleted = true;
         },
         "00014d"
         "010103"
         "020103"
         "030103"},
        {"waiting, high",
         [](GroupTaskItem& i) {
             i.status = GroupTaskItem::Waiting;
             i.priority = GroupTaskItem::High;
         },
         "0000"
         "010101"
         "030101"},
        {"due date with one week's reminder",
         [](GroupTaskItem& i) {
             i.dueDate = 0x0102030405;
             i.makeHighPriority = 4;
         },
         "0000"
         "04080000000102030405"
         "0508"
         "00000000240c8400"},
        {"reminder without due date is not written", [](GroupTaskItem& i) { i.makeHighPriority = 4; }, "0000"},
        {"contacts, texts and the previous state",
         [](GroupTaskItem& i) {
             i.category = "c";
             i.assignedTo = st_contact + "0B0B0B0B";
             i.assignedToString = "Bob";
             i.creator = st_contact + "0A0A0A0A";
             i.creatorString = "Al";
             i.completedBy = st_contact + "FFFFFFFF";
             i.completedByString = "Z";
             i.previousItemName = "old";
             i.previousStatus = GroupTaskItem::Waiting;
         },
         "0000"
         "060163"
         "07040b0b0b0b"
         "0903" +
             hexText("Bob") +
             "0d040a0a0a0a"
             "0e02" +
             hexText("Al") +
             "0f04ffffffff"
             "10015a"
             "0b03" +
             hexText("old") + "0c0101"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        GroupTaskItem written = item();
        c.set(written);
        EXPECT_EQ(c.hex, toHex(written.encodeValue()));
        auto const back = read(written.encodeValue());
        ASSERT_TRUE(back);
        GroupTaskItem expected = written;
        if (expected.dueDate == 0) expected.makeHighPriority = 0;
        EXPECT_EQ(expected.itemName, back->itemName);
        EXPECT_EQ(expected.status, back->status);
        EXPECT_EQ(expected.previousStatus, back->previousStatus);
        EXPECT_EQ(expected.priority, back->priority);
        EXPECT_EQ(expected.dueDate, back->dueDate);
        EXPECT_EQ(expected.makeHighPriority, back->makeHighPriority);
        EXPECT_EQ(expected.category, back->category);
        EXPECT_EQ(expected.assignedTo, back->assignedTo);
        EXPECT_EQ(expected.assignedToString, back->assignedToString);
        EXPECT_EQ(expected.creator, back->creator);
        EXPECT_EQ(expected.creatorString, back->creatorString);
        EXPECT_EQ(expected.completedBy, back->completedBy);
        EXPECT_EQ(expected.completedByString, back->completedByString);
        EXPECT_EQ(expected.previousItemName, back->previousItemName);
        EXPECT_EQ(expected.changed, back->changed);
        EXPECT_EQ(expected.isDeleted, back->isDeleted);
    }
}

TEST_F(ListRecordsTest, ItemValuesOfOtherWriters) {
    struct Case {
        char const* what;
        std::string hex;
        char const* name;
        std::uint32_t status, previousStatus, priority, delay;
    };
    Case const cases[] = {
        {"short form 0", "00", "", 1, 1, 1, 0},
        {"short form 1", "01", "", 2, 2, 1, 0},
        {"empty value", "", "", 1, 1, 1, 0},
        {"tag 10 has no payload",
         "0a"
         "0002" +
             hexText("ab"),
         "ab", 1, 1, 1, 0},
        {"status 9 is deferred",
         "0000"
         "010109",
         "", 3, 1, 1, 0},
        {"status 0 and priority 0 are the lowest",
         "0000"
         "010100"
         "030100",
         "", 0, 1, 0, 0},
        {"priority 2 is normal, 7 low",
         "0000"
         "030102"
         "030107",
         "", 1, 1, 2, 0},
        {"delay outside the table is never",
         "0000"
         "04080000000000000001"
         "05080000000000000005",
         "", 1, 1, 1, 0},
        {"delay of one month",
         "0000"
         "04080000000000000001"
         "0508000000009a7ec800",
         "", 1, 1, 1, 7},
        {"unknown tags 8 and 99 are skipped byte by byte",
         "08"
         "63"
         "0001" +
             hexText("x"),
         "x", 1, 1, 1, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        auto const back = read(fromHex(c.hex));
        ASSERT_TRUE(back);
        EXPECT_EQ(c.name, back->itemName);
        EXPECT_EQ(c.status, back->status);
        EXPECT_EQ(c.previousStatus, back->previousStatus);
        EXPECT_EQ(c.priority, back->priority);
        EXPECT_EQ(c.delay, back->makeHighPriority);
        EXPECT_EQ(9000u, back->lastUpdated);
        EXPECT_EQ("0a0a0a0a", back->lastEditor.text());
    }
    LogCapture log;
    EXPECT_FALSE(read(fromHex("0005" + hexText("ab"))));
    EXPECT_TRUE(log.contains("GroupTaskItem::fromRecord(): Couldn't deserialize record: "));
    EXPECT_FALSE(
        read(fromHex("0000"
                     "010201")));
    database::Record text("k", std::string("not bytes"));
    EXPECT_THROW(GroupTaskItem::fromRecord(db(), 7, "u", text), utils::data_error);
    // A data error is a database error too.
    EXPECT_THROW(GroupTaskItem::fromRecord(db(), 7, "u", text), orv::db::db_error);
}

TEST_F(ListRecordsTest, EnumerationNamesAndEdits) {
    EXPECT_EQ(2u, GroupTaskItem::statusFromName("Completed"));
    EXPECT_EQ(1u, GroupTaskItem::statusFromName("completed"));
    EXPECT_EQ(2u, GroupTaskItem::priorityFromName("Low"));
    EXPECT_EQ(1u, GroupTaskItem::priorityFromName("LOW"));
    EXPECT_EQ(7u, GroupTaskItem::reminderFromName("1 month before"));
    EXPECT_EQ(0u, GroupTaskItem::reminderFromName("tomorrow"));
    EXPECT_EQ("Deferred", GroupTaskItem::statusName(3));
    EXPECT_EQ("Pending", GroupTaskItem::statusName(9));

    GroupTaskItem edited = item();
    edited.itemName = "a";
    data::GroupTaskItemChanges same;
    same.itemName = "a";
    same.status = 1;
    same.assignedTo = "";
    EXPECT_FALSE(edited.applyChanges(same));
    EXPECT_FALSE(edited.changed);
    data::GroupTaskItemChanges changes;
    changes.itemName = "b";
    changes.status = 2;
    changes.assignedTo = st_contact + "0B0B0B0B";
    EXPECT_TRUE(edited.applyChanges(changes));
    EXPECT_TRUE(edited.changed);
    EXPECT_EQ("a", edited.previousItemName);
    EXPECT_EQ(1u, edited.previousStatus);
    EXPECT_EQ(2u, edited.status);
    // The stored flag stays, but an equal edit reports no change.
    EXPECT_FALSE(edited.applyChanges(changes));
    data::GroupTaskItemChanges unassign;
    unassign.assignedTo = "";
    EXPECT_TRUE(edited.applyChanges(unassign));
    EXPECT_FALSE(edited.assignedTo);
}

TEST_F(ListRecordsTest, JsonOfListItemAndComment) {
    GroupTaskItem written = item();
    written.itemName = "Milk";
    written.status = GroupTaskItem::Completed;
    written.lastUpdated = 1999;
    written.lastEditor = orv::pin::Pin("0a0a0a0a");
    written.makeHighPriority = 1;
    std::string json;
    written.writeJson(json);
    EXPECT_EQ(R"({"itemId":"1/2a3b4c5d","lastUpdated":"1","lastEditorUri":"tuqpim://groupContact/0A0A0A0A",)"
              R"("category":"","creatorUri":"","completedByUri":"","status":"Completed","priority":"Normal",)"
              R"("assignedToContactUri":"","makeHighPriority":"1 day before","assignedToString":"",)"
              R"("isUpdated":false,"itemName":"Milk","dueDate":"","isDeleted":false})",
              json);

    data::GroupTaskList const list(db(), 7, "Shop list/ä");
    EXPECT_EQ("tuqpim://groupList/7-Shop%20list%2f%c3%a4", list.uri());
    json.clear();
    list.writeJson(json);
    EXPECT_EQ(
        R"({"name":"Shop list/ä","isListCommentsUpdated":false,"uri":"tuqpim://groupList/7-Shop%20list%2f%c3%a4",)"
        R"("isListUpdated":false})",
        json);

    data::GroupTaskListComment const comment(1700000000999, orv::pin::Pin("0a0a0a0a"), "hi");
    EXPECT_EQ("18bcfe56be7/0a0a0a0a", comment.messageId);
    json.clear();
    comment.writeJson(json);
    EXPECT_EQ(R"({"timestamp":"1700000000","message":"hi","senderUri":"tuqpim://groupContact/0A0A0A0A",)"
              R"("messageId":"18bcfe56be7/0a0a0a0a"})",
              json);
    database::Record const record = comment.toRecord();
    auto const back = data::GroupTaskListComment::fromRecord(record);
    EXPECT_EQ(comment.timestamp, back.timestamp);
    EXPECT_EQ("0a0a0a0a", back.author.text());
    EXPECT_EQ("hi", back.message);
}

TEST_F(ListRecordsTest, CommentRecordsThatDoNotConvert) {
    database::Record nullText("18bcfe56be7/0a0a0a0a");
    nullText.setNullString();
    struct Case {
        database::Record record;
        char const* error;
    } const cases[] = {
        {database::Record("1/0a0a0a0a", Bytes{1}), "GroupTaskListComment bad record - bad record type"},
        {database::Record("no slash", std::string("x")), "GroupTaskListComment bad record - bad record key"},
        {nullText, "GroupTaskListComment bad record - missing message"},
    };
    for (auto const& c : cases) {
        try {
            data::GroupTaskListComment::fromRecord(c.record);
            ADD_FAILURE() << c.error;
        } catch (utils::data_error const& e) {
            EXPECT_STREQ(c.error, e.what());
        }
    }
}

std::string const st_uri = st_contact + "0a0a0a0a";

TEST_F(ListRecordsTest, UpdateEncodingsAreGoldenAndReadBack) {
    auto const names = [](orv::pin::Pin const& pin) { return "name of " + pin.text(); };
    std::string const fixed =
        "2001"
        "210000018bcfe56800"
        "221e" +
        hexText(st_uri) + "3208" + hexText("0a0a0a0a") + "2901";
    GroupUpdateItem picture(names, 1700000000000, "Update-1", GroupUpdateItem::PicturePost, st_uri,
                            orv::pin::Pin("0a0a0a0a"));
    picture.pictureUri = "p";
    picture.name = "n";
    EXPECT_EQ(fixed +
                  "270170"
                  "30016e",
              toHex(picture.toByteVector()));
    auto const back = GroupUpdateItem::fromByteVector(picture.toByteVector(), names);
    ASSERT_TRUE(back);
    back->updateId = "Update-1";
    std::string json;
    back->writeJson(json);
    EXPECT_EQ(R"({"timestamp":"1700000000000","updateId":"Update-1","pictureUri":"p","updateType":"PicturePost",)"
              R"("contactName":"name of 0a0a0a0a","contactUri":")" +
                  st_uri + R"(","isUnread":true,"name":"n"})",
              json);

    GroupUpdateItem item(names, 5, "Update-2", GroupUpdateItem::ListItemCompleted, "u", orv::pin::Pin("0b0b0b0b"),
                         std::string("i"), boost::none, std::string("l"), boost::none, boost::none, std::string("n"),
                         std::string("m"), false);
    auto const itemBack = GroupUpdateItem::fromByteVector(item.toByteVector(), names);
    ASSERT_TRUE(itemBack);
    EXPECT_EQ(item.toByteVector(), itemBack->toByteVector());
    EXPECT_FALSE(itemBack->isUnread);
    EXPECT_EQ("l", *itemBack->groupListUri);

    struct Case {
        char const* what;
        std::string hex;
        char const* log;
    };
    std::string const join = "2000" + fixed.substr(4);
    Case const failures[] = {
        {"type 0 with a name", join + "300161", "did not reach end of buffer"},
        {"picture field on a new list item", "2003" + fixed.substr(4) + "270170",
         "pictureUri invalid tag and update type"},
        {"item id on a picture", fixed + "240169", "itemId invalid tag and update type"},
        {"calendar field on a list comment", "2007" + fixed.substr(4) + "280163", "calendarUri invalid tag"},
        {"cut in a field", fixed + "2705", "end of buffer reached"},
        {"cut in the timestamp",
         "2001"
         "21000001",
         "end of buffer reached"},
        {"wrong first tag", "2101", "invalid UpdateType tag"},
        {"wrong pin tag",
         "2001"
         "210000018bcfe56800"
         "2200"
         "3300",
         "invalid Contact Pin tag"},
        {"wrong unread tag",
         "2001"
         "210000018bcfe56800"
         "2200"
         "3200"
         "2a01",
         "invalid ContactUri tag"},
        {"bad pin",
         "2001"
         "210000018bcfe56800"
         "2200"
         "3202" +
             hexText("zz") + "2901",
         "couldn't build PIN"},
    };
    for (Case const& c : failures) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_FALSE(GroupUpdateItem::fromByteVector(fromHex(c.hex), names));
        EXPECT_TRUE(log.contains(std::string("TUQ::data::GroupUpdateItem::fromByteVector")));
        EXPECT_TRUE(log.contains(c.log));
    }
    // An empty PIN yields no item and no log line; an unknown tag is skipped.
    EXPECT_FALSE(GroupUpdateItem::fromByteVector(fromHex("2001"
                                                         "210000018bcfe56800"
                                                         "2200"
                                                         "3200"
                                                         "2901"),
                                                 names));
    auto const skipped = GroupUpdateItem::fromByteVector(fromHex(fixed + "40020102"
                                                                         "270170"),
                                                         names);
    ASSERT_TRUE(skipped);
    EXPECT_EQ("p", *skipped->pictureUri);
    // Without a resolver the element cannot be written.
    GroupUpdateItem nameless(nullptr, 1, "u", 0, "c", orv::pin::Pin("0a0a0a0a"));
    std::string out;
    EXPECT_THROW(nameless.writeJson(out), std::bad_function_call);
}

}  // namespace
}  // namespace tuq::test
