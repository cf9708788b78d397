// HTTPS against a server whose certificate comes from a CA made for the test.
#include "runtime/tests/HttpFixture.h"
#include "runtime/tests/HttpTestServer.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

namespace pav::testing {
namespace {

using orv::http::RequestOptions;

class HttpsTransferTest : public HttpFixture {
protected:
    HttpsTransferTest() : m_tls(m_ca.certificate(), m_ca.key()) {}

    TestCa m_ca;
    HttpTestServer m_tls;
    HttpTestServer m_plain;
};

TEST_F(HttpsTransferTest, PeerIsVerifiedAgainstTheCaDirectory) {
    struct Case {
        char const* name;
        std::string caPath;
        bool verifyPeer;
        int status;
        int result;
    };
    Case const cases[] = {
        {"own CA", m_ca.caDir(), true, 200, CURLE_OK},
        {"another CA", m_ca.otherCaDir(), true, 0, CURLE_PEER_FAILED_VERIFICATION},
        {"no CA of ours", "", true, 0, CURLE_PEER_FAILED_VERIFICATION},
        {"verification off", m_ca.otherCaDir(), false, 200, CURLE_OK},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        RequestOptions options;
        options.m_caPath = c.caPath;
        options.m_verifyPeer = c.verifyPeer;
        Outcome out = fetch(m_tls.url("/echo"), options);
        EXPECT_EQ(c.status, out.status);
        EXPECT_EQ(c.result, *out.result);
    }
}

TEST_F(HttpsTransferTest, DefaultCaPathOfTheMultiAppliesWhenTheRequestNamesNone) {
    orv::http::Multi::Options options;
    options.m_defaultCaPath = m_ca.otherCaDir();
    m_multi.reset(new orv::http::Multi(m_curl, m_loop, options));
    EXPECT_EQ(CURLE_PEER_FAILED_VERIFICATION, *fetch(m_tls.url("/echo")).result);

    options.m_defaultCaPath = m_ca.caDir();
    m_multi.reset(new orv::http::Multi(m_curl, m_loop, options));
    EXPECT_EQ(200, fetch(m_tls.url("/echo")).status);
    RequestOptions own;
    own.m_caPath = m_ca.otherCaDir();
    EXPECT_EQ(CURLE_PEER_FAILED_VERIFICATION, *fetch(m_tls.url("/echo"), own).result);
}

TEST_F(HttpsTransferTest, CipherListIsPassedOn) {
    RequestOptions options;
    options.m_caPath = m_ca.caDir();
    options.m_cipherList = "no-such-cipher";
    Outcome out = fetch(m_tls.url("/echo"), options);
    EXPECT_EQ(0, out.status);
    EXPECT_EQ(CURLE_SSL_CIPHER, *out.result);
}

TEST_F(HttpsTransferTest, RedirectNeverLeavesTls) {
    RequestOptions options;
    options.m_caPath = m_ca.caDir();
    Outcome out = fetch(m_tls.url("/redirect?to=" + m_plain.url("/echo")), options);
    EXPECT_EQ(0, out.status);
    EXPECT_EQ(CURLE_UNSUPPORTED_PROTOCOL, *out.result);
    EXPECT_EQ("0", get(m_plain.url("/hits")));

    // Nor later in a chain that started on plain HTTP.
    RequestOptions chain;
    chain.m_caPath = m_ca.caDir();
    out = fetch(m_plain.url("/redirect?to=" + m_tls.url("/redirect?to=" + m_plain.url("/echo"))), chain);
    EXPECT_EQ(0, out.status);
    EXPECT_NE(CURLE_OK, *out.result);
    EXPECT_EQ("1", get(m_plain.url("/hits")));

    // Within TLS, and from plain HTTP up to TLS, redirects are followed.
    RequestOptions same;
    same.m_caPath = m_ca.caDir();
    EXPECT_EQ(200, fetch(m_tls.url("/redirect?to=/echo"), same).status);
    RequestOptions up;
    up.m_caPath = m_ca.caDir();
    out = fetch(m_plain.url("/redirect?to=" + m_tls.url("/echo")), up);
    EXPECT_EQ(200, out.status);
    EXPECT_EQ(0u, out.body.find("GET /echo\n"));
}

}  // namespace
}  // namespace pav::testing
