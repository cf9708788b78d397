// The transport socket against a real zeld and a scripted network peer.
#include "protocol/qmt/DeliveryInfo.h"
#include "protocol/qmt/MessageIn.h"
#include "protocol/qmt/MessageOut.h"
#include "protocol/qmt/wmio/Socket.h"

#include "platform/slog/SlogCapture.h"
#include "platform/wmio/keyIds.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "testing/LoopRunner.h"
#include "testing/server/ServerPeer.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

using orv::qmt::DeliveryInfo;
using orv::qmt::Endpoint;
using orv::qmt::Flags;
using orv::qmt::MessageIn;
using orv::qmt::MessageOut;
using orv::qmt::ReceiveResult;
using orv::qmt::SendResult;
using orv::qmt::wmio::Socket;
using pav::testing::Script;
using pav::testing::server::Entry;
using pav::testing::server::Report;
using pav::testing::server::ServerPeer;

namespace {

std::string const phonePin = "2A0000AA";

std::unique_ptr<pav::testing::ZeldProcess> startPhone(std::string const& pin) {
    ::setenv(zel::wmio::peer::pinEnvironmentName, pin.c_str(), 1);
    auto zeld = std::make_unique<pav::testing::ZeldProcess>();
    ::unsetenv(zel::wmio::peer::pinEnvironmentName);
    return zeld;
}

struct Inbound {
    std::uint32_t id;
    std::string payload;
    Endpoint from;
};

class QmtSocketTest : public ::testing::Test {
protected:
    // The peer only does what each test scripts.
    QmtSocketTest() : m_peer(m_loop), m_zeld(startPhone(phonePin)) { m_peer.setForwarding(false); }

    std::unique_ptr<Socket> makeSocket(
        std::string const& name, bool withReports, std::function<ReceiveResult::type(MessageIn const&)> receive = {},
        bool reportText = true, std::uint32_t perSpin = 1,
        boost::posix_time::time_duration reopenDelay = boost::posix_time::milliseconds(100)) {
        Socket::Config config;
        config.reopenDelay = reopenDelay;
        config.reopenFunction = [this] { ++m_reopens; };
        config.reportText = reportText;
        config.maxMessagesPerSpin = perSpin;
        if (withReports) {
            config.deliveryFunction = [this](DeliveryInfo const& info) {
                m_reports.push_back(info);
                m_reportThreads.push_back(std::this_thread::get_id());
            };
        }
        if (!receive)
            receive = [this](MessageIn const& message) {
                m_inbound.push_back(Inbound{message.id, std::string(message.data, message.size), message.from});
                return ReceiveResult::Delivered;
            };
        return std::make_unique<Socket>(m_loop, name, receive, config);
    }

    // A script whose first step opens the socket, done once the peer sees the phone.
    Script opened(Socket& socket) {
        Script script;
        script.step(
            "open", [&socket] { ASSERT_TRUE(socket.open()); }, [this] { return m_peer.connected(phonePin); });
        return script;
    }

    std::vector<Entry> sends() const { return m_peer.journal().withVerb("send"); }
    std::vector<Entry> answers() const { return m_peer.journal().withVerb("answer"); }

    orv::io::AsyncLoop m_loop;
    ServerPeer m_peer;  // before zeld: zeld finds it through the environment
    std::unique_ptr<pav::testing::ZeldProcess> m_zeld;
    std::vector<Inbound> m_inbound;
    std::vector<DeliveryInfo> m_reports;
    std::vector<std::thread::id> m_reportThreads;
    int m_reopens = 0;
};

}  // namespace

