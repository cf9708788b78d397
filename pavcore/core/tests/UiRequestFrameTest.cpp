// The UI request frame: bad requests are logged without their contents and end only themselves;
// both clients go on being served.
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/tests/UiFixture.h"
#include "platform/slog/SlogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace pav::test {
namespace {

using UiRequestFrameTest = UiFixture;

TEST_F(UiRequestFrameTest, badRequestsEndOnlyThemselves) {
    std::string const good =
        "{\"requestListElements\":{\"type\":\"global\",\"cookie\":\"k\",\"elements\":[{\"name\":\"localPin\"}]}}";
    struct Case {
        char const* text;
        char const* logged;
    } const cases[] = {
        {"{\"markRecentUpdatesRead\":{\"id\":\"1\"", "Error parsing JSON message: "},
        {"{}", "pav::core::UiVazozizur: Received empty JSON message of size=2"},
        {"[1,2]", "Error parsing JSON message: "},
        {"{\"markRecentUpdatesRead\":7}", "Error parsing JSON message: "},
        {"{\"markRecentUpdatesRead\":{}}", "request=\"markRecentUpdatesRead\" size=28"},
        {"{\"markRecentUpdatesRead\":{\"id\":5}}", "Error parsing JSON message: "},
        {"{\"markRecentUpdatesRead\":{\"id\":\"five\"}}", "Error parsing JSON message: "},
        {"{\"clearRecentUpdates\":{\"id\":\"5\",\"type\":\"t\",\"cookie\":\"c\"}}",
         "request=\"clearRecentUpdates\" type=\"t\" cookie=\"c\" size="},
        {"{\"requestListElements\":{\"type\":\"global\",\"elements\":{}}}", "Error parsing JSON message: "},
        {"{\"requestListElements\":{\"type\":\"global\",\"elements\":[{\"name\":3}]}}", "Error parsing JSON message: "},
        {"{\"noSuchRequest\":{\"password\":\"hunter2\"}}",
         "pav::core::UiVazozizur: Ignoring unknown \"noSuchRequest\" message"},
    };
    int turn = 0;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        std::string const bad = turn % 2 ? "c1" : "c2";
        std::string const other = turn % 2 ? "c2" : "c1";
        ++turn;
        m_sent.clear();
        m_log.clear();
        m_ui->receive(bad, c.text);
        EXPECT_TRUE(m_sent.empty());
        EXPECT_TRUE(m_log.contains(c.logged));
        for (auto const& line : m_log.texts()) EXPECT_EQ(std::string::npos, line.find("hunter2")) << line;
        // Both clients are served next.
        m_ui->receive(other, good);
        m_ui->receive(bad, good);
        ASSERT_EQ(4u, m_sent.size());
        EXPECT_EQ(other + "|{\"listElements\":{\"type\":\"global\",\"cookie\":\"k\"}}", m_sent[0]);
        EXPECT_EQ(bad + "|{\"listElements\":{\"type\":\"global\",\"cookie\":\"k\"}}", m_sent[2]);
    }
    EXPECT_EQ(0, number("select count(*) from RecentUpdates"));
}

// A support reader sees where a text fails and how long it is, a cut name, and one line per record.
TEST_F(UiRequestFrameTest, failuresAreLoggedWithoutTheClientsTextOnOneLine) {
    orv::log::detail::setThreshold(5);
    std::string const longName(5000, 'n');
    struct Case {
        std::string text;
        std::string logged;
    } const cases[] = {
        {R"({"textMessage":{"text":"secret words" oops}})",
         "Error parsing JSON message: orv::json::parser::invalid_json: object expected ',' or '}' at position 38 of "
         "44 bytes; request=\"\" size=44"},
        {"{\"" + longName + "\":{\"secret\":1}}", "Ignoring unknown \"" + longName.substr(0, 64) + "...\" message"},
        {R"({"contactInvitation":{"pin":"secret","greeting":"g"}})", "request=\"contactInvitation\" size=53"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        m_log.clear();
        m_ui->receive("c1", c.text);
        EXPECT_TRUE(m_log.contains(c.logged)) << ::testing::PrintToString(m_log.texts());
        for (auto const& line : m_log.texts()) {
            EXPECT_EQ(std::string::npos, line.find("secret words")) << line;
            EXPECT_EQ(std::string::npos, line.find('\n')) << line;
            EXPECT_LT(line.size(), 400u) << line;
        }
    }
}

TEST_F(UiRequestFrameTest, requestsAreLoggedWithTheirTypeAndCookie) {
    orv::log::detail::setThreshold(5);
    m_ui->receive("c3", "{\"requestListElements\":{\"type\":\"global\",\"cookie\":\"77\",\"elements\":[]}}");
    m_ui->receive("c3", "{\"requestListElements\":{\"type\":\"profileBox\",\"cookie\":7,\"elements\":[]}}");
    EXPECT_TRUE(m_log.contains(
        "pav::core::UiVazozizur: Received from=c3: \"requestListElements\" type=\"global\" cookie=\"77\""));
    EXPECT_TRUE(
        m_log.contains("pav::core::UiVazozizur: Received from=c3: \"requestListElements\" type=\"profileBox\""));
    ASSERT_EQ(2u, m_sent.size());
    EXPECT_EQ("c3|{\"listChunk\":{\"type\":\"global\",\"elements\":[],\"last\":true}}", m_sent[1]);
}

}  // namespace
}  // namespace pav::test

