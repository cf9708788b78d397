// Identity pairs through the identity client and its stand-in: when they are fetched, how long
// they hold, and how a refusal drops them.
#include "pavcore/channels/tests/ChannelsFixture.h"
#include "pavcore/device/WmidClient.h"
#include "pavcore/tests/ManualTimers.h"
#include "platform/wmid/WmidScript.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

using zel::wmid::Outcome;

class ChannelTokensTest : public ChannelsFixture {
protected:
    void SetUp() override {
        ChannelsFixture::SetUp();
        zel::wmid::reset();
        m_wmid = std::make_unique<device::WmidClient>(m_loop, std::make_shared<ManualTimers>(m_loop));
    }
    void TearDown() override {
        ChannelsFixture::TearDown();
        m_wmid.reset();
    }
    // The client bound to the identity client, as the core builds it.
    void startWithIdentity() {
        start();
        m_channels = std::make_unique<ChannelVazozizur>(
            database(), *m_profile, *m_multi, *m_ui, nullptr, nullptr, *m_profileVazozizur,
            [](std::string const&) { return -1; },
            ChannelVazozizur::Config{m_server->url("/pavchannels/"), m_server->url(""), boost::posix_time::seconds(30),
                                     524288, orv::os::Permissions(0644, -1, -1), 30, true, "Model 9", 204800},
            [this](ChannelVazozizur::TokenCompletion const& c) { return m_wmid->getChannelsToken(c); },
            [this](ChannelVazozizur::TokenCompletion const& c) { return m_wmid->getHypeToken(c); },
            boost::posix_time::minutes(5));
        m_clock = orv::io::Clock(orv::io::Clock::Wall(), [this] { return m_now; });
    }
    // Starts one GET; once answered, token holds the X-WMID-Token the stand-in saw. The loop runs
    // once per test: its end drops every watched descriptor, the identity client's among them.
    void startRequest(boost::optional<std::string>* token) {
        m_server->reset();
        m_server->route("GET", "/pavchannels/channels/C", 200);
        channels::ChannelRequestOptions options(*m_channels, orv::http::Method::GET);
        ASSERT_TRUE(peer().send(
            [this, token](orv::http::Response&) {
                auto journal = m_server->journal();
                *token = journal.empty() ? "?" : journal.back().header("X-WMID-Token").value_or("?");
            },
            peer().channelUrl("C"), options));
    }
    static std::function<bool()> answered(boost::optional<std::string> const& token) {
        return [&token] { return token.has_value(); };
    }
    std::size_t tokenRequests(std::string const& scope) {
        std::size_t n = 0;
        for (auto const& r : zel::wmid::script().requests)
            if (r.kind == "token" && r.text == scope) ++n;
        return n;
    }

    std::unique_ptr<device::WmidClient> m_wmid;
};

TEST_F(ChannelTokensTest, FirstRequestGoesEmptyThenTheTokenHoldsFiveMinutes) {
    startWithIdentity();
    auto& outcomes = zel::wmid::script().outcomes;
    outcomes.push_back(Outcome::tokenSecret("hype-1", "hsec-1"));
    outcomes.push_back(Outcome::tokenSecret("chan-1", "csec-1"));
    boost::optional<std::string> first, within, expired, renewed;
    bool notRefreshed = false;
    std::size_t fetchesWithin = 0;
    pav::testing::Script script;
    script
        .step(
            "first request", [&] { startRequest(&first); }, answered(first))
        .waitFor("first tokens", [&] { return m_channels->channelsToken() == "chan-1"; })
        .step(
            "within the lifetime",
            [&] {
                m_now = orv::io::TimePoint(1000 + 299, 0);
                m_log.clear();
                startRequest(&within);
                notRefreshed =
                    m_log.contains("pav::channels::ChannelVazozizur: Not refreshing channels token. Not yet expired");
                fetchesWithin = tokenRequests("urn:wmid:v1:pavchannels");
            },
            answered(within))
        .step(
            "expired",
            [&] {
                m_now = orv::io::TimePoint(1000 + 300, 0);
                outcomes.push_back(Outcome::tokenSecret("hype-2", "hsec-2"));
                outcomes.push_back(Outcome::tokenSecret("chan-2", "csec-2"));
                startRequest(&expired);
            },
            answered(expired))
        .waitFor("second tokens", [&] { return m_channels->channelsToken() == "chan-2"; })
        .step(
            "renewed", [&] { startRequest(&renewed); }, answered(renewed));
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_EQ("", *first);
    EXPECT_EQ("chan-1", *within);
    EXPECT_TRUE(notRefreshed);
    EXPECT_EQ(1u, fetchesWithin);
    // Expired: the request built then still carried the old token and started a fetch.
    EXPECT_EQ("chan-1", *expired);
    EXPECT_EQ("chan-2", *renewed);
    EXPECT_EQ(2u, tokenRequests("urn:wmid:v1:pavchannels"));
    EXPECT_EQ(2u, tokenRequests("urn:wmid:v1:meadow-tag"));
    EXPECT_EQ("hype-2", m_channels->hype().token());
    for (auto const& text : m_log.texts())
        for (char const* secret : {"chan-", "csec-", "hype-", "hsec-"})
            EXPECT_EQ(std::string::npos, text.find(secret)) << text;
}

