// Registration of test applications end to end: a zeld with its authorization manager, a pavcore
// process set up through the test server, which also decides the applications' registrations, and
// a dialog service played by the test. Rows are read with the sqlite3 tool once the service
// stopped; the handle is checked against OpenSSL's SHA-256.
#include "platform/zeld/tests/RawPeer.h"
#include "protocol/orv_im/PlatformRegistrationRequest.h"
#include "protocol/orv_im/PlatformUnregistrationRequest.h"
#include "protocol/orv_im/PluginInfo.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/ScriptedService.h"
#include "testing/phone/CorePhone.h"
#include "testing/phone/Json.h"
#include "testing/phone/Server.h"
#include "testing/phone/TestApp.h"
#include "testing/server/Canned.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

namespace pav::test {
namespace {

namespace canned = pav::testing::server::canned;
using pav::testing::phone::CorePhone;
using pav::testing::phone::request;
using pav::testing::phone::Server;
using pav::testing::phone::TestApp;
std::string const uuid = "11111111-2222-3333-4444-555555555555";
std::string const dialogPath = "/pps/services/dialog/system-control";

// The application of the group id connects and asks to be registered; null when it can't.
std::unique_ptr<TestApp> registering(CorePhone const& phone, int gid) {
    auto app = std::make_unique<TestApp>(phone, gid);
    if (!app->ok() || !app->send(request("registrationRequest", {{"uuid", uuid}}))) return nullptr;
    return app;
}

std::string opensslHandle(std::int64_t pcid, std::int64_t registrationId) {
    std::string const command = "printf '%s' '" + std::to_string(pcid) + "/" + std::to_string(registrationId) +
                                "' | openssl dgst -sha256 -binary | base64";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        ::pclose(pipe);
    }
    return out;
}

class PlatformRegistrationProcessTest : public ::testing::Test {
protected:
    PlatformRegistrationProcessTest() {
        m_server.add(m_phone, 8642);
        canned::platformUnregistration(m_server.peer());
        canned::platformRegistration(m_server.peer(), [](std::string const& name) {
            canned::PlatformAnswer answer;
            answer.pcid = name == "Proc" ? 9001 : name == "Gone" ? 9003 : 9002;
            answer.appInstId = 5;
            answer.expirationDate = 1893456000500;
            answer.resultCode = name == "Expiring" ? 201 : 0;
            return answer;
        });
    }

    static void catalogueLine(std::string const& line) {
        pav::testing::RawPeer catalogue("/pps/system/installer/appdetails/.all", O_WRONLY | O_CREAT, 0644);
        ASSERT_TRUE(catalogue.write(line + "\n"));
    }
    static void wifi(bool on) {
        pav::testing::RawPeer status("/pps/services/wifi/status_public", O_WRONLY | O_CREAT, 0644);
        ASSERT_TRUE(status.write(std::string("wifi_power::") + (on ? "on" : "off") + "\n"));
    }
    // The dialog service got a "show" whose text holds the piece.
    bool shown(std::string const& piece) const {
        for (auto const& received : m_dialogs->m_received)
            if (received.msg == "show" && received.dat.find(piece) != std::string::npos) return true;
        return false;
    }
    // The service starts, attaches to the server and has a UI client.
    void starts(pav::testing::Script& script) {
        script.step(
            "start",
            [this] {
                m_phone.start({"-g", "6"});
            },
            [this] { return m_phone.started(); });
        script.waitFor("attached", [this] { return m_server.peer().connected(m_phone.pin()); });
        script.waitFor("UI client", [this] { return m_phone.openUi(); });
    }
    std::vector<pav::testing::server::Entry> unregistrations() {
        return m_server.peer().journal().orvIm(orv::orv_im::PlatformUnregistrationRequest::st_typeCode);
    }

