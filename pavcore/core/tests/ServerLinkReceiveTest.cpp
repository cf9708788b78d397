// Frames from the server peer through a real zeld and transport socket into the server link: the
// answer the phone gives each datagram and where its messages went.
#include "pavcore/core/qmt/ContentType.h"
#include "pavcore/core/tests/ServerLinkFixture.h"
#include "platform/wmio/peer.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "protocol/orv_im/ChannelInvitationBlob.h"
#include "protocol/orv_im/ConfAck.h"
#include "protocol/orv_im/PacketHeader.h"
#include "protocol/orv_im/PacketHeaderAddressType.h"
#include "protocol/orv_im/PacketHeaderData.h"
#include "protocol/orv_im/PlatformRegistrationResponse.h"
#include "protocol/orv_im/ReadReceipt.h"
#include "protocol/orv_im/Serializer.h"
#include "protocol/qmt/wmio/Socket.h"
#include "testing/LoopRunner.h"
#include "testing/server/ServerPeer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace pav::test {
namespace {

namespace im = orv::orv_im;
using orv::qmt::wmio::Socket;
using pav::testing::server::ServerPeer;

std::string const peerPin = "1234abcd";

std::string frameOf(im::MessageTle const& message) {
    std::string frame;
    im::Serializer(0, boost::none).serialize(message, frame, false);
    return frame;
}

std::string tleOf(im::MessageTle const& message) {
    std::string tle;
    message.serialize(tle);
    return tle;
}

// A frame whose PacketHeader carries the given addresses.
std::string frameWithHeader(std::string const& fromType, std::string const& from, std::string const& toType,
                            std::string const& to, im::MessageTle const& message) {
    im::PacketHeader const header(
        0, std::make_unique<im::PacketHeaderData>(1, fromType, from, toType, to, message.typeCode()));
    std::string body;
    header.serialize(body);
    message.serialize(body);
    std::string frame;
    im::Serializer(0, boost::none).serialize(body.data(), body.size(), frame, false);
    return frame;
}

im::TextMessage textMessage(std::string const& words) { return im::TextMessage(7, words, "Ann"); }

class ServerLinkReceiveTest : public ServerLinkFixture {
protected:
    // One datagram to the phone: what runs before it, and the check of the phone's answer
    // ("delivered" or "notdelivered") after it.
    struct Delivery {
        std::string payload;
        std::string from = peerPin;
        std::string qual;
        std::string cid = qmt::ContentType::OrvIm;
        std::function<void()> before;
        std::function<void(std::string const& answer)> after;
    };

    void SetUp() override {
        ServerLinkFixture::SetUp();
        m_peer = std::make_unique<ServerPeer>(m_loop);
        ::setenv(zel::wmio::peer::pinEnvironmentName, localPin, 1);
        m_zeld = std::make_unique<pav::testing::ZeldProcess>();
        ::unsetenv(zel::wmio::peer::pinEnvironmentName);
        m_zeld->use();
        for (char const* cid : {qmt::ContentType::OrvIm, qmt::ContentType::KeyNego}) {
            std::string const contentType = cid;
            m_sockets.push_back(std::make_unique<Socket>(
                m_loop, cid,
                [this, contentType](orv::qmt::MessageIn const& m) { return m_link->receive(m, contentType); },
                Socket::Config()));
        }
    }
    void TearDown() override {
        m_sockets.clear();
        m_zeld.reset();
        m_peer.reset();
        ServerLinkFixture::TearDown();
    }

