// Two zeld phones attached to the server peer: forwarding by PIN with delivery reports, server
// datagrams and reports scripted by the test, and the transport going down and up with the peer.
#include "testing/server/ServerPeer.h"
#include "testing/tests/Phone.h"

#include "platform/wmio/peer.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "protocol/qmt/DeliveryInfo.h"
#include "protocol/qmt/MessageIn.h"
#include "protocol/qmt/MessageOut.h"
#include "protocol/qmt/wmio/Socket.h"
#include "protocol/qmt/wmio/WmioStatusMonitor.h"
#include "testing/LoopRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>

using orv::qmt::DeliveryInfo;
using orv::qmt::Endpoint;
using orv::qmt::MessageIn;
using orv::qmt::MessageOut;
using orv::qmt::ReceiveResult;
using orv::qmt::SendResult;
using orv::qmt::wmio::WmioState;
using orv::qmt::wmio::WmioStatusMonitor;
using pav::testing::Script;
using pav::testing::server::Entry;
using pav::testing::server::Report;
using pav::testing::server::ServerPeer;
using pav::testing::test::Phone;

namespace {

std::string const pinA = "2A0000A1";
std::string const pinB = "2A0000B2";

class TwoPhonesTest : public ::testing::Test {
protected:
    TwoPhonesTest() : m_peer(m_loop), m_a(m_loop, pinA), m_b(m_loop, pinB) {}

    Script opened() {
        Script script;
        script.step(
            "open",
            [&] {
                ASSERT_TRUE(m_a.open());
                ASSERT_TRUE(m_b.open());
            },
            [&] {
                return m_peer.connected(pinA) && m_peer.connected(pinB) && m_a.monitor->isConnected() &&
                       m_b.monitor->isConnected();
            });
        return script;
    }

    orv::io::AsyncLoop m_loop;
    ServerPeer m_peer;  // before the phones: their zelds find it through the environment
    Phone m_a;
    Phone m_b;
};

}  // namespace

TEST_F(TwoPhonesTest, EachPhoneReachesTheOtherByPinWithItsPinAsSource) {
    std::string failed = opened()
                             .step(
                                 "send",
                                 [&] {
                                     EXPECT_EQ(SendResult::Ok, m_a.send(pinB, 1, "hello B"));
                                     EXPECT_EQ(SendResult::Ok, m_b.send(pinA, 2, "hello A"));
                                 },
                                 [&] { return m_a.reports.size() == 2 && m_b.reports.size() == 2; })
                             .run(m_loop);
    ASSERT_EQ("", failed);
    // The network acknowledges each datagram as it takes it, before the peer has it.
    EXPECT_EQ(DeliveryInfo::Acked, m_a.reports[0].type);
    EXPECT_EQ(DeliveryInfo::Acked, m_b.reports[0].type);
    ASSERT_EQ(1u, m_b.inbound.size());
    EXPECT_EQ("hello B", m_b.inbound[0].payload);
    EXPECT_EQ(pinA, m_b.inbound[0].from.qual);
    EXPECT_EQ("guid-" + pinA, m_b.inbound[0].from.addr);
    ASSERT_EQ(1u, m_a.inbound.size());
    EXPECT_EQ("hello A", m_a.inbound[0].payload);
    EXPECT_EQ(pinB, m_a.inbound[0].from.qual);
    EXPECT_EQ(1u, m_a.reports[1].messageId);
    EXPECT_EQ(DeliveryInfo::Delivered, m_a.reports[1].type);
    EXPECT_EQ(2u, m_b.reports[1].messageId);
    EXPECT_EQ(DeliveryInfo::Delivered, m_b.reports[1].type);

    auto const sends = m_peer.journal().sends("ORV_IM", pinA);
    ASSERT_EQ(1u, sends.size());
    EXPECT_EQ(std::vector<std::string>{pinB}, sends[0].to());
    EXPECT_EQ("hello B", sends[0].payload());
    EXPECT_EQ("WMP2P", sends[0].field("key"));
    ASSERT_TRUE(sends[0].orvIm);
    EXPECT_FALSE(sends[0].orvIm->valid);  // not a frame of the protocol
    EXPECT_EQ(2u, m_peer.journal().withVerb("answer").size());
}

