// A channel's posts feed: cached and remote pages, their queries and answers, and refreshes.
#include "pavcore/channels/tests/ChannelOpsFixture.h"

#include "runtime/json/parser/Value.h"

namespace pav::test {
namespace {

using orv::json::parser::Value;

std::string post(std::string const& id, int time, std::string const& channel = "C") {
    return R"({"id":")" + id + R"(","channelId":")" + channel + R"(","content":"text )" + id + R"(","timePosted":)" +
           std::to_string(time) + "}";
}

class ChannelPostsTest : public ChannelOpsFixture {
protected:
    ChannelPostsTest() { m_maxCachedPosts = 3; }
    void SetUp() override {
        ChannelOpsFixture::SetUp();
        row("C", false, true, 0);
    }
    void cache(std::string const& id, int time) {
        data::ChannelPost(database(), "C", id, boost::none, "cached " + id, boost::none, time, time, 0, 0, 0, false,
                          false, m_maxCachedPosts);
    }
    // "id@time" of the cached posts, newest first.
    std::vector<std::string> cached() {
        std::vector<data::ChannelPost> posts;
        EXPECT_TRUE(data::ChannelPost::loadPage(database(), "C", boost::none, boost::none, false, 100, posts));
        std::vector<std::string> out;
        for (auto const& p : posts)
            out.push_back(p.fields().externalId() + "@" + std::to_string(p.fields().timePosted()));
        return out;
    }
    void request(std::string const& members) {
        m_channels->requestPosts(
            "ui", Value(R"({"type":"channelPost","id":"pavpim://channel/ex/C","cookie":"k")" + members + "}"));
    }
    std::vector<std::string> answers() { return messages(R"({"sparseElements")"); }
    static std::string header(std::string const& rest) {
        return R"({"sparseElements":{"type":"channelPost","id":"pavpim://channel/ex/C","cookie":"k")" + rest;
    }
    bool answered(std::string const& rest) {
        for (auto const& text : answers())
            if (text.compare(0, header(rest).size(), header(rest)) == 0) return true;
        return false;
    }
};

TEST_F(ChannelPostsTest, AFirstRequestOfAnEmptyCacheIsAnsweredFromTheService) {
    m_maxCachedPosts = 30;
    build();
    peer().handleChannelsToken(std::string("tok"), std::string("sec"));
    serve("GET", "/pavchannels/channels/C/feeds", 200, "[" + post("p2", 200) + "," + post("p1", 100) + "]");
    request("");
    EXPECT_TRUE(answers().empty());
    waitUntil("answer", [&] { return !answers().empty(); });
    ASSERT_EQ(1u, requests());
    EXPECT_EQ("limit=30&includeStats=true&reverse=true", served()[0].query);
    EXPECT_TRUE(answered(R"(,"minId":"","maxId":")" + sequence("p2", 200) + "\"}}"));
    EXPECT_EQ((std::vector<std::string>{"p2@200", "p1@100"}), cached());
    // The channel had no post before: it has a new one now.
    EXPECT_TRUE(
        sent(R"({"listChange":{"type":"channel","elements":[{"uri":"pavpim://channel/ex/C","hasNewPost":true}]}})"));
    EXPECT_TRUE(sent(R"({"listChange":{"type":"global","elements":[{"name":"hasNewChannelUpdate","value":true}]}})"));
    EXPECT_TRUE(data::Channel(database(), std::string("C")).hasNewPost());
}

TEST_F(ChannelPostsTest, TheQueryFollowsTheRequest) {
    serve("GET", "/pavchannels/channels/C/feeds", 200, "[]");
    struct Case {
        std::string members;
        char const* query;
    };
    std::string const s = sequence("p1", 100);
    for (Case const& c :
         {Case{R"(,"limit":50)", "limit=3&includeStats=true&reverse=true"},
          Case{R"(,"limit":2,"minId":")" + s + "\"", "limit=2&includeStats=true&from=100&fromFeedId=p1"},
          Case{R"(,"maxId":")" + s + "\"", "limit=3&includeStats=true&to=100&toFeedId=p1&reverse=true"}}) {
        m_server->reset();
        serve("GET", "/pavchannels/channels/C/feeds", 200, "[]");
        m_messages.clear();
        request(c.members);
        waitUntil("answer", [&] { return !answers().empty(); });
        ASSERT_EQ(1u, requests()) << c.members;
        EXPECT_EQ(c.query, served()[0].query) << c.members;
    }
    // An empty page of older posts is answered without a range.
    EXPECT_TRUE(answered("}}")) << answers()[0];
    // A sequence that is no post id is refused without a request.
    m_server->reset();
    m_messages.clear();
    request(R"(,"minId":"000000000000100")");
    EXPECT_TRUE(sent(header(R"(,"temporaryError":"GeneralFailure"}})")));
    EXPECT_EQ(0u, m_server->journal().size());
}

TEST_F(ChannelPostsTest, ACachedPageIsAnsweredTwice) {
    cache("p1", 100);
    cache("p2", 200);
    serve("GET", "/pavchannels/channels/C/feeds", 200, "[" + post("p3", 300) + "]");
    request("");
    // At once from the cache.
    ASSERT_EQ(1u, answers().size());
    EXPECT_TRUE(answered(R"(,"minId":")" + sequence("p1", 100) + R"(","maxId":")" + sequence("p2", 200) + "\"}}"));
    waitUntil("answer", [&] { return answers().size() == 2; });
    EXPECT_EQ(header(R"(,"minId":")" + sequence("p1", 100) + R"(","maxId":")" + sequence("p3", 300) + "\"}}"),
              answers()[1]);
    EXPECT_EQ((std::vector<std::string>{"p3@300", "p2@200", "p1@100"}), cached());

