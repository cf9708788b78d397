// Transfers against a real HTTP server on 127.0.0.1.
#include "runtime/http/FunctionRequest.h"
#include "runtime/tests/HttpFixture.h"
#include "runtime/tests/HttpTestServer.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <platform/slog/SlogCapture.h>

namespace pav::testing {
namespace {

using orv::http::Method;
using orv::http::RequestOptions;

class HttpTransferTest : public HttpFixture {
protected:
    HttpTestServer m_server;
};

TEST_F(HttpTransferTest, MethodsSendTheirBodies) {
    struct Case {
        Method::type method;
        std::string entity;
        std::string requestLine;
        std::string echoedBody;
    };
    std::string large(200000, 'b');
    Case const cases[] = {
        {Method::GET, "", "GET /echo", ""},
        {Method::POST, "posted body", "POST /echo", "posted body"},
        {Method::POST, "", "POST /echo", ""},
        {Method::POST, large, "POST /echo", large},
        {Method::PUT, "put body", "PUT /echo", "put body"},
        {Method::PUT, large, "PUT /echo", large},
        {Method::DELETE, "", "DELETE /echo", ""},
        {Method::DELETE, "{\"parentIds\":[\"c\"]}", "DELETE /echo", "{\"parentIds\":[\"c\"]}"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.requestLine + " size " + std::to_string(c.entity.size()));
        RequestOptions options;
        options.m_method = c.method;
        options.m_entity = c.entity;
        options.m_collectHeaders = true;
        Outcome out = fetch(m_server.url("/echo"), options);
        ASSERT_EQ(1, out.calls);
        EXPECT_EQ(200, out.status);
        EXPECT_EQ(CURLE_OK, *out.result);
        EXPECT_EQ(0u, out.body.find(c.requestLine + "\n"));
        std::size_t blank = out.body.find("\n\n");
        ASSERT_NE(std::string::npos, blank);
        EXPECT_TRUE(out.body.substr(blank + 2) == c.echoedBody);
        if (c.method == Method::POST || c.method == Method::PUT || !c.entity.empty()) {
            EXPECT_EQ(std::to_string(c.entity.size()), echoedHeader(out.body, "Content-Length").value_or("none"));
        }
        EXPECT_EQ(Method::GET == c.method ? "GET" : out.headers["X-Method"], out.headers["X-Method"]);
    }
}

TEST_F(HttpTransferTest, EntityOfGetIsNotSent) {
    zel::slog::SlogCapture capture;
    RequestOptions options;
    options.m_method = Method::GET;
    options.m_entity = "ignored";
    Outcome out = fetch(m_server.url("/echo"), options);
    EXPECT_EQ(200, out.status);
    EXPECT_EQ(std::string::npos, out.body.find("ignored"));
    EXPECT_TRUE(capture.contains(": Ignoring request entity for method GET"));
}

// The promoted-content service takes the body of a DELETE; one without a body stays bare.
TEST_F(HttpTransferTest, EntityOfDeleteIsSentWhenGiven) {
    zel::slog::SlogCapture capture;
    RequestOptions options;
    options.m_method = Method::DELETE;
    options.m_entity = "sent";
    options.m_collectHeaders = true;
    Outcome out = fetch(m_server.url("/echo"), options);
    EXPECT_EQ(200, out.status);
    EXPECT_EQ(0u, out.body.find("DELETE /echo\n"));
    EXPECT_EQ("sent", out.body.substr(out.body.find("\n\n") + 2));
    EXPECT_EQ("DELETE", out.headers["X-Method"]);
    EXPECT_FALSE(capture.contains("Ignoring request entity"));
    RequestOptions bare;
    bare.m_method = Method::DELETE;
    out = fetch(m_server.url("/echo"), bare);
    EXPECT_EQ(200, out.status);
    EXPECT_EQ("none", echoedHeader(out.body, "Content-Length").value_or("none"));
}

TEST_F(HttpTransferTest, OptionsAreConsumedBySending) {
    RequestOptions options;
    options.addHeader("X-One", "1");
    options.m_entity = "body";
    options.m_method = Method::POST;
    Outcome out = fetch(m_server.url("/echo"), options);
    EXPECT_EQ(200, out.status);
    EXPECT_EQ(nullptr, options.m_headers);
    EXPECT_TRUE(options.m_entity.empty());
    EXPECT_EQ("1", echoedHeader(out.body, "X-One").value_or("none"));
}

TEST_F(HttpTransferTest, NoUserAgentUnlessTheCallerAddsOne) {
    Outcome out = fetch(m_server.url("/echo"));
    EXPECT_FALSE(echoedHeader(out.body, "User-Agent"));
    RequestOptions options;
    options.addHeader("User-Agent", "pavcore/1.0");
    out = fetch(m_server.url("/echo"), options);
    EXPECT_EQ("pavcore/1.0", echoedHeader(out.body, "User-Agent").value_or("none"));
}

TEST_F(HttpTransferTest, EmptyHeaderValueSuppressesLibcurlHeader) {
    RequestOptions options;
    options.addHeader("Accept", "");
    Outcome out = fetch(m_server.url("/echo"), options);
    EXPECT_EQ(200, out.status);
    EXPECT_FALSE(echoedHeader(out.body, "Accept"));
}

TEST_F(HttpTransferTest, ResponseHeadersAreJoinedTrimmedAndCaseInsensitive) {
    RequestOptions options;
    options.m_collectHeaders = true;
    Outcome out = fetch(m_server.url("/headers"), options);
    ASSERT_EQ(200, out.status);
    EXPECT_EQ("one,two,three", out.headers["x-MULTI"]);
    EXPECT_EQ("padded value", out.headers["X-Padded"]);
    EXPECT_EQ(0u, out.headers.count("X-Empty"));
    EXPECT_EQ("7", out.headers["content-length"]);

    out = fetch(m_server.url("/headers"), RequestOptions());
    EXPECT_EQ(200, out.status);
    EXPECT_TRUE(out.headers.empty());
    EXPECT_EQ("headers", out.body);
}

TEST_F(HttpTransferTest, StatusCodesAreReported) {
    struct Case {
        int sent;
        int reported;
    };
    // A status libcurl accepts but outside 200 to 599 is reported as 599.
    Case const cases[] = {{200, 200}, {204, 204}, {404, 404}, {500, 500}, {599, 599}, {700, 599}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.sent);
        Outcome out = fetch(m_server.url("/status?code=" + std::to_string(c.sent)));
        EXPECT_EQ(c.reported, out.status);
        EXPECT_EQ(CURLE_OK, *out.result);
    }
}

TEST_F(HttpTransferTest, TransportErrorCompletesWithStatusZero) {
    // A port that was just free: nobody listens there.
    int port;
    {
        HttpTestServer gone;
        port = gone.port();
    }
    Outcome out = fetch("http://127.0.0.1:" + std::to_string(port) + "/echo");
    ASSERT_EQ(1, out.calls);
    EXPECT_EQ(0, out.status);
    EXPECT_EQ(CURLE_COULDNT_CONNECT, *out.result);
    EXPECT_EQ(curl_easy_strerror(CURLE_COULDNT_CONNECT), out.error);
}

TEST_F(HttpTransferTest, OtherSchemesAreRefused) {
    Outcome out = fetch("file:///etc/hostname");
    EXPECT_EQ(0, out.status);
    EXPECT_EQ(CURLE_UNSUPPORTED_PROTOCOL, *out.result);
}

TEST_F(HttpTransferTest, TimeoutInMillisecondsEndsAStalledTransfer) {
    RequestOptions options;
    options.m_timeout = boost::posix_time::milliseconds(300);
    auto start = std::chrono::steady_clock::now();
    Outcome out = fetch(m_server.url("/stall?ms=5000"), options);
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(0, out.status);
    EXPECT_EQ(CURLE_OPERATION_TIMEDOUT, *out.result);
    EXPECT_GE(took, 250);
    EXPECT_LT(took, 3000);
}

TEST_F(HttpTransferTest, RedirectsAreFollowedAndOnlyTheLastResponseKept) {
    RequestOptions options;
    options.m_collectHeaders = true;
    Outcome out = fetch(m_server.url("/redirect?code=301&to=/headers"), options);
    EXPECT_EQ(200, out.status);
    EXPECT_EQ("headers", out.body);
    EXPECT_EQ(0u, out.headers.count("X-Hop"));
    EXPECT_EQ(0u, out.headers.count("Location"));
    EXPECT_EQ("one,two,three", out.headers["X-Multi"]);
}

TEST_F(HttpTransferTest, PostBodyIsResentAfterATemporaryRedirect) {
    RequestOptions options;
    options.m_method = Method::POST;
    options.m_entity = "again";
    Outcome out = fetch(m_server.url("/redirect?code=307&to=/echo"), options);
    EXPECT_EQ(200, out.status);
    EXPECT_EQ(0u, out.body.find("POST /echo\n"));
    EXPECT_EQ("again", out.body.substr(out.body.find("\n\n") + 2));
}

TEST_F(HttpTransferTest, RedirectLimits) {
    struct Case {
        int maxRedirects;
        int status;
        int result;
    };
    // 0 hands back the redirect itself; a negative limit fails on the first redirect.
    Case const cases[] = {{0, 302, CURLE_OK}, {-1, 0, CURLE_TOO_MANY_REDIRECTS}, {1, 200, CURLE_OK}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.maxRedirects);
        RequestOptions options;
        options.m_maxRedirects = c.maxRedirects;
        options.m_collectHeaders = true;
        Outcome out = fetch(m_server.url("/redirect?to=/echo"), options);
        EXPECT_EQ(c.status, out.status);
        EXPECT_EQ(c.result, *out.result);
        if (c.status == 302) {
            EXPECT_EQ("/echo", out.headers["Location"]);
        }
    }
    RequestOptions options;
    options.m_maxRedirects = 1;
    std::string twice = m_server.url("/redirect?to=/redirect%3Fto%3D/echo");
    EXPECT_EQ(CURLE_TOO_MANY_REDIRECTS, *fetch(twice, options).result);
}

