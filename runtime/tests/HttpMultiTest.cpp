// The multi driver: libcurl's timer and socket callbacks on the loop, start-up failures, destruction.
#include "runtime/http/FunctionRequest.h"
#include "runtime/http/Sender.h"
#include "runtime/http/detail/socketEvents.h"
#include "runtime/http/exceptions.h"
#include "runtime/io/TimerTask.h"
#include "runtime/tests/HttpFixture.h"
#include "runtime/tests/HttpTestServer.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <platform/slog/SlogCapture.h>
#include <sys/socket.h>
#include <unistd.h>
#include <boost/optional/optional_io.hpp>

namespace pav::testing {
namespace {

using orv::http::RequestOptions;
using orv::io::Event;

class HttpMultiTest : public HttpFixture {};

TEST_F(HttpMultiTest, TimerCallbackKeepsAtMostOnePendingTask) {
    void* self = m_multi.get();
    orv::http::Multi::timerCallback(nullptr, 50, self);
    auto first = m_multi->pendingTimer();
    ASSERT_TRUE(first);
    EXPECT_EQ("http timer", first->m_name);
    orv::http::Multi::timerCallback(nullptr, 0, self);
    auto second = m_multi->pendingTimer();
    EXPECT_TRUE(first->m_cancelled);
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_FALSE(second->m_cancelled);

    orv::http::Multi::timerCallback(nullptr, -1, self);
    EXPECT_TRUE(second->m_cancelled);
    EXPECT_FALSE(m_multi->pendingTimer());
}

TEST_F(HttpMultiTest, ZeroTimeoutRunsOnTheNextTurn) {
    zel::slog::SlogCapture capture;
    orv::http::Multi::timerCallback(nullptr, -1, m_multi.get());
    orv::http::Multi::timerCallback(nullptr, 0, m_multi.get());
    m_loop.scheduleOnce([this] { m_loop.stop(); }, "stop", boost::posix_time::milliseconds(0));
    long ran = runLoop(5000);
    EXPECT_LT(ran, 1000);
    EXPECT_TRUE(capture.contains("orv::http::Multi: Calling curl_multi_socket_action() for fd=-1 events=None (0)"));
}

TEST_F(HttpMultiTest, SocketCallbackWatchesAndUnwatchesDescriptors) {
    int pair[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, pair));
    struct Case {
        int what;
        boost::optional<Event::type> watched;
    };
    Case const cases[] = {
        {CURL_POLL_IN, Event::Read},     {CURL_POLL_OUT, Event::Write},   {CURL_POLL_INOUT, Event::Read | Event::Write},
        {CURL_POLL_NONE, Event::None},   {CURL_POLL_REMOVE, boost::none}, {17, Event::None},
        {CURL_POLL_REMOVE, boost::none},
    };
    CURL* easy = curl_easy_init();
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(0, orv::http::Multi::socketCallback(easy, pair[0], c.what, m_multi.get(), nullptr));
        EXPECT_EQ(c.watched, m_loop.monitoredEvents(pair[0]));
    }
    curl_easy_cleanup(easy);
    close(pair[0]);
    close(pair[1]);
}

TEST_F(HttpMultiTest, WatchesLeftByLibcurlEndWithTheMulti) {
    int pair[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, pair));
    CURL* easy = curl_easy_init();
    orv::http::Multi::socketCallback(easy, pair[0], CURL_POLL_IN, m_multi.get(), nullptr);
    m_multi.reset();
    EXPECT_FALSE(m_loop.monitoredEvents(pair[0]));
    curl_easy_cleanup(easy);
    close(pair[0]);
    close(pair[1]);
}

TEST(HttpSocketEventsTest, LoopEventsBecomeLibcurlMasks) {
    struct Case {
        Event::type events;
        int mask;
    };
    Case const cases[] = {
        {Event::None, 0},
        {Event::Read, CURL_CSELECT_IN},
        {Event::Write, CURL_CSELECT_OUT},
        {Event::Disconnected, CURL_CSELECT_ERR},
        {Event::Error, CURL_CSELECT_ERR},
        {Event::Read | Event::Write | Event::Disconnected, CURL_CSELECT_IN | CURL_CSELECT_OUT | CURL_CSELECT_ERR},
    };
    for (auto const& c : cases) EXPECT_EQ(c.mask, orv::http::detail::socketActionMask(c.events)) << c.events;
}

TEST(HttpMultiSetUpTest, TooManyCachedConnectionsFailsConstruction) {
    orv::io::AsyncLoop loop;
    orv::http::Curl curl;
    orv::http::Multi::Options options;
    options.m_maxConnects = 4294967295u;
    try {
        orv::http::Multi multi(curl, loop, options);
        FAIL() << "constructed";
    } catch (orv::http::init_error const& e) {
        EXPECT_STREQ("orv::http::init_error: Can't set MAXCONNECTS: too large", e.what());
    }
    options.m_maxConnects = 2147483647u;
    EXPECT_NO_THROW(orv::http::Multi(curl, loop, options));
}

TEST_F(HttpMultiTest, EmptyCompletionIsRefused) {
    zel::slog::SlogCapture capture;
    RequestOptions options;
    options.addHeader("X-Kept", "1");
    EXPECT_FALSE(m_multi->sendRequest(boost::function<void(orv::http::Response&)>(), "http://127.0.0.1:1/", options));
    EXPECT_TRUE(capture.contains(
        "orv::http::Multi: Can't issue request: orv::http::init_error: completion function can't be empty"));
    // Nothing was started, so nothing was taken.
    EXPECT_NE(nullptr, options.m_headers);
    EXPECT_EQ(0u, m_multi->transfers());
    EXPECT_THROW(orv::http::FunctionRequest(*m_multi, orv::http::FunctionRequest::Completion(), "http://127.0.0.1:1/",
                                            RequestOptions()),
                 orv::http::init_error);
}