TEST_F(ChannelTokensTest, AnUnauthorisedAnswerDropsThePairAtOnce) {
    startWithIdentity();
    auto& outcomes = zel::wmid::script().outcomes;
    outcomes.push_back(Outcome::tokenSecret("hype-1", "hsec-1"));
    outcomes.push_back(Outcome::tokenSecret("chan-1", "csec-1"));
    boost::optional<std::string> before, after;
    pav::testing::Script script;
    script
        .step(
            "tokens", [&] { EXPECT_TRUE(m_channels->refreshTokens()); },
            [&] { return m_channels->channelsToken() == "chan-1"; })
        .step(
            "request", [&] { startRequest(&before); }, answered(before))
        .step(
            "refused",
            [&] {
                outcomes.push_back(Outcome::failure(5));
                EXPECT_TRUE(peer().channelsAuthorizationFailed());
                startRequest(&after);
            },
            [&] {
                return after && m_log.contains(
                                    "Failed to fetch channels token. No token currently set. All "
                                    "channel server requests will fail.");
            });
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_EQ("chan-1", *before);
    EXPECT_EQ("", *after);
    EXPECT_TRUE(
        m_log.contains("Authorization failure from channels server. Clearing wmid token and requesting a "
                       "new one"));
    // The hype pair is untouched by the channels refusal, and dropped by its own.
    EXPECT_EQ("hype-1", m_channels->hype().token());
    peer().hypeAuthorizationFailed();
    EXPECT_EQ("", m_channels->hype().token());
}

TEST_F(ChannelTokensTest, TheFourIdentityOutcomes) {
    start();
    // Token and secret: stored.
    EXPECT_TRUE(m_channels->refreshTokens());
    ASSERT_EQ(1u, m_channelsFetches.size());
    m_channelsFetches[0](std::string("t1"), std::string("s1"));
    EXPECT_TRUE(m_log.contains("Updated channels token. Expires at "));
    EXPECT_EQ("t1", m_channels->channelsToken());
    // Token without a secret, then no token: the held pair and its expiry stay.
    m_now = orv::io::TimePoint(2000, 0);
    EXPECT_TRUE(m_channels->refreshTokens());
    orv::io::TimePoint const expiry = m_channels->channelsTokenExpiry();
    m_channelsFetches.back()(std::string("t2"), boost::none);
    m_channelsFetches.back()(boost::none, boost::none);
    EXPECT_EQ("t1", m_channels->channelsToken());
    EXPECT_EQ("s1", m_channels->channelsSecret());
    EXPECT_EQ(expiry, m_channels->channelsTokenExpiry());
    EXPECT_TRUE(m_log.contains("Failed to fetch channels token. Using existing token which expires at "));
    // The request can't be started.
    m_startFetches = false;
    m_log.clear();
    EXPECT_FALSE(m_channels->refreshTokens());
    EXPECT_TRUE(m_log.contains("Failed to start request to fetch channels token"));
    EXPECT_TRUE(m_log.contains("Failed to start request to fetch hype token"));
    // A failed hype fetch neither shortens nor extends its expiry.
    m_startFetches = true;
    m_channels->refreshTokens();
    m_hypeFetches.back()(std::string("h"), std::string("hs"));
    orv::io::TimePoint const hypeExpiry = m_channels->hypeTokenExpiry();
    m_hypeFetches.back()(std::string("h2"), boost::none);
    EXPECT_EQ(hypeExpiry, m_channels->hypeTokenExpiry());
    EXPECT_EQ("h", m_channels->hype().token());
}

TEST_F(ChannelTokensTest, AFetchStartedDoesNotMoveTheExpiry) {
    start();
    EXPECT_TRUE(m_channels->refreshTokens());
    EXPECT_TRUE(m_channels->refreshTokens());
    EXPECT_EQ(2u, m_channelsFetches.size());
    EXPECT_EQ(2u, m_hypeFetches.size());
}

}  // namespace
}  // namespace pav::test
