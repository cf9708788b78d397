#include "runtime/tests/HttpFixture.h"

#include <strings.h>
#include <chrono>

namespace pav::testing {

HttpFixture::HttpFixture() : m_multi(new orv::http::Multi(m_curl, m_loop, orv::http::Multi::Options())) {}

HttpFixture::~HttpFixture() { m_multi.reset(); }

boost::function<void(orv::http::Response&)> HttpFixture::recorder(Outcome& outcome, int* pending) {
    return [this, &outcome, pending](orv::http::Response& response) {
        ++outcome.calls;
        outcome.status = response.status();
        outcome.result = response.result();
        outcome.body = response.body();
        outcome.error = response.errorText();
        outcome.headers = response.headers();
        outcome.onLoopThread = m_inLoop;
        if (!pending || --*pending <= 0) m_loop.stop();
    };
}

Outcome HttpFixture::fetch(std::string const& url, orv::http::RequestOptions const& options, int limitMs) {
    Outcome outcome;
    EXPECT_TRUE(m_multi->sendRequest(recorder(outcome), url, options));
    runLoop(limitMs);
    return outcome;
}

long HttpFixture::runLoop(int limitMs) {
    auto start = std::chrono::steady_clock::now();
    m_inLoop = true;
    m_loop.run(boost::posix_time::milliseconds(limitMs));
    m_inLoop = false;
    return long(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

std::string HttpFixture::get(std::string const& url) { return fetch(url).body; }

boost::optional<std::string> echoedHeader(std::string const& echo, std::string const& name) {
    std::size_t start = echo.find('\n');
    while (start != std::string::npos && start + 1 < echo.size()) {
        std::size_t end = echo.find('\n', start + 1);
        std::string line = echo.substr(start + 1, end - start - 1);
        if (line.empty()) break;
        std::size_t colon = line.find(": ");
        if (colon == name.size() && strncasecmp(line.c_str(), name.c_str(), colon) == 0) return line.substr(colon + 2);
        start = end;
    }
    return boost::none;
}

}  // namespace pav::testing
