#include "runtime/db/Database.h"
#include "runtime/db/Executor.h"
#include "runtime/db/Statement.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "testing/FaultyVfs.h"
#include "testing/StoreCalls.h"
#include "wmgroups/tests/GroupsDbFixture.h"
#include "wmgroups/tests/LogCapture.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <vector>

namespace {

using tuq::database::DatabaseManager;
using tuq::test::GroupsDbFixture;

class DatabaseManagerTest : public GroupsDbFixture {
protected:
    unsigned fileMode() {
        struct stat info {};
        EXPECT_EQ(::stat(path().c_str(), &info), 0);
        return info.st_mode & 0777;
    }
    // One line per PIN text: the hash computed by Python on unbounded integers, masked to 32 bits.
    static std::string pythonHashes(std::vector<std::string> const& pins) {
        std::vector<std::string> args{
            tuq::test::pythonProgram(), "-c",
            "import sys\n"
            "for a in sys.argv[1:]:\n"
            "    h = 0\n"
            "    for b in bytes.fromhex(a):\n"
            "        c = b - 256 if b > 127 else b\n"
            "        h = (h ^ ((c + 0x9E3779B9 + (h << 6) + (h >> 2)) & 0xFFFFFFFF)) & 0xFFFFFFFF\n"
            "    print(h - (1 << 32) if h >= (1 << 31) else h)\n"};
        for (auto const& pin : pins) {
            std::string hex;
            for (unsigned char c : pin) {
                char cell[3];
                std::snprintf(cell, sizeof cell, "%02x", c);
                hex += cell;
            }
            args.push_back(hex);
        }
        return tuq::test::runProgram(args);
    }
    static std::string pythonHash(std::string const& pin) { return pythonHashes({pin}); }
};

TEST_F(DatabaseManagerTest, FreshFileHasTheSchemaAndTheOwner) {
    ::umask(022);
    auto& manager = open();
    {
        orv::db::Statement statement(manager.database(), "pragma foreign_keys;");
        orv::db::Executor executor(statement);
        EXPECT_EQ(executor.requireRow().getInt(), 1);
    }
    close();
    EXPECT_EQ(tool("select name from sqlite_master where type = 'table' and name not in ('_schema_', "
                   "'sqlite_sequence', 'sqlite_stat1') order by name;"),
              "GlobalNotifications\nGroupInvitations\nGroups\nOutofCoverage\nQuestionableGroupMembers\n"
              "RestoreTable\nSettings\nTUQRecords\nTUQTableIndex\nUnsentMessages\n");
    EXPECT_EQ(tool("pragma user_version;"), "1\n");
    EXPECT_EQ(tool("select group_concat(name, ',') from pragma_table_info('UnsentMessages');"),
              "MessageId,DestinationPin,MessageType,MessageSubtype,Message,State,PreviousSendTime,GroupId,"
              "GroupServerId,SendRetryCounter,AckRetryCounter,MessageExpiry,NoDeliveryConfirmation,ForeignKeyData\n");
    EXPECT_EQ(tool("select Key || '=' || Value from Settings;"), "17=" + pythonHash("2a3b4c5d"));
    EXPECT_EQ(fileMode(), 0600u);
}

// A store of the big phones' group (its records of a discussion of 2,000 texts, a list of 300 items,
// an album...) that has never been analysed has its statistics made when it opens, and they stay
// true: the close, after no change, analyses nothing again.
TEST_F(DatabaseManagerTest, AStoreOfAYearsRecordsIsAnalysedWhenItOpens) {
    open();
    close();
    tool(
        "with recursive n (i) as (select 1 union all select i + 1 from n where i < 3800) "
        "insert into TUQRecords (GroupId, TableId, Time, TimeReceived, Deleted, PinAuthor, PinCreator, Key, Value) "
        "select 1, i % 95, i, i, 0, 'a', 'a', 'key' || i, x'00' from n;"
        "with recursive n (i) as (select 0 union all select i + 1 from n where i < 94) "
        "insert into TUQTableIndex (GroupId, TableId, Name) select 1, i, 'table' || i from n;"
        "drop table if exists sqlite_stat1;");
    auto& manager = open();
    // The store is the service's alone while it is open.
    // The rows each table's statistics say (the analysis reads a bounded part of each index: near).
    char const* const said = "select tbl, max(cast(stat as integer)) from sqlite_stat1 group by tbl order by tbl;";
    std::map<std::string, std::int64_t> rows;
    std::string analysed;
    {
        orv::db::Statement statement(manager.database(), said);
        orv::db::Executor executor(statement);
        while (executor.nextRow()) {
            std::string const table = executor.getString();
            rows[table] = executor.getInt64();
            analysed += table + "|" + std::to_string(rows[table]) + "\n";
        }
    }
    EXPECT_GT(rows["TUQRecords"], 1900);
    EXPECT_LT(rows["TUQRecords"], 7600);
    EXPECT_EQ(rows["TUQTableIndex"], 95);
    close();
    EXPECT_EQ(tool(said), analysed);
}

TEST_F(DatabaseManagerTest, PinHashIsTheThirtyTwoBitCombination) {
    std::vector<std::string> const pins = {"2a3b4c5d", "00000000", "ffffffff", "12345678", "\xff\x80z"};
    std::string ours;
    for (auto const& pin : pins) ours += std::to_string(DatabaseManager::pinHash(pin)) + "\n";
    EXPECT_EQ(ours, pythonHashes(pins));
    // A 64-bit hash of "2a3b4c5d" would differ; this pins the stored value of existing files.
    EXPECT_EQ(ours.substr(0, ours.find('\n')) + "\n", pythonHash("2a3b4c5d"));
}

TEST_F(DatabaseManagerTest, OwnershipCasesOnRealFiles) {
    struct Case {
        char const* name;
        char const* storedPin;  // nullptr: no key 17
        bool ignore;
        bool erased;
        char const* ownerPin;
    } const cases[] = {
        {"no owner", nullptr, false, false, "2a3b4c5d"},
        {"same owner", "2a3b4c5d", false, false, "2a3b4c5d"},
        {"other owner", "11112222", false, true, "2a3b4c5d"},
        {"other owner ignored", "11112222", true, false, "11112222"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(path().c_str());
        open();
        close();
        tool(
            "delete from Settings; insert into Settings values (11, '77'), (12, 'Old Name'); "
            "insert into RestoreTable values ('r', 'g', 'u', 0, 0, 1);");
        if (c.storedPin) {
            tool("insert into Settings values (17, '" + std::to_string(DatabaseManager::pinHash(c.storedPin)) + "');");
        }
        ::chmod(path().c_str(), 0644);
        m_profile = tuq::core::Profile();
        m_profile.m_pin = "2a3b4c5d";
        open(c.ignore);
        EXPECT_EQ(m_profile.m_registrationId, c.erased ? 0 : 77);
        EXPECT_EQ(m_profile.m_displayName, c.erased ? "" : "Old Name");
        close();
        EXPECT_EQ(tool("select count(*) from RestoreTable;"), c.erased ? "0\n" : "1\n");
        EXPECT_EQ(tool("select Value from Settings where Key = 17;"),
                  std::to_string(DatabaseManager::pinHash(c.ownerPin)) + "\n");
        EXPECT_EQ(tool("select count(*) from Settings;"), c.erased ? "1\n" : "3\n");
        EXPECT_EQ(fileMode(), 0600u);
    }
}

TEST_F(DatabaseManagerTest, EraseAndRestartLeavesAnEmptyPrivateFile) {
    ::umask(0);
    auto& manager = open();
    manager.addGlobalSplat("CHATS");
    manager.eraseAndRestartDatabase();
    EXPECT_FALSE(manager.hasGlobalSplat("CHATS"));
    close();
    EXPECT_EQ(tool("select count(*) from Settings;"), "0\n");
    EXPECT_EQ(tool("pragma user_version;"), "1\n");
    EXPECT_EQ(fileMode(), 0600u);
    ::umask(022);
}

TEST_F(DatabaseManagerTest, BusyFileIsNeverErased) {
    open();
    close();
    tool("insert into RestoreTable values ('keep', 'g', 'u', 0, 0, 1);");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "begin exclusive;", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_THROW(open(), orv::db::db_error);
    sqlite3_exec(other, "rollback;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(tool("select RestoreStatusId from RestoreTable;"), "keep\n");
}

TEST_F(DatabaseManagerTest, AContactsRowsAreFoundByIndexInFilesOfEveryAge) {
    // A file from before the index: it gains it on its next open, its schema hash unchanged.
    open();
    close();
    tool("drop index TUQRecords_IX1;");
    std::string const hash = tool("select hash from _schema_;");
    for (int opening = 0; opening < 2; ++opening) {
        open();
        close();
    }
    EXPECT_EQ(tool("select hash from _schema_;"), hash);
    EXPECT_NE(tool("select sql from sqlite_master where name = 'TUQRecords_IX1';").find("(TableId, Key)"),
              std::string::npos);
    // A contact's rows of every group, by table and key, without a scan of every record.
    for (std::string const query : {"select distinct Key from TUQRecords where (TableId=4) and (Key='2a3b4c5d');",
                                    "select Key, Value from TUQRecords where (TableId=1) and (Key like '2a3b4c5d%' "
                                    "escape '\\') group by Key having Time=max(Time);"}) {
        std::string const plan = tool("explain query plan " + query);
        EXPECT_NE(plan.find("INDEX TUQRecords_IX1 (TableId=?"), std::string::npos) << query << "\n" << plan;
        EXPECT_EQ(plan.find("SCAN TUQRecords"), std::string::npos) << query << "\n" << plan;
    }
    // A table's newest record is one step of an index, not a sort of the table.
    std::string const plan = tool(
        "explain query plan select Key from TUQRecords where GroupId=1 and TableId=4 order by Time desc, Key limit 1;");
    EXPECT_NE(plan.find("INDEX TUQRecords_IX2 (GroupId=? AND TableId=?)"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
}

TEST_F(DatabaseManagerTest, CorruptFileIsRebuilt) {
    {
        std::FILE* file = std::fopen(path().c_str(), "wb");
        ASSERT_TRUE(file);
        std::string const junk(4096, 'x');
        std::fwrite(junk.data(), 1, junk.size(), file);
        std::fclose(file);
    }
    open();
    close();
    EXPECT_EQ(tool("pragma user_version;"), "1\n");
    EXPECT_EQ(tool("select count(*) from Settings;"), "1\n");
}

TEST_F(DatabaseManagerTest, SettingsReadIntoTheProfile) {
    open();
    close();
    struct Case {
        char const* key11;
        std::int64_t registrationId;
        char const* key16;
        bool blocked;
    } const cases[] = {
        {"-42", -42, "true", true},
        {"12x", 0, "TRUE", false},
        {"", 0, "1", false},
        {"9223372036854775807", INT64_MAX, "false", false},
    };
    for (auto const& c : cases) {
        tool(std::string("insert or replace into Settings values (11, '") + c.key11 + "'), (16, '" + c.key16 +
             "'), (15, 'Success');");
        m_profile.m_registrationId = 5;
        m_profile.m_blocked = !c.blocked;
        open();
        close();
        EXPECT_EQ(m_profile.m_registrationId, c.registrationId) << c.key11;
        EXPECT_EQ(m_profile.m_blocked, c.blocked) << c.key16;
        EXPECT_EQ(m_profile.m_setupState, "Success");
    }
}

TEST_F(DatabaseManagerTest, ProfileSettingsAreWrittenAsTextInOneCommit) {
    pav::testing::FaultyVfs const disk;
    auto& manager = open();
    {
        pav::testing::StoreCalls const calls(manager.database().handle(), manager.database().path());
        manager.setProfileSettings(-7, "Name 'quoted'", "msg", "hash", "Success", true);
        EXPECT_EQ(1, calls.commits());
    }
    manager.setSetting(20, -5);
    close();
    EXPECT_EQ(tool("select Key || '=' || Value from Settings where Key != 17 order by Key;"),
              "11=-7\n12=Name 'quoted'\n13=msg\n14=hash\n15=Success\n16=true\n20=-5\n");
}

TEST_F(DatabaseManagerTest, OutsideTextsAreLoggedEscaped) {
    open();
    close();
    tool("insert into Settings values (12, 'evil' || char(10) || 'line');");
    tuq::test::LogCapture log;
    open();
    EXPECT_TRUE(log.contains("evil\\nline"));
    for (auto const& line : log.lines()) {
        if (line.find("GeneralDatabase") != std::string::npos) {
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        }
    }
}

TEST_F(DatabaseManagerTest, GlobalSplats) {
    auto& manager = open();
    EXPECT_TRUE(manager.addGlobalSplat("CHATS"));
    EXPECT_TRUE(manager.addGlobalSplat("UPDATES", 4));
    EXPECT_TRUE(manager.hasGlobalSplat("CHATS"));
    EXPECT_EQ(manager.getGlobalSplatCount("CHATS"), 0);
    EXPECT_EQ(manager.getGlobalSplatCount("UPDATES"), 4);
    EXPECT_FALSE(manager.hasGlobalSplat("LISTS"));
    EXPECT_EQ(manager.getGlobalSplatCount("LISTS"), 0);
    EXPECT_TRUE(manager.addGlobalSplat("UPDATES", 5));
    EXPECT_TRUE(manager.removeGlobalSplat("CHATS"));
    close();
    EXPECT_EQ(tool("select Key || '=' || ifnull(Value, 'NULL') from GlobalNotifications order by Key;"), "UPDATES=5\n");
}

TEST_F(DatabaseManagerTest, TransactionsCommitOrRollBack) {
    auto& manager = open();
    {
        auto transaction = manager.beginTransaction();
        manager.addGlobalSplat("CHATS");
    }
    EXPECT_FALSE(manager.hasGlobalSplat("CHATS"));
    auto transaction = manager.beginTransaction();
    manager.addGlobalSplat("CHATS");
    manager.addGlobalSplat("LISTS");
    manager.commitTransaction(std::move(transaction));
    close();
    EXPECT_EQ(tool("select Key from GlobalNotifications order by Key;"), "CHATS\nLISTS\n");
}

}  // namespace
