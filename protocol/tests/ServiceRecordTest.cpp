// Service records, the key installation and socket groups, with a real zeld where they need one.
#include "protocol/qmt/wmio/service_record.h"

#include "platform/pps/client.h"
#include "platform/slog/SlogCapture.h"
#include "platform/wmio/keyIds.h"
#include "platform/wmio/keystore.h"
#include "platform/wmio/wmio.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "protocol/qmt/Endpoint.h"
#include "protocol/qmt/wmio/detail/Group.h"
#include "protocol/qmt/wmio/exceptions.h"
#include "runtime/os/Permissions.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace record = orv::qmt::wmio::service_record;
using orv::qmt::Endpoint;
using orv::qmt::Flags;
using orv::qmt::wmio::detail::Group;
using orv::qmt::wmio::detail::QmtAddress;

namespace {

// Key material of a transport key: type, key id and its zero, 16 key bytes: 23 bytes.
std::string material(std::string const& keyId) {
    std::string key(1, char(zel::wmio::keyId::materialType));
    key += keyId;
    key += '\0';
    for (int i = 0; i < 16; ++i) key += char(0xA0 + i);
    return key;
}

record::KeyResult install(std::string const& name, std::string const& plain) {
    std::string const stored = record::scramble(plain);
    return record::addKey(name, reinterpret_cast<unsigned char const*>(stored.data()), stored.size());
}

}  // namespace

