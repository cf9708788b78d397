// A channels client on a real store, a real HTTP client and the web services' stand-in over HTTPS;
// the UI's messages and the log are recorded.
#ifndef PAV_CHANNELS_TESTS_CHANNELSFIXTURE_H
#define PAV_CHANNELS_TESTS_CHANNELSFIXTURE_H

#include "pavcore/channels/ChannelRequestOptions.h"
#include "pavcore/channels/ChannelVazozizur.h"
#include "pavcore/channels/ProfileVazozizur.h"
#include "pavcore/channels/tests/ChannelVazozizurTestPeer.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/tests/StoreFixture.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/http/Curl.h"
#include "runtime/http/Multi.h"
#include "runtime/http/Response.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/TestCa.h"
#include "testing/webservices/WebServices.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/optional/optional_io.hpp>

#include <fcntl.h>
#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pav::test {

using channels::ChannelVazozizur;
using pav::testing::WebServices;

struct UiMessage {
    std::string text;
    std::string clientId;
};

class ChannelsFixture : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        boost::filesystem::create_directories(m_config.channelsDataDirectory);
        m_profile = std::make_unique<data::Profile>(
            database(), orv::pin::Pin(localPin), "guid", "", "os-10.3", 0x0001000200030004ULL,
            [](std::string const&) { return true; }, [](int) {}, std::vector<std::string>{}, [] {},
            [](data::Profile const&) {});
        m_ui = std::make_unique<core::UiVazozizur>(database(), *m_profile,
                                                   [this](std::string const& text, std::string const& clientId) {
                                                       m_messages.push_back({text, clientId});
                                                       if (m_onUiMessage) m_onUiMessage(text);
                                                   });
    }
    void TearDown() override {
        m_channels.reset();
        m_profileVazozizur.reset();
        m_multi.reset();
    }

    // A channel row written directly, owned by the local user.
    long long insertChannel(std::string const& externalId) {
        exec(
            "insert into Channels (ExternalId, Status, OwnerId, IsSubscriber, HasNewPost, IsNewPushedChannel)"
            " values (" +
            (externalId.empty() ? std::string("null") : "'" + externalId + "'") + ", 0, 0, 1, 0, 0)");
        return m_master->m_database.lastInsertRowId();
    }

    // The stand-in over HTTPS, as the phones reach it, with a certificate of that CA (the tests' own
    // by default), the client trusting the CA's folder (or another folder instead).
    void start(pav::testing::TestCa const* ca = nullptr, std::string const& trusted = "") {
        if (!ca) ca = &testCa();
        m_server = std::make_unique<WebServices>(ca->certificate(), ca->key());
        orv::http::Multi::Options options;
        options.m_defaultCaPath = trusted.empty() ? ca->caDir() : trusted;
        m_multi = std::make_unique<orv::http::Multi>(m_curl, m_loop, options);
        m_profileVazozizur = std::make_unique<channels::ProfileVazozizur>(
            *m_multi, boost::posix_time::seconds(30), 524288, m_server->url("/pavuser/resources/"), true, *m_profile);
        build();
    }
    void build() {
        ChannelVazozizur::Config config{m_server->url("/pavchannels/"),
                                        m_server->url(""),
                                        boost::posix_time::seconds(m_timeoutSeconds),
                                        m_maxResponseSize,
                                        orv::os::Permissions(m_filesMode, -1, -1),
                                        m_maxCachedPosts,
                                        m_verifyCertificate,
                                        "Model 9",
                                        m_maxImageSize};
        m_channels.reset();
        m_channels = std::make_unique<ChannelVazozizur>(
            database(), *m_profile, *m_multi, *m_ui, nullptr, nullptr, *m_profileVazozizur,
            [this](std::string const& path) { return m_open(path); }, config,
            [this](ChannelVazozizur::TokenCompletion const& c) {
                m_channelsFetches.push_back(c);
                return m_startFetches;
            },
            [this](ChannelVazozizur::TokenCompletion const& c) {
                m_hypeFetches.push_back(c);
                return m_startFetches;
            },
            boost::posix_time::minutes(5));
        m_clock = orv::io::Clock(orv::io::Clock::Wall(), [this] { return m_now; });
    }

    // Sends one GET or PUT through the client's options and waits for its answer.
    bool send(std::string const& url, orv::http::Method::type method, std::string const& body = "") {
        channels::ChannelRequestOptions options(*m_channels, method);
        options.m_entity = body;
        return sendWith(url, options);
    }
    bool sendWith(std::string const& url, orv::http::RequestOptions const& options) {
        m_status.reset();
        m_body.clear();
        bool const started = peer().send(
            [this](orv::http::Response& r) {
                m_status = r.status();
                m_body = r.body();
            },
            url, options);
        if (!started) return false;
        pav::testing::Script script;
        script.waitFor("answer", [this] { return m_status.has_value(); });
        EXPECT_EQ("", script.run(m_loop));
        return true;
    }
    // The CA of the stand-in's certificate unless a test gives another.
    static pav::testing::TestCa& testCa() {
        static pav::testing::TestCa authority;
        return authority;
    }
    // The service's private steps, checked here one by one.
    channels::ChannelVazozizurTestPeer peer() { return channels::ChannelVazozizurTestPeer(*m_channels); }

    zel::slog::SlogCapture m_log;
    orv::io::AsyncLoop m_loop;
    orv::http::Curl m_curl;
    std::unique_ptr<data::Profile> m_profile;
    std::unique_ptr<WebServices> m_server;
    std::unique_ptr<orv::http::Multi> m_multi;
    std::unique_ptr<channels::ProfileVazozizur> m_profileVazozizur;
    std::vector<UiMessage> m_messages;
    // Called with each message to the UI as it is sent, to act as the UI would.
    std::function<void(std::string const&)> m_onUiMessage;
    // Built on the store and profile in SetUp.
    std::unique_ptr<core::UiVazozizur> m_ui;
    std::unique_ptr<ChannelVazozizur> m_channels;
    std::vector<ChannelVazozizur::TokenCompletion> m_channelsFetches;
    std::vector<ChannelVazozizur::TokenCompletion> m_hypeFetches;
    bool m_startFetches = true;
    // The whitelist's opener: refuses every path unless a test says otherwise.
    std::function<int(std::string const&)> m_open = [](std::string const&) {
        errno = EACCES;
        return -1;
    };
    orv::io::TimePoint m_now{1000, 0};
    long m_timeoutSeconds = 30;
    std::uint32_t m_filesMode = 0644;
    std::uint32_t m_maxCachedPosts = 30;
    std::uint32_t m_maxImageSize = 204800;
    bool m_verifyCertificate = true;
    std::uint32_t m_maxResponseSize = 524288;
    boost::optional<int> m_status;
    std::string m_body;
};

}  // namespace pav::test

#endif
