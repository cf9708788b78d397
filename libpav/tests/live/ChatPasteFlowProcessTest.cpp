// What a user copies on one page she pastes into a field on another, as Alice takes it on two whole
// phones, her pav driven only through its controls: Bob's text copied by its long press's Copy
// Message is on the clipboard; in the chat opened again, a long press on its field and the menu's
// Paste put it there, drawn whole above the keyboard; sent, it reaches Bob's phone from her.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

std::string const st_text = "Meet at the north jetty at six";

class ChatPasteFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    ChatPasteFlowProcessTest() : PavFlowPhonesTest("6d15", 1815) {}
};

TEST_F(ChatPasteFlowProcessTest, ATextCopiedFromAChatIsPastedIntoAFieldAndSent) {
    test::PavUser& alice = user(0);
    QString const text = QString::fromStdString(st_text);
    pav::testing::Script script;
    setUp(script);
    makeContacts(script, m_server, m_phones);
    writesAlice(script, 1, {st_text}, std::make_shared<std::string>());
    test::openPav(script, alice);
    script
        .step(
            "she opens Bob's chat: his text",
            [&alice] {
                alice.drive("tab chats");
                alice.drive("tap Bob");
            },
            [&alice, text] { return alice.look() && alice.rowShows(text); })
        .step(
            "she copies it through its long press's Copy Message: the clipboard holds it",
            [&alice] { alice.drive("trigger Copy Message"); },
            [&alice, text] { return alice.look() && alice.scene()["clipboard"].toString() == text; })
        .step(
            "she leaves the chat and opens it again; a long press on its field and Paste put the text "
            "there, drawn whole above the keyboard",
            [&alice] {
                alice.drive("trigger Back");
                alice.drive("tap Bob");
                alice.drive("paste Write a message");
            },
            [this, &alice, text] {
                if (alice.controlIndex("Send") < 0) return false;
                test::DrawnScreen const screen(alice, shot("chat-pasted"));
                EXPECT_TRUE(screen.faults().isEmpty()) << screen.faults().join('\n').toStdString();
                QRect const keyboard = screen.control("virtualKeyboard");
                QRect const field = screen.textInside(text, "input");
                return !keyboard.isNull() && !field.isNull() && field.bottom() < keyboard.top();
            })
        .step(
            "she sends it: Bob's phone gets the text from her", [&alice] { alice.drive("trigger Send"); },
            [this] { return receivedText(1, st_text); });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