    // Everything in one run of the loop: stopping it forgets its watches.
    void run(std::vector<Delivery> const& deliveries) {
        pav::testing::Script script;
        script.step(
            "open",
            [this] {
                for (auto& socket : m_sockets) ASSERT_TRUE(socket->open());
            },
            [this] { return m_peer->connected(localPin); });
        auto const ref = std::make_shared<std::string>();
        for (Delivery const& d : deliveries) {
            script.step(
                "deliver",
                [this, ref, d] {
                    if (d.before) d.before();
                    m_log.clear();
                    *ref = m_peer->deliver(localPin, d.cid, d.payload, d.from, d.qual);
                    EXPECT_NE("", *ref);
                },
                [this, ref] { return !m_peer->answerTo(*ref).empty(); });
            script.step("check", [this, ref, d] {
                if (d.after) d.after(m_peer->answerTo(*ref));
                if (::testing::Test::HasFailure() && std::getenv("PAV_TEST_SHOW_LOG")) {
                    for (auto const& line : m_log.texts()) std::cerr << line << "\n";
                }
            });
        }
        ASSERT_EQ("", script.run(m_loop, 30000));
    }

    std::unique_ptr<ServerPeer> m_peer;
    std::unique_ptr<pav::testing::ZeldProcess> m_zeld;
    std::vector<std::unique_ptr<Socket>> m_sockets;
    zel::slog::SlogCapture m_log;
};

TEST_F(ServerLinkReceiveTest, framesAndTheirAnswers) {
    std::string const receipt = tleOf(im::ReadReceipt(5, "c1"));
    std::string const unknown = tleOf(im::ConfAck("c2")).replace(0, 1, 1, '\x07');
    std::string const version(1, '\x10');
    struct Case {
        char const* name;
        std::string payload;
        std::string from;
        std::vector<std::string> calls;
        char const* logged;  // a piece of a log line, or nullptr
        std::string qual = "";
    } const cases[] = {
        {"empty payload", version, peerPin, {}, nullptr},
        {"unknown second TLE",
         version + receipt + unknown,
         peerPin,
         {"receiveReadReceipt " + peerPin},
         "Ignoring ORV_IM message type=7"},
        // The frame reader checks the bounds of every TLE before any is handled.
        {"trailing byte", version + receipt + "x", peerPin, {}, "Received invalid ORV_IM"},
        {"peer message from a server address", version + receipt, "srv", {}, "not from a PIN"},
        {"bad version", std::string("\x03") + receipt, peerPin, {}, "Received invalid ORV_IM"},
        {"device text", frameOf(textMessage("hi")), peerPin, {"receiveTextMessage hi " + peerPin}, nullptr},
        // Endpoint-to-endpoint addressing: the sender's GUID, then its PIN.
        {"device text by GUID and PIN",
         frameOf(textMessage("hey")),
         "guid-" + peerPin,
         {"receiveTextMessage hey " + peerPin},
         nullptr,
         peerPin},
        {"channel to users",
         frameWithHeader(im::PacketHeaderAddressType::Jid, "chan1", im::PacketHeaderAddressType::Mpop, peerPin,
                         textMessage("news")),
         "srv",
         {"receiveTextMessageFromChannel news chan1"},
         nullptr},
        {"user to channel",
         frameWithHeader(im::PacketHeaderAddressType::Mpop, peerPin, im::PacketHeaderAddressType::ChannelId, "chan1",
                         textMessage("post")),
         "srv",
         {"receiveChannelTextMessage post " + peerPin + " chan1"},
         nullptr},
        {"channel addresses at both ends",
         frameWithHeader(im::PacketHeaderAddressType::Jid, "chan1", im::PacketHeaderAddressType::ChannelId, "chan2",
                         textMessage("odd")),
         "srv",
         {},
         "Source channel address or destination channel address are set but not expected"},
    };
    std::vector<Delivery> deliveries;
    for (auto const& c : cases) {
        Delivery d;
        d.payload = c.payload;
        d.from = c.from;
        d.qual = c.qual;
        d.before = [this] { m_conversations.calls.clear(); };
        d.after = [this, &c](std::string const& answer) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ("delivered", answer);
            EXPECT_EQ(c.calls, m_conversations.calls);
            if (c.logged) {
                EXPECT_TRUE(m_log.contains(c.logged));
            }
        };
        deliveries.push_back(d);
    }
    run(deliveries);
}

