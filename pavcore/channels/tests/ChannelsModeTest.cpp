// The channels client against the web services' stand-in in its channels mode, which answers from
// what the client sent before: the owner's flow of a channel (created with its name and a new id,
// an update with a picture posted and listed, a comment kept and listed, the post removed) reads
// every answer, beside the run's scripted channel, and no request goes unanswered; a channel
// nobody made is not found.
#include "pavcore/channels/tests/ChannelOpsFixture.h"

#include "pavcore/core/data/ChannelPost.h"
#include "runtime/json/parser/Value.h"
#include "testing/Pictures.h"
#include "testing/TestPaths.h"

#include <boost/filesystem/operations.hpp>

#include <fstream>

namespace pav::test {
namespace {

using orv::json::parser::Value;

class ChannelsModeTest : public ChannelOpsFixture {
protected:
    void SetUp() override {
        ChannelOpsFixture::SetUp();
        // The run's own routes, which turn the channels mode on.
        m_server->routesFrom(pav::testing::sourceDir() + "/testing/webservices/phone.routes");
        peer().handleHypeToken(std::string("htok"), std::string("hsec"));
        data::Profile::Update update;
        update.registrationId = boost::optional<std::int64_t>(5);
        update.displayName = std::string("Ann");
        ASSERT_TRUE(m_profile->save(update));
        std::string const pictures = m_dir.file("pictures");
        boost::filesystem::create_directories(pictures);
        allowFilesFrom(pictures);
        m_picture = pictures + "/garden.jpg";
        std::ofstream(m_picture, std::ios::binary)
            << pav::testing::encodePicture(pav::testing::makePicture(64, 48), "jpeg");
    }
    // The answers the stand-in gave 404, one "METHOD path" a line.
    std::string notFound() {
        std::string out;
        for (auto const& request : m_server->journal())
            if (request.status == 404) out += request.method + " " + request.path + "\n";
        return out;
    }
    // The channel the user owns, once created.
    std::string channelId() {
        std::vector<data::Channel> channels;
        EXPECT_TRUE(data::Channel::loadAll(database(), channels));
        for (auto const& channel : channels)
            if (channel.isOwner() && channel.status() == data::Channel::Status::Created)
                return channel.externalId().value_or("");
        return "";
    }
    // The stored post of the channel with that text, or none.
    boost::optional<data::ChannelPost::Fields> post(std::string const& channel, std::string const& content) {
        std::vector<data::ChannelPost> posts;
        data::ChannelPost::loadPage(database(), channel, boost::none, boost::none, false, 10, posts, nullptr);
        for (auto const& stored : posts)
            if (stored.fields().content() == content) return stored.fields();
        return boost::none;
    }
    void postUpdate(std::string const& channel, std::string const& members) {
        m_channels->addPendingPosts(
            Value(R"([{"channelUri":"pavpim://channel/ex/)" + channel + "\"," + members + "}]").asArray());
    }

    std::string m_picture;
};

TEST_F(ChannelsModeTest, AnOwnersChannelUpdateAndCommentAreKeptAndListed) {
    // The run's scripted channel first, its posts kept: the own channel's posts may not take their ids.
    m_channels->subscribe("ui", Value(R"({"channelUri":"pavpim://channel/ex/CAFE01","reason":"channelPIN"})"));
    waitUntil("the scripted channel's posts", [&] {
        return data::ChannelPost::existsByExternalId(database(), "p1") &&
               data::ChannelPost::existsByExternalId(database(), "p2");
    });
    m_channels->createChannels(Value(R"([{"displayName":"Ann's Garden","description":"Notes",)"
                                     R"("location":{"country":"CA","city":"Town"},"commentsEnabled":true}])")
                                   .asArray());
    waitUntil("the channel created", [&] { return !channelId().empty(); });
    std::string const id = channelId();
    std::string const created = std::to_string(data::Channel::Status::Created);
    EXPECT_EQ(rows(), std::vector<std::string>(
                          {id + ":" + created + ":o:-:Ann's Garden", "CAFE01:" + created + ":-:s:Town Bakery"}));
    auto state = m_server->channelState();
    ASSERT_EQ(1u, state.size());
    EXPECT_EQ(id, state[0].id);
    EXPECT_EQ("Ann's Garden", state[0].displayName);
    EXPECT_EQ("Notes", state[0].description);
    EXPECT_EQ(localPin, state[0].owner);

    postUpdate(id, R"("content":"Sown today.")");
    waitUntil("a first update posted", [&] { return post(id, "Sown today.").has_value(); });
    // The picture goes to the channel's media storage first; the post names what it published.
    postUpdate(id, R"("title":"First","content":"Red at last.","imagePath":")" + m_picture + "\"");
    waitUntil("the update with a picture posted", [&] { return post(id, "Red at last.").has_value(); });
    data::ChannelPost::Fields const posted = *post(id, "Red at last.");
    EXPECT_EQ("Red at last.", posted.content());
    EXPECT_EQ("First", posted.title().value_or(""));
    EXPECT_NE(std::string::npos, posted.imageUrl().value_or("").find(R"("width":64,"height":48,"url":")" +
                                                                     m_server->url("/media/" + id + "/file/")))
        << posted.imageUrl();
    state = m_server->channelState();
    ASSERT_EQ(2u, state[0].posts.size());
    EXPECT_EQ("Red at last.", state[0].posts[1].content);

    m_channels->addComment("ui", Value(R"({"channelUri":"pavpim://channel/ex/)" + id + R"(","postId":")" +
                                       posted.sequence() + R"(","content":"Lovely","cookie":"k"})"));
    // The answer, then the post's counts from the promoted-content service, the comment among them.
    waitUntil("the comment answered and counted", [&] {
        auto const counted = post(id, "Red at last.");
        return !messages(R"({"sparseElements":{"type":"channelPostComment")").empty() && counted &&
               counted->commentCount() == 1;
    });
    m_messages.clear();
    m_channels->requestComments("ui", Value(R"({"type":"channelPostComment","id":"pavpim://channel/ex/)" + id + " " +
                                            posted.externalId() + R"(","cookie":"p"})"));
    waitUntil("the comments listed", [&] {
        std::string all;
        for (auto const& message : m_messages) all += message.text;
        return all.find(R"("content":"Lovely","displayName":"Ann")") != std::string::npos;
    });
    EXPECT_EQ(std::vector<std::string>{"Lovely"}, m_server->channelState()[0].posts[1].comments);

    // A refresh lists the update again, its comment counted; its removal empties the feed.
    exec("delete from ChannelPosts where ExternalId = '" + posted.externalId() + "'");
    m_channels->refresh(Value(R"({"channelUri":"pavpim://channel/ex/)" + id + R"("})"), true);
    waitUntil("the feed refreshed", [&] {
        auto const listed = post(id, "Red at last.");
        return listed && listed->commentCount() == 1;
    });
    m_channels->removePost("ui", Value(R"({"channelUri":"pavpim://channel/ex/)" + id + R"(","postId":")" +
                                       posted.sequence() + R"(","cookie":"r"})"));
    waitUntil("the update removed", [&] { return !post(id, "Red at last."); });
    state = m_server->channelState();
    ASSERT_EQ(1u, state[0].posts.size());
    EXPECT_EQ("Sown today.", state[0].posts[0].content);
    EXPECT_EQ("", notFound());
}

TEST_F(ChannelsModeTest, AChannelNobodyMadeIsNotFound) {
    m_channels->subscribe("ui", Value(R"({"channelUri":"pavpim://channel/ex/NOSUCH","reason":"channelPIN"})"));
    waitUntil("the refusal", [&] { return !messages(R"({"channelSubscribeError")").empty(); });
    EXPECT_EQ("PUT /pavchannels/channels/NOSUCH/subscriptions/asserted\n", notFound());
    EXPECT_EQ(std::vector<std::string>(), rows());
}

}  // namespace
}  // namespace pav::test
