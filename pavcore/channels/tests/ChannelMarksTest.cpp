// Read, visit and hype marks against the promoted-content stand-in behind its WMIDDigest challenge:
// the paths, bodies and queries sent, the counters written to the store and the UI's changes.
#include "pavcore/channels/tests/ChannelOpsFixture.h"

#include "runtime/json/parser/Value.h"

namespace pav::test {
namespace {

using orv::json::parser::Value;

class ChannelMarksTest : public ChannelOpsFixture {
protected:
    void SetUp() override {
        ChannelOpsFixture::SetUp();
        peer().handleHypeToken(std::string("htok"), std::string("hsec"));
        row("C", false, true, 0);
        row("Owned", true, false, 0);
    }
    void cache(std::string const& id, int time, bool read = false) {
        data::ChannelPost(database(), "C", id, boost::none, "text", boost::none, time, time, 1, 1, 1, read, false, 30);
    }
    // A tag resource behind the service's challenge.
    void tag(std::string const& method, std::string const& path, int status, std::string const& body = "") {
        WebServices::Route route;
        route.method = method;
        route.path = path;
        route.status = status;
        route.body = body;
        route.wmidDigest =
            WebServices::WmidDigest{"tags", "n1", "o1", channels::Hype::defaultSharedSecret, "hsec", "htok", ""};
        m_server->route(route);
    }
    // The requests that answered the challenge.
    std::vector<WebServices::Request> tagged() {
        std::vector<WebServices::Request> out;
        for (auto& request : m_server->journal())
            if (request.header("X-Meadow-Authorization")) out.push_back(request);
        return out;
    }
    data::ChannelPost post(std::string const& id) { return data::ChannelPost(database(), id); }
    static std::string change(std::string const& elements) {
        return R"({"sparseChange":{"type":"channelPost","id":"pavpim://channel/ex/C","elements":[)" + elements + "]}}";
    }
    bool sentTo(std::string const& text, std::string const& clientId) {
        for (auto const& m : m_messages)
            if (m.text == text && m.clientId == clientId) return true;
        return false;
    }
};

TEST_F(ChannelMarksTest, ReadingAChannelClearsItsNewPostMark) {
    exec("update Channels set HasNewPost = 1 where ExternalId in ('C', 'Owned')");
    data::Profile::EventFlags flags;
    flags.hasNewChannelPost = true;
    ASSERT_TRUE(m_profile->updateEventFlags(flags));
    m_channels->markAsRead("ui", Value(R"({"channelUri":"pavpim://channel/ex/C"})"));
    EXPECT_FALSE(data::Channel(database(), std::string("C")).hasNewPost());
    EXPECT_TRUE(
        sent(R"({"listChange":{"type":"channel","elements":[{"uri":"pavpim://channel/ex/C","hasNewPost":false}]}})"));
    // Another channel still has new posts: the profile keeps its flag.
    EXPECT_TRUE(m_profile->hasNewChannelPost);
    EXPECT_TRUE(messages(R"({"listChange":{"type":"global")").empty());
    m_channels->markAsRead("ui", Value(R"({"channelUri":"pavpim://channel/ex/Owned"})"));
    EXPECT_FALSE(m_profile->hasNewChannelPost);
    EXPECT_TRUE(sent(R"({"listChange":{"type":"global","elements":[{"name":"hasNewChannelUpdate","value":false}]}})"));
    m_channels->markAsRead("ui", Value(R"({"channelUri":"pavpim://channel/id/1"})"));
    EXPECT_TRUE(m_log.contains("Cant' mark channel as read: "));
    EXPECT_TRUE(m_server->journal().empty());
}

TEST_F(ChannelMarksTest, AVisitIsSentForFollowedChannelsOnly) {
    tag("PUT", "/tag/VISIT/C", 200, R"({"VISIT":[{"count":3}]})");
    for (char const* uri : {"pavpim://channel/ex/Owned", "pavpim://channel/ex/Unknown", "pavpim://channel/ex/a/b"})
        m_channels->markAsVisited("ui", Value(std::string(R"({"channelUri":")") + uri + "\"}"));
    EXPECT_TRUE(m_log.contains("Can't mark channel as visited; channelId=\"Owned\" is not a subscriber;"));
    EXPECT_TRUE(m_log.contains("Cant' mark channel as visited: "));
    EXPECT_TRUE(m_server->journal().empty());
    m_channels->markAsVisited("ui", Value(R"({"channelUri":"pavpim://channel/ex/C"})"));
    waitUntil("visit", [&] { return tagged().size() == 1; });
    auto const visit = tagged()[0];
    EXPECT_EQ("PUT", visit.method);
    EXPECT_EQ("getCount=true", visit.query);
    EXPECT_EQ("", visit.body);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ChannelMarksTest, PostsAreMarkedReadAndTheirCountsKept) {
    cache("p1", 100, true);
    cache("p2", 200);
    tag("POST", "/tag/READ", 200,
        R"({"READ":[{"id":"C_p2","count":5},{"id":"C_zz","count":1},{"id":"C_p3","count":2}]})");
    m_channels->markPostsAsRead(
        "ui", Value(R"({"channelUri":"pavpim://channel/ex/C","ids":["bad",")" + sequence("p1", 100) + R"(",")" +
                    sequence("p2", 200) + R"(",")" + sequence("p3", 300) + R"(",")" + sequence("../x", 1) + "\"]}"));
    waitUntil("answer", [&] { return !m_messages.empty(); });
    ASSERT_EQ(1u, tagged().size());
    EXPECT_EQ(R"({"ids":["C_p2","C_p3"],"parentIds":["C","ORV"]})", tagged()[0].body);
    EXPECT_EQ("getCount=true", tagged()[0].query);
    EXPECT_TRUE(m_log.contains("Can't mark as read for post id=\"bad\"; invalid sequence."));
    EXPECT_TRUE(m_log.contains("Can't mark post as read for post postId=\"p1\"; The post is already read."));
    EXPECT_TRUE(m_log.contains("Can't find sequence for this channel post: hypePostId=\"C_zz\""));
    EXPECT_TRUE(sentTo(change(R"({"id":")" + sequence("p2", 200) + R"(","readCount":"5","isRead":true},)" +
                              R"({"id":")" + sequence("p3", 300) + R"(","readCount":"2","isRead":true})"),
                       ""));
    EXPECT_EQ(5u, post("p2").fields().readCount());
    EXPECT_TRUE(post("p2").fields().isRead());
}

TEST_F(ChannelMarksTest, NothingToMarkSendsNothing) {
    cache("p1", 100, true);
    m_channels->markPostsAsRead(
        "ui", Value(R"({"channelUri":"pavpim://channel/ex/C","ids":["x",")" + sequence("p1", 100) + "\"]}"));
    m_channels->markPostsAsRead(
        "ui", Value(R"({"channelUri":"pavpim://channel/ex/Owned","ids":[")" + sequence("p9", 1) + "\"]}"));
    m_channels->markPostsAsRead(
        "ui", Value(R"({"channelUri":"pavpim://channel/ex/Gone","ids":[")" + sequence("p9", 1) + "\"]}"));
    EXPECT_TRUE(m_log.contains("There is no post to mark as read for  channelId=\"C\": "));
    EXPECT_TRUE(m_log.contains("Can't mark post(s) as read;  channelId=\"Owned\" is not a subscriber; "));
    EXPECT_TRUE(m_log.contains("Can't mark post(s) as read;  channelId=\"Gone\" does not exist; "));
    EXPECT_TRUE(m_server->journal().empty());
}

TEST_F(ChannelMarksTest, AHypeAnswersTheAskingClientWithTheLikeCount) {
    cache("p1", 100);
    // The service may also accept with 202.
    tag("PUT", "/tag/HYPED/C_p1", 202, R"({"HYPE":[{"count":7},{"count":9}]})");
    m_channels->markPostAsHyped("ui-3", Value(R"({"channelUri":"pavpim://channel/ex/C","postId":")" +
                                              sequence("p1", 100) + R"(","hype":true})"));
    waitUntil("answer", [&] { return !m_messages.empty(); });
    ASSERT_EQ(1u, tagged().size());
    EXPECT_EQ(R"({"parentIds":["C","ORV"]})", tagged()[0].body);
    EXPECT_EQ("getCount=true", tagged()[0].query);
    EXPECT_TRUE(sentTo(change(R"({"id":")" + sequence("p1", 100) + R"(","likeCount":"7","hyped":true})"), "ui-3"));
    EXPECT_EQ(1u, m_messages.size());
    EXPECT_EQ(7u, post("p1").fields().likeCount());
    EXPECT_TRUE(post("p1").fields().isLiked());
}

// The answer names the tag as the counts do; the older name is still read.
TEST_F(ChannelMarksTest, AHypeAnswerIsReadUnderEitherTagName) {
    cache("p1", 100);
    struct Case {
        char const* body;
        char const* likeCount;
    } const cases[] = {
        {R"({"HYPED":[{"count":5}]})", "5"},
        {R"({"HYPE":[{"count":6}]})", "6"},
        {R"({"HYPED":[{"count":8}],"HYPE":[{"count":1}]})", "8"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.body);
        m_server->reset();
        m_messages.clear();
        tag("PUT", "/tag/HYPED/C_p1", 200, c.body);
        m_channels->markPostAsHyped("ui-3", Value(R"({"channelUri":"pavpim://channel/ex/C","postId":")" +
                                                  sequence("p1", 100) + R"(","hype":true})"));
        waitUntil("answer", [&] { return !m_messages.empty(); });
        EXPECT_TRUE(sentTo(
            change(R"({"id":")" + sequence("p1", 100) + R"(","likeCount":")" + c.likeCount + R"(","hyped":true})"),
            "ui-3"));
        EXPECT_EQ(std::stoull(c.likeCount), post("p1").fields().likeCount());
    }
}

TEST_F(ChannelMarksTest, AnUnhypeClearsTheHypeAndFetchesTheThreeCountsForEveryClient) {
    cache("p1", 100);
    tag("DELETE", "/tag/HYPED/C_p1", 200);
    tag("POST", "/tag/count", 200,
        R"({"READ":[{"count":3}],"COMMENT":[{"count":2},{"count":8}],"HYPED":[{"count":0}]})");
    m_channels->markPostAsHyped("ui-3", Value(R"({"channelUri":"pavpim://channel/ex/C","postId":")" +
                                              sequence("p1", 100) + R"(","hype":false})"));
    waitUntil("counts", [&] { return m_messages.size() == 2; });
    auto const requests = tagged();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("DELETE", requests[0].method);
    EXPECT_EQ(R"({"parentIds":["C","ORV"]})", requests[0].body);
    EXPECT_EQ("", requests[0].query);
    EXPECT_EQ("/tag/count", requests[1].path);
    EXPECT_EQ(R"({"tags":["COMMENT","READ","HYPED"],"ids":["C_p1"]})", requests[1].body);
    EXPECT_TRUE(sentTo(
        change(R"({"id":")" + sequence("p1", 100) + R"(","likeCount":"0","readCount":"3","commentCount":"2"})"), ""));
    EXPECT_EQ(2u, post("p1").fields().commentCount());
    // The asking client learns first that the post is no longer hyped.
    EXPECT_TRUE(sentTo(change(R"({"id":")" + sequence("p1", 100) + R"(","hyped":false})"), "ui-3"));
    EXPECT_FALSE(post("p1").fields().isLiked());
}

TEST_F(ChannelMarksTest, RefusedAndMalformedAnswersChangeNothing) {
    cache("p1", 100);
    struct Case {
        int status;
        std::string body;
        char const* logged;
    };
    Case const cases[] = {
        {500, "", "Can't mark post as hyped/unhyped: Response status="},
        {200, R"({"HYPE":[]})", "Can't parse the response for marking posts as hyped  channelId=C\": Response status="},
        {200, R"({"HYPE":[{"count":-1}]})", "Can't parse the response for marking posts as hyped"},
        {200, "nonsense", "Can't parse the response for marking posts as hyped"},
        {401, "", "Authorization failure from hype server."},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.body + " " + std::to_string(c.status));
        m_server->reset();
        m_log.clear();
        peer().handleHypeToken(std::string("htok"), std::string("hsec"));
        tag("PUT", "/tag/HYPED/C_p1", c.status, c.body);
        m_channels->markPostAsHyped("ui", Value(R"({"channelUri":"pavpim://channel/ex/C","postId":")" +
                                                sequence("p1", 100) + R"(","hype":true})"));
        waitUntil("answer", [&] { return m_log.contains(c.logged); });
    }
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(1u, post("p1").fields().likeCount());
    // The 401 dropped the pair: nothing goes out until a new one arrives.
    EXPECT_FALSE(m_channels->hype().hasToken());
    m_channels->markPostAsHyped(
        "ui", Value(R"({"channelUri":"pavpim://channel/ex/C","postId":")" + sequence("p1", 100) + R"(","hype":true})"));
    EXPECT_TRUE(m_log.contains("Can't mark post as hyped/unhyped for  channelId=\"C\": "));
    // A post id that isn't a sequence, and a channel that isn't stored, send nothing either.
    m_server->reset();
    peer().handleHypeToken(std::string("htok"), std::string("hsec"));
    m_channels->markPostAsHyped("ui", Value(R"({"channelUri":"pavpim://channel/ex/C","postId":"p1","hype":true})"));
    m_channels->markPostAsHyped("ui", Value(R"({"channelUri":"pavpim://channel/ex/Gone","postId":")" +
                                            sequence("p1", 100) + R"(","hype":true})"));
    EXPECT_TRUE(m_log.contains("Unable to mark post as hyped/unhyped; Can't parse sequence =\"p1\""));
    EXPECT_TRUE(m_log.contains("Can't mark posts as hyped/unhyped;  channelId=\"Gone\" does not exist; "));
    EXPECT_TRUE(m_server->journal().empty());
}

}  // namespace
}  // namespace pav::test
