// A group's pages as a user takes them, on two whole phones whose users share a group (the picture
// cloud between them), Alice's pav driven only through its controls and the file she picks: in the
// group's lobby she adds a list and, on its page, two items; she adds a picture with a caption;
// she adds an event in the phone's calendar card that Add Event opens (in the group's calendar
// that pav named), then opens it from the group's events and renames it, and deletes it from the
// group's calendar that Open Calendar shows; the emptied events page says so under the banner.
// Bob's groups service lists each: the list, its items, the picture with its caption, the event,
// its new title and its removal.
// Drawn as she reads them: the lobby's bar shows every action with its icon and its chats tile says
// "No chats" while no chat has a message, one chat or two; the chat she starts is drawn whole, its
// bar with icons too; Bob's text then shows on the tile with his name. A picture she adds with
// transparent corners shows them white in the sheet's preview, as the page it stands on; Bob's
// groups service lists it, and the viewer shows it without comments, saying so.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/Pictures.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Story.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

const std::string st_group = "tuqpim://group/1";

class GroupPagesFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    GroupPagesFlowProcessTest() : PavFlowPhonesTest("1e01", 699) {}

    // The screen drawn now shows each of the actions (by object name) with its icon, and no fault.
    void drawnWithIcons(const QString& name, const QStringList& actions) {
        const test::DrawnScreen screen(user(0), shot(name.toUtf8().constData()));
        ASSERT_TRUE(screen.drawn());
        for (const QString& action : actions)
            EXPECT_FALSE(screen.pictures(action).isEmpty()) << action.toStdString() << " has no icon";
        EXPECT_EQ(screen.faults(), QStringList());
    }
    // The phones' team set up, Alice's pav opens its lobby.
    void openTeamLobby(pav::testing::Script& script) {
        setUpTeam(script, st_group);
        test::openPav(script, user(0));
        test::openGroupLobby(script, user(0), "Team");
    }
    // In the group's lobby, Add Picture with the picture she picks: done when its sheet shows the
    // picture made ready to share (drawn into "add-picture").
    void addPicture(pav::testing::Script& script, const std::string& path) {
        test::PavUser& alice = user(0);
        script.step(
            "Add Picture with the picture she picks opens its sheet, the picture made ready to share",
            [&alice, path] {
                alice.drive("pick file", {{"path", path}});
                alice.drive("trigger Add Picture");
            },
            [this, &alice] {
                if (!alice.look() || !alice.frontIs("groupPictureShareInfoSheet")) return false;
                return !test::DrawnScreen(alice, shot("add-picture")).pictures("imageViewPictureToShare").isEmpty();
            });
    }
};

