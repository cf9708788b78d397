// Test applications on the "platform" object of a private zeld: joining, the refusals of a second
// client and of a client past the registered-application limit, the rights of each request, the
// lists, the ecoId lookups and the pictures streamed to applications.
#include "pavcore/core/tests/JsonOracle.h"
#include "pavcore/platform/tests/PlatformFixture.h"
#include "runtime/string/base64.h"
#include "runtime/tests/Oracle.h"

#include <cstdio>

namespace pav::test {
namespace {

int const regGid = 2001;
int const newGid = 2002;
int const intGid = 2003;

using Texts = std::vector<std::string>;

// Every answer a request may have: the texts that came before the answer to a closing
// "permission" request, which every application gets in any state.
std::string const closing =
    R"({"requestListElements":{"type":"global","elements":[{"name":"permission"}],"cookie":"end"}})";

class PlatformObjectTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        if (geteuid() != 0) GTEST_SKIP() << "test applications take their group ids as root";
        link(regGid, "reg.app");
        link(newGid, "new.app");
        link(intGid, "int.app");
        allow("reg.app", "Allow", "Deny", "Allow_editable");
        allow("new.app");
        allow("int.app");
        catalogue({{"new.app", catalogueRecord(newGid, "New")}});
    }
    // A connected client; the script waits until the vazozizur knows its application.
    std::unique_ptr<AppClient> join(int gid, std::string const& dname) {
        auto client = std::make_unique<AppClient>(gid);
        EXPECT_TRUE(client->ok());
        waitFor("join " + dname, [this, dname] { return application(dname) != nullptr; });
        return client;
    }
    // Sends the request and hands its answer (the closing answer taken off) to the check.
    void ask(AppClient& client, std::string const& request, std::function<void(Texts const&)> check) {
        m_script.step(
            request.substr(0, 200),
            [&client, request] {
                client.received().clear();
                client.send(request);
                client.send(closing);
            },
            [&client] {
                Texts const& got = client.pump();
                return got.size() >= 2 && got[got.size() - 2].find("\"cookie\":\"end\"") != std::string::npos;
            });
        then([&client, check] {
            Texts answer = client.received();
            answer.resize(answer.size() - 2);
            check(answer);
        });
    }
    void expectAnswer(AppClient& client, std::string const& request, Texts const& expected,
                      std::string const& log = "") {
        then([this] { m_log.clear(); });
        ask(client, request, [this, request, expected, log](Texts const& answer) {
            EXPECT_EQ(expected, answer) << request;
            if (!log.empty()) {
                EXPECT_TRUE(m_log.contains(log)) << request << "\n" << log;
            }
        });
    }
};

TEST_F(PlatformObjectTest, ApplicationsJoinOncePerDname) {
    start();
    registered(regGid, "reg.app", 11);
    auto first = join(regGid, "reg.app");
    AppClient second(regGid);
    ASSERT_TRUE(second.ok());
    waitFor("refused", [this] { return m_log.contains("because a client with the same dname=reg.app is already"); });
    then([&] {
        platform::Application const& app = *application("reg.app");
        EXPECT_EQ(regGid, app.gid());
        EXPECT_EQ(11, app.pcid());
        EXPECT_EQ(platform::Application::Permission::RegistrationState::Success, app.permission().state);
        EXPECT_FALSE(app.permission().showAppBox);
        EXPECT_TRUE(app.permission().allowInvites);
        EXPECT_EQ("App", app.appInfo().name);
        EXPECT_TRUE(m_log.contains("pav::platform::PlatformVazozizur: New application with clientId="));
        second.send(closing);
    });
    waitFor("ignored", [this] { return m_log.contains(": Ignoring a PPS message arrived from unknown client id="); });
    // The first goes on; its answers carry the request's cookie, one message per element.
    expectAnswer(
        *first,
        R"({"requestListElements":{"type":"global","elements":[{"name":"permission"},{"name":"other"}],"cookie":"c"}})",
        {
            R"({"listElements":{"type":"global","cookie":"c"}})",
            R"({"listChunk":{"type":"global","elements":[{"name":"permission","value":{"registrationState":"Success","showAppBox":false,"pavInvites":true}}],"last":true}})",
        },
        ": Ignoring global with name=\"other\" from clientId=");
    // The API type is recorded once.
    expectAnswer(*first, R"({"tpaApi":{"apiType":"Qt"}})", {});
    then([&] { EXPECT_EQ("Qt", m_phone->text("select ApiType from ProfileApps where Dname = 'reg.app'")); });
    expectAnswer(*first, R"({"tpaApi":{"apiType":"swing"}})", {}, ": Ignoring tpaApi with unknown apiType=\"swing\"");
    then([&] {
        EXPECT_EQ("Qt", m_phone->text("select ApiType from ProfileApps where Dname = 'reg.app'"));
        EXPECT_EQ(Texts{}, second.pump()) << "the refused client hears nothing";
        EXPECT_EQ(1u, m_platform->clients().size());
        first->close();
    });
    waitFor("gone", [this] { return m_platform->clients().empty(); });
    ASSERT_EQ("", run());
}

