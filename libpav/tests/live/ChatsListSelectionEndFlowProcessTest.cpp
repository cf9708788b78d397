// Ending several chats of the Chats list at once, on three whole phones whose users are contacts,
// Alice's pav driven only through its controls: Select More on a row starts choosing, a tap on
// Bob's and on Carol's row chooses their chats, End Chats asks first naming how many, Cancel keeps
// every message of both in her core's store, and only End Chats in the question ends both chats
// and empties them.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/Json.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace pav {
namespace {

using namespace pav::testing::phone;

class ChatsListSelectionEndFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    ChatsListSelectionEndFlowProcessTest() : PavFlowPhonesTest("3e07", 877, 3) {}

    // Where a picture of Alice's screen goes: beside the test's kept logs when it has them.
    QString shot(const char* name) {
        const QString logs = qEnvironmentVariable("PAV_TEST_LOGS");
        return (logs.isEmpty() ? QString::fromStdString(phone(0).home()) : logs) + "/" + name + ".png";
    }
    // That phone's user starts a chat with Alice and writes her those texts; done when her core
    // holds the last (a text the capture reads as a pattern), and the chat it went to is known.
    void writesAlice(pav::testing::Script& script, int from, const std::vector<std::string>& texts,
                     const std::shared_ptr<std::string>& chat) {
        script.step(
            phone(from).name() + " writes Alice " + std::to_string(texts.size()) + " texts",
            [this, from, texts] {
                UiClient& core = phone(from).ui(Service::Core);
                ASSERT_TRUE(core.request(R"({"startChat":{"conversationUri":"pavpim://conversation/witha",)"
                                         R"("invitee":"pavpim://user/id/1"}})"));
                for (const std::string& text : texts)
                    ASSERT_TRUE(core.request(request(
                        "textMessage", {{"to", Json::array({"pavpim://conversation/witha"})}, {"text", text}})));
            },
            [this, texts, chat] {
                *chat =
                    phone(0)
                        .ui(Service::Core)
                        .capture(
                            R"re("listAdd":\{"type":"message","id":"(pavpim://conversation/[^"]+)","elements":\[\{[^{}]*"message":")re" +
                            texts.back() + "\"");
                return !chat->empty();
            });
    }
    // How many messages Alice's core lists in that chat, asked now; -1 until its last chunk came.
    int listedMessages(const std::string& chat) {
        UiClient& core = phone(0).ui(Service::Core);
        core.clearReplies();
        if (!core.request(request("requestListAll", {{"type", "message"}, {"id", chat}}))) return -1;
        for (int i = 0; i < 50; ++i) {
            if (core.replied({R"("listChunk":{"type":"message")", R"("last":true)"}))
                return test::recordsOf(core, "message").size();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return -1;
    }
};

TEST_F(ChatsListSelectionEndFlowProcessTest, EndChatsOnTwoChosenChatsAsksFirstAndCancelKeepsEveryMessage) {
    test::PavUser& alice = user(0);
    auto withBob = std::make_shared<std::string>();
    auto withCarol = std::make_shared<std::string>();
    pav::testing::Script script;
    setUp(script);
    makeContacts(script, m_server, m_phones);
    writesAlice(script, 1, {"Hi from Bob", "Lunch at noon"}, withBob);
    writesAlice(script, 2, {"Hi from Carol", "Call me", "Please"}, withCarol);
    test::openPav(script, alice);
    script.step(
        "her Chats tab lists both chats", [&alice] { alice.drive("tab chats"); },
        [&alice] { return alice.look() && alice.rowShows("Bob") && alice.rowShows("Carol"); });
    script.step(
        "Select More on Bob's row starts choosing; a tap on each row chooses both chats",
        [&alice] {
            EXPECT_EQ(alice.actOn("Bob: Select More"), "ok") << alice.sceneText();
            alice.drive("tap Bob");
            alice.drive("tap Carol");
        },
        [&alice] { return alice.look() && alice.shows("+2 Chats Selected") && alice.shows("End Chats"); });
    script.step(
        "End Chats asks before anything goes, naming the two", [&alice] { alice.drive("trigger End Chats"); },
        [&alice] {
            return alice.look() && alice.dialogOpen() && alice.shows("End 2 chats?") &&
                   alice.shows("All messages of the 2 selected chats will be deleted.") && alice.shows("Cancel") &&
                   alice.shows("End Chats");
        });
    script.step("the question is drawn whole", [&] {
        const test::DrawnScreen screen(alice, shot("end-chats-question"));
        ASSERT_TRUE(screen.drawn());
        EXPECT_EQ(screen.faults(), QStringList());
    });
    script.step(
        "she cancels: the question goes, both chats stay in her list", [&alice] { alice.drive("tap Cancel"); },
        [&alice] {
            return alice.look() && !alice.dialogOpen() && alice.rowShows("Bob") && alice.rowShows("Carol") &&
                   !alice.toasted("Chats Ended");
        });
    script.step(
        "her core still holds every text of both", [] {},
        [this, withBob, withCarol] { return listedMessages(*withBob) == 2 && listedMessages(*withCarol) == 3; });
    script.step(
        "End Chats again, and End Chats in the question: both chats are ended",
        [&alice] {
            alice.drive("trigger End Chats");
            alice.drive("tap End Chats");
        },
        [&alice] {
            return alice.look() && !alice.dialogOpen() && alice.toasted("Chats Ended") && !alice.rowShows("Bob") &&
                   !alice.rowShows("Carol");
        });
    ASSERT_EQ(run(script), "");
    stopPhones(m_phones);
    EXPECT_EQ(Phone::query(phone(0).coreDatabase(), "select count(*) from TextMessages"), "0\n")
        << "her store keeps none of them";
}

}  // namespace
}  // namespace pav
