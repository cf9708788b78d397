// The profile publisher: the avatar file replaced whole, then the "profile" object read back by a
// plain PPS reader of a private zeld, and published again when that zeld is killed and back.
#include "pavcore/device/ProfilePublisher.h"

#include "pavcore/core/data/Profile.h"
#include "pavcore/core/tests/StoreFixture.h"
#include "platform/slog/SlogCapture.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "platform/zeld/tests/RawPeer.h"
#include "protocol/orv_im/Address.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/os/OpenFile.h"
#include "runtime/pps/exceptions.h"
#include "testing/LoopRunner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <boost/filesystem/operations.hpp>
#include <sstream>

namespace pav::test {
namespace {

using device::ProfilePublisher;
using pav::testing::RawPeer;

std::string const objectPath = "/pps/services/pavcore/profile";

class ProfilePublisherTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        m_profile = std::make_unique<data::Profile>(
            database(), orv::pin::Pin(localPin), "guid", "", "java-1", 1, [](std::string const&) { return true; },
            [](int) {}, std::vector<std::string>{}, [] {}, [](data::Profile const&) {});
        m_avatarDir = m_dir.file("home");
        boost::filesystem::create_directory(m_avatarDir);
        m_avatar = m_avatarDir + "/avatar";
    }

    std::unique_ptr<ProfilePublisher> publisher(std::string const& avatar) {
        return std::make_unique<ProfilePublisher>(m_loop, *m_profile, objectPath, orv::os::Permissions(0660, -1, -1),
                                                  avatar, orv::os::Permissions(0600, -1, -1));
    }
    std::string object() { return RawPeer(objectPath, O_RDONLY).read(); }
    std::string avatarFile() {
        std::string bytes;
        EXPECT_TRUE(orv::os::readFile(m_avatar, bytes));
        return bytes;
    }
    std::vector<std::string> directory() {
        std::vector<std::string> names;
        for (auto const& entry : boost::filesystem::directory_iterator(m_avatarDir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string setupState() {
        std::ostringstream out;
        out << m_profile->setupState();
        return out.str();
    }

    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
    std::unique_ptr<data::Profile> m_profile;
    std::string m_avatarDir, m_avatar;
};

TEST_F(ProfilePublisherTest, EveryPublishWritesTheAvatarThenAllAttributes) {
    m_profile->displayName = "Ann \"A\" \\ \n\xc3\xa9";
    m_profile->personalMessage = "tab\there \x7f";
    m_profile->avatarHash = "foobar";
    m_profile->registrationKey = "key-\x01-bytes";
    exec("update Profile set AvatarData = x'00ff0a0d41'");
    auto p = publisher(m_avatar);
    EXPECT_EQ("@profile\nregistrationId::\nencryptedRegistrationKey::key-\x01-bytes\navatarFile::" + m_avatar +
                  "\navatarHash:b64:Zm9vYmFy\npersonalMessage:json:tab\\there \\u007f\n"
                  "displayName:json:Ann \\\"A\\\" \\\\ \\n\xc3\xa9\nsetupState::" +
                  setupState() + "\nblocked:b:false\nmigrationPin::\n",
              object());
    EXPECT_EQ(std::string("\x00\xff\x0a\x0d\x41", 5), avatarFile());
    struct stat info {};
    ASSERT_EQ(0, ::stat(m_avatar.c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 07777);
    EXPECT_EQ(std::vector<std::string>{"avatar"}, directory());

    m_profile->address = orv::orv_im::Address(boost::optional<std::int64_t>(-42), {orv::pin::Pin(localPin)});
    m_profile->isBlocked = true;
    m_profile->avatarHash = "";
    exec("update Profile set AvatarData = x''");
    p->publish(*m_profile);
    std::string const text = object();
    EXPECT_NE(std::string::npos, text.find("\nregistrationId::-42\n")) << text;
    EXPECT_NE(std::string::npos, text.find("\navatarHash:b64:\n")) << text;
    EXPECT_NE(std::string::npos, text.find("\nblocked:b:true\n")) << text;
    EXPECT_NE(std::string::npos, text.find("\nmigrationPin::\n")) << text;
    EXPECT_EQ("", avatarFile());

    // While a device switch moves the account here: the phone it moves from.
    m_profile->migrationPin = orv::pin::Pin("0a0b0c0d");
    p->publish(*m_profile);
    EXPECT_NE(std::string::npos, object().find("\nmigrationPin::0a0b0c0d\n")) << object();
    EXPECT_EQ(std::vector<std::string>{"avatar"}, directory());
}

TEST_F(ProfilePublisherTest, RelativeAvatarPathThrowsAfterTheObjectExists) {
    try {
        publisher("home/avatar");
        FAIL() << "no error";
    } catch (boost::filesystem::filesystem_error const& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("Not absolute path")) << e.what();
        EXPECT_EQ(0, e.code().value());
        EXPECT_EQ("home/avatar", e.path1().string());
    }
    EXPECT_EQ("@profile\n", object());
}

TEST_F(ProfilePublisherTest, ObjectThatCannotBeCreatedThrows) {
    m_zeld.stop();
    EXPECT_THROW(publisher(m_avatar), orv::pps::open_error);
}

TEST_F(ProfilePublisherTest, FailuresKeepThePreviousAvatarAndAttributes) {
    m_profile->avatarHash = "old";
    exec("update Profile set AvatarData = x'6f6c64'");
    auto p = publisher(m_avatar);
    std::string const published = object();
    m_profile->avatarHash = "new";
    exec("update Profile set AvatarData = x'6e65772d6e65772d6e65772d6e6577'");

    zel::slog::SlogCapture log;
    // The picture can't be read.
    exec("alter table Profile rename column AvatarData to Gone");
    p->publish(*m_profile);
    exec("alter table Profile rename column Gone to AvatarData");
    EXPECT_TRUE(log.contains("Can't load avatar data"));

    // The file can't take the whole picture.
    struct rlimit old {};
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &old));
    auto const oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4;
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &small));
    p->publish(*m_profile);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(log.contains("pav::device::ProfilePublisher[]: Failed to write avatar to temp file=\"" + m_avatarDir +
                             "/avatar."));
    EXPECT_TRUE(log.contains("; wrote 4 bytes; expected 15: error="));

    EXPECT_EQ("old", avatarFile());
    EXPECT_EQ(published, object());
    EXPECT_EQ(std::vector<std::string>{"avatar"}, directory());

    p->publish(*m_profile);
    EXPECT_EQ("new-new-new-new", avatarFile());
    EXPECT_NE(std::string::npos, object().find("\navatarHash:b64:bmV3\n"));
}

