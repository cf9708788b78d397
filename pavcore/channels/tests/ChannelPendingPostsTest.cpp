// Posts the owner writes (pending posts, their pictures, the answers) and the removal of posts and
// pending posts, against the web services' stand-in.
#include "pavcore/channels/tests/ChannelOpsFixture.h"

#include "pavcore/core/core/DirectoryWhitelist.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/os/exceptions.h"
#include "testing/Pictures.h"

#include <boost/filesystem/operations.hpp>

#include <fstream>
#include <functional>

namespace pav::test {
namespace {

namespace fs = boost::filesystem;
using orv::json::parser::Value;

class ChannelPendingPostsTest : public ChannelOpsFixture {
protected:
    ChannelPendingPostsTest() : m_jpeg(pav::testing::encodePicture(pav::testing::makePicture(64, 48), "jpeg")) {
        m_maxImageSize = static_cast<std::uint32_t>(m_jpeg.size());
    }
    void SetUp() override {
        ChannelOpsFixture::SetUp();
        std::string const pictures = m_dir.file("pictures");
        fs::create_directories(pictures);
        allowFilesFrom(pictures);
        m_picture = pictures + "/picture.jpg";
        std::ofstream(m_picture, std::ios::binary) << m_jpeg;
        m_large = pictures + "/large.jpg";
        std::ofstream(m_large, std::ios::binary) << m_jpeg << "x";
        row("O", true, false, 0);
        row("S", false, true, 0);
        exec("update Channels set MediaStorageAuthHeader = 'AUTH', MediaStorageUrl = '" + m_server->url("/cloud") +
             "' where ExternalId = 'O'");
    }
    void add(std::string const& elements) { m_channels->addPendingPosts(Value(elements).asArray()); }
    static std::string failed(std::int64_t id, char const* reason) {
        return R"({"listChange":{"type":"pendingPost","elements":[{"id":")" + std::to_string(id) +
               R"(","failureReason":")" + reason + R"("}]}})";
    }
    static std::string removedPending(std::string const& ids) {
        return R"({"listRemove":{"type":"pendingPost","elements":[)" + ids + "]}}";
    }
    std::size_t pendingCount() {
        std::vector<data::PendingPost> posts;
        EXPECT_TRUE(data::PendingPost::loadAll(database(), posts));
        return posts.size();
    }
    std::string publish() const { return R"({"code":200,"url":"https://x/full.jpg","fullRes":{"x":64,"y":48}})"; }
    void serveUpload(int status) {
        WebServices::Route route;
        route.method = "POST";
        route.path = "/cloud/arbor/FlashPutFile";
        route.status = status;
        route.body = R"({"loginResults":{"result":0,"publishresult":)" + publish() + "}}";
        m_server->route(route);
    }

    std::string m_jpeg;
    std::string m_picture;
    std::string m_large;
};