TEST_F(HttpMultiTest, IllegalMethodIsRefused) {
    RequestOptions options;
    options.m_method = static_cast<orv::http::Method::type>(7);
    try {
        orv::http::FunctionRequest request(
            *m_multi, [](orv::http::Response&) {}, "http://127.0.0.1:1/", options);
        FAIL() << "constructed";
    } catch (orv::http::init_error const& e) {
        EXPECT_STREQ("orv::http::init_error: Illegal method", e.what());
    }
    EXPECT_EQ(0u, m_multi->transfers());
}

// A request that records how it ended.
class RecordingRequest : public orv::http::Request {
public:
    RecordingRequest(orv::http::Multi& multi, std::string const& url, std::string* events)
        : Request(multi, url, RequestOptions()), m_events(events) {}

protected:
    void onCompleted() override { *m_events += "completed;"; }
    void onAborted() override { *m_events += "aborted;"; }

private:
    std::string* m_events;
};

TEST_F(HttpMultiTest, DestroyingAbortsTransfersInProgress) {
    HttpTestServer server;
    std::string events;
    int completions = 0;
    bool refused = false;
    RecordingRequest kept(*m_multi, server.url("/stall?ms=5000"), &events);
    ASSERT_TRUE(m_multi->sendRequest([&](orv::http::Response&) { ++completions; }, server.url("/stall?ms=5000"),
                                     RequestOptions()));
    // Asking for more while the Multi goes away is refused.
    struct Late : orv::http::Request {
        Late(orv::http::Multi& multi, std::string const& url, bool* refused)
            : Request(multi, url, RequestOptions()), m_multi(multi), m_refused(refused) {}
        void onCompleted() override {}
        void onAborted() override {
            try {
                RecordingRequest another(m_multi, "http://127.0.0.1:1/", nullptr);
            } catch (orv::http::init_error const& e) {
                *m_refused = std::string(e.what()) == "orv::http::init_error: Multi is destroying";
            }
        }
        orv::http::Multi& m_multi;
        bool* m_refused;
    } late(*m_multi, server.url("/stall?ms=5000"), &refused);
    std::unique_ptr<RecordingRequest> dropped(new RecordingRequest(*m_multi, server.url("/stall?ms=5000"), &events));
    dropped.reset();
    EXPECT_EQ(4u, m_multi->transfers());
    m_loop.scheduleOnce([this] { m_loop.stop(); }, "stop", boost::posix_time::milliseconds(200));
    runLoop(5000);
    zel::slog::SlogCapture capture;
    m_multi.reset();
    EXPECT_EQ("aborted;", events);
    EXPECT_EQ(0, completions);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(capture.contains(": Aborted but Request is gone; ignored"));
    EXPECT_TRUE(capture.contains("orv::http::Multi: Handle cleaned up"));
}

// Stands in for libcurl: completes every request on the next loop turn with a canned answer.
class CannedSender : public orv::http::Sender {
public:
    explicit CannedSender(orv::io::AsyncLoop& loop) : m_loop(loop) {}
    boost::shared_ptr<orv::http::Response> send(boost::weak_ptr<orv::http::Request> const& request,
                                                std::string const& url, RequestOptions const& options) override {
        boost::shared_ptr<orv::http::Response> response(new orv::http::Response(options.m_collectHeaders));
        m_urls.push_back(url);
        m_loop.scheduleOnce(
            [request, response] {
                response->onHeader("HTTP/1.1 200 OK\r\n", 17);
                response->complete(CURLE_OK, 200);
                if (auto alive = request.lock()) alive->notifyCompleted();
            },
            "canned", boost::posix_time::milliseconds(0));
        return response;
    }
    std::vector<std::string> m_urls;

private:
    orv::io::AsyncLoop& m_loop;
};

TEST_F(HttpMultiTest, ReplacementSenderReceivesEveryRequest) {
    CannedSender sender(m_loop);
    orv::http::Multi::Options options;
    options.m_sender = &sender;
    m_multi.reset(new orv::http::Multi(m_curl, m_loop, options));
    Outcome out = fetch("http://example.invalid/x");
    EXPECT_EQ(1, out.calls);
    EXPECT_EQ(200, out.status);
    EXPECT_EQ(std::vector<std::string>{"http://example.invalid/x"}, sender.m_urls);
    EXPECT_EQ(0u, m_multi->transfers());
}

TEST_F(HttpMultiTest, DefaultsAreListedInTheConstructionRecord) {
    zel::slog::SlogCapture capture;
    std::string events;
    RecordingRequest request(*m_multi, "http://127.0.0.1:1/path", &events);
    bool found = false;
    for (auto const& text : capture.texts()) {
        if (text.find(": Constructed for http://127.0.0.1:1/path timeout=300000 ms with headers:") != std::string::npos)
            found = text.compare(0, 24, "orv::http::detail::Easy[") == 0;
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(capture.contains("orv::http::Request["));
    EXPECT_TRUE(capture.contains(" GET http://127.0.0.1:1/path]: Constructed"));
}

}  // namespace
}  // namespace pav::testing
