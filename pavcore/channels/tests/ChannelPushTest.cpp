// Push messages about channels: each kind with what it stores and tells the UI, the new-post and
// pushed-channel marks, and one push through zeld's push agent and the navigator client.
#include "pavcore/channels/tests/ChannelOpsFixture.h"

#include "platform/zeld/testing/ZeldProcess.h"
#include "platform/zeld/tests/RawPeer.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/navigator/NavigatorClient.h"
#include "runtime/navigator/PushMessage.h"

#include <fcntl.h>

namespace pav::test {
namespace {

using orv::json::parser::Value;

std::string feed(std::string const& members) { return R"({"Feed":{"channelId":"C",)" + members + "}}"; }

class ChannelPushTest : public ChannelOpsFixture {
protected:
    void SetUp() override {
        ChannelOpsFixture::SetUp();
        row("C", false, true, 0);
    }
    void push(std::string const& payload, std::string const& id = "p-1") {
        std::map<std::string, std::string> const headers;
        m_channels->handlePush(orv::navigator::PushMessage{id, headers,
                                                           reinterpret_cast<unsigned char const*>(payload.data()),
                                                           static_cast<std::int32_t>(payload.size())});
    }
    std::size_t count(std::string const& text) {
        std::size_t n = 0;
        for (auto const& m : m_messages) n += m.text == text;
        return n;
    }
    static std::string hasNewPost() {
        return R"({"listChange":{"type":"channel","elements":[{"uri":"pavpim://channel/ex/C","hasNewPost":true}]}})";
    }
    static std::string update(bool value) {
        return R"({"listChange":{"type":"global","elements":[{"name":"hasNewChannelUpdate","value":)" +
               std::string(value ? "true" : "false") + "}]}}";
    }
    static std::string sparse(std::string const& sequence) {
        return R"({"sparseElements":{"type":"channelPost","id":"pavpim://channel/ex/C","minId":")" + sequence +
               R"(","maxId":")" + sequence + "\"}}";
    }
};

TEST_F(ChannelPushTest, ANewPostIsStoredAnnouncedAndMarked) {
    push(feed(R"("id":"p1","content":"hello","timePosted":100,"timeUpdated":100,"deleted":false)"));
    EXPECT_EQ("hello", data::ChannelPost(database(), std::string("p1")).fields().content());
    EXPECT_EQ(1u, count(sparse(sequence("p1", 100))));
    EXPECT_EQ(1u, messages(R"({"listAdd":{"type":"recentChannelPosts")").size());
    EXPECT_EQ(1u, count(hasNewPost()));
    EXPECT_EQ(1u, count(update(true)));
    EXPECT_TRUE(data::Channel(database(), std::string("C")).hasNewPost());
    EXPECT_TRUE(m_profile->hasNewChannelPost);
    // The same post again replaces the stored one and is announced again; it is not newer.
    push(feed(R"("id":"p1","content":"again","timePosted":100)"));
    EXPECT_EQ("again", data::ChannelPost(database(), std::string("p1")).fields().content());
    EXPECT_EQ(2u, count(sparse(sequence("p1", 100))));
    EXPECT_EQ(1u, count(hasNewPost()));
    // An older post is stored without a mark; a newer one marks again.
    push(feed(R"("id":"p0","content":"old","timePosted":50)"));
    EXPECT_EQ(1u, count(hasNewPost()));
    push(feed(R"("id":"p2","content":"new","timePosted":200)"));
    EXPECT_EQ(2u, count(hasNewPost()));
    EXPECT_TRUE(m_server->journal().empty());
}

TEST_F(ChannelPushTest, OnlyALaterUpdateTimeMakesAnUpdate) {
    data::ChannelPost(database(), "C", "p1", boost::none, "first", boost::none, 100, 100, 0, 0, 0, false, false, 30);
    push(feed(R"("id":"p1","content":"changed","timePosted":100,"timeUpdated":150,"likeCount":4)"));
    auto const stored = data::ChannelPost(database(), std::string("p1")).fields();
    EXPECT_EQ("changed", stored.content());
    EXPECT_EQ(150u, stored.timeUpdated());
    EXPECT_EQ(4u, stored.likeCount());
    std::string const element =
        R"({"id":")" + sequence("p1", 100) + R"(","content":"changed","timeUpdated":"150","likeCount":"4"})";
    EXPECT_EQ(1u, count(R"({"sparseChange":{"type":"channelPost","id":"pavpim://channel/ex/C","elements":[)" + element +
                        "]}}"));
    EXPECT_EQ(1u, count(R"({"listChange":{"type":"recentChannelPosts","elements":[)" + element + "]}}"));
    EXPECT_EQ(0u, count(hasNewPost()));
    // An update of a channel that isn't stored changes nothing.
    push(R"({"Feed":{"channelId":"Gone","id":"p1","content":"x","timePosted":100,"timeUpdated":300}})");
    EXPECT_TRUE(m_log.contains("Can't process push request for updated post with channelId=\"Gone\": "));
    EXPECT_EQ("changed", data::ChannelPost(database(), std::string("p1")).fields().content());
}

TEST_F(ChannelPushTest, ADeletedPostIsRemovedAndEveryListTold) {
    data::ChannelPost(database(), "C", "p1", boost::none, "first", boost::none, 100, 100, 0, 0, 0, false, false, 30);
    push(feed(R"("id":"p1","timePosted":100,"timeUpdated":400,"deleted":true)"));
    EXPECT_FALSE(data::ChannelPost::existsByExternalId(database(), "p1"));
    std::string const s = sequence("p1", 100);
    EXPECT_EQ(1u, count(sparse(s)));
    EXPECT_EQ(1u, count(R"({"listRemove":{"type":"recentChannelPosts","elements":[{"id":")" + s + "\"}]}}"));
    // Never stored: only the empty page for its sequence.
    m_messages.clear();
    push(feed(R"("id":"p9","timePosted":900,"deleted":true)"));
    EXPECT_EQ(1u, count(sparse(sequence("p9", 900))));
    EXPECT_TRUE(messages(R"({"listRemove")").empty());
}

// A page asked for before a post's deletion was pushed still holds the post when it comes: the post
// stays deleted, in the store and on the UI's lists; the page's other posts are stored.
TEST_F(ChannelPushTest, APageFetchedBeforeADeletionDoesNotBringThePostBack) {
    data::ChannelPost(database(), "C", "p1", boost::none, "first", boost::none, 100, 100, 0, 0, 0, false, false, 30);
    serve("GET", "/pavchannels/channels/C/feeds", 200,
          R"([{"id":"p2","channelId":"C","content":"second","timePosted":200},)"
          R"({"id":"p1","channelId":"C","content":"first","timePosted":100}])",
          300);
    peer().refreshPosts("C", true);
    push(feed(R"("id":"p1","timePosted":100,"timeUpdated":400,"deleted":true)"));
    m_messages.clear();
    waitUntil("the page came", [&] { return m_channels->runningRefreshes() == 0; });
    EXPECT_FALSE(data::ChannelPost::existsByExternalId(database(), "p1"));
    EXPECT_TRUE(data::ChannelPost::existsByExternalId(database(), "p2"));
    for (auto const& m : m_messages) EXPECT_EQ(std::string::npos, m.text.find("\"first\"")) << m.text;
}

TEST_F(ChannelPushTest, BadAndUnknownPushesOnlyLog) {
    struct Case {
        std::string payload;
        std::string logged;
    };
    Case const cases[] = {
        {"{}", "Ignoring push message id=p-1 with empty JSON: {}"},
        {"", "Can't parse push message id=p-1 as JSON: "},
        {"[1]", "Can't parse push message id=p-1 as JSON: "},
        {R"({"Other":{},"Feed":{}})", "Ignoring push message id=p-1 with unknown name=\"Other\""},
        {feed(R"("id":"p1","content":"x")"), "Can't parse push message id=p-1 as JSON: "},
        {feed(R"("id":"p1","content":"x","timePosted":"1")"), "Can't parse push message id=p-1 as JSON: "},
        {R"({"Feed":{"channelId":"Gone","id":"p1","content":"x","timePosted":1}})",
         "Can't process push request for new post with channelId=\"Gone\"; channel no longer in database."},
        {R"({"Feed":{"channelId":"../C","id":"p1","content":"x","timePosted":1}})",
         "Can't process push request for new post with channelId=\"../C\": "},
        {feed(R"("id":"a/b","content":"x","timePosted":1)"),
         "Can't process push request for new post with channelId=\"C\": "},
        {feed(R"("id":"../p","timePosted":1,"deleted":true)"),
         "Can't process push request for deleted post with channelId=\"C\": "},
        {R"({"ChannelRecommendation":{"channel":{"id":"R1"}}})",
         "Receive channel recommendations for channelId=R1, autoSubscribed = false; ignoring it"},
        {R"({"ChannelRecommendation":{"autoSubscribe":false,"channel":{"id":"R1"}}})",
         "Receive channel recommendations for channelId=R1, autoSubscribed = false; ignoring it"},
        {R"({"ChannelRecommendation":{"autoSubscribe":true,"channel":{"id":"../R"}}})",
         "Ignoring channel recommendation with invalid channelId=\"../R\""},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.payload);
        m_log.clear();
        push(c.payload);
        EXPECT_TRUE(m_log.contains(c.logged));
    }
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(m_server->journal().empty());
    EXPECT_EQ((std::vector<std::string>{"C:0:-:s:"}), rows());
}

