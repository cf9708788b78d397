// Group tables in a real groups database: ids, metadata tables and owners of new tables, and opening
// a table with its records.
#include "wmgroups/database/DatabaseGroupTable.h"

#include "runtime/db/Executor.h"
#include "runtime/db/Statement.h"
#include "runtime/db/exceptions.h"
#include "wmgroups/tests/GroupsDbFixture.h"
#include "wmgroups/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tuq::database {
namespace {

// The record writes of the store: own PIN and clock for what is still unset.
class SqliteStore : public TableStore {
public:
    SqliteStore(orv::db::Database& database, std::uint64_t const& now) : m_database(database), m_now(now) {}
    orv::db::Database& database() override { return m_database; }
    void insertRecord(std::uint32_t groupId, std::uint32_t tableId, Record& record) override {
        prv_write(
            "insert into TUQRecords (GroupId, TableId, Time, TimeReceived, Deleted, PinAuthor, PinCreator, Key, "
            "Value) values (@groupId, @tableId, @time, @timeReceived, @deleted, @pinA, @pinC, @key, @value);",
            groupId, tableId, record);
    }
    void updateRecord(std::uint32_t groupId, std::uint32_t tableId, Record& record) override {
        prv_write(
            "update TUQRecords set Time=@time, TimeReceived=@timeReceived, Deleted=@deleted, PinAuthor=@pinA, "
            "PinCreator=@pinC, Value=@value where GroupId=@groupId and TableId=@tableId and Key=@key;",
            groupId, tableId, record);
    }
    std::uint32_t findTableId(std::uint32_t groupId, std::string const& name) override {
        orv::db::Statement statement(m_database, "select TableId from TUQTableIndex where GroupId=@g and Name=@n;");
        orv::db::Executor executor(statement);
        executor.bindUInt("@g", groupId).bindString("@n", name);
        if (!executor.nextRow()) throw orv::db::db_error("Cannot find table");
        return executor.getUInt();
    }

private:
    void prv_write(char const* sql, std::uint32_t groupId, std::uint32_t tableId, Record& record) {
        record.setPinsIfZero(orv::pin::Pin("2a3b4c5d"));
        if (!record.time) record.time = m_now;
        orv::db::Statement statement(m_database, sql);
        orv::db::Executor executor(statement);
        executor.bindUInt("@groupId", groupId).bindUInt("@tableId", tableId);
        record.bindAndRun(executor);
    }
    orv::db::Database& m_database;
    std::uint64_t const& m_now;
};

class DatabaseGroupTableTest : public test::GroupsDbFixture {
protected:
    void SetUp() override { open(); }
    SqliteStore& store() {
        if (!m_store) m_store = std::make_unique<SqliteStore>(db().database(), m_now);
        return *m_store;
    }
    std::unique_ptr<SqliteStore> m_store;
};

TEST_F(DatabaseGroupTableTest, NewTablesTakeTheirIdsMetadataAndOwner) {
    struct {
        std::string name;
        std::uint32_t tableId;
        std::uint32_t metadataTableId;
    } const cases[] = {{"Lists:a", 100, 101}, {"Lists:b", 102, 103}, {"MemberInfo", 1, 2}, {"~Admin", 3, 0},
                       {"#SPLAT", 5, 0},      {"Server", 104, 105},  {"#DATA", 106, 0}};
    for (auto const& c : cases) {
        DatabaseGroupTable table(store(), 9, c.name);
        EXPECT_EQ(table.tableId(), c.tableId) << c.name;
        EXPECT_EQ(table.metadataTableId(), c.metadataTableId) << c.name;
    }
    // A table of another group starts its own numbering.
    EXPECT_EQ(DatabaseGroupTable(store(), 10, "IM:x").tableId(), 100u);
    close();
    EXPECT_EQ(tool("select TableId, Name from TUQTableIndex where GroupId = 9 and TableId in (2, 101, 103, 105) "
                   "order by TableId;"),
              "2|~Metadata:MemberInfo\n101|~Metadata:Lists:a\n103|~Metadata:Lists:b\n105|~Metadata:Server\n");
    EXPECT_EQ(tool("select TableId, Key, hex(Value), PinAuthor, PinCreator, Time from TUQRecords where GroupId = 9 "
                   "order by TableId;"),
              "2|.Owner|046E65745F6F72765F776D5F716D5F706565725F6C6962|2a3b4c5d|2a3b4c5d|1000000000\n"
              "101|.Owner|046E65745F6F72765F776D67726F75705F6C69737473|2a3b4c5d|2a3b4c5d|1000000000\n"
              "103|.Owner|046E65745F6F72765F776D67726F75705F6C69737473|2a3b4c5d|2a3b4c5d|1000000000\n");
}

TEST_F(DatabaseGroupTableTest, OpenReadsRecordsAndFindsMetadata) {
    {
        DatabaseGroupTable created(store(), 9, "Lists:a");
        created.writeRecord(Record("k1", std::string("a\0b", 3)), false);
        created.writeRecord(Record("k2", Record::Bytes{0, 1}), false);
        Record changed("k1", std::string("new"));
        changed.time = 5;
        created.writeRecord(changed, true);
        EXPECT_EQ(*created.getRecord("k1")->m_string, "new");
    }
    DatabaseGroupTable opened(store(), 9, 100);
    EXPECT_EQ(opened.name(), "Lists:a");
    EXPECT_EQ(opened.metadataTableId(), 101u);
    ASSERT_TRUE(opened.getRecord("k1"));
    EXPECT_EQ(*opened.getRecord("k1")->m_string, "new");
    EXPECT_EQ(opened.getRecord("k1")->time, 5u);
    EXPECT_EQ(*opened.getRecord("k2")->getByteArray(), (Record::Bytes{0, 1}));
    EXPECT_EQ(opened.getRecord("k2")->author.text(), "2a3b4c5d");
    EXPECT_FALSE(opened.getRecord("k3"));
    std::vector<DatabaseGroupTable::RecordPtr> some;
    opened.getRecords(some, {"k2", "zz"});
    ASSERT_EQ(some.size(), 1u);
    EXPECT_EQ(some[0]->key, "k2");

    std::ostringstream dump;
    {
        test::LogCapture verbose;  // at severity 6 and up the log form shows text values
        opened.dump(dump);
    }
    EXPECT_EQ(dump.str(),
              "  Table(#100 Lists:a) Records=2\n"
              "    Record(Key=k1 Type=String Length=3 Value=\"new\" Time=5 Author pin=2a3b4c5d Creator pin=2a3b4c5d)\n"
              "    Record(Key=k2 Type=ByteArray-2 Time=1000000000 Author pin=2a3b4c5d Creator pin=2a3b4c5d)\n");
}

TEST_F(DatabaseGroupTableTest, MissingTableAndMissingMetadata) {
    test::LogCapture log;
    EXPECT_THROW(DatabaseGroupTable(store(), 9, 100), orv::db::db_error);
    EXPECT_TRUE(log.contains(": Cannot find table for group=9 table=100"));
    {
        DatabaseGroupTable created(store(), 9, "IM:c");
        created.writeRecord(Record("m", std::string("x")), false);
    }
    orv::db::Statement drop(db().database(), "delete from TUQTableIndex where GroupId = 9 and TableId = 101;");
    orv::db::Executor(drop).run();
    DatabaseGroupTable opened(store(), 9, 100);
    EXPECT_EQ(opened.metadataTableId(), 0u);
    EXPECT_TRUE(opened.getRecord("m"));
    EXPECT_TRUE(
        log.contains("TUQ::database::DatabaseGroupTable(groupId=9, tableId=100, name=IM:c): No metadata table "
                     "for group=9 table=100"));
}

TEST(TableNameTest, UserTables) {
    for (auto const& name : {"Lists:a", "MemberInfo", "Server", "IM:x"}) EXPECT_TRUE(isUserTableName(name)) << name;
    for (auto const& name : {"~Metadata:IM:x", "#DATA", "~Admin", "~GroupMembers"})
        EXPECT_FALSE(isUserTableName(name)) << name;
}

}  // namespace
}  // namespace tuq::database
