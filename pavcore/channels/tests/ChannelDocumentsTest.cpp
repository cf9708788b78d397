// The channel, post and comment documents: readers strict and lenient, the bodies as exact text,
// Python's json as a second reader of what is written.
#include "pavcore/channels/tests/ChannelVazozizurTestPeer.h"
#include "pavcore/channels/tests/ChannelsFixture.h"
#include "pavcore/core/data/ChannelComment.h"
#include "runtime/json/parser/exceptions.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace pav::test {
namespace {

using orv::json::parser::Value;

// What Python's json module reads from the text, written back with sorted keys.
std::string python(std::string const& text) {
    TempDir dir;
    std::string const file = dir.file("in.json");
    FILE* f = std::fopen(file.c_str(), "w");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    std::string command =
        "/usr/bin/python3 -c 'import json,sys; v=json.load(open(sys.argv[1])); "
        "print(json.dumps(v, sort_keys=True))' " +
        file;
    FILE* p = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[512];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    ::pclose(p);
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

class ChannelDocumentsTest : public ChannelsFixture {
protected:
    void SetUp() override {
        ChannelsFixture::SetUp();
        start();
    }
    data::Channel::Fields read(std::string const& text, bool lenient, bool* fullResolution = nullptr) {
        Value const value(text);
        data::Channel::Fields fields;
        bool chosen = false;
        peer().readChannel(value.asObject(), lenient, fields, fullResolution ? *fullResolution : chosen);
        return fields;
    }
    static std::string avatar(int x, std::string const& res = "720x") {
        return "\"{\\\"url\\\":\\\"full\\\",\\\"fullRes\\\":{\\\"x\\\":" + std::to_string(x) +
               "},\\\"altRes\\\":[{\\\"res\\\":\\\"360x\\\",\\\"url\\\":\\\"small\\\"},{\\\"res\\\":\\\"" + res +
               "\\\",\\\"url\\\":\\\"mid\\\"}]}\"";
    }
};

TEST_F(ChannelDocumentsTest, StrictAndLenientReaders) {
    std::string const full =
        R"({"id":"C1","location":{"address":"1 Road","city":"Town","country":"NL"},"displayName":"Name",
        "defaultInvitationMsg":"Join","moderationOn":true,"locationLatitude":51.5,"locationLongitude":-0.1,
        "creationTime":18446744073709551615,"lastModifiedTime":7,"subscriberCount":3,"chatEnabled":false,
        "mediaStorageAttrs":{"authHeader":"ah","url":"mu"},"ignored":[1]})";
    auto f = read(full, false);
    EXPECT_EQ("C1", f.externalId().value_or("?"));
    EXPECT_EQ("Town", f.city().value_or("?"));
    EXPECT_EQ("Join", f.defaultInvitationMessage().value_or("?"));
    EXPECT_EQ(true, f.moderationOn().value_or(false));
    EXPECT_EQ(51.5, f.latitude().value_or(0));
    EXPECT_EQ(18446744073709551615ULL, f.creationTime().value_or(0));
    EXPECT_EQ(7u, f.lastModificationTime().value_or(0));
    EXPECT_EQ("ah", f.mediaStorageAuthHeader().value_or("?"));
    EXPECT_FALSE(f.isSet(data::Channel::Fields::DescriptionAttribute));

    // Without "location" in both modes (a channel created without one), keeping the stored location;
    // without media attributes: both, strict logs it.
    auto strict = read(R"({"id":"C2"})", false);
    EXPECT_FALSE(strict.isSet(data::Channel::Fields::CountryAttribute));
    EXPECT_FALSE(strict.isSet(data::Channel::Fields::CityAttribute));
    auto lenient = read(R"({"id":"C2","displayName":null})", true);
    EXPECT_TRUE(lenient.isSet(data::Channel::Fields::DisplayNameAttribute));
    EXPECT_FALSE(lenient.displayName());
    read(R"({"id":"C3","location":{}})", false);
    EXPECT_TRUE(m_log.contains("Can't find mediaStorageAttrs for channelId=\"C3\""));

