// pavcore as a process: a registered test application hears the profile change that a UI client
// makes, through the links main binds between the UI request service and the platform.
#include "pavcore/tests/Sandbox.h"
#include "platform/authman/device.h"
#include "platform/zeld/tests/RawPeer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>
#include <boost/filesystem/operations.hpp>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using pav::testing::Sandbox;

// Every "dat" of the frames read until the text holds the piece or nothing more comes.
std::string readUntil(zel::test::RawPeer& peer, std::string const& piece) {
    std::string received;
    while (received.find(piece) == std::string::npos) {
        std::string const frame = peer.read();
        if (frame == "<none>" || frame == "<end>") break;
        received += frame;
    }
    return received;
}

TEST(PlatformEventsProcessTest, TheUsersProfileChangeReachesARegisteredApplication) {
    if (geteuid() != 0) GTEST_SKIP() << "the test application takes its group id as root";
    int const gid = 2601;
    Sandbox phone;
    boost::filesystem::create_directories(phone.root() + "/apps/gid2app");
    boost::filesystem::create_symlink("/apps/ev.app", phone.root() + "/apps/gid2app/" + std::to_string(gid));
    for (char const* capability : {"pav_connect", "pav_connect_post_activities", "pav_connect_allow_pav_invites"}) {
        std::string reason;
        ASSERT_TRUE(zel::authman::set(capability, "ev.app", "Allow", &reason)) << reason;
    }
    // A first run makes the database; the application's confirmed registration is written between
    // the runs, as the server's answer leaves it.
    ASSERT_EQ(0, phone.runAndStop({"-g", "6"})) << phone.log();
    std::string const sql =
        "insert into Apps (Pcid, Name, Vendor, BazaarlyId, IconHash, IsDownloadInvitationIgnored) values (61, 'Ev', "
        "'V', null, null, 0); insert into ProfileApps (AppId, AppVersion, Uuid, AppInstanceId, PackageId, "
        "PlatformAccessExpiry, PavServerRegStatus, Ppid, Handle, Gid, Dname, AppBoxVersion, "
        "LastAppBoxItemExternalId, IsOrvInternalApp, ApiType, Read) select AppId, '1.0', 'uuid', 7, 'pkg', null, 0, "
        "'cHBpZA==', 'handle', " +
        std::to_string(gid) + ", 'ev.app', null, 0, 0, null, 0 from Apps where Pcid = 61;";
    ASSERT_EQ(0, std::system(("sqlite3 " + phone.database() + " \"" + sql + "\"").c_str()));
    phone.clearLog();
    pid_t const pid = phone.start({"-g", "6"});
    for (int i = 0; i < 3000 && phone.log().find("Startup complete; starting main loop") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(std::string::npos, phone.log().find("Startup complete; starting main loop")) << phone.log();

    ASSERT_EQ(0, ::setegid(gid));
    zel::test::RawPeer application("/pps/services/pavcore/platform", O_RDWR);
    ASSERT_EQ(0, ::setegid(0));
    ASSERT_TRUE(application.ok());
    ASSERT_TRUE(
        application.write("msg::pav\ndat:json:{\"requestListElements\":{\"type\":\"global\",\"elements\":[{\"name\":"
                          "\"permission\"}]}}\n"));
    EXPECT_NE(std::string::npos, readUntil(application, "\"last\":true").find("\"registrationState\":\"Success\""));

    zel::test::RawPeer ui("/pps/services/pavcore/pav", O_RDWR);
    ASSERT_TRUE(ui.ok());
    ASSERT_TRUE(
        ui.write("msg::pav\ndat:json:{\"requestListChange\":{\"type\":\"global\",\"elements\":[{\"name\":"
                 "\"profile\",\"value\":{\"displayName\":\"Zed\"}}]}}\n"));
    std::string const heard = readUntil(application, "Zed");
    EXPECT_NE(std::string::npos,
              heard.find("dat:json:{\"listChange\":{\"type\":\"global\",\"elements\":[{\"name\":\"platformProfile\","
                         "\"value\":{\"userId\":\"pavpim://user/id/0\",\"displayName\":\"Zed\"}}]}}"))
        << heard;
    ::kill(pid, SIGTERM);
    EXPECT_EQ(0, Sandbox::wait(pid));
}

}  // namespace
