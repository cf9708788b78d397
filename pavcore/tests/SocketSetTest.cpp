// The transport socket set: its settings from the service's key table, each socket's options, and
// the three sockets on a real zeld, re-opened after the reopen delay when the transport was away.
#include "pavcore/main/Sockets.h"

#include "pavcore/core/tests/ServerLinkFixture.h"
#include "pavcore/tests/KeyTableConfig.h"
#include "platform/wmio/peer.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "protocol/qmt/MessageIn.h"
#include "testing/LogCapture.h"
#include "testing/LoopRunner.h"
#include "testing/server/ServerPeer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pav::test {
namespace {

using main::Main;
using Sockets = Main::Sockets;
namespace pt = boost::posix_time;

TEST(SocketSetSettingsTest, KeysFillEachSocketsOwnSettings) {
    struct Case {
        char const* name;
        std::vector<std::string> arguments;
        long reopenSeconds;
        std::uint32_t orvImReceive, orvImSend, orvImQueue, cmimeReceive, cmimeSend, cmimeQueue;
    } const cases[] = {
        {"defaults", {}, 60, 196608, 65536, 10000, 131072, 65536, 100},
        {"a CMIME queue of five leaves ORV_IM's alone",
         {"--qmt.CMIME.maxQueueSize=5"},
         60,
         196608,
         65536,
         10000,
         131072,
         65536,
         5},
        {"buffers and reopen delay",
         {"--qmt.reopenDelay=10", "--qmt.ORV_IM.receiveBufferSize=1000", "--qmt.CMIME.sendBufferSize=2000"},
         10,
         1000,
         65536,
         10000,
         131072,
         2000,
         100},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Sockets::Settings const s = Sockets::Settings::read(keyTableConfig(c.arguments));
        EXPECT_EQ(pt::seconds(c.reopenSeconds), s.reopenDelay);
        EXPECT_EQ(c.orvImReceive, s.orvImReceiveBufferSize);
        EXPECT_EQ(c.orvImSend, s.orvImSendBufferSize);
        EXPECT_EQ(c.orvImQueue, s.orvImLimiter.maxQueueSize);
        EXPECT_EQ(c.cmimeReceive, s.cmimeReceiveBufferSize);
        EXPECT_EQ(c.cmimeSend, s.cmimeSendBufferSize);
        EXPECT_EQ(c.cmimeQueue, s.cmimeLimiter.maxQueueSize);
    }
    // The limiter's six keys in their units.
    Sockets::Settings const s = Sockets::Settings::read(keyTableConfig(
        {"--qmt.ORV_IM.maxQueueByteSize=77", "--qmt.ORV_IM.maxWindowSize=3", "--qmt.ORV_IM.windowTimeout=250",
         "--qmt.ORV_IM.initialBackoff=7", "--qmt.ORV_IM.maxBackoff=90"}));
    EXPECT_EQ(77u, s.orvImLimiter.maxQueueByteSize);
    EXPECT_EQ(3u, s.orvImLimiter.maxWindowSize);
    EXPECT_EQ(pt::milliseconds(250), s.orvImLimiter.windowTimeout);
    EXPECT_EQ(pt::seconds(7), s.orvImLimiter.initialBackoff);
    EXPECT_EQ(pt::seconds(90), s.orvImLimiter.maxBackoff);
    EXPECT_EQ(pt::milliseconds(5000), s.cmimeLimiter.windowTimeout);
    EXPECT_EQ(pt::seconds(1800), s.cmimeLimiter.maxBackoff);
}

class SocketSetTest : public ServerLinkFixture {
protected:
    static constexpr char const* pin = "5a5b5c5d";

    void startZeld() {
        ::setenv(zel::wmio::peer::pinEnvironmentName, pin, 1);
        m_zeld = std::make_unique<pav::testing::ZeldProcess>();
        ::unsetenv(zel::wmio::peer::pinEnvironmentName);
    }
    std::unique_ptr<Sockets> makeSockets(Sockets::Settings const& settings) {
        return std::make_unique<Sockets>(
            m_loop, *m_link,
            [this](orv::qmt::MessageIn const& message) {
                m_cmime.emplace_back(message.data, message.size);
                return orv::qmt::ReceiveResult::Delivered;
            },
            settings);
    }