TEST_F(QmtSocketTest, SendsToOnePinToAGroupAndSetsTheKeyIdOnce) {
    zel::slog::SlogCapture log;
    auto socket = makeSocket("ORV_IM", true);
    std::string const payload("\x01\x00\x02hello", 8);
    std::vector<SendResult::type> results;
    auto send = [&](std::vector<std::string> pins, Flags::type flags, boost::optional<std::string> key) {
        MessageOut message;
        message.id = std::uint32_t(results.size() + 1);
        message.data = payload.data();
        message.size = std::uint32_t(payload.size());
        message.addr = "guid-1";
        message.pins = std::move(pins);
        message.flags = flags;
        message.keyId = std::move(key);
        results.push_back(socket->send(message));
    };
    std::string failed =
        opened(*socket)
            .step(
                "one pin", [&] { send({"2100000A"}, Flags::DeliveryInfo, std::string(zel::wmio::keyId::server)); },
                [&] { return sends().size() == 1; })
            .step(
                "group",
                [&] {
                    send({"2100000A", "2100000B"}, Flags::Multicast | Flags::DeliveryInfo,
                         std::string(zel::wmio::keyId::server));
                },
                [&] { return sends().size() == 2; })
            .step(
                "one-pin multicast", [&] { send({"2100000C"}, Flags::Multicast, std::string(zel::wmio::keyId::ep2p)); },
                [&] { return sends().size() == 3; })
            .step(
                "server, no key", [&] { send({}, Flags::Zero, boost::none); }, [&] { return sends().size() == 4; })
            .run(m_loop);
    ASSERT_EQ("", failed);
    EXPECT_EQ(std::vector<SendResult::type>(4, SendResult::Ok), results);
    auto const s = sends();
    struct Expected {
        char const* to;
        char const* key;
        char const* report;
    } const expected[] = {
        {"2100000A", "WMSRV", "1"}, {"2100000A,2100000B", "WMSRV", "1"}, {"2100000C", "WMP2P", "0"}, {"", "", "0"}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ("ORV_IM", s[i].field("cid"));
        EXPECT_EQ("guid-1", s[i].field("addr"));
        EXPECT_EQ(expected[i].to, s[i].field("to"));
        EXPECT_EQ(expected[i].key, s[i].field("key"));
        EXPECT_EQ(expected[i].report, s[i].field("report"));
        EXPECT_EQ(payload, s[i].payload());
    }
    // Set for the first, kept for the group, changed to ep2p, cleared.
    auto texts = log.texts();
    EXPECT_EQ(3, std::count(texts.begin(), texts.end(), "orv::qmt::wmio::Socket[ORV_IM]: Changed QMT key id"));
}

TEST_F(QmtSocketTest, ReceivesAndAnswersDeliveredOrNotDelivered) {
    std::vector<std::string> refs;
    int calls = 0;
    std::unique_ptr<Socket> socket;
    socket = makeSocket("ORV_IM", false, [&](MessageIn const& message) {
        m_inbound.push_back(Inbound{message.id, std::string(message.data, message.size), message.from});
        ++calls;
        if (calls == 2) return ReceiveResult::NotDelivered;
        if (calls == 3) {
            // Answered by the function itself: accepted once, with its own choice.
            EXPECT_TRUE(socket->ack(ReceiveResult::NotDelivered));
            EXPECT_FALSE(socket->ack(ReceiveResult::Delivered));
        }
        return ReceiveResult::Delivered;
    });
    std::string failed =
        opened(*socket)
            .step(
                "deliver",
                [&] {
                    for (int i = 1; i <= 3; ++i)
                        refs.push_back(m_peer.deliver(phonePin, "ORV_IM", "payload" + std::to_string(i), "srv",
                                                      i == 1 ? "" : "2100000F"));
                    refs.push_back(m_peer.deliver(phonePin, "CMIME", "nobody", "srv", ""));
                },
                [&] { return answers().size() == 4; })
            .run(m_loop);
    ASSERT_EQ("", failed);
    ASSERT_EQ(3u, m_inbound.size());
    EXPECT_EQ("payload1", m_inbound[0].payload);
    EXPECT_EQ(Endpoint("srv", ""), m_inbound[0].from);
    EXPECT_EQ(Endpoint("srv", "2100000F"), m_inbound[1].from);
    EXPECT_NE(m_inbound[0].id, m_inbound[1].id);
    std::map<std::string, std::string> results;
    for (std::size_t i = 0; i < refs.size(); ++i) results[std::to_string(i + 1)] = m_peer.answerTo(refs[i]);
    EXPECT_EQ((std::map<std::string, std::string>{
                  {"1", "delivered"}, {"2", "notdelivered"}, {"3", "notdelivered"}, {"4", "notdelivered"}}),
              results);
    EXPECT_FALSE(socket->ack(ReceiveResult::Delivered));
}

