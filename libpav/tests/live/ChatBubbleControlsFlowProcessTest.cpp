// A chat's bubbles as a finger finds them, on two whole phones whose users are contacts, Alice's
// pav driven only through its controls: the long-press actions of what Bob sent her (two voice
// notes' Save and Reply By Voice Note, a picture's Save Picture, Set As PAV Display Picture and
// Share) are all listed, each bubble named by its sender and what it shows (the start of a text,
// a voice note's length), and each acts on its own bubble (Set As PAV Display Picture through
// pav's own picture card, which crops it into her picture); and in a chat of 233 texts, which pav
// loads from its core as it is scrolled, texts near its top and its end are reached by "scroll to"
// and by "tap", from its top and from its end.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/Pictures.h"
#include "testing/Process.h"
#include "testing/phone/Json.h"
#include "testing/phone/Story.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pav {
namespace {

using namespace pav::testing::phone;

QString const st_chatList = QStringLiteral("messageList");

// A narrow-band AMR recording of that many seconds: 50 frames of 12.2 kbit/s speech a second.
std::string amr(int seconds) {
    std::string note = "#!AMR\n";
    for (int frame = 0; frame < seconds * 50; ++frame) note += char(0x3c) + std::string(31, char(frame % 251));
    return note;
}

class ChatBubbleControlsFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    ChatBubbleControlsFlowProcessTest() : PavFlowPhonesTest("8d31", 2301) {}

    // The labels of what Alice's finger reaches, by kind: "row LABEL", "context ROW: ACTION".
    QStringList listed() {
        QStringList all;
        if (user(0).act("controls") != "ok") return all;
        for (QJsonValue const& control : user(0).scene()["controls"].toArray())
            all << control.toObject()["kind"].toString() + " " + control.toObject()["label"].toString();
        return all;
    }
    // Alice's finger acts on the control; one it could not act on ends the story at once (the
    // script's failWhen), which would otherwise wait for what the act was to bring.
    void aliceActsOn(QString const& label) {
        std::string const result = user(0).actOn(label);
        EXPECT_EQ("ok", result) << label.toStdString();
        if (result != "ok") m_refused = label.toStdString() + ": " + result;
    }
    void openChatWithBob(pav::testing::Script& script) {
        test::PavUser& alice = user(0);
        script.step(
            "Alice opens her chat with Bob from her Contacts tab",
            [&alice] {
                alice.drive("tab contacts");
                alice.drive("tap Bob");
            },
            [&alice] { return alice.look() && alice.controlIndex("Write a message") >= 0; });
    }
    // Whether the text is drawn whole inside the chat's list on Alice's screen, without a fault.
    bool drawn(QString const& text, char const* picture) {
        test::DrawnScreen const screen(user(0), shot(picture));
        if (screen.textInside(text, st_chatList).isNull()) return false;
        EXPECT_EQ(screen.faults(), QStringList()) << picture;
        return true;
    }

    std::string m_refused;
};

