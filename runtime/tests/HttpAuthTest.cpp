// Credentials: basic and digest authentication, what follows a redirect, what the log shows.
#include "runtime/tests/HttpFixture.h"
#include "runtime/tests/HttpTestServer.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <platform/slog/SlogCapture.h>

namespace pav::testing {
namespace {

using orv::http::Method;
using orv::http::RequestOptions;

class HttpAuthTest : public HttpFixture {
protected:
    static RequestOptions credentials(int authType, char const* password = "secret") {
        RequestOptions options;
        options.m_authType = authType;
        options.m_username = "user";
        options.m_password = password;
        return options;
    }

    HttpTestServer m_server;
    HttpTestServer m_other;
};

TEST_F(HttpAuthTest, BasicAndDigestAuthentication) {
    struct Case {
        char const* path;
        int authType;
        char const* password;
        int status;
    };
    Case const cases[] = {
        {"/basic", 1, "secret", 200},  {"/basic", 1, "wrong", 401},  {"/basic", 0, "secret", 401},
        {"/digest", 2, "secret", 200}, {"/digest", 2, "wrong", 401}, {"/digest", 1, "secret", 401},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.authType) + " " + c.password);
        Outcome out = fetch(m_server.url(c.path), credentials(c.authType, c.password));
        EXPECT_EQ(c.status, out.status);
        EXPECT_EQ(CURLE_OK, *out.result);
    }
}

TEST_F(HttpAuthTest, DigestRetryResendsTheBody) {
    for (Method::type method : {Method::POST, Method::PUT}) {
        RequestOptions options = credentials(2);
        options.m_method = method;
        options.m_entity = "body to resend";
        Outcome out = fetch(m_server.url("/digest"), options);
        ASSERT_EQ(200, out.status);
        EXPECT_EQ("body to resend", out.body.substr(out.body.find("\n\n") + 2));
        EXPECT_EQ(0u, echoedHeader(out.body, "Authorization").value_or("").find("Digest username=\"user\""));
    }
    // The challenge and the answer.
    EXPECT_EQ("4", get(m_server.url("/hits")));
}

TEST_F(HttpAuthTest, CredentialsDoNotFollowARedirectToAnotherHost) {
    for (bool unrestricted : {false, true}) {
        RequestOptions options = credentials(1);
        options.m_unrestrictedAuth = unrestricted;
        Outcome out = fetch(m_server.url("/redirect?to=" + m_other.url("/echo")), options);
        EXPECT_EQ(200, out.status);
        EXPECT_EQ(0u, out.body.find("GET /echo\n"));
        EXPECT_FALSE(echoedHeader(out.body, "Authorization")) << unrestricted;
    }
    // The same host still gets them.
    Outcome out = fetch(m_server.url("/redirect?to=/basic"), credentials(1));
    EXPECT_EQ(200, out.status);
}

TEST_F(HttpAuthTest, TokenHeadersAreNotSentToAnotherHostAfterARedirect) {
    for (char const* name : {"X-WMID-Token", "X-Veridia-Auth", "Authorization", "Cookie"}) {
        SCOPED_TRACE(name);
        RequestOptions options;
        options.addHeader(name, "s3cr3t-value");
        Outcome out = fetch(m_server.url("/redirect?to=" + m_other.url("/echo")), options);
        EXPECT_EQ(0, out.status);
        EXPECT_NE(CURLE_OK, *out.result);
    }
    // A location without a scheme still names the other host.
    RequestOptions schemeless;
    schemeless.addHeader("X-WMID-Token", "s3cr3t-value");
    std::string other = "//127.0.0.1:" + std::to_string(m_other.port()) + "/echo";
    EXPECT_EQ(0, fetch(m_server.url("/redirect?to=" + other), schemeless).status);
    EXPECT_EQ("0", get(m_other.url("/hits")));

    // Without token headers the same redirect is followed; on the same host the token goes along.
    RequestOptions plain;
    plain.addHeader("X-Client", "pav");
    EXPECT_EQ(200, fetch(m_server.url("/redirect?to=" + m_other.url("/echo")), plain).status);
    RequestOptions token;
    token.addHeader("X-WMID-Token", "s3cr3t-value");
    Outcome out = fetch(m_server.url("/redirect?to=/echo"), token);
    EXPECT_EQ(200, out.status);
    EXPECT_EQ("s3cr3t-value", echoedHeader(out.body, "X-WMID-Token").value_or("none"));
    RequestOptions absolute;
    absolute.addHeader("X-WMID-Token", "s3cr3t-value");
    EXPECT_EQ(200, fetch(m_server.url("/redirect?to=" + m_server.url("/echo")), absolute).status);
}

TEST_F(HttpAuthTest, LogShowsHeaderNamesAndLengthsButNoSecrets) {
    zel::slog::SlogCapture capture;
    RequestOptions options = credentials(1);
    options.addHeader("X-WMID-Token", "s3cr3t-value");
    options.addHeader("Authorization", "Bearer s3cr3t-value");
    options.addHeader("X-Client", "pav");
    Outcome out = fetch(m_server.url("/echo"), options);
    ASSERT_EQ(200, out.status);
    bool listed = false;
    for (auto const& text : capture.texts()) {
        EXPECT_EQ(std::string::npos, text.find("s3cr3t")) << text;
        EXPECT_EQ(std::string::npos, text.find("secret")) << text;
        if (text.find(": Constructed for " + m_server.url("/echo") + " timeout=300000 ms with headers:\n") !=
            std::string::npos) {
            listed = true;
            EXPECT_NE(std::string::npos, text.find("\nX-WMID-Token: *** (12 bytes)\n")) << text;
            EXPECT_NE(std::string::npos, text.find("\nAuthorization: *** (19 bytes)\n")) << text;
            EXPECT_NE(std::string::npos, text.find("\nX-Client: pav")) << text;
        }
    }
    EXPECT_TRUE(listed);
}

}  // namespace
}  // namespace pav::testing
