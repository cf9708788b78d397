// A registered test application asks to change the user's personal message, status and picture:
// each change is shown to the user as a system dialog (the test plays the dialog service), and
// only "OK" changes the profile; the application learns the outcome and every profile change the
// user makes.
#include "pavcore/core/data/Status.h"
#include "pavcore/core/data/files.h"
#include "pavcore/platform/tests/PlatformFixture.h"
#include "platform/ccl/CclRecorder.h"
#include "runtime/string/base64.h"
#include "testing/ScriptedService.h"

namespace pav::test {
namespace {

int const regGid = 2101;
int const newGid = 2102;
std::string const dialogPath = "/pps/services/dialog/system-control";
using Texts = std::vector<std::string>;

// "name pcid=..,..." of every usage event of these names, in order.
Texts events(std::set<std::string> const& names) {
    Texts out;
    for (zel::ccl::Emitted const& event : zel::ccl::Recorder::instance().emitted) {
        if (!names.count(event.name)) continue;
        std::string line = event.name;
        for (zel::ccl::Key const& key : event.keys) line += " " + key.key + "=" + key.value;
        out.push_back(line);
    }
    return out;
}

// The stream id of a "requestNewAvatarImage" or "requestNewProfileBoxImage".
std::string streamIdOf(std::string const& text) {
    std::string const key = "\"streamId\":\"";
    std::size_t const start = text.find(key) + key.size();
    return text.substr(start, text.find('"', start) - start);
}

std::string change(std::string const& value) {
    return R"({"requestListChange":{"type":"global","elements":[{"name":"platformProfile","value":)" + value + "}]}}";
}

class ProfileExchangeTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        if (geteuid() != 0) GTEST_SKIP() << "test applications take their group ids as root";
        link(regGid, "reg.app");
        link(newGid, "new.app");
        allow("reg.app");
        allow("new.app");
        catalogue({{"new.app", catalogueRecord(newGid, "New")}});
        m_phoneOptions.uiOverStore = true;
        zel::ccl::Recorder::reset();
    }
    // The service and the test's dialog service.
    void startAll() {
        start();
        registered(regGid, "reg.app", 11);
        m_service = std::make_unique<pav::testing::ScriptedService>(m_loop, dialogPath);
        m_dialogs.connect();
    }
    std::unique_ptr<AppClient> join(int gid, std::string const& dname) {
        auto client = std::make_unique<AppClient>(gid);
        EXPECT_TRUE(client->ok());
        waitFor("join " + dname, [this, dname] { return application(dname) != nullptr; });
        waitFor("dialogs", [this] { return m_service->m_clients.size() == 1; });
        return client;
    }
    // Sends the request; the next dialog shown must hold the message lines.
    void expectDialog(AppClient& client, std::string const& request, std::string const& lines) {
        m_script.step(
            "dialog for " + request,
            [this, &client, request] {
                m_shown = m_service->m_received.size();
                client.send(request);
            },
            [this] { return m_service->m_received.size() > m_shown; });
        then([this, lines, request] {
            auto const& shown = m_service->m_received.back();
            EXPECT_EQ("show", shown.msg);
            EXPECT_NE(std::string::npos, shown.dat.find("\"messageText\":" + lines)) << request << "\n" << shown.dat;
            EXPECT_NE(std::string::npos, shown.dat.find(R"("titleText":"pavsp.profile.update.title")"));
            EXPECT_NE(std::string::npos, shown.dat.find(R"("buttons":[{"label":"Cancel"},{"label":"OK"}])"));
        });
    }
    // The user presses a button of the last dialog; the application's answers up to the closing
    // request go to the check.
    void press(AppClient& client, int button, std::function<void(Texts const&)> check) {
        m_script.step(
            "press " + std::to_string(button),
            [this, &client, button] {
                client.received().clear();
                auto const& shown = m_service->m_received.back();
                m_service->answer(
                    shown.clientId,
                    {orv::pps::Attribute("res", "show"), orv::pps::Attribute("id", shown.id),
                     orv::pps::Attribute("dat", "json",
                                         R"({"resp_obj":{"selectedIndex":)" + std::to_string(button) + "}}")});
            },
            [&client] {
                for (std::string const& text : client.pump())
                    if (text.find("profileChangeResponse") != std::string::npos) return true;
                return false;
            });
        closeWith(client, check);
    }
    void closeWith(AppClient& client, std::function<void(Texts const&)> check) { exchange(client, "", check); }

