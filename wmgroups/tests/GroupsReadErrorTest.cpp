// A groups store that fails to read (an I/O error) is never taken for one that lacks what was
// asked: each lookup of tables and chats either raises the store's error or answers what
// a reading disk answers, and a text sent then is refused to the UI as a failing store, not as a
// chat that is gone.
#include "wmgroups/tests/GroupPhone.h"

#include "runtime/db/Database.h"
#include "runtime/db/exceptions.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/FaultyVfs.h"
#include "wmgroups/data/GroupConversation.h"
#include "wmgroups/tests/LogCapture.h"
#include "wmgroups/utils/Const.h"

#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

namespace tuq::test {
namespace {

namespace Names = database::GroupTableName;
using pav::testing::FaultyVfs;

std::string const& st_general = utils::Const::GeneralDiscussion;

class GroupsReadErrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_group = a.createGroup("Team", R"(,"description":"about")");
        ASSERT_NE(0u, m_group);
        ASSERT_NE(0u, a.addMember(b, m_group));
        EXPECT_EQ("", m_air.settle(m_loop));
        ASSERT_TRUE(a.m_chats->sendChatMessage(chat(), "before", core::RequestContext()));
        EXPECT_EQ("", m_air.settle(m_loop));
        a.m_ui.clear();
    }
    std::string chat() const { return data::GroupConversation::generateConversationUri(m_group, st_general); }
    std::string table() const { return Names::Conversation + st_general; }
    std::uint32_t tableId() {
        std::uint32_t id = 0;
        EXPECT_TRUE(a.m_database->findTableId(m_group, table(), id));
        return id;
    }
    // Reads from here on go to the disk, and fail.
    void failReads() {
        sqlite3_db_release_memory(a.m_database->database().handle());
        m_disk.fail(FaultyVfs::Calls::Read, a.m_database->database().path());
    }

    orv::io::AsyncLoop m_loop;
    orv::db::Sqlite3 m_library;
    // Before the phones open their stores.
    FaultyVfs m_disk;
    Air m_air;
    GroupPhone a{m_air, m_library, m_loop, "0a0a0a0c", "Alice", 11};
    GroupPhone b{m_air, m_library, m_loop, "0b0b0b0c", "Bob", 22};
    std::uint32_t m_group = 0;
};

TEST_F(GroupsReadErrorTest, NoLookupTakesAReadErrorForAnAbsence) {
    database::DatabaseManager& db = *a.m_database;
    std::uint32_t const id = tableId();
    struct Case {
        char const* name;
        // What the lookup answers, in words.
        std::function<std::string()> answer;
    };
    Case const cases[] = {
        {"the chats' tables",
         [&] {
             database::SharedDatabase::TableList tables;
             return db.findTablesLike(m_group, Names::Conversation + "%", tables) ? std::to_string(tables.size())
                                                                                  : std::string("none");
         }},
        {"a table's id",
         [&] {
             std::uint32_t found = 0;
             return db.findTableId(m_group + 1000, table(), found) ? std::to_string(found) : std::string("none");
         }},
        {"whether a table exists", [&] { return std::string(db.tableExists(m_group + 1000, table()) ? "yes" : "no"); }},
        {"a table by name", [&] { return std::string(db.getTable(m_group, table()) ? "table" : "none"); }},
        {"a table's id by name", [&] { return std::to_string(db.getTableId(m_group, table() + " (2)")); }},
        {"a table's name",
         [&] {
             std::string name;
             return db.findTableName(m_group, id + 1000, name) ? name : std::string("none");
         }},
        {"a table's size", [&] { return std::to_string(db.getTableSize(m_group, id)); }},
        {"a chat by its URI", [&] { return std::string(a.m_chats->getConversationByUri(chat()) ? "chat" : "none"); }},
        {"a group's chats",
         [&] {
             core::ChatManager::Conversations chats;
             return a.m_chats->listConversations(m_group, chats) ? std::to_string(chats.size()) : std::string("none");
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const reading = c.answer();
        failReads();
        try {
            EXPECT_EQ(reading, c.answer()) << "a read error taken for an answer";
        } catch (orv::db::db_error const& e) {
            EXPECT_TRUE(orv::db::isTransient(e.resultCode())) << e.what();
        }
        m_disk.clear();
        EXPECT_EQ(reading, c.answer()) << "read again once the disk reads";
    }
}

// The text is refused as a failing store; once the disk reads it is kept.
TEST_F(GroupsReadErrorTest, ATextSentWhileTheStoreFailsToReadIsRefusedAsAFailingStore) {
    LogCapture log;
    failReads();
    EXPECT_FALSE(a.m_chats->sendChatMessage(chat(), "unread", core::RequestContext()));
    m_disk.clear();
    EXPECT_GT(m_disk.failures(), 0);
    std::vector<std::string> refusals;
    for (std::string const& json : a.m_ui)
        if (json.find("\"groupMessageError\"") != std::string::npos) refusals.push_back(json);
    ASSERT_EQ(1u, refusals.size());
    EXPECT_NE(std::string::npos, refusals[0].find("\"message\":\"unread\",\"error\":\"StorageError\"")) << refusals[0];
    EXPECT_FALSE(log.contains("Unable to find group conversation table"));
    EXPECT_TRUE(a.m_chats->sendChatMessage(chat(), "unread", core::RequestContext()));
}

}  // namespace
}  // namespace tuq::test
