// Debug text commands over a real groups database; the group, chat and picture managers behind a
// recording fake, and once through the root component where those managers are not part of the service.
#include "runtime/io/Clock.h"
#include "runtime/json/escape.h"
#include "runtime/json/parser/Value.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/data/Contact.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/database/Record.h"
#include "wmgroups/device/CoreDebugTargets.h"
#include "wmgroups/device/NonStandardCommands.h"
#include "wmgroups/tests/DatabaseManagerTestPeer.h"
#include "wmgroups/tests/GroupsDbFixture.h"
#include "wmgroups/tests/LogCapture.h"

#include <boost/filesystem/operations.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace tuq::test {
namespace {

using orv::pin::Pin;

std::string jsonText(std::string const& text) {
    std::string out;
    orv::json::writeString(out, text);
    return out;
}

class DatabaseCore : public core::Core {
public:
    explicit DatabaseCore(std::unique_ptr<database::DatabaseManager>& database) : m_database(database) {}
    database::DatabaseManager& getDatabaseManager() override { return *m_database; }

private:
    std::unique_ptr<database::DatabaseManager>& m_database;
};

// Groups and their administrator records from the database; everything else recorded.
class FakeTargets : public device::DebugTargets {
public:
    explicit FakeTargets(core::Core& core) : m_real(core) {}

    std::unique_ptr<data::Group> getGroup(std::uint32_t groupId) override { return m_real.getGroup(groupId); }
    bool isAdmin(data::Group const& group) override { return m_real.isAdmin(group); }
    bool allowNonAdminToInvite(data::Group const& group) override { return m_real.allowNonAdminToInvite(group); }
    std::unique_ptr<data::Group> createGroup(std::string const& name, std::string const& description) override {
        m_calls.push_back("createGroup " + name + "|" + description);
        return m_created ? m_real.getGroup(m_created) : nullptr;
    }
    bool deleteGroup(data::Group const& group) override {
        m_calls.push_back("deleteGroup " + std::to_string(group.id));
        return m_result;
    }
    bool addGroupMember(data::Group const& group, data::Contact const& contact) override {
        m_calls.push_back("addGroupMember " + std::to_string(group.id) + " " + contact.pin.text() + " " +
                          contact.displayName);
        return m_result;
    }
    std::vector<Conversation> listConversations(std::uint32_t groupId) override {
        return m_chats.count(groupId) ? m_chats[groupId] : std::vector<Conversation>();
    }
    void startConversation(std::string const& groupUri, std::string const& name) override {
        m_calls.push_back("startConversation " + groupUri + " " + name);
    }
    bool hasConversation(std::uint32_t groupId, std::string const& name) override {
        for (auto const& chat : listConversations(groupId))
            if (chat.first == name) return true;
        return false;
    }
    void setKeepMessagesFor(std::uint32_t groupId, std::string const& name, std::uint32_t keepFor) override {
        m_calls.push_back("keep " + std::to_string(groupId) + " " + name + " " + std::to_string(keepFor));
    }
    std::vector<Message> listMessages(std::uint32_t, std::string const&) override { return m_messages; }
    bool storeMessage(std::uint32_t groupId, std::string const& name, Message const& message) override {
        m_calls.push_back("store " + std::to_string(groupId) + " " + name + " " + std::to_string(message.timestamp) +
                          " " + message.sender.text() + " " + message.text + (message.incoming ? " in" : " out"));
        return m_result;
    }
    bool sharePicture(std::string const& path, std::string const& caption, data::Group const& group) override {
        m_calls.push_back("share " + path + " " + caption + " " + std::to_string(group.id));
        return m_result;
    }

    device::CoreDebugTargets m_real;
    std::vector<std::string> m_calls;
    std::map<std::uint32_t, std::vector<Conversation>> m_chats;
    std::vector<Message> m_messages;
    std::uint32_t m_created = 0;
    bool m_result = true;
};

class NonStandardCommandsTest : public GroupsDbFixture {
protected:
    NonStandardCommandsTest() {
        open();
        boost::filesystem::create_directories(m_dir.file("data/photos"));
        auto fake = std::make_unique<FakeTargets>(m_core);
        m_targets = fake.get();
        m_commands = std::make_unique<device::NonStandardCommands>(
            m_core, m_handler, m_profile.m_pin, m_dir.file("data"),
            orv::io::Clock([] { return std::int64_t(0x18c0ffee123); }), std::move(fake));
    }

    // The reply, or "<unknown>" when the name is no command.
    std::string run(std::string const& name, std::string const& arguments) {
        orv::json::parser::Value const value = orv::json::parser::Value::parse(arguments);
        std::string reply;
        if (!m_handler(name, value, reply)) return "<unknown>";
        orv::json::parser::Value::parse(reply).asObject();  // always one JSON object
        return reply;
    }