TEST_F(ServerLinkReceiveTest, onlyTransientRefusalsAreRedelivered) {
    struct Case {
        int refuse;
        char const* answer;
        char const* logged;
    } const cases[] = {
        {1, "delivered", "Refusing delivery of ORV_IM orv::qmt::MessageIn["},
        {2, "notdelivered", "Refusing delivery of ORV_IM orv::qmt::MessageIn["},
        {3, "notdelivered", "disk I/O error"},
        {0, "delivered", nullptr},  // and the next frame is served as usual
    };
    std::vector<Delivery> deliveries;
    for (auto const& c : cases) {
        Delivery d;
        d.payload = frameOf(textMessage("x"));
        d.before = [this, &c] { m_conversations.refuseNext = c.refuse; };
        d.after = [this, &c](std::string const& answer) {
            EXPECT_EQ(c.answer, answer) << c.refuse;
            if (c.logged) {
                EXPECT_TRUE(m_log.contains(c.logged)) << c.refuse;
            }
        };
        deliveries.push_back(d);
    }
    run(deliveries);
    EXPECT_EQ(4u, m_conversations.calls.size());
}

TEST_F(ServerLinkReceiveTest, invalidPayloadsAreLoggedByTypeSizeAndFirstBytes) {
    // A text message whose body is cut: its words must not reach the log.
    std::string frame = frameOf(textMessage(std::string(100, 's') + "secret"));
    frame.resize(frame.size() - 3);
    Delivery d;
    d.payload = frame;
    d.after = [&](std::string const& answer) {
        EXPECT_EQ("delivered", answer);
        bool found = false;
        for (auto const& line : m_log.texts()) {
            EXPECT_EQ(std::string::npos, line.find("secret")) << line;
            if (line.find("Received invalid ORV_IM") == std::string::npos) continue;
            found = true;
            EXPECT_NE(std::string::npos, line.find("size=" + std::to_string(frame.size()))) << line;
            EXPECT_NE(std::string::npos, line.find(" type=")) << line;
            auto const open = line.find("payload[");
            auto const close = line.find("...]", open);
            ASSERT_NE(std::string::npos, close) << line;
            EXPECT_EQ(64u, close - open - 8) << line;
        }
        EXPECT_TRUE(found);
    };
    run({d});
    EXPECT_TRUE(m_conversations.calls.empty());
}

TEST_F(ServerLinkReceiveTest, groupTrafficPassesByteForByte) {
    std::string const update = tleOf(im::ConfAck("group-update")).replace(0, 1, 1, char(101));
    Delivery whole;
    whole.payload = std::string(1, '\x10') + update;
    whole.after = [&](std::string const& answer) {
        EXPECT_EQ("delivered", answer);
        EXPECT_EQ((std::vector<std::string>{"101 " + peerPin + " " + update}), m_proxied);
        m_proxied.clear();
    };
    // A group TLE whose length runs past the frame is refused as invalid, and nothing is relayed.
    Delivery cut;
    cut.payload = std::string(1, '\x10') + update.substr(0, update.size() - 2);
    cut.after = [&](std::string const& answer) {
        EXPECT_EQ("delivered", answer);
        EXPECT_TRUE(m_proxied.empty());
        EXPECT_TRUE(m_log.contains("Received invalid ORV_IM"));
    };
    run({whole, cut});
}