TEST_F(PlatformObjectTest, PastTheLimitOnlyRegisteredApplicationsAreServed) {
    m_config.maxRegisteredApps = 1;
    start();
    registered(regGid, "reg.app", 11);
    AppClient refused(newGid);
    ASSERT_TRUE(refused.ok());
    waitFor("refused", [&] { return !refused.pump().empty(); });
    then([&] {
        EXPECT_TRUE(m_log.contains(": Maximum number of registered apps reached, clientId="));
        EXPECT_TRUE(m_log.contains(" not registered, gid=" + std::to_string(newGid)));
        refused.send(closing);
        refused.send(R"({"registrationRequest":{"uuid":"0123456789abcdef0123456789abcdef0123"}})");
    });
    auto served = join(regGid, "reg.app");
    expectAnswer(*served, R"({"tpaApi":{"apiType":"nfx"}})", {});
    pause();
    then([&] {
        EXPECT_EQ(
            Texts{
                R"({"listChange":{"type":"global","elements":[{"name":"permission","value":{"registrationState":"MaximumAppsReached"}}]}})"},
            refused.pump());
        EXPECT_EQ(nullptr, application("new.app"));
    });
    ASSERT_EQ("", run());
}

TEST_F(PlatformObjectTest, EachRequestWithAndWithoutItsRight) {
    start();
    registered(regGid, "reg.app", 11);
    registered(intGid, "int.app", 13, true);
    m_phone->profile->wmidEcoId = "E0";
    long long const ann = contactWithApp("0a0a0a01", "Ann", 11);
    m_phone->exec("update Users set WmidEcoIdIdent = 'E1' where UserId = " + std::to_string(ann));
    long long const bob = m_phone->addContact("0a0a0a02", "Bob");  // without the application
    m_phone->exec(
        "insert into Invitations (UserId, Cookie, Direction, Status, InviteMethod, Subject, Greeting, Timestamp, "
        "DisplayName, SecurityQuestion, IsRead, WmidEcoId) values (" +
        std::to_string(bob) + ", 5, 0, 1, 1, '', '', 0, '', '', 1, 'E2')");
    std::string const annUri = "pavpim://user/id/" + std::to_string(ann);
    std::string const bobUri = "pavpim://user/id/" + std::to_string(bob);
    std::string const annPpid = "cppid" + std::to_string(ann);

    std::map<int, std::unique_ptr<AppClient>> clients;
    clients[regGid] = join(regGid, "reg.app");
    clients[newGid] = join(newGid, "new.app");
    clients[intGid] = join(intGid, "int.app");

    struct Case {
        int gid;
        std::string request;
        Texts answer;
        std::string log;
    } const cases[] = {
        // Before registration: the permission only, and the API type kept for later.
        {newGid,
         R"({"requestListElements":{"type":"global","elements":[{"name":"permission"}],"cookie":"k"}})",
         {R"({"listElements":{"type":"global","cookie":"k"}})",
          R"({"listChunk":{"type":"global","elements":[{"name":"permission","value":{"registrationState":"Unregistered","showAppBox":false,"pavInvites":false}}],"last":true}})"},
         ""},
        {newGid,
         R"({"requestListElements":{"type":"global","elements":[{"name":"platformProfile"},{"name":"permission"}]}})",
         {},
         ": No permission to process a requestListElements global with name=\"platformProfile\", ignoring"},
        {newGid,
         R"({"requestListAll":{"type":"platformContact"}})",
         {},
         ": No permission to process request=\"requestListAll\" size=26"},
        {newGid, R"({"tpaApi":{"apiType":"nfx"}})", {}, ""},
        // ecoIds: internal applications only.
        {regGid,
         R"({"requestEcoId":{"ppid":"P"}})",
         {},
         ": requestEcoId: ony ORV-internal apps may call requestEcoId "},
        {regGid,
         R"({"requestEcoIdStatus":{"ecoId":"E1"}})",
         {},
         ": requestEcoIdStatus: ony ORV-internal apps may call requestEcoIdStatus "},
        {intGid,
         R"({"requestEcoId":{"ppid":"P"}})",
         {R"({"requestEcoIdResponse":{"ppid":"P"}})"},
         ": requestEcoId: No EcoId is associated with ppid: P"},
        {intGid,
         R"({"requestEcoId":{"ppid":")" + annPpid + R"("}})",
         {R"({"requestEcoIdResponse":{"ecoId":"E1","ppid":")" + annPpid + R"("}})"},
         ""},
        {intGid,
         R"({"requestEcoId":{"ppid":"ppid11"}})",
         {R"({"requestEcoIdResponse":{"ecoId":"E0","ppid":"ppid11"}})"},
         ""},
        {intGid,
         R"({"requestEcoIdStatus":{"ecoId":"E1"}})",
         {R"({"requestEcoIdStatusResponse":{"ecoId":"E1","status":"ContactExists"}})"},
         ""},
        {intGid,
         R"({"requestEcoIdStatus":{"ecoId":"E2"}})",
         {R"({"requestEcoIdStatusResponse":{"ecoId":"E2","status":"PendingContactExists"}})"},
         ""},
        {intGid,
         R"({"requestEcoIdStatus":{"ecoId":"E9"}})",
         {R"({"requestEcoIdStatusResponse":{"ecoId":"E9","status":"Unknown"}})"},
         ""},
        // Lists of a registered application; a listAll carries no cookie.
        {regGid,
         R"({"requestListAll":{"type":"platformContact","cookie":"never"}})",
         {R"({"listAll":{"type":"platformContact"}})",
          R"({"listChunk":{"type":"platformContact","elements":[{"userId":")" + annUri + R"("}],"last":true}})"},
         ""},
        {regGid,
         R"({"requestListElements":{"type":"platformUser","elements":[{"userId":")" + annUri + R"("}],"cookie":"u"}})",
         {R"({"listElements":{"type":"platformUser","cookie":"u"}})",
          R"({"listChunk":{"type":"platformUser","elements":[{"userId":")" + annUri + R"(","ppid":")" + annPpid +
              R"(","appVersion":"3.1","handle":"chandle","platformVersion":0,"displayName":"Ann","personalMessage":"","currentStatus":"","showBusy":false,"avatarId":"","avatarMimeType":""}],"last":true}})"},
         ""},
        // A user without the application is refused, and so is the whole request.
        {regGid,
         R"({"requestListElements":{"type":"platformUser","elements":[{"userId":")" + annUri + R"("},{"userId":")" +
             bobUri + R"("},{"userId":")" + annUri + R"("}]}})",
         {},
         ": Failed to process requestListElements for type PlatformUser: error retrieving list element: "},
        {regGid,
         R"({"requestListElements":{"type":"platformUser","elements":[{"userId":"pavpim://app/pcid/11"}]}})",
         {},
         ": Failed to process requestListElements for type PlatformUser: invalid list element: "},
        {regGid,
         R"({"requestListElements":{"type":"sparse","elements":[]}})",
         {},
         ": Ignoring unknown type=\"sparse\""},
        {regGid, R"({"requestListAll":{"type":"profileBoxItem"}})", {}, "due to the disallowed ShowAppBox permission"},
        {intGid, R"({"requestProfileBoxImage":{"streamId":"s","imageId":7}})", {}, ": Error parsing JSON message: "},
        {intGid,
         R"({"requestProfileBoxImage":{"streamId":"s","imageId":"7x"}})",
         {R"({"streamError":{"id":"s"}})"},
         ": Failed to process requestProfileBoxImage; invalid imageId=7x"},
        {regGid,
         R"({"requestListChange":{"type":"global","elements":[{"name":"x","value":{}}]}})",
         {},
         ": Ignoring unknown name=\"x\" for type=\"global\" in requestListChange"},
        {regGid,
         R"({"requestListRemove":{"type":"other","elements":[]}})",
         {},
         ": Ignoring unknown list type=\"other\""},
        {regGid, R"({"hello":{}})", {}, ": Ignoring unknown message with name=\"hello\""},
        {regGid,
         R"({"stream":{"id":"x","value":"AAAA"}})",
         {},
         ": Dropping Stream : streamId = x, as it is not being requested"},
    };
    for (Case const& c : cases) expectAnswer(*clients[c.gid], c.request, c.answer, c.log);
    then([&] {
        EXPECT_EQ(2, m_phone->number("select count(*) from ProfileApps where ApiType is null"))
            << "an unregistered application's type is kept for its registration, not written";
    });
    ASSERT_EQ("", run());
}