TEST_F(GroupPagesFlowProcessTest, AListWithItemsAPictureAndAnEventMadeOnTheGroupsPagesReachTheOtherMember) {
    Phone& b = phone(1);
    test::PavUser& alice = user(0);
    const std::string photo = inSharedFolder(
        0, "harbour.jpg", pav::testing::encodePicture(pav::testing::makePicture(800, 600, true), "jpeg", 85));
    auto syncId = std::make_shared<std::string>();
    pav::testing::Script script;
    openTeamLobby(script);

    script
        .step(
            "Add List opens the new list's sheet; she names it and creates it: its page opens",
            [&alice] {
                alice.drive("trigger Add List");
                alice.drive("type List Title", {{"text", "Picnic"}});
                alice.drive("trigger Create");
            },
            [&alice] { return alice.look() && alice.frontIs("groupListItemsPage") && alice.shows("Picnic"); })
        .step(
            "Bob's groups service lists the list", [] {},
            [&b] {
                return groupsUi(b).replied({R"("listAdd":{"type":"groupList")", R"("name":"Picnic")"});
            });
    for (const char* item : {"Bread", "Cheese"})
        script
            .step(
                std::string("on the list's page New Item opens the item's sheet; she adds ") + item,
                [&alice, item] {
                    alice.drive("trigger New Item");
                    alice.drive("type Item", {{"text", item}});
                    alice.drive("trigger Add");
                },
                [&alice, item] { return alice.look() && !alice.sheetOpen() && alice.rowShows(item); })
            .step(
                std::string("Bob's groups service lists the item ") + item, [] {},
                [&b, item] { return everyoneListed({&b}, "groupListItem", "itemName", item); });

    test::backToGroupLobby(script, alice);
    addPicture(script, photo);
    script
        .step(
            "she types a caption and, once the picture is ready, uploads it",
            [&alice] {
                alice.drive("type Enter a caption", {{"text", "The harbour at noon"}});
            },
            [&alice] {
                EXPECT_FALSE(alice.shows("Unable to access picture.")) << alice.sceneText();
                return alice.act("trigger Upload") == "ok";
            })
        .step(
            "the sheet closes", [] {}, [&alice] { return alice.look() && !alice.sheetOpen(); })
        .step(
            "Bob's groups service lists the picture with its caption", [] {},
            [&b] { return everyoneListed({&b}, "groupPicture", "caption", "The harbour at noon"); });

    test::backToGroupLobby(script, alice);
    auto uri = std::make_shared<std::string>();
    script
        .step(
            "Add Event asks the phone's calendar to make an event in the group's calendar: its card opens",
            [&alice] { alice.drive("trigger Add Event"); },
            [&alice, syncId] {
                if (!alice.look()) return false;
                for (const QJsonValue& value : alice.invocations()) {
                    const QJsonObject invocation = value.toObject();
                    if (invocation["target"].toString() != "sys.pim.calendar.viewer.eventcreate" ||
                        invocation["action"].toString() != "wm.action.CREATE")
                        continue;
                    for (const QString& line : invocation["data"].toString().split('\n'))
                        if (line.startsWith("syncId:")) *syncId = line.section(':', 2).toStdString();
                }
                return !syncId->empty() && alice.frontIs("calendarEventCard") && alice.shows("New Event");
            })
        .step(
            "she types its title, start and end and saves it: Bob's groups service lists it",
            [&alice, syncId] {
                EXPECT_EQ(*syncId, st_group);
                alice.drive("type calendarEventTitle", {{"text", "Harbour walk"}});
                alice.drive("type calendarEventStart", {{"text", "2100-01-02 10:00"}});
                alice.drive("type calendarEventEnd", {{"text", "2100-01-02 12:00"}});
                alice.drive("trigger Save");
            },
            [&b] { return everyoneListed({&b}, "groupCalendarAppointment", "subject", "Harbour walk"); })
        .step(
            "the card closed and Alice's lobby shows the event", [] {},
            [&alice] { return alice.look() && !alice.sheetOpen() && alice.shows("Harbour walk"); })
        .step(
            "she opens the group's events and taps the event: the calendar's card shows it to edit",
            [&alice, &b, uri] {
                *uri = appointmentUri(groupsUi(b).replies(), "Harbour walk");
                alice.drive("tap Events (1)");
            },
            [&alice] {
                if (!alice.look()) return false;
                if (alice.frontIs("groupEventListPane") && alice.rowShows("Harbour walk"))
                    alice.act("tap Harbour walk");
                return alice.look() && alice.frontIs("calendarEventCard") && alice.shows("Edit Event") &&
                       alice.shows("Harbour walk") && alice.shows("2100-01-02 10:00");
            })
        .step(
            "she renames it and saves: Bob's groups service has the new title",
            [&alice, uri] {
                EXPECT_FALSE(uri->empty());
                alice.drive("type calendarEventTitle", {{"text", "Harbour run"}});
                alice.drive("trigger Save");
            },
            [&b] {
                return groupsUi(b).replied({R"("type":"groupEventsUpcoming")", R"("subject":"Harbour run")"}) ||
                       groupsUi(b).replied({R"("type":"groupCalendarAppointment")", R"("subject":"Harbour run")"});
            })
        .step(
            "her events list shows the new title; Open Calendar shows the group's calendar with it", [] {},
            [&alice] {
                if (!alice.look()) return false;
                if (alice.frontIs("groupEventListPane") && alice.rowShows("Harbour run"))
                    alice.act("trigger Open Calendar");
                return alice.look() && alice.frontIs("calendarCard") && alice.rowShows("Harbour run, 2100-01-02 10:00");
            })
        .step(
            "she opens the event there and deletes it", [&alice] { alice.drive("tap Harbour run, 2100-01-02 10:00"); },
            [&alice] {
                if (!alice.look() || !alice.frontIs("calendarEventCard") || !alice.shows("Harbour run")) return false;
                return alice.act("tap Delete Event") == "ok";
            })
        .step(
            "Bob's groups service removes it from the upcoming events, and her list is empty", [] {},
            [&alice, &b, uri] {
                return groupsUi(b).replied({R"("listRemove":{"type":"groupEventsUpcoming")", *uri}) && alice.look() &&
                       !alice.sheetOpen() && alice.shows("No upcoming events");
            })
        .step("the emptied page says so under the group's banner, not at the screen's foot", [this, &alice] {
            const test::DrawnScreen screen(alice, shot("events-emptied"));
            const QRect said = screen.control("tapToStartLabel");
            ASSERT_FALSE(said.isNull()) << screen.allTexts().join(" | ").toStdString();
            EXPECT_LT(said.top(), 400);
            EXPECT_EQ(screen.faults(), QStringList());
        });
    EXPECT_EQ(run(script), "");
}

TEST_F(GroupPagesFlowProcessTest, TheLobbyItsChatAndAPictureAreDrawnAsAUserReadsThem) {
    Phone& b = phone(1);
    test::PavUser& alice = user(0);
    // A picture without a background.
    const std::string badge = inSharedFolder(
        0, "badge.png", pav::testing::encodePicture(pav::testing::makeTransparentPicture(400, 400), "png"));
    pav::testing::Script script;
    openTeamLobby(script);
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
            "back in the lobby the tile counts two chats, and still says \"No chats\"", [&alice] { alice.back(); },
            [&alice] {
                return alice.look() && alice.frontIs("groupLobbyPane") && alice.shows("Chats (2)") &&
                       alice.shows("No chats");
            });
    sendChatMessage(script, b, phone(0), "Saturday at the lake?");
    script.step(
        "Bob's text shows on her tile with his name", [] {},
        [&alice] { return alice.look() && alice.shows("Saturday at the lake?") && alice.shows("Bob"); });

    addPicture(script, badge);
    script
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
            [&b] { return everyoneListed({&b}, "groupPicture", "caption", "Our badge"); });
    test::openAlbumPicture(script, alice, "her lobby's Pictures tile opens the album; the picture opens in the viewer",
                           "Our badge");
    script.step("the viewer says the picture has no comments yet, drawn whole with its bar's icons", [this, &alice] {
        EXPECT_TRUE(alice.shows("No comments yet."));
        drawnWithIcons("picture-viewer", {"sendComment", "TagAsFavorite", "SavePicture"});
    });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
