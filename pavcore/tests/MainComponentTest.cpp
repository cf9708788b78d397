// The root component in a pavcore process on its own zeld: the order in which it builds and takes
// down its members, a failure at a late step, and the transport state handler driven through
// zeld's status object.
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/Process.h"
#include "testing/phone/CorePhone.h"
#include "testing/server/ServerPeer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace pav::test {
namespace {

using pav::testing::phone::CorePhone;
using pav::testing::phone::inOrder;

// What the members log as they are built, in the order of the root component's table.
std::vector<std::string> const st_built = {
    "orv::db::Database: Opening (and creating) database file",
    "orv::http::Multi: Constructed",
    "\"/pps/services/pavcore/profile\" fd=",
    "pav::device::PpsServer[",
    "pav::device::AuthmanClient: Connected",
    "orv::qmt::wmio::Socket[ORV_IM]: Constructed",
    "orv::qmt::wmio::Socket[KEYNEGO]: Constructed",
    "orv::qmt::wmio::Socket[CMIME]: Constructed",
    "orv::qmt::wmio::Socket[CMIME]: Set SO_REUSEPORT=1",
    "orv::pps::File[\"/pps/services/pim/pav/email?",
    "orv::pps::File[\"/pps/services/wmio/status?",
    "orv::pps::File[\"/pps/services/geolocation/country/status?",
    "orv::pps::File[\"/pps/services/confstr/_CS_TIMEZONE?",
    "pav::device::WmidClient: Connecting to WMID",
    "pav::data::files: (Re-)creating data directory=",
    // The constructor's body.
    "orv::device::Notifier[",
    "orv::navigator::NavigatorClient[",
    "pav::device::NavigatorBackground[",
    "pav::device::PushClient::connect() starts.",
    "pav::device::DialogClient[",
    "pav::main::Main: Seeding service book entries for KEYNEGO and ORV_IM in \"/pps/services/wmio/sb/srs/\"",
    "pav::main::Main: Injecting PAV server QMT key",
    "pav::main::Main: PAV setup not complete",
    "pav::main::Main: Constructed",
};

// What they log as they go, in reverse.
std::vector<std::string> const st_destroyed = {
    "pav::device::WmidClient: Closing WMID connection",
    "/pps/services/confstr/_CS_TIMEZONE?delta,backlog=0\" fd=",
    "/pps/services/geolocation/country/status?delta,backlog=0\" fd=",
    "/pps/services/wmio/status?delta,backlog=0\" fd=",
    "/pps/services/pim/pav/email?backlog=2048\" fd=",
    "orv::qmt::wmio::Socket[CMIME]: Destroyed",
    "orv::qmt::wmio::Socket[KEYNEGO]: Destroyed",
    "orv::qmt::wmio::Socket[ORV_IM]: Destroyed",
};
std::vector<std::string> const st_earlyDestroyed = {
    "pav::device::AuthmanClient: Closed",
    "/pps/services/dialog/system-control?backlog=0\" fd=",
    "/pps/services/pavcore/pav?server,cred,backlog=2048\" fd=",
    "/pps/system/notify/control?backlog=0\" fd=",
    "/pps/system/navigator/background?backlog=0\" fd=",
    "/pps/services/navigator/control?backlog=0\" fd=",
    "orv::http::Multi: Destroying",
    "orv::ccl::Client: Destroyed",
    "orv::db::Sqlite3: Shutting down.",
};

TEST(MainComponentTest, BuildsItsMembersInOrderAndTakesThemDownInReverse) {
    CorePhone phone;
    EXPECT_EQ(0, phone.runAndStop({"-g", "7"}));
    std::string const log = phone.log();
    EXPECT_TRUE(inOrder(log, st_built)) << log;
    std::size_t const end = log.find("pav::main::Main: Destroying");
    ASSERT_NE(std::string::npos, end);
    std::vector<std::string> down = st_destroyed;
    down.insert(down.end(), st_earlyDestroyed.begin(), st_earlyDestroyed.end());
    EXPECT_TRUE(inOrder(log.substr(end), down)) << log.substr(end);
    EXPECT_NE(std::string::npos, log.find("with status=0"));
}

TEST(MainComponentTest, AFailureAtALateStepTakesDownWhatWasBuiltAndExits127) {
    CorePhone phone;
    phone.config("fileTransfer.receive.group = no-such-group-here\n");
    EXPECT_EQ(127, phone.run({"-g", "7"}));
    std::string const log = phone.log();
    EXPECT_NE(std::string::npos, log.find("Uncaught exception: orv::os::no_such_group[no-such-group-here]"));
    // Built up to the authorization manager client, none of the members after the failing step.
    std::size_t const failed = log.find("pav::device::AuthmanClient: Connected");
    ASSERT_NE(std::string::npos, failed);
    EXPECT_EQ(std::string::npos, log.find("orv::qmt::wmio::Socket[ORV_IM]: Constructed"));
    EXPECT_EQ(std::string::npos, log.find("pav::main::Main: Constructed"));
    // The platform clients connect only in the constructor's body: none was open yet.
    EXPECT_TRUE(inOrder(log.substr(failed),
                        {"pav::device::AuthmanClient: Closed",
                         "/pps/services/pavcore/pav?server,cred,backlog=2048\" fd=", "orv::http::Multi: Destroying",
                         "orv::ccl::Client: Destroyed", "orv::db::Sqlite3: Shutting down."}))
        << log.substr(failed);
    EXPECT_NE(std::string::npos, log.find("with status=127"));
}

// A start removes what lies in the automatic-receive folder without a transfer row; files named
// after a row stay.
TEST(MainComponentTest, AStartSweepsStrayFilesFromTheAutomaticReceiveFolder) {
    CorePhone phone;
    phone.config("fileTransfer.receive.auto.directory = auto-files\n");
    ASSERT_EQ(0, phone.runAndStop({"-g", "6"}));
    std::string const folder = phone.home() + "/auto-files";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    std::string const insert =
        "sqlite3 " + phone.database() +
        " \"insert into FileTransfers (FileTransferId, ConversationId, RemotePin, UserId, Incoming, State, "
        "ContentType, Description, BytesTransferred) values (7, 1, '0a0b0c01', 1, 1, 5, 'image/jpeg', '', 3);\"";
    ASSERT_EQ(0, std::system(insert.c_str()));
    pav::testing::writeWhole(folder + "/7", "kept");
    pav::testing::writeWhole(folder + "/8", "no row");
    pav::testing::writeWhole(folder + "/stray.txt", "no id");
    std::filesystem::create_directories(folder + "/9/inner");
    ASSERT_EQ(0, phone.runAndStop({"-g", "6"}));
    EXPECT_EQ("kept", pav::testing::readWhole(folder + "/7"));
    for (char const* gone : {"/8", "/stray.txt", "/9"}) EXPECT_FALSE(std::filesystem::exists(folder + gone)) << gone;
}

TEST(MainComponentTest, TheProfileDecidesOnNowPlayingAndLogsABlock) {
    CorePhone phone;
    ASSERT_EQ(0, phone.runAndStop({"-g", "6"}));
    std::string log = phone.log();
    EXPECT_EQ(std::string::npos, log.find("/pps/services/multimedia/mediacontroller/control"));
    EXPECT_EQ(std::string::npos, log.find("Blocked by PAV Server request"));
    std::string const command =
        "sqlite3 " + phone.database() + " \"update Profile set ShowWhatImListeningTo = 1, IsBlocked = 1\"";
    ASSERT_EQ(0, std::system(command.c_str()));
    phone.clearLog();
    ASSERT_EQ(0, phone.runAndStop({"-g", "6"}));
    log = phone.log();
    // Subscribed: the media controller's object is opened; a blocked profile still starts.
    EXPECT_TRUE(inOrder(log, {"/pps/services/multimedia/mediacontroller/control", "pav::main::Main: Seeding",
                              "1 pav::main::Main: Blocked by PAV Server request; all outbound traffic will fail",
                              "pav::main::Main: Constructed"}))
        << log;
}

// The transport state handler: a connected transport flushes the ORV_IM queue once, then the
// setup state is looked at again (a user-started setup sends its key negotiation).
class MainTransportStateTest : public ::testing::Test {
protected:
    static constexpr char const* pin = CorePhone::defaultPin;
    // What an enabled profile's key negotiation logs on a phone given no server certificate.
    static constexpr char const* st_noCertificate = "Can't start key negotiation: no server certificate";