TEST_F(PlatformObjectTest, PicturesGoOutInPiecesThatFitOneMessage) {
    start();
    registered(regGid, "reg.app", 11);
    long long const ann = contactWithApp("0a0a0a01", "Ann", 11);
    long long const bob = m_phone->addContact("0a0a0a02", "Bob");
    std::string picture(70000, '\0');
    std::string pictureHex;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        picture[i] = char(i * 7 + i / 251);
        char buffer[3];
        std::snprintf(buffer, sizeof buffer, "%02x", static_cast<unsigned char>(picture[i]));
        pictureHex += buffer;
    }
    m_phone->exec("update Profile set AvatarData = x'" + pictureHex + "'");
    m_phone->exec("update Contacts set AvatarImage = x'0102' where UserId = " + std::to_string(ann));
    auto client = join(regGid, "reg.app");

    // The local user's picture: pieces of floor(3 * (31744 - (43 + L)) / 4) bytes.
    std::string const id = "s-17";
    ask(*client, R"({"requestUserAvatar":{"streamId":")" + id + R"(","userId":"pavpim://user/id/0"}})",
        [&](Texts const& texts) {
            std::size_t const piece = 3 * (31744 - (43 + id.size())) / 4;
            ASSERT_EQ(3u, texts.size());
            std::string joined;
            for (std::size_t i = 0; i < texts.size(); ++i) {
                EXPECT_LE(texts[i].size(), 31744u);
                std::string const head = R"({"stream":{"id":")" + id + R"(","value":")";
                ASSERT_EQ(0u, texts[i].rfind(head, 0));
                bool const last = i + 1 == texts.size();
                std::string const tail = last ? R"(","last":true}})" : R"("}})";
                ASSERT_EQ(texts[i].size() - tail.size(), texts[i].rfind(tail));
                std::string bytes;
                ASSERT_TRUE(orv::string::base64::decode(
                    bytes, texts[i].substr(head.size(), texts[i].size() - head.size() - tail.size())));
                if (!last) {
                    EXPECT_EQ(piece, bytes.size());
                }
                joined += bytes;
            }
            EXPECT_TRUE(picture == joined);
        });
    struct Case {
        std::string userId;
        Texts answer;
        std::string log;
    } const cases[] = {
        {"pavpim://user/id/" + std::to_string(ann), {R"({"stream":{"id":"a","value":"AQI=","last":true}})"}, ""},
        // A contact without the application is refused like an unknown user.
        {"pavpim://user/id/" + std::to_string(bob),
         {R"({"streamError":{"id":"a"}})"},
         ": requestUserAvatar: Couldn't load contact: "},
        {"pavpim://user/id/999", {R"({"streamError":{"id":"a"}})"}, ": requestUserAvatar: Couldn't load contact: "},
        {"pavpim://app/pcid/11",
         {R"({"streamError":{"id":"a"}})"},
         ": Ignoring requestUserAvatar with non-user URI: pavpim://app/pcid/11"},
        {"pavpim://nothing/x", {R"({"streamError":{"id":"a"}})"}, ": requestUserAvatar: Invalid userId Uri: "},
    };
    for (Case const& c : cases)
        expectAnswer(*client, R"({"requestUserAvatar":{"streamId":"a","userId":")" + c.userId + R"("}})", c.answer,
                     c.log);
    then([&] { m_phone->exec("update Contacts set AvatarImage = x'' where UserId = " + std::to_string(ann)); });
    expectAnswer(*client,
                 R"({"requestUserAvatar":{"streamId":"e","userId":"pavpim://user/id/)" + std::to_string(ann) + R"("}})",
                 {R"({"stream":{"id":"e","value":"","last":true}})"});
    // An id that leaves no room for a piece.
    std::string const longId(31700, 'i');
    expectAnswer(*client, R"({"requestUserAvatar":{"streamId":")" + longId + R"(","userId":"pavpim://user/id/0"}})",
                 {R"({"streamError":{"id":")" + longId + R"("}})"},
                 ": Couldn't generate stream. Sending streamError for streamId=iii");
    ASSERT_EQ("", run());
}

