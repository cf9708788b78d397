#include "pavcore/device/WmidClient.h"

#include "pavcore/device/exceptions.h"
#include "pavcore/tests/ManualTimers.h"
#include "platform/slog/SlogCapture.h"
#include "platform/wmid/WmidScript.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"

#include <gtest/gtest.h>

using pav::device::WmidClient;
using pav::testing::Script;
using zel::wmid::Outcome;

namespace {

class WmidClientTest : public ::testing::Test {
protected:
    WmidClientTest() { zel::wmid::reset(); }
    ~WmidClientTest() override { zel::wmid::reset(); }

    WmidClient::TokenCallback token() {
        return [this](boost::optional<std::string> const& t, boost::optional<std::string> const& s) {
            m_results.push_back("token " + (t ? *t : "-") + " " + (s ? *s : "-"));
        };
    }
    WmidClient::PinCallback pins() {
        return [this](std::set<orv::pin::Pin> const* p) {
            std::string text = "pins";
            if (!p) text += " null";
            for (auto const& pin : p ? *p : std::set<orv::pin::Pin>{}) text += " " + pin.text();
            m_results.push_back(text);
        };
    }
    void waitFor(std::size_t results) {
        Script script;
        script.waitFor("results", [&] { return m_results.size() >= results; });
        ASSERT_EQ("", script.run(m_loop));
    }
    std::vector<std::string> requests(std::string const& kind) {
        std::vector<std::string> out;
        for (auto const& r : zel::wmid::script().requests)
            if (r.kind == kind) out.push_back(r.text);
        return out;
    }

    zel::slog::SlogCapture m_capture;
    orv::io::AsyncLoop m_loop;
    std::shared_ptr<pav::test::ManualTimers> m_timers = std::make_shared<pav::test::ManualTimers>(m_loop);
    std::vector<std::string> m_results;
};

}  // namespace

TEST_F(WmidClientTest, OneInstanceAtATime) {
    {
        WmidClient client(m_loop, m_timers);
        EXPECT_TRUE(client.connected());
        try {
            WmidClient second(m_loop, m_timers);
            FAIL() << "a second instance was built";
        } catch (pav::device::exception const& e) {
            EXPECT_STREQ("pav::device::exception: The WMID API requires that only one instance may exist at a time",
                         e.what());
        }
    }
    WmidClient again(m_loop, m_timers);
    EXPECT_TRUE(again.connected());
    EXPECT_FALSE(zel::wmid::script().logLevel.empty());
}

TEST_F(WmidClientTest, TokensTakeTheFirstSecretAndNeverReachTheLog) {
    WmidClient client(m_loop, m_timers);
    auto& outcomes = zel::wmid::script().outcomes;
    outcomes.push_back(Outcome::tokenSecret("tok-AAAA", "sec-BBBB"));
    outcomes.push_back(Outcome::tokenOnly("tok-CCCC"));
    outcomes.push_back(Outcome::failure(7));
    outcomes.push_back(Outcome::nullToken());
    EXPECT_TRUE(client.getChannelsToken(token()));
    EXPECT_TRUE(client.getHypeToken(token()));
    EXPECT_TRUE(client.getChannelsToken(token()));
    EXPECT_TRUE(client.getHypeToken(token()));
    waitFor(4);
    EXPECT_EQ((std::vector<std::string>{"token tok-AAAA sec-BBBB", "token tok-CCCC -", "token - -", "token - -"}),
              m_results);
    EXPECT_EQ((std::vector<std::string>{"urn:wmid:v1:pavchannels", "urn:wmid:v1:meadow-tag", "urn:wmid:v1:pavchannels",
                                        "urn:wmid:v1:meadow-tag"}),
              requests("token"));
    // A request the library refuses is not made: its callback never runs.
    zel::wmid::script().tokenRequestError = 9;
    EXPECT_FALSE(client.getChannelsToken(token()));
    EXPECT_TRUE(m_capture.contains("Can't request token: WMID library returned error=9"));
    for (auto const& text : m_capture.texts())
        for (char const* secret : {"AAAA", "BBBB", "CCCC", "second"})
            EXPECT_EQ(std::string::npos, text.find(secret)) << text;
    EXPECT_TRUE(m_capture.contains("TokenParam{Name=TOKEN_SECRET, value size=8}"));
    EXPECT_EQ(4u, m_results.size());
}

