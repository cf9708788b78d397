// Group texts Alice sends in the team's general discussion while her groups service reads nothing,
// and her pav ending before they could be written (SentWhileAwayTest.h): Bob gets each text once, in
// the order she sent them, and both stores hold them in that order.
#include "SentWhileAwayTest.h"
#include "testing/phone/GroupScenes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pav {
namespace {

using namespace pav::testing::phone;

class GroupChatSentWhileAwayFlowProcessTest : public test::SentWhileAwayTest {
protected:
    GroupChatSentWhileAwayFlowProcessTest()
        : SentWhileAwayTest(
              "3a72", 3412,
              {Service::Groups, "/pps/services/wmgroups/tuq", "tuq-pps", "tuq", "input", "message", "groupMessage"}) {}
};

TEST_F(GroupChatSentWhileAwayFlowProcessTest, GroupTextsWaitingWhenPavEndsReachBobOnceInOrder) {
    const std::vector<std::string> sent = texts("Team away text");
    pav::testing::Script script;
    aliceInTeamsDiscussion(script, "tuqpim://group/1");
    sentWhileAway(script, sent, [] { return true; });
    ASSERT_EQ(run(script), "");
    keptWritten();
    // Stored once each on both phones, in the order she sent them.
    stopPhones(m_phones);
    std::string stored;
    for (const std::string& text : sent) stored += text + "\n";
    EXPECT_EQ(receivedGroupTexts(phone(0), phone(0), "Team away text %"), stored);
    EXPECT_EQ(receivedGroupTexts(phone(1), phone(0), "Team away text %"), stored);
}

}  // namespace
}  // namespace pav
