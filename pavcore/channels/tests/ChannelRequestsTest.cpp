// Requests of the channels client as the stand-in receives them, and the answers' way back.
#include "pavcore/channels/tests/ChannelsFixture.h"

#include "crypto/encryptedPin.h"

#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace pav::test {
namespace {

std::string md5(std::string const& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string out;
    char hex[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(hex, sizeof hex, "%02x", digest[i]);
        out += hex;
    }
    return out;
}

std::map<std::string, std::string> digestFields(std::string const& header) {
    std::map<std::string, std::string> fields;
    std::size_t at = header.find(' ') + 1;
    while (at < header.size()) {
        std::size_t eq = header.find('=', at);
        std::string name = header.substr(at, eq - at);
        std::string value;
        at = eq + 1;
        if (header[at] == '"') {
            std::size_t end = header.find('"', at + 1);
            value = header.substr(at + 1, end - at - 1);
            at = end + 1;
        } else {
            std::size_t end = header.find(',', at);
            value = header.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? header.size() : end;
        }
        fields[name] = value;
        while (at < header.size() && (header[at] == ',' || header[at] == ' ')) ++at;
    }
    return fields;
}

// The qop=auth response of RFC 2617.
std::string digestResponse(std::string const& user, std::string const& realm, std::string const& password,
                           std::string const& method, std::string const& uri, std::string const& nonce,
                           std::string const& nc, std::string const& cnonce) {
    return md5(md5(user + ":" + realm + ":" + password) + ":" + nonce + ":" + nc + ":" + cnonce +
               ":auth:" + md5(method + ":" + uri));
}

class ChannelRequestsTest : public ChannelsFixture {};

TEST(DigestOracleTest, MatchesTheRfcExample) {
    EXPECT_EQ("6629fae49393a05397450978507c4ef1",
              digestResponse("Mufasa", "testrealm@host.com", "Circle Of Life", "GET", "/dir/index.html",
                             "dcd98b7102dd2f0e8b11d0f600bfb0c093", "00000001", "0a4f113b"));
}

TEST_F(ChannelRequestsTest, UrlsEncodeCheckedIds) {
    start();
    std::string const prefix = m_server->url("/pavchannels/");
    EXPECT_EQ(prefix + "channels/C-1", peer().channelUrl("C-1"));
    EXPECT_EQ(prefix + "channels/C-1/feeds/", peer().feedUrl("C-1", boost::none));
    EXPECT_EQ(prefix + "channels/C-1/feeds/p.2/", peer().feedUrl("C-1", std::string("p.2")));
    EXPECT_EQ(prefix + "channels/C-1/feeds/p~3/comments", peer().commentsUrl("C-1", "p~3"));
    EXPECT_EQ(prefix + "channels/C-1/subscriptions/asserted", peer().subscriptionUrl("C-1"));
    EXPECT_EQ(prefix + "channelOwners/asserted", peer().ownerUrl(false));
    EXPECT_EQ(prefix + "channelOwners", peer().ownerUrl(true));
    for (char const* bad : {"", ".", "..", "a/b", "a b", "a%2f", "x?y"}) {
        EXPECT_THROW(peer().channelUrl(bad), data::invalid_external_id) << bad;
        EXPECT_THROW(peer().feedUrl("C", std::string(bad)), data::invalid_external_id) << bad;
    }
}

TEST_F(ChannelRequestsTest, GetAndPutCarryTheClientHeadersAndDigestCredentials) {
    start();
    peer().handleChannelsToken(std::string("tok-1"), std::string("sec-1"));
    WebServices::Route route;
    route.path = "/pavchannels/channels/C1";
    route.digest = WebServices::Digest{"Device", "sec-1", "channels", "n0nce"};
    m_server->route(route);
    route.method = "PUT";
    m_server->route(route);
    ASSERT_TRUE(send(peer().channelUrl("C1"), orv::http::Method::GET));
    EXPECT_EQ(200, *m_status);
    ASSERT_TRUE(send(peer().channelUrl("C1"), orv::http::Method::PUT, "{\"a\":1}"));
    EXPECT_EQ(200, *m_status);

    auto journal = m_server->journal();
    ASSERT_EQ(4u, journal.size());  // each: the challenge, then the answer
    std::string const client =
        "device=Model 9, os=os-10.3, pin=0a0b0c0d, app_version=" + m_profile->clientBundle + ", app_name=PAV";
    for (auto const& request : journal) {
        EXPECT_EQ("tok-1", request.header("X-WMID-Token").value_or("?"));
        EXPECT_EQ(client, request.header("X-PAVChannels-Client").value_or("?"));
    }
    auto const& get = journal[1];
    EXPECT_EQ("GET", get.method);
    EXPECT_FALSE(get.header("Content-Type"));
    EXPECT_FALSE(get.header("Expect"));
    auto const& put = journal[3];
    EXPECT_EQ("PUT", put.method);
    EXPECT_EQ("application/json; charset=UTF-8", put.header("Content-Type").value_or("?"));
    EXPECT_FALSE(put.header("Expect"));
    EXPECT_EQ("{\"a\":1}", put.body);
    for (auto const* request : {&get, &put}) {
        auto fields = digestFields(request->header("Authorization").value_or(""));
        EXPECT_EQ("Device", fields["username"]);
        EXPECT_EQ(digestResponse("Device", "channels", "sec-1", request->method, fields["uri"], "n0nce", fields["nc"],
                                 fields["cnonce"]),
                  fields["response"]);
    }
    for (auto const& text : m_log.texts()) {
        EXPECT_EQ(std::string::npos, text.find("tok-1")) << text;
        EXPECT_EQ(std::string::npos, text.find("sec-1")) << text;
    }
}

TEST_F(ChannelRequestsTest, CredentialsNeverFollowARedirectToAnotherHost) {
    start();
    WebServices elsewhere(testCa().certificate(), testCa().key());
    elsewhere.route("GET", "/pavchannels/channels/C1", 200, "{}");
    peer().handleChannelsToken(std::string("tok-1"), std::string("sec-1"));
    WebServices::Route moved;
    moved.path = "/pavchannels/channels/C1";
    moved.status = 302;
    moved.headers = {{"Location", elsewhere.url("/pavchannels/channels/C1")}};
    m_server->route(moved);
    ASSERT_TRUE(send(peer().channelUrl("C1"), orv::http::Method::GET));
    EXPECT_NE(200, *m_status);
    EXPECT_TRUE(elsewhere.journal().empty());
    EXPECT_TRUE(m_log.contains("Refusing redirect to another host for a request with token headers"));
}

TEST_F(ChannelRequestsTest, BeforeTheFirstTokenTheHeaderIsEmptyAndAFetchStarts) {
    start();
    m_server->route("GET", "/pavchannels/channels/C1", 401, "no");
    ASSERT_TRUE(send(peer().channelUrl("C1"), orv::http::Method::GET));
    EXPECT_EQ(401, *m_status);
    auto journal = m_server->journal();
    ASSERT_EQ(1u, journal.size());
    EXPECT_EQ("", journal[0].header("X-WMID-Token").value_or("?"));
    EXPECT_EQ(1u, m_channelsFetches.size());
}

TEST_F(ChannelRequestsTest, TimeOutSizeLimitAndFailedTransfersCompleteWithStatusZero) {
    m_timeoutSeconds = 1;
    m_maxResponseSize = 1000;
    start();
    WebServices::Route stalled;
    stalled.path = "/pavchannels/channels/slow";
    stalled.stallMs = 3000;
    m_server->route(stalled);
    WebServices::Route big;
    big.path = "/pavchannels/channels/big";
    big.bodySize = 1001;
    m_server->route(big);
    WebServices::Route fits = big;
    fits.path = "/pavchannels/channels/fits";
    fits.bodySize = 1000;
    m_server->route(fits);
    ASSERT_TRUE(send(peer().channelUrl("slow"), orv::http::Method::GET));
    EXPECT_EQ(0, *m_status);
    ASSERT_TRUE(send(peer().channelUrl("big"), orv::http::Method::GET));
    EXPECT_EQ(0, *m_status);
    ASSERT_TRUE(send(peer().channelUrl("fits"), orv::http::Method::GET));
    EXPECT_EQ(200, *m_status);
    EXPECT_EQ(1000u, m_body.size());
}

TEST_F(ChannelRequestsTest, CertificateIsCheckedAndAForeignCaRefused) {
    pav::testing::TestCa ca;
    start(&ca);
    m_server->route("GET", "/pavchannels/channels/C1", 200, "{}");
    ASSERT_TRUE(send(peer().channelUrl("C1"), orv::http::Method::GET));
    EXPECT_EQ(200, *m_status);
    m_channels.reset();
    m_profileVazozizur.reset();
    m_multi.reset();
    start(&ca, ca.otherCaDir());
    m_server->route("GET", "/pavchannels/channels/C1", 200, "{}");
    ASSERT_TRUE(send(peer().channelUrl("C1"), orv::http::Method::GET));
    EXPECT_EQ(0, *m_status);
    EXPECT_TRUE(m_server->journal().empty());
}

TEST_F(ChannelRequestsTest, TheStandInAnswersAsScriptedAndJournalsEverything) {
    start();
    WebServices::Route once;
    once.path = "/pavchannels/featuredChannels/";
    once.body = "{not json";
    once.times = 1;
    once.headers = {{"X-Answer", "one"}};
    m_server->route(once);
    std::string const url = m_server->url("/pavchannels/featuredChannels/?page=2&x=%2F");
    ASSERT_TRUE(send(url, orv::http::Method::GET));
    EXPECT_EQ(200, *m_status);
    EXPECT_EQ("{not json", m_body);
    ASSERT_TRUE(send(url, orv::http::Method::POST, "{\"b\":2}"));
    EXPECT_EQ(404, *m_status);
    ASSERT_TRUE(send(url, orv::http::Method::GET));
    EXPECT_EQ(404, *m_status);
    auto journal = m_server->journal();
    ASSERT_EQ(3u, journal.size());
    EXPECT_EQ("/pavchannels/featuredChannels/", journal[0].path);
    EXPECT_EQ("page=2&x=%2F", journal[0].query);
    // Digest credentials: the body waits for the challenge, which an unknown route never sends.
    EXPECT_EQ("POST", journal[1].method);
    m_server->reset();
    EXPECT_TRUE(m_server->journal().empty());
}

TEST_F(ChannelRequestsTest, AnswersAreClassified) {
    start();
    using Answer = ChannelVazozizur::Answer;
    struct Case {
        int status;
        int success;
        Answer::type expected;
    } const cases[] = {{200, 200, Answer::Success}, {201, 201, Answer::Success},     {200, 201, Answer::Failure},
                       {403, 200, Answer::Named},   {409, 200, Answer::Named},       {500, 200, Answer::Failure},
                       {204, 204, Answer::Success}, {401, 200, Answer::Unauthorized}};
    for (auto const& c : cases) {
        m_server->reset();
        m_server->route("GET", "/pavchannels/channels/C", c.status);
        peer().handleChannelsToken(std::string("tok"), std::string("sec"));
        std::size_t const fetches = m_channelsFetches.size();
        boost::optional<Answer::type> got;
        channels::ChannelRequestOptions options(*m_channels, orv::http::Method::GET);
        ASSERT_TRUE(peer().send(
            [&](orv::http::Response& r) {
                got = peer().classify(r, c.success, {403, 409});
            },
            peer().channelUrl("C"), options));
        pav::testing::Script script;
        script.waitFor("answer", [&] { return got.has_value(); });
        ASSERT_EQ("", script.run(m_loop));
        EXPECT_EQ(c.expected, *got) << c.status;
        // Only a 401 drops the pair and asks for a new one.
        EXPECT_EQ(c.status == 401, m_channels->channelsToken().empty()) << c.status;
        EXPECT_EQ(c.status == 401 ? fetches + 1 : fetches, m_channelsFetches.size()) << c.status;
    }
    // A transfer that fails without an answer takes the failure path too.
    std::string const closed = "http://127.0.0.1:1/pavchannels/channels/C";
    boost::optional<Answer::type> got;
    channels::ChannelRequestOptions options(*m_channels, orv::http::Method::GET);
    ASSERT_TRUE(peer().send([&](orv::http::Response& r) { got = peer().classify(r, 200); }, closed, options));
    pav::testing::Script script;
    script.waitFor("answer", [&] { return got.has_value(); });
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_EQ(Answer::Failure, *got);
}

TEST_F(ChannelRequestsTest, AnErrorInOneAnswerEndsOnlyThatHandler) {
    start();
    m_server->route("GET", "/pavchannels/channels/A", 200, "{}");
    m_server->route("GET", "/pavchannels/channels/B", 200, "{}");
    channels::ChannelRequestOptions first(*m_channels, orv::http::Method::GET);
    channels::ChannelRequestOptions second(*m_channels, orv::http::Method::GET);
    int answered = 0;
    ASSERT_TRUE(peer().send(
        [&](orv::http::Response&) {
            ++answered;
            throw data::invalid_external_id("a/b");
        },
        peer().channelUrl("A"), first));
    ASSERT_TRUE(peer().send([&](orv::http::Response&) { ++answered; }, peer().channelUrl("B"), second));
    pav::testing::Script script;
    script.waitFor("both answers", [&] { return answered == 2; });
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_TRUE(m_log.contains("Unhandled error in the answer from url=" + peer().channelUrl("A") +
                               ": pav::data::invalid_external_id: \"a/b\""));
}

TEST_F(ChannelRequestsTest, UploadOptionsCarryThePictureCloudHeadersOnly) {
    start();
    peer().handleChannelsToken(std::string("tok-1"), std::string("sec-1"));
    m_server->route("POST", "/arbor/FlashPutFile", 200, "{}");
    ASSERT_TRUE(sendWith(m_server->url("/arbor/FlashPutFile?filename=a"),
                         peer().uploadOptions("auth-value", std::string("\x89PNG\0", 5))));
    auto journal = m_server->journal();
    ASSERT_EQ(1u, journal.size());
    auto const& r = journal[0];
    EXPECT_EQ("filename=a", r.query);
    EXPECT_EQ("application/octet-stream", r.header("Content-Type").value_or("?"));
    EXPECT_EQ("application/json", r.header("accept").value_or("?"));
    EXPECT_EQ("pavchannels", r.header("X-Veridia-Svc").value_or("?"));
    EXPECT_EQ("auth-value", r.header("X-Veridia-Auth").value_or("?"));
    EXPECT_EQ("Model 9/os-10.3", r.header("User-Agent").value_or("?"));
    EXPECT_FALSE(r.header("X-WMID-Token"));
    EXPECT_FALSE(r.header("Authorization"));
    EXPECT_FALSE(r.body.empty());
}

TEST_F(ChannelRequestsTest, ErrorRepliesAreTheExactJson) {
    start();
    peer().respondWithSubscribeError("c1", std::string("k7"), std::string("C-1"), "AlreadySubscribed");
    peer().respondWithUnsubscribeError("c2", boost::none, boost::none);
    peer().respondWithOwnerProfileError("c3", std::string("k"));
    peer().respondWithCommentError("c4", boost::none, std::string("C-2"), "CommentsNotAllowed");
    peer().respondWithStatisticsError("c5", std::string("k"), std::string("pavpim://channel/ex/C"), "NetworkFailure");
    ASSERT_EQ(5u, m_messages.size());
    EXPECT_EQ(
        "{\"channelSubscribeError\":{\"channelUri\":\"pavpim://channel/ex/C-1\",\"cookie\":\"k7\",\"error\":"
        "\"AlreadySubscribed\"}}",
        m_messages[0].text);
    EXPECT_EQ("c1", m_messages[0].clientId);
    EXPECT_EQ("{\"channelUnsubscribeError\":{\"error\":\"GeneralFailure\"}}", m_messages[1].text);
    EXPECT_EQ("{\"channelOwnerProfileUpdateError\":{\"cookie\":\"k\",\"error\":\"GeneralFailure\"}}",
              m_messages[2].text);
    EXPECT_EQ(
        "{\"postChannelCommentError\":{\"channelUri\":\"pavpim://channel/ex/C-2\",\"error\":\"CommentsNotAllowed\"}}",
        m_messages[3].text);
    EXPECT_EQ(
        "{\"channelStatisticsError\":{\"cookie\":\"k\",\"channelUri\":\"pavpim://channel/ex/C\",\"error\":"
        "\"NetworkFailure\"}}",
        m_messages[4].text);
    EXPECT_TRUE(
        m_log.contains("pav::channels::ChannelVazozizur: Responding with " + m_messages[1].text + " to clientId=c2"));
}

TEST_F(ChannelRequestsTest, ImageFilesAreReadOnlyThroughTheWhitelist) {
    start();
    std::string const allowed = m_dir.file("picture.png");
    {
        FILE* f = std::fopen(allowed.c_str(), "wb");
        std::fwrite("\x89PNG\0data", 1, 9, f);
        std::fclose(f);
    }
    m_open = [&](std::string const& path) {
        if (path != allowed) {
            errno = EACCES;
            return -1;
        }
        return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    };
    std::string image = "stale";
    ASSERT_TRUE(peer().readImageFile(allowed, image));
    EXPECT_EQ(std::string("\x89PNG\0data", 9), image);
    EXPECT_FALSE(peer().readImageFile("/etc/passwd", image));
    EXPECT_TRUE(
        m_log.contains("pav::channels::ChannelVazozizur: Could not open image file=/etc/passwd: Permission denied"));
}

TEST_F(ChannelRequestsTest, RemovedChannelsGoToBothLists) {
    start();
    peer().announceRemovedChannels({"pavpim://channel/ex/A"}, "");
    ASSERT_EQ(2u, m_messages.size());
    EXPECT_NE(std::string::npos, m_messages[0].text.find("\"channel\""));
    EXPECT_NE(std::string::npos, m_messages[1].text.find("\"localChannel\""));
    EXPECT_NE(std::string::npos, m_messages[1].text.find("{\"uri\":\"pavpim://channel/ex/A\"}"));
    m_messages.clear();
    peer().announceRemovedChannels({}, "");
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ChannelRequestsTest, ConstructionSweepsOrphanedChannelDirectories) {
    start();
    long long const kept = insertChannel("KEEP");
    namespace fs = boost::filesystem;
    fs::path const dir(m_config.channelsDataDirectory);
    fs::create_directories(dir / std::to_string(kept));
    fs::create_directories(dir / "999");
    build();
    EXPECT_TRUE(fs::exists(dir / std::to_string(kept)));
    EXPECT_FALSE(fs::exists(dir / "999"));
}

TEST_F(ChannelRequestsTest, AvatarRequestsCarryTheProfileAuthorisation) {
    start();
    // No registration id yet: refused before sending.
    bool called = false;
    EXPECT_FALSE(m_profileVazozizur->requestAvatar("42", [&](bool, std::string const&) { called = true; }));
    EXPECT_TRUE(m_log.contains("Failing avatar request for registrationId=42; No registration id set"));

    std::string const key(16, 'k');
    std::string encrypted;
    ASSERT_TRUE(crypto::encryptPin(key, "regtoken-9", encrypted, true));
    data::Profile::Update update;
    update.registrationId = boost::optional<std::int64_t>(-77);
    update.registrationKey = key;
    update.registrationPassword = encrypted;
    ASSERT_TRUE(m_profile->save(update));

    WebServices::Route avatar;
    avatar.path = "/pavuser/resources/avatar/42";
    avatar.bytes = std::string("\xff\xd8\x00jpeg", 7);
    m_server->route(avatar);
    m_server->route("GET", "/pavuser/resources/avatar/43", 404);
    m_server->route("GET", "/pavuser/resources/avatar/44", 500, "broken");
    std::vector<std::pair<bool, std::string>> results;
    auto collect = [&](bool ok, std::string const& bytes) { results.emplace_back(ok, bytes); };
    for (char const* id : {"42", "43", "44"}) EXPECT_TRUE(m_profileVazozizur->requestAvatar(id, collect));
    for (char const* id : {"4/2", "..", "", "12a"}) EXPECT_FALSE(m_profileVazozizur->requestAvatar(id, collect)) << id;
    pav::testing::Script script;
    script.waitFor("answers", [&] { return results.size() == 3; });
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_TRUE(std::count(results.begin(), results.end(), std::make_pair(true, std::string("\xff\xd8\x00jpeg", 7))));
    EXPECT_TRUE(std::count(results.begin(), results.end(), std::make_pair(true, std::string())));
    EXPECT_TRUE(std::count(results.begin(), results.end(), std::make_pair(false, std::string())));
    auto journal = m_server->journal();
    ASSERT_EQ(3u, journal.size());
    for (auto const& r : journal) {
        EXPECT_EQ("pavprofile:1:-77:regtoken-9", r.header("X-PAV-auth").value_or("?"));
        EXPECT_FALSE(r.header("Authorization"));
        EXPECT_FALSE(r.header("X-WMID-Token"));
    }
    EXPECT_TRUE(m_log.contains("Received failure response when fetching avatar for registrationId=44; broken"));
    for (auto const& text : m_log.texts()) EXPECT_EQ(std::string::npos, text.find("regtoken")) << text;
}

}  // namespace
}  // namespace pav::test
