// What one service hands another to read, shared on through pav, as users take it on two whole
// phones whose users are contacts and share the group "Team" (the picture cloud between them),
// each pav driven only through its controls:
// - a picture received in a chat, shared to a group: Bob sends Alice a picture; on its bubble she
//   takes Share, picks PAV Groups among the targets the platform offers and Team in its group
//   picker; the group's picture sheet shows the picture, she captions and uploads it. Bob's album
//   holds it once, and his viewer draws it;
// - a picture of the group's album, shared to a chat: in the album's viewer she takes Share
//   Picture, picks PAV and Bob; her chat with him holds the picture, she sends it and Bob's core
//   receives it whole.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/Pictures.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Story.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

const std::string st_group = "tuqpim://group/1";
const QRgb st_colour = qRgb(210, 150, 30);

class ShareRoadsFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    ShareRoadsFlowProcessTest() : PavFlowPhonesTest("c218", 3401) {}
};

TEST_F(ShareRoadsFlowProcessTest, APictureReceivedInAChatIsSharedToAGroupAndReachesItsMember) {
    test::PavUser& alice = user(0);
    test::PavUser& bob = user(1);
    QImage picture(480, 360, QImage::Format_RGB32);
    picture.fill(st_colour);
    const std::string jpeg = pav::testing::encodePicture(picture, "jpeg", 90);
    auto shared = std::make_shared<std::string>();
    pav::testing::Script script;
    // The sheet's refusal of the picture ends the story at once.
    script.failWhen([&alice] {
        return alice.frontIs("groupPictureShareInfoSheet") && alice.shows("Unable to access picture.")
                   ? "the group's picture sheet says: Unable to access picture."
                   : "";
    });
    setUpTeam(script, st_group);
    writesAlice(script, 1, {"The harbour this morning"}, std::make_shared<std::string>());
    script.step(
        "Bob sends her a picture: her core holds it whole", [this, jpeg] { sendsAlice(1, "harbour-17.jpg", jpeg); },
        [this] { return aliceHolds("picture", "harbour-17.jpg"); });
    test::openPav(script, alice);
    script
        .step(
            "she opens her chat with Bob: the picture's bubble",
            [&alice] {
                alice.drive("tab contacts");
                alice.drive("tap Bob");
            },
            [&alice] { return alice.look() && alice.rowShows("harbour-17.jpg"); })
        .step(
            "Share on its bubble asks the platform to share the picture",
            [&alice] { EXPECT_EQ(alice.act("trigger Share"), "ok") << alice.sceneText(); },
            [&alice, shared] { return alice.look() && !(*shared = alice.sharedUri()).empty(); })
        .step(
            "she picks PAV Groups among the targets: its group picker lists Team",
            [&alice, shared] {
                alice.drive("invoke sys.wmgroups.sharehandler",
                            {{"action", "wm.action.SHARE"}, {"mime", "image/jpeg"}, {"uri", *shared}});
            },
            [&alice] { return alice.look() && alice.rowShows("Team"); })
        .step(
            "she picks Team: the group's picture sheet shows the picture, made ready to share",
            [&alice] { alice.drive("tap Team"); },
            [this, &alice] {
                if (!alice.look() || !alice.frontIs("groupPictureShareInfoSheet")) return false;
                const test::DrawnScreen screen(alice, shot("share-to-group-sheet"));
                return !screen.pictures("imageViewPictureToShare").isEmpty() && screen.drewPictureOf(st_colour);
            })
        .step(
            "she captions it and uploads it: the sheet closes",
            [&alice] {
                alice.drive("type Enter a caption", {{"text", "The harbour at dawn"}});
            },
            [&alice] {
                if (!alice.look()) return false;
                if (alice.sheetOpen()) alice.act("trigger Upload");
                return alice.look() && !alice.sheetOpen();
            })
        .step(
            "Bob's groups service lists the picture with its caption, once", [] {},
            [this] {
                if (!everyoneListed({&phone(1)}, "groupPicture", "caption", "The harbour at dawn")) return false;
                EXPECT_EQ(test::recordsOf(phone(1).ui(Service::Groups), "groupPicture").size(), 1);
                return true;
            });
    test::openPav(script, bob);
    test::openGroupLobby(script, bob, "Team");
    test::openAlbumPicture(script, bob, "his lobby's Pictures tile says one picture; the album opens it in the viewer",
                           "Picture 1 of 1");
    script.step("(the viewer draws the picture Alice received, with her caption)", [this, &bob] {
        const test::DrawnScreen screen(bob, shot("share-to-group-bob-viewer"));
        EXPECT_TRUE(screen.drewPictureOf(st_colour));
        EXPECT_TRUE(bob.shows("The harbour at dawn")) << bob.sceneText();
    });
    EXPECT_EQ(run(script), "");
}

TEST_F(ShareRoadsFlowProcessTest, APictureOfTheGroupsAlbumIsSharedToAChatAndReachesTheContact) {
    test::PavUser& alice = user(0);
    std::string pictureUri;
    auto shared = std::make_shared<std::string>();
    pav::testing::Script script;
    setUpTeam(script, st_group);
    sharePicture(script, phone(0), "The jetty", {&phone(0), &phone(1)}, pictureUri);
    test::openPav(script, alice);
    test::openGroupLobby(script, alice, "Team");
    test::openAlbumPicture(script, alice, "her lobby's Pictures tile opens the album; the picture opens in the viewer",
                           "The jetty");
    script
        .step(
            "Share Picture asks the platform to share the picture",
            [&alice] { EXPECT_EQ(alice.actOn("Share Picture"), "ok") << alice.sceneText(); },
            [&alice, shared] { return alice.look() && !(*shared = alice.sharedUri()).empty(); })
        .step(
            "she picks PAV among the targets: its contact picker lists Bob",
            [&alice, shared] {
                alice.drive("invoke sys.pav.sharehandler",
                            {{"action", "wm.action.SHARE"}, {"mime", "image/jpeg"}, {"uri", *shared}});
            },
            [&alice] { return alice.look() && alice.rowShows("Bob"); })
        .step(
            "she picks Bob: her chat with him holds the picture to send", [&alice] { alice.drive("tap Bob"); },
            [&alice] { return alice.look() && alice.controlIndex("Send") >= 0; })
        .step(
            "she sends it: Bob's core receives the picture whole", [&alice] { alice.drive("trigger Send"); },
            [this] {
                for (const QJsonObject& record : test::recordsOf(phone(1).ui(Service::Core), "picture"))
                    if (record["incoming"].toBool() && record["success"].toBool()) return true;
                return false;
            });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