    // Only the post the UI already has: no answer from the cache.
    m_messages.clear();
    request(R"(,"minId":")" + sequence("p3", 300) + "\"");
    EXPECT_TRUE(answers().empty());
    waitUntil("answer", [&] { return answers().size() == 1; });
}

TEST_F(ChannelPostsTest, StoredPostsReplaceTheirCopiesAndTheCacheIsTrimmed) {
    cache("p1", 100);
    serve("GET", "/pavchannels/channels/C/feeds", 200,
          "[" + post("p1", 150) + "," + post("p2", 200, "c") + "," + post("x", 250, "OTHER") + "," + post("p3", 300) +
              "," + post("p4", 400) + R"(,{"id":"bad","channelId":"C"},{"id":"../e","channelId":"C",)" +
              R"("content":"c","timePosted":5}])");
    request(R"(,"limit":3)");
    waitUntil("answer", [&] { return answers().size() == 2; });
    EXPECT_EQ((std::vector<std::string>{"p4@400", "p3@300", "p2@200"}), cached());
    EXPECT_TRUE(m_log.contains("Ignoring post for wrong channelId=\"OTHER\" vs \"C\": "));
    EXPECT_TRUE(m_log.contains("Can't parse post: "));
    // Newer than the newest post cached before: marked.
    EXPECT_TRUE(sent(R"({"listChange":{"type":"global","elements":[{"name":"hasNewChannelUpdate","value":true}]}})"));
}

