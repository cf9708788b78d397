#include "pavcore/core/core/detail/OutgoingFile.h"

#include "pavcore/core/core/detail/ImageProcessor.h"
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

namespace {

using pav::core::detail::ImageProcessor;
using pav::core::detail::OutgoingFile;
using Reason = OutgoingFile::AbortReason;
namespace fs = boost::filesystem;

std::uint32_t const none = std::uint32_t(-1);
orv::os::Permissions const transmit(0400, none, none);
orv::pin::Pin const somePeer("2a4f00c1");

std::string content(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = char((i * 131) >> 3);
    return bytes;
}

class OutgoingFileTest : public ::testing::Test {
protected:
    OutgoingFileTest() : m_processor(m_dir.str()) { fs::create_directories(m_dir.path() / "staging"); }

    std::string source(std::string const& bytes, std::string const& name = "source") {
        pav::testing::writeBytes(m_dir.file(name), bytes);
        return m_dir.file(name);
    }
    std::unique_ptr<OutgoingFile> staged(std::string const& path, std::uint32_t maxSize = 6291456,
                                         std::int64_t pictureId = 0, std::string const& mime = "text/plain") {
        return std::make_unique<OutgoingFile>(m_processor, 5, 17, pictureId, 1, path,
                                              OutgoingFile::openSource(path, boost::none), stagingDir(), transmit,
                                              somePeer, 3, mime, maxSize);
    }
    Reason::type failure(std::string const& path, std::uint32_t maxSize, std::int64_t pictureId = 0) {
        try {
            staged(path, maxSize, pictureId);
        } catch (OutgoingFile::prep_failed const& e) {
            return e.reason;
        }
        return Reason::LocalCancel;
    }
    std::string stagingDir() { return m_dir.file("staging"); }
    std::size_t stagingFiles() {
        return std::size_t(std::distance(fs::directory_iterator(stagingDir()), fs::directory_iterator()));
    }
    // Reads every chunk as the manager does, at most five in flight, reporting each delivery.
    std::string sendAll(OutgoingFile& file, std::vector<std::uint16_t>& sequences) {
        std::string sent;
        std::uint32_t transportId = 100;
        while (file.state() == OutgoingFile::State::Progressing) {
            while (file.state() == OutgoingFile::State::Progressing && file.inFlight().size() < 5) {
                std::uint16_t sequence;
                std::string data;
                auto slot = file.readNextChunk(sequence, data);
                if (slot == file.inFlight().end()) return sent;
                *slot = transportId++;
                sequences.push_back(sequence);
                sent += data;
            }
            EXPECT_LE(file.inFlight().size(), 5u);
            EXPECT_TRUE(file.deliveryReported(file.inFlight().front()));
        }
        return sent;
    }

