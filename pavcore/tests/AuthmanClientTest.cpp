// The authorization manager client against the manager of a real zeld, and against a device and a
// message exchange played by the test where the manager's answers must be malformed.
#include "pavcore/device/AuthmanClient.h"

#include "platform/authman/device.h"
#include "platform/slog/SlogCapture.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <sstream>

namespace {

using pav::device::AuthmanClient;
using pav::testing::Script;
using Capability = AuthmanClient::Capability;
using Permission = AuthmanClient::Permission;

std::string const watchAll = "/dev/authman/watch=pav_connect,pav_connect_post_activities,pav_connect_allow_pav_invites";

std::string printed(AuthmanClient::Capabilities const* c) {
    if (!c) return "null";
    std::ostringstream out;
    out << c->connected << "," << c->showAppBox << "," << c->allowInvites;
    return out.str();
}

class AuthmanClientTest : public ::testing::Test {
protected:
    AuthmanClient::Config config() {
        AuthmanClient::Config config;
        config.capabilityChanged = [this](std::string const& dname, Capability::type capability, bool granted) {
            std::ostringstream out;
            out << dname << "," << capability << "," << granted;
            m_changes.push_back(out.str());
        };
        config.retryInterval = boost::posix_time::milliseconds(20);
        return config;
    }
    static void set(std::string const& capability, std::string const& dname, std::string const& permission) {
        std::string reason;
        ASSERT_TRUE(zel::authman::set(capability, dname, permission, &reason)) << reason;
    }

    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
    std::vector<std::string> m_changes;
    zel::slog::SlogCapture m_log;
};

TEST_F(AuthmanClientTest, DefaultPathWatchesTheThreeCapabilities) {
    AuthmanClient::Config plain;
    plain.open = [](std::string const&, int) { return -1; };
    plain.watchCapabilities = false;
    AuthmanClient unwatched(m_loop, plain);
    EXPECT_EQ("/dev/authman/watch", unwatched.openPath());
    AuthmanClient::Config watching;
    std::string opened;
    watching.open = [&](std::string const& path, int) {
        opened = path;
        return zel::authman::open(path, 0);
    };
    AuthmanClient client(m_loop, watching);
    EXPECT_EQ(watchAll, opened);
    EXPECT_TRUE(client.isOpen());
}

TEST_F(AuthmanClientTest, GetcapRoundTripThroughTheManager) {
    AuthmanClient client(m_loop, config());
    ASSERT_TRUE(client.isOpen());
    EXPECT_EQ("Denied,Denied,Denied", printed(client.getCapabilities("sys.app.one").get()));
    EXPECT_FALSE(client.canAppConnect("sys.app.one"));
    set("pav_connect", "sys.app.one", "Allow_editable");
    set("pav_connect_post_activities", "sys.app.one", "Prompt");
    set("pav_connect_allow_pav_invites", "sys.app.one", "Allow");
    set("pav_connect", "other.app", "Allow");
    EXPECT_EQ("AllowEditable,Prompt,Allowed", printed(client.getCapabilities("sys.app.one").get()));
    EXPECT_TRUE(client.canAppConnect("sys.app.one"));
    set("pav_connect", "sys.app.one", "allow");  // not a permission text: the case counts
    EXPECT_EQ("null", printed(client.getCapabilities("sys.app.one").get()));
    EXPECT_TRUE(
        m_log.contains("pav::device::AuthmanClient: Could not retrieve capabilities: unexpected capability value"));
    EXPECT_FALSE(client.canAppConnect("sys.app.one"));
}

TEST_F(AuthmanClientTest, DnamesThatAreNotPlainNamesNeverReachTheManager) {
    AuthmanClient::Config c = config();
    int sends = 0;
    c.send = [&](int, char const*, int, char* reply, int* length) {
        ++sends;
        *length = std::snprintf(reply, std::size_t(*length), "Allow Allow Allow");
        return 0;
    };
    AuthmanClient client(m_loop, c);
    for (std::string dname : {"", ".", "..", "../x", "a/b", "a b", "a\nb", "a\"b", "a,b"})
        EXPECT_FALSE(client.canAppConnect(dname)) << dname;
    EXPECT_EQ(0, sends);
    EXPECT_TRUE(client.canAppConnect("sys.app-one_2.gYAB"));
    EXPECT_EQ(1, sends);
}

TEST_F(AuthmanClientTest, RepliesOfTheExchange) {
    struct Case {
        int result;
        std::string reply;
        int length;  // -1: the reply's own
        std::string expected;
    } const cases[] = {
        {0, "Allow Deny Prompt", -1, "Allowed,Denied,Prompt"},
        {0, "allow Deny Prompt", -1, "null"},
        {0, "Allow Deny Prompt\n", -1, "null"},
        {0, "Allow Deny Prompt Allow", -1, "null"},
        {0, "Allow  Deny Prompt", -1, "null"},
        {0, "Allow Deny", -1, "null"},
        {0, "Allow Deny Prompt", 0, "null"},
        {-1, "Allow Deny Prompt", -1, "null"},
    };
    std::string command;
    for (Case const& c : cases) {
        AuthmanClient::Config config = this->config();
        config.send = [&](int, char const* text, int length, char* reply, int* replyLength) {
            command.assign(text, std::size_t(length));
            EXPECT_EQ(1008, *replyLength);
            std::snprintf(reply, std::size_t(*replyLength), "%s", c.reply.c_str());
            *replyLength = c.length < 0 ? int(c.reply.size()) : c.length;
            errno = EIO;
            return c.result;
        };
        AuthmanClient client(m_loop, config);
        EXPECT_EQ(c.expected, printed(client.getCapabilities("app").get())) << c.reply;
    }
    EXPECT_EQ("getcap app \"\" pav_connect pav_connect_post_activities pav_connect_allow_pav_invites", command);
}

TEST_F(AuthmanClientTest, ChangeNoticesReachTheCallback) {
    AuthmanClient client(m_loop, config());
    Script script;
    script
        .step(
            "change by command",
            [&] {
                std::string const command =
                    std::string(ZELAUTHMAN_PROGRAM) + " set pav_connect_post_activities sys.app.one Allow_editable";
                EXPECT_EQ(0, std::system(command.c_str()));
            },
            [&] { return m_changes.size() == 1; })
        .step(
            "more changes",
            [&] {
                set("pav_connect_post_activities", "sys.app.one", "Prompt");
                set("pav_connect", "sys.app.two", "Deny");
                set("pav_connect_allow_pav_invites", "sys.app.two", "Allow");
            },
            [&] { return m_changes.size() == 4; });
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_EQ((std::vector<std::string>{"sys.app.one,ShowAppBox,1", "sys.app.one,ShowAppBox,0",
                                        "sys.app.two,Connected,0", "sys.app.two,AllowInvites,1"}),
              m_changes);
}

TEST_F(AuthmanClientTest, MalformedNoticesAreDropped) {
    int pair[2];
    ASSERT_EQ(0, ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair));
    AuthmanClient::Config c = config();
    c.open = [&](std::string const&, int) { return pair[0]; };
    AuthmanClient client(m_loop, c);
    auto notice = [&](std::string const& text) { ::send(pair[1], text.data(), text.size(), 0); };
    Script script;
    script
        .step(
            "notices",
            [&] {
                notice("pav_connect_post_activities,app.a,Allow_editable");    // no final newline
                notice("pav_connect,app.a,Allow\npav_connect,app.b,Allow\n");  // two in one read
                notice("pav_other,app.a,Allow\n");
                notice("pav_connect,app.a,allow\n");
                notice("pav_connect,,Allow\n");
                notice("pav_connect,app.c,Prompt\n");
            },
            [&] { return m_changes.size() == 1; })
        .pause(50);
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_EQ((std::vector<std::string>{"app.c,Connected,0"}), m_changes);
    EXPECT_TRUE(m_log.contains(
        "pav::device::AuthmanClient: Failed to parse the buffer: pav_connect_post_activities,app.a,Allow_editable"));
    EXPECT_TRUE(m_log.contains("Received a notification for an unexpected capability: 'pav_other'; ignoring"));
    EXPECT_TRUE(m_log.contains("Received a notification with an unexpected capability value: 'allow'; ignoring"));
    EXPECT_TRUE(client.isOpen());
    ::close(pair[1]);
}

