// An account switched onto a new phone, as its user takes it, each pav driven only through its
// controls: Alice's new phone reads her identity account, its set-up offers the switch and she
// switches. Her old phone's pav, which had shown another application's share card, then says once
// that it lost its connection, and its Exit ends it. On the new phone, once her group "Team" is
// back, what she wrote there on her old phone reads as hers: the lobby names her, the chat shows
// her bubble as her own. Her Updates tab then tells what her contact did, and nothing he did not.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/StoredNames.h"
#include "testing/phone/Story.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pav {
namespace {

using namespace pav::testing::phone;

const std::string st_group = "tuqpim://group/1";
const char st_text[] = "Picnic at noon on Saturday";
// Three phones, a switch and the group's recovery through another member (which waits 30 s).
const int st_budgetMs = 360000;

class DeviceSwitchFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    // Alice's old phone, Bob's, and Alice's new phone, whose user gives no name of her own.
    DeviceSwitchFlowProcessTest() : PavFlowPhonesTest("5e91", 2101, 3, {"Alice", "Bob", ""}) {
        // The server keeps the accounts, so that one moves between phones.
        m_server.accounts();
    }

    Phone& oldPhone() { return phone(0); }
    Phone& newPhone() { return phone(2); }
    test::PavUser& oldPav() { return user(0); }
    test::PavUser& newPav() { return user(2); }

    // The dialogs open in front of the user, each with its texts.
    static QList<QStringList> dialogs(test::PavUser& user) {
        QList<QStringList> open;
        for (const QJsonValue& dialog : user.scene()["dialogs"].toArray()) {
            QStringList texts;
            for (const QJsonValue& text : dialog.toObject()["texts"].toArray()) texts << text.toString();
            open << texts;
        }
        return open;
    }

    void switchOntoTheNewPhone(pav::testing::Script& script) { switchOnto(script, newPav(), oldPhone()); }

    // What Alice makes in Team on her old phone, through its groups service: a text, the list
    // Picnic with the item Bread assigned to her and her comment on the list, a picture with her
    // comment, and an event; done when Bob's phone has each.
    void madeOnTheOldPhone(pav::testing::Script& script, std::string& listUri, std::string& pictureUri,
                           UiClient& calendar) {
        std::vector<Phone*> const both = {&oldPhone(), &phone(1)};
        script.step(
            "on her old phone she writes to the group",
            [this] { ASSERT_TRUE(groupsUi(oldPhone()).request(groupText(st_text))); },
            [this] { return everyoneListed({&phone(1)}, "groupMessage", "message", st_text); });
        startSharedList(script, oldPhone(), "Picnic", listUri, both);
        script
            .step(
                "she adds Bread to it, for herself",
                [this, &listUri] {
                    ASSERT_TRUE(groupsUi(oldPhone())
                                    .request(request("groupListItemCreateNew",
                                                     {{"groupListUri", listUri},
                                                      {"itemName", "Bread"},
                                                      {"assignedToContactUri", memberUri(oldPhone())}})));
                },
                [both] { return everyoneListed(both, "groupListItem", "itemName", "Bread"); })
            .step(
                "she comments on the list",
                [this, &listUri] {
                    ASSERT_TRUE(groupsUi(oldPhone())
                                    .request(request("groupListDiscuss",
                                                     {{"groupListUri", listUri}, {"message", "Bring a blanket"}})));
                },
                [this] { return everyoneListed({&phone(1)}, "groupListComment", "message", "Bring a blanket"); });
        sharePicture(script, oldPhone(), "The lake from the jetty", both, pictureUri);
        commentPicture(script, oldPhone(), pictureUri, "The water was perfect", both);
        shareAppointment(script, oldPhone(), calendar, "Evening swim", both);
    }

    // A look at the new phone's screen, drawn into the picture of that name, once ready() holds of
    // it: nothing on it names her old phone's PIN.
    void looksAt(pav::testing::Script& script, std::string const& what, char const* picture,
                 std::function<bool(test::DrawnScreen&)> ready) {
        script.step(
            what, [] {},
            [this, picture, ready] {
                if (!newPav().look()) return false;
                test::DrawnScreen screen(newPav(), shot(picture));
                if (!screen.drawn() || !ready(screen)) return false;
                QString const pin = QString::fromStdString(oldPhone().pin());
                for (QString const& shown : {pin, pin.toUpper()}) {
                    EXPECT_EQ(newPav().sceneText().find(shown.toStdString()), std::string::npos)
                        << newPav().sceneText();
                    EXPECT_EQ(screen.allTexts().filter(shown), QStringList()) << picture;
                }
                return true;
            });
    }
};

