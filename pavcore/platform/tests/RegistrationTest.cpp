// Registration of test applications on a private zeld with a scripted dialog service: the request
// and its checks, the server's answers and what they store, cancelling, the pause for the
// vazozizur's own setup, request spacing, unregistering, removal and capability changes.
#include "pavcore/core/data/App.h"
#include "pavcore/core/data/AppBoxItem.h"
#include "pavcore/core/data/AppIcon.h"
#include "pavcore/core/data/ProfileApp.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/platform/tests/PlatformFixture.h"
#include "pavcore/platform/tests/PlatformVazozizurTestPeer.h"
#include "platform/ccl/CclRecorder.h"
#include "protocol/bits/TleReader.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/PlatformRegistrationRequest.h"
#include "protocol/orv_im/PlatformRegistrationResponse.h"
#include "protocol/orv_im/PlatformUnregistrationRequest.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/RegistrationResponse.h"
#include "testing/ScriptedService.h"

#include <cstdio>
#include <fstream>
#include <memory>

namespace pav::test {
namespace {

namespace im = orv::orv_im;
using State = platform::Application::Permission::RegistrationState;
using Progress = platform::Application::RegistrationProgress;

std::string const uuid = "0123456789abcdef0123456789abcdef-x_z";  // 36 characters of any kind
std::int64_t const registrationId = 4242;

// A 2x2 24-bit BMP: an icon the image processor can read.
std::string bmpIcon() {
    std::string bmp = "BM";
    auto put32 = [&bmp](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp.push_back(char((v >> (8 * i)) & 0xff));
    };
    auto put16 = [&bmp](std::uint16_t v) {
        bmp.push_back(char(v & 0xff));
        bmp.push_back(char(v >> 8));
    };
    put32(70), put32(0), put32(54), put32(40), put32(2), put32(2), put16(1), put16(24), put32(0), put32(16);
    put32(2835), put32(2835), put32(0), put32(0);
    bmp += std::string("\x10\x20\x30\x40\x50\x60\0\0\x70\x80\x90\xa0\xb0\xc0\0\0", 16);
    return bmp;
}

// The oracle of the handle: base64 of OpenSSL's SHA-256 of "<pcid>/<registration id>".
std::string opensslHandle(std::int64_t pcid, std::int64_t id) {
    std::string const command =
        "printf '%s' '" + std::to_string(pcid) + "/" + std::to_string(id) + "' | openssl dgst -sha256 -binary | base64";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        ::pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

class RegistrationTest : public PlatformFixture {
protected:
    // The test plays the dialog service (set before the fixture starts its zeld).
    pav::testing::WithoutStandIns m_without{"dialog"};

    void SetUp() override {
        PlatformFixture::SetUp();
        if (geteuid() != 0) GTEST_SKIP() << "the catalogue's applications are linked as root";
        start();
        m_dialogService =
            std::make_unique<pav::testing::ScriptedService>(m_loop, "/pps/services/dialog/system-control");
        m_dialogs.connect();
        m_navigator.connect();
        data::Profile& profile = *m_phone->profile;
        profile.userInitiatedSetup = true;
        profile.isProfileSetup = true;
        profile.contactListVersion = 1;
        profile.address = im::Address(registrationId, {profile.pin});
        profile.wmidEcoId = "eco-account";
        zel::ccl::Recorder::reset();
    }

    // An installed application with an icon, allowed to connect, that joins as client "c<gid>".
    platform::Application* join(int gid, std::string const& dname) {
        install(gid, dname);
        m_platform->clientConnected(clientOf(gid), gid, 77);
        return application(dname);
    }
    void install(int gid, std::string const& dname) {
        link(gid, dname);
        allow(dname, "Allow", "Allow", "Deny");
        catalogue({{dname, catalogueRecord(gid, "App" + std::to_string(gid), "1.0")}});
        boost::filesystem::path const folder = m_root.path() / "apps" / dname / "public";
        boost::filesystem::create_directories(folder);
        std::ofstream((folder / "icon.png").string(), std::ios::binary) << bmpIcon();
    }
    static std::string clientOf(int gid) { return "c" + std::to_string(gid); }
    void request(int gid, std::string const& id = uuid) {
        m_platform->receive(clientOf(gid), R"({"registrationRequest":{"uuid":")" + id + R"("}})");
    }

    // The server requests of one type among the link's sends, in order.
    template <typename Request>
    std::vector<std::unique_ptr<Request>> sent() {
        std::vector<std::unique_ptr<Request>> found;
        for (auto const& send : m_phone->sends) {
            im::Deserializer const frame(send.frame.data(), send.frame.data() + send.frame.size());
            char const* position = frame.payloadBegin();
            if (orv::bits::TleReader(position, frame.payloadEnd()).type != Request::st_typeCode) continue;
            position = frame.payloadBegin();
            found.push_back(std::make_unique<Request>(position, frame.payloadEnd()));
        }
        return found;
    }
    im::PlatformRegistrationResponse answer(std::uint32_t requestId, int code, std::int64_t pcid,
                                            std::int64_t expiration = 1500, std::int64_t appInstId = 31) {
        return im::PlatformRegistrationResponse(requestId, std::make_unique<im::PluginInfo>(pcid, appInstId),
                                                expiration, im::ResultCode::type(code));
    }
    bool stored(std::int64_t pcid) { return data::ProfileApp::exists(*m_phone->database, pcid, boost::none); }

    std::unique_ptr<pav::testing::ScriptedService> m_dialogService;
    std::vector<std::string> m_events;
};

// One application per answer: what the answer leaves in the application and in the store.
TEST_F(RegistrationTest, EachAnswerEndsTheRegistrationAsItsCodeSays) {
    struct Case {
        int code;
        std::int64_t pcid;
        Progress::type progress;
        State::type state;
        boost::optional<int> storedStatus;
    } const cases[] = {
        {0, 501, Progress::Finished, State::Success, 0},
        {200, 502, Progress::Finished, State::BlockedByOrv, 1},
        {201, 503, Progress::Finished, State::Expired, 2},
        {204, 504, Progress::Finished, State::MaximumUsersReached, 3},
        {103, 505, Progress::NotStarted, State::TemporaryError, boost::none},
        {106, 506, Progress::NotStarted, State::TemporaryError, boost::none},
        {120, 507, Progress::NotStarted, State::TemporaryError, boost::none},
        {205, 508, Progress::NotStarted, State::TemporaryError, boost::none},
        {300, 509, Progress::NotStarted, State::TemporaryError, boost::none},
        {0, 0, Progress::NotStarted, State::UnexpectedError, boost::none},
        {999, 511, Progress::Finished, State::UnexpectedError, boost::none},
    };
    int gid = 2400;
    for (Case const& c : cases) {
        ++gid;
        std::string const dname = "answer" + std::to_string(gid) + ".app";
        SCOPED_TRACE(c.code);
        platform::Application* app = join(gid, dname);
        ASSERT_NE(nullptr, app);
        request(gid);
        ASSERT_EQ(Progress::InProgress, app->progress());
        EXPECT_EQ(State::Pending, app->permission().state);
        EXPECT_TRUE(app->progressDialogId());
        auto const requests = sent<im::PlatformRegistrationRequest>();
        ASSERT_FALSE(requests.empty());
        im::PlatformRegistrationRequest const& sentRequest = *requests.back();
        EXPECT_EQ("App" + std::to_string(gid), sentRequest.name_());
        EXPECT_EQ("Vendor:" + uuid, sentRequest.vendor());
        EXPECT_EQ(std::string("1.0"), *sentRequest.appVersion());
        EXPECT_EQ("", sentRequest.description());
        // The confirmation's access ends in 2100; the others' 1500 ms after the epoch, stored as 1 s.
        std::int64_t const expiration = c.code == 0 ? 4102444800500 : 1500;
        m_platform->receivePlatformRegistrationResponse(answer(sentRequest.requestId(), c.code, c.pcid, expiration));
        EXPECT_EQ(c.progress, app->progress());
        EXPECT_EQ(c.state, app->permission().state);
        EXPECT_EQ(bool(c.storedStatus), c.pcid > 0 && stored(c.pcid));
        for (auto const& pending : m_platform->pendingRegistrations())
            EXPECT_NE(sentRequest.requestId(), pending.requestId);
        if (c.storedStatus) {
            data::ProfileApp const row = data::ProfileApp::loadByDname(*m_phone->database, dname);
            EXPECT_EQ(*c.storedStatus, int(*row.serverRegStatus));
            EXPECT_EQ(expiration / 1000, *row.platformAccessExpiry);
            EXPECT_EQ(31, row.appInstanceId);
            EXPECT_EQ(uuid, row.uuid);
        }
        if (c.progress == Progress::NotStarted) {
            // A new request is taken.
            request(gid);
            EXPECT_EQ(Progress::InProgress, app->progress());
        }
    }
    // The confirmed one: PPID, handle against OpenSSL, icon, and a reconnection loads it.
    data::ProfileApp const row = data::ProfileApp::loadByDname(*m_phone->database, "answer2401.app");
    EXPECT_EQ(opensslHandle(501, registrationId), row.handle);
    EXPECT_FALSE(row.ppid.empty());
    EXPECT_NO_THROW(data::AppIcon(*m_phone->database, row.appId));
    EXPECT_TRUE(m_phone->uiSaw("\"type\":\"tpa\""));
    EXPECT_TRUE(m_phone->uiSaw("installedApps"));
    bool registeredMetric = false;
    for (auto const& event : zel::ccl::Recorder::instance().emitted) registeredMetric |= event.name == "tpaRegister";
    EXPECT_TRUE(registeredMetric);
    for (int const reconnecting : {2401, 2403}) {
        m_platform->clientDisconnected(clientOf(reconnecting));
        m_platform->clientConnected(clientOf(reconnecting), reconnecting, 77);
        platform::Application* app = application("answer" + std::to_string(reconnecting) + ".app");
        ASSERT_NE(nullptr, app);
        EXPECT_EQ(Progress::Finished, app->progress());
        EXPECT_EQ(reconnecting == 2401 ? State::Success : State::Expired, app->permission().state);
    }
    // The confirmation with pcid 0 took nothing from the server: nothing is undone.
    for (auto const& unregistration : sent<im::PlatformUnregistrationRequest>())
        EXPECT_NE(0, unregistration->pluginInfo()->pcid());
}

TEST_F(RegistrationTest, AnAnswerAfterCancelChangesNothingAndTheServerSideIsUndone) {
    platform::Application* app = join(2501, "cancel.app");
    ASSERT_NE(nullptr, app);
    request(2501);
    ASSERT_TRUE(app->progressDialogId());
    std::uint32_t const requestId = sent<im::PlatformRegistrationRequest>().back()->requestId();
    // The dialog service ends the dialog without a button (-1): that is Cancel.
    waitFor("progress dialog", [&] {
        for (auto const& received : m_dialogService->m_received)
            if (received.msg == "show" && received.dat.find("pavsp.registration.dialog.title") != std::string::npos)
                return true;
        return false;
    });
    then([&] {
        auto const& shown = m_dialogService->m_received.back();
        using orv::pps::Attribute;
        m_dialogService->answer(
            shown.clientId, {Attribute("res", "show"), Attribute("id", shown.id),
                             Attribute("dat", "json", R"({"resp_obj":{"selectedIndex":-1,"selectedIndices":[]}})")});
    });
    waitFor("cancelled", [&] { return app->permission().state == State::CancelledByUser; });
    ASSERT_EQ("", run());
    EXPECT_EQ(Progress::NotStarted, app->progress());
    m_platform->receivePlatformRegistrationResponse(answer(requestId, 0, 601, 0, 77));
    EXPECT_EQ(State::CancelledByUser, app->permission().state);
    EXPECT_FALSE(stored(601));
    auto const undone = sent<im::PlatformUnregistrationRequest>();
    ASSERT_EQ(1u, undone.size());
    EXPECT_EQ(601, undone[0]->pluginInfo()->pcid());
    EXPECT_EQ(77, undone[0]->pluginInfo()->appInstId());
    // An answer nobody asked for is dropped, even a confirmation of an unknown pcid.
    m_platform->receivePlatformRegistrationResponse(answer(requestId + 1000, 0, 602));
    m_platform->receiveRegistrationResponse(im::RegistrationResponse(im::ResultCode::Ok, requestId + 1000));
    EXPECT_EQ(1u, sent<im::PlatformUnregistrationRequest>().size());
}

TEST_F(RegistrationTest, AConfirmedPcidOfAnotherApplicationRemovesThatOneFirst) {
    registered(2601, "old.app", 701);
    platform::Application* app = join(2602, "new.app");
    ASSERT_NE(nullptr, app);
    request(2602);
    m_platform->receivePlatformRegistrationResponse(
        answer(sent<im::PlatformRegistrationRequest>().back()->requestId(), 0, 701));
    EXPECT_EQ(State::Success, app->permission().state);
    EXPECT_EQ("new.app", data::ProfileApp(*m_phone->database, 701).dname);
    EXPECT_THROW(data::ProfileApp::loadByDname(*m_phone->database, "old.app"), data::not_found);
    auto const undone = sent<im::PlatformUnregistrationRequest>();
    ASSERT_EQ(1u, undone.size());
    EXPECT_EQ(701, undone[0]->pluginInfo()->pcid());
    EXPECT_EQ(7, undone[0]->pluginInfo()->appInstId());
}

TEST_F(RegistrationTest, ChecksBeforeTheServerIsAsked) {
    struct Case {
        std::string id;
        std::function<void()> arrange;
        Progress::type progress;
        State::type state;
    } const cases[] = {
        {uuid.substr(1), [] {}, Progress::NotStarted, State::InvalidUuid},
        {uuid + "x", [] {}, Progress::NotStarted, State::InvalidUuid},
        {uuid, [this] { m_radiosOff = true; }, Progress::NotStarted, State::NoDataConnection},
        {uuid, [this] { m_transportConnected = false; }, Progress::NotStarted, State::NoDataConnection},
        {uuid, [this] { m_phone->profile->isProfileSetup = false; }, Progress::PausedPavNotSetup, State::Pending},
    };
    int gid = 2700;
    for (Case const& c : cases) {
        SCOPED_TRACE(gid);
        m_radiosOff = false;
        m_transportConnected = true;
        m_phone->profile->isProfileSetup = true;
        c.arrange();
        ++gid;
        platform::Application* app = join(gid, "check" + std::to_string(gid) + ".app");
        ASSERT_NE(nullptr, app);
        request(gid, c.id);
        EXPECT_EQ(c.progress, app->progress());
        EXPECT_EQ(c.state, app->permission().state);
        EXPECT_FALSE(app->progressDialogId());
        EXPECT_TRUE(app->resultDialogId());
    }
    EXPECT_TRUE(sent<im::PlatformRegistrationRequest>().empty());
    // Continue on the setup-required dialog starts the setup and keeps the dialog; the completed
    // setup resumes the registration with the stored uuid.
    platform::Application* paused = application("check2705.app");
    std::uint64_t const dialog = *paused->resultDialogId();
    m_platform->handleDismissRegistrationDialog(dialog, 1);
    EXPECT_EQ(Progress::PausedPavNotSetup, paused->progress());
    EXPECT_EQ(2705, *m_platform->lastPausedApplication());
    EXPECT_TRUE(paused->resultDialogId());
    m_phone->profile->isProfileSetup = true;
    paused->handleSetupCompleted(true);
    EXPECT_EQ(Progress::InProgress, paused->progress());
    EXPECT_FALSE(m_platform->lastPausedApplication());
    ASSERT_EQ(1u, sent<im::PlatformRegistrationRequest>().size());
    EXPECT_EQ("Vendor:" + uuid, sent<im::PlatformRegistrationRequest>()[0]->vendor());
}

TEST_F(RegistrationTest, ARequestIsNotRepeatedWithinTheRetryInterval) {
    std::uint32_t const t = 1000000;
    m_platform->addPendingRegistration(5, "spaced.app", "c1", t);
    struct Case {
        std::uint32_t now;
        bool allowed;
    } const cases[] = {{t + 299, false}, {t + 300, true}, {t - 1, true}, {t, false}};
    for (Case const& c : cases) EXPECT_EQ(c.allowed, m_platform->canSendRegistrationRequest("spaced.app", c.now));
    EXPECT_TRUE(m_platform->canSendRegistrationRequest("other.app", t));
    // A newer request of the same dname replaces the record.
    m_platform->addPendingRegistration(6, "spaced.app", "c1", t + 10);
    ASSERT_EQ(1u, m_platform->pendingRegistrations().size());
    EXPECT_EQ(6u, m_platform->pendingRegistrations()[0].requestId);

    // Through the settable clock: a request whose answer never came holds the next one back.
    auto const now = std::make_shared<std::uint32_t>(t);
    m_phone->clock = orv::io::Clock([now] { return std::int64_t(*now) * 1000; });
    platform::Application* app = join(2801, "clock.app");
    ASSERT_NE(nullptr, app);
    request(2801);
    ASSERT_EQ(1u, sent<im::PlatformRegistrationRequest>().size());
    m_platform->handleDismissRegistrationDialog(*app->progressDialogId(), 0);
    *now = t + 299;
    request(2801);
    EXPECT_EQ(Progress::InProgress, app->progress());
    EXPECT_EQ(1u, sent<im::PlatformRegistrationRequest>().size());
    m_platform->handleDismissRegistrationDialog(*app->progressDialogId(), 0);
    *now = t + 300;
    request(2801);
    EXPECT_EQ(2u, sent<im::PlatformRegistrationRequest>().size());
}

TEST_F(RegistrationTest, RemovedApplicationsAreUnregisteredAndTheirConnectionsReset) {
    registered(2901, "gone.app", 801);
    registered(2902, "kept.app", 802);
    platform::Application* gone = join(2901, "gone.app");
    ASSERT_NE(nullptr, gone);
    ASSERT_EQ(State::Success, gone->permission().state);
    pav::platform::PlatformVazozizurTestPeer(*m_platform).handleAppsRemovedEvent({2901, 2999});
    EXPECT_EQ(State::Unregistered, gone->permission().state);
    EXPECT_FALSE(stored(801));
    EXPECT_TRUE(stored(802));
    EXPECT_FALSE(data::App::exists(*m_phone->database, 801));
    auto const undone = sent<im::PlatformUnregistrationRequest>();
    ASSERT_EQ(1u, undone.size());
    EXPECT_EQ(801, undone[0]->pluginInfo()->pcid());
    // Gids without a registration send nothing.
    pav::platform::PlatformVazozizurTestPeer(*m_platform).handleAppsRemovedEvent({2999});
    EXPECT_EQ(1u, sent<im::PlatformUnregistrationRequest>().size());
}

TEST_F(RegistrationTest, CapabilityChangesActFromTheSecondEvent) {
    using Capability = device::AuthmanClient::Capability;
    registered(3001, "box.app", 901);
    platform::Application* app = join(3001, "box.app");
    ASSERT_NE(nullptr, app);
    allow("box.app", "Allow", "Allow", "Deny");
    m_phone->exec("update ProfileApps set AppBoxVersion = 3 where Dname = 'box.app'");
    for (int i = 0; i < 3; ++i) data::AppBoxItem(*m_phone->database, 901, "item", boost::none, boost::none);
    m_phone->uiSent.clear();
    // The first event only fills the cache.
    m_platform->handleAppCapabilityChangeEvent("box.app", Capability::ShowAppBox, true);
    EXPECT_TRUE(m_phone->uiSent.empty());
    m_platform->handleAppCapabilityChangeEvent("box.app", Capability::ShowAppBox, true);
    EXPECT_TRUE(m_phone->uiSent.empty());
    m_platform->handleAppCapabilityChangeEvent("box.app", Capability::ShowAppBox, false);
    EXPECT_TRUE(m_phone->uiSaw("\"listRemove\":{\"type\":\"profileBox\""));
    EXPECT_TRUE(m_phone->uiSaw("\"listRemove\":{\"type\":\"profileBoxItem\""));
    EXPECT_FALSE(app->permission().showAppBox);
    bool toggled = false;
    for (auto const& event : zel::ccl::Recorder::instance().emitted) toggled |= event.name == "togglePBoxEnabled";
    EXPECT_TRUE(toggled);
    data::AppBoxItem::List items;
    ASSERT_TRUE(data::AppBoxItem::loadAll(*m_phone->database, 901, 0, items));
    EXPECT_TRUE(items.empty());
    // Connected: revoked ends the registration as blocked by the user, granted reloads it.
    m_platform->handleAppCapabilityChangeEvent("box.app", Capability::Connected, false);
    EXPECT_EQ(State::BlockedByUser, app->permission().state);
    m_platform->handleAppCapabilityChangeEvent("box.app", Capability::Connected, true);
    EXPECT_EQ(State::Success, app->permission().state);
}

// A failure after the server accepted (here the icon cannot be read) keeps nothing and undoes the
// server's registration; the application hears only of the failure.
TEST_F(RegistrationTest, AFailureAfterTheServerAcceptedRollsBackAndUnregisters) {
    platform::Application* app = join(3101, "noicon.app");
    ASSERT_NE(nullptr, app);
    boost::filesystem::remove(m_root.path() / "apps/noicon.app/public/icon.png");
    request(3101);
    m_platform->receivePlatformRegistrationResponse(
        answer(sent<im::PlatformRegistrationRequest>().back()->requestId(), 0, 1001, 0, 44));
    EXPECT_EQ(Progress::NotStarted, app->progress());
    EXPECT_EQ(State::UnexpectedError, app->permission().state);
    EXPECT_FALSE(stored(1001));
    EXPECT_FALSE(data::App::exists(*m_phone->database, 1001));
    EXPECT_FALSE(m_phone->uiSaw("\"type\":\"tpa\""));
    auto const undone = sent<im::PlatformUnregistrationRequest>();
    ASSERT_EQ(1u, undone.size());
    EXPECT_EQ(1001, undone[0]->pluginInfo()->pcid());
    EXPECT_EQ(44, undone[0]->pluginInfo()->appInstId());
}

// An unregistered application may only register and read its permission.
TEST_F(RegistrationTest, AnUnregisteredApplicationGetsItsPermissionAndNothingElse) {
    install(3201, "asking.app");
    AppClient client(3201);
    ASSERT_TRUE(client.ok());
    waitFor("joined", [&] { return application("asking.app") != nullptr; });
    then([&] {
        client.send(R"({"requestListElements":{"type":"global","elements":[{"name":"permission"},)"
                    R"({"name":"platformProfile"}],"cookie":"k"}})");
        client.send(R"({"requestListAll":{"type":"platformContact"}})");
    });
    waitFor("answer", [&] {
        for (auto const& text : client.pump())
            if (text.find(R"("registrationState":"Unregistered")") != std::string::npos) return true;
        return false;
    });
    pause(300);
    then([&] {
        std::size_t answers = 0;
        for (auto const& text : client.pump()) answers += text.find("listChunk") != std::string::npos;
        EXPECT_EQ(1u, answers);
        EXPECT_TRUE(m_log.contains(
            "No permission to process a requestListElements global with name=\"platformProfile\", ignoring"));
        EXPECT_TRUE(m_log.contains("No permission to process request=\"requestListAll\" size="));
    });
    ASSERT_EQ("", run());
}

// The authorization manager's own events: the first one of an application fills the cache, the
// next revocation hides the box for the UI and drops its items.
TEST_F(RegistrationTest, ShowAppBoxEventsFromTheAuthorizationManager) {
    registered(3301, "watched.app", 1101);
    allow("watched.app", "Allow", "Deny", "Deny");
    m_phone->exec("update ProfileApps set AppBoxVersion = 1 where Dname = 'watched.app'");
    for (int i = 0; i < 2; ++i) data::AppBoxItem(*m_phone->database, 1101, "item", boost::none, boost::none);
    device::AuthmanClient::Config config;
    config.capabilityChanged = [this](std::string const& dname, device::AuthmanClient::Capability::type capability,
                                      bool granted) {
        m_events.push_back(dname + (granted ? "+" : "-"));
        m_platform->handleAppCapabilityChangeEvent(dname, capability, granted);
    };
    device::AuthmanClient watcher(m_loop, config);
    then([] { allow("watched.app", "Allow", "Allow", "Deny"); });
    waitFor("first event", [this] { return !m_events.empty(); });
    then([this] {
        EXPECT_FALSE(m_phone->uiSaw("profileBox"));
        allow("watched.app", "Allow", "Deny", "Deny");
    });
    waitFor("revoked", [this] { return m_phone->uiSaw("\"listRemove\":{\"type\":\"profileBoxItem\""); });
    ASSERT_EQ("", run());
    EXPECT_TRUE(m_phone->uiSaw("\"listRemove\":{\"type\":\"profileBox\""));
    data::AppBoxItem::List items;
    ASSERT_TRUE(data::AppBoxItem::loadAll(*m_phone->database, 1101, 0, items));
    EXPECT_TRUE(items.empty());
}

}  // namespace
}  // namespace pav::test