    pav::testing::WithoutStandIns m_without{"dialog"};
    std::unique_ptr<pav::testing::ScriptedService> m_service;
    std::size_t m_shown = 0;
};

std::string const accepted = R"({"profileChangeResponse":{"errorCode":"UserAccepted","status":true}})";
std::string const cancelled = R"({"profileChangeResponse":{"errorCode":"UserCancelled","status":false}})";
std::string const unexpected = R"({"profileChangeResponse":{"errorCode":"UnexpectedError","status":false}})";

TEST_F(ProfileExchangeTest, OnlyTheUsersOkChangesTheProfile) {
    startAll();
    auto client = join(regGid, "reg.app");
    // A personal message: its first line only; OK changes it, with the application as its setter.
    expectDialog(*client, change(R"({"personalMessage":"Hi\nthere","currentStatus":"x","showBusy":true})"),
                 R"(["pavsp.profile.personal.message.update","App","Hi"])");
    press(*client, 1, [&](Texts const& got) {
        EXPECT_EQ(
            (Texts{
                R"({"listChange":{"type":"global","elements":[{"name":"platformProfile","value":{"userId":"pavpim://user/id/0","personalMessage":"Hi"}}]}})",
                accepted,
            }),
            got);
        EXPECT_EQ("Hi", m_phone->profile->personalMessage);
        EXPECT_EQ(11, m_phone->profile->personalMessagePcid.value_or(0));
    });
    // The profile now names the application that set its message.
    m_script.step("profile", [&] {
        client->send(R"({"requestListElements":{"type":"global","elements":[{"name":"platformProfile"}]}})");
    });
    closeWith(*client, [&](Texts const& got) {
        ASSERT_EQ(2u, got.size());
        EXPECT_EQ(
            R"({"listChunk":{"type":"global","elements":[{"name":"platformProfile","value":{"userId":"pavpim://user/id/0","displayName":"0b0b0c02","personalMessage":"Hi","personalMessageTpaUri":"pavpim://app/pcid/11","currentStatus":"Available","showBusy":false,"appVersion":"2.5","platformVersion":100,"ppid":"ppid11","handle":"handle11","avatarId":"","avatarMimeType":""}}],"last":true}})",
            got[1]);
    });
    // An empty one shows the message it would remove; an unknown button answers nothing.
    expectDialog(*client, change(R"({"personalMessage":""})"),
                 R"(["pavsp.profile.personal.message.remove","App","Hi"])");
    m_script.step("button 2", [&] {
        auto const& shown = m_service->m_received.back();
        m_service->answer(shown.clientId, {orv::pps::Attribute("res", "show"), orv::pps::Attribute("id", shown.id),
                                           orv::pps::Attribute("dat", "json", R"({"resp_obj":{"selectedIndex":2}})")});
    });
    closeWith(*client, [&](Texts const& got) {
        EXPECT_EQ(Texts{}, got);
        EXPECT_EQ("Hi", m_phone->profile->personalMessage);
    });
    // A status, trimmed; Cancel leaves the profile alone.
    expectDialog(*client, change(R"({"currentStatus":" \tGaming \n","showBusy":true})"),
                 R"(["pavsp.profile.status.update","App","pavsp.profile.status.busy","Gaming"])");
    press(*client, 0, [&](Texts const& got) {
        EXPECT_EQ(Texts{cancelled}, got);
        EXPECT_EQ("Available", m_phone->profile->status);
    });
    // OK sets the application's own status entry and makes it current.
    expectDialog(*client, change(R"({"currentStatus":"Gaming","showBusy":false})"),
                 R"(["pavsp.profile.status.update","App","pavsp.profile.status.available","Gaming"])");
    press(*client, 1, [&](Texts const& got) {
        EXPECT_EQ(
            (Texts{
                R"({"listChange":{"type":"global","elements":[{"name":"platformProfile","value":{"userId":"pavpim://user/id/0","currentStatus":"Gaming","showBusy":false}}]}})",
                accepted,
            }),
            got);
        EXPECT_EQ("Gaming", m_phone->profile->status);
        EXPECT_TRUE(m_phone->uiSaw(R"("type":"status")")) << "the UI learns the new status entry";
    });
    // A picture: asked for as a stream, then shown; the avatar's id decides, not the other members.
    std::string const picture(3000, 'p');
    m_script.step(
        "picture asked",
        [&] {
            client->received().clear();
            client->send(change(R"({"avatarId":"A","avatarMimeType":"image/png","personalMessage":"x"})"));
        },
        [&] { return !client->pump().empty(); });
    then([&] {
        EXPECT_EQ(Texts{R"({"requestNewAvatarImage":{"streamId":"pavpim://stream/core/1"}})"}, client->received());
        m_shown = m_service->m_received.size();
        std::string encoded;
        ASSERT_TRUE(orv::string::base64::encode(encoded, picture));
        client->send(R"({"stream":{"id":"pavpim://stream/core/1","value":")" + encoded + R"(","last":true}})");
    });
    waitFor("picture dialog", [&] { return m_service->m_received.size() > m_shown; });
    then([&] {
        EXPECT_NE(std::string::npos, m_service->m_received.back().dat.find(
                                         R"("messageText":["pavsp.profile.display.picture.update","App"])"));
        EXPECT_EQ(std::string::npos, m_service->m_received.back().dat.find("messageHasEmoticons"));
    });
    press(*client, 1, [&](Texts const& got) {
        std::string const hash = data::files::hashName(picture);
        EXPECT_EQ(
            (Texts{
                R"({"listChange":{"type":"global","elements":[{"name":"platformProfile","value":{"userId":"pavpim://user/id/0","avatarId":")" +
                    hash + R"("}}]}})",
                accepted,
            }),
            got);
        EXPECT_EQ(hash, m_phone->profile->avatarHash);
        EXPECT_EQ("image/png", m_phone->profile->avatarType);
    });
    // The same picture again asks for nothing.
    m_script.step("same picture", [&] {
        client->send(
            change(R"({"avatarId":")" + data::files::hashName(picture) + R"(","avatarMimeType":"image/png"})"));
    });
    closeWith(*client, [&](Texts const& got) { EXPECT_EQ(Texts{}, got); });
    // Cancel and an unknown button on the picture dialog keep the picture.
    for (int const button : {0, 2}) {
        m_script.step(
            "another picture",
            [&] {
                client->received().clear();
                client->send(change(R"({"avatarId":"B","avatarMimeType":"image/jpeg"})"));
            },
            [&] { return !client->pump().empty(); });
        then([&] {
            m_shown = m_service->m_received.size();
            client->send(R"({"stream":{"id":")" + streamIdOf(client->received().back()) +
                         R"(","value":"AAAA","last":true}})");
        });
        waitFor("picture dialog", [&] { return m_service->m_received.size() > m_shown; });
        press(*client, button, [&, button](Texts const& got) {
            EXPECT_EQ(Texts{button == 0 ? cancelled : unexpected}, got);
            EXPECT_EQ(data::files::hashName(picture), m_phone->profile->avatarHash);
        });
    }
    then([&] {
        EXPECT_EQ((Texts{"setMessage pcid=11 allowed=1", "setStatus pcid=11 busy=1 allowed=0",
                         "setStatus pcid=11 busy=0 allowed=1", "setImage pcid=11 allowed=1",
                         "setImage pcid=11 allowed=1", "setImage pcid=11 allowed=0"}),
                  events({"setMessage", "setStatus", "setImage"}));
    });
    ASSERT_EQ("", run());
}