TEST_F(ChannelPushTest, AChannelUpdateIsRecorded) {
    push(R"({"Channel":{"id":"C","displayName":"Renamed","description":"D"}})");
    data::Channel const stored(database(), std::string("C"));
    EXPECT_EQ("Renamed", stored.displayName().value_or(""));
    EXPECT_EQ("D", stored.description().value_or(""));
    // Every client is sent the channel as it is stored now.
    bool shown = false;
    for (auto const& m : m_messages)
        shown = shown || (m.clientId.empty() && m.text.find(R"("displayName":"Renamed")") != std::string::npos);
    EXPECT_TRUE(shown);
    EXPECT_EQ(1u, messages(R"({"listElements":{"type":"channel")").size());
}

TEST_F(ChannelPushTest, ARecommendationWithAutoSubscribeFollowsAndIsAcknowledged) {
    serve("PUT", "/pavchannels/channels/R1/subscriptions/asserted", 200);
    serve("GET", "/pavchannels/channels/R1", 200, document("R1", "Pushed"));
    push(R"({"ChannelRecommendation":{"autoSubscribe":true,"channel":{"id":"R1","displayName":"x"}}})");
    waitUntil("details", [&] { return requests() == 2 && !m_channels->channelListChanging(); });
    auto const put = served()[0];
    EXPECT_EQ("PUT", put.method);
    EXPECT_EQ(R"({"devices":[{"pin":"0a0b0c0d"}],"joinMethod":"pushedChannel"})", put.body);
    EXPECT_TRUE(data::Channel(database(), std::string("R1")).isNewPushedChannel());
    EXPECT_TRUE(m_profile->hasNewPushedChannel);
    EXPECT_EQ(1u, count(update(true)));
    // The user acknowledges it: the mark and then the profile flag go.
    m_messages.clear();
    m_channels->markAsAcknowledged("ui", Value(R"({"channelUri":"pavpim://channel/ex/R1"})"));
    EXPECT_FALSE(data::Channel(database(), std::string("R1")).isNewPushedChannel());
    EXPECT_FALSE(m_profile->hasNewPushedChannel);
    EXPECT_EQ(1u, count(R"({"listChange":{"type":"channel","elements":[{"uri":"pavpim://channel/ex/R1",)"
                        R"("isNewPushedChannel":false}]}})"));
    EXPECT_EQ(1u, count(update(false)));
    // Invalid URIs are logged only.
    m_messages.clear();
    m_channels->markAsAcknowledged("ui", Value(R"({"channelUri":"pavpim://channel/id/3"})"));
    EXPECT_TRUE(m_log.contains("Can't acknowledge pushed channel with invalid URI: "));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ChannelPushTest, AcknowledgingKeepsTheFlagWhileAnotherPushedChannelIsNew) {
    row("P1", false, true, 0);
    row("P2", false, true, 0);
    exec("update Channels set IsNewPushedChannel = 1 where ExternalId in ('P1', 'P2')");
    data::Profile::EventFlags flags;
    flags.hasNewPushedChannel = true;
    ASSERT_TRUE(m_profile->updateEventFlags(flags));
    m_channels->markAsAcknowledged("ui", Value(R"({"channelUri":"pavpim://channel/ex/P1"})"));
    EXPECT_TRUE(m_profile->hasNewPushedChannel);
    EXPECT_TRUE(messages(R"({"listChange":{"type":"global")").empty());
    m_channels->markAsAcknowledged("ui", Value(R"({"channelUri":"pavpim://channel/ex/Gone"})"));
    EXPECT_TRUE(m_log.contains("Can't update isNewPushedChannel flag to false for  channelId=\"Gone\""));
}

// The whole road: zeld's push agent hands the pushed content to the navigator object, the navigator
// client decodes it and calls the handler registered for the push application's id.
TEST_F(ChannelPushTest, APushReachesTheClientThroughTheNavigator) {
    pav::testing::ZeldProcess zeld;
    orv::navigator::NavigatorClient navigator(
        m_loop, [](std::string const&) {}, orv::pps::Path("/pps/services/navigator/control"));
    navigator.registerPush("app-7", [this](orv::navigator::PushMessage const& m) { m_channels->handlePush(m); });
    navigator.connect();
    auto agent = [](std::string const& id, std::string const& service, std::string const& data) {
        std::string dat;
        {
            orv::json::Object out(dat);
            out.addString("id", id);
            {
                orv::json::Object headers = out.beginObject("headers");
                headers.addString("X-ORV-PUSH-SERVICE-ID", service);
            }
            out.addString("data", data);
        }
        pav::testing::RawPeer writer("/pps/services/push/agent", O_WRONLY);
        ASSERT_TRUE(writer.ok());
        ASSERT_TRUE(writer.write("msg::push\ndat:json:" + dat + "\n"));
    };
    agent("n-0", "other-app", feed(R"("id":"x0","content":"not ours","timePosted":50)"));
    agent("n-1", "app-7", feed(R"("id":"p1","content":"pushed","timePosted":100)"));
    agent("n-2", "app-7", "{}");
    agent("n-3", "app-7", R"({"Feed":{"channelId":"C","id":"p1","timePosted":100,"deleted":true}})");
    waitUntil("the deletion", [&] {
        return m_log.contains("Ignoring push message id=n-2 with empty JSON: {}") &&
               count(R"({"listRemove":{"type":"recentChannelPosts","elements":[{"id":")" + sequence("p1", 100) +
                     "\"}]}}") == 1;
    });
    // The new post's page and the deleted post's empty page.
    EXPECT_EQ(2u, count(sparse(sequence("p1", 100))));
    EXPECT_EQ(1u, count(hasNewPost()));
    EXPECT_FALSE(data::ChannelPost::existsByExternalId(database(), "p1"));
    EXPECT_FALSE(data::ChannelPost::existsByExternalId(database(), "x0"));
    EXPECT_TRUE(m_log.contains("Ignoring push message id=n-0 for unregistered serviceId=other-app"));
}

}  // namespace
}  // namespace pav::test