    pav::testing::WithoutStandIns m_without{"dialog"};
    orv::io::AsyncLoop m_loop;
    // Before the phone: its zeld attaches to it.
    Server m_server{m_loop};
    CorePhone m_phone{"0a0b0c11"};
    std::unique_ptr<pav::testing::ScriptedService> m_dialogs;
};

TEST_F(PlatformRegistrationProcessTest, ApplicationsRegisterThroughTheServerAndAreUnregisteredWhenRemoved) {
    if (geteuid() != 0) GTEST_SKIP() << "the test applications take their group ids as root";
    TestApp::install(m_phone, 2201, "proc.app", "Proc");
    TestApp::install(m_phone, 2202, "expiring.app", "Expiring");
    TestApp::install(m_phone, 2203, "radio.app", "Radio");
    TestApp::install(m_phone, 2204, "gone.app", "Gone");
    m_phone.useZeld();
    m_dialogs = std::make_unique<pav::testing::ScriptedService>(m_loop, dialogPath);
    wifi(false);
    std::unique_ptr<TestApp> proc, expiring, radio, gone;
    pav::testing::Script script;
    starts(script);
    script.step(
        "setupSkip", [this] { ASSERT_TRUE(m_phone.request("{\"setupSkip\":null}")); },
        [this] { return m_phone.saw("\"state\":\"Success\""); });
    // Radios off: the progress dialog, then the radio-off error.
    script.step(
        "radios off",
        [&] {
            radio = registering(m_phone, 2203);
            ASSERT_TRUE(radio);
        },
        [&] {
            return shown("pavsp.registration.error.radio.off.dialog.body") &&
                   radio->saw(R"("registrationState":"NoDataConnection")");
        });
    script.step(
        "register",
        [&] {
            wifi(true);
            proc = registering(m_phone, 2201);
            ASSERT_TRUE(proc);
        },
        [&] {
            return proc->saw(R"("registrationState":"Success")") && shown("pavsp.registration.successful.message");
        });
    script.step("dialogs", [&] {
        EXPECT_TRUE(shown("pavsp.registration.dialog.title"));
        EXPECT_TRUE(shown("pavsp.registration.successful.message"));
        EXPECT_EQ(1u, m_server.peer().journal().orvIm(orv::orv_im::PlatformRegistrationRequest::st_typeCode).size());
    });
    script.step(
        "expired",
        [&] {
            expiring = registering(m_phone, 2202);
            ASSERT_TRUE(expiring);
        },
        [&] {
            return expiring->saw(R"("registrationState":"Expired")") &&
                   shown("pavsp.registration.error.app.expired.dialog.body");
        });
    script.step(
        "gone registers",
        [&] {
            gone = registering(m_phone, 2204);
            ASSERT_TRUE(gone);
        },
        [&] { return gone->saw(R"("registrationState":"Success")"); });
    // The installer removes gone.app: the server is told, the row goes, the application learns it.
    script.step(
        "uninstall", [] { catalogueLine("-gone.app"); },
        [&] { return !unregistrations().empty() && gone->saw(R"("registrationState":"Unregistered")"); });
    ASSERT_EQ("", script.run(m_loop, 120000)) << m_phone.log();

    std::string const body = unregistrations()[0].orvIm->body;
    char const* position = body.data();
    orv::orv_im::PlatformUnregistrationRequest const request(position, body.data() + body.size());
    EXPECT_EQ(9003, request.pluginInfo()->pcid());
    EXPECT_EQ(5, request.pluginInfo()->appInstId());
    EXPECT_EQ(0, m_phone.stop());
    EXPECT_EQ("", m_phone.query("select Dname from ProfileApps where Dname = 'gone.app'"));
    EXPECT_EQ("0|" + opensslHandle(9001, 8642),
              m_phone.query("select PavServerRegStatus, Handle from ProfileApps where Dname = 'proc.app'"));
    EXPECT_EQ("1\n",
              m_phone.query("select count(*) from AppIcons I join Apps A on A.AppId = I.AppId where Pcid = 9001"));
    EXPECT_EQ("2|1893456000|5\n", m_phone.query("select PavServerRegStatus, PlatformAccessExpiry, AppInstanceId "
                                                "from ProfileApps where Dname = 'expiring.app'"));
    std::string const log = m_phone.log();
    EXPECT_EQ(std::string::npos, log.find("ERROR: AddressSanitizer"));
    EXPECT_NE(std::string::npos, log.find("Processing PlatformRegistrationResponse for clientId="));
}

// The service's own state reaching the applications from the server link: a registration asked
// for before the setup waits behind the setup-required dialog and goes on once the setup
// succeeds; a server that disables the service tells every application, and the probe's
// delivery enables it again.
TEST_F(PlatformRegistrationProcessTest, SetupAndDisabledStateReachTheApplications) {
    if (geteuid() != 0) GTEST_SKIP() << "the test applications take their group ids as root";
    TestApp::install(m_phone, 2201, "proc.app", "Proc");
    TestApp::install(m_phone, 2205, "blocked.app", "Blocked");
    m_phone.useZeld();
    m_dialogs = std::make_unique<pav::testing::ScriptedService>(m_loop, dialogPath);
    wifi(true);
    bool disabling = false;
    m_server.peer().setSendHook([&](pav::testing::server::Entry const& entry) {
        // The probe of a disabled service, an empty key negotiation, is refused as malformed by a
        // server that serves the account again.
        if (entry.cid() == "KEYNEGO" && entry.payload().empty()) {
            m_server.peer().report(entry, pav::testing::server::Report::Error(65));
            return true;
        }
        if (!disabling || !entry.orvIm ||
            entry.orvIm->messageType != orv::orv_im::PlatformRegistrationRequest::st_typeCode)
            return false;
        // The service's code for a disabled account.
        m_server.peer().report(entry, pav::testing::server::Report::Error(161));
        return true;
    });
    auto const setupDialogs = [this] {
        std::vector<pav::testing::ScriptedService::Received> found;
        for (auto const& received : m_dialogs->m_received)
            if (received.msg == "show" &&
                received.dat.find("pavsp.registration.error.setup.required.dialog.body") != std::string::npos)
                found.push_back(received);
        return found;
    };
    std::unique_ptr<TestApp> proc, blocked;
    pav::testing::Script script;
    starts(script);
    script.step(
        "before setup",
        [&] {
            proc = registering(m_phone, 2201);
            ASSERT_TRUE(proc);
        },
        [&] { return setupDialogs().size() == 1 && proc->saw(R"("registrationState":"Pending")"); });
    // Continue starts the setup and keeps the dialog up.
    script.step(
        "continue",
        [&] {
            auto const shown = setupDialogs().front();
            ASSERT_TRUE(m_dialogs->answer(shown.clientId,
                                          {orv::pps::Attribute("res", "show"), orv::pps::Attribute("id", shown.id),
                                           orv::pps::Attribute("dat", "json", R"({"resp_obj":{"selectedIndex":1}})")}));
        },
        [&] { return setupDialogs().size() == 2; });
    script.step("nothing asked yet", [&] {
        EXPECT_TRUE(m_server.peer().journal().orvIm(orv::orv_im::PlatformRegistrationRequest::st_typeCode).empty());
        EXPECT_EQ(std::string::npos, proc->received().find(R"("registrationState":"Success")"));
    });
    script.step(
        "setup", [this] { ASSERT_TRUE(m_phone.request("{\"setupSkip\":null}")); },
        [&] { return m_phone.saw("\"state\":\"Success\"") && proc->saw(R"("registrationState":"Success")"); });
    // The server refuses the next request as from a disabled service.
    script.step(
        "disabled",
        [&] {
            proc->clearReceived();
            disabling = true;
            blocked = registering(m_phone, 2205);
            ASSERT_TRUE(blocked);
        },
        [&] {
            return proc->saw(R"("registrationState":"PavDisabled")") &&
                   blocked->saw(R"("registrationState":"PavDisabled")");
        });
    // The UI comes up: the probe is delivered and the service is enabled again.
    script.step(
        "enabled",
        [&] {
            disabling = false;
            proc->clearReceived();
            ASSERT_TRUE(m_phone.request(R"({"windowState":{"state":"Visible"}})"));
        },
        [&] { return proc->saw(R"("registrationState":"Success")"); });
    ASSERT_EQ("", script.run(m_loop, 120000)) << m_phone.log();
    EXPECT_EQ(0, m_phone.stop());
    std::string const log = m_phone.log();
    EXPECT_EQ(std::string::npos, log.find("ERROR: AddressSanitizer"));
    EXPECT_NE(std::string::npos, log.find("Disabling PAV Service after receiving ORV_IM error=Disabled"));
    EXPECT_NE(std::string::npos, log.find("Enabling PAV Service after receiving KEYNEGO"));
    EXPECT_EQ("0\n", m_phone.query("select PavServerRegStatus from ProfileApps where Dname = 'proc.app'"));
}

}  // namespace
}  // namespace pav::test