TEST_F(ProfileExchangeTest, WhatAChangeRequestAsksFor) {
    startAll();
    auto client = join(regGid, "reg.app");
    std::string const longText(200, 'a');
    std::string const cutText(160, 'a');
    std::string const euro = "\xe2\x82\xac";
    std::string euros;
    for (int i = 0; i < 161; ++i) euros += euro;
    struct Case {
        std::string value;
        std::string dialog;  // the message lines, or "" when no dialog is shown
        std::string log;
    } const cases[] = {
        {R"({"personalMessage":"ab\rcd"})", R"(["pavsp.profile.personal.message.update","App","ab"])", ""},
        {R"({"personalMessage":")" + longText + R"("})",
         R"(["pavsp.profile.personal.message.update","App",")" + cutText + R"("])", ""},
        {R"({"personalMessage":")" + std::string(170, 'a') + R"(\nb"})",
         R"(["pavsp.profile.personal.message.update","App",")" + cutText + R"("])", ""},
        {R"({"personalMessage":")" + euros + R"("})",
         R"(["pavsp.profile.personal.message.update","App",")" + euros.substr(0, 160 * euro.size()) + R"("])", ""},
        {R"({"currentStatus":"Out"})", "",
         ": Failed to process requestListChange for type PlatformProfile: invalid value supplied."},
        {R"({"showBusy":true})", "",
         ": Failed to process requestListChange for type PlatformProfile: invalid value supplied."},
        {R"({"currentStatus":"Out","avatarId":"","avatarMimeType":""})", "", ""},
        {R"({})", "", ": Failed to process requestListChange for type PlatformProfile: invalid value supplied."},
    };
    for (Case const& c : cases) {
        if (!c.dialog.empty()) {
            expectDialog(*client, change(c.value), c.dialog);
            press(*client, 0, [&](Texts const& got) { EXPECT_EQ(Texts{cancelled}, got); });
            continue;
        }
        m_script.step(c.value, [&] {
            m_log.clear();
            m_shown = m_service->m_received.size();
            client->send(change(c.value));
        });
        closeWith(*client, [&](Texts const& got) {
            EXPECT_EQ(Texts{}, got) << c.value;
            EXPECT_EQ(m_shown, m_service->m_received.size()) << c.value;
            if (!c.log.empty()) {
                EXPECT_TRUE(m_log.contains(c.log)) << c.value;
            }
        });
    }
    ASSERT_EQ("", run());
}

