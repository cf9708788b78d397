#include "runtime/pps/File.h"
#include "runtime/pps/Object.h"
#include "runtime/pps/Path.h"
#include "runtime/pps/exceptions.h"

#include "platform/slog/SlogCapture.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/os/Permissions.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>
#include <cerrno>

using orv::pps::Attribute;
using orv::pps::File;
using orv::pps::Object;
using F = Attribute::Flags;

namespace {

orv::os::Permissions const ownPermissions(0640, getuid(), getgid());

std::unique_ptr<File> open(std::string const& path, File::Mode::type mode, unsigned permissions = 0640) {
    return std::make_unique<File>(orv::pps::Path(path), mode, orv::os::Permissions(permissions, getuid(), getgid()),
                                  orv::pps::ConnectionOptions{});
}

bool readable(File const& file, int timeoutMs = 2000) {
    pollfd p{file.fd(), POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) == 1;
}

std::unique_ptr<Object> frame(std::initializer_list<Attribute> attributes) {
    auto object = std::make_unique<Object>();
    for (auto const& a : attributes) object->add(std::make_unique<Attribute>(a));
    return object;
}

class PpsFileTest : public ::testing::Test {
protected:
    pav::testing::ZeldProcess m_zeld;
};

}  // namespace

TEST_F(PpsFileTest, ReaderGetsTheWholeObjectThenChanges) {
    auto writer = open("/pps/test/status", File::Mode::ReadWrite);
    ASSERT_TRUE(writer->write(*frame({{"state", "up"}, {"count", "n", "1"}})));
    auto reader = open("/pps/test/status", File::Mode::Read);
    auto delta = open("/pps/test/status", File::Mode::ReadDelta);
    EXPECT_EQ("/pps/test/status?delta,backlog=0", delta->path());

    auto whole = reader->read();
    ASSERT_TRUE(whole);
    Object expected("status", "", Object::State::Updated);
    expected.add(std::make_unique<Attribute>("state", "up")).add(std::make_unique<Attribute>("count", "n", "1"));
    EXPECT_EQ(expected, *whole);
    auto first = delta->read();
    ASSERT_TRUE(first);
    EXPECT_EQ(expected, *first);

    ASSERT_TRUE(writer->write(*frame({{"count", "n", "2"}, {"state", "up"}})));
    ASSERT_TRUE(readable(*delta));
    auto change = delta->read();
    ASSERT_TRUE(change);
    Object expectedChange("status", "", Object::State::Updated);
    expectedChange.add(std::make_unique<Attribute>("count", "n", "2"));
    EXPECT_EQ(expectedChange, *change);

    ASSERT_TRUE(readable(*reader));
    auto again = reader->read();
    ASSERT_TRUE(again);
    EXPECT_EQ(2u, again->m_attributes.size());
    EXPECT_EQ("2", again->get("count")->m_value);
}

TEST_F(PpsFileTest, EncodingsDeletionsAndFlagsRoundTrip) {
    auto writer = open("/pps/test/flags", File::Mode::ReadWrite);
    auto delta = open("/pps/test/flags", File::Mode::ReadWriteDelta);
    ASSERT_TRUE(delta->read());
    ASSERT_TRUE(writer->write(*frame({{"keep", "b64", "QUJD"},
                                      {"gone", "", "x"},
                                      {"temp", "json", "{\"a\":[1,2]}", F::NoPersist},
                                      {"item", "c", "line\\n", F::ListItem}})));
    ASSERT_TRUE(readable(*delta));
    auto added = delta->read();
    ASSERT_TRUE(added);
    Object expected("flags", "", Object::State::Updated);
    expected.add(std::make_unique<Attribute>("keep", "b64", "QUJD"))
        .add(std::make_unique<Attribute>("gone", "", "x"))
        .add(std::make_unique<Attribute>("temp", "json", "{\"a\":[1,2]}", F::NoPersist))
        .add(std::make_unique<Attribute>("item", "c", "line\\n", F::ListItem));
    EXPECT_EQ(expected, *added);

    ASSERT_TRUE(writer->write(*frame({{"gone", "", "", F::Delete}, {"temp", "json", "{}", F::Persist}})));
    ASSERT_TRUE(readable(*delta));
    auto changed = delta->read();
    ASSERT_TRUE(changed);
    Object expectedChange("flags", "", Object::State::Updated);
    expectedChange.add(std::make_unique<Attribute>("gone", "", "", F::Delete))
        .add(std::make_unique<Attribute>("temp", "json", "{}"));
    EXPECT_EQ(expectedChange, *changed);
}

