// Texts Alice sends while one of her services reads nothing, and her pav ending before it could write
// them: her service stands still and another client of it fills what zeld keeps for its object, so
// that zeld holds pav's writes back and, once pav's socket is full, they wait in pav's pipe. She
// types and sends sixty long texts through the chat's composer; those her pav could not write it
// keeps in its folder as they wait. Her pav is killed, her service runs again, and her pav started
// again writes what it kept first, in order: Bob is to get each text once, in the order she sent them.
#ifndef PAV_TEST_SENTWHILEAWAYTEST_H
#define PAV_TEST_SENTWHILEAWAYTEST_H

#include "PavFlowPhonesTest.h"
#include "testing/phone/HeldBack.h"
#include "testing/phone/Paused.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace pav::test {

class SentWhileAwayTest : public PavFlowPhonesTest {
protected:
    // The service and how pav and Bob meet its texts.
    struct Road {
        testing::phone::Service service;
        // Its object, and the name of its messages ("msg::NAME") and of pav's pipe to it in pav's log.
        const char* object;
        const char* message;
        const char* pipe;
        // The composer's field, the text's member in the request, and the list Bob is told of it in.
        const char* field;
        const char* member;
        const char* listType;
    };

    SentWhileAwayTest(std::string const& digits, std::int64_t firstId, Road road)
        : PavFlowPhonesTest(digits, firstId), m_road(road) {}

    // More than zeld reads of a client it holds back and its socket holds, each as long as the
    // composer takes: the last wait in the pipe.
    static std::vector<std::string> texts(std::string const& head) {
        std::vector<std::string> texts;
        for (int n = 1; n <= 60; ++n) {
            std::string const numbered = head + " " + std::to_string(n) + " ";
            texts.push_back(numbered + std::string(2000 - numbered.size(), 'a' + char(n % 26)));
        }
        return texts;
    }
    // With her chat open: her service stands still, she sends the texts, her pav is killed and
    // started again (done once her service is back and ready, as ready says), and Bob gets each
    // text once, in order.
    void sentWhileAway(pav::testing::Script& script, std::vector<std::string> const& sent,
                       std::function<bool()> const& ready) {
        PavUser& alice = user(0);
        auto const pav = std::make_shared<std::string>();
        script
            .step(
                "her service stands still; another client of it fills what zeld keeps for it",
                [this] {
                    m_still =
                        std::make_unique<testing::phone::Paused>(std::vector<pid_t>{phone(0).pid(m_road.service)});
                    m_filler = std::make_unique<testing::phone::HeldBack>(
                        phone(0), m_road.object,
                        std::string("msg::") + m_road.message +
                            "\ndat:json:{\"requestListElements\":{\"type\":\"global\",\"elements\":[{\"name\":"
                            "\"serviceReady\"}]}}\n");
                    ASSERT_TRUE(m_filler->held());
                },
                [this] { return zeldSays("zeld: holding back the frames of client"); })
            .step(
                "she sends sixty long texts: the last wait in her pav's pipe",
                [this, &alice, sent] {
                    for (std::string const& text : sent) {
                        alice.drive(std::string("type ") + m_road.field, {{"text", text}});
                        alice.drive("trigger Send");
                    }
                },
                [this, &alice] {
                    return alice.app().log().find(std::string(m_road.pipe) + ": Messages wait to be written to PPS") !=
                           std::string::npos;
                })
            .step(
                "her pav is killed; her service runs again and takes what zeld held back of it",
                [this, &alice, pav, sent] {
                    EXPECT_NE(keptFile().find("\"" + std::string(m_road.member) + "\":\"" + sent.back() + "\""),
                              std::string::npos)
                        << "her last text is kept while it waits";
                    *pav = std::to_string(alice.app().pid());
                    EXPECT_EQ(alice.app().stop(SIGKILL), 1000 + SIGKILL);
                    m_filler.reset();
                    m_still.reset();
                },
                [this, pav, ready] {
                    std::string const on = std::string(m_road.object) + " (pid " + *pav + ")";
                    return ready() && (zeldSays("left " + on) || zeldSays("on " + on + " again"));
                });
        openPav(script, alice);
        script.step(
            "Bob gets each text once, in the order she sent them", [] {},
            [this, sent] {
                std::vector<std::size_t> counts;
                std::vector<int> const at = arrivals(sent, counts);
                for (int each : at)
                    if (each < 0) return false;
                EXPECT_EQ(counts, std::vector<std::size_t>(at.size(), 1));
                for (std::size_t i = 1; i < at.size(); ++i) EXPECT_LT(at[i - 1], at[i]) << sent[i];
                return true;
            });
    }
    // After the story: what her pav kept is written, and it said so.
    void keptWritten() {
        EXPECT_EQ(keptFile(), "") << "written: nothing left to write again";
        EXPECT_NE(
            user(0).app().log().find(" requests an earlier run kept while they waited are written first, in order"),
            std::string::npos);
    }

private:
    // Where each text arrived among Bob's service's replies, -1 for one that did not, and how often
    // each did.
    std::vector<int> arrivals(std::vector<std::string> const& sent, std::vector<std::size_t>& counts) {
        std::vector<int> at;
        counts.clear();
        std::vector<std::string> const& replies = phone(1).ui(m_road.service).replies();
        std::string const added = std::string(R"("listAdd":{"type":")") + m_road.listType + "\"";
        for (std::string const& text : sent) {
            int first = -1;
            std::size_t count = 0;
            for (std::size_t i = 0; i < replies.size(); ++i) {
                if (replies[i].find(added) == std::string::npos ||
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
    // What Alice's pav keeps of the requests that wait for the service.
    std::string keptFile() {
        std::ifstream in(phone(0).home() + "/pav/" + m_road.pipe + ".waiting");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool zeldSays(std::string const& line) { return testing::phone::HeldBack::zeldSays(phone(0), line); }

    Road const m_road;
    std::unique_ptr<testing::phone::Paused> m_still;
    // Another client of Alice's service that fills what zeld keeps for it.
    std::unique_ptr<testing::phone::HeldBack> m_filler;
};

}  // namespace pav::test

#endif