TEST_F(ProfileExchangeTest, ADialogLeftOpenGoesWithItsApplication) {
    startAll();
    auto client = join(regGid, "reg.app");
    expectDialog(*client, change(R"({"personalMessage":"late"})"),
                 R"(["pavsp.profile.personal.message.update","App","late"])");
    std::string dialogId;
    then([&] {
        dialogId = m_service->m_received.back().id;
        client->close();
    });
    waitFor("gone", [&] { return m_platform->clients().empty(); });
    waitFor("withdrawn", [&] { return m_service->m_received.back().msg == "cancel"; });
    then([&] {
        EXPECT_NE(std::string::npos, m_service->m_received.back().dat.find("\"id\":\"" + dialogId + "\""));
        // The user's late OK changes nothing.
        m_service->answer(m_service->m_received.back().clientId,
                          {orv::pps::Attribute("res", "show"), orv::pps::Attribute("id", dialogId),
                           orv::pps::Attribute("dat", "json", R"({"resp_obj":{"selectedIndex":1}})")});
    });
    pause();
    then([&] {
        EXPECT_EQ("", m_phone->profile->personalMessage);
        EXPECT_EQ(Texts{}, events({"setMessage"}));
    });
    ASSERT_EQ("", run());
}

TEST_F(ProfileExchangeTest, TheUsersChangesReachRegisteredApplicationsOnly) {
    startAll();
    auto registeredClient = join(regGid, "reg.app");
    auto other = join(newGid, "new.app");
    then([&] {
        registeredClient->received().clear();
        // The UI changes the display name, then picks the built-in busy status.
        m_phone->ui.receive(
            "ui",
            R"({"requestListChange":{"type":"global","elements":[{"name":"profile","value":{"displayName":"Zed"}}]}})");
        m_phone->ui.receive(
            "ui", R"({"requestListChange":{"type":"global","elements":[{"name":"statusMessageId","value":{"id":)" +
                      std::to_string(data::Status::loadBuiltIn(*m_phone->database, true).id) + "}}]}}");
    });
    closeWith(*registeredClient, [&](Texts const& got) {
        EXPECT_EQ(
            (Texts{
                R"({"listChange":{"type":"global","elements":[{"name":"platformProfile","value":{"userId":"pavpim://user/id/0","displayName":"Zed"}}]}})",
                R"({"listChange":{"type":"global","elements":[{"name":"platformProfile","value":{"userId":"pavpim://user/id/0","currentStatus":"Busy","showBusy":true}}]}})",
            }),
            got);
    });
    closeWith(*other, [&](Texts const& got) { EXPECT_EQ(Texts{}, got) << "not registered"; });
    ASSERT_EQ("", run());
}

}  // namespace
}  // namespace pav::test
