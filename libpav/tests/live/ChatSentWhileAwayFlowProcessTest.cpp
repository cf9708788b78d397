// Texts Alice sends in Bob's chat while her core reads nothing, and her pav ending before they could
// be written (SentWhileAwayTest.h): Bob gets each text once, in the order she sent them.
#include "SentWhileAwayTest.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pav {
namespace {

using namespace pav::testing::phone;

class ChatSentWhileAwayFlowProcessTest : public test::SentWhileAwayTest {
protected:
    ChatSentWhileAwayFlowProcessTest()
        : SentWhileAwayTest(
              "3a71", 3411,
              {Service::Core, "/pps/services/pavcore/pav", "pav", "pav", "Write a message", "text", "message"}) {}
};

TEST_F(ChatSentWhileAwayFlowProcessTest, TextsWaitingWhenPavEndsReachBobOnceInOrder) {
    const std::vector<std::string> sent = texts("Away text");
    pav::testing::Script script;
    aliceInChatWithBob(script, "Free for lunch");
    sentWhileAway(script, sent, [this] { return coreReady(phone(0), m_server); });
    ASSERT_EQ(run(script), "");
    keptWritten();
    // Stored once each on both phones, beside Bob's first text.
    EXPECT_EQ(storedTextsOnceStopped(), std::to_string(sent.size() + 1) + "\n");
    for (const std::string& text : sent) {
        EXPECT_EQ(Phone::query(phone(0).coreDatabase(),
                               "select count(*) from TextMessages where Content = '" + text + "' and IsInbound = 0"),
                  "1\n")
            << text;
        EXPECT_EQ(Phone::query(phone(1).coreDatabase(),
                               "select count(*) from TextMessages where Content = '" + text + "' and IsInbound = 1"),
                  "1\n")
            << text;
    }
}

}  // namespace
}  // namespace pav
