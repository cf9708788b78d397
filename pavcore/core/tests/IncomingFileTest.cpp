#include "pavcore/core/core/detail/IncomingFile.h"

#include "testing/LogCapture.h"
#include "testing/Pictures.h"
#include "testing/TempDir.h"
#include "testing/Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <boost/filesystem/operations.hpp>
#include <cstdlib>
#include <sstream>

namespace {

using pav::core::detail::IncomingFile;
namespace fs = boost::filesystem;

std::uint32_t const none = std::uint32_t(-1);
orv::os::Permissions const mine(0640, none, none);

std::string content(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = char((i * 131) >> 3);
    return bytes;
}

class IncomingFileTest : public ::testing::Test {
protected:
    IncomingFileTest() { fs::create_directories(m_staging.path() / "dest"); }

    std::unique_ptr<IncomingFile> make(std::uint32_t size) {
        return std::make_unique<IncomingFile>(5, 17, 0, 2, orv::pin::Pin("2a4f00c1"), 3, "text/plain", size);
    }
    std::size_t stagingFiles() {
        std::size_t count = 0;
        for (fs::directory_iterator it(m_staging.path()), end; it != end; ++it)
            if (it->path().filename().string().rfind("in.", 0) == 0) ++count;
        return count;
    }
    bool sendChunk(IncomingFile& file, std::string const& bytes, std::uint16_t sequence) {
        std::uint16_t count;
        std::uint32_t last;
        IncomingFile::computeChunks(std::uint32_t(bytes.size()), count, last);
        std::size_t at = std::size_t(sequence) * IncomingFile::st_chunkSize;
        std::size_t size = sequence == count - 1 ? last : IncomingFile::st_chunkSize;
        return file.receiveChunk(count, sequence, bytes.data() + at, std::uint32_t(size));
    }