TEST_F(ChannelPendingPostsTest, APostIsSentAndReplacedByTheRealOne) {
    serve("POST", "/pavchannels/channels/O/feeds/", 201, R"({"id":"n1","channelId":"O","timePosted":500})");
    add(R"([{"channelUri":"pavpim://channel/ex/O","content":"hello"}])");
    ASSERT_EQ(1u, messages(R"({"listAdd":{"type":"pendingPost")").size());
    EXPECT_NE(std::string::npos, m_messages[0].text.find(R"("id":"1","channelUri":"pavpim://channel/ex/O")"));
    waitUntil("posted", [&] { return sent(removedPending(R"({"id":"1"})")); });
    ASSERT_EQ(1u, requests());
    EXPECT_EQ(R"({"content":"hello"})", served()[0].body);
    EXPECT_EQ(0u, pendingCount());
    std::string const s = sequence("n1", 500);
    EXPECT_EQ(1u, messages(R"({"sparseElements":{"type":"channelPost","id":"pavpim://channel/ex/O","minId":")" + s +
                           R"(","maxId":")" + s + "\"}}")
                      .size());
    EXPECT_EQ(1u, messages(R"({"listAdd":{"type":"recentChannelPosts")").size());
    EXPECT_EQ("hello", data::ChannelPost(database(), std::string("n1")).fields().content());
}

TEST_F(ChannelPendingPostsTest, APictureIsUploadedBeforeThePost) {
    serveUpload(200);
    serve("POST", "/pavchannels/channels/O/feeds/", 201, R"({"id":"n2","channelId":"O","timePosted":600})");
    add(R"([{"channelUri":"pavpim://channel/ex/O","content":"c","title":"T","imagePath":")" + m_picture + "\"}]");
    waitUntil("posted", [&] { return sent(removedPending(R"({"id":"1"})")); });
    auto journal = m_server->journal();
    ASSERT_EQ("/cloud/arbor/FlashPutFile", journal[0].path);
    EXPECT_EQ("filename=&transform=pavc_publish_image&PIN=0a0b0c0d&filetype=13", journal[0].query);
    EXPECT_EQ(m_jpeg, journal[0].bytes);
    EXPECT_EQ("AUTH", journal[0].header("X-Veridia-Auth").value_or("?"));
    std::string expected;
    {
        orv::json::Object out(expected);
        out.addString("content", "c");
        out.addString("title", "T");
        out.addString("image", publish());
    }
    ASSERT_EQ(1u, requests());
    EXPECT_EQ(expected, served()[0].body);
    data::ChannelPost const stored(database(), std::string("n2"));
    EXPECT_EQ("T", stored.fields().title().value_or(""));
    // The post keeps the uploaded picture's renditions and shows them to the UI.
    std::string const images = R"([{"width":64,"height":48,"url":"https://x/full.jpg"}])";
    EXPECT_EQ(images, stored.fields().imageUrl().value_or("none"));
    EXPECT_EQ(1u, messages(R"({"listAdd":{"type":"recentChannelPosts")").size());
    EXPECT_NE(std::string::npos,
              messages(R"({"listAdd":{"type":"recentChannelPosts")")[0].find(R"("images":)" + images + ","));
}

TEST_F(ChannelPendingPostsTest, EveryFailingStepNamesItsReason) {
    struct Case {
        std::string element;
        std::function<void()> routes;
        char const* reason;
    };
    auto post = [&](int status) { return [this, status] { serve("POST", "/pavchannels/channels/O/feeds/", status); }; };
    auto none = [] {};
    std::string const o = R"("channelUri":"pavpim://channel/ex/O","content":"c")";
    std::vector<Case> const cases{
        {R"({"channelUri":"pavpim://channel/ex/S","content":"c"})", none, "UnknownChannelId"},
        {R"({"channelUri":"pavpim://channel/ex/N","content":"c"})", none, "UnknownChannelId"},
        {"{" + o + R"(,"imagePath":")" + m_large + "\"}", none, "ImageTooLarge"},
        {"{" + o + R"(,"imagePath":")" + m_dir.file("pictures/missing.jpg") + "\"}", none, "ImageInvalidPath"},
        {"{" + o + R"(,"imagePath":"/etc/passwd"})", none, "ImageInvalidPath"},
        {"{" + o + "}", post(401), "AuthorizationFailure"},
        {"{" + o + "}", post(500), "NetworkFailure"},
        {"{" + o + R"(,"imagePath":")" + m_picture + "\"}", [this] { serveUpload(500); }, "NetworkFailure"},
    };
    std::int64_t id = 0;
    for (Case const& c : cases) {
        m_server->reset();
        peer().handleChannelsToken(std::string("tok"), std::string("sec"));
        c.routes();
        m_messages.clear();
        add("[" + c.element + "]");
        std::string const expected = failed(++id, c.reason);
        waitUntil(c.reason, [&] { return sent(expected); });
        data::PendingPost const stored = data::PendingPost::load(database(), id);
        EXPECT_TRUE(stored.error().is_initialized()) << c.element;
        EXPECT_EQ(std::string(c.reason) == "AuthorizationFailure", m_channels->channelsToken().empty());
    }
    EXPECT_EQ(cases.size(), pendingCount());
}

TEST_F(ChannelPendingPostsTest, AnAnswerThatIsNoPostStillEndsThePendingPost) {
    serve("POST", "/pavchannels/channels/O/feeds/", 201, "[]");
    add(R"([{"channelUri":"pavpim://channel/ex/O"},{"channelUri":"pavpim://user/id/3","content":"c"},
            {"channelUri":"pavpim://channel/ex/O","content":"second"}])");
    EXPECT_TRUE(m_log.contains("Skipping pendingPost that can not be parsed: "));
    EXPECT_TRUE(m_log.contains("Skipping pendingPost: "));
    waitUntil("answered", [&] { return sent(removedPending(R"({"id":"1"})")); });
    EXPECT_EQ(0u, pendingCount());
    EXPECT_TRUE(messages(R"({"sparseElements")").empty());
    EXPECT_TRUE(m_log.contains("Can't process post response; "));
}

// The user deleted the post while it was on its way: the service took it anyway, so it is taken
// back there and never shown.
TEST_F(ChannelPendingPostsTest, APendingPostDeletedOnItsWayIsWithdrawnFromTheService) {
    serve("POST", "/pavchannels/channels/O/feeds/", 201, R"({"id":"n3","channelId":"O","timePosted":700})");
    serve("PUT", "/pavchannels/channels/O/feeds/n3/deleted", 200);
    add(R"([{"channelUri":"pavpim://channel/ex/O","content":"oops"}])");
    m_channels->removePendingPosts(Value(R"([{"id":"1"}])").asArray());
    EXPECT_EQ((std::vector<std::string>{removedPending(R"({"id":"1"})")}), messages(R"({"listRemove")"));
    waitUntil("withdrawn", [&] { return requests() == 2; });
    EXPECT_EQ("/pavchannels/channels/O/feeds/n3/deleted", served()[1].path);
    EXPECT_EQ("PUT", served()[1].method);
    EXPECT_EQ("true", served()[1].body);
    EXPECT_TRUE(messages(R"({"sparseElements")").empty());
    EXPECT_TRUE(messages(R"({"listAdd":{"type":"recentChannelPosts")").empty());
    EXPECT_FALSE(data::ChannelPost::existsByExternalId(database(), "n3"));
    EXPECT_EQ(0u, pendingCount());
}

TEST_F(ChannelPendingPostsTest, RemovingAPostAsksTheServiceAndEmptiesItsPlace) {
    data::ChannelPost(database(), "O", "p1", boost::none, "text", boost::none, 100, 100, 0, 0, 0, false, false, 30);
    std::string const s = sequence("p1", 100);
    auto remove = [&](std::string const& uri, std::string const& postId) {
        m_channels->removePost("ui",
                               Value(R"({"channelUri":")" + uri + R"(","postId":")" + postId + R"(","cookie":"k"})"));
    };
    auto error = [](std::string const& id, std::string const& postId, char const* name) {
        return R"({"channelDeletePostError":{"cookie":"k","channelUri":"pavpim://channel/ex/)" + id +
               R"(","postId":")" + postId + R"(","error":")" + name + R"("}})";
    };
    remove("pavpim://channel/ex/S", s);
    remove("pavpim://channel/ex/N", s);
    remove("pavpim://channel/ex/O", "abc");
    remove("pavpim://channel/ex/O", "000000000000100 ");
    remove("pavpim://user/id/4", s);
    EXPECT_EQ(
        (std::vector<std::string>{error("S", s, "ChannelNotOwned"), error("N", s, "ChannelUnknown"),
                                  error("O", "abc", "PostIdInvalid"), error("O", "000000000000100 ", "PostIdInvalid")}),
        messages(R"({"channelDeletePostError")"));
    EXPECT_EQ(4u, m_messages.size());
    EXPECT_EQ(0u, m_server->journal().size());

    serve("PUT", "/pavchannels/channels/O/feeds/p1/deleted", 500);
    m_messages.clear();
    remove("pavpim://channel/ex/O", s);
    waitUntil("refused", [&] { return !m_messages.empty(); });
    EXPECT_EQ(error("O", s, "NetworkFailure"), m_messages[0].text);

    m_server->reset();
    serve("PUT", "/pavchannels/channels/O/feeds/p1/deleted", 200);
    m_messages.clear();
    remove("pavpim://channel/ex/O", s);
    waitUntil("removed", [&] { return !m_messages.empty(); });
    EXPECT_EQ(R"({"sparseElements":{"type":"channelPost","id":"pavpim://channel/ex/O","cookie":"k","minId":")" + s +
                  R"(","maxId":")" + s + "\"}}",
              m_messages[0].text);
    EXPECT_NE(std::string::npos, m_messages.back().text.find(R"("elements":[])"));
    EXPECT_EQ("true", served()[0].body);
    EXPECT_FALSE(data::ChannelPost::existsByExternalId(database(), "p1"));
}

TEST_F(ChannelPendingPostsTest, PendingPostsAreRemovedByTheirIds) {
    data::PendingPost const first(database(), "O", "a", boost::none, boost::none);
    exec("insert into PendingPosts (PendingPostId, ChannelId, Content, TimeCreated) values (4294967297, 'O', 'b', 1)");
    m_channels->removePendingPosts(
        Value(R"([{"id":"1"},{"id":"x"},{"id":"99"},{"id":"4294967297"},{"id":"+"}])").asArray());
    EXPECT_EQ((std::vector<std::string>{removedPending(R"({"id":"1"},{"id":"4294967297"})")}),
              messages(R"({"listRemove")"));
    EXPECT_TRUE(m_log.contains("Can't cast id to integer pendingPostId=\"x\""));
    EXPECT_TRUE(m_log.contains("Skipping request to remove pendingPostId=\"99\""));
    EXPECT_EQ(0u, pendingCount());
    m_messages.clear();
    m_channels->removePendingPosts(Value(R"([{"id":"1"}])").asArray());
    EXPECT_TRUE(m_messages.empty());
}

}  // namespace
}  // namespace pav::test
