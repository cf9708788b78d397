// Group texts Alice sends while her groups service reads nothing, and her pav ending before they
// could be written: on two whole phones, with the team's general discussion open, her groups service
// stands still and another client of it fills its queue in zeld, so that zeld holds pav's writes
// back and, once pav's socket is full, they wait in pav's pipe. She types and sends sixty long
// texts through the group chat's composer: those her pav could not write it keeps in its folder as
// they wait. Her pav is killed; her groups service runs again, and her pav started again writes
// what it kept first, in order: Bob gets each text once, in the order she sent them.
#include "PavFlowPhonesTest.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/HeldBack.h"
#include "testing/phone/Paused.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace pav {
namespace {

using namespace pav::testing::phone;

const std::string st_group = "tuqpim://group/1";

// More than zeld reads of a client it holds back and its socket holds, each as long as the composer
// takes: the last wait in the pipe.
std::vector<std::string> texts() {
    std::vector<std::string> texts;
    for (int n = 1; n <= 60; ++n) {
        const std::string head = "Team away text " + std::to_string(n) + " ";
        texts.push_back(head + std::string(2000 - head.size(), 'a' + char(n % 26)));
    }
    return texts;
}

class GroupChatSentWhileAwayFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    GroupChatSentWhileAwayFlowProcessTest() : PavFlowPhonesTest("3a72", 3412) {}

    // Where each text arrived among Bob's groups service's replies, -1 for one that did not, and
    // how often each did.
    std::vector<int> arrivals(std::vector<std::size_t>& counts) {
        std::vector<int> at;
        counts.clear();
        const std::vector<std::string>& replies = groupsUi(phone(1)).replies();
        for (const std::string& text : texts()) {
            int first = -1;
            std::size_t count = 0;
            for (std::size_t i = 0; i < replies.size(); ++i) {
                if (replies[i].find(R"("listAdd":{"type":"groupMessage")") == std::string::npos ||
                    replies[i].find(R"("incoming":true)") == std::string::npos ||
                    replies[i].find(R"("message":")" + text + "\"") == std::string::npos)
                    continue;
                if (first < 0) first = int(i);
                ++count;
            }
            at.push_back(first);
            counts.push_back(count);
        }
        return at;
    }
    // What Alice's pav keeps of the requests that wait for her groups service.
    std::string keptFile() {
        std::ifstream in(phone(0).home() + "/pav/tuq.waiting");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool zeldSays(const std::string& line) { return HeldBack::zeldSays(phone(0), line); }

    // Another client of Alice's groups service that fills what zeld keeps for it.
    std::unique_ptr<HeldBack> m_filler;
};

TEST_F(GroupChatSentWhileAwayFlowProcessTest, GroupTextsWaitingWhenPavEndsReachBobOnceInOrder) {
    test::PavUser& alice = user(0);
    std::unique_ptr<Paused> still;
    const auto pav = std::make_shared<std::string>();
    pav::testing::Script script;
    aliceInTeamsDiscussion(script, st_group);
    script
        .step(
            "her groups service stands still; another client of it fills what zeld keeps for it",
            [this, &still] {
                still = std::make_unique<Paused>(std::vector<pid_t>{phone(0).pid(Service::Groups)});
                m_filler = std::make_unique<HeldBack>(
                    phone(0), "/pps/services/wmgroups/tuq",
                    "msg::tuq-pps\ndat:json:{\"requestListElements\":{\"type\":\"global\",\"elements\":[{\"name\":"
                    "\"serviceReady\"}]}}\n");
                ASSERT_TRUE(m_filler->held());
            },
            [this] { return zeldSays("zeld: holding back the frames of client"); })
        .step(
            "she sends sixty long texts in the team's chat: the last wait in her pav's pipe",
            [&alice] {
                for (const std::string& text : texts()) {
                    alice.drive("type input", {{"text", text}});
                    alice.drive("trigger Send");
                }
            },
            [&alice] { return alice.app().log().find("tuq: Messages wait to be written to PPS") != std::string::npos; })
        .step(
            "her pav is killed; her groups service runs again and takes what zeld held back of it",
            [this, &alice, &still, pav] {
                EXPECT_NE(keptFile().find("\"message\":\"" + texts().back() + "\""), std::string::npos)
                    << "her last text is kept while it waits";
                *pav = std::to_string(alice.app().pid());
                EXPECT_EQ(alice.app().stop(SIGKILL), 1000 + SIGKILL);
                m_filler.reset();
                still.reset();
            },
            [this, pav] {
                const std::string on = "/pps/services/wmgroups/tuq (pid " + *pav + ")";
                return zeldSays("left " + on) || zeldSays("on " + on + " again");
            });
    test::openPav(script, alice);
    script.step(
        "Bob gets each text once, in the order she sent them", [] {},
        [this] {
            std::vector<std::size_t> counts;
            const std::vector<int> at = arrivals(counts);
            for (int each : at)
                if (each < 0) return false;
            EXPECT_EQ(counts, std::vector<std::size_t>(at.size(), 1));
            for (std::size_t i = 1; i < at.size(); ++i) EXPECT_LT(at[i - 1], at[i]) << texts()[i];
            return true;
        });
    ASSERT_EQ(run(script), "");
    EXPECT_EQ(keptFile(), "") << "written: nothing left to write again";
    EXPECT_NE(alice.app().log().find(" requests an earlier run kept while they waited are written first, in order"),
              std::string::npos);
    // Stored once each on both phones, in the order she sent them.
    stopPhones(m_phones);
    std::string sent;
    for (const std::string& text : texts()) sent += text + "\n";
    EXPECT_EQ(receivedGroupTexts(phone(0), phone(0), "Team away text %"), sent);
    EXPECT_EQ(receivedGroupTexts(phone(1), phone(0), "Team away text %"), sent);
}

}  // namespace
}  // namespace pav
