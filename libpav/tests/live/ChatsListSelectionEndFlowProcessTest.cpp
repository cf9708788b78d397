// Ending several chats of the Chats list at once, on three whole phones whose users are contacts,
// Alice's pav driven only through its controls: Select More on Bob's row starts choosing with his
// chat, a tap on Carol's row chooses hers (each row's tick drawn clear of its time), End Chats
// asks first naming how many, Cancel keeps every message of both in her core's store, and only
// End Chats in the question ends both chats and empties them.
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
        "Select More on Bob's row starts choosing with his chat; a tap on Carol's row chooses hers",
        [&alice] {
            EXPECT_EQ(alice.actOn("Bob: Select More"), "ok") << alice.sceneText();
            alice.drive("tap Carol");
        },
        [&alice] { return alice.look() && alice.shows("+2 Chats Selected") && alice.shows("End Chats"); });
    script.step("each chosen row shows its tick beside its time, not over it", [this, &alice] {
        const test::DrawnScreen screen(alice, shot("chats-two-chosen"));
        ASSERT_TRUE(screen.drawn());
        EXPECT_EQ(screen.allTexts().count("✓"), 2) << screen.allTexts().join(", ").toStdString();
        EXPECT_EQ(screen.faults(), QStringList());
    });
    script.step(
        "End Chats asks before anything goes, naming the two", [&alice] { alice.drive("trigger End Chats"); },
        [&alice] {
            return alice.look() && alice.dialogOpen() && alice.shows("End 2 chats?") &&
                   alice.shows("All messages of the 2 selected chats will be deleted.") && alice.shows("Cancel") &&
                   alice.shows("End Chats");
        });
    test::drawnWhole(script, alice, "the question is drawn whole", shot("end-chats-question"));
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
    EXPECT_EQ(storedTextsOnceStopped(), "0\n") << "her store keeps none of them";
}

}  // namespace
}  // namespace pav