TEST_F(TwoPhonesTest, ErrorsReachTheSender) {
    struct Case {
        char const* to;
        char const* payload;
        DeliveryInfo::Code code;
    } const cases[] = {
        {"2A0000FF", "to nobody", DeliveryInfo::InvalidPin},
        {pinB.c_str(), "refuse", DeliveryInfo::Refused},
    };
    std::string failed =
        opened()
            .step(
                "send",
                [&] {
                    for (std::size_t i = 0; i < std::size(cases); ++i)
                        EXPECT_EQ(SendResult::Ok, m_a.send(cases[i].to, std::uint32_t(10 + i), cases[i].payload));
                },
                [&] { return m_a.finalReports().size() == std::size(cases); })
            .run(m_loop);
    ASSERT_EQ("", failed);
    EXPECT_EQ((std::vector<std::uint32_t>{10, 11}), m_a.acknowledged());
    auto const reports = m_a.finalReports();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].payload);
        auto const& report = reports[i].messageId == 10 + i ? reports[i] : reports[1 - i];
        EXPECT_EQ(DeliveryInfo::Error, report.type);
        EXPECT_EQ(cases[i].code, report.code);
    }
}

TEST_F(TwoPhonesTest, TheTestAnswersAsTheServer) {
    std::string ref;
    std::string failed = opened()
                             .step(
                                 "to the server", [&] { EXPECT_EQ(SendResult::Ok, m_a.send("", 7, "request")); },
                                 [&] { return m_peer.journal().sends("ORV_IM", pinA).size() == 1; })
                             .step(
                                 "acknowledged, then an error",
                                 [&] {
                                     Entry const sent = m_peer.journal().sends("ORV_IM", pinA)[0];
                                     EXPECT_TRUE(sent.to().empty());
                                     EXPECT_TRUE(m_peer.report(sent, Report::Acknowledged()));
                                     EXPECT_TRUE(m_peer.report(sent, Report::Error(48, "one\"two")));
                                 },
                                 [&] { return m_a.reports.size() == 2; })
                             .step(
                                 "server datagram", [&] { ref = m_peer.deliver(pinB, "ORV_IM", "from the server"); },
                                 [&] { return !m_peer.answerTo(ref).empty(); })
                             .step(
                                 "to a socket nobody bound", [&] { ref = m_peer.deliver(pinB, "CMIME", "invitation"); },
                                 [&] { return !m_peer.answerTo(ref).empty(); })
                             .run(m_loop);
    ASSERT_EQ("", failed);
    EXPECT_EQ(DeliveryInfo::Acked, m_a.reports[0].type);
    EXPECT_EQ(DeliveryInfo::Error, m_a.reports[1].type);
    EXPECT_EQ(DeliveryInfo::FailureAtService, m_a.reports[1].code);
    EXPECT_EQ((std::vector<std::string>{"one", "two"}), m_a.reports[1].details);
    ASSERT_EQ(1u, m_b.inbound.size());
    EXPECT_EQ("from the server", m_b.inbound[0].payload);
    EXPECT_EQ("srv", m_b.inbound[0].from.addr);
    EXPECT_EQ("notdelivered", m_peer.answerTo(ref));
    EXPECT_EQ("", m_peer.deliver("2A0000FF", "ORV_IM", "nobody"));
}

TEST_F(TwoPhonesTest, TheTransportFollowsThePeer) {
    std::string failed = opened()
                             .step(
                                 "peer goes away",
                                 [&] {
                                     m_a.changes.clear();
                                     m_b.changes.clear();
                                     m_peer.disconnect();
                                 },
                                 [&] { return !m_a.monitor->isConnected() && !m_b.monitor->isConnected(); })
                             .step("no network", [&] { EXPECT_NE(SendResult::Ok, m_a.send(pinB, 1, "lost")); })
                             .step(
                                 "peer returns",
                                 [&] {
                                     m_peer.listen();
                                     // The phones re-open their sockets, as their owners do when zeld drops them.
                                     ASSERT_TRUE(m_a.open());
                                     ASSERT_TRUE(m_b.open());
                                 },
                                 [&] {
                                     return m_a.monitor->isConnected() && m_b.monitor->isConnected() &&
                                            m_peer.connected(pinA) && m_peer.connected(pinB);
                                 })
                             .step(
                                 "again", [&] { EXPECT_EQ(SendResult::Ok, m_a.send(pinB, 2, "back")); },
                                 [&] { return m_a.finalReports().size() == 1; })
                             .run(m_loop);
    ASSERT_EQ("", failed);
    for (Phone const* phone : {&m_a, &m_b})
        EXPECT_EQ((std::vector<WmioState::type>{WmioState::Disconnected, WmioState::Connected}), phone->changes)
            << phone->pin;
    EXPECT_EQ(DeliveryInfo::Delivered, m_a.finalReports()[0].type);
    ASSERT_EQ(1u, m_b.inbound.size());
    EXPECT_EQ("back", m_b.inbound[0].payload);
    EXPECT_EQ(2u, m_peer.journal().withVerb("gone").size());
}