    // Members of the wrong type make the whole channel unreadable.
    for (char const* bad :
         {R"({"id":"C","location":{},"subscriberCount":"3"})", R"({"id":"C","location":{},"subscriberCount":-1})",
          R"({"id":"C","location":{},"badge":"true"})", R"({"id":"C","location":{"city":5}})",
          R"({"id":"C","location":{},"mediaStorageAttrs":{"authHeader":null,"url":"u"}})",
          R"({"id":"C","location":{},"mediaStorageAttrs":{"url":"u"}})", R"({"id":5,"location":{}})"})
        EXPECT_THROW(read(bad, false), orv::json::parser::exception) << bad;
    // An id that can't name a resource is refused.
    for (char const* bad : {R"({"id":"..","location":{}})", R"({"id":"a/b","location":{}})"})
        EXPECT_THROW(read(bad, false), data::invalid_external_id) << bad;
}

TEST_F(ChannelDocumentsTest, NullClearsAStoredFieldAndAbsenceKeepsIt) {
    long long const id = insertChannel("C1");
    data::Channel::Fields set = read(R"({"id":"C1","location":{},"displayName":"Old","description":"D"})", false);
    ASSERT_TRUE(data::Channel::apply(database(), set));
    data::Channel::Fields cleared = read(R"({"id":"C1","location":{},"displayName":null})", false);
    ASSERT_TRUE(data::Channel::apply(database(), cleared));
    EXPECT_EQ(1, number("select count(*) from Channels where ChannelId = " + std::to_string(id) +
                        " and DisplayName is null and Description = 'D'"));
}

