// Texts at and past what the core keeps of a text (2,000 characters), as users take them on whole
// phones whose users are contacts, Alice's pav driven only through its controls:
// - another application shares a text of 2,687 characters with PAV; she picks Bob and sends what
//   her chat's field then holds: the core sends its first 2,000 characters, and her page says only
//   those went and gives the rest back to the field, which she sends next: Bob's phone has the
//   whole text in two texts, and nothing more;
// - a broadcast as long as its field takes, of ideographs, emoji and a flag (each flag a sequence
//   of four code points): the field counts what the core keeps no shorter than the core does, so
//   it goes whole, Bob's and Carol's phones have it whole, and the toast that says it went comes
//   once the core has said so.
#include "PavFlowPhonesTest.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

// Words of a sailing log, as long as asked.
std::string logOf(std::size_t length) {
    const std::string words = "wind west four, tide turning at the harbour mouth; ";
    std::string text;
    while (text.size() < length) text += words;
    return text.substr(0, length);
}

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

class TextBoundsFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    TextBoundsFlowProcessTest() : PavFlowPhonesTest("b2d4", 3601, 3) {}

    // The texts (and broadcasts) the phone's core was told arrived, by their ids.
    QStringList received(int i) {
        QStringList texts;
        for (const QJsonObject& record : test::recordsOf(phone(i).ui(Service::Core), "message"))
            if (record["incoming"].toBool() &&
                (record["type"].toString() == "Text" || record["type"].toString() == "Broadcast"))
                texts << record["message"].toString();
        return texts;
    }
};

TEST_F(TextBoundsFlowProcessTest, ASharedTextPastTheCoresBoundGoesInTwoAndSheIsToldSo) {
    test::PavUser& alice = user(0);
    const std::string shared = logOf(2687);
    const QString first = QString::fromStdString(shared.substr(0, 2000));
    const QString rest = QString::fromStdString(shared.substr(2000));
    pav::testing::Script script;
    setUp(script);
    makeContacts(script, m_server, {&phone(0), &phone(1)});
    test::openPav(script, alice);
    script
        .step(
            "another application shares a text of 2,687 characters with PAV: its contact picker lists Bob",
            [&alice, shared] {
                alice.drive("invoke sys.pav.sharehandler",
                            {{"action", "wm.action.SHARE"}, {"mime", "text/plain"}, {"data", shared}});
            },
            [&alice] { return alice.look() && alice.rowShows("Bob"); })
        .step(
            "she picks Bob: her chat with him holds the text, whole", [&alice] { alice.drive("tap Bob"); },
            [&alice] { return alice.look() && alice.controlIndex("Send") >= 0; })
        .step(
            "she sends it: she is told only its first 2,000 characters went, the rest is back in the field",
            [&alice] { alice.drive("trigger Send"); },
            [&alice] {
                return alice.look() &&
                       alice.toasted(
                           "Too long for one message: only its first 2000 characters were sent. The rest "
                           "is back in the box; send it too.");
            })
        .waitFor("(Bob's phone has the first 2,000 characters)",
                 [this, first] { return received(1) == QStringList{first}; })
        .step(
            "she sends what came back: Bob's phone has the whole text, in two",
            [&alice] { alice.drive("trigger Send"); },
            [this, first, rest] {
                return received(1) == QStringList({first, rest});
            });
    EXPECT_EQ(run(script), "");
}

TEST_F(TextBoundsFlowProcessTest, ABroadcastAsLongAsItsFieldTakesGoesWholeToEveryRecipient) {
    test::PavUser& alice = user(0);
    // 2,000 UTF-16 units: 1,000 ideographs, 470 emoji (two units each) and 10 rainbow flags (six
    // units, four code points each): 1,510 code points, 5,000 bytes.
    const std::string text = repeated("\xE6\xB8\xAF", 1000) + repeated("\xF0\x9F\x98\x80", 470) +
                             repeated("\xF0\x9F\x8F\xB3\xEF\xB8\x8F\xE2\x80\x8D\xF0\x9F\x8C\x88", 10);
    pav::testing::Script script;
    setUp(script);
    makeContacts(script, m_server, m_phones);
    test::openPav(script, alice);
    script
        .step(
            "her Chats tab's Send Broadcast Message opens its sheet",
            [&alice] {
                alice.drive("tab chats");
                alice.drive("trigger Send Broadcast Message");
            },
            [&alice] { return alice.look() && alice.frontIs("broadcastMessageSheet"); })
        .step(
            "she names Bob and Carol",
            [&alice] {
                alice.drive("type tokenEntry", {{"text", "Bo"}});
                alice.drive("tap Bob");
                alice.drive("type tokenEntry", {{"text", "Ca"}});
                alice.drive("tap Carol");
            },
            [&alice] { return alice.look() && alice.shows("Bob") && alice.shows("Carol"); })
        .step(
            "she types the message and sends: she is told it went to both",
            [&alice, text] {
                alice.drive("type message", {{"text", text}});
                alice.drive("trigger Send");
            },
            [&alice] {
                return alice.look() && !alice.frontIs("broadcastMessageSheet") &&
                       alice.toasted("Broadcast message sent to 2 contacts");
            })
        .step(
            "Bob's and Carol's phones have it whole", [] {},
            [this, text] {
                const QStringList whole{QString::fromStdString(text)};
                return received(1) == whole && received(2) == whole;
            });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
