// An account switched onto a new phone, as its user takes it, each pav driven only through its
// controls: Alice's new phone reads her identity account, its set-up offers the switch and she
// switches. Her old phone's pav, which had shown another application's share card, then says once
// that it lost its connection, and its Exit ends it. On the new phone, once her group "Team" is
// back, what she wrote there on her old phone reads as hers: the lobby names her, the chat shows
// her bubble as her own.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Story.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

#include <string>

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

    // The new phone's pav starts with Alice's identity account; its set-up offers the switch, she
    // switches and continues past the completed set-up. Done once the old phone's core wiped its
    // data and stopped and the new phone's tabs are in front.
    void switchOntoTheNewPhone(pav::testing::Script& script) {
        script
            .step(
                "Alice's new phone's pav starts with her identity account: its set-up offers the switch",
                [this] {
                    const std::string pin = oldPhone().pin();
                    newPav().app().start({"ZEL_WMID_OUTCOMES=token-secret:new-token:new-secret;properties:eco-" + pin +
                                          "," + pin + "@example.com,Alice,Zel"});
                    ASSERT_TRUE(newPav().app().awaitStart()) << newPav().app().output();
                    // Shown full-screen, as a phone shows the application it started: it reads the account.
                    newPav().drive("fullscreen");
                },
                [this] { return newPav().look() && newPav().shows("Switch PAV to This Phone"); })
            .step(
                "she switches: the set-up completes", [this] { newPav().drive("tap Switch"); },
                [this] { return newPav().look() && newPav().shows("Setup complete"); })
            .step(
                "she continues: her tabs are in front", [this] { newPav().drive("tap Continue"); },
                [this] { return newPav().look() && !newPav().dialogOpen() && !newPav().activeTab().isEmpty(); })
            .waitFor("the old phone's core wiped its data and stopped", [this] {
                return oldPhone().logged(Service::Core, "Completed PAV data wipe, stopping pavcore") &&
                       oldPhone().ended(Service::Core);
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
            })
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
            EXPECT_EQ(lobby.texts("contactName"), QStringList{"Alice"}) << lobby.describe("contactName");
            const QString oldPin = QString::fromStdString(oldPhone().pin());
            for (const QString& pin : {oldPin, oldPin.toUpper()})
                EXPECT_FALSE(newPav().sceneText().find(pin.toStdString()) != std::string::npos) << newPav().sceneText();
            return lobby.drawn();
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

}  // namespace
}  // namespace pav
