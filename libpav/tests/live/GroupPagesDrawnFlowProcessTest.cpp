// A group's pages as a user sees them, on two whole phones whose users share a group (the picture
// cloud between them), Alice's pav driven only through its controls and the file she picks: the
// lobby's bar shows every action with its icon and its chats tile says "No chats" while no chat
// has a message, one chat or two; the chat she starts is drawn whole, its bar with icons too;
// Bob's text then shows on the tile with his name. The picture she adds has transparent corners:
// the sheet's preview shows them white, as the page they stand on; Bob's groups service lists the
// picture, and the viewer shows it without comments saying so.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/Pictures.h"
#include "testing/Process.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Story.h"

#include <QtCore/QDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

const std::string st_group = "tuqpim://group/1";

class GroupPagesDrawnFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    GroupPagesDrawnFlowProcessTest() : PavFlowPhonesTest("1e07", 731) {}

    // The screen drawn now shows each of the actions (by object name) with its icon, and no fault.
    void drawnWithIcons(const QString& name, const QStringList& actions) {
        const test::DrawnScreen screen(user(0), shot(name.toUtf8().constData()));
        ASSERT_TRUE(screen.drawn());
        for (const QString& action : actions)
            EXPECT_FALSE(screen.pictures(action).isEmpty()) << action.toStdString() << " has no icon";
        EXPECT_EQ(screen.faults(), QStringList());
    }
    // The user acts on the first row of that kind (its provider's item type) in front.
    static std::string actOnRow(test::PavUser& user, const QString& kind) {
        if (user.act("controls") != "ok") return "no controls";
        const QJsonArray controls = user.scene()["controls"].toArray();
        for (int i = 0; i < controls.size(); ++i) {
            const QJsonObject control = controls[i].toObject();
            if (control["kind"].toString() == "row" && control["rowKind"].toString().contains(kind))
                return user.act("act " + std::to_string(i));
        }
        return "no row of " + kind.toStdString() + " in front";
    }
};

TEST_F(GroupPagesDrawnFlowProcessTest, TheLobbyItsChatAndAPictureAreDrawnAsAUserReadsThem) {
    Phone& a = phone(0);
    Phone& b = phone(1);
    test::PavUser& alice = user(0);
    // A picture without a background in Alice's shared folder, where her file picker finds it.
    const std::string badge = a.home() + "/shared/badge.png";
    QDir().mkpath(QString::fromStdString(a.home() + "/shared"));
    pav::testing::writeWhole(badge, pav::testing::encodePicture(pav::testing::makeTransparentPicture(400, 400), "png"));
    pav::testing::Script script;
    setUpTeam(script, st_group);
    test::openPav(script, alice);
    test::openGroupLobby(script, alice, "Team");
    script
        .step(
            "the chats tile counts the general discussion and, with no message in it, says \"No chats\"", [] {},
            [&alice] { return alice.look() && alice.shows("Chats (1)") && alice.shows("No chats"); })
        .step("the lobby is drawn whole, each action on its bar with its icon",
              [this] {
                  drawnWithIcons("lobby", {"startChat", "addPicture", "inviteToPAV"});
              })
        .step(
            "Start Chat asks the new chat's topic; she names it and starts it: the chat opens",
            [&alice] {
                alice.drive("trigger Start Chat");
                alice.drive("type", {{"text", "Weekend plans"}});
                alice.drive("tap Start");
            },
            [&alice] { return alice.look() && alice.frontIs("groupConversationPane"); })
        .step("the chat is drawn whole, each action on its bar with its icon",
              [this] {
                  drawnWithIcons("group-chat", {"sendMessage", "clearChat", "copyChat"});
              })
        .step(
            "back in the lobby the tile counts two chats, and still says \"No chats\"",
            [&alice] { alice.drive("back"); },
            [&alice] {
                return alice.look() && alice.frontIs("groupLobbyPane") && alice.shows("Chats (2)") &&
                       alice.shows("No chats");
            });
    sendChatMessage(script, b, a, "Saturday at the lake?");
    script.step(
        "Bob's text shows on her tile with his name", [] {},
        [&alice] { return alice.look() && alice.shows("Saturday at the lake?") && alice.shows("Bob"); });

    script
        .step(
            "Add Picture with the picture she picks opens its sheet with the picture's preview",
            [&alice, badge] {
                alice.drive("pick file", {{"path", badge}});
                alice.drive("trigger Add Picture");
            },
            [this, &alice] {
                if (!alice.look() || !alice.frontIs("groupPictureShareInfoSheet")) return false;
                return !test::DrawnScreen(alice, shot("add-picture")).pictures("imageViewPictureToShare").isEmpty();
            })
        .step("the preview shows the picture's transparent corners white, as the page it stands on",
              [this] {
                  const test::DrawnScreen screen(shot("add-picture"));
                  const QImage preview(screen.pictures("imageViewPictureToShare").first());
                  ASSERT_FALSE(preview.isNull());
                  for (const QPoint& corner : {QPoint(1, 1), QPoint(preview.width() - 2, preview.height() - 2)})
                      EXPECT_GT(qGray(preview.pixel(corner)), 240) << corner.x() << "," << corner.y();
                  EXPECT_LT(qGray(preview.pixel(preview.width() / 2, preview.height() / 2)), 100);
                  EXPECT_EQ(screen.faults(), QStringList());
              })
        .step(
            "she types a caption and uploads it: the sheet closes",
            [&alice] {
                alice.drive("type Enter a caption", {{"text", "Our badge"}});
                alice.drive("trigger Upload");
            },
            [&alice] { return alice.look() && !alice.sheetOpen(); })
        .step(
            "Bob's groups service lists the picture with its caption", [] {},
            [&b] { return everyoneListed({&b}, "groupPicture", "caption", "Our badge"); })
        .step(
            "her lobby's Pictures tile opens the album; the picture opens in the viewer",
            [&alice] { alice.drive("tap Pictures (1)"); },
            [&alice] {
                if (!alice.look()) return false;
                if (alice.frontIs("groupPictureAlbums")) actOnRow(alice, "pav::GroupPicture/");
                return alice.look() && alice.frontIs("pictureCommentPage") && alice.shows("Our badge");
            })
        .step("the viewer says the picture has no comments yet, drawn whole with its bar's icons", [this, &alice] {
            EXPECT_TRUE(alice.shows("No comments yet."));
            drawnWithIcons("picture-viewer", {"sendComment", "TagAsFavorite", "SavePicture"});
        });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