    std::unique_ptr<pav::testing::server::ServerPeer> m_peer;
    std::unique_ptr<pav::testing::ZeldProcess> m_zeld;
    std::vector<std::string> m_cmime;
};

TEST_F(SocketSetTest, EachSocketGetsItsOptions) {
    Sockets::Settings settings;
    settings.reopenDelay = pt::seconds(10);
    // A turn takes the reports of a whole window of sends (at least one).
    settings.orvImLimiter.maxWindowSize = 7;
    settings.cmimeLimiter.maxWindowSize = 0;
    struct Case {
        char const* name;
        orv::qmt::wmio::Socket::Config options;
        std::uint32_t receive, send;
        bool reuse;
        std::uint32_t perSpin;
    } const cases[] = {
        {"ORV_IM", Sockets::orvImOptions(*m_link, settings), 196608, 65536, false, 7},
        {"KEYNEGO", Sockets::keyNegoOptions(*m_link, settings), 131072, 65536, false, 1},
        {"CMIME", Sockets::cmimeOptions(*m_link, settings), 131072, 65536, true, 1},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.receive, c.options.receiveBufferSize);
        EXPECT_EQ(c.send, c.options.sendBufferSize);
        EXPECT_EQ(c.reuse, c.options.reusePort);
        EXPECT_EQ(pt::seconds(10), c.options.reopenDelay);
        EXPECT_EQ(c.perSpin, c.options.maxMessagesPerSpin);
        EXPECT_TRUE(bool(c.options.deliveryFunction));
    }
}

TEST_F(SocketSetTest, OpensTheThreeSocketsAndRoutesWhatTheyReceive) {
    m_peer = std::make_unique<pav::testing::server::ServerPeer>(m_loop);
    startZeld();
    pav::testing::LogCapture log;
    auto sockets = makeSockets(Sockets::Settings());
    EXPECT_TRUE(sockets->orvIm().isOpen());
    EXPECT_TRUE(sockets->keyNego().isOpen());
    EXPECT_TRUE(sockets->cmime().isOpen());
    // Opened in order, each with its buffers and port reuse.
    EXPECT_TRUE(log.contains("Socket[ORV_IM]: Set receive buffer size=196608 bytes"));
    EXPECT_TRUE(log.contains("Socket[ORV_IM]: Set send buffer size=65536 bytes"));
    EXPECT_TRUE(log.contains("Socket[KEYNEGO]: Set receive buffer size=131072 bytes"));
    EXPECT_TRUE(log.contains("Socket[CMIME]: Set receive buffer size=131072 bytes"));
    std::vector<std::string> reuse;
    for (auto const& line : log.lines())
        if (line.find("Set SO_REUSEPORT=") != std::string::npos)
            reuse.push_back(line.substr(line.find("Socket[")).substr(0, line.substr(line.find("Socket[")).find(':')) +
                            line.substr(line.find("SO_REUSEPORT=") + 13, 1));
    EXPECT_EQ((std::vector<std::string>{"Socket[ORV_IM]0", "Socket[KEYNEGO]0", "Socket[CMIME]1"}), reuse);

    // A CMIME datagram reaches the CMIME receiver; an empty ORV_IM frame is the link's (answered).
    std::string cmimeRef, orvImRef;
    pav::testing::Script script;
    script.waitFor("connected", [this] { return m_peer->connected(pin); });
    script.step(
        "deliver",
        [&] {
            cmimeRef = m_peer->deliver(pin, "CMIME", "mime bytes", "5a5b5c00", "");
            orvImRef = m_peer->deliver(pin, "ORV_IM", "", "srv", "");
        },
        [&] { return !m_peer->answerTo(cmimeRef).empty() && !m_peer->answerTo(orvImRef).empty(); });
    ASSERT_EQ("", script.run(m_loop, 20000));
    EXPECT_EQ((std::vector<std::string>{"mime bytes"}), m_cmime);
    EXPECT_EQ("delivered", m_peer->answerTo(cmimeRef));
    EXPECT_EQ("delivered", m_peer->answerTo(orvImRef));
}

TEST_F(SocketSetTest, ASocketThatCannotOpenIsOpenedAfterTheReopenDelay) {
    startZeld();
    m_zeld->stop();
    Sockets::Settings settings;
    settings.reopenDelay = pt::seconds(1);
    pav::testing::LogCapture log;
    auto sockets = makeSockets(settings);
    EXPECT_FALSE(sockets->orvIm().isOpen());
    EXPECT_FALSE(sockets->keyNego().isOpen());
    EXPECT_FALSE(sockets->cmime().isOpen());
    pav::testing::Script script;
    script.step(
        "zeld back", [this] { m_zeld->start(); },
        [&] { return sockets->orvIm().isOpen() && sockets->keyNego().isOpen() && sockets->cmime().isOpen(); });
    ASSERT_EQ("", script.run(m_loop, 20000));
    EXPECT_TRUE(log.contains("Socket[ORV_IM]: Attempting to re-open after failure"));
}

}  // namespace
}  // namespace pav::test