// With store and forward, what B does not take waits at the server, later datagrams queue behind
// it, and A hears Delivered only once B took each, in the order A sent them.
TEST_F(TwoPhonesTest, HeldDatagramsWaitForTheirTakerInOrder) {
    m_peer.setHolding(20);
    std::string failed =
        opened()
            .step(
                "B is down",
                [&] {
                    m_b.taking = false;
                    for (std::uint32_t id = 1; id <= 3; ++id)
                        EXPECT_EQ(SendResult::Ok, m_a.send(pinB, id, "m" + std::to_string(id)));
                },
                [&] { return m_b.inbound.size() >= 6; })
            .step("queued behind", [&] { EXPECT_EQ(SendResult::Ok, m_a.send(pinB, 4, "m4")); })
            .step(
                "B takes again", [&] { m_b.taking = true; }, [&] { return m_a.finalReports().size() == 4; })
            .run(m_loop);
    ASSERT_EQ("", failed);
    EXPECT_EQ((std::vector<std::string>{"m1", "m2", "m3", "m4"}), m_b.taken);
    // Each was acknowledged while it waited at the server.
    EXPECT_EQ((std::vector<std::uint32_t>{1, 2, 3, 4}), m_a.acknowledged());
    auto const reports = m_a.finalReports();
    for (std::uint32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(n + 1, reports[n].messageId);
        EXPECT_EQ(DeliveryInfo::Delivered, reports[n].type);
    }
}

// A phone that takes again is offered what waited for it up to the window at a time, still in the
// order it was sent, and each answer lets the next one go.
TEST_F(TwoPhonesTest, HeldDatagramsGoToTheirTakerAWindowAtATime) {
    m_peer.setHolding(20, 4);
    std::size_t const total = 10;
    std::vector<std::size_t> out;
    m_peer.setObserver([&](Entry const& entry) {
        if (entry.verb() == "answer" && entry.pin == pinB && m_b.taking) out.push_back(m_peer.heldOut(pinB));
    });
    std::string failed =
        opened()
            .step(
                "B is down",
                [&] {
                    m_b.taking = false;
                    for (std::uint32_t id = 1; id <= total; ++id)
                        EXPECT_EQ(SendResult::Ok, m_a.send(pinB, id, "m" + std::to_string(id)));
                },
                [&] { return m_b.inbound.size() >= total; })
            .step(
                "B takes again", [&] { m_b.taking = true; }, [&] { return m_a.finalReports().size() == total; })
            .run(m_loop);
    ASSERT_EQ("", failed);
    std::vector<std::string> expected;
    for (std::size_t n = 1; n <= total; ++n) expected.push_back("m" + std::to_string(n));
    EXPECT_EQ(expected, m_b.taken);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(4u, *std::max_element(out.begin(), out.end())) << "four awaited B's answer at once, never more";
    EXPECT_EQ(0u, m_peer.heldOut(pinB));
}

// A phone that binds its socket is offered what waited for it at once, not at the retry time (an
// hour here), and as much of it as its receive buffer holds unanswered before it answers any (its
// zeld refused what came while the socket was not bound, yet the bound socket takes in order), but
// no more, whatever the window: its zeld would refuse the rest, and the refused would wait for the
// retry.
TEST(HeldForABindingPhoneTest, OfferedAtOnceWithinItsReceiveBuffer) {
    orv::io::AsyncLoop loop;
    ServerPeer peer(loop);
    peer.setHolding(3600 * 1000, 100);
    std::size_t const total = 9;
    auto const text = [](std::size_t n) { return "m" + std::to_string(n) + std::string(998, '.'); };
    // Three of the texts of a thousand bytes (with what framing they have).
    Phone a(loop, pinA), b(loop, pinB, "ORV_IM", 3100);
    std::size_t most = 0;
    std::size_t first = 0;
    peer.setObserver([&](Entry const& entry) {
        if (entry.verb() != "answer" || entry.pin != pinB) return;
        most = std::max(most, peer.heldOut(pinB));
        if (entry.field("result") == "delivered" && first == 0) first = peer.heldOut(pinB);
    });
    std::string failed =
        Script()
            .step(
                "B's zeld without its socket", [&] { ASSERT_TRUE(a.open()); },
                [&] { return peer.connected(pinA) && peer.connected(pinB) && a.monitor->isConnected(); })
            .step(
                "held",
                [&] {
                    for (std::uint32_t id = 1; id <= total; ++id) EXPECT_EQ(SendResult::Ok, a.send(pinB, id, text(id)));
                },
                [&] { return a.acknowledged().size() == total && peer.holds(pinB); })
            .step(
                "B binds", [&] { ASSERT_TRUE(b.open()); }, [&] { return a.finalReports().size() == total; })
            .run(loop, 20000);
    ASSERT_EQ("", failed);
    std::vector<std::string> expected;
    for (std::size_t n = 1; n <= total; ++n) expected.push_back(text(n));
    EXPECT_EQ(expected, b.taken);
    EXPECT_EQ(expected.size(), b.inbound.size()) << "none refused";
    EXPECT_EQ(3u, most) << "three awaited B's answer at once, never more";
    EXPECT_EQ(3u, first) << "offered at the bind: a buffer's worth, not one";
}

