// pavcore as a process serving the "platform" object: a test application whose group id is
// linked under the sysroot's /apps/gid2app/ joins and reads its permission.
#include "pavcore/tests/Sandbox.h"
#include "platform/authman/device.h"
#include "platform/zeld/tests/RawPeer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>
#include <boost/filesystem/operations.hpp>

#include <chrono>
#include <thread>

namespace {

using pav::testing::Sandbox;

TEST(PlatformProcessTest, AnApplicationJoinsAndReadsItsPermission) {
    if (geteuid() != 0) GTEST_SKIP() << "the test application takes its group id as root";
    int const gid = 2101;
    Sandbox phone;
    boost::filesystem::create_directories(phone.root() + "/apps/gid2app");
    boost::filesystem::create_symlink("/apps/proc.app", phone.root() + "/apps/gid2app/" + std::to_string(gid));
    for (char const* capability : {"pav_connect", "pav_connect_post_activities", "pav_connect_allow_pav_invites"}) {
        std::string reason;
        ASSERT_TRUE(zel::authman::set(capability, "proc.app", "Allow", &reason)) << reason;
    }
    {
        zel::test::RawPeer catalogue("/pps/system/installer/appdetails/.all", O_WRONLY | O_CREAT, 0644);
        ASSERT_TRUE(catalogue.write(
            "proc.app:json:{\"gid\":" + std::to_string(gid) +
            ",\"Package-Id\":\"pkg\",\"_\":{\"sections\":[{\"kind\":\"Package\",\"_\":{\"attributes\":{\"Package-"
            "Author\":\"V\"}}},{\"kind\":\"Application\",\"_\":{\"attributes\":{\"Application-Name\":\"P\","
            "\"Application-Version\":\"1.0\"}}},{\"kind\":\"Entry-Point\",\"_\":{\"attributes\":{\"Entry-Point-Icon\":"
            "\"i.png\"}}}]}}\n"));
    }
    pid_t const pid = phone.start({"-g", "6"});
    for (int i = 0; i < 3000 && phone.log().find("Startup complete; starting main loop") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(std::string::npos, phone.log().find("Startup complete; starting main loop")) << phone.log();

    ASSERT_EQ(0, ::setegid(gid));
    zel::test::RawPeer client("/pps/services/pavcore/platform", O_RDWR);
    ASSERT_EQ(0, ::setegid(0));
    ASSERT_TRUE(client.ok());
    ASSERT_TRUE(
        client.write("msg::pav\ndat:json:{\"requestListElements\":{\"type\":\"global\",\"elements\":[{\"name\":"
                     "\"permission\"}],\"cookie\":\"x\"}}\n"));
    std::string received;
    while (received.find("\"last\":true") == std::string::npos) {
        std::string const frame = client.read();
        if (frame == "<none>" || frame == "<end>") break;
        received += frame;
    }
    EXPECT_NE(std::string::npos, received.find("dat:json:{\"listElements\":{\"type\":\"global\",\"cookie\":\"x\"}}"))
        << received;
    EXPECT_NE(std::string::npos,
              received.find("dat:json:{\"listChunk\":{\"type\":\"global\",\"elements\":[{\"name\":\"permission\","
                            "\"value\":{\"registrationState\":\"Unregistered\",\"showAppBox\":false,\"pavInvites\":"
                            "false}}],\"last\":true}}"))
        << received;
    ::kill(pid, SIGTERM);
    EXPECT_EQ(0, Sandbox::wait(pid));
    EXPECT_NE(std::string::npos, phone.log().find("pav::platform::PlatformVazozizur: New application with clientId="))
        << phone.log();
}

}  // namespace
