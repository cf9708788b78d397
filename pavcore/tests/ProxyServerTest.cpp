// The transport proxy server against a private zeld: raw PPS clients play the groups service, the
// server link and the compressed-MIME vazozizur are real, and a server peer sends group traffic.
#include "pavcore/device/ProxyServer.h"

#include "crypto/encryptedPin.h"
#include "pavcore/core/core/CmimeVazozizur.h"
#include "pavcore/core/core/KeptSends.h"
#include "pavcore/core/qmt/ContentType.h"
#include "pavcore/core/tests/ServerLinkFixture.h"
#include "platform/slog/SlogCapture.h"
#include "platform/wmio/peer.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "platform/zeld/tests/RawPeer.h"
#include "protocol/orv_im/ConfAck.h"
#include "protocol/orv_im/Serializer.h"
#include "protocol/orv_im/SharedGroupPinUpdateRequest.h"
#include "protocol/orv_im/TextMessage.h"
#include "protocol/qmt/MessageIn.h"
#include "protocol/qmt/wmio/Socket.h"
#include "protocol/qmt_proxy/Deserializer.h"
#include "protocol/qmt_proxy/Headers.h"
#include "protocol/qmt_proxy/Serializer.h"
#include "runtime/db/Batch.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pps/Attribute.h"
#include "runtime/pps/Object.h"
#include "testing/LoopRunner.h"
#include "testing/server/ServerPeer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

namespace pav::test {
namespace {

namespace im = orv::orv_im;
using orv::qmt_proxy::Message;
using orv::qmt_proxy::MessageType;
using pav::testing::RawPeer;

std::string const proxyPath = "/pps/services/pavcore/proxy";
std::string const peerPin = "1234abcd";

std::string tleOf(im::MessageTle const& message) {
    std::string tle;
    message.serialize(tle);
    return tle;
}

// A group message: a TLE whose tag names the shared-group update request.
std::string groupTle(std::string const& text = "group-update") {
    return tleOf(im::ConfAck(text)).replace(0, 1, 1, char(101));
}

std::string outbound(std::uint64_t id, std::string const& cid, boost::optional<std::vector<std::string>> pins) {
    return orv::qmt_proxy::OutboundHeader{id, cid, std::move(pins)}.write();
}

// One program on the proxy object: writes messages frame by frame and reads what the server sends.
class ProxyClient {
public:
    ProxyClient() : m_peer(proxyPath, O_RDWR) {}

