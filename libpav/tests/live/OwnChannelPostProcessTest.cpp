// An own channel's update as its users make and read it, on two whole phones whose cores talk to
// the web services scripts/run starts (phone.routes): on phone A, only through pav's controls, the
// user creates a channel from the Channels tab with the owner profile it asks for, and posts an
// update from its timeline; the update shows on A's timeline. Phone B's pav follows the channel by
// its PIN on its own Channels tab, finds the channel under the name A typed and the update on its
// timeline, and comments on it; A's post then shows B's comment. No request of the flow may go
// unanswered: the stand-in answers none with 404.
#include "GroupPhonesTest.h"
#include "PavApp.h"
#include "testing/LoopRunner.h"
#include "testing/TestPaths.h"
#include "testing/phone/PhoneWebServices.h"
#include "testing/phone/Story.h"
#include "testing/phone/UiApp.h"
#include "testing/phone/UiScene.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <regex>

namespace pav {
namespace {

using pav::testing::WebServices;
using pav::testing::phone::Service;
using pav::testing::phone::UiApp;
using pav::testing::phone::UiScene;

const std::string st_name = "Alice's Garden";
const std::string st_title = "First tomatoes";
const std::string st_update = "Red at last.";
const std::string st_comment = "Looking good, Alice!";

class OwnChannelPostProcessTest : public test::GroupPhonesTest {
protected:
    OwnChannelPostProcessTest() : GroupPhonesTest("0a0c0e91", "0b0c0e92", 761) {
        m_web.routesFrom(pav::testing::sourceDir() + "/testing/webservices/phone.routes");
        // The identity service's tokens for the channels and promoted-content clients.
        std::string tokens;
        for (int i = 0; i < 12; ++i) tokens += "token-secret:ct:cs;";
        for (testing::phone::Phone* phone : m_phones) {
            m_web.serve(*phone);
            phone->setServiceVariable("ZEL_WMID_OUTCOMES", tokens);
        }
    }

    UiScene scene(test::PavApp& app) {
        UiApp::Answer answer;
        if (!app.command("cmd::dump", &answer) || answer.result != "ok") return UiScene("");
        UiScene shown(answer.scene);
        m_last[&app] = shown.summary();
        return shown;
    }
    // A driver command ("tap Join", "type Title\ntext::..."), answered "ok".
    bool drive(test::PavApp& app, const std::string& command) {
        UiApp::Answer answer;
        return app.command("cmd::" + command, &answer) && answer.result == "ok";
    }
    // Taps the text while the front is not yet the page: a row may still be on its way.
    bool tapUntil(test::PavApp& app, const std::string& text, const std::string& page) {
        if (scene(app).front(page)) return true;
        drive(app, "tap " + text);
        return false;
    }
    // The phone's pav starts; its finished set-up dialog goes with Continue.
    void startPav(pav::testing::Script& script, test::PavApp& app, const std::string& who) {
        script
            .step(
                who + "'s pav starts, its finished set-up in front",
                [&app] {
                    app.start();
                    ASSERT_TRUE(app.awaitStart()) << app.output();
                },
                [this, &app] { return scene(app).front("setupDialog"); })
            .step("Continue closes it once the set-up shows as complete", {}, [this, &app] {
                const UiScene shown = scene(app);
                if (!shown.front("setupDialog")) return shown.valid();
                if (shown.shows("Setup complete") && shown.shows("Continue")) drive(app, "tap Continue");
                return false;
            });
    }
    // The requests the stand-in answered 404, one line each.
    std::string notFound() {
        std::string out;
        for (const auto& request : m_web.journal())
            if (request.status == 404)
                out += request.method + " " + request.path + (request.query.empty() ? "" : "?" + request.query) + "\n";
        return out;
    }
    // The channel A posted its update to, as the path of that request names it.
    std::string postedChannel() {
        static const std::regex post("/pavchannels/channels/([^/]+)/feeds/?");
        for (const auto& request : m_web.journal()) {
            std::smatch match;
            if (request.method == "POST" && request.status == 201 && std::regex_match(request.path, match, post))
                return match[1];
        }
        return std::string();
    }

