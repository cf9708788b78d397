#include "platform/slog/SlogCapture.h"
#include "runtime/os/OpenFile.h"
#include "runtime/os/Permissions.h"
#include "runtime/os/SavedCwd.h"
#include "runtime/os/ScopedTimer.h"
#include "runtime/os/Unlinker.h"
#include "runtime/os/exceptions.h"
#include "runtime/os/files.h"
#include "runtime/os/users.h"
#include "runtime/os/writeAll.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

class OsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char dirTemplate[] = "/tmp/ostest-XXXXXX";
        ASSERT_TRUE(mkdtemp(dirTemplate));
        m_dir = dirTemplate;
    }
    void TearDown() override {
        chmod(m_dir.c_str(), 0700);
        std::system(("rm -rf " + m_dir).c_str());
    }
    std::string file(std::string const& name, std::string const& content) {
        std::string path = m_dir + "/" + name;
        std::ofstream(path) << content;
        return path;
    }
    std::string m_dir;
};

TEST_F(OsTest, ReadExactlyShortReadLeavesTheStringUnchanged) {
    auto f = orv::os::open(file("six", "abcdef"), O_RDONLY);
    std::string out = "keep";
    EXPECT_FALSE(orv::os::readExactly(f, out, 10));
    EXPECT_EQ(out, "keep");
}

TEST_F(OsTest, ReadAllFromCurrentPositionAndAtEnd) {
    auto f = orv::os::open(file("text", "hello world"), O_RDONLY);
    ASSERT_EQ(lseek(f.fd(), 6, SEEK_SET), 6);
    std::string out;
    EXPECT_TRUE(orv::os::readAll(f, out));
    EXPECT_EQ(out, "world");
    EXPECT_TRUE(orv::os::readAll(f, out));
    EXPECT_EQ(out, "world");
}

TEST_F(OsTest, ReadFileOfMissingFileSetsErrno) {
    std::string out;
    errno = 0;
    EXPECT_FALSE(orv::os::readFile(m_dir + "/none", out));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_THROW(orv::os::open(m_dir + "/none", O_RDONLY), orv::os::system_error);
}

// More than a pipe holds, so the writes come back short while a reader drains the other end.
TEST(WriteAllTest, WritesEveryByteThroughShortWrites) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::string const bytes(1 << 20, 'x');
    std::string read;
    std::thread reader([&] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) read.append(buffer, std::size_t(n));
    });
    EXPECT_TRUE(orv::os::writeAll(fds[1], bytes));
    ::close(fds[1]);
    reader.join();
    ::close(fds[0]);
    EXPECT_EQ(read, bytes);
}

TEST_F(OsTest, WriteAllFailsWithErrnoOnADescriptorOpenForReading) {
    auto f = orv::os::open(file("text", "hello"), O_RDONLY);
    errno = 0;
    EXPECT_FALSE(orv::os::writeAll(f.fd(), "more", 4));
    EXPECT_EQ(errno, EBADF);
}

TEST_F(OsTest, UsersAndGroupsByNameOrNumber) {
    EXPECT_EQ(orv::os::getUidByName("0"), 0u);
    EXPECT_EQ(orv::os::getUidByName("root"), 0u);
    EXPECT_EQ(orv::os::getGidByName("4294967295"), 4294967295u);
    EXPECT_THROW(orv::os::getUidByName(""), orv::os::no_such_user);
    EXPECT_THROW(orv::os::getUidByName("99999999999999999999"), orv::os::no_such_user);
    EXPECT_THROW(orv::os::getGidByName("no-such-group-here"), orv::os::no_such_group);
    std::vector<gid_t> groups;
    orv::os::getGroups(groups);
}