    bool ok() const { return m_peer.ok(); }
    void close() { m_peer.close(); }
    bool send(MessageType::type type, std::string const& header, std::string const& payload = "") {
        bool all = true;
        for (auto const& frame : orv::qmt_proxy::serialize(type, header, payload.data(), payload.size(), ""))
            all = writeFrame(frame->get("msg")->m_value, frame->get("dat")->m_value) && all;
        return all;
    }
    bool writeFrame(std::string const& msg, std::string const& dat) {
        return m_peer.write("msg::" + msg + "\ndat::" + dat + "\n");
    }
    // Everything that arrived so far, joined into messages.
    std::vector<Message> const& received() {
        for (std::string frame = m_peer.read(0); frame != "<none>" && frame != "<end>"; frame = m_peer.read(0)) {
            std::istringstream lines(frame);
            std::string line;
            boost::optional<orv::pps::Attribute> msg, dat;
            while (std::getline(lines, line)) {
                if (line.rfind("msg::", 0) == 0) msg.emplace("msg", line.substr(5));
                if (line.rfind("dat::", 0) == 0) dat.emplace("dat", line.substr(5));
            }
            if (!msg || !dat) continue;
            if (auto message = m_reader.deserialize(*msg, *dat)) m_received.push_back(*message);
        }
        return m_received;
    }
    // The responses so far, as "id status".
    std::vector<std::string> responses() {
        std::vector<std::string> out;
        for (Message const& m : received()) {
            if (m.type != MessageType::OutboundMessageResponse) continue;
            auto const r = orv::qmt_proxy::ResponseHeader::read(m.header);
            out.push_back(std::to_string(r.id) + " " + r.status);
        }
        return out;
    }
    std::vector<Message> of(MessageType::type type) {
        std::vector<Message> out;
        for (Message const& m : received())
            if (m.type == type) out.push_back(m);
        return out;
    }

private:
    RawPeer m_peer;
    orv::qmt_proxy::Deserializer m_reader{1 << 20};
    std::vector<Message> m_received;
};

class ProxyServerTest : public ServerLinkFixture {
protected:
    void SetUp() override {
        ServerLinkFixture::SetUp();
        m_threshold = orv::log::detail::SlogHelper::m_logThreshold;
        orv::log::detail::setThreshold(7);
        m_profile->keyNegoEncryptionKey = std::string(32, 'k');
        m_peer = std::make_unique<testing::server::ServerPeer>(m_loop);
        ::setenv(zel::wmio::peer::pinEnvironmentName, localPin, 1);
        m_zeld = std::make_unique<pav::testing::ZeldProcess>();
        ::unsetenv(zel::wmio::peer::pinEnvironmentName);
        m_zeld->use();
        // The link hands group traffic to the proxy server, as the service wires it.
        m_link = std::make_unique<core::QmtVazozizur>(
            m_loop, database(), m_crypto, *m_profile, m_ui, m_channels, m_platform, m_fileTransfers, m_conversations,
            m_invitations, *m_ids, [] { return true; },
            [this](orv::qmt::MessageOut const& out, orv::qmt::RateLimiter::DequeueFunction const& dequeue,
                   bool allowQueue) {
                SentDatagram sent{out, std::string(out.data, out.size), allowQueue, dequeue};
                sent.out.data = nullptr;
                m_sent.push_back(sent);
                return m_sendResult;
            },
            [](orv::qmt::MessageOut const&) { return orv::qmt::SendResult::Ok; },
            [this](unsigned char type, orv::qmt::Endpoint const& source, char const* bytes, std::size_t size) {
                m_proxy->sendOrvIm(type, source, bytes, size);
            },
            m_createListener, m_mayAppConnect, m_config);
        m_cmime = std::make_unique<core::CmimeVazozizur>(
            database(), *m_profile, *m_ids,
            [this](orv::qmt::MessageOut const& out, orv::qmt::RateLimiter::DequeueFunction const& dequeue) {
                m_cmimeSent.push_back(out.pins.empty() ? out.addr : out.pins.front());
                m_cmimeDequeues.push_back(dequeue);
                return m_cmimeResult;
            },
            [](invitation::CmimeInvitation const&) {},
            [this](orv::qmt::MessageIn const& message) { m_proxy->sendCmime(message); }, false);
        m_proxy = makeServer(orv::os::Permissions(0600, ::geteuid(), ::getegid()));
        m_socket = std::make_unique<orv::qmt::wmio::Socket>(
            m_loop, qmt::ContentType::OrvIm,
            [this](orv::qmt::MessageIn const& m) { return m_link->receive(m, qmt::ContentType::OrvIm); },
            orv::qmt::wmio::Socket::Config());
    }
    void TearDown() override {
        m_socket.reset();
        m_proxy.reset();
        m_cmime.reset();
        m_zeld.reset();
        m_peer.reset();
        ServerLinkFixture::TearDown();
        orv::log::detail::setThreshold(m_threshold);
    }

    std::unique_ptr<device::ProxyServer> makeServer(orv::os::Permissions const& permissions) {
        orv::pps::ConnectionOptions options;
        options.deltaBufferSize = 2048;
        options.readsPerSpin = 1;
        auto server = std::make_unique<device::ProxyServer>(m_loop, *m_link, *m_cmime, orv::pps::Path(proxyPath),
                                                            permissions, options);
        server->setRetryDelay(boost::posix_time::milliseconds(20));
        return server;
    }

    bool logged(std::string const& piece) const { return m_log.contains(piece); }

    int m_threshold = 0;
    zel::slog::SlogCapture m_log;
    std::unique_ptr<testing::server::ServerPeer> m_peer;
    std::unique_ptr<pav::testing::ZeldProcess> m_zeld;
    std::unique_ptr<core::CmimeVazozizur> m_cmime;
    // The client joins and says Hello as the groups service does, for server and CMIME traffic.
    void joinAsGroups(pav::testing::Script& script, ProxyClient& groups) {
        script.waitFor("join", [this] { return m_proxy->clients().size() == 1; })
            .step(
                "Hello",
                [&groups] {
                    orv::qmt_proxy::HelloHeader const hello{"Groups", 3, std::vector<std::string>{"Groups", "Cmime"}};
                    ASSERT_TRUE(groups.send(MessageType::Hello, hello.write()));
                },
                [&groups] { return groups.of(MessageType::Hello).size() == 1; });
    }

