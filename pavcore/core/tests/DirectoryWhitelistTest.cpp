#include "pavcore/core/core/DirectoryWhitelist.h"

#include "pavcore/core/core/exceptions.h"
#include "runtime/os/exceptions.h"
#include "testing/LogCapture.h"
#include "testing/Pictures.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <boost/filesystem/operations.hpp>

namespace {

using pav::core::DirectoryWhitelist;
namespace fs = boost::filesystem;

TEST(DirectoryWhitelistTest, MatchesPathsBelowItsEntries) {
    DirectoryWhitelist whitelist(
        {"/accounts/1000/shared/downloads/", "/accounts/1000/shared/!", "/accounts/1000/removable/"});
    struct Case {
        char const* path;
        bool allowed;
        char const* prefix;  // rules when not null
        char const* link;
        char const* relative;
    } const cases[] = {
        {"/accounts/1000/shared/photos/a.jpg", true, "/accounts/1000/shared", "photos", "a.jpg"},
        {"/accounts/1000/shared/photos/x/y/a.jpg", true, "/accounts/1000/shared", "photos", "x/y/a.jpg"},
        {"/accounts/1000/shared/a.jpg", true, nullptr, nullptr, nullptr},
        {"/accounts/1000/shared/downloads/a/b.txt", true, nullptr, nullptr, nullptr},
        {"/accounts/1000/removable/sdcard/x/y.png", true, nullptr, nullptr, nullptr},
        {"/accounts/1000/shared/./a.jpg", true, "/accounts/1000/shared", ".", "a.jpg"},
        {"/accounts/1000/shared", false, nullptr, nullptr, nullptr},
        {"/accounts/1000/shared/", false, nullptr, nullptr, nullptr},
        {"/accounts/1000/shared/photos/../../../etc/passwd", false, nullptr, nullptr, nullptr},
        {"/accounts/1000/Shared/a.jpg", false, nullptr, nullptr, nullptr},
        {"/accounts/1000/sharedx/a.jpg", false, nullptr, nullptr, nullptr},
        {"accounts/1000/shared/a.jpg", false, nullptr, nullptr, nullptr},
        {"", false, nullptr, nullptr, nullptr},
        {"/", false, nullptr, nullptr, nullptr},
        {"/etc/passwd", false, nullptr, nullptr, nullptr},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.path);
        boost::optional<DirectoryWhitelist::SymlinkRules> rules;
        rules = DirectoryWhitelist::SymlinkRules{};
        EXPECT_EQ(c.allowed, whitelist.isWhitelisted(c.path, rules));
        ASSERT_EQ(c.prefix != nullptr, bool(rules));
        if (!rules) continue;
        EXPECT_EQ(c.prefix, rules->prefixDir.string());
        EXPECT_EQ(c.link, rules->allowedSymlink.string());
        EXPECT_EQ(c.relative, rules->relativePath.string());
    }
}

TEST(DirectoryWhitelistTest, LogsRefusalsWithoutThePath) {
    pav::testing::LogCapture log;
    DirectoryWhitelist whitelist({"/a/"});
    boost::optional<DirectoryWhitelist::SymlinkRules> rules;
    EXPECT_FALSE(whitelist.isWhitelisted("/a/../secret.txt", rules));
    EXPECT_TRUE(log.contains("pav::core::DirectoryWhitelist: Path contains illegal component=\"..\""));
    EXPECT_FALSE(whitelist.isWhitelisted("/b/secret.txt", rules));
    EXPECT_TRUE(log.contains("pav::core::DirectoryWhitelist: Path is not in a whitelisted directory"));
    EXPECT_FALSE(whitelist.isWhitelisted("relative/secret.txt", rules));
    EXPECT_TRUE(log.contains("pav::core::DirectoryWhitelist: Path is not absolute"));
    for (auto const& line : log.lines()) EXPECT_EQ(std::string::npos, line.find("secret")) << line;
}

TEST(DirectoryWhitelistTest, RefusesRelativeEntries) {
    try {
        DirectoryWhitelist({"/ok/", "downloads/"});
        FAIL() << "no init_error";
    } catch (pav::core::init_error const& e) {
        EXPECT_STREQ("pav::core::init_error: Not absolute path: downloads", e.what());
    }
}