namespace pav::test {
namespace {

class UiSettingsTest : public UiRequestFrameTest {
protected:
    void SetUp() override {
        UiRequestFrameTest::SetUp();
        m_ui = std::make_unique<core::UiVazozizur>(
            database(), *m_profile,
            [this](std::string const& text, std::string const& clientId) { m_sent.push_back(clientId + "|" + text); },
            [this] { m_nowPlaying.push_back("subscribe"); }, [this] { m_nowPlaying.push_back("unsubscribe"); });
    }
    void change(std::string const& elements) {
        m_ui->receive("c1", "{\"requestListChange\":{\"type\":\"global\",\"elements\":" + elements + "}}");
    }
    std::vector<std::string> m_nowPlaying;
};

TEST_F(UiSettingsTest, flagsAreSavedAndBroadcastUntilARefusedChannelUpdate) {
    change(
        "[{\"name\":\"hasNewInvite\",\"value\":true},{\"name\":\"hasNewChannelUpdate\",\"value\":true},"
        "{\"name\":\"hasNewMessage\",\"value\":true}]");
    EXPECT_TRUE(m_profile->hasNewInvite);
    EXPECT_FALSE(m_profile->hasNewMessage);
    EXPECT_EQ(1, number("select HasNewInvite from ProfileEventFlags"));
    EXPECT_EQ((std::vector<std::string>{
                  "|{\"listChange\":{\"type\":\"global\",\"elements\":[{\"name\":\"hasNewInvite\",\"value\":true}]}}"}),
              m_sent);
    EXPECT_TRUE(m_log.contains("Receive unexpected requestListChange request for type=hasNewChannelUpdate value=true"));

    m_sent.clear();
    m_profile->hasNewChannelPost = true;
    m_profile->hasNewPushedChannel = true;
    change("[{\"name\":\"hasNewChannelUpdate\",\"value\":false},{\"name\":\"unknown\",\"value\":1}]");
    EXPECT_FALSE(m_profile->hasNewChannelPost);
    EXPECT_FALSE(m_profile->hasNewPushedChannel);
    EXPECT_EQ(1u, m_sent.size());
}

TEST_F(UiSettingsTest, nowPlayingAndChatHistory) {
    // Unchanged: no callback, still broadcast.
    change("[{\"name\":\"nowPlayingMessageEnabled\",\"value\":false}]");
    EXPECT_TRUE(m_nowPlaying.empty());
    EXPECT_EQ(1u, m_sent.size());

    m_sent.clear();
    change("[{\"name\":\"nowPlayingMessageEnabled\",\"value\":true}]");
    EXPECT_EQ(std::vector<std::string>{"subscribe"}, m_nowPlaying);
    EXPECT_TRUE(m_profile->showWhatImListeningTo);
    m_profile->nowPlayingMessage = "a song";
    m_sent.clear();
    change("[{\"name\":\"nowPlayingMessageEnabled\",\"value\":false}]");
    EXPECT_EQ((std::vector<std::string>{"subscribe", "unsubscribe"}), m_nowPlaying);
    EXPECT_EQ("", m_profile->nowPlayingMessage);
    ASSERT_EQ(2u, m_sent.size());
    EXPECT_NE(std::string::npos, m_sent[0].find("\"name\":\"profile\"")) << m_sent[0];
    EXPECT_NE(std::string::npos, m_sent[1].find("{\"name\":\"nowPlayingMessageEnabled\",\"value\":false}"));

    change("[{\"name\":\"keepChatHistory\",\"value\":true}]");
    EXPECT_TRUE(m_profile->keepChatHistory);
    // A mistyped value ends the request.
    m_sent.clear();
    change("[{\"name\":\"keepChatHistory\",\"value\":\"no\"}]");
    EXPECT_TRUE(m_profile->keepChatHistory);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_TRUE(m_log.contains("Error parsing JSON message: "));
}

TEST_F(UiSettingsTest, nullValuesOnlyForTheirTwoRequests) {
    m_ui->receive("c1", "{\"requestListChange\":null}");
    EXPECT_TRUE(m_log.contains("Error parsing JSON message: "));
    m_log.clear();
    m_ui->receive("c1", "{\"noSuchRequest\":{}}");
    EXPECT_TRUE(m_log.contains("Ignoring unknown \"noSuchRequest\" message"));
    m_log.clear();
    m_ui->receive("c1", "{\"requestListChange\":{\"type\":\"ignore\",\"elements\":[]}}");
    EXPECT_TRUE(m_log.contains("pav::core::UiVazozizur: Ignoring requestListChange for unknown type=\"ignore\""));
}

}  // namespace
}  // namespace pav::test