    pav::testing::TempDir m_staging;
    pav::testing::LogCapture m_log;
};

TEST_F(IncomingFileTest, AcceptPresizesAPrivateStagingFile) {
    auto file = make(40000);
    EXPECT_EQ(IncomingFile::State::Offered, file->state());
    ASSERT_TRUE(file->accept(m_staging.str(), m_staging.file("dest/f.txt"), mine, boost::none, boost::none));
    EXPECT_EQ(IncomingFile::State::Progressing, file->state());
    std::string name = fs::path(file->stagingPath()).filename().string();
    EXPECT_EQ(11u, name.size());
    EXPECT_EQ(0u, name.find("in."));
    EXPECT_EQ(40000u, fs::file_size(file->stagingPath()));
    struct stat st;
    ASSERT_EQ(0, ::stat(file->stagingPath().c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 07777);
    EXPECT_EQ(3u, file->received().size());
    EXPECT_EQ(9280u, file->lastChunkSize());
    EXPECT_TRUE(m_log.contains(": Ready to accept file size=40000 in 3 chunk(s); last chunk size=9280"));
    std::ostringstream text;
    text << *file;
    EXPECT_EQ("pav::core::detail::IncomingFile[recordId=17 peer=2a4f00c1 fileId=3 " + name + " Progressing]",
              text.str());
    EXPECT_FALSE(file->accept(m_staging.str(), m_staging.file("dest/f.txt"), mine, boost::none, boost::none));
    EXPECT_TRUE(m_log.contains(": Can't accept transfer that is not still in the Offered state"));
    file.reset();
    EXPECT_EQ(0u, stagingFiles());
}

TEST_F(IncomingFileTest, AcceptsUpToTheProtocolMaximum) {
    auto largest = make(1);
    ASSERT_TRUE(largest->accept(m_staging.str(), m_staging.file("dest/f"), mine, 251642880u, boost::none));
    EXPECT_EQ(16383u, largest->received().size());
    EXPECT_TRUE(m_log.contains(": Final file size=251642880 applied"));
    largest.reset();
    auto tooLarge = make(251642881);
    EXPECT_FALSE(tooLarge->accept(m_staging.str(), m_staging.file("dest/f"), mine, boost::none, boost::none));
    EXPECT_TRUE(m_log.contains(": Incoming file size=251642881 exceeds protocol max=251642880"));
    EXPECT_EQ(IncomingFile::State::Offered, tooLarge->state());
    EXPECT_EQ(0u, stagingFiles());
    EXPECT_FALSE(make(10)->accept(m_staging.file("missing"), m_staging.file("dest/f"), mine, boost::none, boost::none));
    EXPECT_TRUE(m_log.contains(": Can't create staging file in dir=" + m_staging.file("missing") + ": "));
}

// Chunks land at their places whatever their order; sizes and counts are checked against the layout.
TEST_F(IncomingFileTest, ReceivesChunksInAnyOrder) {
    std::string bytes = content(40000);
    auto file = make(40000);
    EXPECT_FALSE(sendChunk(*file, bytes, 0));
    EXPECT_TRUE(m_log.contains(": Received chunk before transfer was accepted; failing receive"));
    ASSERT_TRUE(file->accept(m_staging.str(), m_staging.file("dest/f.bin"), mine, boost::none, boost::none));

    struct Refused {
        std::uint16_t total, sequence;
        std::uint32_t size;
        char const* log;
    } const refused[] = {
        {4, 0, 15360, ": Received chunk with totalChunks=4 different than expected chunk count=3; failing receive"},
        {3, 3, 15360, ": Received chunk with out-of-range sequence=3; failing receive"},
        {3, 2, 15360, ": Received invalid last sequence=2 chunk size=15360 != 9280; failing receive"},
        {3, 1, 9280, ": Received invalid sequence=1 chunk size=9280 != 15360; failing receive"},
    };
    for (auto const& r : refused) {
        EXPECT_FALSE(file->receiveChunk(r.total, r.sequence, bytes.data(), r.size)) << r.log;
        EXPECT_TRUE(m_log.contains(r.log)) << r.log;
    }
    EXPECT_EQ(0u, file->bytesReceived());

    ASSERT_TRUE(sendChunk(*file, bytes, 2));
    ASSERT_TRUE(sendChunk(*file, bytes, 0));
    EXPECT_EQ(24640u, file->bytesReceived());
    EXPECT_TRUE(m_log.contains(": Received 9280 bytes [30720, 40000) in sequence=2"));
    std::string other(15360, 'z');
    EXPECT_TRUE(file->receiveChunk(3, 0, other.data(), 15360));
    EXPECT_TRUE(m_log.contains(": Received duplicate chunk sequence=0; ignoring"));
    EXPECT_EQ(24640u, file->bytesReceived());
    EXPECT_EQ(IncomingFile::State::Progressing, file->state());
    EXPECT_FALSE(file->moveToDestination());
    EXPECT_TRUE(m_log.contains(": Won't rename file before transfer is Completed"));
    ASSERT_TRUE(sendChunk(*file, bytes, 1));
    EXPECT_EQ(IncomingFile::State::Completed, file->state());
    EXPECT_EQ(40000u, file->bytesReceived());
    EXPECT_EQ(bytes, pav::testing::readBytes(file->stagingPath()));
    EXPECT_FALSE(sendChunk(*file, bytes, 1));

    std::string staging = file->stagingPath();
    ASSERT_TRUE(file->moveToDestination());
    EXPECT_TRUE(file->stagingPath().empty());
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_EQ(bytes, pav::testing::readBytes(m_staging.file("dest/f.bin")));
    for (auto const& line : m_log.lines()) EXPECT_EQ(std::string::npos, line.find("f.bin")) << line;
}

TEST_F(IncomingFileTest, ZeroBytesAreOneEmptyChunk) {
    auto file = make(0);
    ASSERT_TRUE(file->accept(m_staging.str(), m_staging.file("dest/empty"), mine, boost::none, boost::none));
    EXPECT_EQ(IncomingFile::State::Progressing, file->state());
    EXPECT_FALSE(file->receiveChunk(1, 0, "", 1));
    EXPECT_TRUE(file->receiveChunk(1, 0, "", 0));
    EXPECT_EQ(IncomingFile::State::Completed, file->state());
    EXPECT_EQ(0u, file->bytesReceived());
    ASSERT_TRUE(file->moveToDestination());
    EXPECT_EQ(0u, fs::file_size(m_staging.file("dest/empty")));
}

// A vanished staging file fails the chunk without a crash; the bit stays clear.
TEST_F(IncomingFileTest, FailsAChunkWhenTheStagingFileIsGone) {
    auto file = make(100);
    ASSERT_TRUE(file->accept(m_staging.str(), m_staging.file("dest/f"), mine, boost::none, boost::none));
    ::unlink(file->stagingPath().c_str());
    std::string bytes = content(100);
    EXPECT_FALSE(file->receiveChunk(1, 0, bytes.data(), 100));
    EXPECT_TRUE(m_log.contains(": Can't re-open staging file=" + file->stagingPath() + " to write chunk: "));
    EXPECT_EQ(0u, file->receivedCount());
}

class IncomingFileMove : public IncomingFileTest {
protected:
    // A completed transfer of bytes, to go to destination.
    std::unique_ptr<IncomingFile> completed(
        std::string const& bytes, std::string const& destination,
        boost::optional<pav::core::DirectoryWhitelist::SymlinkRules> rules = boost::none,
        std::string const& staging = "") {
        auto file = make(std::uint32_t(bytes.size()));
        EXPECT_TRUE(file->accept(staging.empty() ? m_staging.str() : staging, destination, mine, boost::none, rules));
        std::uint16_t count;
        std::uint32_t last;
        IncomingFile::computeChunks(std::uint32_t(bytes.size()), count, last);
        for (std::uint16_t s = count; s-- > 0;) EXPECT_TRUE(sendChunk(*file, bytes, s));
        EXPECT_EQ(IncomingFile::State::Completed, file->state());
        return file;
    }
    static bool same(std::string const& a, std::string const& b) {
        return std::system(("cmp -s '" + a + "' '" + b + "'").c_str()) == 0;
    }
};

TEST_F(IncomingFileMove, ReplacesAnExistingDestination) {
    std::string bytes = content(50000);
    pav::testing::writeBytes(m_staging.file("expected"), bytes);
    pav::testing::writeBytes(m_staging.file("dest/f"), "old");
    auto file = completed(bytes, m_staging.file("dest/f"));
    ASSERT_TRUE(file->moveToDestination());
    EXPECT_TRUE(same(m_staging.file("expected"), m_staging.file("dest/f")));
    EXPECT_FALSE(m_log.contains("Must use full copy"));
}

// The staging folder is memory-backed and the destination on disk: the move copies.
TEST_F(IncomingFileMove, CopiesAcrossFileSystems) {
    fs::path diskDir = fs::temp_directory_path() / fs::unique_path("pav-test-disk-%%%%%%%%");
    fs::create_directories(diskDir);
    std::string bytes = content(70000);
    pav::testing::writeBytes(m_staging.file("expected"), bytes);
    pav::testing::writeBytes((diskDir / "f").string(), "previous");
    auto file = completed(bytes, (diskDir / "f").string());
    std::string staging = file->stagingPath();
    bool moved = file->moveToDestination();
    bool copied = m_log.contains(": Must use full copy to move staging file to destination on other filesystem");
    bool equal = same(m_staging.file("expected"), (diskDir / "f").string());
    std::size_t entries = std::distance(fs::directory_iterator(diskDir), fs::directory_iterator());
    fs::remove_all(diskDir);
    ASSERT_TRUE(moved);
    EXPECT_TRUE(equal);
    EXPECT_EQ(1u, entries);
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_TRUE(file->stagingPath().empty());
    if (fs::path(m_staging.str()).string().rfind("/dev/shm", 0) == 0) {
        EXPECT_TRUE(copied);
    }
}

TEST_F(IncomingFileMove, FollowsOnlyTheAllowedLink) {
    fs::create_directories(m_staging.path() / "shared");
    fs::create_directories(m_staging.path() / "real");
    fs::create_symlink(m_staging.path() / "real", m_staging.path() / "shared/photos");
    fs::create_symlink(m_staging.path() / "real", m_staging.path() / "dest/linked");
    std::string bytes = content(20000);
    pav::core::DirectoryWhitelist::SymlinkRules rules{m_staging.path() / "shared", "photos", "p.jpg"};
    auto allowed = completed(bytes, m_staging.file("shared/photos/p.jpg"), rules);
    ASSERT_TRUE(allowed->moveToDestination());
    EXPECT_EQ(bytes, pav::testing::readBytes(m_staging.file("real/p.jpg")));

    auto refused = completed(bytes, m_staging.file("dest/linked/q.jpg"));
    EXPECT_FALSE(refused->moveToDestination());
    EXPECT_TRUE(m_log.contains(": Can't securely move staging file=" + refused->stagingPath() + " to destination: "));
    EXPECT_TRUE(fs::exists(refused->stagingPath()));
    EXPECT_FALSE(fs::exists(m_staging.file("real/q.jpg")));
}

// Unwritable folders, as the service's own user meets them.
TEST(IncomingFileUnprivileged, FailuresLeaveNoFilesAndKeepThePreviousDestination) {
    if (pav::testing::rerunUnprivileged()) return;
    pav::testing::TempDir dir;
    pav::testing::LogCapture log;
    fs::create_directories(dir.path() / "ro");
    fs::create_directories(dir.path() / "dest");
    ::chmod(dir.file("ro").c_str(), 0555);
    auto make = [] { return std::make_unique<IncomingFile>(5, 17, 0, 2, orv::pin::Pin("2a4f00c1"), 3, "x", 10); };
    EXPECT_FALSE(make()->accept(dir.file("ro"), dir.file("dest/f"), mine, boost::none, boost::none));
    EXPECT_TRUE(log.contains(": Can't create staging file in dir=" + dir.file("ro") + ": Permission denied"));
    // A group this process may not use.
    orv::os::Permissions foreign(0640, ::getuid(), 0);
    EXPECT_FALSE(make()->accept(dir.str(), dir.file("dest/f"), foreign, boost::none, boost::none));
    EXPECT_TRUE(log.contains(": Can't set user, group, and permissions for staging file="));
    EXPECT_EQ(2, std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()));

    pav::testing::writeBytes(dir.file("dest/f"), "previous");
    auto file = make();
    ASSERT_TRUE(file->accept(dir.str(), dir.file("dest/f"), mine, boost::none, boost::none));
    ASSERT_TRUE(file->receiveChunk(1, 0, "0123456789", 10));
    ::chmod(dir.file("dest").c_str(), 0555);
    EXPECT_FALSE(file->moveToDestination());
    EXPECT_TRUE(log.contains(": Can't rename staging file="));
    EXPECT_EQ("previous", pav::testing::readBytes(dir.file("dest/f")));
    EXPECT_TRUE(fs::exists(file->stagingPath()));
    ::chmod(dir.file("dest").c_str(), 0755);
}

}  // namespace