// A post's picture document becomes its renditions: the full picture and, wider than 720, the
// 720-wide one; both stay in the store and reach the UI.
TEST_F(ChannelPostsTest, FeedPostsKeepTheirPictures) {
    std::string const blob = R"({\"url\":\"https://x/full.jpg\",\"fullRes\":{\"x\":1440,\"y\":900},)"
                             R"(\"altRes\":[{\"res\":\"720x\",\"url\":\"https://x/720.jpg\"}]})";
    serve("GET", "/pavchannels/channels/C/feeds", 200,
          R"([{"id":"p1","channelId":"C","content":"c","timePosted":100,"image":")" + blob + R"("}])");
    request("");
    waitUntil("answer", [&] { return !answers().empty(); });
    std::string const images = R"([{"width":1440,"height":900,"url":"https://x/full.jpg"},)"
                               R"({"width":720,"height":450,"url":"https://x/720.jpg"}])";
    EXPECT_EQ(images, data::ChannelPost(database(), std::string("p1")).fields().imageUrl().value_or("none"));
    bool shown = false;
    for (auto const& m : m_messages) shown = shown || m.text.find(R"("images":)" + images + ",") != std::string::npos;
    EXPECT_TRUE(shown);
    EXPECT_FALSE(m_log.contains("ImageUrl field is not a proper Json array string"));
}

TEST_F(ChannelPostsTest, FailedPagesAreAnsweredWithErrors) {
    struct Case {
        int status;
        std::string body;
        char const* error;
    };
    for (Case const& c : {Case{500, "", "GeneralFailure"}, Case{401, "", "AuthorizationFailure"},
                          Case{200, R"({"not":"a list"})", "GeneralFailure"},
                          Case{200, "[" + post("p9", 900) + ",7]", "GeneralFailure"}}) {
        m_server->reset();
        peer().handleChannelsToken(std::string("tok"), std::string("sec"));
        serve("GET", "/pavchannels/channels/C/feeds", c.status, c.body);
        m_messages.clear();
        request("");
        waitUntil("answer", [&] { return !answers().empty(); });
        EXPECT_EQ(header(std::string(R"(,"temporaryError":")") + c.error + "\"}}"), answers()[0]) << c.body;
        EXPECT_EQ(c.status == 401, m_channels->channelsToken().empty());
    }
    // Nothing of a page that can't be read is stored.
    EXPECT_TRUE(cached().empty());
    m_messages.clear();
    m_channels->requestPosts("ui", Value(R"({"type":"channelPost","id":"pavpim://user/id/1"})"));
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(m_log.contains("Cannot retrieve channel posts for invalid channel URI: "));
}

TEST_F(ChannelPostsTest, ARefreshReplacesTheCacheAndTellsEveryClient) {
    cache("p0", 50);
    serve("GET", "/pavchannels/channels/C/feeds", 200, "[" + post("p1", 100) + "]", 200);
    peer().refreshPosts("C", true);
    peer().refreshPosts("C", true);
    EXPECT_EQ(1u, m_channels->runningRefreshes());
    EXPECT_TRUE(m_log.contains("Replacing existing refresh of channelId\"=C\""));
    waitUntil("refreshed", [&] { return m_channels->runningRefreshes() == 0; });
    EXPECT_EQ((std::vector<std::string>{"p1@100"}), cached());
    auto sparse = answers();
    ASSERT_EQ(1u, sparse.size());
    EXPECT_EQ(R"({"sparseElements":{"type":"channelPost","id":"pavpim://channel/ex/C","minId":")" +
                  sequence("p1", 100) + R"(","maxId":")" + sequence("p1", 100) + "\"}}",
              sparse[0]);
    for (auto const& m : m_messages) EXPECT_EQ("", m.clientId);
    EXPECT_TRUE(data::Channel(database(), std::string("C")).hasNewPost());
    EXPECT_EQ("reverse=true&limit=3&includeStats=true", served().back().query);

    // 401: the token goes, the cache stays, the UI hears nothing.
    m_server->reset();
    serve("GET", "/pavchannels/channels/C/feeds", 401);
    m_messages.clear();
    peer().refreshPosts("C", true);
    waitUntil("refused", [&] { return m_channels->runningRefreshes() == 0; });
    EXPECT_TRUE(m_channels->channelsToken().empty());
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ((std::vector<std::string>{"p1@100"}), cached());
    peer().refreshPosts("unknown", true);
    EXPECT_TRUE(m_log.contains("Ignoring channelRefresh request for channel=\"unknown\""));
}

}  // namespace
}  // namespace pav::test