TEST_F(QmtSocketTest, DeliveryReportsReachTheCallbackOnTheLoopThreadWithTheirDetails) {
    auto socket = makeSocket("ORV_IM", true);
    m_peer.setSendHook([&](Entry const& r) {
        std::string const body = r.payload();
        if (body == "one") m_peer.report(r, Report{6, 0, ""});
        if (body == "one") m_peer.report(r, Report{5, 0, "\"a\" \"b\""});
        if (body == "two") m_peer.report(r, Report{7, 200, ""});
        if (body == "three") m_peer.report(r, Report{9, 144, std::string(300, 'x')});
        return true;
    });
    std::string const bodies[] = {"one", "two", "three"};
    std::string failed =
        opened(*socket)
            .step(
                "send",
                [&] {
                    std::uint32_t id = 40;
                    for (auto const& body : bodies)
                        EXPECT_EQ(SendResult::Ok,
                                  socket->send(MessageOut(Endpoint("srv", ""), ++id, body.data(),
                                                          std::uint32_t(body.size()), true, boost::none)));
                },
                [&] { return m_reports.size() == 4; })
            .run(m_loop);
    ASSERT_EQ("", failed);
    for (auto const& id : m_reportThreads) EXPECT_EQ(std::this_thread::get_id(), id);
    EXPECT_EQ(41u, m_reports[0].messageId);
    EXPECT_EQ(DeliveryInfo::Acked, m_reports[0].type);
    EXPECT_EQ(DeliveryInfo::Delivered, m_reports[1].type);
    EXPECT_EQ((std::vector<std::string>{"", "a", " ", "b", ""}), m_reports[1].details);
    EXPECT_EQ(DeliveryInfo::Error, m_reports[2].type);
    EXPECT_EQ(DeliveryInfo::GeneralFailure, m_reports[2].code);
    std::ostringstream printed;
    printed << m_reports[2];
    EXPECT_EQ("orv::qmt::DeliveryInfo[42 Error GeneralFailure[code=0xc8]]", printed.str());
    EXPECT_EQ(DeliveryInfo::InvalidPin, m_reports[3].code);
    ASSERT_EQ(1u, m_reports[3].details.size());
    EXPECT_EQ(std::string(300, 'x'), m_reports[3].details[0]);
}

TEST_F(QmtSocketTest, WithoutReportTextTheDetailsStayEmpty) {
    auto socket = makeSocket("ORV_IM", true, {}, false);
    m_peer.setSendHook([&](Entry const& r) { return m_peer.report(r, Report{5, 0, "\"a\""}); });
    std::string const body = "x";
    std::string failed =
        opened(*socket)
            .step(
                "send", [&] { socket->send(MessageOut(Endpoint("srv", ""), 5, body.data(), 1, true, boost::none)); },
                [&] { return m_reports.size() == 1; })
            .run(m_loop);
    ASSERT_EQ("", failed);
    EXPECT_EQ(DeliveryInfo::Delivered, m_reports[0].type);
    EXPECT_TRUE(m_reports[0].details.empty());
}

// Three datagrams wait and the socket may read two per readable event; but another descriptor of
// the same loop waits for its turn too (a pipe read a byte a turn): the socket leaves the next
// datagram to a later turn.
TEST_F(QmtSocketTest, DatagramsPerReadableEventYieldToAWaitingDescriptor) {
    zel::slog::SlogCapture log;
    auto socket = makeSocket("ORV_IM", false, {}, true, 2);
    int other[2];
    ASSERT_EQ(0, ::pipe(other));
    m_loop.monitor(other[0], orv::io::Event::Read, [&](orv::io::Event::type) {
        char byte;
        EXPECT_EQ(1, ::read(other[0], &byte, 1));
    });
    std::string failed = opened(*socket)
                             .step(
                                 "deliver three",
                                 [&] {
                                     ASSERT_EQ(3, ::write(other[1], "abc", 3));
                                     for (int i = 1; i <= 3; ++i) m_peer.deliver(phonePin, "ORV_IM", "d", "srv", "");
                                     // All three wait in the socket before the loop looks again.
                                     ::usleep(200000);
                                 },
                                 [&] { return answers().size() == 3; })
                             .run(m_loop);
    m_loop.unmonitor(other[0]);
    ::close(other[0]);
    ::close(other[1]);
    ASSERT_EQ("", failed);
    EXPECT_EQ(3u, m_inbound.size());
    EXPECT_FALSE(log.contains("orv::qmt::wmio::Socket[ORV_IM]: Processed 2 messages this spin"));
}

