// The rate-limited socket and the status monitor against a real zeld and a scripted network peer.
#include "protocol/qmt/DeliveryInfo.h"
#include "protocol/qmt/Endpoint.h"
#include "protocol/qmt/MessageIn.h"
#include "protocol/qmt/wmio/RateLimitedSocket.h"
#include "protocol/qmt/wmio/WmioStatusMonitor.h"

#include "platform/wmio/peer.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "testing/LoopRunner.h"
#include "testing/server/ServerPeer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using orv::qmt::DeliveryInfo;
using orv::qmt::Endpoint;
using orv::qmt::MessageIn;
using orv::qmt::MessageOut;
using orv::qmt::RateLimiter;
using orv::qmt::ReceiveResult;
using orv::qmt::wmio::RateLimitedSocket;
using orv::qmt::wmio::WmioState;
using orv::qmt::wmio::WmioStatusMonitor;
using pav::testing::Script;
using pav::testing::server::Report;
using pav::testing::server::ServerPeer;

namespace {

std::string const phonePin = "2A0000AA";

std::unique_ptr<pav::testing::ZeldProcess> startPhone() {
    ::setenv(zel::wmio::peer::pinEnvironmentName, phonePin.c_str(), 1);
    auto zeld = std::make_unique<pav::testing::ZeldProcess>();
    ::unsetenv(zel::wmio::peer::pinEnvironmentName);
    return zeld;
}

class TransportTest : public ::testing::Test {
protected:
    TransportTest() : m_peer(m_loop), m_zeld(startPhone()) {}

    orv::io::AsyncLoop m_loop;
    ServerPeer m_peer;  // before zeld: zeld finds it through the environment
    std::unique_ptr<pav::testing::ZeldProcess> m_zeld;
};

}  // namespace

TEST_F(TransportTest, TheLimiterQueuesPastItsWindowAndSendsOnEachReport) {
    std::vector<DeliveryInfo> reports;
    orv::qmt::wmio::Socket::Config config;
    config.deliveryFunction = [&](DeliveryInfo const& info) { reports.push_back(info); };
    RateLimiter::Config limits;
    limits.maxWindowSize = 2;
    RateLimitedSocket socket(
        m_loop, "ORV_IM", [](MessageIn const&) { return ReceiveResult::Delivered; }, config, limits);
    std::string const body = "m";
    std::vector<RateLimiter::SendResult::type> results;
    std::string failed =
        Script()
            .step(
                "open", [&] { ASSERT_TRUE(socket.open()); }, [&] { return m_peer.connected(phonePin); })
            .step(
                "send four",
                [&] {
                    for (std::uint32_t id = 1; id <= 4; ++id)
                        results.push_back(socket.send(
                            MessageOut(Endpoint("srv", ""), id, body.data(), 1, true, boost::none), {}, true));
                },
                [&] { return m_peer.journal().withVerb("send").size() == 2; })
            .step(
                "report the first",
                [&] {
                    auto const first = m_peer.journal().withVerb("send")[0];
                    m_peer.report(first, Report{Report::delivered, 0, ""});
                },
                [&] { return m_peer.journal().withVerb("send").size() == 3 && reports.size() == 1; })
            .pause(50)
            .run(m_loop);
    ASSERT_EQ("", failed);
    using R = RateLimiter::SendResult;
    EXPECT_EQ((std::vector<R::type>{R::Sent, R::Sent, R::Queued, R::Queued}), results);
    EXPECT_EQ(3u, m_peer.journal().withVerb("send").size());  // the fourth waits for the next report
    EXPECT_EQ(1u, reports[0].messageId);
    EXPECT_EQ(2u, socket.limiter().outstanding());
    EXPECT_EQ(1u, socket.limiter().queueLength());
}

TEST_F(TransportTest, TheStatusMonitorFollowsRcpStatus) {
    std::vector<WmioState::type> changes;
    std::unique_ptr<WmioStatusMonitor> monitor;
    auto status = [&](std::string const& text) { m_peer.status(phonePin, text); };
    std::unique_ptr<RateLimitedSocket> socket;
    std::string failed =
        Script()
            .step(
                "monitor",
                [&] {
                    monitor = std::make_unique<WmioStatusMonitor>(
                        m_loop, [&](WmioState::type s) { changes.push_back(s); }, zel::wmio::peer::statusPath);
                    EXPECT_FALSE(monitor->isConnected());
                },
                [&] { return monitor->connected(); })
            // zeld connects to the peer when a socket opens, and says so.
            .step(
                "socket",
                [&] {
                    socket = std::make_unique<RateLimitedSocket>(
                        m_loop, "ORV_IM", [](MessageIn const&) { return ReceiveResult::Delivered; },
                        orv::qmt::wmio::Socket::Config(), RateLimiter::Config());
                    socket->open();
                },
                [&] { return changes.size() == 1; })
            .step(
                "reconnecting", [&] { status("0x04 reconnecting"); }, [&] { return m_peer.connected(phonePin); })
            .pause(30)
            .step(
                "capital", [&] { status("0x03 Connected"); }, [&] { return changes.size() == 2; })
            .step(
                "connected", [&] { status("0x03 connected"); }, [&] { return changes.size() == 3; })
            .step(
                "peer leaves", [&] { m_peer.disconnect(); }, [&] { return changes.size() == 4; })
            .run(m_loop);
    ASSERT_EQ("", failed);
    EXPECT_EQ((std::vector<WmioState::type>{WmioState::Connected, WmioState::Disconnected, WmioState::Connected,
                                            WmioState::Disconnected}),
              changes);
    EXPECT_FALSE(monitor->isConnected());
}