TEST_F(ChannelDocumentsTest, AvatarUrlIsJsonInsideAString) {
    struct Case {
        int x;
        std::string res;
        boost::optional<std::string> url;
        bool full;
    } const cases[] = {{720, "720x", std::string("full"), true},
                       {721, "720x", std::string("mid"), false},
                       {1440, "720xx", boost::none, false},
                       {1440, "a720x", boost::none, false},
                       {-5, "720x", std::string("full"), true}};
    for (auto const& c : cases) {
        bool chosen = !c.full;
        auto f = read(R"({"id":"C","location":{},"avatarUrl":)" + avatar(c.x, c.res) + "}", false, &chosen);
        EXPECT_EQ(c.url, f.imageUrl()) << c.x << c.res;
        EXPECT_EQ(c.url.has_value(), f.isSet(data::Channel::Fields::ImageUrlAttribute));
        EXPECT_EQ(c.full, chosen) << c.x;
    }
    EXPECT_TRUE(m_log.contains("Can't find imageUrl for channelId=\"C\""));
    bool chosen = true;
    auto nullAvatar = read(R"({"id":"C","location":{},"avatarUrl":null})", false, &chosen);
    EXPECT_FALSE(nullAvatar.isSet(data::Channel::Fields::ImageUrlAttribute));
    for (char const* bad : {R"("not json")", "5", R"("{\"fullRes\":{}}")"}) {
        auto f =
            read(std::string(R"({"id":"C","location":{},"displayName":"N","avatarUrl":)") + bad + "}", false, &chosen);
        EXPECT_FALSE(f.isSet(data::Channel::Fields::ImageUrlAttribute)) << bad;
        EXPECT_EQ("N", f.displayName().value_or("?"));
    }
    EXPECT_TRUE(m_log.contains("Can't parse avatar url of channel: channelId=\"C\"; "));
}

TEST_F(ChannelDocumentsTest, BodiesAreExactAndPythonReadsThem) {
    long long const id = insertChannel("");
    exec(
        "update Channels set DisplayName = 'A \"q\" \\ é', Latitude = 0.1, Longitude = 51.5, City = 'X', "
        "ShowMap = 1 where ChannelId = " +
        std::to_string(id));
    std::string body;
    pav::channels::ChannelVazozizurTestPeer::writeCreateBody(data::Channel(database(), static_cast<std::int64_t>(id)),
                                                             body);
    EXPECT_EQ(
        "{\"displayName\":\"A \\\"q\\\" \\\\ é\",\"showMap\":true,\"locationLatitude\":0.10000000000000001,"
        "\"locationLongitude\":51.5,\"location\":{\"country\":null,\"city\":\"X\"}}",
        body);
    EXPECT_EQ(
        "{\"displayName\": \"A \\\"q\\\" \\\\ \\u00e9\", \"location\": {\"city\": \"X\", \"country\": null}, "
        "\"locationLatitude\": 0.1, \"locationLongitude\": 51.5, \"showMap\": true}",
        python(body));

    Value const request(
        R"({"ownerPin":"p","defaultInvitationMessage":"m","badge":false,"location":{"latitude":"0.1","country":"DE"}})");
    body.clear();
    pav::channels::ChannelVazozizurTestPeer::writeUpdateBody(request.asObject(), body);
    EXPECT_EQ("{\"ownerPin\":\"p\",\"defaultInvitationMsg\":\"m\",\"badge\":false,\"location\":{\"country\":\"DE\"}}",
              body);
    Value const both(R"({"location":{"latitude":"0.1","longitude":"-2"}})");
    body.clear();
    pav::channels::ChannelVazozizurTestPeer::writeUpdateBody(both.asObject(), body);
    EXPECT_EQ("{\"locationLatitude\":0.10000000000000001,\"locationLongitude\":-2}", body);
    Value const bad(R"({"location":{"latitude":"0.1x","longitude":"2"}})");
    body.clear();
    EXPECT_THROW(pav::channels::ChannelVazozizurTestPeer::writeUpdateBody(bad.asObject(), body),
                 orv::json::parser::exception);

    body.clear();
    pav::channels::ChannelVazozizurTestPeer::writeImageBody(R"({"url":"u"})", body);
    EXPECT_EQ(R"({"avatarUrl":"{\"url\":\"u\"}"})", body);
    EXPECT_EQ(R"({"avatarUrl": "{\"url\":\"u\"}"})", python(body));
}

TEST_F(ChannelDocumentsTest, ImageUrlLists) {
    auto urls = [](std::string const& text) {
        return pav::channels::ChannelVazozizurTestPeer::imageUrlsFromBlob(text);
    };
    EXPECT_EQ(R"([{"width":720,"height":500,"url":"f"}])",
              urls(R"({"url":"f","fullRes":{"x":720,"y":500},"altRes":[{"res":"720x","url":"m"}]})").value());
    EXPECT_EQ(R"([{"width":1440,"height":900,"url":"f"},{"width":720,"height":450,"url":"m"}])",
              urls(R"({"url":"f","fullRes":{"x":1440,"y":900},"altRes":[{"res":"720x","url":"m"}]})").value());
    EXPECT_EQ(R"([{"width":1000,"height":333,"url":"f"},{"width":720,"height":239,"url":"m"}])",
              urls(R"({"url":"f","fullRes":{"x":1000,"y":333},"altRes":[{"res":"720x","url":"m"}]})").value());
    EXPECT_EQ(R"([{"width":721,"height":1,"url":"f"}])",
              urls(R"({"url":"f","fullRes":{"x":721,"y":1},"altRes":[{"res":"720x ","url":"m"}]})").value());
    EXPECT_FALSE(pav::channels::ChannelVazozizurTestPeer::imageUrlsFromBlob(boost::none));
    EXPECT_THROW(urls(R"({"url":"f","fullRes":{"x":721,"y":1}})"), orv::json::parser::exception);
    EXPECT_THROW(urls(R"({"fullRes":{"x":1,"y":1}})"), orv::json::parser::exception);
}

TEST_F(ChannelDocumentsTest, PostsAreStoredWithDefaultsAndRefusedWithoutContent) {
    insertChannel("C1");
    std::vector<std::unique_ptr<data::ChannelPost>> posts;
    Value const post(
        R"({"id":"p1","channelId":"C1","timePosted":7,"timeUpdated":0,"likeCount":2,"liked":true,
        "image":"{\"url\":\"f\",\"fullRes\":{\"x\":721,\"y\":10}}"})");
    peer().createPostFromJson("C1", post.asObject(), posts, std::string("body"), std::string("T"), boost::none);
    ASSERT_EQ(1u, posts.size());
    auto const& f = posts[0]->fields();
    EXPECT_EQ("00000000000007 p1", f.sequence().substr(1));
    EXPECT_EQ(std::string(14, '0') + "7 p1", f.sequence());
    EXPECT_EQ("body", f.content());
    EXPECT_EQ("T", f.title().value_or("?"));
    EXPECT_EQ(7u, f.timeUpdated());
    EXPECT_EQ(2u, f.likeCount());
    EXPECT_TRUE(f.isLiked());
    EXPECT_FALSE(f.imageUrl());
    EXPECT_TRUE(m_log.contains("Can't parse image urls from imageBlob="));
    EXPECT_TRUE(data::ChannelPost::existsByExternalId(database(), "p1"));

    Value const longTime(R"({"id":"p2","channelId":"C1","content":"c","timePosted":1234567890123456})");
    peer().createPostFromJson("C1", longTime.asObject(), posts, boost::none, boost::none, boost::none);
    EXPECT_EQ("1234567890123456 p2", posts.back()->fields().sequence());

    Value const noContent(R"({"id":"p3","channelId":"C1","timePosted":1})");
    EXPECT_THROW(peer().createPostFromJson("C1", noContent.asObject(), posts, boost::none, boost::none, boost::none),
                 orv::json::parser::exception);
    EXPECT_TRUE(m_log.contains("No content for post {\"id\":\"p3\",\"channelId\":\"C1\",\"timePosted\":1}"));
    EXPECT_FALSE(data::ChannelPost::existsByExternalId(database(), "p3"));
    for (char const* bad : {R"({"id":"p4","channelId":"C1","content":"c","title":null,"timePosted":1})",
                            R"({"id":"p4","channelId":"C1","content":"c","timePosted":"1"})",
                            R"({"id":"p4","content":"c","timePosted":1})"})
        EXPECT_THROW(
            peer().createPostFromJson("C1", Value(bad).asObject(), posts, boost::none, boost::none, boost::none),
            orv::json::parser::exception)
            << bad;
    EXPECT_THROW(peer().createPostFromJson(
                     "C1", Value(R"({"id":"..","channelId":"C1","content":"c","timePosted":1})").asObject(), posts,
                     boost::none, boost::none, boost::none),
                 data::invalid_external_id);
    EXPECT_EQ(2u, posts.size());

    std::string body;
    pav::channels::ChannelVazozizurTestPeer::writePostBody("hi", boost::none, boost::none, body);
    EXPECT_EQ(R"({"content":"hi"})", body);
}