TEST_F(QmtSocketTest, ThePeerLeavingClosesTheSocketWhichReopensAfterTheDelay) {
    zel::slog::SlogCapture log;
    auto socket = makeSocket("ORV_IM", true);
    std::string const body = "x";
    MessageOut const message(Endpoint("srv", ""), 1, body.data(), 1, true, boost::none);
    std::string failed =
        opened(*socket)
            .step(
                "peer leaves", [&] { m_peer.disconnect(); }, [&] { return !socket->isOpen(); })
            .step("send while closed", [&] { EXPECT_EQ(SendResult::TemporaryFailure, socket->send(message)); })
            .step(
                "peer back", [&] { m_peer.listen(); }, [&] { return socket->isOpen() && m_peer.connected(phonePin); })
            .step(
                "send again", [&] { EXPECT_EQ(SendResult::Ok, socket->send(message)); },
                [&] { return sends().size() == 1; })
            .run(m_loop);
    ASSERT_EQ("", failed);
    EXPECT_TRUE(log.contains("orv::qmt::wmio::Socket[ORV_IM]: Attempting to re-open after failure"));
    EXPECT_TRUE(log.contains(
        "orv::qmt::wmio::Socket[ORV_IM]: Not open; can't send orv::qmt::MessageOut[id=1 size=1 to=srv DeliveryInfo]"));
}

// zeld is killed under an open socket whose re-open delay is a minute: the send that meets the
// vanished daemon fails for now (the datagram goes once the transport is back), and the socket is
// open again soon after zeld is, telling its owner that the reports of what it sent are lost.
TEST_F(QmtSocketTest, ASendThatMeetsAVanishedDaemonFailsForNowAndTheSocketIsBackSoonAfterIt) {
    zel::slog::SlogCapture log;
    auto socket = makeSocket("ORV_IM", true, {}, true, 1, boost::posix_time::seconds(60));
    std::string const body = "x";
    MessageOut const message(Endpoint("srv", ""), 1, body.data(), 1, true, boost::none);
    std::string failed =
        opened(*socket)
            .step("zeld killed under a send",
                  [&] {
                      m_zeld->kill();
                      EXPECT_EQ(SendResult::TemporaryFailure, socket->send(message));
                      EXPECT_FALSE(socket->isOpen());
                  })
            .step("still away", [&] { EXPECT_EQ(SendResult::TemporaryFailure, socket->send(message)); })
            .step(
                "zeld back",
                [&] {
                    ::setenv(zel::wmio::peer::pinEnvironmentName, phonePin.c_str(), 1);
                    m_zeld->start();
                    ::unsetenv(zel::wmio::peer::pinEnvironmentName);
                },
                [&] { return socket->isOpen() && m_peer.connected(phonePin); })
            .step(
                "send again", [&] { EXPECT_EQ(SendResult::Ok, socket->send(message)); },
                [&] { return sends().size() == 1; })
            .run(m_loop);
    ASSERT_EQ("", failed);
    EXPECT_EQ(1, m_reopens);
    EXPECT_TRUE(
        log.contains("orv::qmt::wmio::Socket[ORV_IM]: TemporaryFailure sending "
                     "orv::qmt::MessageOut[id=1 size=1 to=srv DeliveryInfo]; closing socket: WMIO returned "
                     "error: "));
    EXPECT_TRUE(log.contains(" (the transport went away)"));
}