    // A group with the own administrator record, optionally letting anyone invite, and members.
    std::uint32_t makeGroup(std::string const& name, bool admin, bool anyoneInvites,
                            std::vector<std::pair<std::string, std::string>> const& members = {}) {
        std::vector<database::DatabaseManager::NewRecord> records;
        if (admin) records = database::DatabaseManager::ownerRecords(m_profile.m_pin);
        if (anyoneInvites) records.push_back({"~Admin", database::Record(".AllowAnyoneInvite", "1")});
        auto made = db().createGroup(name, "about " + name, 0, std::move(records));
        EXPECT_TRUE(made);
        for (auto const& member : members) {
            EXPECT_TRUE(db().addGroupMemberKey(
                *made, data::Contact(member.second, Pin(member.first), boost::none, boost::none, false)));
            std::uint32_t tableId = 0;
            EXPECT_TRUE(db().findTableId(made->id, "MemberInfo", tableId));
            database::Record record(member.first + "/N", member.second);
            EXPECT_TRUE(tuq::database::DatabaseManagerTestPeer(db()).createRecord(made->id, tableId, record));
        }
        return made->id;
    }

    DatabaseCore m_core{m_manager};
    device::PpsServer::CommandHandler m_handler;
    FakeTargets* m_targets = nullptr;
    std::unique_ptr<device::NonStandardCommands> m_commands;
};

TEST_F(NonStandardCommandsTest, ArgumentsAreCheckedBeforeAnyWork) {
    struct Case {
        char const* name;
        char const* arguments;
        char const* reply;
    } const cases[] = {
        {"group-list", R"(["x"])", R"({"group-list":{"usage":"group-list"}})"},
        {"group-delete", R"(["abc"])", R"({"group-delete":{"usage":"group-delete <group-id>"}})"},
        {"group-delete", R"(["-1"])", R"({"group-delete":{"usage":"group-delete <group-id>"}})"},
        {"group-delete", R"(["4294967296"])", R"({"group-delete":{"usage":"group-delete <group-id>"}})"},
        {"group-delete", R"([""])", R"({"group-delete":{"usage":"group-delete <group-id>"}})"},
        {"group-delete", R"(["99"])", R"({"group-delete":{"result":"bad GroupID"}})"},
        {"member-add", R"(["1","2a3b4c5d"])", R"({"member-add":{"usage":"member-add <groupId> <pin> <name>"}})"},
        {"msg-add", R"(["1","c","t"])", R"({"msg-add":{"usage":"msg-add <groupId> <conv-name> <msg> [from]"}})"},
        {"conv-edit", R"(["1","c"])",
         R"({"conv-edit":{"usage":"conv-edit <groupId> <conv-name> <keep-messages-for>"}})"},
        {"conv-add", R"(["99","c"])", R"({"conv-add":{"result":"bad GroupID"}})"},
        {"conv-list", R"(["99"])", R"({"conv-list":{}})"},
        {"tables", R"({"a":"1"})", nullptr},
        {"table", R"(["1",7])", nullptr},
        {"share-pic", R"(["99","/x","c"])", R"({"share-pic":{"result":"bad GroupID"}})"},
    };
    for (auto const& c : cases) {
        std::string const reply = run(c.name, c.arguments);
        if (c.reply)
            EXPECT_EQ(reply, c.reply) << c.name << " " << c.arguments;
        else
            EXPECT_EQ(reply.find("{\"" + std::string(c.name) + "\":{\"exception\":\""), 0u) << reply;
    }
    EXPECT_TRUE(m_targets->m_calls.empty());
    LogCapture log;
    EXPECT_EQ(run("group-lists", "[]"), "<unknown>");
    EXPECT_TRUE(log.contains("Unknown non-standard command - group-lists"));
}

TEST_F(NonStandardCommandsTest, GroupListShowsEveryGroupWithItsAdministratorAndInviteSettings) {
    EXPECT_EQ(run("group-list", "[]"), R"({"group-list":{}})");
    std::uint32_t const a = makeGroup("Team \"A\"", true, false);
    std::uint32_t const b = makeGroup("Band", false, true);
    auto const ga = db().getGroup(a);
    auto const gb = db().getGroup(b);
    EXPECT_EQ(run("group-list", "[]"),
              "{\"group-list\":{\"" + std::to_string(a) + "\":{\"name\":\"" + "Team \\\"A\\\"" + "\",\"groupUri\":\"" +
                  ga->uri + "\",\"uniqueName\":" + jsonText(ga->uniqueName) +
                  ",\"description\":\"about Team \\\"A\\\"\",\"admin\":\"true\",\"allowNonAdminToInvite\":\"false\"},"
                  "\"" +
                  std::to_string(b) + "\":{\"name\":\"Band\",\"groupUri\":\"" + gb->uri + "\",\"uniqueName\":\"" +
                  gb->uniqueName +
                  "\",\"description\":\"about Band\",\"admin\":\"false\",\"allowNonAdminToInvite\":\"true\"}}}");
}

TEST_F(NonStandardCommandsTest, GroupAddAndDeleteGoToTheGroupManager) {
    EXPECT_EQ(run("group-add", R"(["N","D"])"), R"({"group-add":{"result":"failed"}})");
    m_targets->m_created = makeGroup("N", true, false);
    EXPECT_EQ(run("group-add", R"(["N","D"])"),
              R"({"group-add":{"result":"success","group-id":")" + std::to_string(m_targets->m_created) + "\"}}");
    std::string const id = std::to_string(m_targets->m_created);
    EXPECT_EQ(run("group-delete", "[\"" + id + "\"]"), R"({"group-delete":{"result":"success"}})");
    m_targets->m_result = false;
    EXPECT_EQ(run("group-delete", "[\"" + id + "\"]"), R"({"group-delete":{"result":"failed"}})");
    EXPECT_EQ(m_targets->m_calls, (std::vector<std::string>{"createGroup N|D", "createGroup N|D", "deleteGroup " + id,
                                                            "deleteGroup " + id}));
}