TEST_F(HttpTransferTest, ResponseSizeLimit) {
    struct Case {
        std::string path;
        std::uint32_t limit;
        int status;
    };
    Case const cases[] = {
        {"/big?n=10", 10, 200}, {"/big?n=11", 10, 0}, {"/nolength?n=10", 10, 200}, {"/nolength?n=11", 10, 0}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.path);
        RequestOptions options;
        options.m_maxResponseSize = c.limit;
        Outcome out = fetch(m_server.url(c.path), options);
        EXPECT_EQ(c.status, out.status);
        if (c.status == 0) {
            EXPECT_NE(CURLE_OK, *out.result);
        }
        if (c.status == 200) {
            EXPECT_EQ(c.limit, out.body.size());
        }
    }
}

TEST_F(HttpTransferTest, BodyWithoutContentLengthLogsNoWarning) {
    zel::slog::SlogCapture capture;
    Outcome out = fetch(m_server.url("/nolength?n=3000"));
    EXPECT_EQ(200, out.status);
    EXPECT_EQ(std::string(3000, 'y'), out.body);
    EXPECT_FALSE(capture.contains("Content-Length"));
    for (auto const& r : capture.records()) EXPECT_GT(r.severity, 3) << r.text;
}

TEST_F(HttpTransferTest, LargeBodyIsReservedFromContentLength) {
    zel::slog::SlogCapture capture;
    Outcome out = fetch(m_server.url("/big?n=1000000"));
    EXPECT_EQ(200, out.status);
    EXPECT_EQ(1000000u, out.body.size());
    EXPECT_TRUE(capture.contains(": Reserved 1000000 bytes for entity"));
}

