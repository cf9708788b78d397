// pavcore as a process serving the "platform" object: a test application whose group id is
// linked under the sysroot's /apps/gid2app/ joins and reads its permission.
#include "testing/phone/CorePhone.h"
#include "testing/phone/TestApp.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using pav::testing::phone::CorePhone;
using pav::testing::phone::TestApp;

TEST(PlatformProcessTest, AnApplicationJoinsAndReadsItsPermission) {
    if (geteuid() != 0) GTEST_SKIP() << "the test application takes its group id as root";
    int const gid = 2101;
    CorePhone phone;
    TestApp::install(phone, gid, "proc.app", "P");
    phone.start({"-g", "6"});
    phone.awaitStart();
    ASSERT_NE(std::string::npos, phone.log().find("Startup complete; starting main loop")) << phone.log();

    TestApp client(phone, gid);
    ASSERT_TRUE(client.ok());
    ASSERT_TRUE(
        client.send(R"({"requestListElements":{"type":"global","elements":[{"name":"permission"}],"cookie":"x"}})"));
    std::string const received = client.readUntil("\"last\":true");
    EXPECT_NE(std::string::npos, received.find("dat:json:{\"listElements\":{\"type\":\"global\",\"cookie\":\"x\"}}"))
        << received;
    EXPECT_NE(std::string::npos,
              received.find("dat:json:{\"listChunk\":{\"type\":\"global\",\"elements\":[{\"name\":\"permission\","
                            "\"value\":{\"registrationState\":\"Unregistered\",\"showAppBox\":false,\"pavInvites\":"
                            "false}}],\"last\":true}}"))
        << received;
    EXPECT_EQ(0, phone.stop());
    EXPECT_NE(std::string::npos, phone.log().find("pav::platform::PlatformVazozizur: New application with clientId="))
        << phone.log();
}

}  // namespace
