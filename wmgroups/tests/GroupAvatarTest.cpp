// Custom group avatars between two simulated phones: a JPEG made here becomes the group's square
// avatar file and ".Icon" record on A, B writes the same bytes into its own avatar file, a built-in
// icon removes both again; a picture the image helper refuses changes nothing.
#include "runtime/io/AsyncLoop.h"
#include "runtime/json/parser/Array.h"
#include "testing/LoopRunner.h"
#include "testing/Pictures.h"
#include "wmgroups/tests/GroupPhone.h"
#include "wmgroups/tests/LogCapture.h"
#include "wmgroups/utils/file.h"
#include "wmgroups/utils/paths.h"

#include <sys/stat.h>

#include <boost/algorithm/string/predicate.hpp>
#include <boost/filesystem/operations.hpp>

namespace tuq::test {
namespace {

namespace Names = database::GroupTableName;

class GroupAvatarTest : public ::testing::Test {
protected:
    void SetUp() override {
        a.request(R"({"groupCreateNew":{"name":"Team","description":"about","cookie":"c1"}})");
        std::vector<std::uint32_t> ids;
        a.m_database->readGroupIds(ids);
        ASSERT_EQ(1u, ids.size());
        m_groupA = ids[0];
        m_groupB = a.addMember(b, m_groupA);
        ASSERT_NE(0u, m_groupB);
        settle();
    }
    void settle() { EXPECT_EQ("", m_air.settle(m_loop)); }
    std::string jpeg(std::string const& name, int width, int height) {
        std::string const path = m_dir.file(name);
        pav::testing::writeBytes(
            path, pav::testing::encodePicture(pav::testing::makePicture(width, height, true), "jpeg", 95));
        return path;
    }
    void changeIcon(std::string const& icon, std::string const& customIcon) {
        a.request(R"({"requestListChange":{"type":"group","elements":[{"uri":")" + data::Group::makeUri(m_groupA) +
                  R"(","icon":")" + icon + R"(","customIcon":")" + customIcon +
                  R"(","showThisGroupsChatMessagesInTheMessageApp":false,"ignoreUpdatesForThisGroup":false,)"
                  R"("allowNonAdminToInvite":false,"description":"about"}]}})");
    }
    static std::string customPath(GroupPhone& phone, std::uint32_t groupId) {
        return phone.m_groups->getGroup(groupId)->getCustomGroupIconPath();
    }
    static std::vector<std::uint8_t> icon(GroupPhone& phone, std::uint32_t groupId) {
        auto const record = phone.record(groupId, Names::Admin, ".Icon");
        return record && record->getByteArray() ? *record->getByteArray() : std::vector<std::uint8_t>();
    }
    static std::string bytesOf(std::string const& path) { return pav::testing::readBytes(path); }
    // The avatar files in a phone's folder of the group.
    static std::vector<std::string> avatarFiles(GroupPhone& phone, std::uint32_t groupId) {
        std::vector<std::string> names;
        boost::system::error_code error;
        for (boost::filesystem::directory_iterator it(phone.m_dir.file("pictures/" + std::to_string(groupId)), error),
             end;
             !error && it != end; it.increment(error))
            if (boost::starts_with(it->path().filename().string(), "group_avatar"))
                names.push_back(it->path().string());
        return names;
    }

    pav::testing::TempDir m_dir;
    orv::io::AsyncLoop m_loop;
    orv::db::Sqlite3 m_library;
    Air m_air;
    GroupPhone a{m_air, m_library, m_loop, "0a0a0a0a", "Alice", 11};
    GroupPhone b{m_air, m_library, m_loop, "0b0b0b0b", "Bob", 22};
    std::uint32_t m_groupA = 0;
    std::uint32_t m_groupB = 0;
};

TEST_F(GroupAvatarTest, ACustomAvatarReachesTheMembersAndABuiltInIconRemovesIt) {
    changeIcon("", jpeg("chosen.jpg", 1200, 800));
    std::string const path = customPath(a, m_groupA);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ((std::vector<std::string>{path}), avatarFiles(a, m_groupA));
    // A square picture within the avatar limits, readable by libjpeg.
    std::string const avatar = bytesOf(path);
    pav::testing::Decoded decoded;
    ASSERT_TRUE(pav::testing::decodeJpeg(avatar, decoded));
    EXPECT_EQ(decoded.width, decoded.height);
    EXPECT_LE(decoded.width, 341);
    EXPECT_GT(decoded.width, 0);
    EXPECT_LE(avatar.size(), 40960u);
    std::vector<std::uint8_t> const icons = icon(a, m_groupA);
    EXPECT_EQ(avatar, std::string(icons.begin(), icons.end()));

    settle();
    std::string const pathB = customPath(b, m_groupB);
    ASSERT_FALSE(pathB.empty());
    EXPECT_EQ(avatar, bytesOf(pathB));
    struct stat info {};
    ASSERT_EQ(0, ::stat(pathB.c_str(), &info));
    EXPECT_EQ(0640u, info.st_mode & 0777);

    // A built-in icon: the avatar files go on both phones, ".Icon" holds the index.
    changeIcon("3", "");
    settle();
    EXPECT_EQ("", customPath(a, m_groupA));
    EXPECT_TRUE(avatarFiles(a, m_groupA).empty());
    EXPECT_EQ((std::vector<std::uint8_t>{3}), icon(a, m_groupA));
    EXPECT_EQ("", customPath(b, m_groupB));
    EXPECT_TRUE(avatarFiles(b, m_groupB).empty());
    EXPECT_EQ((std::vector<std::uint8_t>{3}), icon(b, m_groupB));
}