TEST_F(ServerLinkReceiveTest, serverMessagesOnlyFromTheServer) {
    im::PlatformRegistrationResponse const response(9, std::make_unique<im::PluginInfo>(5, 6), 0, im::ResultCode::Ok);
    Delivery fromServer;
    fromServer.payload = frameOf(response);
    fromServer.from = "srv";
    fromServer.after = [&](std::string const& answer) {
        EXPECT_EQ("delivered", answer);
        EXPECT_EQ((std::vector<std::string>{"receivePlatformRegistrationResponse"}), m_platform.calls);
        m_platform.calls.clear();
    };
    Delivery fromPin;
    fromPin.payload = frameOf(response);
    fromPin.after = [&](std::string const& answer) {
        EXPECT_EQ("delivered", answer);
        EXPECT_TRUE(m_platform.calls.empty());
        EXPECT_TRUE(m_log.contains("Ignoring PlatformRegistrationResponse from " + peerPin));
    };
    // KEYNEGO answers likewise.
    Delivery negoFromPin;
    negoFromPin.payload = "nego";
    negoFromPin.cid = qmt::ContentType::KeyNego;
    negoFromPin.after = [&](std::string const& answer) {
        EXPECT_EQ("delivered", answer);
        EXPECT_TRUE(m_log.contains("Ignoring KEYNEGO orv::qmt::MessageIn["));
    };
    Delivery negoFromServer = negoFromPin;
    negoFromServer.from = "srv";
    negoFromServer.after = [&](std::string const& answer) {
        EXPECT_EQ("delivered", answer);
        EXPECT_FALSE(m_log.contains("Ignoring KEYNEGO"));
        EXPECT_TRUE(m_log.contains("Received unexpected KeyNego orv::qmt::MessageIn["));
    };
    orv::log::detail::setThreshold(7);
    run({fromServer, fromPin, negoFromPin, negoFromServer});
}

TEST_F(ServerLinkReceiveTest, unexpectedContentTypeIsDroppedNotRedelivered) {
    orv::qmt::MessageIn message;
    message.data = "x";
    message.size = 1;
    EXPECT_EQ(orv::qmt::ReceiveResult::Delivered, m_link->receive(message, "CMIME"));
    EXPECT_TRUE(
        m_log.contains("pav::core::QmtVazozizur: Ignoring unexpected contentType=\"CMIME\" and returning Delivered"));
}

// The receiver templates: senders resolved to contacts, non-contacts and unknown PINs dropped.
TEST_F(ServerLinkReceiveTest, contactReceivers) {
    long long const contactUser = addUser("11", {"0000c0c0"});
    addContact(contactUser);
    addUser("12", {"0000d0d0"});
    im::ChannelInvitationBlob const invitation("chan", 4);
    struct Case {
        char const* pin;
        std::vector<std::string> calls;
        char const* logged;
    } const cases[] = {
        {"0000c0c0", {"incomingInvitation 0000c0c0"}, nullptr},
        {"0000d0d0", {}, "pav::core::QmtVazozizur: Ignoring ChannelInvitationBlob from non-contact 0000d0d0"},
        {"0000e0e0", {}, "pav::core::QmtVazozizur: Ignoring ChannelInvitationBlob from non-contact 0000e0e0"},
    };
    long long const users = userCount();
    std::vector<Delivery> deliveries;
    for (auto const& c : cases) {
        Delivery d;
        d.payload = frameOf(invitation);
        d.from = c.pin;
        d.before = [this] { m_channels.calls.clear(); };
        d.after = [&](std::string const& answer) {
            EXPECT_EQ("delivered", answer);
            EXPECT_EQ(c.calls, m_channels.calls) << c.pin;
            if (c.logged) {
                EXPECT_TRUE(m_log.contains(c.logged)) << c.pin;
            }
            EXPECT_EQ(users, userCount()) << c.pin;
        };
        deliveries.push_back(d);
    }
    run(deliveries);
}

TEST_F(ServerLinkReceiveTest, arrivalLinesAtTheSetupSeverityUntilSetupSucceeds) {
    m_config.orvImSetupLogLevel = 5;
    buildLink();
    orv::log::detail::setThreshold(7);
    auto const arrivalSeverities = [this] {
        std::vector<int> severities;
        for (auto const& record : m_log.records()) {
            if (record.text.find("Received from " + peerPin + ":\n") != std::string::npos)
                severities.push_back(record.severity);
        }
        return severities;
    };
    Delivery before;
    before.payload = frameOf(im::ReadReceipt(1, "c"));
    before.after = [&](std::string const&) { EXPECT_EQ(std::vector<int>{5}, arrivalSeverities()); };
    Delivery after = before;
    after.before = [this] { completeSetup(); };
    after.after = [&](std::string const&) { EXPECT_EQ(std::vector<int>{7}, arrivalSeverities()); };
    run({before, after});
}

}  // namespace
}  // namespace pav::test
