// A channel's statistics: the time-range table, the answer's conversion and the error answers.
#include "pavcore/channels/tests/ChannelOpsFixture.h"

#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"

namespace pav::test {
namespace {

using orv::json::parser::Value;

class ChannelStatisticsTest : public ChannelOpsFixture {
protected:
    void SetUp() override {
        ChannelOpsFixture::SetUp();
        row("Own", true, false, 0);
    }
    void request(std::string const& range, std::string const& channel = "pavpim://channel/ex/Own") {
        m_channels->requestStatistics(
            "ui-1", Value(R"({"channelUri":")" + channel + R"(","timeRange":")" + range + R"(","cookie":"c7"})"));
    }
    std::vector<std::string> answers() {
        std::vector<std::string> out;
        for (auto const& m : m_messages) {
            EXPECT_EQ("ui-1", m.clientId);
            out.push_back(m.text);
        }
        return out;
    }
    static std::string error(char const* name) {
        return R"({"channelStatisticsError":{"cookie":"c7","channelUri":"pavpim://channel/ex/Own","error":")" +
               std::string(name) + "\"}}";
    }
};

TEST_F(ChannelStatisticsTest, TheAnswerIsConvertedMetricByMetric) {
    serve("GET", "/pavchannels/channels/Own", 200,
          R"({"id":"own","subscriberCount":12,"postCount":5,"visitCount":-3,"ignored":true,"metrics":[)"
          R"({"name":"SUBSCRIBE_COUNT","values":[99]},{"name":"POST_COUNT"},{"name":"VISIT_COUNT","values":[]},)"
          R"({"name":"JOIN_METHOD_PC","values":[{"name":"NFC","values":[3,4]},{"name":"SEARCH","values":[7]},)"
          R"({"name":"URI"}]},{"name":"SUBSCRIBERS","values":[1,9007199254740993]},{"name":"EMPTY"}]})");
    request("Last4Weeks");
    waitUntil("answer", [&] { return !m_messages.empty(); });
    ASSERT_EQ(1u, requests());
    EXPECT_EQ("includeStats=true&timeRange=LAST_4_WEEKS_A", served()[0].query);
    EXPECT_EQ(
        std::vector<std::string>{
            R"({"channelStatisticsResponse":{"cookie":"c7","channelUri":"pavpim://channel/ex/Own","metrics":[)"
            R"({"name":"SUBSCRIBE_COUNT","values":[{"value":12}]},{"name":"POST_COUNT","values":[{"value":5}]},)"
            R"({"name":"VISIT_COUNT","values":[{"value":-3}]},{"name":"JOIN_METHOD_PC","values":[)"
            R"({"name":"NFC","value":3},{"name":"NFC","value":4},{"name":"SEARCH","value":7}]},)"
            R"({"name":"SUBSCRIBERS","values":[{"value":1},{"value":9007199254740993}]},)"
            R"({"name":"EMPTY","values":[]}]}})"},
        answers());
}

TEST_F(ChannelStatisticsTest, EveryTimeRangeHasItsServiceName) {
    serve("GET", "/pavchannels/channels/Own", 500);
    std::pair<char const*, char const*> const ranges[] = {{"LastDay", "YESTERDAY_A"},
                                                          {"LastWeek", "LAST_7_DAYS_A"},
                                                          {"Last4Weeks", "LAST_4_WEEKS_A"},
                                                          {"LastMonth", "MONTH_A_last"}};
    for (auto const& range : ranges) request(range.first);
    waitUntil("answers", [&] { return m_messages.size() == 4; });
    std::vector<std::string> queries;
    for (auto const& r : served()) queries.push_back(r.query);
    std::sort(queries.begin(), queries.end());
    std::vector<std::string> expected;
    for (auto const& range : ranges) expected.push_back(std::string("includeStats=true&timeRange=") + range.second);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, queries);
    for (auto const& text : answers()) EXPECT_EQ(error("NetworkFailure"), text);
}

TEST_F(ChannelStatisticsTest, BadRequestsSendNothing) {
    for (char const* range : {"lastday", "LastYear", ""})
        EXPECT_THROW(request(range), orv::json::parser::exception) << range;
    EXPECT_THROW(m_channels->requestStatistics("ui-1", Value(R"({"channelUri":"pavpim://channel/ex/Own"})")),
                 orv::json::parser::exception);
    for (char const* uri : {"pavpim://channel/id/4", "pavpim://channel/ex/..", "nonsense"}) request("LastDay", uri);
    EXPECT_TRUE(m_log.contains("Can't request channel statistics for invalid channelUri: "));
    EXPECT_TRUE(m_server->journal().empty());
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ChannelStatisticsTest, FailedAnswersNameTheirError) {
    struct Case {
        int status;
        std::string body;
        char const* error;  // null: no answer
    };
    Case const cases[] = {
        {500, "", "NetworkFailure"},
        {404, "", "NetworkFailure"},
        {401, "", "AuthorizationFailure"},
        {200, "not json", "GeneralFailure"},
        {200, "[]", "GeneralFailure"},
        {200, R"({"id":"Other","metrics":[]})", "GeneralFailure"},
        {200, R"({"id":"Own"})", "GeneralFailure"},
        {200, R"({"id":"Own","metrics":[{"name":"POST_COUNT"}]})", "GeneralFailure"},
        {200, R"({"id":"Own","metrics":[{"name":"X","values":[null]}]})", "GeneralFailure"},
        {200, R"({"id":"Own","metrics":[{"values":[1]}]})", "GeneralFailure"},
        {200, R"({"id":"Own","metrics":[{"name":"X","values":["1"]}]})", "GeneralFailure"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.body + " " + std::to_string(c.status));
        m_server->reset();
        m_messages.clear();
        // A 401 dropped the pair before.
        peer().handleChannelsToken(std::string("tok"), std::string("sec"));
        serve("GET", "/pavchannels/channels/Own", c.status, c.body);
        request("LastDay");
        waitUntil("answer", [&] { return !m_messages.empty(); });
        EXPECT_EQ(std::vector<std::string>{error(c.error)}, answers());
    }
    EXPECT_TRUE(
        m_log.contains("Returned channel statistics for channelId=\"Other\" does not match the requested "
                       "channelId=\"Own\""));
    EXPECT_TRUE(m_log.contains("Can't parse channel statistics of channelId=\"Own\": "));
    // The 401 dropped the channels pair.
    EXPECT_TRUE(m_log.contains("Authorization failure from channels server."));
}

}  // namespace
}  // namespace pav::test
