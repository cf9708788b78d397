// pavcore as a process: a registered test application hears the profile change that a UI client
// makes, through the links main binds between the UI request service and the platform.
#include "testing/phone/CorePhone.h"
#include "testing/phone/TestApp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace {

using pav::testing::phone::CorePhone;
using pav::testing::phone::TestApp;

TEST(PlatformEventsProcessTest, TheUsersProfileChangeReachesARegisteredApplication) {
    if (geteuid() != 0) GTEST_SKIP() << "the test application takes its group id as root";
    int const gid = 2601;
    CorePhone phone;
    TestApp::install(phone, gid, "ev.app");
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
    phone.start({"-g", "6"});
    phone.awaitStart();
    ASSERT_NE(std::string::npos, phone.log().find("Startup complete; starting main loop")) << phone.log();

    TestApp application(phone, gid);
    ASSERT_TRUE(application.ok());
    ASSERT_TRUE(application.send(R"({"requestListElements":{"type":"global","elements":[{"name":"permission"}]}})"));
    EXPECT_NE(std::string::npos, application.readUntil("\"last\":true").find("\"registrationState\":\"Success\""));

    ASSERT_TRUE(phone.openUi());
    ASSERT_TRUE(phone.request(
        R"({"requestListChange":{"type":"global","elements":[{"name":"profile","value":{"displayName":"Zed"}}]}})"));
    std::string const heard = application.readUntil("Zed");
    EXPECT_NE(std::string::npos,
              heard.find("dat:json:{\"listChange\":{\"type\":\"global\",\"elements\":[{\"name\":\"platformProfile\","
                         "\"value\":{\"userId\":\"pavpim://user/id/0\",\"displayName\":\"Zed\"}}]}}"))
        << heard;
    EXPECT_EQ(0, phone.stop());
}

}  // namespace