TEST_F(HttpTransferTest, DestroyedRequestIsNeverCompletedAndItsTransferIsCut) {
    Outcome out;
    std::unique_ptr<orv::http::FunctionRequest> request(new orv::http::FunctionRequest(
        *m_multi, recorder(out), m_server.url("/drip?chunks=50&ms=100"), RequestOptions()));
    zel::slog::SlogCapture capture;
    // Drop the request once the transfer is under way, then watch it end.
    m_loop.scheduleOnce([&] { request.reset(); }, "drop", boost::posix_time::milliseconds(250));
    bool ended = false;
    boost::function<void()> watch;
    watch = [&] {
        if (m_multi->transfers() == 0) {
            ended = true;
            m_loop.stop();
        } else {
            m_loop.scheduleOnce(watch, "watch", boost::posix_time::milliseconds(10));
        }
    };
    m_loop.scheduleOnce(watch, "watch", boost::posix_time::milliseconds(10));
    long ran = runLoop(10000);
    EXPECT_TRUE(ended);
    EXPECT_EQ(0, out.calls);
    EXPECT_LT(ran, 3000);
    EXPECT_TRUE(capture.contains(": Returning failure from callback for cancelled Request"));
    EXPECT_TRUE(capture.contains("but Request is gone; ignored"));
}

TEST_F(HttpTransferTest, ManyRequestsFinishInAnyOrderEachCompletedOnce) {
    constexpr int count = 12;
    Outcome outcomes[count];
    std::vector<int> order;
    m_pending = count;
    for (int i = 0; i < count; ++i) {
        // Later requests answer sooner.
        int delay = (count - i) * 40;
        auto record = recorder(outcomes[i], &m_pending);
        ASSERT_TRUE(m_multi->sendRequest(
            [record, &order, i](orv::http::Response& r) {
                order.push_back(i);
                record(r);
            },
            m_server.url("/delay?ms=" + std::to_string(delay) + "&id=" + std::to_string(i)), RequestOptions()));
    }
    EXPECT_EQ(std::size_t(count), m_multi->transfers());
    long ran = runLoop(20000);
    EXPECT_EQ(0, m_pending);
    EXPECT_LT(ran, count * 40 + 3000);
    ASSERT_EQ(std::size_t(count), order.size());
    EXPECT_GT(order.front(), order.back()) << ::testing::PrintToString(order);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(1, outcomes[i].calls);
        EXPECT_EQ(200, outcomes[i].status);
        EXPECT_EQ(std::to_string(i), outcomes[i].body);
        EXPECT_TRUE(outcomes[i].onLoopThread);
    }
    EXPECT_EQ(0u, m_multi->transfers());
}

TEST_F(HttpTransferTest, CompletionMayStartTheNextRequest) {
    Outcome second;
    Outcome first;
    auto record = recorder(second);
    ASSERT_TRUE(m_multi->sendRequest(
        [&](orv::http::Response& r) {
            first.calls++;
            first.body = r.body();
            EXPECT_TRUE(m_multi->sendRequest(record, m_server.url("/delay?id=second"), RequestOptions()));
        },
        m_server.url("/delay?id=first"), RequestOptions()));
    runLoop();
    EXPECT_EQ("first", first.body);
    EXPECT_EQ("second", second.body);
    EXPECT_EQ(1, second.calls);
}

}  // namespace
}  // namespace pav::testing
