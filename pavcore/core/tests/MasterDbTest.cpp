#include "pavcore/core/data/TextMessage.h"
#include "pavcore/core/db/masterSchema.h"
#include "pavcore/core/tests/MasterDbFixture.h"
#include "pavcore/core/tests/MasterSchemaFiles.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/db/exceptions.h"

#include <boost/filesystem/operations.hpp>

#include <sys/stat.h>
#include <cstdio>
#include <memory>

namespace pav::test {
namespace {

std::string runCli(std::string const& path, std::string const& sql) {
    std::string const command = "sqlite3 '" + path + "' '" + sql + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
    return out;
}

using MasterDbTest = MasterDbFixture;

TEST_F(MasterDbTest, createsANewFileAtVersionEight) {
    ASSERT_EQ(db::masterSchema::count, 9u);
    EXPECT_STREQ(db::masterSchema::scripts[0], "");
    zel::slog::SlogCapture capture;
    open();
    EXPECT_EQ(m_master->m_database.userVersion(), 8);
    EXPECT_EQ(number("select count(*) from sqlite_master where type = 'table' and name not like 'sqlite%'"), 34);
    EXPECT_TRUE(capture.contains(
        "pav::db::MasterDb: Database connections setup complete with: maxConversations=2000; maxMessages=10000;"
        " maxParticipants=250; maxRegisteredApps=500; maxContacts=2000; maxWm10VcardSize=192; maxWmosVcardSize=15"));
    close();

    SqliteFile file(m_path);
    EXPECT_EQ(file.query("select hash from _schema_"), schemaHash(8) + "\n");
    EXPECT_EQ(runCli(m_path, "pragma integrity_check; pragma foreign_key_check"), "ok\n");
}

TEST_F(MasterDbTest, turnsForeignKeysOn) {
    open();
    exec(
        "insert into Users (UserId, ClientVersion, DisplayName, Nickname, EmailAddress, Jid, IsIgnored)"
        " values (5, 0, '', '', '', '', 0)");
    exec("insert into UserPins (UserId, Pin) values (5, '11112222')");
    exec("delete from Users where UserId = 5");
    EXPECT_EQ(number("select count(*) from UserPins"), 0);
    EXPECT_THROW(exec("insert into UserPins (UserId, Pin) values (99, '33334444')"), orv::db::db_error);
}

// Commits are synced in full (nothing the UI was told is stored goes with a power cut); the
// journal stays truncated.
TEST_F(MasterDbTest, syncsInFullWithATruncatedJournal) {
    open();
    EXPECT_EQ(number("pragma synchronous"), 2);
    orv::db::Statement mode(m_master->m_database, "pragma journal_mode");
    orv::db::Executor executor(mode);
    EXPECT_EQ(executor.requireRow().getString(), "truncate");
}

TEST_F(MasterDbTest, keepsTheConfiguration) {
    m_config.maxConversations = 3;
    m_config.maxMessages = 4;
    m_config.maxParticipants = 5;
    m_config.maxRegisteredApps = 0;  // not checked
    m_config.maxContacts = 6;
    m_config.maxWm10VcardSize = 196608 / 1024;
    m_config.maxWmosVcardSize = 15;
    m_config.channelsDirectoryPermissions = orv::os::Permissions(0711, UINT32_MAX, UINT32_MAX);
    m_config.inMemoryTempStore = true;
    auto& master = open();
    EXPECT_EQ(master.m_maxConversations, 3u);
    EXPECT_EQ(master.m_maxMessages, 4u);
    EXPECT_EQ(master.m_maxParticipants, 5u);
    EXPECT_EQ(master.m_maxRegisteredApps, 0u);
    EXPECT_EQ(master.m_maxContacts, 6u);
    EXPECT_EQ(master.m_maxWm10VcardSize, 192u);
    EXPECT_EQ(master.m_autoReceiveDirectory, m_config.autoReceiveDirectory);
    EXPECT_EQ(master.m_channelsDataDirectory, m_config.channelsDataDirectory);
    EXPECT_EQ(master.m_channelsDirectoryPermissions.m_mode, 0711u);
    EXPECT_TRUE(master.m_inMemoryTempStore);
}

TEST_F(MasterDbTest, refusesAnInvalidConfigurationWithoutTouchingTheFile) {
    struct Case {
        void (*spoil)(db::MasterDb::Config&);
        char const* message;
    };
    Case const cases[] = {
        {[](db::MasterDb::Config& c) {
             c.maxConversations = 0, c.maxMessages = 0, c.maxParticipants = 0, c.maxContacts = 0;
         },
         "orv::db::db_error: Invalid maxConversations value"},
        {[](db::MasterDb::Config& c) { c.maxMessages = 0, c.maxParticipants = 0, c.maxContacts = 0; },
         "orv::db::db_error: Invalid maxMessages value"},
        {[](db::MasterDb::Config& c) { c.maxParticipants = 0, c.maxContacts = 0; },
         "orv::db::db_error: Invalid maxParticipants value"},
        {[](db::MasterDb::Config& c) { c.maxContacts = 0, c.autoReceiveDirectory = ""; },
         "orv::db::db_error: Invalid maxContacts value"},
        {[](db::MasterDb::Config& c) { c.autoReceiveDirectory = "received"; },
         "orv::db::db_error: Invalid autoReceiveDirectory value=received"},
        {[](db::MasterDb::Config& c) { c.autoReceiveDirectory = ""; },
         "orv::db::db_error: Invalid autoReceiveDirectory value="},
        {[](db::MasterDb::Config& c) { c.channelsDataDirectory = "./channels"; },
         "orv::db::db_error: Invalid channelsDataDirectory value=./channels"},
    };
    auto const good = m_config;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.message);
        m_config = good;
        c.spoil(m_config);
        try {
            open();
            ADD_FAILURE() << "opened";
        } catch (orv::db::db_error const& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_FALSE(boost::filesystem::exists(m_path));
    }
}

TEST_F(MasterDbTest, aConfigurationErrorLeavesTheFileAlone) {
    open();
    exec("insert into Categories (CategoryId, Name, IsDefault) values (1, 'Kept', 1)");
    close();
    auto const size = boost::filesystem::file_size(m_path);
    auto const good = m_config;
    m_config.channelsDataDirectory = "relative";
    EXPECT_THROW(open(), orv::db::db_error);
    EXPECT_EQ(boost::filesystem::file_size(m_path), size);
    m_config = good;
    open();
    EXPECT_EQ(number("select count(*) from Categories"), 1);
}

TEST_F(MasterDbTest, privateFileUnderTheServiceUmask) {
    mode_t const saved = ::umask(077);
    open();
    exec("insert into Categories (CategoryId, Name, IsDefault) values (1, 'x', 1)");
    close();
    ::umask(saved);
    struct stat st {};
    ASSERT_EQ(::stat(m_path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(MasterDbTest, rebuildsAnInterruptedOrNewerFile) {
    for (int version : {-1, 9}) {
        SCOPED_TRACE(version);
        boost::filesystem::remove(m_path);
        {
            SqliteFile file(m_path);
            applyScripts(file, 0, 8);
            file.exec(
                "create table _schema_ (hash text not null);"
                "insert into _schema_ (hash) values ('" +
                schemaHash(8) +
                "');"
                "insert into Categories (CategoryId, Name, IsDefault) values (1, 'Lost', 1);"
                "pragma user_version = " +
                std::to_string(version) + ";");
        }
        open();
        EXPECT_EQ(m_master->m_database.userVersion(), 8);
        EXPECT_EQ(number("select count(*) from Categories"), 0);
        close();
    }
}

TEST_F(MasterDbTest, patchesAnOlderFileKeepingItsRows) {
    for (int version = 1; version < 8; ++version) {
        SCOPED_TRACE(version);
        boost::filesystem::remove(m_path);
        {
            SqliteFile file(m_path);
            applyScripts(file, 0, version);
            file.exec(
                "create table _schema_ (hash text not null);"
                "insert into _schema_ (hash) values ('" +
                schemaHash(version) +
                "');"
                "insert into Categories (CategoryId, Name, IsDefault) values (1, 'Kept', 1);");
        }
        open();
        EXPECT_EQ(m_master->m_database.userVersion(), 8);
        EXPECT_EQ(number("select count(*) from Categories where Name = 'Kept'"), 1);
        close();
        SqliteFile file(m_path);
        EXPECT_EQ(file.query("select hash from _schema_"), schemaHash(8) + "\n");
    }
}

// A file stored without the start indexes gains them on open, at the same version and hash, rows
// kept: the page query then reads one index range, with no sort, a text received finds the
// sender's Delivered texts to mark Read, and a read mark the unread received ones, through partial
// indexes, not by a scan of the chat.
TEST_F(MasterDbTest, storedFileGainsTheStartIndexes) {
    {
        SqliteFile file(m_path);
        applyScripts(file, 0, 8);
        file.exec(
            "create table _schema_ (hash text not null);"
            "insert into _schema_ (hash) values ('" +
            schemaHash(8) +
            "');"
            "insert into Categories (CategoryId, Name, IsDefault) values (1, 'Kept', 1);");
        ASSERT_EQ(file.query("select count(*) from sqlite_master where name = 'TextMessages_IX2'"), "0\n");
    }
    for (int opening = 0; opening < 2; ++opening) {
        open();
        EXPECT_EQ(m_master->m_database.userVersion(), 8);
        EXPECT_EQ(number("select count(*) from Categories where Name = 'Kept'"), 1);
        close();
    }
    SqliteFile file(m_path);
    EXPECT_EQ(file.query("select hash from _schema_"), schemaHash(8) + "\n");
    EXPECT_NE(file.query("select sql from sqlite_master where name = 'TextMessages_IX2'")
                  .find("on TextMessages (ConversationId, Ordinal)"),
              std::string::npos);
    std::string const plan = file.query("explain query plan " + data::TextMessage::sqlLoadPage);
    EXPECT_NE(plan.find("USING INDEX TextMessages_IX2 (ConversationId=? AND Ordinal<?)"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
    std::string const marks = file.query("explain query plan " + data::TextMessage::sqlMarkDeliveredBefore);
    EXPECT_NE(marks.find("USING INDEX TextMessages_IX3 (ConversationId=? AND rowid<?)"), std::string::npos) << marks;
    EXPECT_EQ(marks.find("TEMP B-TREE"), std::string::npos) << marks;
    // A read mark reads the conversation's unread received texts alone; a channel's invitations
    // find their texts among those that carry one.
    std::string const unread = file.query("explain query plan " + data::TextMessage::sqlMarkUnreadUpTo);
    EXPECT_NE(unread.find("SEARCH TextMessages USING INDEX TextMessages_IX4 (ConversationId=? AND Ordinal<?)"),
              std::string::npos)
        << unread;
    EXPECT_NE(file.query("select sql from sqlite_master where name = 'TextMessages_IX5'")
                  .find("on TextMessages (ChannelInvitationId)\n  where ChannelInvitationId is not null"),
              std::string::npos);
}

TEST_F(MasterDbTest, sharedStatementsRun) {
    auto& master = open();
    exec(
        "insert into Users (UserId, ClientVersion, DisplayName, Nickname, EmailAddress, Jid, IsIgnored)"
        " values (5, 2560, 'Bob', '', '', '', 0)");
    exec("insert into UserPins (UserId, Pin) values (5, '11112222'), (5, '0000aaaa')");
    {
        orv::db::Executor executor(master.m_userLookupByPin);
        executor.bindString("@pin", std::string("11112222"));
        EXPECT_EQ(executor.requireRow().getInt64(), 5);
    }
    {
        orv::db::Executor executor(master.m_userLookupById);
        executor.bindInt64("@id", 5);
        executor.requireRow();
        EXPECT_EQ(executor.getInt64(), 5);
        for (int i = 0; i < 6; ++i) executor.getOptionalString();
        EXPECT_EQ(executor.getString(), "Bob");
        for (int i = 0; i < 4; ++i) executor.getOptionalString();
        EXPECT_FALSE(executor.getOptionalInt64());
        EXPECT_EQ(executor.getString(), "0000aaaa");
        EXPECT_EQ(executor.getInt64(), 2);
    }
    {
        orv::db::Executor executor(master.m_userIsReferenced);
        executor.bindInt64("@id", 5);
        EXPECT_FALSE(executor.nextRow());
    }
    {
        orv::db::Executor executor(master.m_conversationEnforceMax);
        EXPECT_EQ(executor.requireRow().getInt64(), 0);
    }
}

}  // namespace
}  // namespace pav::test