    std::unique_ptr<device::ProxyServer> m_proxy;
    std::unique_ptr<orv::qmt::wmio::Socket> m_socket;
    std::vector<std::string> m_cmimeSent;
    std::vector<orv::qmt::RateLimiter::DequeueFunction> m_cmimeDequeues;
    core::CmimeVazozizur::SendResult m_cmimeResult = orv::qmt::RateLimiter::SendResult::Sent;
};

TEST_F(ProxyServerTest, HelloOutboundRequestsAndTheirStatus) {
    ASSERT_TRUE(m_proxy->connected());
    ProxyClient groups, none;
    ASSERT_TRUE(groups.ok());
    ASSERT_TRUE(none.ok());
    std::string const group = groupTle();
    std::string const text = tleOf(im::TextMessage(7, "hi", "Ann"));
    std::size_t sentBefore = 0;
    pav::testing::Script script;
    script.waitFor("join", [&] { return m_proxy->clients().size() == 2; })
        .step(
            "before Hello",
            [&] { ASSERT_TRUE(groups.send(MessageType::OutboundMessage, outbound(1, "ORV_IM", boost::none), group)); })
        .step(
            "Hello",
            [&] {
                orv::qmt_proxy::HelloHeader const hello{"Groups", 3,
                                                        std::vector<std::string>{"Groups", "Cmime", "Other"}};
                ASSERT_TRUE(groups.send(MessageType::Hello, hello.write()));
                orv::qmt_proxy::HelloHeader const empty{"Nothing", 1, std::vector<std::string>{}};
                ASSERT_TRUE(none.send(MessageType::Hello, empty.write()));
            },
            [&] { return groups.of(MessageType::Hello).size() == 1 && none.of(MessageType::Hello).size() == 1; })
        .step(
            "requests",
            [&] {
                EXPECT_EQ("{\"name\":\"pavcore\",\"version\":1}", groups.of(MessageType::Hello)[0].header);
                EXPECT_EQ("", groups.of(MessageType::Hello)[0].payload);
                // A second Hello changes nothing and gets no answer.
                orv::qmt_proxy::HelloHeader const again{"Other", 1, std::vector<std::string>{}};
                ASSERT_TRUE(groups.send(MessageType::Hello, again.write()));
                sentBefore = m_sent.size();
                struct Case {
                    std::uint64_t id;
                    std::string header;
                    std::string payload;
                };
                std::vector<Case> const cases = {
                    {2, outbound(2, "ORV_IM", boost::none), group},
                    {3, outbound(3, "ORV_IM", std::vector<std::string>{}), group},
                    {4, outbound(4, "ORV_IM", std::vector<std::string>{peerPin}), group},
                    {5, outbound(5, "ORV_IM", std::vector<std::string>{"not a pin"}), group},
                    {6, outbound(6, "ORV_IM", boost::none), text},
                    {7, outbound(7, "ORV_IM", boost::none), group + "x"},
                    {8, outbound(8, "CMIME", std::vector<std::string>{peerPin}), "mime body"},
                    {9, outbound(9, "CMIME", boost::none), "mime body"},
                    {10, outbound(10, "CMIME", std::vector<std::string>{peerPin, "2a4f00c1"}), "mime body"},
                    {11, outbound(11, "SMS", boost::none), group},
                    // Unreadable headers: answered only when the id can be read.
                    {12, "{\"id\":12}", group},
                    {13, "{\"id\":\"13\",\"cid\":\"ORV_IM\"}", group},
                    {14, "{\"id\":14,", group},
                    {15, "[15]", group},
                };
                for (Case const& c : cases) ASSERT_TRUE(groups.send(MessageType::OutboundMessage, c.header, c.payload));
                // The client without classes may send nothing of either class.
                ASSERT_TRUE(none.send(MessageType::OutboundMessage, outbound(20, "ORV_IM", boost::none), group));
                ASSERT_TRUE(none.send(MessageType::OutboundMessage,
                                      outbound(21, "CMIME", std::vector<std::string>{peerPin}), "mime"));
            },
            [&] { return groups.responses().size() == 11 && none.responses().size() == 2; })
        .step(
            "statuses passed through",
            [&] {
                m_sendResult = orv::qmt::RateLimiter::SendResult::QueueFull;
                m_cmimeResult = orv::qmt::RateLimiter::SendResult::PermanentFailure;
                ASSERT_TRUE(groups.send(MessageType::OutboundMessage, outbound(30, "ORV_IM", boost::none), group));
                ASSERT_TRUE(groups.send(MessageType::OutboundMessage,
                                        outbound(31, "CMIME", std::vector<std::string>{peerPin}), "mime"));
            },
            [&] { return groups.responses().size() == 13; });
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_EQ((std::vector<std::string>{"2 Sent", "3 RequestError", "4 Sent", "5 RequestError", "6 RequestError",
                                        "7 RequestError", "8 Sent", "9 RequestError", "10 RequestError",
                                        "11 RequestError", "12 RequestError", "30 QueueFull", "31 PermanentFailure"}),
              groups.responses());
    EXPECT_EQ((std::vector<std::string>{"20 RequestError", "21 RequestError"}), none.responses());
    EXPECT_EQ(1u, groups.of(MessageType::Hello).size());
    // What reached the transport: to the server, then to the PIN, then the queued one.
    ASSERT_EQ(sentBefore + 3, m_sent.size());
    EXPECT_TRUE(m_sent[sentBefore].out.pins.empty());
    EXPECT_EQ(std::vector<std::string>{peerPin}, m_sent[sentBefore + 1].out.pins);
    EXPECT_NE(std::string::npos, m_sent[sentBefore].frame.find(group));
    EXPECT_EQ((std::vector<std::string>{peerPin, peerPin}), m_cmimeSent);
    EXPECT_TRUE(logged("registered for message classes=Cmime|Groups"));
    EXPECT_TRUE(logged("registered for message classes=Zero"));
    EXPECT_TRUE(logged(": Ignoring unknown messageClass=\"Other\" in Hello"));
    EXPECT_TRUE(logged(": Ignoring message before Hello: "));
    EXPECT_TRUE(logged(": Ignoring Hello message after Hello handshake: "));
    EXPECT_TRUE(logged(" message id=2 to PAV Server"));
    EXPECT_TRUE(logged(" message id=4 to " + peerPin));
    EXPECT_TRUE(logged(": Failing request with invalid empty \"pins\" array: "));
    EXPECT_TRUE(logged(": Failing request with invalid pin=\"not a pin\": "));
    EXPECT_TRUE(logged("with TLE tag=0x"));
    EXPECT_TRUE(logged("with non-TLE payload: more than just one TLE: "));
    EXPECT_TRUE(logged("with not exactly one destination in \"pins\": "));
    EXPECT_TRUE(logged(": Ignoring message requesting unknown cid=\"SMS\": "));
    EXPECT_TRUE(logged(": Ignoring proxy message with invalid JSON headers: "));
    EXPECT_TRUE(logged("pav::device::ProxyServer::Client[\"Groups\" "));
}

// What a transport's queue holds for the client (answered "Queued") is kept in the store until the
// queue lets it go; a later run sends what is left again, in the order kept, and keeps in its place
// what its queue holds again.
TEST_F(ProxyServerTest, WhatTheQueuesHoldIsKeptUntilItGoesAndSentAgainAtTheNextStart) {
    using Kind = core::KeptSends::Kind;
    core::KeptSends kept(database());
    m_proxy->setKeptSends(&kept);
    ProxyClient groups;
    ASSERT_TRUE(groups.ok());
    std::string const first = groupTle("first");
    std::string const second = groupTle("second");
    pav::testing::Script script;
    joinAsGroups(script, groups);
    script
        .step(
            "requests, two of them held by the queues",
            [&] {
                m_sendResult = orv::qmt::RateLimiter::SendResult::Queued;
                m_cmimeResult = orv::qmt::RateLimiter::SendResult::Queued;
                ASSERT_TRUE(groups.send(MessageType::OutboundMessage, outbound(1, "ORV_IM", boost::none), first));
                ASSERT_TRUE(groups.send(MessageType::OutboundMessage,
                                        outbound(2, "CMIME", std::vector<std::string>{peerPin}), "invitation"));
                ASSERT_TRUE(groups.send(MessageType::OutboundMessage,
                                        outbound(3, "ORV_IM", std::vector<std::string>{peerPin}), second));
            },
            [&] { return groups.responses().size() == 3; })
        .step(
            "one sent at once",
            [&] {
                m_sendResult = orv::qmt::RateLimiter::SendResult::Sent;
                ASSERT_TRUE(
                    groups.send(MessageType::OutboundMessage, outbound(4, "ORV_IM", boost::none), groupTle("x")));
            },
            [&] { return groups.responses().size() == 4; });
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_EQ(std::vector<std::string>({"1 Queued", "2 Queued", "3 Queued", "4 Sent"}), groups.responses());
    auto const payloads = [&] {
        std::vector<std::string> out;
        for (auto const& each : kept.load())
            out.push_back((each.kind == Kind::Cmime ? "CMIME " : "ORV_IM ") + each.payload +
                          (each.pins.empty() ? "" : " " + each.pins.front()));
        return out;
    };
    std::size_t const last = m_sent.size() - 1;
    ASSERT_GE(last, 2u);
    EXPECT_EQ(std::vector<std::string>(
                  {"ORV_IM " + first, "CMIME invitation " + peerPin, "ORV_IM " + second + " " + peerPin}),
              payloads());
    // The queue sends the first: it is forgotten; the rest wait.
    m_sent[last - 2].dequeue(m_sent[last - 2].out, orv::qmt::RateLimiter::DequeueReason::Sent);
    EXPECT_EQ(std::vector<std::string>({"CMIME invitation " + peerPin, "ORV_IM " + second + " " + peerPin}),
              payloads());

    // A new run: the invitation goes at once, the request waits in the queue again, kept.
    m_proxy.reset();
    core::KeptSends again(database());
    std::vector<std::string> resent;
    std::vector<core::KeptSends::Dequeue> dequeues;
    EXPECT_EQ(2u, again.resume([&](core::KeptSends::Kept const& each, core::KeptSends::Dequeue const& dequeue) {
        resent.push_back(each.payload);
        dequeues.push_back(dequeue);
        return each.kind == Kind::OrvIm;
    }));
    EXPECT_EQ(std::vector<std::string>({"invitation", second}), resent);
    EXPECT_EQ(std::vector<std::string>({"ORV_IM " + second + " " + peerPin}), payloads());
    dequeues.back()(orv::qmt::MessageOut(), orv::qmt::RateLimiter::DequeueReason::PermanentFailure);
    EXPECT_TRUE(again.load().empty());
    EXPECT_EQ(0u, again.resume([](core::KeptSends::Kept const&, core::KeptSends::Dequeue const&) { return true; }));
}

// A request an earlier run kept, which its client had not heard that run take, comes again from the
// client: the start sent it again already, so it is answered Queued and not sent twice; a third
// copy goes.
TEST_F(ProxyServerTest, ARequestTheStartSentAgainGoesOnceWhenItsClientSendsItAgain) {
    core::KeptSends kept(database());
    kept.send(core::KeptSends::Kind::Cmime, {peerPin}, "invitation",
              [](core::KeptSends::Dequeue const&) { return true; });
    core::KeptSends again(database());
    std::size_t resent = 0;
    EXPECT_EQ(1u, again.resume([&](core::KeptSends::Kept const&, core::KeptSends::Dequeue const&) {
        ++resent;
        return false;
    }));
    m_proxy->setKeptSends(&again);
    ProxyClient groups;
    ASSERT_TRUE(groups.ok());
    std::vector<std::string> const pins{peerPin};
    pav::testing::Script script;
    joinAsGroups(script, groups);
    script.step(
        "the client sends it again, and then once more",
        [&] {
            ASSERT_TRUE(groups.send(MessageType::OutboundMessage, outbound(1, "CMIME", pins), "invitation"));
            ASSERT_TRUE(groups.send(MessageType::OutboundMessage, outbound(2, "CMIME", pins), "invitation"));
        },
        [&] { return groups.responses().size() == 2; });
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_EQ(1u, resent);
    EXPECT_EQ(std::vector<std::string>({"1 Queued", "2 Sent"}), groups.responses());
    EXPECT_EQ(std::vector<std::string>{peerPin}, m_cmimeSent);
    EXPECT_TRUE(logged("came again from its sender: it went again at the start, not twice"));
}

// The queues' hand-off forgets a kept datagram before it goes, and keeps one the transport refused
// for now again in its place; a datagram it does not keep it leaves alone.
TEST_F(ProxyServerTest, TheHandOffForgetsAKeptDatagramBeforeItGoes) {
    core::KeptSends kept(database());
    std::vector<core::KeptSends::Dequeue> dequeues;
    for (char const* payload : {"one", "two"}) {
        kept.send(core::KeptSends::Kind::Cmime, {peerPin}, payload, [&](core::KeptSends::Dequeue const& dequeue) {
            dequeues.push_back(dequeue);
            return true;
        });
    }
    auto const payloads = [&] {
        std::vector<std::string> out;
        for (auto const& each : kept.load()) out.push_back(each.payload);
        return out;
    };
    ASSERT_EQ((std::vector<std::string>{"one", "two"}), payloads());
    auto const handOff = kept.handOff();
    orv::qmt::MessageOut const out;
    EXPECT_TRUE(handOff.leaving(out, dequeues[0]));
    EXPECT_EQ(std::vector<std::string>{"two"}, payloads());
    EXPECT_FALSE(handOff.leaving(out, dequeues[0]));
    handOff.stays(out, dequeues[0]);
    EXPECT_EQ((std::vector<std::string>{"one", "two"}), payloads());
    EXPECT_TRUE(handOff.leaving(out, dequeues[0]));
    dequeues[0](out, orv::qmt::RateLimiter::DequeueReason::Sent);
    EXPECT_EQ(std::vector<std::string>{"two"}, payloads());
    EXPECT_FALSE(handOff.leaving(out, [](orv::qmt::MessageOut const&, orv::qmt::RateLimiter::DequeueReason::type) {}));
    EXPECT_FALSE(handOff.leaving(out, core::KeptSends::Dequeue()));
    EXPECT_EQ(std::vector<std::string>{"two"}, payloads());
    // What a batch holds commits first: the forgetting is committed as the datagram goes.
    orv::db::Batch batch(database().m_database);
    kept.setBatch(&batch);
    {
        orv::db::Batch::Turn const turn(&batch);
        batch.join();
        EXPECT_TRUE(batch.holding());
        EXPECT_TRUE(handOff.leaving(out, dequeues[1]));
        EXPECT_FALSE(batch.holding());
        EXPECT_TRUE(database().m_database.isAutocommit());
    }
    EXPECT_TRUE(payloads().empty());
    kept.setBatch(nullptr);
}

TEST_F(ProxyServerTest, FragmentsSizeLimitBadFramesAndTransportErrors) {
    ProxyClient client;
    ASSERT_TRUE(client.ok());
    // Cut into fragments of 31744 characters: three frames, joined by the server.
    std::string const large = groupTle(std::string(50000, 'g'));
    // Over the limit of 262144 base64 characters once encoded.
    std::string const tooLarge(200000, 't');
    pav::testing::Script script;
    script.waitFor("join", [&] { return m_proxy->clients().size() == 1; })
        .step(
            "Hello",
            [&] {
                orv::qmt_proxy::HelloHeader const hello{"Groups", 1, std::vector<std::string>{"Groups"}};
                ASSERT_TRUE(client.send(MessageType::Hello, hello.write()));
            },
            [&] { return client.of(MessageType::Hello).size() == 1; })
        .step(
            "frames",
            [&] {
                ASSERT_TRUE(client.writeFrame("OutboundMessage", "F!!!not base64"));
                ASSERT_TRUE(client.writeFrame("NoSuchType", "Fe30="));
                ASSERT_TRUE(client.send(MessageType::OutboundMessage, outbound(1, "ORV_IM", boost::none), tooLarge));
                ASSERT_TRUE(client.send(MessageType::OutboundMessage, outbound(2, "ORV_IM", boost::none), large));
                // A transport error the table does not know changes nothing.
                ASSERT_TRUE(client.send(MessageType::QmtError, orv::qmt_proxy::QmtErrorHeader{0x12345}.write()));
            },
            [&] { return client.responses().size() == 1; })
        .step(
            "blocked",
            [&] {
                EXPECT_FALSE(m_profile->isDisabled);
                ASSERT_TRUE(client.send(MessageType::QmtError, orv::qmt_proxy::QmtErrorHeader{0x82}.write()));
            },
            [&] { return m_profile->isDisabled; })
        .step(
            "never re-enabled",
            [&] {
                ASSERT_TRUE(client.send(MessageType::QmtError, orv::qmt_proxy::QmtErrorHeader{4294967295u}.write()));
                ASSERT_TRUE(client.send(MessageType::OutboundMessage, outbound(3, "SMS", boost::none), "x"));
            },
            [&] { return client.responses().size() == 2; })
        .step(
            "leaves", [&] { client.close(); }, [&] { return m_proxy->clients().empty(); });
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_EQ((std::vector<std::string>{"2 Sent", "3 RequestError"}), client.responses());
    EXPECT_TRUE(m_profile->isDisabled);
    ASSERT_FALSE(m_sent.empty());
    EXPECT_NE(std::string::npos, m_sent.back().frame.find(large));
    EXPECT_TRUE(
        logged(": Error deserializing PPS message: base64 decoding failed; size=14 hex prefix of dat "
               "attribute value: 462121216e6f7420626173653634"));
    EXPECT_TRUE(logged("message too large"));
    EXPECT_TRUE(logged(": Received an unrecognized WMIO error code=0x12345; treating as a GeneralFailure"));
    EXPECT_TRUE(logged("Disabling PAV Service"));
}

TEST_F(ProxyServerTest, InboundTrafficReachesTheClientsOfItsClass) {
    ProxyClient groups, cmime;
    ASSERT_TRUE(groups.ok());
    ASSERT_TRUE(cmime.ok());
    std::string encrypted;
    ASSERT_TRUE(crypto::encryptPin(m_profile->keyNegoEncryptionKey, "2a4f00c1", encrypted, true));
    im::SharedGroupPinUpdateRequest const update(9, "group-1", 77, encrypted, 1700000000);
    std::string frame;
    im::Serializer(0, boost::none).serialize(update, frame, false);
    orv::qmt::MessageIn mime;
    std::string const mimeBytes = "group mime";
    mime.data = mimeBytes.data();
    mime.size = std::uint32_t(mimeBytes.size());
    mime.from = orv::qmt::Endpoint(peerPin, "q");
    pav::testing::Script script;
    script.waitFor("join", [&] { return m_proxy->clients().size() == 2; })
        .step(
            "Hello",
            [&] {
                ASSERT_TRUE(m_socket->open());
                ASSERT_TRUE(
                    groups.send(MessageType::Hello,
                                orv::qmt_proxy::HelloHeader{"Groups", 1, std::vector<std::string>{"Groups"}}.write()));
                ASSERT_TRUE(
                    cmime.send(MessageType::Hello,
                               orv::qmt_proxy::HelloHeader{"Mime", 1, std::vector<std::string>{"Cmime"}}.write()));
            },
            [&] {
                return m_peer->connected(localPin) && groups.of(MessageType::Hello).size() == 1 &&
                       cmime.of(MessageType::Hello).size() == 1;
            })
        .step(
            "server traffic",
            [&] {
                EXPECT_NE("", m_peer->deliver(localPin, qmt::ContentType::OrvIm, frame, "srv", ""));
                m_proxy->sendCmime(mime);
            },
            [&] {
                return groups.of(MessageType::InboundMessage).size() == 1 &&
                       cmime.of(MessageType::InboundMessage).size() == 1;
            })
        .pause(100);
    ASSERT_EQ("", script.run(m_loop, 30000));
    Message const group = groups.of(MessageType::InboundMessage)[0];
    EXPECT_EQ("{\"cid\":\"ORV_IM\",\"addr\":\"srv\",\"qual\":\"\"}", group.header);
    // The PIN reaches the groups service decrypted.
    char const* position = group.payload.data();
    im::SharedGroupPinUpdateRequest const relayed(position, group.payload.data() + group.payload.size());
    EXPECT_EQ("2a4f00c1", std::string(relayed.encryptedNewDevicePIN()));
    EXPECT_EQ("group-1", std::string(relayed.groupId()));
    Message const other = cmime.of(MessageType::InboundMessage)[0];
    EXPECT_EQ("{\"cid\":\"CMIME\",\"addr\":\"" + peerPin + "\",\"qual\":\"q\"}", other.header);
    EXPECT_EQ(mimeBytes, other.payload);
    // Each got its Hello and its one message only.
    EXPECT_EQ(2u, groups.received().size());
    EXPECT_EQ(2u, cmime.received().size());
}

TEST_F(ProxyServerTest, ClientsOfAnotherUserAndGroupAreRefused) {
    m_proxy.reset();
    m_proxy = makeServer(orv::os::Permissions(0666, 65534, 65534));
    ASSERT_TRUE(m_proxy->connected());
    ProxyClient stranger;
    ASSERT_TRUE(stranger.ok());
    pav::testing::Script script;
    script.waitFor("refused", [&] { return logged(": neither the service's user nor its group"); }).pause(100);
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_TRUE(m_proxy->clients().empty());
    EXPECT_TRUE(logged(": neither the service's user nor its group"));
}

}  // namespace
}  // namespace pav::test