TEST_F(DeviceSwitchFlowProcessTest, TheOldPhonesPavSaysOnceItLostItsConnectionAndExitEndsIt) {
    pav::testing::Script script;
    startPhones(script, m_server, {&oldPhone(), &newPhone()}, {Service::Core, Service::Groups});
    setUpPhonesWithIdentities(script, m_server, {&oldPhone()});
    test::openPav(script, oldPav());
    script.step(
        "another application shares a text with PAV: Alice's pav shows the share card",
        [this] {
            oldPav().drive("invoke sys.wmgroups.sharehandler",
                           {{"action", "wm.action.SHARE"}, {"mime", "text/plain"}, {"data", "Look at this"}});
        },
        [this] { return oldPav().look() && oldPav().shows("Select PAV Group"); });
    switchOntoTheNewPhone(script);
    script
        .step(
            "her old phone's pav says it lost its connection, in one dialog", [] {},
            [this] { return oldPav().look() && oldPav().shows("PAV Error"); })
        .step(
            "(one dialog only, with Exit)", [] {},
            [this] {
                EXPECT_EQ(dialogs(oldPav()).size(), 1) << oldPav().sceneText();
                return oldPav().shows("Exit");
            });
    test::drawnWhole(script, oldPav(), "the dialog is drawn whole", shot("old-phone-pav-error"));
    script
        .step(
            "Exit ends her old phone's pav", [this] { oldPav().drive("tap Exit"); },
            [this] { return oldPav().app().ended(); })
        .step("(it ended well)", [this] {
            const std::string output = oldPav().app().output();
            EXPECT_EQ(oldPav().app().exitStatus(), 0) << output;
            for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error"})
                EXPECT_EQ(output.find(report), std::string::npos) << output;
        });
    EXPECT_EQ(run(script, st_budgetMs), "");
}

TEST_F(DeviceSwitchFlowProcessTest, WhatSheWroteInAGroupOnTheOldPhoneReadsAsHersOnTheNewOne) {
    pav::testing::Script script;
    startPhones(script, m_server, m_phones, {Service::Core, Service::Groups});
    setUpPhonesWithIdentities(script, m_server, {&oldPhone(), &phone(1)});
    makeContacts(script, m_server, {&oldPhone(), &phone(1)});
    teamWithMember(script, oldPhone(), phone(1), st_group, "Alice");
    test::openPav(script, oldPav());
    test::openGroupLobby(script, oldPav(), "Team");
    test::openGroupChat(script, oldPav(), "Chats (1)", "General Discussion");
    script.step(
        "on her old phone she writes to the group: Bob's groups service has it",
        [this] {
            oldPav().drive("type Write a message", {{"text", st_text}});
            oldPav().drive("trigger Send");
        },
        [this] {
            return groupsUi(phone(1)).replied(
                {R"("type":"groupMessage")", std::string(R"("message":")") + st_text + "\""});
        });
    switchOntoTheNewPhone(script);
    script.step(
        "the group comes back to her new phone through Bob's: her Groups tab lists Team",
        [this] { newPav().drive("tab groups"); }, [this] { return newPav().look() && newPav().shows("Team"); });
    test::openGroupLobby(script, newPav(), "Team");
    script.step(
        "the lobby's chat tile has her text, named as hers, not by her old phone's PIN", [] {},
        [this] {
            if (!newPav().look() || !newPav().shows(st_text)) return false;
            const QString path = shot("switched-group-lobby");
            const test::DrawnScreen lobby(newPav(), path);
            const QString oldPin = QString::fromStdString(oldPhone().pin());
            for (const QString& pin : {oldPin, oldPin.toUpper()})
                EXPECT_FALSE(newPav().sceneText().find(pin.toStdString()) != std::string::npos) << newPav().sceneText();
            // Named by this phone's PIN until the new phone has her name, as any phone before its
            // user's name: the look waits for her name.
            return lobby.drawn() && lobby.texts("contactName") == QStringList{"Alice"};
        });
    test::openGroupChat(script, newPav(), "Chats (1)", "General Discussion");
    script.step(
        "her bubble in the chat is her own: a sent text's state, no stranger's mark", [] {},
        [this] {
            if (!newPav().look() || !newPav().rowShows(st_text)) return false;
            const QString path = shot("switched-group-chat");
            const test::DrawnScreen screen(newPav(), path);
            const QStringList marks = screen.pictures("statusIcon");
            EXPECT_FALSE(marks.isEmpty()) << path.toStdString();
            for (const QString& mark : marks)
                EXPECT_FALSE(mark.endsWith("grey_pellet.png")) << mark.toStdString() << "\n" << newPav().sceneText();
            return screen.drawn();
        });
    EXPECT_EQ(run(script, st_budgetMs), "");
}

