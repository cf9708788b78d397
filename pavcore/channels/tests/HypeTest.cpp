// The promoted-content client against the web services' stand-in and its "WMIDDigest" challenge:
// the first request, the one repeated request with the digest, and what reaches the completion.
#include "pavcore/channels/Hype.h"
#include "pavcore/channels/tests/ChannelsFixture.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace pav::test {
namespace {

using channels::Hype;
using orv::http::Method;

// The digest as Python's hashlib computes it: the oracle of the client's MD5 steps.
std::string pythonDigest(std::string const& realm, std::string const& nonce, std::string const& shared,
                         std::string const& secret, std::string const& method, std::string const& path) {
    std::string const script =
        "import hashlib,sys\n"
        "m=lambda t: hashlib.md5(t.encode()).hexdigest()\n"
        "r,n,s,x,meth,p=sys.argv[1:]\n"
        "print(m(m(\"pav:\"+r+\":\"+s+\":\"+x)+\":\"+n+\":\"+m(meth+\":\"+p)))\n";
    // Single-quoted for the shell; none of the texts holds a quote.
    std::string command = "/usr/bin/python3 -c '" + script + "'";
    for (auto const* arg : {&realm, &nonce, &shared, &secret, &method, &path}) command += " '" + *arg + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), &::pclose);
    std::string out;
    char buffer[128];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

class HypeTest : public ChannelsFixture {
protected:
    void SetUp() override {
        ChannelsFixture::SetUp();
        start();
        m_hype = std::make_unique<Hype>(*m_multi, boost::posix_time::seconds(30), 524288, m_server->url(""), true,
                                        "Model 9", *m_profile, m_shared);
        m_hype->setToken("tok-1", "sec-1");
    }
    void TearDown() override {
        m_hype.reset();
        ChannelsFixture::TearDown();
    }
    WebServices::WmidDigest challenge() const {
        return WebServices::WmidDigest{"hype realm", "n0nce-7", "opaq-3", m_shared, "sec-1", "tok-1", ""};
    }
    void serveTag(std::string const& method, std::string const& path, WebServices::WmidDigest const& digest,
                  int status = 200, std::string const& body = R"({"HYPE":[{"count":4}]})") {
        WebServices::Route route;
        route.method = method;
        route.path = path;
        route.status = status;
        route.body = body;
        route.wmidDigest = digest;
        m_server->route(route);
    }
    // Sends one request and waits for its one answer; the status, or -1 when nothing was started.
    int send(std::string const& path, Method::type method, boost::optional<std::string> const& body = boost::none,
             boost::optional<std::string> const& query = boost::none) {
        m_answers = 0;
        if (!m_hype->sendRequest(
                [this](orv::http::Response& r) {
                    ++m_answers;
                    m_answerStatus = r.status();
                    m_answerBody = r.body();
                },
                path, method, body, query))
            return -1;
        pav::testing::Script script;
        script.waitFor("answer", [this] { return m_answers > 0; });
        EXPECT_EQ("", script.run(m_loop));
        EXPECT_EQ(1, m_answers);
        return m_answerStatus;
    }
    std::string clientHeader() const {
        return "device=Model 9, os=os-10.3, pin=0a0b0c0d, app_version=" + m_profile->clientBundle;
    }

    std::string m_shared = "c2hhcmVkIHNlY3JldCBvZiB0aGUgdGVzdCwgMzIgYnk=";
    std::unique_ptr<Hype> m_hype;
    int m_answers = 0;
    int m_answerStatus = 0;
    std::string m_answerBody;
};

