// The master store's planner statistics over a phone's life: a store of the big phones' sizes
// (testing/phone/BigPhones.h: 505 users, 150 chats, a chat of 5,000 texts) whose statistics are
// the empty store's, as the schema's versions leave them, has them brought up to date when it
// opens; a store that grows has them brought up to date at the commit after many changes, and at
// its close after fewer. Then the read mark's statement searches the senders by key and reads the
// chat's unread texts alone, and no statement on the texts reads every user for each text.
#include "pavcore/core/data/TextMessage.h"
#include "pavcore/core/tests/MasterDbFixture.h"
#include "pavcore/core/tests/SqliteFile.h"
#include "runtime/db/Transaction.h"

#include <string>

namespace pav::test {
namespace {

constexpr int st_users = 505;
constexpr int st_chats = 150;
constexpr int st_bigChat = 5000;

// Rows of the numbers from..to, as "n (i)" for a recursive select.
std::string numbers(int from, int to) {
    return "with recursive n (i) as (select " + std::to_string(from) + " union all select i + 1 from n where i < " +
           std::to_string(to) + ") ";
}

// The phone's user (UserId 1000) and st_users others with their contacts and PINs; a chat with each
// of the first st_chats - 1 others and the user; the first chat holds st_bigChat texts, every other
// one the other's, read but for the newest 20, and each other chat two.
std::string bigSizes(int users) {
    std::string const user =
        "insert into Users (UserId, ClientVersion, DisplayName, Nickname, EmailAddress, Jid, IsIgnored) ";
    return "insert or ignore into Categories (CategoryId, Name, IsDefault) values (1, 'Contacts', 1);" + user +
           "values (1000, 0, 'Me', '', '', '', 0);" + numbers(1001, 1000 + users) + user +
           "select i, 0, 'User ' || i, '', '', '', 0 from n;" + numbers(1001, 1000 + users) +
           "insert into UserPins (UserId, Pin) select i, printf('%08x', i) from n;" + numbers(1001, 1000 + users) +
           "insert into Contacts (UserId, PersonalMessage, PersonalMessageTimestamp, NowPlayingMessage, "
           "CurrentStatus, IsStatusBusy, PlatformVersion, IsPlatformEnabled, EncryptedEncryptionKey, "
           "RegistrationPassword, AvatarImage, AvatarHash, AvatarType, IsAvatarDirty, CategoryId, IsBlockedByUser, "
           "IsUserBlocked, BlockRecentUpdates, DeviceProfileRequestTimestamp, IsOutgoingTrafficBlocked) "
           "select i, '', 0, '', 'Available', 0, 0, 1, x'00', '', x'', '', '', 0, 1, 0, 0, 0, 0, 0 from n;" +
           numbers(1, st_chats) +
           "insert into Conversations (ConversationId, UriId, ExternalId, IsPrivate, Subject, IsSubjectDirty, "
           "IsConference, MessageCount, MessageOrdinal, MessageTimestamp, Timestamp) "
           "select i, 'chat' || i, 'X' || i, 0, '', 0, 0, 2, 2, i, i from n;" +
           numbers(1, st_chats) +
           "insert into Participants (ParticipantId, ConversationId, UserId, IsActive, IsInitial, Timestamp) "
           "select 2 * i - 1, i, 1000, 1, 1, i from n union all select 2 * i, i, 1000 + i, 1, 1, i from n;" +
           numbers(1, st_bigChat) +
           "insert into TextMessages (Ordinal, PacketId, ConversationId, ParticipantId, Type, IsInbound, State, "
           "Timestamp, Content, ExternalId) select i, 0, 1, 2 - i % 2, 0, i % 2, "
           "case when i % 2 = 0 then 4 when i > " +
           std::to_string(st_bigChat - 40) + " then 4 else 5 end, i, 'Text ' || i, i from n;" + numbers(2, st_chats) +
           "insert into TextMessages (Ordinal, PacketId, ConversationId, ParticipantId, Type, IsInbound, State, "
           "Timestamp, Content, ExternalId) select 1, 0, i, 2 * i - 1, 0, 0, 4, i, 'Hi', 1 from n "
           "union all select 2, 0, i, 2 * i, 0, 1, 5, i, 'Hello', 1 from n;";
}

class StoreStatisticsTest : public MasterDbFixture {
protected:
    // Runs each statement of the text on the store's own connection.
    void execAll(std::string sql) {
        while (!sql.empty()) {
            std::size_t const end = sql.find(';') + 1;
            exec(sql.substr(0, end));
            sql.erase(0, end);
        }
    }
    // What the statistics say of the table: the rows of its first row, -1 for none; through the
    // store's connection while it is open (it holds the file alone).
    long long said(std::string const& table) {
        std::string const sql =
            "select coalesce(max(cast(stat as integer)), -1) from sqlite_stat1 where tbl = '" + table + "';";
        if (m_master) return number(sql);
        SqliteFile file(m_path);
        return std::stoll(file.query(sql));
    }
    // The plan of the statement on the store's connection, a line a step.
    std::string plan(std::string const& sql) {
        sqlite3_stmt* statement = nullptr;
        std::string const explain = "explain query plan " + sql;
        EXPECT_EQ(SQLITE_OK,
                  sqlite3_prepare_v2(m_master->m_database.handle(), explain.c_str(), -1, &statement, nullptr));
        std::string out;
        while (sqlite3_step(statement) == SQLITE_ROW)
            out += reinterpret_cast<char const*>(sqlite3_column_text(statement, 3)) + std::string("\n");
        sqlite3_finalize(statement);
        return out;
    }
    // The statistics say the big sizes, and the statements on the texts plan from them.
    void expectTrue() {
        EXPECT_GE(said("Users"), st_users / 2);
        EXPECT_GE(said("TextMessages"), st_bigChat / 2);
        EXPECT_GE(said("Participants"), st_chats);
        EXPECT_GE(said("Conversations"), st_chats / 2);
        std::string const marks = plan(data::TextMessage::sqlMarkUnreadUpTo);
        EXPECT_NE(marks.find("SEARCH TextMessages USING INDEX TextMessages_IX4 (ConversationId=? AND Ordinal<?)"),
                  std::string::npos)
            << marks;
        for (std::string const* sql :
             {&data::TextMessage::sqlLoadPage, &data::TextMessage::sqlLoadAll, &data::TextMessage::sqlLookupByPacketId,
              &data::TextMessage::sqlMarkDeliveredBefore, &data::TextMessage::sqlMarkUnreadUpTo}) {
            std::string const shown = plan(*sql);
            EXPECT_EQ(shown.find("SCAN U"), std::string::npos) << *sql << "\n" << shown;
        }
    }
};

TEST_F(StoreStatisticsTest, ABigStoreWithTheEmptyStoresStatisticsHasThemMadeTrueWhenItOpens) {
    open();
    close();
    {
        SqliteFile file(m_path);
        file.exec("begin;" + bigSizes(st_users) + "commit;");
    }
    ASSERT_LE(said("Users"), 1) << "the empty store's";
    ASSERT_EQ(said("TextMessages"), -1) << "the empty store's";
    open();
    expectTrue();
}

TEST_F(StoreStatisticsTest, AStoreThatGrowsHasThemMadeTrueAtTheCommitOfManyChanges) {
    open();
    {
        orv::db::Transaction transaction(m_master->m_database);
        execAll(bigSizes(st_users));
        transaction.commit();
    }
    expectTrue();
}

TEST_F(StoreStatisticsTest, FewerChangesThatMakeThemStaleHaveThemMadeTrueAtTheClose) {
    open();
    std::string const users = bigSizes(200);
    execAll(users.substr(0, users.find(numbers(1001, 1200) + "insert into UserPins")));
    close();
    EXPECT_GE(said("Users"), 100);
}

}  // namespace
}  // namespace pav::test
