// Response: header lines as libcurl hands them over, status lines that restart it, printed forms.
#include "runtime/http/Response.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <sstream>

namespace pav::testing {
namespace {

using orv::http::Response;

void feed(Response& response, std::initializer_list<char const*> lines) {
    for (char const* line : lines) {
        std::size_t n = std::char_traits<char>::length(line);
        EXPECT_EQ(n, response.onHeader(line, n));
    }
}

std::string printed(Response const& response) {
    std::ostringstream out;
    response.printHeaders(out);
    return out.str();
}

TEST(HttpResponseTest, HeaderLinesAreCollected) {
    struct Case {
        std::initializer_list<char const*> lines;
        char const* headers;
    };
    Case const cases[] = {
        {{"HTTP/1.1 200 OK\r\n", "Content-Type: text/plain\r\n", "\r\n"}, "Content-Type: text/plain\r\n"},
        {{"Set: a\r\n", "set: b\r\n", "SET:c\r\n"}, "Set: a,b,c\r\n"},
        {{"X: \t padded \t\r\n"}, "X: padded\r\n"},
        {{"Empty:\r\n", "Blank:   \r\n"}, ""},
        {{" continued: line\r\n", "\tfolded: line\r\n", "no colon\r\n", "\r\n"}, ""},
        {{"Name : spaced\r\n"}, "Name : spaced\r\n"},
        {{"Time: 12:30:00\r\n"}, "Time: 12:30:00\r\n"},
        {{"A: 1\r\n", "HTTP/1.1 200 OK\r\n", "B: 2\r\n"}, "B: 2\r\n"},
        {{"A: 1\r\n", "HTTPS: x\r\n"}, "A: 1\r\nHTTPS: x\r\n"},
    };
    for (auto const& c : cases) {
        Response response(true);
        feed(response, c.lines);
        EXPECT_EQ(c.headers, printed(response)) << *c.lines.begin();
    }
}

TEST(HttpResponseTest, HeadersAreLookedUpWithoutRegardToCase) {
    Response response(true);
    feed(response, {"Content-Length: 12\r\n"});
    ASSERT_EQ(1u, response.headers().count("content-LENGTH"));
    EXPECT_EQ("12", response.headers().find("CONTENT-length")->second);
}

TEST(HttpResponseTest, WithoutCollectingOnlyTheStatusLineMatters) {
    Response response(false);
    feed(response, {"HTTP/1.1 301 Moved\r\n", "Location: /x\r\n"});
    EXPECT_TRUE(response.headers().empty());
}

TEST(HttpResponseTest, NewStatusLineClearsTheBody) {
    CURL* handle = curl_easy_init();
    for (bool collect : {false, true}) {
        Response response(collect);
        EXPECT_EQ(5u, response.onData(handle, "moved", 5));
        EXPECT_TRUE(response.sized());
        feed(response, {"HTTP/1.1 200 OK\r\n"});
        EXPECT_EQ("", response.body());
        EXPECT_FALSE(response.sized());
        EXPECT_EQ(2u, response.onData(handle, "ok", 2));
        EXPECT_EQ("ok", response.body());
    }
    curl_easy_cleanup(handle);
}

TEST(HttpResponseTest, SetHeaderTrimsAndRemoves) {
    Response response(true);
    response.setHeader("X", " one ");
    EXPECT_EQ("X: one\r\n", printed(response));
    response.setHeader("x", "two");
    EXPECT_EQ("X: two\r\n", printed(response));
    response.setHeader("X", " \r\n");
    EXPECT_EQ("", printed(response));
}

TEST(HttpResponseTest, PrintedFormFollowsCompletion) {
    Response response(false);
    std::ostringstream address;
    address << static_cast<void const*>(&response);
    auto text = [&] {
        std::ostringstream out;
        out << response;
        return out.str();
    };
    EXPECT_EQ("orv::http::Response[" + address.str() + " progressing]", text());
    EXPECT_EQ("", response.errorText());
    response.complete(CURLE_OK, 204);
    EXPECT_EQ("orv::http::Response[" + address.str() + " 204 size=0]", text());
    EXPECT_EQ(curl_easy_strerror(CURLE_OK), response.errorText());
    response.complete(CURLE_COULDNT_CONNECT, 0);
    EXPECT_EQ("orv::http::Response[" + address.str() + " " + curl_easy_strerror(CURLE_COULDNT_CONNECT) + "]", text());
}

}  // namespace
}  // namespace pav::testing