TEST_F(HypeTest, AChallengeIsAnsweredWithTheDigestOnce) {
    serveTag("PUT", "/tag/HYPED/C_p1", challenge());
    EXPECT_EQ(200, send("/tag/HYPED/C_p1", Method::PUT, std::string(R"({"parentIds":["C","ORV"]})"),
                        std::string("?getCount=true")));
    EXPECT_EQ(R"({"HYPE":[{"count":4}]})", m_answerBody);
    auto const journal = m_server->journal();
    ASSERT_EQ(2u, journal.size());
    for (auto const& request : journal) {
        EXPECT_EQ("PUT", request.method);
        EXPECT_EQ("getCount=true", request.query);
        EXPECT_EQ(R"({"parentIds":["C","ORV"]})", request.body);
        EXPECT_EQ("application/json; charset=UTF-8", request.header("Content-Type").value_or(""));
        EXPECT_EQ(clientHeader(), request.header("X-Meadow-Client").value_or(""));
        EXPECT_FALSE(request.header("Authorization"));
        EXPECT_FALSE(request.header("X-WMID-Token"));
    }
    // The token and the digest travel in the repeated request only.
    EXPECT_FALSE(journal[0].header("X-Meadow-Authorization"));
    EXPECT_FALSE(journal[0].header("X-Meadow-User-Auth"));
    EXPECT_EQ("WMIDDigest tok-1", journal[1].header("X-Meadow-User-Auth").value_or(""));
    std::string const digest = pythonDigest("hype realm", "n0nce-7", m_shared, "sec-1", "PUT", "/tag/HYPED/C_p1");
    ASSERT_EQ(32u, digest.size());
    EXPECT_EQ(
        "WMIDDigest username=\"pav\", realm=\"hype realm\", nonce=\"n0nce-7\", uri=\"/tag/HYPED/C_p1\", "
        "nc=\"1\", response=\"" +
            digest + "\", opaque=\"opaq-3\"",
        journal[1].header("X-Meadow-Authorization").value_or(""));
    EXPECT_EQ(digest, Hype::digestResponse("hype realm", "n0nce-7", m_shared, "sec-1", Method::PUT, "/tag/HYPED/C_p1"));
}

TEST_F(HypeTest, AnUnhypeDeleteCarriesItsBodyInBothRequests) {
    serveTag("DELETE", "/tag/HYPED/C_p1", challenge(), 200, "");
    EXPECT_EQ(200, send("/tag/HYPED/C_p1", Method::DELETE, std::string(R"({"parentIds":["C","ORV"]})")));
    auto const journal = m_server->journal();
    ASSERT_EQ(2u, journal.size());
    for (auto const& request : journal) {
        EXPECT_EQ("DELETE", request.method);
        EXPECT_EQ(R"({"parentIds":["C","ORV"]})", request.body);
        EXPECT_FALSE(request.header("Content-Type"));
    }
    EXPECT_NE(std::string::npos,
              journal[1]
                  .header("X-Meadow-Authorization")
                  .value_or("")
                  .find("response=\"" +
                        pythonDigest("hype realm", "n0nce-7", m_shared, "sec-1", "DELETE", "/tag/HYPED/C_p1") + "\""));
}

TEST_F(HypeTest, OnlyOneRepeatedRequestIsMade) {
    // The service expects another identity secret: the repeated request is refused again.
    WebServices::WmidDigest refusing = challenge();
    refusing.secret = "other";
    serveTag("POST", "/tag/count", refusing);
    EXPECT_EQ(401, send("/tag/count", Method::POST, std::string("{}")));
    EXPECT_EQ(2u, m_server->journal().size());
}

TEST_F(HypeTest, AnswersOtherThanAChallengeArePassedOnAsTheyAre) {
    m_server->route("GET", "/tag/ok", 200, "fine");
    EXPECT_EQ(200, send("/tag/ok", Method::GET));
    EXPECT_EQ("fine", m_answerBody);
    m_server->route("GET", "/tag/broken", 500, "oops");
    EXPECT_EQ(500, send("/tag/broken", Method::GET));
    EXPECT_EQ(2u, m_server->journal().size());
}

TEST_F(HypeTest, UnanswerableChallengesArePassedOn) {
    struct Case {
        char const* challenge;
        char const* logged;
    };
    Case const cases[] = {
        {"-", "Not processing hype response. Missing WWW-Authenticate header Passing to completionFunction"},
        {R"(Digest realm="r", nonce="n", opaque="o")",
         R"(Not processing hype response. Missing WMIDDigest. Header="Digest realm="r", nonce="n", opaque="o"")"},
        {R"(WMIDDigest nonce="n", opaque="o")", "Missing realm value. Header="},
        {R"(WMIDDigest nonce="n", opaque="o", realm="r)", "Malformed realm value. Header="},
        {R"(WMIDDigest realm="r", opaque="o")", "Missing nonce value. Header="},
        {R"(WMIDDigest realm="r", opaque="o", nonce="n)", "Malformed nonce value. Header="},
        {R"(WMIDDigest realm="r", nonce="n")", "Missing opaque value. Header="},
        {R"(WMIDDigest realm="r", nonce="n", opaque="o)", "Malformed opaque value. Header="},
        // Parameters before the scheme's word do not count.
        {R"(realm="r", nonce="n", opaque="o", WMIDDigest x="y")", "Missing realm value. Header="},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.challenge);
        m_server->reset();
        m_log.clear();
        WebServices::WmidDigest digest = challenge();
        digest.challenge = c.challenge;
        serveTag("GET", "/tag/x", digest);
        EXPECT_EQ(401, send("/tag/x", Method::GET));
        EXPECT_EQ(1u, m_server->journal().size());
        EXPECT_TRUE(m_log.contains(std::string("pav::channels::Hype: Not processing hype response. ")));
        EXPECT_TRUE(m_log.contains(c.logged));
    }
}

