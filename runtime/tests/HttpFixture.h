// Loop, libcurl and a Multi for tests of the HTTP client, with helpers to run requests to the end.
#ifndef ORV_RUNTIME_TESTS_HTTPFIXTURE_H
#define ORV_RUNTIME_TESTS_HTTPFIXTURE_H

#include "runtime/http/Curl.h"
#include "runtime/http/Multi.h"
#include "runtime/http/RequestOptions.h"
#include "runtime/http/Response.h"
#include "runtime/io/AsyncLoop.h"

#include <gtest/gtest.h>
#include <boost/optional.hpp>
#include <memory>
#include <string>

namespace pav::testing {

// What a completion saw.
struct Outcome {
    int calls = 0;
    int status = -1;
    boost::optional<int> result;
    std::string body;
    std::string error;
    orv::http::Response::Headers headers;
    bool onLoopThread = false;
};

class HttpFixture : public ::testing::Test {
protected:
    HttpFixture();
    ~HttpFixture() override;

    // A completion that records into the outcome and stops the loop once `*pending` reaches 0.
    boost::function<void(orv::http::Response&)> recorder(Outcome& outcome, int* pending = nullptr);
    // Sends one request with sendRequest and runs the loop until it completes (or the limit passes).
    Outcome fetch(std::string const& url, orv::http::RequestOptions const& options = orv::http::RequestOptions(),
                  int limitMs = 20000);
    // Runs the loop until stopped or the limit passes; returns the milliseconds it ran.
    long runLoop(int limitMs = 20000);
    // Body of a plain GET, for looking at the test server's counters.
    std::string get(std::string const& url);

    orv::io::AsyncLoop m_loop;
    orv::http::Curl m_curl;
    std::unique_ptr<orv::http::Multi> m_multi;
    bool m_inLoop = false;
    int m_pending = 0;
};

// The value of a request header as the echo route printed it ("Name: value" lines); none when absent.
boost::optional<std::string> echoedHeader(std::string const& echo, std::string const& name);

}  // namespace pav::testing

#endif