TEST_F(NonStandardCommandsTest, MembersAreListedWithTheirContactNamesAndAddedWithAZeroPinForBadText) {
    std::uint32_t const id = makeGroup("T", false, false, {{"1234abcd", "Pat"}, {"0badf00d", "Lee"}});
    std::string const arg = "[\"" + std::to_string(id) + "\"]";
    LogCapture log;
    EXPECT_EQ(run("member-list", arg),
              R"({"member-list":{"0badf00d":{"uri":"tuqpim://groupContact/0BADF00D","name":"Lee"},)"
              R"("1234abcd":{"uri":"tuqpim://groupContact/1234ABCD","name":"Pat"}}})");
    EXPECT_TRUE(log.contains("Looking for pin=1234abcd"));
    EXPECT_EQ(run("member-list", R"(["77"])"), R"({"member-list":{"result":"bad GroupID"}})");
    EXPECT_EQ(run("member-add", "[\"" + std::to_string(id) + R"(","123456789","Kim"])"),
              R"({"member-add":{"result":"success"}})");
    EXPECT_EQ(m_targets->m_calls, std::vector<std::string>{"addGroupMember " + std::to_string(id) + " 00000000 Kim"});
}

TEST_F(NonStandardCommandsTest, ChatsAndMessages) {
    std::uint32_t const id = makeGroup("T", true, false);
    std::string const g = std::to_string(id);
    m_targets->m_chats[id] = {{"General", "tuqpim://conversation/" + g + "/General"}, {"x\"y", "u2"}};
    EXPECT_EQ(run("conv-list", "[\"" + g + "\"]"),
              R"({"conv-list":{"General":"tuqpim://conversation/)" + g + R"(/General","x\"y":"u2"}})");
    EXPECT_EQ(run("conv-add", "[\"" + g + R"(","Plans"])"), R"({"conv-add":{"result":"success"}})");
    EXPECT_EQ(run("conv-edit", "[\"" + g + R"(","Nope","Forever"])"),
              R"({"conv-edit":{"error":"conversation not found"}})");
    EXPECT_EQ(run("conv-edit", "[\"" + g + R"(","General","no such name"])"), R"({"conv-edit":{"result":"success"}})");
    EXPECT_EQ(run("msg-add", "[\"" + g + R"(","Nope","t",""])"), R"({"msg-add":{"error":"conversation not found"}})");
    EXPECT_EQ(run("msg-add", "[\"" + g + R"(","General","hi",""])"), R"({"msg-add":{"result":"success"}})");
    EXPECT_EQ(run("msg-add", "[\"" + g + R"(","General","yo","1234ABCD"])"), R"({"msg-add":{"result":"success"}})");
    m_targets->m_result = false;
    EXPECT_EQ(run("msg-add", "[\"" + g + R"(","General","z","zz"])"), R"({"msg-add":{"result":"failure"}})");
    EXPECT_EQ(m_targets->m_calls, (std::vector<std::string>{
                                      "startConversation tuqpim://group/" + g + " Plans", "keep " + g + " General 7",
                                      "store " + g + " General " + std::to_string(0x18c0ffee123) + " 2a3b4c5d hi out",
                                      "store " + g + " General " + std::to_string(0x18c0ffee123) + " 1234abcd yo in",
                                      "store " + g + " General " + std::to_string(0x18c0ffee123) + " 00000000 z in"}));
    m_targets->m_messages = {{0x18c0ffee123, Pin("1234abcd"), "yo", true}, {255, Pin("2a3b4c5d"), "a\nb", false}};
    EXPECT_EQ(run("msg-list", "[\"" + g + R"(","General"])"),
              R"({"msg-list":{"18c0ffee123/1234abcd":{"sender":"tuqpim://groupContact/1234ABCD","msg":"yo"},)"
              R"("ff/2a3b4c5d":{"sender":"tuqpim://groupContact/2A3B4C5D","msg":"a\nb"}}})");
}

