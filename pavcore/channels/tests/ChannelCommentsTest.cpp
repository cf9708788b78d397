// A post's comments: pages from the service and new comments, against the web services' stand-in.
#include "pavcore/channels/tests/ChannelOpsFixture.h"

#include "runtime/json/parser/Value.h"

namespace pav::test {
namespace {

using orv::json::parser::Value;

class ChannelCommentsTest : public ChannelOpsFixture {
protected:
    void SetUp() override {
        ChannelOpsFixture::SetUp();
        row("C", false, true, 0);
        row("O", true, false, 0);
    }
    void registered() {
        data::Profile::Update update;
        update.registrationId = boost::optional<std::int64_t>(5);
        update.displayName = std::string("Me");
        ASSERT_TRUE(m_profile->save(update));
    }
    void page(std::string const& listId, std::string const& members = "") {
        m_channels->requestComments(
            "ui", Value(R"({"type":"channelPostComment","id":")" + listId + R"(","cookie":"k")" + members + "}"));
    }
    void comment(std::string const& channel, std::string const& postId) {
        m_channels->addComment("ui", Value(R"({"channelUri":"pavpim://channel/ex/)" + channel + R"(","postId":")" +
                                           postId + R"(","content":"nice","cookie":"k"})"));
    }
    static std::string sparseError(std::string const& listId, char const* error) {
        return R"({"sparseElements":{"type":"channelPostComment","id":")" + listId + R"(","cookie":"k",)" +
               R"("temporaryError":")" + error + R"("}})";
    }
    static std::string commentError(std::string const& channel, char const* error) {
        return R"({"postChannelCommentError":{"channelUri":"pavpim://channel/ex/)" + channel +
               R"(","cookie":"k","error":")" + error + R"("}})";
    }
};

TEST_F(ChannelCommentsTest, InvalidListIdsAreRefusedWithoutARequest) {
    for (std::string id : {"pavpim://channel/ex/C", "pavpim://channel/ex/C p1 x", "ab", "a b", "pavpim://user/id/1 p1",
                           "pavpim://channel/ex/C ../x", " pavpim://channel/ex/C"}) {
        m_messages.clear();
        page(id);
        ASSERT_EQ(1u, m_messages.size()) << id;
        EXPECT_EQ(sparseError(id, "GeneralFailure"), m_messages[0].text);
    }
    EXPECT_EQ(0u, m_server->journal().size());
}