    pav::testing::TempDir m_dir;
    pav::testing::LogCapture m_log;
    ImageProcessor m_processor;
};

// The bytes sent are those of the private copy, whatever happens to the source afterwards.
TEST_F(OutgoingFileTest, SendsAPrivateCopyInChunks) {
    std::string bytes = content(40000);
    auto file = staged(source(bytes));
    EXPECT_EQ(OutgoingFile::State::Offered, file->state());
    std::string name = fs::path(file->stagingPath()).filename().string();
    EXPECT_EQ(0u, name.find("out."));
    EXPECT_EQ(12u, name.size());
    struct stat st;
    ASSERT_EQ(0, ::stat(file->stagingPath().c_str(), &st));
    EXPECT_EQ(0400u, st.st_mode & 07777);
    EXPECT_EQ(40000u, file->fileSize());
    EXPECT_EQ(3u, file->chunkCount());

    source(content(100), "source");  // the user changes the file
    ASSERT_TRUE(file->acceptedByReceiver());
    EXPECT_TRUE(m_log.contains(": Accepted by receiver"));
    EXPECT_FALSE(file->acceptedByReceiver());
    std::vector<std::uint16_t> sequences;
    std::uint16_t sequence;
    std::string data;
    auto first = file->readNextChunk(sequence, data);
    ASSERT_NE(file->inFlight().end(), first);
    EXPECT_EQ(0u, *first);
    EXPECT_EQ(15360u, data.size());
    *first = 41;
    auto second = file->readNextChunk(sequence, data);
    *second = 41;
    EXPECT_EQ(1u, sequence);
    auto third = file->readNextChunk(sequence, data);
    ASSERT_NE(file->inFlight().end(), third);
    *third = 42;
    EXPECT_EQ(2u, sequence);
    EXPECT_EQ(9280u, data.size());
    EXPECT_EQ(bytes.substr(30720), data);
    EXPECT_EQ(OutgoingFile::State::Sent, file->state());
    EXPECT_EQ(file->inFlight().end(), file->readNextChunk(sequence, data));
    EXPECT_TRUE(m_log.contains(": Asked to read next chunk in wrong state!"));

    EXPECT_FALSE(file->deliveryReported(7));
    EXPECT_TRUE(file->deliveryReported(41));
    EXPECT_TRUE(m_log.contains(": 2 chunk(s) delivery reported by QMT id=41"));
    EXPECT_EQ(1u, file->inFlight().size());
    std::string staging = file->stagingPath();
    ASSERT_TRUE(file->receivedByReceiver());
    EXPECT_EQ(OutgoingFile::State::Completed, file->state());
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_FALSE(file->receivedByReceiver());
}

TEST_F(OutgoingFileTest, KeepsAtMostFiveChunksInFlight) {
    std::string bytes = content(150000);
    auto file = staged(source(bytes));
    ASSERT_TRUE(file->acceptedByReceiver());
    std::vector<std::uint16_t> sequences;
    EXPECT_EQ(bytes, sendAll(*file, sequences));
    ASSERT_EQ(10u, sequences.size());
    for (std::uint16_t i = 0; i < 10; ++i) EXPECT_EQ(i, sequences[i]);
    EXPECT_EQ(OutgoingFile::State::Sent, file->state());
}

TEST_F(OutgoingFileTest, SendsAnEmptyChunkForAnEmptyFile) {
    auto file = staged(source(""));
    ASSERT_TRUE(file->acceptedByReceiver());
    std::uint16_t sequence = 9;
    std::string data = "x";
    ASSERT_NE(file->inFlight().end(), file->readNextChunk(sequence, data));
    EXPECT_EQ(0u, sequence);
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(OutgoingFile::State::Sent, file->state());
    EXPECT_TRUE(m_log.contains(": Sending special zero-length chunk for zero-length file"));
    EXPECT_TRUE(file->receivedByReceiver());
}

// Chunks whose reports the transport lost are read again, by their sequences; only chunks read
// once are, and an empty file's one empty chunk is too.
TEST_F(OutgoingFileTest, ReadsTheChunksInFlightAgainByTheirSequences) {
    std::string bytes = content(40000);
    auto file = staged(source(bytes));
    std::string data;
    EXPECT_EQ(file->inFlight().end(), file->readChunkAgain(0, data));
    ASSERT_TRUE(file->acceptedByReceiver());
    std::uint16_t sequence;
    for (std::uint32_t id : {51u, 52u, 53u}) {
        auto const slot = file->readNextChunk(sequence, data);
        ASSERT_NE(file->inFlight().end(), slot);
        *slot = id;
        file->sentAs(id, sequence);
    }
    EXPECT_TRUE(file->deliveryReported(52));
    EXPECT_EQ((std::vector<std::uint16_t>{0, 2}), file->takeUnreported());
    EXPECT_TRUE(file->inFlight().empty());
    EXPECT_FALSE(file->deliveryReported(51));
    ASSERT_NE(file->inFlight().end(), file->readChunkAgain(2, data));
    EXPECT_EQ(bytes.substr(30720), data);
    ASSERT_NE(file->inFlight().end(), file->readChunkAgain(0, data));
    EXPECT_EQ(bytes.substr(0, 15360), data);
    EXPECT_EQ(2u, file->inFlight().size());
    EXPECT_EQ(file->inFlight().end(), file->readChunkAgain(3, data));
    EXPECT_TRUE(m_log.contains(": Asked to read chunk sequence=3 again in wrong state!"));

    auto empty = staged(source(""));
    ASSERT_TRUE(empty->acceptedByReceiver());
    auto const slot = empty->readNextChunk(sequence, data);
    *slot = 61;
    empty->sentAs(61, sequence);
    EXPECT_EQ((std::vector<std::uint16_t>{0}), empty->takeUnreported());
    data = "x";
    ASSERT_NE(empty->inFlight().end(), empty->readChunkAgain(0, data));
    EXPECT_TRUE(data.empty());
}

TEST_F(OutgoingFileTest, NoticesAStagingFileThatShrank) {
    auto file = staged(source(content(40000)));
    ASSERT_TRUE(file->acceptedByReceiver());
    ::chmod(file->stagingPath().c_str(), 0600);
    ASSERT_EQ(0, ::truncate(file->stagingPath().c_str(), 20000));
    std::uint16_t sequence;
    std::string data;
    ASSERT_NE(file->inFlight().end(), file->readNextChunk(sequence, data));
    EXPECT_EQ(file->inFlight().end(), file->readNextChunk(sequence, data));
    EXPECT_TRUE(m_log.contains(": Detected file shrinkage: only read 4640 bytes from offset=15360"));
    EXPECT_EQ(1u, file->nextSequence());
    EXPECT_EQ(OutgoingFile::State::Progressing, file->state());
}

TEST_F(OutgoingFileTest, RefusesFilesAboveTheMaximum) {
    std::string path = source(content(1000));
    EXPECT_EQ(1000u, staged(path, 1000)->fileSize());
    EXPECT_EQ(Reason::TooLarge, failure(path, 999));
    EXPECT_TRUE(m_log.contains(": Source file size=1000 exceeds configured max=999"));
    EXPECT_EQ(0u, stagingFiles());
    // Not a picture: what could be shrunk is refused all the same.
    EXPECT_EQ(Reason::TooLarge,
              failure(source(pav::testing::encodeAny(pav::testing::makePicture(64, 64, true), "png"), "p.png"), 100));
    EXPECT_EQ(0u, stagingFiles());
}

// A picture above the maximum is shrunk and re-encoded; one that can't be made to fit fails.
TEST_F(OutgoingFileTest, ShrinksAnOversizePicture) {
    std::string png = pav::testing::encodeAny(pav::testing::makePicture(1600, 1200, true), "png");
    std::string path = source(png, "big.png");
    std::uint32_t const maxSize = 400000;
    ASSERT_GT(png.size(), maxSize);
    auto file = staged(path, maxSize, 9, "image/png");
    EXPECT_EQ("image/jpeg", file->mimeType());
    EXPECT_LE(file->fileSize(), maxSize);
    pav::testing::Decoded decoded;
    ASSERT_TRUE(pav::testing::decodeJpeg(pav::testing::readBytes(file->stagingPath()), decoded));
    EXPECT_EQ(1280, decoded.width);
    EXPECT_EQ(960, decoded.height);
    EXPECT_EQ(0, decoded.markerCorner());
    for (auto const& line : m_log.lines()) EXPECT_EQ(std::string::npos, line.find("big.png")) << line;
    file.reset();
    EXPECT_EQ(Reason::TooLarge, failure(path, 500, 9));
    EXPECT_TRUE(m_log.contains(": Can't resize file to fit; aborting"));
    EXPECT_EQ(0u, stagingFiles());
    EXPECT_EQ(Reason::TooLarge, failure(source(content(5000), "not-a-picture"), 4000, 9));
    EXPECT_EQ(0u, stagingFiles());
    // A small enough picture travels as it is.
    auto small = staged(path, std::uint32_t(png.size()), 9, "image/png");
    EXPECT_EQ("image/png", small->mimeType());
    EXPECT_EQ(png, pav::testing::readBytes(small->stagingPath()));
}

TEST_F(OutgoingFileTest, OpensSourcesThroughTheWhitelistOpener) {
    fs::create_directories(m_dir.path() / "dir");
    fs::create_symlink(m_dir.file("source"), m_dir.file("link"));
    source("x");
    struct Case {
        std::string path;
        Reason::type reason;
    } const cases[] = {
        {m_dir.file("dir"), Reason::AccessDenied},
        {m_dir.file("missing"), Reason::FileNotFound},
        {m_dir.file("link"), Reason::AccessDenied},
    };
    for (auto const& c : cases) {
        try {
            OutgoingFile::openSource(c.path, boost::none);
            ADD_FAILURE() << c.path;
        } catch (OutgoingFile::prep_failed const& e) {
            EXPECT_EQ(c.reason, e.reason) << c.path;
        }
    }
    EXPECT_TRUE(m_log.contains("pav::core::detail::OutgoingFile: Can't open source file: "));
    EXPECT_STREQ("pav::core::detail::OutgoingFile::prep_failed[TooLarge]",
                 OutgoingFile::prep_failed(Reason::TooLarge).what());
}

TEST_F(OutgoingFileTest, ReadsDatagramsOfOneChunk) {
    std::string bytes = content(15361);
    orv::os::OpenFile file = orv::os::open(source(bytes.substr(0, 15360)), O_RDONLY);
    std::string data;
    OutgoingFile::readForDatagram(data, file, "p", 15360);
    EXPECT_EQ(bytes.substr(0, 15360), data);
    try {
        OutgoingFile::readForDatagram(data, file, "p", 15361);
        ADD_FAILURE();
    } catch (OutgoingFile::prep_failed const& e) {
        EXPECT_EQ(Reason::TooLarge, e.reason);
    }
    try {
        OutgoingFile::readForDatagram(data, file, "p", 100);
        ADD_FAILURE();
    } catch (OutgoingFile::prep_failed const& e) {
        EXPECT_EQ(Reason::ReadError, e.reason);
        EXPECT_TRUE(m_log.contains(" changed size (100 != 15360) while reading contents; refusing to send"));
    }
    std::vector<std::string> chunks;
    OutgoingFile::splitIntoChunks(content(30720), chunks);
    EXPECT_EQ(2u, chunks.size());
    chunks.clear();
    OutgoingFile::splitIntoChunks("", chunks);
    ASSERT_EQ(1u, chunks.size());
    EXPECT_TRUE(chunks[0].empty());
    chunks.clear();
    OutgoingFile::splitIntoChunks(content(15361), chunks);
    ASSERT_EQ(2u, chunks.size());
    EXPECT_EQ(1u, chunks[1].size());
}

// A large picture the peer asked for is staged only once the user agrees.
TEST_F(OutgoingFileTest, StagesLaterWhenAskedForALargePicture) {
    OutgoingFile file(5, 17, 9, 1, somePeer, 3, "image/png");
    EXPECT_EQ(1u, file.largePictureRequest());
    EXPECT_EQ(0u, OutgoingFile(5, 17, 0, 1, somePeer, 3, "text/plain").largePictureRequest());
    EXPECT_FALSE(file.acceptedByReceiver());
    EXPECT_TRUE(m_log.contains(": Can't accept transfer without staging file"));
    std::string path = source(content(100));
    file.stage(m_processor, path, OutgoingFile::openSource(path, boost::none), stagingDir(), transmit, 6291456);
    EXPECT_EQ(100u, file.fileSize());
    EXPECT_THROW(
        file.stage(m_processor, path, OutgoingFile::openSource(path, boost::none), stagingDir(), transmit, 6291456),
        OutgoingFile::prep_failed);
    EXPECT_TRUE(m_log.contains(": Can't stage transfer that already has a staging file"));
    EXPECT_TRUE(file.acceptedByReceiver());
    EXPECT_THROW(file.stage(m_processor, path, nullptr, stagingDir(), transmit, 6291456), OutgoingFile::prep_failed);
    OutgoingFile sent(5, 17, 0, 0, somePeer, 4, "text/plain", 40000, 3);
    EXPECT_EQ(OutgoingFile::State::Sent, sent.state());
    EXPECT_EQ(40000u, sent.nextOffset());
    EXPECT_TRUE(sent.receivedByReceiver());
    OutgoingFile bare(5, 17, 0, 0, somePeer, 5, "text/plain");
    try {
        bare.stage(m_processor, path, nullptr, stagingDir(), transmit, 6291456);
        ADD_FAILURE();
    } catch (OutgoingFile::prep_failed const& e) {
        EXPECT_EQ(Reason::GeneralFailure, e.reason);
        EXPECT_TRUE(m_log.contains(": An open source file must be provided"));
    }
}

TEST(OutgoingFileUnprivileged, FailsForUnreadableSourcesAndUnwritableStaging) {
    if (pav::testing::rerunUnprivileged()) return;
    pav::testing::TempDir dir;
    ImageProcessor processor(dir.str());
    fs::create_directories(dir.path() / "ro");
    ::chmod(dir.file("ro").c_str(), 0555);
    pav::testing::writeBytes(dir.file("secret"), "x");
    ::chmod(dir.file("secret").c_str(), 0);
    try {
        OutgoingFile::openSource(dir.file("secret"), boost::none);
        ADD_FAILURE();
    } catch (OutgoingFile::prep_failed const& e) {
        EXPECT_EQ(Reason::AccessDenied, e.reason);
    }
    pav::testing::writeBytes(dir.file("source"), "x");
    try {
        OutgoingFile(processor, 5, 17, 0, 0, dir.file("source"),
                     OutgoingFile::openSource(dir.file("source"), boost::none), dir.file("ro"), transmit, somePeer, 3,
                     "text/plain", 100);
        ADD_FAILURE();
    } catch (OutgoingFile::prep_failed const& e) {
        EXPECT_EQ(Reason::GeneralFailure, e.reason);
    }
}

}  // namespace
