// A group's pages as a user takes them, on two whole phones whose users share a group (the picture
// cloud between them), Alice's pav driven only through its controls and the file she picks: in the
// group's lobby she adds a list and, on its page, two items; she adds a picture with a caption;
// she adds an event, which pav asks the phone's calendar to make (the test plays the calendar,
// which makes it in the group's calendar that pav named). Bob's groups service lists each: the
// list, its items, the picture with its caption, the event.
#include "PavFlowPhonesTest.h"
#include "testing/Pictures.h"
#include "testing/Process.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Story.h"

#include <QtCore/QDir>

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

    // Alice is back in her group's lobby.
    void toLobby(pav::testing::Script& script) {
        test::PavUser& alice = user(0);
        script.step(
            "Alice goes back to her group's lobby", [] {},
            [&alice] {
                if (!alice.look()) return false;
                if (alice.frontIs("groupLobbyPane")) return true;
                alice.act("back");
                return false;
            });
    }
};

TEST_F(GroupPagesFlowProcessTest, AListWithItemsAPictureAndAnEventMadeOnTheGroupsPagesReachTheOtherMember) {
    Phone& a = phone(0);
    Phone& b = phone(1);
    test::PavUser& alice = user(0);
    // A picture in Alice's shared folder, where her file picker finds it.
    const std::string photo = a.home() + "/shared/harbour.jpg";
    QDir().mkpath(QString::fromStdString(a.home() + "/shared"));
    pav::testing::writeWhole(photo, pav::testing::encodePicture(pav::testing::makePicture(800, 600, true), "jpeg", 85));
    std::unique_ptr<UiClient> calendar;
    auto syncId = std::make_shared<std::string>();
    pav::testing::Script script;
    setUp(script);
    makeContacts(script, m_server, m_phones);
    teamWithMember(script, a, b, st_group, "Alice");
    test::openPav(script, alice);
    script.step(
        "Alice opens her group from the Groups tab", [&alice] { alice.drive("tab groups"); },
        [&alice] {
            if (!alice.look()) return false;
            if (alice.rowShows("Team") || alice.shows("Team")) alice.act("tap Team");
            return alice.look() && alice.frontIs("groupLobbyPane");
        });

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
                std::string("on the list's page Add opens the item's sheet; she adds ") + item,
                [&alice, item] {
                    alice.drive("trigger Add");
                    alice.drive("type Item", {{"text", item}});
                    alice.drive("trigger Add");
                },
                [&alice, item] { return alice.look() && !alice.sheetOpen() && alice.rowShows(item); })
            .step(
                std::string("Bob's groups service lists the item ") + item, [] {},
                [&b, item] { return everyoneListed({&b}, "groupListItem", "itemName", item); });

    toLobby(script);
    script
        .step(
            "Add Picture with the picture she picks opens its sheet, the picture made ready to share",
            [&alice, photo] {
                alice.drive("pick file", {{"path", photo}});
                alice.drive("trigger Add Picture");
            },
            [&alice] { return alice.look() && alice.frontIs("groupPictureShareInfoSheet") && alice.shows("Upload"); })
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

    toLobby(script);
    script
        .step(
            "Add Event asks the phone's calendar to make an event in the group's calendar",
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
                return !syncId->empty();
            })
        .step(
            "the calendar makes it there",
            [&a, &calendar, syncId] {
                EXPECT_EQ(*syncId, st_group);
                calendar = a.newClient(Service::Groups);
                ASSERT_TRUE(calendar->open());
                addAppointment(*calendar, "Harbour walk");
            },
            [&b] { return everyoneListed({&b}, "groupCalendarAppointment", "subject", "Harbour walk"); })
        .step(
            "Alice's lobby shows it too", [] {}, [&alice] { return alice.look() && alice.shows("Harbour walk"); });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