TEST_F(PlatformObjectTest, LongListsGoOutInChunksThatJoinToTheWhole) {
    start();
    registered(regGid, "reg.app", 11);
    Texts expected;
    for (int i = 0; i < 1100; ++i) {
        char pin[9];
        std::snprintf(pin, sizeof pin, "1%07x", i);
        long long const user = contactWithApp(pin, "C" + std::to_string(i), 11);
        expected.push_back(R"({"userId":"pavpim://user/id/)" + std::to_string(user) + R"("})");
    }
    auto client = join(regGid, "reg.app");
    ask(*client, R"({"requestListAll":{"type":"platformContact"}})", [&](Texts const& texts) {
        ASSERT_GE(texts.size(), 3u) << "a header and at least two chunks";
        for (std::string const& text : texts) EXPECT_LE(text.size(), 31744u);
        std::string const lines = readListTexts({{texts, expected}}).at(0);
        EXPECT_EQ(0u, lines.rfind("listAll type -\nlistChunk type,elements ", 0)) << lines;
        EXPECT_NE(std::string::npos, lines.find("listChunk type,elements,last ")) << lines;
        EXPECT_EQ(std::string::npos, lines.find("NOTCOMPACT")) << lines;
        EXPECT_NE(std::string::npos, lines.find("joined equal")) << lines;
    });
    ASSERT_EQ("", run());
}

TEST_F(PlatformObjectTest, EnvelopeFaultsAreLoggedAndUnanswered) {
    start();
    registered(regGid, "reg.app", 11);
    auto client = join(regGid, "reg.app");
    struct Case {
        std::string text;
        std::string log;
    } const cases[] = {
        {"{}", "pav::platform::PlatformVazozizur: Received empty JSON message: {}"},
        {"[1]", "pav::platform::PlatformVazozizur: Error parsing JSON message: "},
        {"not json", "(8 bytes)"},
        {R"({"stream":[]})", ": Error parsing JSON message: "},
        {R"({"stream":{"id":"x","value":"secret-bytes","last":"yes"}})", ": Error parsing JSON message: "},
    };
    for (Case const& c : cases) expectAnswer(*client, c.text, {}, c.log);
    then([&] {
        // A request's name and size, never what it holds.
        EXPECT_FALSE(m_log.contains("secret-bytes"));
        EXPECT_TRUE(m_log.contains("; request=\"stream\" size=57"));
    });
    ASSERT_EQ("", run());
}

// The core's own messages, read back by Python's json with their members in order.
TEST_F(PlatformObjectTest, MessagesOfTheCoreAreExactJson) {
    start();
    registered(regGid, "reg.app", 11);
    auto client = join(regGid, "reg.app");
    Texts const expected = {
        R"({"streamError":{"id":"s\"1"}})",
        R"({"contactPickerResponse":{"success":false,"errorCode":"No users are selected"}})",
        R"({"contactPickerResponse":{"success":true}})",
        R"({"profileChangeResponse":{"errorCode":"UserCancelled","status":false}})",
    };
    std::string const definition = R"(