TEST_F(WmidClientTest, PinsWithTheFallbackToAllDevices) {
    struct Case {
        std::vector<Outcome> outcomes;
        std::string result;
        std::vector<std::string> attributes;
    };
    std::string const scoped = "urn:wmid:ecoid:eco-1:service:PAV:device";
    std::string const all = "urn:wmid:ecoid:eco-1:device";
    Outcome const notFound = Outcome::failure(50157);
    auto response = [](std::string const& text) { return Outcome::answer(text); };
    std::vector<Case> const cases = {
        {{notFound, response(R"({"device":[{"PIN":"ABC"},{"PIN":"2fffffff"}]})")},
         "pins 00000abc 2fffffff",
         {scoped, all}},
        {{response(R"({"device":[{"PIN":"1"},{"PIN":"xyz"},{"PIN":"2"}]})")}, "pins 00000001", {scoped}},
        {{response(R"({"device":{"PIN":"12345678"}})")}, "pins 12345678", {scoped}},
        {{response(R"({"device":[]})")}, "pins", {scoped}},
        {{response(R"({"devices":[]})")}, "pins null", {scoped}},
        {{response("not json")}, "pins null", {scoped}},
        {{notFound, notFound}, "pins null", {scoped, all}},
        {{Outcome::failure(3)}, "pins null", {scoped}},
    };
    WmidClient client(m_loop, m_timers);
    // One script: the loop forgets the client's descriptor when it stops.
    Script script;
    for (auto const& c : cases) {
        script.step(
            "case " + c.result,
            [&] {
                zel::wmid::script().requests.clear();
                for (auto const& o : c.outcomes) zel::wmid::script().outcomes.push_back(o);
                m_results.clear();
                EXPECT_TRUE(client.getEcoIdPins(pins(), "eco-1"));
            },
            [&] { return !m_results.empty(); });
        script.step("check", [&] {
            EXPECT_EQ(std::vector<std::string>{c.result}, m_results) << c.outcomes.size();
            EXPECT_EQ(c.attributes, requests("attribute")) << c.result;
            // The fallback goes out under the same request id.
            auto const& sent = zel::wmid::script().requests;
            if (sent.size() == 2) {
                EXPECT_EQ(sent[0].user, sent[1].user);
            }
        });
    }
    ASSERT_EQ("", script.run(m_loop));
    for (auto const& text : m_capture.texts()) EXPECT_EQ(std::string::npos, text.find("eco-1")) << text;
}

TEST_F(WmidClientTest, LossFailsPinsThenTokensAndReconnectsAfterSixtySeconds) {
    WmidClient client(m_loop, m_timers);
    // Unanswered requests, then the descriptor fails.
    EXPECT_TRUE(client.getChannelsToken(token()));
    EXPECT_TRUE(client.getEcoIdPins(pins(), "eco"));
    zel::wmid::script().failDescriptor = true;
    zel::wmid::wake();
    waitFor(2);
    EXPECT_EQ((std::vector<std::string>{"pins null", "token - -"}), m_results);
    EXPECT_FALSE(client.connected());
    ASSERT_EQ(1u, m_timers->pending().size());
    EXPECT_EQ("WmidClient connect retry", m_timers->pending()[0]->m_name);
    m_timers->advanceSeconds(59);
    EXPECT_FALSE(client.connected());
    m_timers->advanceSeconds(1);
    EXPECT_TRUE(client.connected());
    EXPECT_TRUE(m_timers->pending().empty());
}

TEST_F(WmidClientTest, ServiceMissingAtStartIsRetriedOnOneTimer) {
    zel::wmid::script().cannotStart = true;
    WmidClient client(m_loop, m_timers);
    EXPECT_FALSE(client.connected());
    EXPECT_EQ(1u, m_timers->pending().size());
    m_timers->advanceSeconds(60);
    EXPECT_FALSE(client.connected());
    EXPECT_EQ(1u, m_timers->pending().size());
    zel::wmid::script().cannotStart = false;
    m_timers->advanceSeconds(60);
    EXPECT_TRUE(client.connected());
    EXPECT_TRUE(m_capture.contains("Cannot connect to WMID; will retry"));
}
