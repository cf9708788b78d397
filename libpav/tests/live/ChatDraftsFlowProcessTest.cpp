// What a user types in a chat and leaves unsent, as Alice takes it on two whole phones, her pav
// driven only through its controls: left by the chat's Back, by the driver's back or by another
// tab, the text is the chat's draft. Her Chats tab's row of the chat shows it with the draft mark
// in place of the last message, and the chat opened again holds it in its field with Send on; a
// draft emptied gives the row its last message back and leaves Send off. In a 1:1 chat and in a
// group's discussion alike. A chat's draft is one: the chat open twice (from two tabs), sent from
// one copy, goes once, and both copies show the field empty with nothing to send.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

const std::string st_group = "tuqpim://group/1";
const QString st_draftMark = QStringLiteral("message_states/draft.png");

class ChatDraftsFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    ChatDraftsFlowProcessTest() : PavFlowPhonesTest("6d11", 1811) {}

    // The chat in front holds the text in its field, drawn there whole, and offers Send exactly
    // when the text is not empty.
    bool chatHolds(test::PavUser& user, const QString& text, const char* picture) {
        if (user.controlIndex("Write a message") < 0) return false;
        const bool sendOffered = user.controlIndex("Send") >= 0;
        const test::DrawnScreen screen(user, shot(picture));
        EXPECT_TRUE(screen.faults().isEmpty()) << screen.faults().join('\n').toStdString();
        // An empty field shows its hint alone.
        if (text.isEmpty()) return !sendOffered && !screen.textInside("Write a message", "input").isNull();
        return sendOffered && user.shows(text) && !screen.textInside(text, "input").isNull();
    }
    // The Chats tab in front shows the row titled so with that text, drawn with the draft mark
    // beside it (without, for a text that is no draft), and no fault.
    bool rowShows(test::PavUser& user, const QString& title, const QString& text, bool draft, const char* picture) {
        if (!user.look() || user.activeTab() != "chats" || user.pages() != 1) return false;
        bool listed = false;
        for (const QStringList& row : user.rows()) listed = listed || (row.contains(title) && row.contains(text));
        if (!listed) return false;
        const test::DrawnScreen screen(user, shot(picture));
        EXPECT_TRUE(screen.faults().isEmpty()) << screen.faults().join('\n').toStdString();
        const QStringList marks = screen.picturesBeside("messageStatus", text);
        return draft ? marks.size() == 1 && marks.first().endsWith(st_draftMark) : marks.filter(st_draftMark).isEmpty();
    }
    // Bob, her contact, writes "Free for lunch"; then her pav opens.
    void bobWritesAndAliceOpensPav(pav::testing::Script& script) {
        setUp(script);
        makeContacts(script, m_server, m_phones);
        writesAlice(script, 1, {"Free for lunch"}, std::make_shared<std::string>());
        test::openPav(script, user(0));
    }
};

TEST_F(ChatDraftsFlowProcessTest, AOneToOneChatKeepsItsDraftThroughBackAndAnotherTab) {
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    bobWritesAndAliceOpensPav(script);
    script
        .step(
            "her Chats tab lists Bob's chat with his text", [&alice] { alice.drive("tab chats"); },
            [this, &alice] { return rowShows(alice, "Bob", "Free for lunch", false, "chats-text"); })
        .step(
            "she opens it: an empty field, nothing to send", [&alice] { alice.drive("tap Bob"); },
            [this, &alice] { return chatHolds(alice, QString(), "chat-empty"); })
        .step(
            "she types a reply and leaves by the chat's Back: the row shows it as a draft",
            [&alice] {
                alice.drive("type Write a message", {{"text", "See you at noon"}});
                alice.drive("trigger Back");
            },
            [this, &alice] { return rowShows(alice, "Bob", "See you at noon", true, "chats-draft"); })
        .step(
            "she opens the chat again: the draft is in its field, Send is on", [&alice] { alice.drive("tap Bob"); },
            [this, &alice] { return chatHolds(alice, "See you at noon", "chat-draft"); })
        .step(
            "she changes it and goes to her Contacts tab; Bob's chat opened there holds the new text",
            [&alice] {
                alice.drive("type Write a message", {{"text", "See you at one"}});
                alice.drive("tab contacts");
                alice.drive("tap Bob");
            },
            [this, &alice] {
                return alice.activeTab() == "contacts" && chatHolds(alice, "See you at one", "chat-tab");
            })
        .step(
            "she empties the field and leaves: the row shows Bob's text again, without the mark",
            [&alice] {
                alice.drive("type Write a message", {{"text", ""}});
                alice.drive("trigger Back");
                alice.drive("tab chats");
                // The chat the Chats tab still shows, left by its Back.
                alice.drive("trigger Back");
            },
            [this, &alice] { return rowShows(alice, "Bob", "Free for lunch", false, "chats-emptied"); })
        .step(
            "opened again, the chat's field is empty and Send is off", [&alice] { alice.drive("tap Bob"); },
            [this, &alice] { return chatHolds(alice, QString(), "chat-emptied"); });
    EXPECT_EQ(run(script), "");
}