TEST_F(ChannelDocumentsTest, PostUpdatesApplyToStoredPostsOnly) {
    insertChannel("C1");
    std::vector<std::unique_ptr<data::ChannelPost>> posts;
    peer().createPostFromJson("C1", Value(R"({"id":"p1","channelId":"C1","content":"old","timePosted":5})").asObject(),
                              posts, boost::none, boost::none, boost::none);
    std::vector<std::unique_ptr<data::ChannelPost::Fields>> changes;
    peer().updatePostFromJson(
        Value(R"({"id":"p1","channelId":"C1","timePosted":5,"timeUpdated":9,"content":"new","readCount":4})")
            .asObject(),
        changes);
    peer().updatePostFromJson(Value(R"({"id":"zz","channelId":"C1","timePosted":5,"timeUpdated":9})").asObject(),
                              changes);
    ASSERT_EQ(2u, changes.size());
    data::ChannelPost const stored(database(), std::string("p1"));
    EXPECT_EQ("new", stored.fields().content());
    EXPECT_EQ(4u, stored.fields().readCount());
    EXPECT_EQ(9u, stored.fields().timeUpdated());
    EXPECT_THROW(peer().updatePostFromJson(Value(R"({"id":"p1","channelId":"C1","timePosted":5})").asObject(), changes),
                 orv::json::parser::no_such_key);
}

TEST_F(ChannelDocumentsTest, CommentAuthors) {
    data::Profile::Update update;
    update.registrationId = boost::optional<std::int64_t>(500);
    ASSERT_TRUE(m_profile->save(update));
    addUser("600");
    auto own = peer().readComment(
        Value(R"({"id":"c1","content":"x","timePosted":3,"regId":"500","byOwner":true})").asObject());
    EXPECT_EQ(data::Profile::uri.text(), own->userUri()->text());
    EXPECT_TRUE(own->byOwner());
    EXPECT_EQ(3u, own->timeUpdated());
    auto known = peer().readComment(Value(R"({"id":"c2","content":"x","timePosted":3,"regId":"600"})").asObject());
    EXPECT_NE(std::string::npos, known->userUri()->text().find("pavpim://user/"));
    auto unknown = peer().readComment(
        Value(R"({"id":"c3","content":"x","timePosted":3,"timeUpdated":4,"regId":"700"})").asObject());
    EXPECT_EQ(data::Uri(data::Uri::Type::UserRegId, 700LL).text(), unknown->userUri()->text());
    EXPECT_TRUE(m_log.contains("Unable to find registrationId=700; reason: "));
    auto anonymous = peer().readComment(Value(R"({"id":"c4","content":"x","timePosted":3})").asObject());
    EXPECT_FALSE(anonymous->userUri());
    EXPECT_THROW(peer().readComment(Value(R"({"id":"c5","content":"x","timePosted":3,"regId":600})").asObject()),
                 orv::json::parser::exception);
    std::string body;
    m_profile->displayName = "Me";
    peer().writeCommentBody("text", body);
    EXPECT_EQ(R"({"content":"text","displayName":"Me","regId":"500"})", body);
}

}  // namespace
}  // namespace pav::test