TEST_F(AuthmanClientTest, LostDeviceReopensOnTheRetryTimer) {
    AuthmanClient client(m_loop, config());
    ASSERT_TRUE(client.isOpen());
    Script script;
    script
        .step(
            "manager goes away", [&] { m_zeld.stop(); }, [&] { return !client.isOpen(); })
        .step("queries fail meanwhile", [&] { EXPECT_FALSE(client.getCapabilities("app")); })
        .step(
            "manager back", [&] { m_zeld.start(); }, [&] { return client.isOpen(); });
    ASSERT_EQ("", script.run(m_loop));
    // A hang-up is seen as such, or as an end of file.
    EXPECT_TRUE(m_log.contains("pav::device::AuthmanClient: read() returned 0, indicating EOF") ||
                m_log.contains("pav::device::AuthmanClient: Closing since received failure event(s)="));
    EXPECT_TRUE(m_log.contains("pav::device::AuthmanClient: Attempting to connect"));
    set("pav_connect", "app", "Allow");
    EXPECT_TRUE(client.canAppConnect("app"));
}

TEST_F(AuthmanClientTest, ManagerMissingAtStartIsRetried) {
    m_zeld.stop();
    ::setenv("ZELD_WITHOUT", "authman", 1);
    m_zeld.start();
    ::unsetenv("ZELD_WITHOUT");
    AuthmanClient client(m_loop, config());
    EXPECT_FALSE(client.isOpen());
    EXPECT_TRUE(m_log.contains("pav::device::AuthmanClient: Failed to open authman resource " + watchAll +
                               ": orv::os::system_error: No such file or directory; will re-try"));
    EXPECT_FALSE(client.canAppConnect("app"));
    Script script;
    script.step(
        "a daemon with the manager", [&] { m_zeld.restart(); }, [&] { return client.isOpen(); });
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_TRUE(m_log.contains("pav::device::AuthmanClient: Cancelling retry timer on successful open") ||
                m_log.contains("pav::device::AuthmanClient: Attempting to connect"));
}

}  // namespace