// A phone whose connection is full for a while (its zeld reads nothing) gets every datagram
// forwarded meanwhile once it reads again, in order, and the sender hears each Delivered.
TEST_F(TwoPhonesTest, AConnectionFullForAWhileLosesNothing) {
    // More than the connection holds, less than B's receive buffer.
    std::uint32_t const total = 1500;
    std::string const padding(60, '.');
    std::string failed = opened()
                             .step(
                                 "B's zeld stops",
                                 [&] {
                                     ASSERT_EQ(0, ::kill(m_b.zeld->pid(), SIGSTOP));
                                     for (std::uint32_t id = 1; id <= total; ++id)
                                         EXPECT_EQ(SendResult::Ok, m_a.send(pinB, id, std::to_string(id) + padding));
                                 },
                                 [&] { return m_a.acknowledged().size() == total; })
                             .step(
                                 "B's zeld goes on", [&] { ASSERT_EQ(0, ::kill(m_b.zeld->pid(), SIGCONT)); },
                                 [&] { return m_a.finalReports().size() == total; })
                             .run(m_loop);
    ::kill(m_b.zeld->pid(), SIGCONT);
    ASSERT_EQ("", failed);
    std::vector<std::string> expected;
    for (std::uint32_t id = 1; id <= total; ++id) expected.push_back(std::to_string(id) + padding);
    EXPECT_EQ(expected, m_b.taken);
    for (DeliveryInfo const& report : m_a.finalReports()) EXPECT_EQ(DeliveryInfo::Delivered, report.type);
}

// B's zeld takes A's datagrams and dies before B answers them: the server never hears of them
// again from it, so they count as not taken; held, they go to B once its new zeld binds B's socket
// again (not at the retry time, an hour here), in order, and A hears each Delivered.
TEST_F(TwoPhonesTest, WhatAVanishedZeldNeverAnsweredIsOfferedAgainAtTheNextBind) {
    m_peer.setHolding(3600 * 1000, 100);
    std::uint32_t const total = 5;
    std::string failed =
        opened()
            .step(
                "B's zeld stops before B answers",
                [&] {
                    ASSERT_EQ(0, ::kill(m_b.zeld->pid(), SIGSTOP));
                    for (std::uint32_t id = 1; id <= total; ++id)
                        EXPECT_EQ(SendResult::Ok, m_a.send(pinB, id, "m" + std::to_string(id)));
                },
                [&] { return m_a.acknowledged().size() == total; })
            .step(
                "B's zeld killed and started again",
                [&] {
                    m_b.zeld->kill();
                    ::setenv(zel::wmio::peer::pinEnvironmentName, pinB.c_str(), 1);
                    m_b.zeld->start();
                    ::unsetenv(zel::wmio::peer::pinEnvironmentName);
                },
                [&] { return m_peer.connected(pinB); })
            .step(
                "B binds again", [&] { ASSERT_TRUE(m_b.open()); }, [&] { return m_a.finalReports().size() == total; })
            .run(m_loop, 20000);
    ASSERT_EQ("", failed);
    std::vector<std::string> expected;
    for (std::uint32_t id = 1; id <= total; ++id) expected.push_back("m" + std::to_string(id));
    EXPECT_EQ(expected, m_b.taken);
    for (DeliveryInfo const& report : m_a.finalReports()) EXPECT_EQ(DeliveryInfo::Delivered, report.type);
}
