// Resynchronisation, restore and channel details against the web services' stand-in.
#include "pavcore/channels/tests/ChannelOpsFixture.h"

#include "pavcore/core/data/ChannelOwnerProfile.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace pav::test {
namespace {

class ChannelSyncTest : public ChannelOpsFixture {};

TEST_F(ChannelSyncTest, ResyncReconcilesTheStoreWithBothLists) {
    row("A", false, true, 0);  // listed: kept, details fetched
    row("B", false, true, 0);  // not listed: deleted
    row("P", false, true, 1);  // Pending: kept
    row("F", false, true, 2);  // Failed: kept
    row("D", true, false, 0);  // owned, listed by the owner record
    row("E", true, false, 0);  // owned, not listed any more: deleted
    serve("GET", "/pavchannels/channelOwners/asserted", 200,
          R"({"name":"Ann","address":{"city":"Town"},"channels":["D"]})");
    serve("GET", "/pavchannels/subscribers/asserted/channels", 200, R"({"channels":["A","N","..","x/y"]})");
    for (auto id : {"A", "N", "D"})
        serve("GET", std::string("/pavchannels/channels/") + id, 200, document(id, std::string("Name ") + id));

    m_channels->setupStateChanged(data::SetupState::Success);
    waitUntil("details recorded", [&] {
        auto r = rows();
        return std::count_if(r.begin(), r.end(),
                             [](std::string const& s) { return s.find(":Name ") != std::string::npos; }) == 3;
    });

    EXPECT_EQ((std::vector<std::string>{"A:0:-:s:Name A", "D:0:o:-:Name D", "F:2:-:s:", "N:0:-:s:Name N", "P:1:-:s:"}),
              rows());
    data::ChannelOwnerProfile const owner(database());
    EXPECT_EQ("Ann", owner.name.value_or("?"));
    EXPECT_EQ("Town", owner.city.value_or("?"));
    EXPECT_FALSE(owner.createdOnServer.value_or(false));
    // The invalid ids reached neither the store nor a URL.
    for (auto const& request : served()) EXPECT_EQ(std::string::npos, request.path.find("x"));
    EXPECT_TRUE(m_log.contains("Skipping invalid channel externalId=\"..\""));

    // Details of a channel loaded by local id replace its channel-internal URI in the UI lists.
    EXPECT_EQ(10u, messages("{\"listRemove\"").size());
    for (
        std::string expected : {
            R"({"listRemove":{"type":"channel","elements":[{"uri":"pavpim://channel/ex/B"}]}})",
            R"({"listRemove":{"type":"localChannel","elements":[{"uri":"pavpim://channel/ex/B"}]}})",
            R"({"listRemove":{"type":"channel","elements":[{"uri":"pavpim://channel/ex/E"}]}})",
            R"({"listRemove":{"type":"localChannel","elements":[{"uri":"pavpim://channel/ex/E"}]}})",
            R"({"listAdd":{"type":"channel","elements":[{"uri":"pavpim://channel/ex/N","pin":"N","status":"Created","isOwner":false,"isSubscriber":true,"hasNewPost":false,"isNewPushedChannel":false,"ownerUri":"pavpim://user/id/1"}]}})",
            R"({"listAdd":{"type":"localChannel","elements":[{"uri":"pavpim://channel/ex/N"}]}})",
            R"({"listAdd":{"type":"user","elements":[{"uri":"pavpim://user/id/1"}]}})",
            R"({"listRemove":{"type":"channel","elements":[{"uri":"pavpim://channel/id/1"}]}})",
            R"({"listAdd":{"type":"channel","elements":[{"uri":"pavpim://channel/ex/A","pin":"A","status":"Created","isOwner":false,"isSubscriber":true,"hasNewPost":false,"isNewPushedChannel":false,"displayName":"Name A","location":{"city":"Town"}}]}})",
        }) {
        auto all = messages("{");
        EXPECT_NE(all.end(), std::find(all.begin(), all.end(), expected)) << expected;
    }
}

TEST_F(ChannelSyncTest, RestoreWaitsForATokenThenBringsBackOwnedAndSubscribedChannels) {
    peer().channelsAuthorizationFailed();  // drops the token
    m_log.clear();
    m_channels->restoreOnUiStart();
    EXPECT_FALSE(m_log.contains("restore"));
    EXPECT_EQ(0u, requests());

    peer().handleChannelsToken(std::string("tok"), std::string("sec"));
    serve("GET", "/pavchannels/channelOwners/asserted", 200, R"({"channels":["O1"]})");
    serve("GET", "/pavchannels/subscribers/asserted/channels", 200, R"({"channels":["S1","S2"]})");
    for (auto id : {"O1", "S1", "S2"}) serve("GET", std::string("/pavchannels/channels/") + id, 200, document(id, "N"));
    m_channels->restoreOnUiStart();
    EXPECT_TRUE(m_log.contains("pav::channels::ChannelVazozizur: requesting restore on pavui startup."));
    waitUntil("restored", [&] {
        return rows().size() == 3 && rows()[0].back() == 'N' && rows()[2].back() == 'N' && rows()[1].back() == 'N';
    });
    EXPECT_EQ((std::vector<std::string>{"O1:0:o:-:N", "S1:0:-:s:N", "S2:0:-:s:N"}), rows());
}

TEST_F(ChannelSyncTest, SetupSuccessWithAnExpiredTokenFetchesItAndWaits) {
    m_now = orv::io::TimePoint(100000, 0);  // past the token's lifetime
    m_channels->setupStateChanged(data::SetupState::Success);
    EXPECT_EQ(1u, m_channelsFetches.size());
    m_channels->setupStateChanged(data::SetupState::Ongoing);
    EXPECT_EQ(0u, requests());
}

TEST_F(ChannelSyncTest, OwnerRecordMissingDeletesOnlyOwnedChannels) {
    row("O", true, true, 0);
    row("S", false, true, 0);
    data::ChannelOwnerProfile created;
    created.createdOnServer = true;
    ASSERT_TRUE(data::ChannelOwnerProfile::update(database(), created));
    serve("GET", "/pavchannels/channelOwners/asserted", 404);
    serve("GET", "/pavchannels/subscribers/asserted/channels", 500);
    m_channels->restoreOnUiStart();
    waitUntil("both answered", [&] { return rows().size() == 1 && m_log.contains("Response status=500"); });
    EXPECT_EQ(std::vector<std::string>{"S:0:-:s:"}, rows());
    EXPECT_FALSE(data::ChannelOwnerProfile::isCreatedOnServer(database()));
}

TEST_F(ChannelSyncTest, DetailsAnswerOnceEveryFetchCameBack) {
    row("K1", false, true, 0);
    row("K2", true, false, 0);
    serve("GET", "/pavchannels/channels/R1", 200, document("R1", "Remote"));
    serve("GET", "/pavchannels/channels/R2", 404);
    protocol::SendArgs request;
    request.clientId = "ui";
    request.cookie = "c7";
    orv::json::parser::Value const elements(
        R"([{"uri":"pavpim://channel/ex/K1"},{"uri":"pavpim://channel/id/2"},{"uri":"pavpim://channel/ex/R1"},)"
        R"({"uri":"pavpim://channel/ex/R2"},{"uri":"pavpim://user/id/0"},{"uri":"pavpim://channel/id/99"},7])");
    m_channels->requestChannelDetails(request, elements.asArray());
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(
        m_log.contains("Waiting on 2 requests before responding to requestListElements type=channel with "
                       "cookie=c7"));
    waitUntil("answer", [&] { return !m_messages.empty(); });
    EXPECT_TRUE(m_log.contains("will not be sent"));
    EXPECT_TRUE(
        m_log.contains("Waiting on 0 requests; Response for requestListElements type=channel with cookie=c7 "
                       "will be sent"));
    EXPECT_TRUE(m_log.contains("Can't request channel details for non-channel URI=pavpim://user/id/0"));
    // One answer: its header and one chunk, to the requesting client.
    ASSERT_EQ(2u, m_messages.size());
    EXPECT_EQ(1u, messages(R"({"listElements":)").size());
    EXPECT_NE(std::string::npos, m_messages[0].text.find(R"("cookie":"c7")"));
    std::string const text = m_messages[1].text;
    for (auto const& m : m_messages) EXPECT_EQ("ui", m.clientId);
    for (auto uri : {"channel/ex/K1\"", "channel/ex/K2\"", "channel/ex/R1\""})
        EXPECT_NE(std::string::npos, text.find(uri)) << uri;
    EXPECT_EQ(std::string::npos, text.find("R2"));
    EXPECT_EQ(2u, requests());
}

TEST_F(ChannelSyncTest, ResyncLeavesExactRowsAndUiMessages) {
    row("S", false, true, 0);  // subscribed, listed
    row("G", false, true, 0);  // subscribed, gone from the list
    row("F", false, true, 2);  // Failed: never deleted
    row("O", true, false, 0);  // owned, listed by the owner record
    serve("GET", "/pavchannels/channelOwners/asserted", 200, R"({"channels":["O"]})");
    serve("GET", "/pavchannels/subscribers/asserted/channels", 200, R"({"channels":["S","N"]})");
    for (auto id : {"S", "N", "O"})
        serve("GET", std::string("/pavchannels/channels/") + id, 200, document(id, std::string("Name ") + id));
    m_channels->restoreOnUiStart();
    waitUntil("details recorded", [&] { return messages(R"({"listAdd":{"type":"channel")").size() == 4; });

    EXPECT_EQ((std::vector<std::string>{"F:2:-:s:", "N:0:-:s:Name N", "O:0:o:-:Name O", "S:0:-:s:Name S"}), rows());
    // The owner of a followed channel is a user record standing for the channel.
    EXPECT_EQ(1, number("select count(*) from Channels C join Users U on U.UserId = C.OwnerId where C.ExternalId = "
                        "'N' and U.ChannelIdIdent = C.ChannelId"));
    EXPECT_EQ(0, number("select OwnerId from Channels where ExternalId = 'O'"));
    // Every message once; the answers arrive in any order.
    auto channel = [](std::string const& id, std::string const& rest) {
        return R"({"listAdd":{"type":"channel","elements":[{"uri":"pavpim://channel/ex/)" + id + R"(","pin":")" + id +
               R"(","status":"Created",)" + rest + "}]}}";
    };
    auto uriList = [](char const* kind, char const* type, std::string const& uri) {
        return std::string(R"({")") + kind + R"(":{"type":")" + type + R"(","elements":[{"uri":")" + uri + R"("}]}})";
    };
    std::string const named = R"(,"displayName":"Name )";
    std::string const followed = R"("isOwner":false,"isSubscriber":true,"hasNewPost":false,"isNewPushedChannel":false)";
    std::vector<std::string> expected{
        // N inserted, its owner's user record, then its details.
        channel("N", followed + R"(,"ownerUri":"pavpim://user/id/1")"),
        uriList("listAdd", "localChannel", "pavpim://channel/ex/N"),
        uriList("listAdd", "user", "pavpim://user/id/1"),
        // G deleted.
        uriList("listRemove", "channel", "pavpim://channel/ex/G"),
        uriList("listRemove", "localChannel", "pavpim://channel/ex/G"),
    };
    // Each channel's details replace its channel-internal URI with the full channel.
    for (auto const& [id, local, flags] : std::vector<std::tuple<std::string, int, std::string>>{
             {"S", 1, followed},
             {"O", 4,
              R"("isOwner":true,"isSubscriber":false,"hasNewPost":false,)"
              R"("isNewPushedChannel":false,"ownerUri":"pavpim://user/id/0")"},
             {"N", 5, followed + R"(,"ownerUri":"pavpim://user/id/1")"}}) {
        expected.push_back(uriList("listRemove", "channel", "pavpim://channel/id/" + std::to_string(local)));
        expected.push_back(uriList("listRemove", "localChannel", "pavpim://channel/id/" + std::to_string(local)));
        expected.push_back(channel(id, flags + named + id + R"(","location":{"city":"Town"})"));
        expected.push_back(uriList("listAdd", "localChannel", "pavpim://channel/ex/" + id));
    }
    auto all = messages("{");
    for (auto const& m : m_messages) EXPECT_EQ("", m.clientId) << m.text;
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, all);
}

TEST_F(ChannelSyncTest, ManyConcurrentDetailFetchesEndInOneAnswer) {
    std::string elements = R"([{"uri":"pavpim://channel/ex/K"})";
    row("K", false, true, 0);
    // Each answer stalls, so that every fetch is out before the first comes back.
    for (int i = 0; i < 5; ++i) {
        std::string const id = "R" + std::to_string(i);
        serve("GET", "/pavchannels/channels/" + id, i == 2 ? 500 : 200, document(id, "Remote " + id), 200);
        elements += R"(,{"uri":"pavpim://channel/ex/)" + id + R"("})";
    }
    elements += "]";
    protocol::SendArgs request;
    request.clientId = "ui";
    request.cookie = "c9";
    m_channels->requestChannelDetails(request, orv::json::parser::Value(elements).asArray());
    EXPECT_TRUE(
        m_log.contains("Waiting on 5 requests before responding to requestListElements type=channel with "
                       "cookie=c9"));
    waitUntil("answer", [&] { return !m_messages.empty(); });
    pav::testing::Script settle;
    settle.pause(300);
    settle.run(m_loop);
    ASSERT_EQ(1u, messages(R"({"listElements":)").size());
    EXPECT_EQ(R"({"listElements":{"type":"channel","cookie":"c9"}})", m_messages[0].text);
    // The chunk: the stored channel and the four that answered, none stored.
    ASSERT_EQ(2u, m_messages.size());
    std::string const& chunk = m_messages[1].text;
    for (auto id : {"K", "R0", "R1", "R3", "R4"})
        EXPECT_NE(std::string::npos, chunk.find(std::string("\"uri\":\"pavpim://channel/ex/") + id + "\"")) << id;
    EXPECT_EQ(std::string::npos, chunk.find("R2"));
    EXPECT_EQ(std::vector<std::string>{"K:0:-:s:"}, rows());
    EXPECT_EQ(5u, requests());
}

TEST_F(ChannelSyncTest, SparseRequestsBuildTheirQuery) {
    struct Case {
        char const* request;
        char const* query;
    };
    Case const cases[] = {
        {R"({"type":"channelPost","id":"u"})", "?limit=30&includeStats=true&reverse=true"},
        {R"({"type":"channelPostComment","minId":"000000000001234 c1","limit":5})",
         "?limit=5&includeStats=true&from=1234&fromCommentId=c1"},
        {R"({"type":"channelPost","maxId":"000000000001234 p1","limit":500})",
         "?limit=30&includeStats=true&to=1234&toFeedId=p1&reverse=true"},
        {R"({"type":"channelPostComment","maxId":"9 c","limit":0})",
         "?limit=0&includeStats=true&to=9&toCommentId=c&reverse=true"},
    };
    for (auto const& c : cases) {
        ChannelVazozizur::SparseRequest parsed;
        ASSERT_TRUE(peer().parseSparseRequest("ui", orv::json::parser::Object(c.request), parsed)) << c.request;
        EXPECT_EQ(c.query, parsed.query) << c.request;
    }
    for (char const* refused : {R"({"type":"channel","cookie":"k"})", R"({"type":"channelPost","minId":"12345"})",
                                R"({"type":"channelPost","minId":" 1"})", R"({"type":"channelPost","maxId":"1 "})",
                                R"({"type":"channelPost","maxId":"1 a/b"})"}) {
        m_messages.clear();
        ChannelVazozizur::SparseRequest parsed;
        EXPECT_FALSE(peer().parseSparseRequest("ui", orv::json::parser::Object(refused), parsed)) << refused;
        ASSERT_EQ(1u, m_messages.size());
        EXPECT_NE(std::string::npos, m_messages[0].text.find(R"("temporaryError":"GeneralFailure")")) << refused;
    }
    ChannelVazozizur::SparseRequest parsed;
    EXPECT_THROW(peer().parseSparseRequest(
                     "ui", orv::json::parser::Object(R"({"type":"channelPost","minId":"1 a","maxId":"2 b"})"), parsed),
                 orv::json::parser::exception);
}

}  // namespace
}  // namespace pav::test
