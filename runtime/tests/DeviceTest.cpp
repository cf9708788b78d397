#include "runtime/device/Properties.h"
#include "runtime/device/authman.h"
#include "runtime/device/exceptions.h"
#include "runtime/device/readers.h"

#include "platform/slog/SlogCapture.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/os/Permissions.h"
#include "runtime/pin/Pin.h"
#include "runtime/pps/File.h"
#include "runtime/pps/Object.h"
#include "runtime/pps/Path.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstring>
#include <fstream>
#include <thread>

using orv::pps::Attribute;

namespace {

// Publishes an object with the attributes, kept while the returned file lives.
std::unique_ptr<orv::pps::File> publish(std::string const& path, std::vector<Attribute> const& attributes) {
    auto file =
        std::make_unique<orv::pps::File>(orv::pps::Path(path), orv::pps::File::Mode::ReadWrite,
                                         orv::os::Permissions(0644, getuid(), getgid()), orv::pps::ConnectionOptions{});
    orv::pps::Object object;
    for (auto const& a : attributes) object.add(std::make_unique<Attribute>(a));
    EXPECT_TRUE(attributes.empty() || file->write(object));
    return file;
}

template <typename Exception>
std::string what(std::function<void()> const& call) {
    try {
        call();
    } catch (Exception const& e) {
        return e.what();
    }
    return "<no exception>";
}

class DeviceTest : public ::testing::Test {
protected:
    pav::testing::ZeldProcess m_zeld;
};

}  // namespace

TEST_F(DeviceTest, DevicePin) {
    std::string const path = "/pps/system/nvram/deviceinfo";
    struct Case {
        char const* value;
        char const* pin;
    } const cases[] = {{"0x2a3b4c5d", "2a3b4c5d"}, {"2A3B4C5D", "2a3b4c5d"}, {"0xabc", "00000abc"}};
    for (auto const& c : cases) {
        auto object = publish(path, {{"PIN", c.value}});
        EXPECT_EQ(c.pin, orv::device::readDeviceInfoPin(path).text()) << c.value;
    }
    auto nine = publish(path, {{"PIN", "0x123456789"}});
    std::string text = what<orv::device::invalid_format>([&] { orv::device::readDeviceInfoPin(path); });
    EXPECT_EQ(0u, text.find("orv::device::invalid_format: orv::pin::invalid_pin")) << text;
    EXPECT_NE(std::string::npos, text.find(" read from /pps/system/nvram/deviceinfo")) << text;
}

TEST_F(DeviceTest, DevicePinFailures) {
    auto empty = publish("/pps/system/nvram/empty", {});
    EXPECT_EQ("orv::device::invalid_format: Missing required attribute 'PIN' in /pps/system/nvram/empty",
              what<orv::device::invalid_format>([&] { orv::device::readDeviceInfoPin("/pps/system/nvram/empty"); }));
    EXPECT_EQ(std::string("orv::device::read_error: Unable to read device information: orv::pps::open_error: "
                          "/pps/system/nvram/none: ") +
                  std::strerror(ENOENT),
              what<orv::device::read_error>([&] { orv::device::readDeviceInfoPin("/pps/system/nvram/none"); }));
}

TEST_F(DeviceTest, Properties) {
    {
        auto object = publish(orv::device::Properties::path, {{"screen_res", "1440x1440"}, {"modelname", "Q30"}});
        orv::device::Properties properties;
        EXPECT_EQ(1440u, properties.m_screenWidth);
        EXPECT_EQ(1440u, properties.m_screenHeight);
        EXPECT_EQ("Q30", properties.m_modelName);
    }
    zel::slog::SlogCapture capture;
    auto object = publish(orv::device::Properties::path,
                          {{"screen_res", "720 x 1280"}, {"modelname", "", "", Attribute::Flags::Delete}});
    orv::device::Properties properties;
    EXPECT_EQ(0u, properties.m_screenWidth);
    EXPECT_EQ(0u, properties.m_screenHeight);
    EXPECT_TRUE(capture.contains(
        "orv::device::Properties: Invalid format for 'screen_res' 720 x 1280 in /pps/services/deviceproperties"));
    EXPECT_TRUE(
        capture.contains("orv::device::Properties: Missing attribute 'modelname' in /pps/services/deviceproperties"));
}

TEST_F(DeviceTest, PropertiesWithoutTheObject) {
    EXPECT_EQ(0u, what<orv::device::read_error>([] {
                      orv::device::Properties();
                  }).find("orv::device::read_error: Unable to read device properties: orv::pps::open_error: "));
}

TEST(OsVersionTest, ReadsTheVersionLine) {
    std::string const path = ::testing::TempDir() + "os.version." + std::to_string(getpid());
    struct Case {
        char const* content;
        char const* version;
    } const cases[] = {
        {"10.2.0.1\n", "10.2.0.1"}, {"  10.3.2.2916\nbuild 7\n", "10.3.2.2916"}, {"x\n1.2.3.4\n", "1.2.3.4"}};
    for (auto const& c : cases) {
        std::ofstream(path) << c.content;
        EXPECT_EQ(c.version, orv::device::readOsVersion(path));
    }
    std::ofstream(path) << "10.2\n";
    EXPECT_EQ("orv::device::invalid_format: The OS version read from: " + path +
                  " does not match expected format: ^\\s*([0-9]{1,5}\\.[0-9]{1,5}\\.[0-9]{1,5}\\.[0-9]{1,5})\\s*$",
              what<orv::device::invalid_format>([&] { orv::device::readOsVersion(path); }));
    ::unlink(path.c_str());
    EXPECT_EQ("orv::device::read_error: Unable to read OS version from: " + path,
              what<orv::device::read_error>([&] { orv::device::readOsVersion(path); }));
}

TEST(AuthmanTest, ExchangeWithTheManager) {
    int fds[2];
    ASSERT_EQ(0, ::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds));
    std::string received;
    // The manager: checks nothing, answers status 7 with a 12-byte reply.
    std::thread manager([&] {
        char buffer[256];
        ssize_t n = ::recv(fds[1], buffer, sizeof buffer, 0);
        received.assign(buffer, n > 0 ? std::size_t(n) : 0);
        unsigned char answer[4 + 16 + 12] = {7, 0, 0, 0};
        std::memcpy(answer + 4, buffer, 16);
        answer[4 + 12] = 12;
        std::memcpy(answer + 20, "hello world!", 12);
        ::send(fds[1], answer, sizeof answer, 0);
    });
    char reply[10];
    int length = sizeof reply;
    EXPECT_EQ(7, orv::device::authman_send(fds[0], "req", 3, reply, &length));
    manager.join();
    EXPECT_EQ(12, length);
    EXPECT_EQ(std::string("hello wor"), std::string(reply));
    unsigned char const expected[] = {0x13, 0x01, 16, 0, 0x01, 0xF0, 0, 0, 3, 0, 0, 0, 10, 0, 0, 0, 'r', 'e', 'q'};
    EXPECT_EQ(std::string(reinterpret_cast<char const*>(expected), sizeof expected), received);

    char buffer[4];
    EXPECT_EQ(-1, orv::device::authman_send(fds[0], "x", 1, buffer, nullptr));
    EXPECT_EQ(EINVAL, errno);
    ::close(fds[1]);
    int capacity = sizeof buffer;
    EXPECT_EQ(-1, orv::device::authman_send(fds[0], "x", 1, buffer, &capacity));
    EXPECT_EQ(EPIPE, errno);
    ::close(fds[0]);
}