TEST_F(OsTest, PermissionsWithoutOwnerOnlyChangeTheMode) {
    std::string path = file("mode", "x");
    zel::slog::SlogCapture capture;
    orv::os::Permissions keep(0640, UINT32_MAX, UINT32_MAX);
    EXPECT_TRUE(keep.applyToPath(path));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_FALSE(capture.contains("chown"));
    EXPECT_TRUE(capture.contains("orv::os::chmod(\"" + path + "\", 0640)"));
    orv::os::Permissions owner(0600, "0", "0");
    EXPECT_TRUE(owner.apply(orv::os::open(path, O_RDONLY)));
    EXPECT_TRUE(capture.contains(", 0, 0)"));
    std::ostringstream printed;
    printed << owner;
    EXPECT_EQ(printed.str(), "orv::os::Permissions[uid=0 gid=0 mode=600]");
    EXPECT_FALSE(orv::os::chmod(boost::filesystem::path(m_dir + "/none"), 0600));
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(OsTest, UnlinkerRemovesAndStaysQuietWhenGone) {
    std::string path = file("victim", "x");
    zel::slog::SlogCapture capture;
    { orv::os::Unlinker u(path); }
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    { orv::os::Unlinker u(path); }
    {
        orv::os::Unlinker u(file("kept", "x"));
        u.release();
    }
    EXPECT_EQ(access((m_dir + "/kept").c_str(), F_OK), 0);
    EXPECT_TRUE(capture.records().empty());
    { orv::os::Unlinker u(path, true); }
    EXPECT_TRUE(capture.contains("orv::os::Unlinker: Can't unlink file=\"" + path + "\": "));
}

TEST_F(OsTest, SavedCwdRestoresTheDirectory) {
    char before[4096];
    ASSERT_TRUE(getcwd(before, sizeof before));
    {
        orv::os::SavedCwd saved(m_dir);
        char now[4096];
        ASSERT_TRUE(getcwd(now, sizeof now));
        EXPECT_EQ(std::string(now), m_dir);
        EXPECT_FALSE(saved.chdir(m_dir + "/none"));
    }
    char after[4096];
    ASSERT_TRUE(getcwd(after, sizeof after));
    EXPECT_STREQ(after, before);
    EXPECT_THROW(orv::os::SavedCwd(m_dir + "/none"), orv::os::system_error);
}

TEST(ScopedTimerTest, ElapsedMilliseconds) {
    struct Case {
        std::uint32_t s0;
        std::int32_t n0;
        std::uint32_t s1;
        std::int32_t n1;
        std::int64_t ms;
    } cases[] = {{10, 0, 10, 75000000, 75},
                 {10, 0, 10, 74999999, 74},
                 {10, 990000000, 11, 65000000, 75},
                 {10, 500000000, 12, 400000000, 1900}};
    for (auto const& c : cases) EXPECT_EQ(orv::os::elapsedMilliseconds(c.s0, c.n0, c.s1, c.n1), c.ms);
}

TEST(ScopedTimerTest, LogsSlowOperationsAndKeepsErrno) {
    zel::slog::SlogCapture capture;
    int saved = orv::os::ScopedTimer::st_loggingThreshold;
    orv::os::ScopedTimer::st_loggingThreshold = 0;
    {
        orv::os::ScopedTimer timer("read");
        errno = EAGAIN;
    }
    EXPECT_EQ(errno, EAGAIN);
    EXPECT_TRUE(capture.contains("orv::os::ScopedTimer[read]: Elapsed time 0 >= 0 ms"));
    orv::os::ScopedTimer::st_loggingThreshold = 1000;
    capture.clear();
    { orv::os::ScopedTimer timer("read"); }
    EXPECT_TRUE(capture.records().empty());
    orv::os::ScopedTimer::st_loggingThreshold = saved;
}

TEST(LocaleTest, CheckDefaultLocale) {
    struct Case {
        char const* lang;
        bool ok;
    } cases[] = {{nullptr, true}, {"C", true}, {"POSIX", true}, {"en_US", false}, {"C.UTF-8", false}};
    char const* original = std::getenv("LANG");
    std::string keep = original ? original : "";
    for (auto const& c : cases) {
        if (c.lang)
            setenv("LANG", c.lang, 1);
        else
            unsetenv("LANG");
        EXPECT_EQ(orv::os::checkDefaultLocale(), c.ok) << (c.lang ? c.lang : "unset");
        if (!c.lang) {
            EXPECT_STREQ(std::getenv("LANG"), "C");
        }
    }
    if (original) setenv("LANG", keep.c_str(), 1);
}

}  // namespace