TEST(ServiceRecordTest, RemoveDeletesOnlyTheContentTypesFiles) {
    auto folder = std::filesystem::temp_directory_path() / ("srs." + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (char const* name : {"CMIME.abc", "CMIMEX.abc", "ORV_IM.abc", "CMIME.def"}) std::ofstream(folder / name) << "x";
    zel::slog::SlogCapture log;
    EXPECT_EQ(0, record::remove("CMIME", folder.string() + "/"));
    std::vector<std::string> left;
    for (auto const& entry : std::filesystem::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ((std::vector<std::string>{"CMIMEX.abc", "ORV_IM.abc"}), left);
    EXPECT_TRUE(log.contains("orv::qmt::service_record: Removing " + (folder / "CMIME.abc").string()));
    std::filesystem::remove_all(folder);
    EXPECT_EQ(ENOENT, record::remove("CMIME", folder.string()));
}

TEST(ServiceRecordTest, CreateWritesTheFourAttributes) {
    pav::testing::ZeldProcess zeld;
    zel::slog::SlogCapture log;
    orv::os::Permissions const permissions(0644, ::getuid(), ::getgid());
    EXPECT_EQ(0, record::create("ORV_IM", "guid-1", 2, 2, permissions, record::directory));
    EXPECT_TRUE(log.contains("orv::qmt::service_record: Created /pps/services/wmio/sb/srs/ORV_IM.guid-1"));
    // The daemon takes the writer's frame in its own time: read until it has.
    std::string text;
    for (int attempt = 0; attempt < 500 && text.find("suid") == std::string::npos; ++attempt) {
        if (attempt) ::usleep(2000);
        int fd = zel::pps::open("/pps/services/wmio/sb/srs/ORV_IM.guid-1", O_RDONLY);
        ASSERT_GE(fd, 0);
        char buffer[1024];
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        ::close(fd);
        text.assign(buffer, n > 0 ? std::size_t(n) : 0);
    }
    EXPECT_EQ("@ORV_IM.guid-1\ncid::ORV_IM\ncm:n:2\nem:n:2\nsuid::guid-1\n", text);
    EXPECT_EQ(EINVAL, record::create("ORV_IM", "guid", 1, 1, permissions, "relative/"));
}

TEST(ServiceRecordTest, AddKeyInstallsAndReplacesKeys) {
    pav::testing::ZeldProcess zeld;
    struct Case {
        std::string name;
        std::string plain;
        bool success;
        int code;
    } const cases[] = {
        {"THELHNGYF", material(zel::wmio::keyId::server), true, zel::keystore::resultOk},  // nothing to remove: 303
        {"THELHNGYF", material(zel::wmio::keyId::server), true, zel::keystore::resultOk},  // replaced
        {"PEERKEY", material(zel::wmio::keyId::ep2p), true, zel::keystore::resultOk},
        {"BAD", std::string("\x01WMSRV", 6), false, zel::keystore::resultBadKey},  // no zero after byte 0
        {"BAD", std::string(), false, zel::keystore::resultBadKey},
    };
    for (auto const& c : cases) {
        auto result = install(c.name, c.plain);
        EXPECT_EQ(c.success, result.success) << c.name;
        EXPECT_EQ(c.code, result.code) << c.name;
    }
    EXPECT_EQ(23u, material(zel::wmio::keyId::server).size());
    EXPECT_EQ(zel::keystore::resultOk, ce_keystore_remove_symmetrickey(0, zel::wmio::keyId::server, 3));
    EXPECT_EQ(zel::keystore::resultNotFound, ce_keystore_remove_symmetrickey(0, zel::wmio::keyId::server, 3));
    // Bad material never reaches the keystore: without a daemon the answer is still 300.
    zeld.stop();
    EXPECT_EQ(zel::keystore::resultBadKey, install("BAD",
                                                   "\x01"
                                                   "abc")
                                               .code);
    EXPECT_EQ(zel::keystore::resultNoService, install("GOOD", material("K")).code);
}

TEST(ServiceRecordTest, ScramblingIsItsOwnInverse) {
    std::string const plain = material(zel::wmio::keyId::server);
    std::string const stored = record::scramble(plain);
    EXPECT_NE(plain, stored);
    EXPECT_EQ(plain, record::scramble(stored));
}

TEST(QmtGroupTest, CreateAddAndDeleteOnAZeldSocket) {
    pav::testing::ZeldProcess zeld;
    zel::slog::SlogCapture log;
    int fd = zel::wmio::socket(zel::wmio::familyQmt, zel::wmio::typeRdm, zel::wmio::protocolQmt);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    {
        Group group(fd, "ORV_IM", "guid", "guid", 3, Flags::DeliveryInfo);
        EXPECT_EQ(Flags::Multicast | Flags::DeliveryInfo, group.address().flags());
        group.add(QmtAddress("ORV_IM", Endpoint("guid", "P1"), 3, Flags::DeliveryInfo));
        try {
            group.add(QmtAddress("ORV_IM", Endpoint("guid", ""), 3, Flags::Zero));
            FAIL() << "a member without a PIN was added";
        } catch (orv::qmt::wmio::detail::invalid_address const& e) {
            EXPECT_STREQ("orv::qmt::wmio::detail::invalid_address: Can't add address to group", e.what());
        }
        std::ostringstream printed;
        printed << group;
        EXPECT_EQ(0u,
                  printed.str().find("orv::qmt::wmio::detail::Group[orv::qmt::wmio::detail::QmtAddress[cid=\"ORV_IM\" "
                                     "addr=\"guid\" qual=\"guid\" id=3 flags=Multicast|DeliveryInfo] fd="));
    }
    EXPECT_TRUE(log.contains(
        ": Couldn't add orv::qmt::wmio::detail::QmtAddress[cid=\"ORV_IM\" addr=\"guid\" id=3 flags=Zero]: "));
    EXPECT_FALSE(log.contains("Couldn't delete_sockgroup()"));
    zel::wmio::close(fd);
    try {
        Group group(fd, "ORV_IM", "guid", "guid", 3, Flags::Zero);
        FAIL() << "a group on a closed socket";
    } catch (orv::qmt::wmio::detail::invalid_address const& e) {
        EXPECT_EQ(0u,
                  std::string(e.what()).find(
                      "orv::qmt::wmio::detail::invalid_address: Can't create_sockgroup() for group name=\"guid\": "));
    }
}
