// A chat with Bob as Alice takes it, on two whole phones whose users are contacts, Alice's pav
// driven only through its controls: a chat of many texts opens showing its newest, and stays at
// the newest when the next one comes; End Chat on the chat's row of the Chats list asks before
// anything goes, Cancel keeps every message in her core's store, and only End Chat ends the chat
// and empties it.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/Json.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pav {
namespace {

using namespace pav::testing::phone;

class ChatsListEndChatFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    ChatsListEndChatFlowProcessTest() : PavFlowPhonesTest("3c07", 811) {}

    static std::string text(int i) { return "Text " + std::to_string(i); }

    // Bob writes Alice that many texts ("Text 1" first); done when her core holds the last, and
    // the chat it went to is known.
    void bobWrites(pav::testing::Script& script, int count, const std::shared_ptr<std::string>& chat) {
        setUp(script);
        makeContacts(script, m_server, m_phones);
        std::vector<std::string> texts;
        for (int i = 1; i <= count; ++i) texts.push_back(text(i));
        writesAlice(script, 1, texts, chat);
        test::openPav(script, user(0));
        script.step(
            "her Chats tab shows Bob's chat with his last text", [this] { user(0).drive("tab chats"); },
            [this, count] {
                return user(0).look() && user(0).rowShows("Bob") &&
                       user(0).rowShows(QString::fromStdString(text(count)));
            });
    }
    // Alice's core is asked for the chat's messages now.
    void askStore(const std::string& chat) {
        UiClient& core = phone(0).ui(Service::Core);
        core.clearReplies();
        ASSERT_TRUE(core.request(request("requestListAll", {{"type", "message"}, {"id", chat}})));
    }
    // How many it listed; -1 until its last chunk came.
    int listedMessages() {
        UiClient& core = phone(0).ui(Service::Core);
        if (!core.replied({R"("listChunk":{"type":"message")", R"("last":true)"})) return -1;
        return test::recordsOf(core, "message").size();
    }
};

TEST_F(ChatsListEndChatFlowProcessTest, AChatOfFiftyTextsOpensAtItsNewestAndStaysThereForTheNext) {
    test::PavUser& alice = user(0);
    auto chat = std::make_shared<std::string>();
    pav::testing::Script script;
    bobWrites(script, 50, chat);
    script.step(
        "Alice opens the chat from its row", [&alice] { alice.drive("tap Bob"); },
        [&alice] { return alice.look() && alice.shows("End Chat"); });
    script.step(
        "once its texts are in, the newest is drawn on her screen", [] {},
        [&] {
            const test::DrawnScreen screen(alice, shot("chat-opened"));
            return screen.drawn() && !screen.textInside("Text 50", "messageList").isNull();
        });
    script.step("the oldest is scrolled away above it, and nothing is drawn wrong", [&] {
        const test::DrawnScreen screen(alice, shot("chat-opened"));
        ASSERT_TRUE(screen.drawn());
        EXPECT_FALSE(screen.drewText("Text 1"));
        EXPECT_EQ(screen.faults(), QStringList());
    });
    script.step(
        "Bob writes once more: the new text comes into view",
        [this] {
            ASSERT_TRUE(phone(1)
                            .ui(Service::Core)
                            .request(request("textMessage", {{"to", Json::array({"pavpim://conversation/witha"})},
                                                             {"text", "Text 51"}})));
        },
        [this] { return phone(0).ui(Service::Core).saw(R"("message":"Text 51")"); });
    script.step(
        "her screen draws it, at the bottom of the chat", [] {},
        [&] {
            const test::DrawnScreen screen(alice, shot("chat-next"));
            return screen.drawn() && !screen.textInside("Text 51", "messageList").isNull() &&
                   !screen.textInside("Text 50", "messageList").isNull();
        });
    EXPECT_EQ(run(script), "");
}

TEST_F(ChatsListEndChatFlowProcessTest, EndChatOnTheChatsRowAsksFirstAndCancelKeepsEveryMessage) {
    test::PavUser& alice = user(0);
    auto chat = std::make_shared<std::string>();
    pav::testing::Script script;
    bobWrites(script, 3, chat);
    script.step(
        "End Chat on Bob's row asks before anything goes", [&alice] { alice.drive("trigger End Chat"); },
        [&alice] {
            return alice.look() && alice.dialogOpen() && alice.shows("End chat?") &&
                   alice.shows("If you end the chat, all messages will be deleted.") && alice.shows("Cancel");
        });
    test::drawnWhole(script, alice, "the question is drawn whole", shot("end-chat-question"));
    script.step(
        "she cancels: the question goes, the chat stays in her list", [&alice] { alice.drive("tap Cancel"); },
        [&alice] {
            return alice.look() && !alice.dialogOpen() && alice.rowShows("Bob") && !alice.toasted("Chat ended");
        });
    script.step(
        "her core still holds the three texts", [this, chat] { askStore(*chat); },
        [this] { return listedMessages() == 3; });
    script.step(
        "End Chat again, and End Chat in the question: the chat is ended",
        [&alice] {
            alice.drive("trigger End Chat");
            alice.drive("tap End Chat");
        },
        [&alice] {
            return alice.look() && !alice.dialogOpen() && alice.toasted("Chat ended. All messages deleted.") &&
                   !alice.rowShows("Bob");
        });
    ASSERT_EQ(run(script), "");
    EXPECT_EQ(storedTextsOnceStopped(), "0\n") << "her store keeps none of them";
}

}  // namespace
}  // namespace pav
