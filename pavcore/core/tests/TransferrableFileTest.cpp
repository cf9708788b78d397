#include "pavcore/core/core/detail/TransferrableFile.h"

#include "runtime/io/TimerTask.h"
#include "runtime/os/OpenFile.h"
#include "runtime/os/Permissions.h"
#include "testing/LogCapture.h"
#include "testing/Pictures.h"
#include "testing/TempDir.h"
#include "testing/Unprivileged.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <boost/filesystem/operations.hpp>
#include <cerrno>
#include <sstream>

namespace {

using pav::core::detail::TransferrableFile;
namespace fs = boost::filesystem;

orv::pin::Pin const somePeer("2a4f00c1");

TEST(TransferrableFileTest, CutsFilesIntoChunks) {
    struct Case {
        std::uint32_t size;
        std::uint16_t count;
        std::uint32_t last;
    } const cases[] = {{0, 1, 0},        {1, 1, 1},         {15360, 1, 15360},        {15361, 2, 1},
                       {40000, 3, 9280}, {30720, 2, 15360}, {251642880, 16383, 15360}};
    for (auto const& c : cases) {
        std::uint16_t count = 0;
        std::uint32_t last = 99;
        TransferrableFile::computeChunks(c.size, count, last);
        EXPECT_EQ(c.count, count) << c.size;
        EXPECT_EQ(c.last, last) << c.size;
    }
}

// A file whose staging path is set, as the derived classes set it.
struct Staged : TransferrableFile {
    Staged(std::int64_t pictureId, std::string const& staging)
        : TransferrableFile(5, 17, pictureId, somePeer, 3, "text/plain") {
        m_stagingPath = staging;
    }
};

TEST(TransferrableFileTest, PrintsItsFields) {
    std::ostringstream plain, picture;
    plain << Staged(0, "");
    picture << Staged(9, "/some/dir/in.Xy12Ab34");
    EXPECT_EQ("pav::core::detail::TransferrableFile[recordId=17 peer=2a4f00c1 fileId=3]", plain.str());
    EXPECT_EQ("pav::core::detail::TransferrableFile[recordId=17 pictureId=9 peer=2a4f00c1 fileId=3 in.Xy12Ab34]",
              picture.str());
}

TEST(TransferrableFileTest, UnlinksItsStagingFileOnceAndWhenDestroyed) {
    pav::testing::TempDir dir;
    pav::testing::LogCapture log;
    pav::testing::writeBytes(dir.file("in.1"), "x");
    Staged none(0, "");
    EXPECT_TRUE(none.unlinkStagingFile());
    EXPECT_TRUE(log.contains(": No staging file to unlink"));
    {
        Staged file(0, dir.file("in.1"));
        EXPECT_TRUE(file.unlinkStagingFile());
        EXPECT_FALSE(fs::exists(dir.file("in.1")));
        EXPECT_TRUE(file.stagingPath().empty());
        EXPECT_TRUE(file.unlinkStagingFile());
    }
    pav::testing::writeBytes(dir.file("in.2"), "x");
    { Staged file(0, dir.file("in.2")); }
    EXPECT_FALSE(fs::exists(dir.file("in.2")));
    Staged gone(0, dir.file("in.3"));
    EXPECT_FALSE(gone.unlinkStagingFile());
    EXPECT_EQ(dir.file("in.3"), gone.stagingPath());
    EXPECT_TRUE(log.contains(": Can't unlink temporary file=" + dir.file("in.3") + ": No such file or directory"));
    gone.unlinkStagingFile();
}

// One live time-out at a time; a destroyed object's time-out never runs.
TEST(TransferrableFileTest, KeepsOneStateTimeout) {
    pav::testing::LogCapture log;
    int fired = 0;
    boost::shared_ptr<orv::io::TimerTask> first, second;
    {
        Staged file(0, "");
        first = file.setStateTimeout([&] { ++fired; }, boost::posix_time::hours(1));
        EXPECT_EQ("TransferrableFile timeout", first->m_name);
        EXPECT_FALSE(first->m_periodic);
        EXPECT_TRUE(log.contains(": Timeout from current state will be in 01:00:00"));
        second = file.setStateTimeout([&] { ++fired; }, boost::posix_time::seconds(90));
        EXPECT_TRUE(first->m_cancelled);
        EXPECT_FALSE(second->m_cancelled);
        EXPECT_EQ(second, file.stateTimer());
        EXPECT_TRUE(log.contains(": Cancelling previous state timeout"));
    }
    EXPECT_TRUE(second->m_cancelled);
    EXPECT_TRUE(log.contains(": Cancelling state timeout"));
    EXPECT_EQ(0, fired);
}

TEST(TransferrableFileTest, CopiesWholeFilesFromTheirStart) {
    pav::testing::TempDir dir;
    pav::testing::LogCapture log;
    Staged file(0, "");
    std::string content(200000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = char(i * 7);
    pav::testing::writeBytes(dir.file("from"), content);
    pav::testing::writeBytes(dir.file("empty"), "");
    orv::os::OpenFile from = orv::os::open(dir.file("from"), O_RDONLY);
    ::lseek(from.fd(), 1234, SEEK_SET);
    orv::os::OpenFile to = orv::os::openWithMode(dir.file("to"), O_WRONLY | O_CREAT, 0600);
    EXPECT_EQ(0, file.copyFile("from", from, "to", to));
    EXPECT_EQ(content, pav::testing::readBytes(dir.file("to")));
    orv::os::OpenFile empty = orv::os::open(dir.file("empty"), O_RDONLY);
    orv::os::OpenFile to2 = orv::os::openWithMode(dir.file("to2"), O_WRONLY | O_CREAT, 0600);
    EXPECT_EQ(0, file.copyFile("empty", empty, "to2", to2));
    EXPECT_TRUE(log.contains(": Finished copying file"));
    orv::os::OpenFile readOnly = orv::os::open(dir.file("to2"), O_RDONLY);
    bool writeFailed = false;
    EXPECT_EQ(EBADF, file.copyFile("from", from, "to2", readOnly, &writeFailed));
    EXPECT_TRUE(writeFailed);
    EXPECT_TRUE(log.contains(": Can't copy from file=from to to2: Bad file descriptor"));
}

// Which side failed: a full disk's write keeps its own errno, a read failure is the source's.
TEST(TransferrableFileTest, ACopyTellsAFailedWriteFromAFailedRead) {
    pav::testing::TempDir dir;
    pav::testing::LogCapture log;
    Staged file(0, "");
    pav::testing::writeBytes(dir.file("from"), std::string(100000, 'x'));
    orv::os::OpenFile from = orv::os::open(dir.file("from"), O_RDONLY);
    orv::os::OpenFile full = orv::os::open("/dev/full", O_WRONLY);
    bool writeFailed = false;
    EXPECT_EQ(ENOSPC, file.copyFile("from", from, "full", full, &writeFailed));
    EXPECT_TRUE(writeFailed);
    orv::os::OpenFile writeOnly = orv::os::open(dir.file("from"), O_WRONLY);
    orv::os::OpenFile to = orv::os::openWithMode(dir.file("to"), O_WRONLY | O_CREAT, 0600);
    EXPECT_EQ(EBADF, file.copyFile("from", writeOnly, "to", to, &writeFailed));
    EXPECT_FALSE(writeFailed);
    EXPECT_EQ(0, file.copyFile("from", from, "to", to, &writeFailed));
    EXPECT_FALSE(writeFailed);
}

TEST(TransferrableFileTest, WritesEntireFilesInPlace) {
    pav::testing::TempDir dir;
    pav::testing::LogCapture log;
    orv::os::Permissions permissions(0640, std::uint32_t(-1), std::uint32_t(-1));
    EXPECT_TRUE(TransferrableFile::writeEntireFile(dir.file("a"), permissions, "", boost::none));
    EXPECT_TRUE(fs::exists(dir.file("a")));
    EXPECT_EQ(0u, fs::file_size(dir.file("a")));
    EXPECT_TRUE(TransferrableFile::writeEntireFile(dir.file("a"), permissions, "new content", boost::none));
    EXPECT_EQ("new content", pav::testing::readBytes(dir.file("a")));
    struct stat st;
    ASSERT_EQ(0, ::stat(dir.file("a").c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 07777);
    EXPECT_FALSE(TransferrableFile::writeEntireFile(dir.file("missing/a"), permissions, "x", boost::none));
    EXPECT_TRUE(
        log.contains("pav::core::detail::TransferrableFile: Can't create entire file=" + dir.file("missing/a") + ": "));
    EXPECT_FALSE(fs::exists(dir.file("missing")));
    // Only the file itself stays: no temporary name is left in the folder.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()));
}

TEST(TransferrableFileTest, WritesEntireFilesThroughTheAllowedLink) {
    pav::testing::TempDir dir;
    fs::create_directories(dir.path() / "shared");
    fs::create_directories(dir.path() / "real");
    fs::create_symlink(dir.path() / "real", dir.path() / "shared/photos");
    fs::create_symlink(dir.path() / "real", dir.path() / "elsewhere");
    orv::os::Permissions permissions(0600, std::uint32_t(-1), std::uint32_t(-1));
    pav::core::DirectoryWhitelist::SymlinkRules rules{dir.path() / "shared", "photos", "p.jpg"};
    EXPECT_TRUE(TransferrableFile::writeEntireFile(dir.file("shared/photos/p.jpg"), permissions, "jpeg", rules));
    EXPECT_EQ("jpeg", pav::testing::readBytes(dir.file("real/p.jpg")));
    EXPECT_FALSE(TransferrableFile::writeEntireFile(dir.file("elsewhere/q.jpg"), permissions, "jpeg", boost::none));
    EXPECT_FALSE(fs::exists(dir.file("real/q.jpg")));
}

// Failures leave the previous file as it was and no new file behind.
TEST(TransferrableFileUnprivileged, FailedWritesKeepThePreviousFile) {
    if (pav::testing::rerunUnprivileged()) return;
    pav::testing::TempDir dir;
    pav::testing::LogCapture log;
    orv::os::Permissions mine(0600, std::uint32_t(-1), std::uint32_t(-1));
    ASSERT_TRUE(TransferrableFile::writeEntireFile(dir.file("a"), mine, "previous", boost::none));
    // A group this process may not use.
    orv::os::Permissions foreign(0640, ::getuid(), 0);
    EXPECT_FALSE(TransferrableFile::writeEntireFile(dir.file("a"), foreign, "next", boost::none));
    EXPECT_TRUE(log.contains(": Can't set user, group, and permissions for entire file"));
    EXPECT_EQ("previous", pav::testing::readBytes(dir.file("a")));
    EXPECT_FALSE(TransferrableFile::writeEntireFile(dir.file("b"), foreign, "next", boost::none));
    EXPECT_FALSE(fs::exists(dir.file("b")));
    EXPECT_EQ(1, std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()));
    ::chmod(dir.str().c_str(), 0555);
    EXPECT_FALSE(TransferrableFile::writeEntireFile(dir.file("a"), mine, "next", boost::none));
    EXPECT_EQ("previous", pav::testing::readBytes(dir.file("a")));
    ::chmod(dir.str().c_str(), 0755);
}

}  // namespace