    MainTransportStateTest() : m_peer(m_loop) {}

    // Starts once to create the store, then sets the profile's columns.
    void prepare(std::string const& columns) {
        ASSERT_EQ(0, m_phone.runAndStop());
        std::string const command = "sqlite3 " + m_phone.database() + " \"update Profile set " + columns + "\"";
        ASSERT_EQ(0, std::system(command.c_str()));
        m_phone.clearLog();
    }
    std::size_t count(std::string const& text) const {
        std::string const log = m_phone.log();
        std::size_t n = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    }
    // Runs the service through disconnected, connected and reconnecting; an enabled profile's key
    // negotiation is waited for.
    void run(bool enabled, std::function<void()> checks) {
        m_phone.start({"-g", "7"});
        pav::testing::Script script;
        script.waitFor("started", [this] { return count("Startup complete; starting main loop") == 1; });
        script.waitFor("attached", [this] { return m_peer.connected(pin); });
        script.step(
            "connected", [this] { m_peer.status(pin, "0x03 connected"); },
            [this] { return count("rcp_status of 0x03 connected") == 1; });
        if (enabled) script.waitFor("key negotiation", [this] { return count(st_noCertificate) == 1; });
        script.step(
            "reconnecting", [this] { m_peer.status(pin, "0x04 reconnecting"); },
            [this] { return count("rcp_status of 0x04 reconnecting") == 1; });
        script.step(
            "disconnected", [this] { m_peer.status(pin, "0x01 disconnected"); },
            [this] { return count("rcp_status of 0x01 disconnected") == 1; });
        EXPECT_EQ("", script.run(m_loop, 30000));
        checks();
        EXPECT_EQ(0, m_phone.stop());
    }

    orv::io::AsyncLoop m_loop;
    pav::testing::server::ServerPeer m_peer;
    CorePhone m_phone;
};

TEST_F(MainTransportStateTest, ConnectedFlushesTheQueueOnceThenLooksAtTheSetupAgain) {
    prepare("UserInitiatedSetup = 1");
    run(true, [this] {
        EXPECT_EQ(1u, count("sendFromQueue() with empty queue"));
        // Without the server's certificate no Nego starts, which shows the setup was looked at.
        std::string const log = m_phone.log();
        EXPECT_TRUE(inOrder(log, {"sendFromQueue() with empty queue", st_noCertificate})) << log;
    });
}

TEST_F(MainTransportStateTest, ADisabledProfileDoesNothing) {
    prepare("UserInitiatedSetup = 1, IsDisabled = 1");
    run(false, [this] {
        EXPECT_EQ(0u, count("sendFromQueue()"));
        EXPECT_EQ(0u, count("KeyNego Nego"));
        EXPECT_EQ(0u, count(st_noCertificate));
    });
}

}  // namespace
}  // namespace pav::test
