// A chat marks what came in read as its user touches it, on two whole phones, both pavs driven
// through their controls: Bob's texts that reach Alice's open chat stay delivered until her finger
// touches the chat at its end (a tap), and those that come while she has scrolled up are read once
// her drag brings the chat back to its end and it comes to rest there. Bob sees each on his screen.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/Json.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

QString const st_read = QStringLiteral("message_states/read.png");
QString const st_delivered = QStringLiteral("message_states/delivered.png");

class ChatReadMarksFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    ChatReadMarksFlowProcessTest() : PavFlowPhonesTest("6d51", 2501) {}

    // Bob's core sends Alice the text in their chat.
    void bobSends(std::string const& text) {
        ASSERT_TRUE(phone(1)
                        .ui(Service::Core)
                        .request(request("textMessage",
                                         {{"to", Json::array({"pavpim://conversation/witha"})}, {"text", text}})));
    }
    // The mark Bob's screen shows at his newest text, drawn without a fault; empty when his chat
    // with Alice is not in front.
    QString bobsNewestMark(char const* picture) {
        test::PavUser& bob = user(1);
        if (!bob.look() || bob.controlIndex("Write a message") < 0) return QString();
        test::DrawnScreen const screen(bob, shot(picture));
        EXPECT_TRUE(screen.faults().isEmpty()) << screen.faults().join('\n').toStdString();
        QStringList const marks = screen.pictures("statusIcon");
        return marks.isEmpty() ? QString() : marks.last();
    }
    // Whether Alice's chat draws the text inside its list.
    bool aliceSees(std::string const& text, char const* picture) {
        test::DrawnScreen const screen(user(0), shot(picture));
        return !screen.textInside(QString::fromStdString(text), "messageList").isNull();
    }
};

TEST_F(ChatReadMarksFlowProcessTest, ATouchAtTheChatsEndAndADragBackToItMarkWhatCameInRead) {
    test::PavUser& alice = user(0);
    test::PavUser& bob = user(1);
    std::string const later = "Are you still there?";
    pav::testing::Script script;
    aliceInChatWithBob(script, "Lunch at one");
    test::openPav(script, bob);
    script
        .step(
            "Bob opens his chat with Alice: she read his text as she opened it",
            [&bob] {
                bob.drive("tab chats");
                bob.drive("tap Alice");
            },
            [this] { return bobsNewestMark("bob-opened").endsWith(st_read); })
        .step(
            "he sends her fourteen more while her chat is open at its end: they stay delivered",
            [this] {
                for (int i = 1; i <= 14; ++i) bobSends("Line " + std::to_string(i));
            },
            [this] {
                return aliceSees("Line 14", "alice-lines") && bobsNewestMark("bob-delivered").endsWith(st_delivered);
            })
        .step(
            "Alice taps his newest text: the touch at the chat's end marks them read on Bob's screen",
            [&alice] { EXPECT_EQ(alice.act("tap Line 14"), "ok"); },
            [this] { return bobsNewestMark("bob-read-by-tap").endsWith(st_read); })
        .step(
            "she swipes the chat up, away from its end", [&alice] { EXPECT_EQ(alice.act("scroll up"), "ok"); },
            [this, &alice] { return alice.look() && !aliceSees("Line 14", "alice-up"); })
        .step(
            "Bob asks if she is still there: his text is delivered", [this, &later] { bobSends(later); },
            [this] { return bobsNewestMark("bob-later").endsWith(st_delivered); })
        .step(
            "she swipes back down to the chat's end: once it rests there, Bob sees his text read", [] {},
            [this, &alice, &later] {
                if (bobsNewestMark("bob-read-by-drag").endsWith(st_read)) return true;
                // A swipe a screen at a time, until the chat shows its end.
                alice.act("scroll down");
                EXPECT_TRUE(!aliceSees(later, "alice-down") || alice.look());
                return false;
            });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