TEST_F(DeviceSwitchFlowProcessTest, WhatSheMadeInAGroupOnTheOldPhoneIsHersOnTheNewOne) {
    std::string listUri;
    std::string pictureUri;
    std::unique_ptr<UiClient> calendar = oldPhone().newClient(Service::Groups);
    pav::testing::Script script;
    startPhones(script, m_server, m_phones, {Service::Core, Service::Groups});
    setUpPhonesWithIdentities(script, m_server, {&oldPhone(), &phone(1)});
    makeContacts(script, m_server, {&oldPhone(), &phone(1)});
    teamWithMember(script, oldPhone(), phone(1), st_group, "Alice");
    madeOnTheOldPhone(script, listUri, pictureUri, *calendar);
    switchOntoTheNewPhone(script);
    script.step(
        "the group comes back to her new phone through Bob's: her Groups tab lists Team",
        [this] { newPav().drive("tab groups"); }, [this] { return newPav().look() && newPav().rowShows("Team"); });
    test::openGroupLobby(script, newPav(), "Team");
    // Until the new phone has her name her tile names her by this phone's PIN, as any phone's does
    // before its user's name: the look waits for her name, never her old phone's PIN.
    looksAt(script, "the lobby: her text is hers in the chat tile", "switched-lobby-all",
            [this](test::DrawnScreen& lobby) {
                return newPav().shows(st_text) && lobby.texts("contactName") == QStringList{"Alice"};
            });
    script.step(
        "Lists: the list Picnic", [this] { newPav().drive("tap Lists (1)"); },
        [this] { return newPav().look() && newPav().rowShows("Picnic"); });
    script.step(
        "(its item Bread assigned to her)", [this] { newPav().drive("tap Picnic"); },
        [this] { return newPav().look() && newPav().rowShows("Bread"); });
    looksAt(script, "(the item is hers to do)", "switched-list-items",
            [this](test::DrawnScreen&) { return newPav().shows("Assigned to Me (1)"); });
    script.step(
        "the item's details", [this] { newPav().drive("tap Bread"); },
        [this] { return newPav().look() && newPav().shows("Item Details"); });
    looksAt(script, "she added it and edited it last", "switched-list-item", [](test::DrawnScreen& item) {
        EXPECT_TRUE(item.drewText("Added by:  Alice")) << item.allTexts().join('|').toStdString();
        EXPECT_TRUE(item.drewText("Last edited by:  Alice")) << item.allTexts().join('|').toStdString();
        return true;
    });
    script.step(
        "Cancel, then the list's comments", [this] { newPav().drive("trigger Cancel"); },
        [this] { return newPav().look() && newPav().frontIs("groupListItemsPage"); });
    script.step(
        "(the comments)", [this] { newPav().drive("trigger Comments"); },
        [this] { return newPav().look() && newPav().rowShows("Bring a blanket"); });
    looksAt(script, "her comment, with her name", "switched-list-comments", [this](test::DrawnScreen&) {
        EXPECT_EQ(newPav().rows().value(0).mid(0, 2), (QStringList{"Alice", "Bring a blanket"}));
        return true;
    });
    test::backToGroupLobby(script, newPav());
    script.step(
        "Pictures: the picture among the commented, with its one comment",
        [this] { newPav().drive("tap Pictures (1)"); },
        [this] { return newPav().look() && (newPav().rowShows("1 Comment") || newPav().shows("1 Comment")); });
    script.step(
        "the picture's page from its comment count", [this] { newPav().drive("tap 1 Comment"); },
        [this] { return newPav().look() && newPav().rowShows("The water was perfect"); });
    looksAt(script, "she added the picture and wrote its comment; its caption is hers to edit", "switched-picture",
            [this](test::DrawnScreen& viewer) {
                const QStringList added = viewer.allTexts().filter("Added today at ");
                EXPECT_EQ(added.size(), 1) << viewer.allTexts().join('|').toStdString();
                for (const QString& line : added) EXPECT_TRUE(line.endsWith(" by Alice")) << line.toStdString();
                EXPECT_EQ(newPav().rows().value(0).mid(0, 2), (QStringList{"Alice", "The water was perfect"}));
                EXPECT_GE(newPav().controlIndex("Edit Caption"), 0);
                return true;
            });
    test::backToGroupLobby(script, newPav());
    script.step(
        "the group's profile, its members", [this] { newPav().drive("trigger Group Profile"); },
        [this] { return newPav().look() && newPav().shows("Members (2)"); });
    looksAt(script, "she and Bob, no one else", "switched-members", [this](test::DrawnScreen&) {
        QStringList names;
        for (const QStringList& row : newPav().rows()) names << row.value(0);
        EXPECT_EQ(names, (QStringList{"Alice", "Bob"}));
        return true;
    });
    script.step(
        "her Updates tab", [this] { newPav().drive("tab recentUpdates"); },
        [this] { return newPav().look() && newPav().activeTab() == "recentUpdates"; });
    looksAt(script, "no update names her old phone", "switched-updates", [](test::DrawnScreen&) { return true; });
    EXPECT_EQ(run(script, st_budgetMs), "");
    calendar.reset();
}