TEST_F(QmtSocketTest, SendFailuresByTheirResult) {
    zel::slog::SlogCapture log;
    auto socket = makeSocket("CMIME", false);
    std::string const body = "x";
    MessageOut multicast(Endpoint("g", ""), 7, body.data(), 1, false, boost::none);
    multicast.flags = Flags::Multicast;
    std::string failed =
        opened(*socket)
            .step("no pins", [&] { EXPECT_EQ(SendResult::PermanentFailure, socket->send(multicast)); })
            .step(
                "peer leaves", [&] { m_peer.disconnect(); }, [&] { return !socket->isOpen(); })
            .step("reopened without a network", {}, [&] { return socket->isOpen(); })
            .step("no network",
                  [&] {
                      EXPECT_EQ(SendResult::TemporaryFailure,
                                socket->send(MessageOut(Endpoint("srv", "1"), 8, body.data(), 1, false, boost::none)));
                      EXPECT_TRUE(socket->isOpen());
                  })
            .run(m_loop);
    ASSERT_EQ("", failed);
    EXPECT_TRUE(log.contains(
        "orv::qmt::wmio::Socket[CMIME]: Can't multicast orv::qmt::MessageOut[id=7 size=1 to=g] to zero PINs"));
    EXPECT_TRUE(
        log.contains("orv::qmt::wmio::Socket[CMIME]: TemporaryFailure sending orv::qmt::MessageOut[id=8 size=1 "
                     "to=srv/1]: WMIO returned error: "));
}

TEST(QmtSocketPhonesTest, TwoPhonesThroughAForwardingServer) {
    orv::io::AsyncLoop loop;
    ServerPeer server(loop);
    auto const phoneA = startPhone("2A000001");
    auto const phoneB = startPhone("2A000002");
    // The test forwards each datagram to the phones the server knows by PIN, and reports the answer.
    std::map<std::string, Entry> forwarded;  // ref at B -> A's send
    server.setSendHook([&](Entry const& r) {
        for (std::string const& pin : r.to()) {
            std::string const ref = server.deliver(pin, r.cid(), r.payload(), r.field("addr"), "2A000001");
            forwarded[ref] = r;
        }
        return true;
    });
    std::vector<DeliveryInfo> reports;
    std::vector<std::string> received;
    Socket::Config config;
    config.deliveryFunction = [&](DeliveryInfo const& info) { reports.push_back(info); };
    phoneA->use();
    Socket a(
        loop, "ORV_IM", [](MessageIn const&) { return ReceiveResult::Delivered; }, config);
    Socket::Config plain;
    Socket* bPointer = nullptr;
    phoneB->use();
    Socket b(
        loop, "ORV_IM",
        [&](MessageIn const& m) {
            received.push_back(std::string(m.data, m.size) + " from " + m.from.qual);
            return received.size() == 1 ? ReceiveResult::Delivered : ReceiveResult::NotDelivered;
        },
        plain);
    bPointer = &b;
    std::string failed =
        Script()
            .step(
                "open",
                [&] {
                    phoneA->use();
                    ASSERT_TRUE(a.open());
                    phoneB->use();
                    ASSERT_TRUE(bPointer->open());
                },
                [&] { return server.connected("2A000001") && server.connected("2A000002"); })
            .step(
                "send twice",
                [&] {
                    std::string const one = "hi", two = "again";
                    EXPECT_EQ(SendResult::Ok, a.send(MessageOut(Endpoint("guid", "2A000002"), 1, one.data(), 2, true,
                                                                std::string("WMP2P"))));
                    EXPECT_EQ(SendResult::Ok, a.send(MessageOut(Endpoint("guid", "2A000002"), 2, two.data(), 5, true,
                                                                std::string("WMP2P"))));
                },
                [&] { return server.journal().withVerb("answer").size() == 2; })
            .step(
                "report",
                [&] {
                    for (auto const& r : server.journal().withVerb("answer")) {
                        Entry const& sent = forwarded[r.field("ref")];
                        bool delivered = r.field("result") == "delivered";
                        server.report(sent, delivered ? Report::Delivered() : Report::Error(Report::invalidPin));
                    }
                },
                [&] { return reports.size() == 2; })
            .run(loop);
    ASSERT_EQ("", failed);
    EXPECT_EQ((std::vector<std::string>{"hi from 2A000001", "again from 2A000001"}), received);
    EXPECT_EQ(1u, reports[0].messageId);
    EXPECT_EQ(DeliveryInfo::Delivered, reports[0].type);
    EXPECT_EQ(2u, reports[1].messageId);
    EXPECT_EQ(DeliveryInfo::InvalidPin, reports[1].code);
}
