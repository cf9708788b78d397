#include "pavcore/core/data/ContactUriByEcoId.h"
#include "pavcore/core/data/IgnoreUser.h"
#include "pavcore/core/data/PinToUser.h"
#include "pavcore/core/data/PlatformContact.h"
#include "pavcore/core/data/PlatformDisabledUser.h"
#include "pavcore/core/data/PlatformIgnoredUser.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/tests/StoreFixture.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/exceptions.h"

#include <sstream>

namespace pav::test {
namespace {

using orv::json::parser::Object;

using UserListsTest = StoreFixture;

TEST_F(UserListsTest, pinToUserMapLeavesOutTheLocalUser) {
    long long const id = addUser("null", {"00000001", "00000002"});
    std::vector<std::unique_ptr<data::PinToUser>> entries;
    ASSERT_TRUE(data::PinToUser::loadAll(database(), entries));
    ASSERT_EQ(entries.size(), 2u);
    std::string const uri = "pavpim://user/id/" + std::to_string(id);
    EXPECT_EQ(json(*entries[0]), "{\"pin\":\"00000001\",\"userUri\":\"" + uri + "\"}");
    std::ostringstream printed;
    printed << *entries[1];
    EXPECT_EQ(printed.str(), "pav::data::PinToUser[pin=00000002, userUri=" + uri + "]");
}

TEST_F(UserListsTest, pinToUserRequest) {
    long long const id = addUser("null", {"0000abcd"});
    data::PinToUser entry(database(), Object("{\"pin\":\"ABCD\"}"));
    EXPECT_EQ(entry.pin, orv::pin::Pin("0000abcd"));
    EXPECT_EQ(entry.userUri, data::Uri(data::Uri::Type::User, id));
    EXPECT_THROW(data::PinToUser(database(), Object("{\"pin\":\"0000ffff\"}")), data::not_found);
    try {
        data::PinToUser(database(), Object("{\"pin\":\"xyz\"}"));
        FAIL();
    } catch (orv::json::parser::exception const& e) {
        EXPECT_EQ(
            std::string(e.what()).rfind("orv::json::parser::exception: Error retrieving User URI by PIN; reason: ", 0),
            0u);
    }
    EXPECT_THROW(data::PinToUser(database(), Object("{\"pin\":5}")), orv::json::parser::exception);
}

TEST_F(UserListsTest, unignore) {
    long long const lonely = addUser("null", {"00000001"});
    long long const participant = addUser("null", {"00000002"});
    exec("update Users set IsIgnored = 1 where UserId in (" + std::to_string(lonely) + ", " +
         std::to_string(participant) + ")");
    exec(
        "insert into Invitations (UserId, Cookie, Direction, Status, InviteMethod, Subject, Greeting, Timestamp, "
        "DisplayName, SecurityQuestion, IsRead) values (" +
        std::to_string(participant) + ", 1, 0, 1, 1, '', '', 0, '', '', 1)");
    std::vector<std::unique_ptr<data::IgnoreUser>> ignored;
    ASSERT_TRUE(data::IgnoreUser::loadAll(database(), ignored));
    EXPECT_EQ(ignored.size(), 2u);
    EXPECT_EQ(json(*ignored[0]), "{\"uri\":\"pavpim://user/id/" + std::to_string(lonely) + "\"}");

    bool removed = false;
    EXPECT_TRUE(data::IgnoreUser::unignore(database(), lonely, removed));
    EXPECT_TRUE(removed);
    EXPECT_EQ(count("Users", "UserId = " + std::to_string(lonely)), 0);
    EXPECT_TRUE(data::IgnoreUser::unignore(database(), participant, removed));
    EXPECT_FALSE(removed);
    EXPECT_EQ(count("Users", "IsIgnored = 1"), 0);
    EXPECT_TRUE(data::IgnoreUser::unignore(database(), 4242, removed));
    EXPECT_TRUE(removed);
}

TEST_F(UserListsTest, platformLists) {
    long long const id = addUser("null", {"00000001"});
    addContact(id);
    exec("update Contacts set IsPlatformEnabled = 0");
    data::PlatformIgnoredUser blocked(database(), id);
    data::PlatformIgnoredUser again(database(), id);
    EXPECT_EQ(json(blocked), json(again));
    data::PlatformIgnoredUser(database(), 999);
    std::vector<std::unique_ptr<data::PlatformDisabledUser>> disabled;
    std::vector<std::unique_ptr<data::PlatformIgnoredUser>> ignored;
    ASSERT_TRUE(data::PlatformDisabledUser::loadAll(database(), disabled));
    ASSERT_TRUE(data::PlatformIgnoredUser::loadAll(database(), ignored));
    ASSERT_EQ(disabled.size(), 1u);
    ASSERT_EQ(ignored.size(), 1u);
    EXPECT_EQ(json(*disabled[0]), json(*ignored[0]));
}

TEST_F(UserListsTest, platformContactOfAnApplication) {
    long long const id = addUser("null", {"00000001"});
    long long const contact = addContact(id);
    exec("update Users set DisplayName = 'Dee' where UserId = " + std::to_string(id));
    exec("insert into Apps (AppId, Pcid, Name, Vendor, IsDownloadInvitationIgnored) values (1, 77, 'a', 'v', 0)");
    exec("insert into ContactApps (ContactId, AppId, AppVersion, Ppid, Handle, Read) values (" +
         std::to_string(contact) + ", 1, '1.0', 'pp', 'hd', 0)");
    std::vector<std::unique_ptr<data::PlatformContact::PlatformUser>> users;
    ASSERT_TRUE(data::PlatformContact::loadAll(database(), 77, users));
    ASSERT_EQ(users.size(), 1u);
    std::string const uri = "pavpim://user/id/" + std::to_string(id);
    EXPECT_EQ(json(*users[0]), "{\"userId\":\"" + uri + "\"}");
    ASSERT_TRUE(data::PlatformContact::loadAll(database(), 78, users));
    EXPECT_TRUE(users.empty());

    data::PlatformContact platform(database(), data::Uri(data::Uri::Type::User, id), 77);
    EXPECT_EQ(json(platform), "{\"userId\":\"" + uri +
                                  "\",\"ppid\":\"pp\",\"appVersion\":\"1.0\",\"handle\":\"hd\",\"platformVersion\":0,"
                                  "\"displayName\":\"Dee\",\"personalMessage\":\"\",\"currentStatus\":\"\","
                                  "\"showBusy\":false,\"avatarId\":\"\",\"avatarMimeType\":\"\"}");
    EXPECT_THROW(data::PlatformContact(database(), data::Uri(data::Uri::Type::User, id), 78), data::not_found);
}

TEST_F(UserListsTest, contactByAccountId) {
    long long const contactUser = addUser("null", {"00000001"}, "'eco-c'");
    addContact(contactUser);
    addUser("null", {"00000002"}, "'eco-u'");
    data::ContactUriByEcoId element(database(), Object("{\"ecoId\":\"eco-c\"}"));
    EXPECT_EQ(json(element), "{\"ecoId\":\"eco-c\",\"uri\":\"pavpim://user/id/" + std::to_string(contactUser) + "\"}");
    try {
        data::ContactUriByEcoId(database(), Object("{\"ecoId\":\"eco-u\"}"));
        FAIL();
    } catch (data::not_found const& e) {
        EXPECT_STREQ(e.what(), "pav::data::not_found: Contact not found for the given EcoId");
    }
    EXPECT_THROW(data::ContactUriByEcoId(database(), Object("{\"ecoId\":12}")), orv::json::parser::exception);
}

}  // namespace
}  // namespace pav::test