// The daemon holds nothing once it is back: the last profile is there again, a change published while
// it was away among it, and the core hears of each return.
TEST_F(ProfilePublisherTest, AKilledDaemonHasTheLastProfileAgainOnceItIsBack) {
    m_profile->displayName = "Before";
    auto p = publisher(m_avatar);
    int returns = 0;
    p->bindReturned([&] { ++returns; });
    std::string published;
    pav::testing::Script script;
    script
        .step("zeld killed and the name changed",
              [&] {
                  m_zeld.kill();
                  m_profile->displayName = "While away";
                  p->publish(*m_profile);
              })
        .pause(1500)
        .step(
            "zeld back", [&] { m_zeld.start(); },
            [&] {
                if (returns != 1) return false;
                published = object();
                return true;
            })
        .step("zeld killed again and back", [&] { m_zeld.kill(); })
        .pause(1500)
        .step(
            "zeld back again", [&] { m_zeld.start(); }, [&] { return returns == 2; });
    EXPECT_EQ("", script.run(m_loop));
    EXPECT_NE(std::string::npos, published.find("\ndisplayName:json:While away\n")) << published;
    std::string const again = object();
    EXPECT_NE(std::string::npos, again.find("\ndisplayName:json:While away\n")) << again;
    EXPECT_EQ(std::string::npos, again.find("Before")) << again;
}

TEST_F(ProfilePublisherTest, AvatarDirectoryMissing) {
    zel::slog::SlogCapture log;
    m_avatar = m_avatarDir + "/missing/avatar";
    auto p = publisher(m_avatar);
    EXPECT_TRUE(log.contains("pav::device::ProfilePublisher[]: Can't create avatar temp file=\"" + m_avatarDir +
                             "/missing/avatar."));
    EXPECT_TRUE(log.contains("\": error=No such file or directory"));
    EXPECT_EQ("@profile\n", object()) << "not rewritten";
}

}  // namespace
}  // namespace pav::test
