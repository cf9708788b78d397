// Renaming one's own channel as a user does, on two whole phones whose cores' channels clients talk
// to one web services' stand-in in its channels mode (it keeps the channels for every phone):
// Alice creates her channel on her Channels tab (her owner profile first), Bob follows it by its
// PIN on his Discover Channels page, Alice renames it on her Edit Channel page (its pencil beside
// the name opens the name's field; leaving the page saves), and Bob's Channels tab shows the new
// name once his pav comes back to the front. Each button tapped is drawn with its picture.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/PhoneWebServices.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;
using pav::testing::WebServices;

class ChannelRenameFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    ChannelRenameFlowProcessTest() : PavFlowPhonesTest("2b01", 765) {
        m_web.channels();
        channelsAt(m_web);
    }

    QString shot(int i, const char* name) { return QString::fromStdString(phone(i).home()) + "/" + name + ".png"; }

    pav::testing::phone::PhoneWebServices m_web;
    std::string m_pin;
};

TEST_F(ChannelRenameFlowProcessTest, AFollowerSeesTheNameTheOwnerGaveHerChannel) {
    test::PavUser& alice = user(0);
    test::PavUser& bob = user(1);
    pav::testing::Script script;
    setUpWithPavs(script);
    script
        .step(
            "Alice creates \"Harbour Notes\" on her Channels tab, past the introduction",
            [&alice] {
                test::openCreateChannel(alice);
                alice.drive("type Channel name *", {{"text", "Harbour Notes"}});
                alice.drive("trigger Done");
            },
            [&alice] { return alice.look() && alice.frontIs("channelOwnerProfileSheet"); })
        .step(
            "her owner profile first: her name, Done; the service keeps her channel and its PIN",
            [&alice] {
                alice.drive("type Full name *", {{"text", "Ann Harbour"}});
                alice.drive("trigger Done");
            },
            [this, &alice] {
                m_pin = m_web.channelNamed("Harbour Notes").id;
                return !m_pin.empty() && test::channelsTabLists(alice, "Harbour Notes");
            })
        .step(
            "Bob types its PIN on his Discover Channels page, beside a join button he can see",
            [this, &bob] {
                bob.drive("tab channel");
                bob.drive("trigger Discover Channels");
                bob.drive("type channelUriField", {{"text", m_pin}});
            },
            [&bob] { return bob.look() && bob.frontIs("discoverChannelsPage"); })
        .step(
            "he joins: the channel lists on his tab, him among its followers",
            [this, &bob] {
                const test::DrawnScreen screen(bob, shot(1, "discover"));
                ASSERT_TRUE(screen.drawn());
                EXPECT_TRUE(screen.tappablePicture("joinChannel")) << screen.describe("joinChannel");
                EXPECT_EQ(screen.faults(), QStringList());
                bob.drive("tap joinChannel");
            },
            [this, &bob] {
                const std::vector<std::string> followers = m_web.channelNamed("Harbour Notes").subscribers;
                return test::channelsTabLists(bob, "Harbour Notes") &&
                       std::find(followers.begin(), followers.end(), phone(1).pin()) != followers.end();
            })
        .step(
            "Alice opens her channel, then its Edit Channel page from its banner",
            [&alice] { alice.drive("tap Harbour Notes"); },
            [&alice] { return alice.look() && alice.frontIs("channelSummaryPage") && alice.shows("Harbour Notes"); })
        .step(
            "(the banner)", [&alice] { alice.drive("tap Harbour Notes"); },
            [&alice] { return alice.look() && alice.frontIs("editChannelPage") && alice.shows("Harbour Notes"); })
        .step(
            "the pencil beside the name opens its field",
            [this, &alice] {
                const test::DrawnScreen screen(alice, shot(0, "edit"));
                ASSERT_TRUE(screen.drawn());
                for (const char* control : {"editButton", "locationButton"})
                    EXPECT_TRUE(screen.tappablePicture(control)) << screen.describe(control);
                EXPECT_EQ(screen.faults(), QStringList());
                alice.drive("tap editButton");
            },
            // The name twice: the page's title and the field.
            [&alice] { return alice.look() && alice.front().count("Harbour Notes") == 2; })
        .step(
            "she names it \"Harbour Daily\" and leaves the page: the service keeps the new name",
            [&alice] {
                alice.drive("type Add a channel title", {{"text", "Harbour Daily"}});
                alice.back();
            },
            [this] {
                return !m_web.channelNamed("Harbour Daily").id.empty() &&
                       m_web.channelNamed("Harbour Notes").id.empty();
            })
        .step(
            "Bob's pav goes away and comes back: his tab shows the new name",
            [&bob] {
                bob.drive("invisible");
                bob.drive("fullscreen");
            },
            [&bob] { return test::channelsTabLists(bob, "Harbour Daily") && !bob.rowShows("Harbour Notes"); });
    EXPECT_EQ(run(script), "");
    EXPECT_EQ(m_web.channelNamed("Harbour Daily").id, m_pin);
}

}  // namespace
}  // namespace pav