TEST_F(PpsFileTest, FrameSizeLimits) {
    auto writer = open("/pps/test/big", File::Mode::ReadWrite);
    auto reader = open("/pps/test/big", File::Mode::ReadDelta);
    ASSERT_TRUE(reader->read());
    // "v::" + value + "\n" is exactly one frame.
    std::string const value(File::maxFrameSize - 4, 'x');
    EXPECT_TRUE(writer->write(*frame({{"v", value}})));
    {
        zel::slog::SlogCapture capture;
        EXPECT_FALSE(writer->write(*frame({{"v", value + "y"}})));
        EXPECT_EQ(EFBIG, errno);
        EXPECT_TRUE(
            capture.contains("Unable to write frame (size=65537 bytes). It exceeds the maximum possible size "
                             "for a single frame"));
    }
    // What the reader gets carries the object line too, so it must be a little shorter.
    std::string const fitting(File::maxFrameSize - 4 - std::string("@big\n").size(), 'z');
    EXPECT_TRUE(writer->write(*frame({{"v", fitting}})));
    ASSERT_TRUE(readable(*reader));
    std::vector<char> small(File::maxFrameSize);
    {
        zel::slog::SlogCapture capture;
        EXPECT_FALSE(reader->read(small.data(), small.size()));
        EXPECT_EQ(ENOMEM, errno);
        EXPECT_TRUE(capture.contains("Can't read into buffer of size=65536 < minBufferSize=65537"));
    }
    std::vector<char> enough(File::minBufferSize);
    auto got = reader->read(enough.data(), enough.size());
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->get("v")->m_value == fitting) << "a frame of " << got->get("v")->m_value.size() << " bytes";
}

TEST_F(PpsFileTest, RefusesAttributesThatWouldInjectLines) {
    auto writer = open("/pps/test/inject", File::Mode::ReadWrite);
    auto reader = open("/pps/test/inject", File::Mode::ReadDelta);
    ASSERT_TRUE(reader->read());
    zel::slog::SlogCapture capture;
    EXPECT_FALSE(writer->write(*frame({{"a", "1\nadmin::yes"}})));
    EXPECT_EQ(EINVAL, errno);
    EXPECT_FALSE(writer->write(*frame({{"admin:", "yes"}})));
    EXPECT_FALSE(writer->write(*frame({{"a", std::string("x\0y", 3)}})));
    EXPECT_TRUE(capture.contains("Invalid pps attribute value='1\nadmin::yes'"));
    EXPECT_FALSE(readable(*reader, 50));
}

TEST_F(PpsFileTest, OpenFailures) {
    try {
        open("/pps/test/missing", File::Mode::Read);
        ADD_FAILURE();
    } catch (orv::pps::open_error const& e) {
        EXPECT_EQ(ENOENT, e.code());
        EXPECT_EQ(std::string("orv::pps::open_error: /pps/test/missing: ") + std::strerror(ENOENT), e.what());
    }
    open("/pps/test/readonly", File::Mode::ReadWrite, 0440);
    EXPECT_NO_THROW(open("/pps/test/readonly", File::Mode::Read));
    try {
        open("/pps/test/readonly", File::Mode::ReadWrite);
        ADD_FAILURE();
    } catch (orv::pps::open_error const& e) {
        EXPECT_EQ(EACCES, e.code());
    }
    open("/pps/test/private", File::Mode::ReadWrite, 0200);
    EXPECT_THROW(open("/pps/test/private", File::Mode::Read), orv::pps::open_error);

    m_zeld.stop();
    EXPECT_THROW(open("/pps/test/status", File::Mode::ReadWrite), orv::pps::open_error);
}

TEST_F(PpsFileTest, OpenLogLineAndPrintout) {
    zel::slog::SlogCapture capture;
    auto server = open("/pps/test/srv", File::Mode::Server);
    EXPECT_EQ("/pps/test/srv?server,cred,backlog=0", server->path());
    EXPECT_TRUE(capture.contains(
        "orv::pps::File[\"/pps/test/srv?server,cred,backlog=0\" fd=" + std::to_string(server->fd()) + "]: Open"));
    std::string const closed =
        "orv::pps::File[\"/pps/test/srv?server,cred,backlog=0\" fd=" + std::to_string(server->fd()) + "]: Closed";
    server.reset();
    EXPECT_TRUE(capture.contains(closed));
}

TEST_F(PpsFileTest, ReadOfAClosedObjectReportsTheEnd) {
    auto server = open("/pps/test/end", File::Mode::Server);
    auto client = open("/pps/test/end", File::Mode::Client);
    m_zeld.stop();
    ASSERT_TRUE(readable(*client));
    errno = 5;
    EXPECT_FALSE(client->read());
    EXPECT_EQ(0, errno);
}
