// Records of the group tables: the Value column's encoding in a real groups database, and the log form.
#include "wmgroups/database/Record.h"

#include "runtime/db/Executor.h"
#include "runtime/db/Statement.h"
#include "runtime/db/exceptions.h"
#include "wmgroups/tests/GroupsDbFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace tuq::database {
namespace {

using Bytes = RecordBase::Bytes;

class RecordTest : public test::GroupsDbFixture {
protected:
    void write(Record const& record) {
        orv::db::Statement statement(
            db().database(),
            "insert into TUQRecords (GroupId, TableId, Time, TimeReceived, Deleted, PinAuthor, "
            "PinCreator, Key, Value) values (7, 100, @time, @timeReceived, @deleted, @pinA, "
            "@pinC, @key, @value);");
        orv::db::Executor executor(statement);
        record.bindAndRun(executor);
    }
    Record readBack(std::string const& key) {
        orv::db::Statement statement(db().database(),
                                     "select Time, TimeReceived, Deleted, PinAuthor, PinCreator, Key, Value from "
                                     "TUQRecords where GroupId = 7 and TableId = 100 and Key = @key;");
        orv::db::Executor executor(statement);
        executor.bindString("@key", key);
        executor.requireRow();
        return Record(executor, true);
    }
};

TEST_F(RecordTest, ValuesSurviveTheDatabaseWithTheirTags) {
    open();
    std::string const withNul("a\0b\xff", 4);
    Record text("text", withNul);
    text.time = 1700000000123;
    text.timeReceived = 1700000000456;
    text.author = orv::pin::Pin("12345678");
    text.creator = orv::pin::Pin("abcdef01");
    Record empty("empty", std::string());
    Record bytes("bytes", Bytes{0x00, 0x01, 0x00, 0xFF});
    Record emptyBytes("emptyBytes", Bytes{});
    Record nullString("nullString");
    Record nullBytes("nullBytes");
    nullBytes.kind = RecordBase::KIND_BYTE_ARRAY;
    for (Record const* r : {&text, &empty, &bytes, &emptyBytes, &nullString, &nullBytes}) write(*r);

    struct {
        std::string key;
        std::string hex;
    } const stored[] = {{"text", "04610062FF"}, {"empty", "04"},      {"bytes", "050001 00FF"},
                        {"emptyBytes", "05"},   {"nullString", "0A"}, {"nullBytes", "0B"}};
    close();
    for (auto const& s : stored) {
        std::string hex = s.hex;
        hex.erase(std::remove(hex.begin(), hex.end(), ' '), hex.end());
        EXPECT_EQ(tool("select hex(Value), Deleted from TUQRecords where Key = '" + s.key + "';"), hex + "|0\n")
            << s.key;
    }
    open();
    Record back = readBack("text");
    ASSERT_TRUE(back.m_string);
    EXPECT_EQ(*back.m_string, withNul);
    EXPECT_EQ(back.time, 1700000000123u);
    EXPECT_EQ(back.timeReceived, 1700000000456u);
    EXPECT_EQ(back.author.text(), "12345678");
    EXPECT_EQ(back.creator.text(), "abcdef01");

    Record e = readBack("empty");
    ASSERT_TRUE(e.m_string);
    EXPECT_EQ(*e.m_string, "");
    Record b = readBack("bytes");
    ASSERT_TRUE(b.getByteArray());
    EXPECT_EQ(*b.getByteArray(), (Bytes{0x00, 0x01, 0x00, 0xFF}));
    Record eb = readBack("emptyBytes");
    ASSERT_TRUE(eb.getByteArray());
    EXPECT_TRUE(eb.getByteArray()->empty());
    Record ns = readBack("nullString");
    EXPECT_EQ(ns.kind, RecordBase::KIND_STRING);
    EXPECT_TRUE(ns.isNull());
    Record nb = readBack("nullBytes");
    EXPECT_EQ(nb.kind, RecordBase::KIND_BYTE_ARRAY);
    EXPECT_TRUE(nb.isNull());
}

TEST(RecordValueTest, BadValuesRaise) {
    Record r("k");
    EXPECT_THROW(r.decodeValue(""), orv::db::db_value_error);
    EXPECT_THROW(r.decodeValue(std::string("\x07x")), orv::db::db_value_error);
}

TEST(RecordValueTest, CopiesShareTheBytes) {
    Record a("k", Bytes{1, 2, 3});
    Record b = a;
    EXPECT_EQ(a.getByteArray().get(), b.getByteArray().get());
    b.setString("x");
    EXPECT_EQ(*a.getByteArray(), (Bytes{1, 2, 3}));
}

TEST(RecordValueTest, LogForm) {
    Record nullBytes("k");
    nullBytes.kind = RecordBase::KIND_BYTE_ARRAY;
    std::ostringstream a;
    a << nullBytes;
    EXPECT_EQ(a.str(), "Record(Key=k Type=ByteArray-null)");

    Record full("k2", Bytes(5, 0));
    full.time = 9;
    full.timeReceived = 10;
    full.setPinsIfZero(orv::pin::Pin("0000abcd"));
    std::ostringstream b;
    b << full;
    EXPECT_EQ(b.str(), "Record(Key=k2 Type=ByteArray-5 Time=9 TimeRcv=10 Author pin=0000abcd Creator pin=0000abcd)");

    Record nullString("k3");
    std::ostringstream c;
    c << nullString;
    EXPECT_EQ(c.str(), "Record(Key=k3 Type=String Value=null)");
}

}  // namespace
}  // namespace tuq::database