TEST_F(ChannelCommentsTest, APageDropsBadCommentsAndResolvesAuthors) {
    registered();
    long long const known = addUser("7");
    serve("GET", "/pavchannels/channels/C/feeds/p1/comments", 200,
          R"([{"id":"c1","content":"mine","timePosted":30,"regId":"5","byOwner":true},)"
          R"({"id":"c2","timePosted":10,"displayName":"broken"},)"
          R"({"id":"c3","content":"known","timePosted":20,"regId":"7","displayName":"Kim"},)"
          R"({"id":"c4","content":"stranger","timePosted":40,"regId":"99","timeUpdated":41},)"
          R"({"id":"c5","content":"number","timePosted":50,"regId":8}])");
    std::string const listId = "pavpim://channel/ex/C p1";
    page(listId, R"(,"limit":10)");
    waitUntil("answer", [&] { return m_messages.size() >= 2; });
    ASSERT_EQ(1u, requests());
    EXPECT_EQ("limit=10&includeStats=true&reverse=true", served()[0].query);
    EXPECT_EQ(
        R"({"sparseElements":{"type":"channelPostComment","id":"pavpim://channel/ex/C p1","cookie":"k","minId":")" +
            sequence("c3", 20) + R"(","maxId":")" + sequence("c4", 40) + "\"}}",
        m_messages[0].text);
    std::string const& elements = m_messages[1].text;
    EXPECT_NE(std::string::npos, elements.find(R"("externalId":"c1","content":"mine","displayName":"",)"
                                               R"("userUri":"pavpim://user/id/0","byOwner":true)"));
    EXPECT_NE(std::string::npos,
              elements.find(R"("displayName":"Kim","userUri":"pavpim://user/id/)" + std::to_string(known) + "\""));
    EXPECT_NE(std::string::npos, elements.find(R"("userUri":"pavpim://user/regid/99","byOwner":false,)"
                                               R"("timePosted":"40","timeUpdated":"41")"));
    EXPECT_EQ(std::string::npos, elements.find("\"c2\""));
    EXPECT_EQ(std::string::npos, elements.find("\"c5\""));
    EXPECT_TRUE(m_log.contains("Can't parse comment: "));
    EXPECT_TRUE(m_log.contains("\"displayName\":\"broken\""));
}

TEST_F(ChannelCommentsTest, FailedPagesAreAnsweredWithErrors) {
    std::string const listId = "pavpim://channel/ex/C p1";
    struct Case {
        int status;
        char const* body;
        char const* answer;
    };
    for (Case c : {Case{200, "[]", "}}"}, Case{500, "", R"(,"temporaryError":"GeneralFailure"}})"},
                   Case{401, "", R"(,"temporaryError":"AuthorizationFailure"}})"},
                   Case{200, "[1]", R"(,"temporaryError":"GeneralFailure"}})"}}) {
        m_server->reset();
        peer().handleChannelsToken(std::string("tok"), std::string("sec"));
        serve("GET", "/pavchannels/channels/C/feeds/p1/comments", c.status, c.body);
        m_messages.clear();
        page(listId, R"(,"maxId":")" + sequence("c9", 90) + "\"");
        waitUntil("answer", [&] { return !m_messages.empty(); });
        // An empty page of older comments carries no range.
        EXPECT_EQ(R"({"sparseElements":{"type":"channelPostComment","id":"pavpim://channel/ex/C p1","cookie":"k")" +
                      std::string(c.answer),
                  m_messages[0].text)
            << c.status << c.body;
        EXPECT_EQ("limit=30&includeStats=true&to=90&toCommentId=c9&reverse=true", served()[0].query);
        EXPECT_EQ(c.status == 401, m_channels->channelsToken().empty());
    }
}

TEST_F(ChannelCommentsTest, ANewCommentIsAnsweredAsTheServiceMadeIt) {
    std::string const postId = sequence("p1", 100);
    // Not registered yet: refused before anything is sent.
    comment("O", postId);
    EXPECT_EQ((std::vector<std::string>{commentError("O", "GeneralFailure")}), messages("{"));
    registered();
    m_messages.clear();
    comment("N", postId);
    comment("O", "abc");
    comment("O", "000000000000100 a/b");
    m_channels->addComment("ui", Value(R"({"channelUri":"pavpim://user/id/1","postId":"x","content":"c"})"));
    EXPECT_EQ((std::vector<std::string>{commentError("N", "ChannelUnknown"), commentError("O", "PostIdInvalid")}),
              messages("{"));
    EXPECT_EQ(0u, m_server->journal().size());

    serve("POST", "/pavchannels/channels/O/feeds/p1/comments", 201, R"({"id":"k1","feedId":"p1","timePosted":700})");
    m_messages.clear();
    comment("O", postId);
    waitUntil("answer", [&] { return m_messages.size() >= 2; });
    ASSERT_EQ(1u, requests());
    EXPECT_EQ(R"({"content":"nice","displayName":"Me","regId":"5"})", served()[0].body);
    std::string const s = sequence("k1", 700);
    EXPECT_EQ(
        R"({"sparseElements":{"type":"channelPostComment","id":"pavpim://channel/ex/O p1","cookie":"k","minId":")" + s +
            R"(","maxId":")" + s + "\"}}",
        m_messages[0].text);
    EXPECT_NE(std::string::npos,
              m_messages[1].text.find(R"({"id":")" + s +
                                      R"(","externalId":"k1","content":"nice","displayName":"Me",)"
                                      R"("userUri":"pavpim://user/id/0","byOwner":true,"timePosted":"700",)"
                                      R"("timeUpdated":"700"})"));
    for (auto const& m : m_messages) EXPECT_EQ("ui", m.clientId);

    m_server->reset();
    serve("POST", "/pavchannels/channels/C/feeds/p1/comments", 403);
    m_messages.clear();
    comment("C", postId);
    waitUntil("refused", [&] { return !m_messages.empty(); });
    EXPECT_EQ(commentError("C", "CommentsNotAllowed"), m_messages[0].text);
}

}  // namespace
}  // namespace pav::test
