// A text refused on a full disk while Alice writes the next, on two whole phones whose users are
// contacts, Alice's pav driven only through its controls: her phone's store is full as she sends a
// text to Bob, and her core takes it only once she has typed the start of her next one, not
// committed. The toast says her text is back in the box; the field holds it, then what she typed
// since, drawn clear of the toast, and so does the chat's draft when she comes back to it. Once
// there is room she sends it all, and Bob's core hears it once.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/FaultyDisk.h"
#include "testing/phone/Paused.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

class ChatRefusedTextFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    ChatRefusedTextFlowProcessTest() : PavFlowPhonesTest("b7f7", 2279) { m_disk.attach(phone(0)); }

    // What Bob's core was told arrived from Alice, the text as its JSON writes it.
    std::size_t atBob(const std::string& text) {
        return phone(1)
            .ui(Service::Core)
            .count({R"("listAdd":{"type":"message")", R"("incoming":true)", R"("message":")" + text + "\""});
    }

    FaultyDisk m_disk;
    // Her core, held while she writes.
    std::unique_ptr<Paused> m_core;
};

TEST_F(ChatRefusedTextFlowProcessTest, ARefusedTextComesBackBeforeWhatSheTypedSince) {
    const std::string refused = "See you at noon";
    const std::string since = "Or at one";
    const QString field = QString::fromStdString(refused + "\n" + since);
    Phone& a = phone(0);
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    aliceInChatWithBob(script, "Hi from Bob");
    script
        .step(
            "her disk is full and her core held; she writes Bob a text and sends it",
            [&, refused] {
                m_disk.fill(a.coreDatabase());
                m_core = std::make_unique<Paused>(std::vector<pid_t>{a.pid(Service::Core)});
                alice.drive("type input", {{"text", refused}});
                alice.drive("trigger Send");
            },
            [&alice, refused] { return alice.look() && !alice.shows(QString::fromStdString(refused)); })
        .step(
            "she types the start of her next text",
            [&alice, since] {
                alice.drive("type input", {{"text", since}});
            },
            [&alice, since] { return alice.look() && alice.shows(QString::fromStdString(since)); })
        .step(
            "her core goes on and refuses the text: pav says it is back in the box", [this] { m_core.reset(); },
            [&alice] { return alice.look() && alice.toasted("Your message is back in the box"); })
        .step("what she sees: her text, then what she typed since, in the field clear of the toast",
              [&] {
                  EXPECT_TRUE(alice.shows(field)) << alice.sceneText();
                  const test::DrawnScreen screen(alice, shot("refusedText"));
                  ASSERT_TRUE(screen.drawn());
                  const QRect input = screen.control("input");
                  ASSERT_FALSE(input.isEmpty()) << screen.describe("input");
                  for (const QRect& toast : screen.toasts())
                      EXPECT_FALSE(toast.intersects(input)) << screen.describe("input");
                  EXPECT_FALSE(screen.textInside(field, "input").isNull()) << screen.describe("input");
                  EXPECT_EQ(screen.faults().join(QLatin1Char('\n')).toStdString(), "");
                  EXPECT_EQ(0u, atBob(refused));
              })
        .step(
            "she goes back: her Chats tab shows the chat's draft", [&alice] { alice.back(); },
            [&alice, field] {
                return alice.look() && alice.activeTab() == "chats" && alice.pages() == 1 && alice.rowShows(field);
            })
        .step(
            "she opens the chat again: the field holds it once", [&alice] { alice.drive("tap Bob"); },
            [&alice] { return alice.look() && alice.shows("Hi from Bob"); })
        .step("", [&] { EXPECT_TRUE(alice.shows(field)) << alice.sceneText(); })
        .step(
            "there is room again; she sends it all: Bob's core hears it",
            [&] {
                m_disk.clear();
                alice.drive("trigger Send");
            },
            [&] { return atBob(refused + "\\n" + since) == 1; })
        .step("once, and her field is empty: her chat shows the text once, its bubble", [&] {
            EXPECT_EQ(1u, atBob(refused + "\\n" + since));
            ASSERT_TRUE(alice.look());
            EXPECT_EQ(alice.front().count(field), 1) << alice.sceneText();
        });
    EXPECT_EQ(run(script, 300000), "");
}

}  // namespace
}  // namespace pav