    pav::testing::phone::PhoneWebServices m_web;
    test::PavApp m_appA{a};
    test::PavApp m_appB{b};
    std::map<test::PavApp*, std::string> m_last;
};

TEST_F(OwnChannelPostProcessTest, AnUpdateToAnOwnChannelReachesAFollowerWhoseCommentReachesTheOwner) {
    std::string pin;
    pav::testing::Script script;
    testing::phone::startPhones(script, m_server, m_phones, {Service::Core, Service::Groups});
    // With their identity accounts: pav shows the set-up complete only then.
    testing::phone::setUpPhonesWithIdentities(script, m_server, m_phones);
    startPav(script, m_appA, "A");
    script
        .step(
            "A opens its Channels tab", [this] { ASSERT_TRUE(drive(m_appA, "tab channel")); },
            [this] { return scene(m_appA).front("channelPage"); })
        .step(
            "A triggers Create Channel; Continue leaves the sheet's introduction",
            [this] { ASSERT_TRUE(drive(m_appA, "trigger Create Channel")); },
            [this] {
                const UiScene shown = scene(m_appA);
                if (!shown.front("createChannelSheet")) return false;
                if (!shown.shows("Channels let you share updates with everyone who follows them.")) return true;
                drive(m_appA, "trigger Continue");
                return false;
            })
        .step(
            "A types the channel's name and description by their hints and triggers Done: the owner profile is "
            "asked for first",
            [this] {
                ASSERT_TRUE(drive(m_appA, "type Channel name *\ntext::" + st_name));
                ASSERT_TRUE(drive(m_appA, "type Channel description\ntext::Notes from the garden"));
                ASSERT_TRUE(drive(m_appA, "trigger Done"));
            },
            [this] { return scene(m_appA).front("channelOwnerProfileSheet"); })
        .step(
            "A types its full name, which opens Done, and triggers it: the channel is listed",
            [this] {
                ASSERT_TRUE(drive(m_appA, "type Full name *\ntext::Alice Owner"));
                ASSERT_TRUE(drive(m_appA, "trigger Done"));
            },
            [this] {
                const UiScene shown = scene(m_appA);
                return shown.front("channelPage") && shown.row(st_name);
            })
        .step("a tap on the channel, once it is created, opens its summary", {},
              [this] { return tapUntil(m_appA, st_name, "channelSummaryPage"); })
        .step("the summary's Timeline tile opens the timeline", {},
              [this] { return tapUntil(m_appA, "Timeline", "channelTimelinePage"); })
        .step("the timeline's Add Post opens the update's sheet", {},
              [this] {
                  const UiScene shown = scene(m_appA);
                  if (shown.front("composeChannelUpdate")) return true;
                  // The owner's actions come once the timeline has the channel's record.
                  drive(m_appA, "trigger Add Post");
                  return false;
              })
        .step(
            "A types a title and the update and triggers Post: the update shows on A's own timeline",
            [this] {
                ASSERT_TRUE(drive(m_appA, "type Title\ntext::" + st_title));
                ASSERT_TRUE(drive(m_appA, "type Write an update\ntext::" + st_update));
                ASSERT_TRUE(drive(m_appA, "trigger Post"));
            },
            [this] {
                const UiScene shown = scene(m_appA);
                return shown.front("channelTimelinePage") && shown.row(st_title) && shown.row(st_update);
            })
        .step("the service holds the update under the channel's PIN", {}, [this, &pin] {
            pin = postedChannel();
            return !pin.empty();
        });
    startPav(script, m_appB, "B");
    script
        .step(
            "B follows the channel by its PIN from its empty Channels tab: it is listed under the name A typed",
            [this, &pin] {
                ASSERT_TRUE(drive(m_appB, "tab channel"));
                ASSERT_TRUE(drive(m_appB, "type Channel PIN\ntext::" + pin));
                ASSERT_TRUE(drive(m_appB, "tap Join"));
            },
            [this] {
                const UiScene shown = scene(m_appB);
                return shown.front("channelPage") && shown.row(st_name);
            })
        .step("B opens the channel: A's update is on B's timeline", {},
              [this] {
                  if (!tapUntil(m_appB, st_name, "channelTimelinePage")) return false;
                  const UiScene shown = scene(m_appB);
                  return shown.row(st_title) && shown.row(st_update);
              })
        .step("B opens the update", {}, [this] { return tapUntil(m_appB, st_title, "channelViewPostPage"); })
        .step(
            "B writes a comment and triggers Comment: it shows under the update",
            [this] {
                ASSERT_TRUE(drive(m_appB, "type Write a comment\ntext::" + st_comment));
                ASSERT_TRUE(drive(m_appB, "trigger Comment"));
            },
            [this] { return scene(m_appB).row(st_comment); })
        .step("A goes back to its timeline and opens its update: B's comment is there, with B's name", {},
              [this] {
                  if (!tapUntil(m_appA, st_title, "channelViewPostPage")) return false;
                  const UiScene shown = scene(m_appA);
                  return shown.row(st_comment) && shown.row("Bob");
              })
        .step("SIGTERM ends each pav", [this] {
            EXPECT_EQ(m_appB.stop(SIGTERM), 0) << m_appB.output();
            EXPECT_EQ(m_appA.stop(SIGTERM), 0) << m_appA.output();
        });
    const std::string stuck = script.run(m_loop, 300000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\nA: " << m_last[&m_appA] << "\nB: " << m_last[&m_appB]
                      << "\nanswered 404:\n"
                      << notFound() << testing::phone::logTails(m_phones);
    EXPECT_EQ(notFound(), "") << "requests of the flow the web services did not answer";
    for (test::PavApp* app : {&m_appA, &m_appB}) {
        EXPECT_EQ(app->output().find("ERROR: AddressSanitizer"), std::string::npos) << app->output();
        EXPECT_EQ(app->output().find("runtime error"), std::string::npos) << app->output();
    }
    testing::phone::stopPhones(m_phones);
}

}  // namespace
}  // namespace pav