TEST_F(NonStandardCommandsTest, TablesAreNamedAndDumped) {
    std::uint32_t const id = makeGroup("T", true, false);
    std::string const g = std::to_string(id);
    std::string const tables = run("tables", "[\"" + g + "\"]");
    EXPECT_EQ(tables.find(R"({"tables":{"names":[)"), 0u) << tables;
    EXPECT_NE(tables.find("\"~Admin\""), std::string::npos) << tables;
    EXPECT_EQ(run("table", "[\"" + g + R"(","NoSuchTable"])"), R"({"table":{"result":"table not found"}})");
    std::string const admin = run("table", "[\"" + g + R"(","~Admin"])");
    EXPECT_EQ(admin.find(R"({"table":{"records":["Record()"), 0u) << admin;
    EXPECT_NE(admin.find(".Admin-2a3b4c5d"), std::string::npos) << admin;
    EXPECT_EQ(run("tables", R"(["55"])"), R"({"tables":{"result":"bad GroupID"}})");
}

// Paths are canonicalised first and must lie inside the data directory.
TEST_F(NonStandardCommandsTest, SharePicTakesOnlyPathsUnderTheDataDirectory) {
    std::uint32_t const id = makeGroup("T", true, false);
    std::string const g = std::to_string(id);
    std::string const inside = m_dir.file("data/photos/p.jpg");
    std::ofstream(inside) << "x";
    std::ofstream(m_dir.file("outside.jpg")) << "x";
    boost::filesystem::create_symlink(m_dir.file("outside.jpg"), m_dir.file("data/photos/link.jpg"));
    std::string const canonicalInside = boost::filesystem::canonical(inside).string();
    struct Case {
        std::string path;
        char const* reply;
    } const cases[] = {
        {m_dir.file("data/photos/../photos/./p.jpg"), R"({"share-pic":{"result":"success"}})"},
        {m_dir.file("data/photos/../../outside.jpg"), nullptr},
        {m_dir.file("data/photos/link.jpg"), nullptr},
        {m_dir.file("data"), nullptr},
        {"/etc/passwd", nullptr},
        {m_dir.file("data/photos/missing.jpg"), nullptr},
    };
    for (auto const& c : cases) {
        std::string const reply = run("share-pic", "[\"" + g + "\",\"" + c.path + "\",\"cap\"]");
        if (c.reply)
            EXPECT_EQ(reply, c.reply) << c.path;
        else
            EXPECT_EQ(reply.find(R"({"share-pic":{"exception":")"), 0u) << c.path << " " << reply;
    }
    EXPECT_EQ(m_targets->m_calls, std::vector<std::string>{"share " + canonicalInside + " cap " + g});
}

// Without the fakes the managers come from the root component; those that are not part of the
// service give a clear error reply.
TEST(NonStandardCommandsCoreTest, AbsentManagersAnswerWithAnError) {
    class NoManagers : public core::Core {
    } core;
    device::PpsServer::CommandHandler handler;
    device::NonStandardCommands commands(core, handler, "2a3b4c5d", "/tmp", orv::io::Clock());
    struct Case {
        char const* name;
        char const* arguments;
        char const* manager;
    } const cases[] = {
        {"group-add", R"(["n","d"])", "GroupManager"},          {"conv-list", R"(["1"])", "ChatManager"},
        {"conv-edit", R"(["1","c","Forever"])", "ChatManager"}, {"msg-list", R"(["1","c"])", "ChatManager"},
        {"msg-add", R"(["1","c","t",""])", "ChatManager"},      {"group-list", "[]", "DatabaseManager"},
    };
    for (auto const& c : cases) {
        std::string reply;
        ASSERT_TRUE(handler(c.name, orv::json::parser::Value::parse(c.arguments), reply));
        EXPECT_EQ(reply, "{\"" + std::string(c.name) + "\":{\"exception\":\"TUQ::core::Core: " + c.manager +
                             " is not part of this build\"}}");
    }
}

}  // namespace
}  // namespace tuq::test