TEST_F(GroupAvatarTest, APictureTheHelperRefusesKeepsTheAvatarThereWas) {
    changeIcon("", jpeg("first.jpg", 640, 480));
    std::string const before = customPath(a, m_groupA);
    ASSERT_FALSE(before.empty());
    std::vector<std::uint8_t> const iconBefore = icon(a, m_groupA);
    settle();
    pav::testing::writeBytes(m_dir.file("notes.jpg"), "not a picture at all");
    struct Case {
        std::string source;
        std::string logged;
    } const cases[] = {
        {m_dir.file("notes.jpg"), "Could not process the custom avatar for the group. Skipping change..."},
        {m_dir.file("missing.jpg"), "::createCustomGroupAvatar: Caught img_error exception: "},
    };
    for (auto const& c : cases) {
        LogCapture log;
        changeIcon("", c.source);
        EXPECT_TRUE(log.contains(c.logged)) << c.source;
        EXPECT_EQ(before, customPath(a, m_groupA)) << c.source;
        EXPECT_EQ(iconBefore, icon(a, m_groupA)) << c.source;
        EXPECT_EQ((std::vector<std::string>{before}), avatarFiles(a, m_groupA)) << c.source;
    }
    settle();
    // B keeps the avatar it had.
    EXPECT_EQ(iconBefore, icon(b, m_groupB));
    EXPECT_EQ(bytesOf(before), bytesOf(customPath(b, m_groupB)));
}

TEST_F(GroupAvatarTest, AGroupMadeWithACustomAvatarStoresItAsItsIcon) {
    a.request(R"({"groupCreateNew":{"name":"Club","description":"d","customIcon":")" + jpeg("club.jpg", 500, 700) +
              R"(","cookie":"c2"}})");
    std::vector<std::uint32_t> ids;
    a.m_database->readGroupIds(ids);
    ASSERT_EQ(2u, ids.size());
    std::string const path = customPath(a, ids.back());
    ASSERT_FALSE(path.empty());
    std::vector<std::uint8_t> const icons = icon(a, ids.back());
    EXPECT_EQ(bytesOf(path), std::string(icons.begin(), icons.end()));
    pav::testing::Decoded decoded;
    EXPECT_TRUE(pav::testing::decodeJpeg(bytesOf(path), decoded));
    EXPECT_EQ(decoded.width, decoded.height);
}

// A member's changed avatar reaches the other phone's UI with the time of the file written there.
TEST_F(GroupAvatarTest, AMembersNewAvatarCarriesItsFileTime) {
    using Json = orv::json::parser::Value;
    a.m_profile.m_avatarFile = jpeg("me.jpg", 400, 400);
    ASSERT_TRUE(a.m_contacts->updateProfile(0x10));
    settle();
    std::string const path = utils::paths::avatarPath(
        b.m_dir.file("avatars"), orv::os::Permissions(0700, UINT32_MAX, UINT32_MAX), a.pin(), false);
    ASSERT_TRUE(boost::filesystem::exists(path));
    // The first avatar is a new record: the contact goes without a time.
    Json first = Json::parse(elementsOf(b.m_ui, "listChange", "groupContact"));
    ASSERT_EQ(1u, first.asArray().size());
    EXPECT_EQ(first.asArray()[0].asObject().find("avatarTimestamp"), first.asArray()[0].asObject().end());

    b.m_ui.clear();
    a.m_profile.m_avatarFile = jpeg("me2.jpg", 300, 500);
    ASSERT_TRUE(a.m_contacts->updateProfile(0x10));
    settle();
    Json const changed = Json::parse(elementsOf(b.m_ui, "listChange", "groupContact"));
    ASSERT_EQ(1u, changed.asArray().size());
    auto const& contact = changed.asArray()[0].asObject();
    EXPECT_EQ("tuqpim://groupContact/0A0A0A0A", contact.get("uri").asString());
    EXPECT_EQ(std::to_string(std::uint64_t(boost::filesystem::last_write_time(path)) * 1000),
              contact.get("avatarTimestamp").asString());
}

}  // namespace
}  // namespace tuq::test