// What the new phone's Updates tab tells of Bob, who has no picture and whom the server lists by his
// PIN alone (as a run's server does): that he is her contact, and nothing he did not do. His name
// replacing the PIN he was shown by is no rename, and the server's answer that he has no picture is
// no new picture.
TEST_F(DeviceSwitchFlowProcessTest, HerUpdatesAfterTheSwitchTellOnlyWhatHerContactDid) {
    pav::testing::Script script;
    startPhones(script, m_server, m_phones, {Service::Core, Service::Groups});
    setUpPhonesWithIdentities(script, m_server, {&oldPhone(), &phone(1)});
    script.step(
        "Alice and Bob are contacts on the server's lists, which name no one",
        [this] { ASSERT_TRUE(addContactPair(m_server, oldPhone(), "", phone(1), "")); },
        [this] {
            return oldPhone().ui(Service::Core).saw(R"("listAdd":{"type":"contact")") &&
                   phone(1).ui(Service::Core).saw(R"("listAdd":{"type":"contact")");
        });
    switchOntoTheNewPhone(script);
    script.step(
        "her new phone learns Bob's name, and the server's answer for his picture (he has none)", [] {},
        [this] {
            return StoredNames(newPhone()).nameOf(phone(1).pin()) == "Bob" &&
                   (newPhone().logged(Service::Core, "; avatar has not changed") ||
                    newPhone().logged(Service::Core, "; sending avatar notification to UI"));
        });
    script.step(
        "her Updates tab", [this] { newPav().drive("tab recentUpdates"); },
        [this] { return newPav().look() && newPav().activeTab() == "recentUpdates"; });
    looksAt(script, "nothing else of him: no new name, no new picture", "switched-updates-of-bob",
            [this](test::DrawnScreen& updates) {
                QStringList const texts = updates.allTexts();
                EXPECT_EQ(texts.filter("changed display picture"), QStringList()) << texts.join('|').toStdString();
                EXPECT_EQ(texts.filter("changed display name"), QStringList()) << texts.join('|').toStdString();
                for (QStringList const& row : newPav().rows())
                    EXPECT_FALSE(row.join(' ').contains("changed display")) << row.join('|').toStdString();
                QString const bob = QString::fromStdString(phone(1).pin());
                EXPECT_EQ(texts.filter(bob, Qt::CaseInsensitive), QStringList()) << "Bob is named, not his PIN";
                return true;
            });
    EXPECT_EQ(run(script, st_budgetMs), "");
}

}  // namespace
}  // namespace pav