TEST_F(ChatDraftsFlowProcessTest, AGroupsDiscussionKeepsItsDraftThroughBack) {
    test::PavUser& alice = user(0);
    const QString row = QStringLiteral("Team: General Discussion");
    pav::testing::Script script;
    aliceInTeamsDiscussion(script, st_group);
    script
        .step(
            "the discussion opens with an empty field, nothing to send", [] {},
            [this, &alice] { return chatHolds(alice, QString(), "group-empty"); })
        .step(
            "she types and goes back to the lobby, and on to her Chats tab: the discussion is listed with the "
            "draft",
            [&alice] {
                alice.drive("type Write a message", {{"text", "Bring the maps"}});
                alice.back();
                alice.back();
                alice.drive("tab chats");
            },
            [this, &alice, row] { return rowShows(alice, row, "Bring the maps", true, "chats-group-draft"); })
        .step(
            "a tap on the row opens the discussion with the draft in its field, Send on",
            [&alice, row] { alice.drive("tap " + row.toStdString()); },
            [this, &alice] {
                return alice.frontIs("groupConversationPane") && chatHolds(alice, "Bring the maps", "group-draft");
            })
        .step(
            "she empties it and goes back: without a message or a draft the discussion leaves the tab",
            [&alice] {
                alice.drive("type Write a message", {{"text", ""}});
                alice.back();
            },
            [&alice, row] {
                return alice.look() && alice.activeTab() == "chats" && alice.pages() == 1 && !alice.rowShows(row);
            });
    EXPECT_EQ(run(script), "");
}

TEST_F(ChatDraftsFlowProcessTest, AOneToOneChatOpenTwiceSendsItsTextOnce) {
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    bobWritesAndAliceOpensPav(script);
    script
        .step(
            "she opens Bob's chat from her Chats tab and types a reply",
            [&alice] {
                alice.drive("tab chats");
                alice.drive("tap Bob");
                alice.drive("type Write a message", {{"text", "See you at noon"}});
            },
            [this, &alice] { return chatHolds(alice, "See you at noon", "twice-chats"); })
        .step(
            "she opens his chat again from her Contacts tab: the reply is in its field",
            [&alice] {
                alice.drive("tab contacts");
                alice.drive("tap Bob");
            },
            [this, &alice] {
                return alice.activeTab() == "contacts" && chatHolds(alice, "See you at noon", "twice-contacts");
            })
        .step(
            "she sends it there: Bob gets it, the field is empty", [&alice] { alice.drive("trigger Send"); },
            [this, &alice] {
                return receivedText(1, "See you at noon") && chatHolds(alice, QString(), "twice-contacts-sent");
            })
        .step(
            "back on her Chats tab, the chat there shows the field empty, nothing to send",
            [&alice] { alice.drive("tab chats"); },
            [this, &alice] { return alice.activeTab() == "chats" && chatHolds(alice, QString(), "twice-chats-sent"); });
    EXPECT_EQ(run(script), "");
    // Bob's text and her reply, once.
    EXPECT_EQ(storedTextsOnceStopped(), "2\n");
}

TEST_F(ChatDraftsFlowProcessTest, AGroupsDiscussionOpenTwiceSendsItsTextOnce) {
    test::PavUser& alice = user(0);
    const QString row = QStringLiteral("Team: General Discussion");
    pav::testing::Script script;
    aliceInTeamsDiscussion(script, st_group);
    script
        .step(
            "she types in the discussion opened from the lobby",
            [&alice] {
                alice.drive("type Write a message", {{"text", "Bring the maps"}});
            },
            [this, &alice] { return chatHolds(alice, "Bring the maps", "group-twice-lobby"); })
        .step(
            "on her Chats tab, the discussion's row opens it again with the text in its field",
            [&alice, row] {
                alice.drive("tab chats");
                alice.drive("tap " + row.toStdString());
            },
            [this, &alice] {
                return alice.activeTab() == "chats" && alice.frontIs("groupConversationPane") &&
                       chatHolds(alice, "Bring the maps", "group-twice-chats");
            })
        .step(
            "she sends it there: Bob gets it, the field is empty", [&alice] { alice.drive("trigger Send"); },
            [this, &alice] {
                return phone(1)
                           .ui(Service::Groups)
                           .replied({R"("listAdd":{"type":"groupMessage")", R"("message":"Bring the maps")",
                                     R"("incoming":true)"}) &&
                       chatHolds(alice, QString(), "group-twice-chats-sent");
            })
        .step(
            "back on her Groups tab, the discussion there shows the field empty, nothing to send",
            [&alice] { alice.drive("tab groups"); },
            [this, &alice] {
                return alice.activeTab() == "groups" && alice.frontIs("groupConversationPane") &&
                       chatHolds(alice, QString(), "group-twice-lobby-sent");
            });
    EXPECT_EQ(run(script), "");
    EXPECT_EQ(
        phone(1).ui(Service::Groups).count(R"("listAdd":{"type":"groupMessage")", R"("message":"Bring the maps")"), 1u);
}

}  // namespace
}  // namespace pav
