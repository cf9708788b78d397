// Deleting an update still on its way, on two whole phones whose cores' channels clients talk to
// one web services' stand-in in its channels mode: Alice makes her channel and Bob follows it. The
// service holds her next update unanswered (her core waits for its answer as long as it takes), so
// her timeline counts it pending and her Pending Posts page shows it "Sending..."; Delete Post of
// its menu takes it away. When the service lets it go it takes the update and her core takes it
// back at once: the service keeps only her next update, and neither her timeline nor Bob's shows
// the deleted one.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/PhoneWebServices.h"

#include <gtest/gtest.h>

#include <string>

namespace pav {
namespace {

using pav::testing::WebServices;

const std::string st_name = "Harbour Notes";

class ChannelPendingDeleteFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    ChannelPendingDeleteFlowProcessTest() : PavFlowPhonesTest("2d19", 1701) {
        m_web.channels();
        channelsAt(m_web, "channels.responseTimeout = 3600\n");
    }

    WebServices::Channel kept() { return m_web.channelNamed(st_name); }
    std::vector<std::string> keptPosts() {
        std::vector<std::string> texts;
        for (const auto& post : kept().posts) texts.push_back(post.content);
        return texts;
    }
    // The user's timeline of the channel, once it shows that post.
    static bool timelineShows(test::PavUser& user, const QString& text) {
        return user.look() && user.frontIs("channelTimelinePage") && user.rowShows(text);
    }
    // Acts on the front's control whose label ends so: a row's context action is "ROW: ACTION".
    static std::string actOnEnding(test::PavUser& user, const QString& ending) {
        if (user.act("controls") != "ok") return "no controls";
        const QJsonArray controls = user.scene()["controls"].toArray();
        for (int i = 0; i < controls.size(); ++i)
            if (controls[i].toObject()["label"].toString().endsWith(ending))
                return user.act("act " + std::to_string(i));
        return "no control ending in " + ending.toStdString() + "\n" + user.sceneText();
    }
    static void post(test::PavUser& alice, const std::string& text) {
        alice.drive("trigger Add Post");
        alice.drive("type Write an update", {{"text", text}});
        alice.drive("trigger Post");
    }

    pav::testing::phone::PhoneWebServices m_web;
    std::string m_pin;
};

TEST_F(ChannelPendingDeleteFlowProcessTest, DeleteOnAnUpdateStillSendingTakesItBack) {
    test::PavUser& alice = user(0);
    test::PavUser& bob = user(1);
    pav::testing::Script script;
    setUpWithPavs(script);
    test::createChannel(script, alice, st_name, "Ann Harbour", [this] {
        m_pin = kept().id;
        return !m_pin.empty();
    });
    test::followChannel(script, bob, m_pin, st_name);
    script
        .step(
            "Alice opens her channel's timeline from its summary", [&alice] { alice.drive("tap " + st_name); },
            [&alice] {
                if (!alice.look()) return false;
                if (alice.frontIs("channelSummaryPage")) alice.act("tap Timeline");
                return alice.frontIs("channelTimelinePage");
            })
        .step(
            "the service holds her update: her timeline counts it pending",
            [this, &alice] {
                m_web.holdPosts();
                post(alice, "Wrong harbour");
            },
            [&alice] { return alice.look() && alice.frontIs("channelTimelinePage") && alice.shows("1 pending post"); })
        .step(
            "her Pending Posts page shows it sending", [&alice] { alice.drive("tap 1 pending post"); },
            [&alice] {
                return alice.look() && alice.frontIs("channelPendingPostsPage") && alice.rowShows("Wrong harbour") &&
                       alice.shows("Sending...");
            })
        .step(
            "Delete Post from its menu: it goes",
            [this, &alice] {
                const test::DrawnScreen screen(alice, shot("pending-sending"));
                EXPECT_TRUE(screen.drewText("Wrong harbour") && screen.drewText("Sending..."))
                    << screen.allTexts().join(" | ").toStdString();
                EXPECT_EQ(screen.faults(), QStringList());
                EXPECT_EQ(actOnEnding(alice, ": Delete Post"), "ok");
            },
            [this, &alice] {
                if (!alice.look() || !alice.frontIs("channelPendingPostsPage") || alice.rowShows("Wrong harbour"))
                    return false;
                const test::DrawnScreen screen(alice, shot("pending-deleted"));
                return screen.drawn() && !screen.drewText("Wrong harbour") && !screen.drewText("Sending...");
            })
        .step(
            "back on her timeline nothing is pending", [&alice] { alice.back(); },
            [&alice] { return alice.look() && alice.frontIs("channelTimelinePage") && !alice.shows("1 pending post"); })
        .step(
            "the service lets it go and takes it; her next update follows it",
            [this, &alice] {
                m_web.releasePosts();
                post(alice, "Right harbour");
            },
            [this, &alice] {
                return keptPosts() == std::vector<std::string>{"Right harbour"} &&
                       timelineShows(alice, "Right harbour");
            })
        .step(
            "Bob opens the channel: its next update, not the deleted one", [&bob] { bob.drive("tap " + st_name); },
            [&bob] { return timelineShows(bob, "Right harbour"); })
        .step("(neither timeline shows the deleted one)", [this, &alice, &bob] {
            EXPECT_FALSE(alice.rowShows("Wrong harbour")) << alice.sceneText();
            EXPECT_FALSE(bob.rowShows("Wrong harbour")) << bob.sceneText();
            EXPECT_EQ(keptPosts(), std::vector<std::string>{"Right harbour"});
        });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