class DirectoryWhitelistFiles : public ::testing::Test {
protected:
    DirectoryWhitelistFiles() {
        fs::create_directories(m_dir.path() / "shared");
        fs::create_directories(m_dir.path() / "elsewhere/photos");
        fs::create_directories(m_dir.path() / "plain/sub");
        pav::testing::writeBytes(m_dir.file("elsewhere/photos/a.jpg"), "picture");
        pav::testing::writeBytes(m_dir.file("elsewhere/b.txt"), "other");
        pav::testing::writeBytes(m_dir.file("shared/direct.txt"), "direct");
        pav::testing::writeBytes(m_dir.file("plain/sub/f.txt"), "plain");
        fs::create_symlink(m_dir.path() / "elsewhere/photos", m_dir.path() / "shared/photos");
        fs::create_symlink(m_dir.path() / "elsewhere/b.txt", m_dir.path() / "shared/photos/link.txt");
        fs::create_symlink(m_dir.path() / "elsewhere", m_dir.path() / "plain/linked");
    }

    std::string read(orv::os::OpenFile const& file) {
        std::string bytes;
        EXPECT_TRUE(orv::os::readAll(file, bytes));
        return bytes;
    }
    int refusal(std::string const& path) {
        try {
            m_whitelist.open(path);
        } catch (orv::os::system_error const& e) {
            return e.code();
        }
        return 0;
    }

    pav::testing::TempDir m_dir;
    DirectoryWhitelist m_whitelist{{m_dir.file("shared") + "/!", m_dir.file("plain") + "/"}};
};

// One level of link below a "!" entry is followed; no other link anywhere.
TEST_F(DirectoryWhitelistFiles, FollowsOnlyTheAllowedLink) {
    char before[4096];
    ASSERT_TRUE(::getcwd(before, sizeof before));
    EXPECT_EQ("picture", read(m_whitelist.open(m_dir.file("shared/photos/a.jpg"))));
    EXPECT_EQ("direct", read(m_whitelist.open(m_dir.file("shared/direct.txt"))));
    EXPECT_EQ("plain", read(m_whitelist.open(m_dir.file("plain/sub/f.txt"))));
    EXPECT_EQ(ELOOP, refusal(m_dir.file("shared/photos/link.txt")));
    EXPECT_EQ(ELOOP, refusal(m_dir.file("plain/linked/b.txt")));
    EXPECT_EQ(EACCES, refusal(m_dir.file("elsewhere/b.txt")));
    EXPECT_EQ(ENOENT, refusal(m_dir.file("plain/missing.txt")));
    char after[4096];
    ASSERT_TRUE(::getcwd(after, sizeof after));
    EXPECT_STREQ(before, after);
}

// A link above the whitelisted directory is refused as well.
TEST_F(DirectoryWhitelistFiles, RefusesALinkAboveTheEntry) {
    fs::create_symlink(m_dir.path() / "shared", m_dir.path() / "shared-link");
    DirectoryWhitelist viaLink({m_dir.file("shared-link") + "/!"});
    try {
        viaLink.open(m_dir.file("shared-link/photos/a.jpg"));
        FAIL() << "opened through a link above the entry";
    } catch (orv::os::system_error const& e) {
        EXPECT_EQ(ELOOP, e.code());
    }
}

// Only regular files open; a FIFO is refused at once instead of blocking the service.
TEST_F(DirectoryWhitelistFiles, RefusesWhatIsNoRegularFile) {
    pav::testing::LogCapture log;
    ASSERT_EQ(0, ::mkfifo(m_dir.file("plain/fifo").c_str(), 0600));
    EXPECT_EQ(EACCES, refusal(m_dir.file("plain/fifo")));
    EXPECT_EQ(EACCES, refusal(m_dir.file("plain/sub")));
    EXPECT_TRUE(log.contains(": Source file is not a regular file (st_mode=0x41"));
    EXPECT_TRUE(log.contains("; refusing to open"));
}

TEST_F(DirectoryWhitelistFiles, ChdirEntersTheLinkAndComesBack) {
    char before[4096];
    ASSERT_TRUE(::getcwd(before, sizeof before));
    {
        DirectoryWhitelist::SymlinkRules rules{m_dir.path() / "shared", "photos", "a.jpg"};
        DirectoryWhitelist::SymlinkRules::Chdir inside(rules);
        EXPECT_EQ("picture", pav::testing::readBytes("a.jpg"));
    }
    char after[4096];
    ASSERT_TRUE(::getcwd(after, sizeof after));
    EXPECT_STREQ(before, after);
    DirectoryWhitelist::SymlinkRules missing{m_dir.path() / "shared", "nothing", "a.jpg"};
    EXPECT_THROW(DirectoryWhitelist::SymlinkRules::Chdir{missing}, orv::os::system_error);
    DirectoryWhitelist::SymlinkRules linkedPrefix{m_dir.path() / "plain/linked", "photos", "a.jpg"};
    EXPECT_THROW(DirectoryWhitelist::SymlinkRules::Chdir{linkedPrefix}, orv::os::system_error);
    ASSERT_TRUE(::getcwd(after, sizeof after));
    EXPECT_STREQ(before, after);
}

}  // namespace