TEST_F(ChatBubbleControlsFlowProcessTest, EveryLongPressActionOfTheBubblesIsListedByWhatEachShowsAndActsOnIt) {
    test::PavUser& alice = user(0);
    std::string const jpeg = pav::testing::encodePicture(pav::testing::makePicture(320, 240, true), "jpeg", 85);
    auto chat = std::make_shared<std::string>();
    QString const saved = QString::fromStdString(phone(0).home()) + "/kept-note.amr";
    pav::testing::Script script;
    script.failWhen([this] { return m_refused; });
    setUp(script);
    aliceAndBobOfThisVersion(script);
    writesAlice(script, 1, {"See you at the harbour tomorrow"}, chat);
    script.step(
        "Bob sends her two voice notes and a picture; her core takes them whole",
        [this, &jpeg] {
            sendsAlice(1, "short-note.amr", amr(5));
            sendsAlice(1, "long-note.amr", amr(12));
            sendsAlice(1, "harbour.jpg", jpeg);
        },
        [this] {
            return aliceHolds("fileTransfer", "short-note.amr") && aliceHolds("fileTransfer", "long-note.amr") &&
                   aliceHolds("picture", "harbour.jpg");
        });
    test::openPav(script, alice);
    openChatWithBob(script);
    QStringList all;
    script
        .step("her controls list each bubble by Bob's name and what it shows, with its long-press actions", {},
              [&] {
                  all = listed();
                  return all.contains("row Bob / Voice note, 00:12") && all.contains("row Bob / Voice note, 00:05") &&
                         all.contains("context Bob / harbour.jpg: Share");
              })
        .step("(every action of every bubble)",
              [&] {
                  for (QString const& expected :
                       QStringList{"row Bob / See you at the harbour tomorrow", "context Bob / Voice note, 00:05: Save",
                                   "context Bob / Voice note, 00:05: Reply By Voice Note",
                                   "context Bob / Voice note, 00:12: Save",
                                   "context Bob / Voice note, 00:12: Reply By Voice Note",
                                   "context Bob / harbour.jpg: Save Picture",
                                   "context Bob / harbour.jpg: Set As PAV Display Picture"})
                      EXPECT_TRUE(all.contains(expected))
                          << expected.toStdString() << " in " << all.join(" | ").toStdString();
                  QStringList const rows = all.filter(QRegularExpression("^row Bob"));
                  QStringList unique = rows;
                  unique.removeDuplicates();
                  EXPECT_EQ(rows, unique) << "no two bubbles share a label";
                  // Above the keyboard the chat comes up with, the long note is a swipe away.
                  alice.drive("scroll to Voice note, 00:12");
                  EXPECT_TRUE(drawn("Voice note, 00:12", "bubble-controls"));
              })
        .step(
            "Share on the picture asks the platform to share that picture",
            [&] { aliceActsOn("Bob / harbour.jpg: Share"); },
            [&] { return alice.look() && alice.sharedUri().find("harbour") != std::string::npos; })
        .step(
            "Set As PAV Display Picture opens pav's own picture card on the picture: its crop sheet",
            [&] { aliceActsOn("Bob / harbour.jpg: Set As PAV Display Picture"); },
            [&] { return alice.look() && alice.frontIs("pictureCropperSheet"); })
        .step(
            "Done makes it her picture: the card goes, the chat is in front again",
            [&] { alice.drive("trigger Done"); },
            [&] {
                return alice.look() && !alice.sheetOpen() && alice.toasted("PAV picture updated") &&
                       alice.controlIndex("Write a message") >= 0;
            })
        .step(
            "her core took it as her picture", [] {},
            [this] { return !phone(0).ui(Service::Core).capture(R"re("avatarHash":"([^"]+)")re").empty(); })
        .step(
            "Save on the long note keeps the long note where she picks",
            [&] {
                alice.drive("pick file", {{"path", saved.toStdString()}});
                aliceActsOn("Bob / Voice note, 00:12: Save");
            },
            [&] { return QFile(saved).size() == qint64(amr(12).size()); });
    EXPECT_EQ("", run(script));
}

TEST_F(ChatBubbleControlsFlowProcessTest, TextsOfAChatOf233AreReachedFromItsTopAndItsEndAsItLoads) {
    test::PavUser& alice = user(0);
    std::vector<std::string> texts;
    for (int i = 1; i <= 233; ++i) texts.push_back("Text " + std::to_string(i) + " of our long chat");
    auto chat = std::make_shared<std::string>();
    pav::testing::Script script;
    setUp(script);
    aliceAndBobOfThisVersion(script);
    writesAlice(script, 1, texts, chat);
    test::openPav(script, alice);
    openChatWithBob(script);
    // From the end (where the chat opens), from the top, and from the end again; each drawn once reached.
    struct Reach {
        char const* from;
        char const* how;
        int text;
    };
    for (Reach const& reach : {Reach{"end", "scroll to", 190}, Reach{"end", "tap", 31}, Reach{"top", "scroll to", 120},
                               Reach{"top", "tap", 229}, Reach{"end", "tap", 2}, Reach{"top", "scroll to", 233}}) {
        std::string const text = texts.at(std::size_t(reach.text - 1));
        script.step(std::string("from the chat's ") + reach.from + ", \"" + reach.how + "\" reaches \"" + text +
                        "\"; it is drawn",
                    [&alice, reach, text, this] {
                        alice.drive(std::string("scroll ") + (reach.from == std::string("top") ? "top" : "end"));
                        EXPECT_EQ("ok", alice.act(std::string(reach.how) + " " + text, {}, 300000));
                        std::string const picture = "long-chat-" + std::to_string(reach.text);
                        EXPECT_TRUE(drawn(QString::fromStdString(text), picture.c_str())) << text;
                    });
    }
    EXPECT_EQ("", run(script));
}

}  // namespace
}  // namespace pav