TEST_F(HypeTest, ParametersMayComeInAnyOrder) {
    struct Case {
        char const* header;
        char const* realm;
        char const* nonce;
        char const* opaque;
    };
    Case const cases[] = {
        {R"(WMIDDigest realm="r1", nonce="n1", opaque="o1")", "r1", "n1", "o1"},
        {R"(WMIDDigest opaque="o2", realm="r2", nonce="n2")", "r2", "n2", "o2"},
        {R"(Basic x, WMIDDigest nonce="", opaque="o3",realm="r 3")", "r 3", "", "o3"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.header);
        Hype::Challenge challenge;
        std::string reason;
        ASSERT_TRUE(Hype::parseChallenge(c.header, challenge, reason)) << reason;
        EXPECT_EQ(c.realm, challenge.realm);
        EXPECT_EQ(c.nonce, challenge.nonce);
        EXPECT_EQ(c.opaque, challenge.opaque);
    }
    // Answered over the wire in another order too.
    WebServices::WmidDigest digest = challenge();
    digest.challenge = R"(WMIDDigest opaque="opaq-3", nonce="n0nce-7", realm="hype realm")";
    serveTag("GET", "/tag/y", digest);
    EXPECT_EQ(200, send("/tag/y", Method::GET));
    EXPECT_EQ(2u, m_server->journal().size());
}

TEST_F(HypeTest, NothingIsSentWithoutTokenAndSecret) {
    m_server->route("GET", "/tag/z", 200);
    for (auto const& pair : {std::make_pair("", "s"), std::make_pair("t", "")}) {
        m_hype->setToken(pair.first, pair.second);
        m_log.clear();
        EXPECT_EQ(-1, send("/tag/z", Method::GET));
        EXPECT_TRUE(m_log.contains("pav::channels::Hype: Can't send request when token or secret is not set"));
    }
    m_hype->clearToken();
    EXPECT_FALSE(m_hype->hasToken());
    EXPECT_EQ(-1, send("/tag/z", Method::GET));
    EXPECT_TRUE(m_server->journal().empty());
}

// Neither secret nor the token reaches the log, at any severity.
TEST_F(HypeTest, SecretsAreNeverLogged) {
    pav::testing::LogCapture capture;
    serveTag("PUT", "/tag/VISIT/C", challenge());
    EXPECT_EQ(200, send("/tag/VISIT/C", Method::PUT, boost::none, std::string("?getCount=true")));
    ASSERT_FALSE(capture.lines().empty());
    EXPECT_TRUE(capture.contains("Calculating A1=MD5(pav:hype realm:(shared secret):(secret))"));
    for (auto const& line : capture.lines()) {
        EXPECT_EQ(std::string::npos, line.find(m_shared)) << line;
        EXPECT_EQ(std::string::npos, line.find("sec-1")) << line;
        EXPECT_EQ(std::string::npos, line.find("tok-1")) << line;
    }
}

TEST_F(HypeTest, TheSharedSecretHasItsDefault) {
    EXPECT_EQ(44u, std::string(Hype::defaultSharedSecret).size());
    Hype plain(*m_multi, boost::posix_time::seconds(30), 524288, m_server->url(""), true, "Model 9", *m_profile);
    plain.setToken("tok-1", "sec-1");
    WebServices::WmidDigest digest = challenge();
    digest.sharedSecret = Hype::defaultSharedSecret;
    serveTag("GET", "/tag/d", digest);
    int status = 0;
    ASSERT_TRUE(plain.sendRequest([&](orv::http::Response& r) { status = r.status(); }, "/tag/d", Method::GET));
    pav::testing::Script script;
    script.waitFor("answer", [&] { return status != 0; });
    EXPECT_EQ("", script.run(m_loop));
    EXPECT_EQ(200, status);
}

}  // namespace
}  // namespace pav::test