import json
def f(text):
    return json.dumps(json.loads(text.decode()), separators=(',', ':')).encode()
)";
    then([&] {
        std::string const clientId = application("reg.app")->clientId();
        client->received().clear();
        m_platform->sendStreamError(clientId, "s\"1");
        m_platform->sendContactPickerResponse(clientId, false, std::string("No users are selected"));
        m_platform->sendContactPickerResponse(clientId, true, boost::none);
        m_platform->sendProfileChangeResponse(clientId, "UserCancelled", false);
    });
    waitFor("sent", [&] { return client->pump().size() == 4; });
    then([&] {
        EXPECT_EQ(expected, client->received());
        EXPECT_EQ(expected, pav::testing::pythonOracle(definition, client->received()));
    });
    // The platform profile as the application sees it.
    ask(*client, R"({"requestListElements":{"type":"global","elements":[{"name":"platformProfile"}],"cookie":"p"}})",
        [&](Texts const& profile) {
            ASSERT_EQ(2u, profile.size());
            EXPECT_EQ(R"({"listElements":{"type":"global","cookie":"p"}})", profile[0]);
            EXPECT_EQ(
                R"({"listChunk":{"type":"global","elements":[{"name":"platformProfile","value":{"userId":"pavpim://user/id/0","displayName":"0b0b0c02","personalMessage":"","currentStatus":"Available","showBusy":false,"appVersion":"2.5","platformVersion":100,"ppid":"ppid11","handle":"handle11","avatarId":"","avatarMimeType":""}}],"last":true}})",
                profile[1]);
            EXPECT_EQ(Texts{profile[1]}, pav::testing::pythonOracle(definition, {profile[1]}));
        });
    ASSERT_EQ("", run());
}

}  // namespace
}  // namespace pav::test
