// Request options: defaults, header lines, copies.
#include "runtime/http/Method.h"
#include "runtime/http/RequestOptions.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace pav::testing {
namespace {

using orv::http::Method;
using orv::http::RequestOptions;

std::vector<std::string> lines(RequestOptions const& options) {
    std::vector<std::string> out;
    for (curl_slist* line = options.m_headers; line; line = line->next) out.push_back(line->data);
    return out;
}

TEST(HttpRequestOptionsTest, Defaults) {
    RequestOptions options;
    EXPECT_EQ(300000, options.m_timeout.total_milliseconds());
    EXPECT_EQ(nullptr, options.m_headers);
    EXPECT_EQ(Method::GET, options.m_method);
    EXPECT_EQ(10, options.m_maxRedirects);
    EXPECT_EQ(0, options.m_authType);
    EXPECT_FALSE(options.m_maxResponseSize);
    EXPECT_FALSE(options.m_collectHeaders);
    EXPECT_FALSE(options.m_unrestrictedAuth);
    EXPECT_TRUE(options.m_verifyPeer);
    EXPECT_TRUE(options.m_showUrl);
    EXPECT_TRUE(options.m_logHeaders);
    EXPECT_FALSE(options.m_logEntity);
    EXPECT_FALSE(options.m_logResponse);
}

TEST(HttpRequestOptionsTest, HeaderLines) {
    RequestOptions options;
    options.addHeader("A", "1");
    options.addHeader("B", std::string("two"));
    options.addHeader("Expect", "");
    options.addHeader("Cxx", 1, "3yy", 1);
    options.addHeaders({{"Z", "last"}, {"Y", "first"}});
    EXPECT_EQ((std::vector<std::string>{"A: 1", "B: two", "Expect:", "C: 3", "Y: first", "Z: last"}), lines(options));
}

TEST(HttpRequestOptionsTest, CopiesOwnTheirHeaderLines) {
    RequestOptions options;
    options.addHeader("A", "1");
    options.m_entity = "body";
    RequestOptions copy(options);
    EXPECT_NE(options.m_headers, copy.m_headers);
    EXPECT_EQ(lines(options), lines(copy));
    RequestOptions moved(std::move(copy));
    EXPECT_EQ(nullptr, copy.m_headers);
    EXPECT_EQ(std::vector<std::string>{"A: 1"}, lines(moved));
    RequestOptions assigned;
    assigned = options;
    EXPECT_EQ(std::vector<std::string>{"A: 1"}, lines(assigned));
    EXPECT_EQ("body", assigned.m_entity);
}

TEST(HttpMethodTest, PrintedNames) {
    struct Case {
        int method;
        char const* text;
    };
    Case const cases[] = {
        {0, "GET"}, {1, "POST"}, {2, "PUT"}, {3, "DELETE"}, {4, "*unknown* [code=4]"}, {-1, "*unknown* [code=-1]"}};
    for (auto const& c : cases) {
        std::ostringstream out;
        out << static_cast<Method::type>(c.method);
        EXPECT_EQ(c.text, out.str());
    }
}

}  // namespace
}  // namespace pav::testing
