// The proxy link client against a proxy peer on a real zeld: the Hello exchange, the headers both
// ways, refusals before the Hello, and the Hello again after the object was lost.
#include "runtime/io/Clock.h"
#include "wmgroups/device/PpsProxyConnection.h"

#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/ProxyPeer.h"
#include "wmgroups/proxy/QmtProxy.h"
#include "wmgroups/utils/exceptions.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using orv::qmt_proxy::MessageType;
using tuq::device::PpsProxyConnection;

std::string const st_path = "/pps/services/wmgroups/private/proxy";

class RecordingEndpoint : public tuq::proxy::QmtProxy {
public:
    using QmtProxy::QmtProxy;
    void pro_handleInboundMessage(std::string const& cid, std::string const& addr, std::string const& qual,
                                  std::string const& payload) override {
        events.push_back("in " + cid + "|" + addr + "|" + qual + "|" + payload);
    }
    void pro_handleOutboundMessageResponse(std::uint64_t id, std::string const& status) override {
        events.push_back("status " + std::to_string(id) + " " + status);
    }
    void pro_connectionReady() override { events.push_back("ready"); }
    std::vector<std::string> events;
};

class NoLink : public tuq::proxy::Connection {
public:
    bool sendOutboundMessage(std::uint32_t, std::string const&, boost::optional<tuq::utils::PinSet> const&,
                             std::string const&) override {
        return false;
    }
    bool sendQmtError(orv::qmt::DeliveryInfo::Code) override { return false; }
};

class PpsProxyConnectionTest : public ::testing::Test {
protected:
    PpsProxyConnectionTest()
        : m_peer(m_loop, st_path),
          m_endpoint(m_noLink),
          m_link(m_loop, orv::pps::Path(st_path), orv::os::Permissions(0640, ::getuid(), ::getgid()), m_endpoint) {
        m_link.setRetryDelay(boost::posix_time::milliseconds(10));
    }
    bool sendThrows() {
        try {
            m_link.sendOutboundMessage(1, "ORV_IM", boost::none, "x");
        } catch (tuq::utils::qmtproxy_error const& e) {
            return std::string(e.what()) == "Hello procedure is not completed";
        }
        return false;
    }

    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
    pav::testing::ProxyPeer m_peer;
    NoLink m_noLink;
    RecordingEndpoint m_endpoint;
    PpsProxyConnection m_link;
};

TEST_F(PpsProxyConnectionTest, HelloThenHeadersBothWays) {
    std::string const addr = "0000001a";
    pav::testing::Script script;
    script
        .step(
            "connect", [&] { m_link.connect(); }, [&] { return m_link.helloDone(); })
        .step(
            "send",
            [&] {
                EXPECT_EQ("{\"name\":\"wmgroups\",\"version\":1,\"messageClasses\":[\"Groups\",\"Cmime\"]}",
                          m_peer.of(MessageType::Hello).at(0).header);
                tuq::utils::PinSet pins;
                pins.add(std::string("1a"));
                pins.add(std::string("2"));
                EXPECT_TRUE(m_link.sendOutboundMessage(7, "ORV_IM", pins, std::string("a\0b", 3)));
                EXPECT_TRUE(m_link.sendOutboundMessage(8, "CMIME", tuq::utils::PinSet(), "c"));
                EXPECT_TRUE(m_link.sendOutboundMessage(9, "ORV_IM", boost::none, std::string(70000, 'p')));
                EXPECT_TRUE(m_link.sendQmtError(orv::qmt::DeliveryInfo::Code(6)));
                EXPECT_TRUE(m_link.sendQmtError(orv::qmt::DeliveryInfo::Disabled));
                EXPECT_TRUE(m_link.sendQmtError(orv::qmt::DeliveryInfo::MfhServiceBlocked));
            },
            [&] { return m_endpoint.events.size() >= 4; })
        .step(
            "inbound",
            [&] {
                m_peer.inbound("CMIME", nullptr, "body");
                m_peer.inbound("ORV_IM", &addr, "p");
                m_peer.respond(0x100000005ull, "QueueFull");
            },
            [&] { return m_endpoint.events.size() >= 7 && m_peer.of(MessageType::QmtError).size() >= 3; });
    ASSERT_EQ("", script.run(m_loop));
    auto outbound = m_peer.of(MessageType::OutboundMessage);
    ASSERT_EQ(3u, outbound.size());
    EXPECT_EQ("{\"id\":7,\"cid\":\"ORV_IM\",\"pins\":[\"00000002\",\"0000001a\"]}", outbound[0].header);
    EXPECT_EQ(std::string("a\0b", 3), outbound[0].payload);
    EXPECT_EQ("{\"id\":8,\"cid\":\"CMIME\",\"pins\":[]}", outbound[1].header);
    EXPECT_EQ("{\"id\":9,\"cid\":\"ORV_IM\"}", outbound[2].header);
    EXPECT_EQ(70000u, outbound[2].payload.size());
    // The transport's own code numbers, as the core reads them.
    auto errors = m_peer.of(MessageType::QmtError);
    ASSERT_EQ(3u, errors.size());
    EXPECT_EQ("{\"error\":6}", errors[0].header);
    EXPECT_EQ("{\"error\":161}", errors[1].header);
    EXPECT_EQ("{\"error\":130}", errors[2].header);
    EXPECT_EQ((std::vector<std::string>{"ready", "status 7 Sent", "status 8 Sent", "status 9 Sent", "in CMIME|||body",
                                        "in ORV_IM|0000001a||p", "status 4294967301 QueueFull"}),
              m_endpoint.events);
}

TEST_F(PpsProxyConnectionTest, OnlyPavcoreMakesTheLinkReadyAndALostObjectNeedsANewHello) {
    struct Case {
        char const* name;
        std::uint32_t version;
        bool ready;
    } const cases[] = {{"pavcor", 1, false}, {"pavcore2", 1, false}, {"Pavcore", 1, false}, {"pavcore", 2, true}};
    pav::testing::Script script;
    script.step(
        "connect",
        [&] {
            m_peer.m_helloName = "";
            m_link.connect();
        },
        [&] { return m_peer.of(MessageType::Hello).size() == 1; });
    for (auto const& c : cases) {
        script
            .step(c.name,
                  [&] {
                      m_peer.m_helloName = c.name;
                      m_peer.m_helloVersion = c.version;
                      m_peer.hello();
                  })
            .pause(50)
            .step("check", [&] {
                EXPECT_EQ(c.ready, m_link.helloDone()) << c.name;
                if (!c.ready) {
                    EXPECT_TRUE(sendThrows()) << c.name;
                }
            });
    }
    script
        // The link opens the object again while nobody serves it: its Hello reaches nobody, so it
        // says Hello again when the server comes back.
        .step(
            "drop", [&] { m_peer.drop(); }, [&] { return !m_link.helloDone() && m_link.connected(); })
        .pause(50)
        .step("refused", [&] { EXPECT_TRUE(sendThrows()); })
        .step(
            "serve again",
            [&] {
                m_peer.m_helloName = "";
                m_peer.connect();
            },
            [&] { return m_peer.of(MessageType::Hello).size() >= 2; })
        .pause(50)
        .step("still refused", [&] { EXPECT_TRUE(sendThrows()); });
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_EQ((std::vector<std::string>{"ready"}), m_endpoint.events);
}

}  // namespace

#include "protocol/orv_im/SharedGroupMembershipRequest.h"
#include "protocol/orv_im/SharedGroupMembershipResponse.h"
#include "wmgroups/proxy/MessageSender.h"
#include "wmgroups/proxy/PersistedProxyConnection.h"
#include "wmgroups/proxy/ProxyCallbacks.h"
#include "wmgroups/tests/GroupsDbFixture.h"
#include "wmgroups/tests/IgnoringProxyCallbacks.h"
#include "wmgroups/tests/LogCapture.h"

namespace {

class CountingCallbacks : public tuq::test::IgnoringProxyCallbacks {
public:
    void onSharedGroupMembershipResponse(std::int32_t resultCode, Groups const&) override {
        membership.push_back(resultCode);
    }
    std::vector<std::int32_t> membership;
};

// The whole road: request sender, persisted queue and link against the proxy peer on zeld.
class ProxyRoadTest : public tuq::test::GroupsDbFixture {
protected:
    std::string states() {
        tuq::database::PersistedInterface::Messages out;
        db().getUnsentMessages("proxy", out, boost::none, boost::none);
        std::string text;
        for (auto const& row : out) text += (text.empty() ? "" : " ") + row->state;
        return text;
    }

    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
};

TEST_F(ProxyRoadTest, ARequestMadeBeforeTheHelloGoesOutAfterItAndItsAnswerClosesIt) {
    open();
    pav::testing::ProxyPeer peer(m_loop, st_path);
    // The core accepts but the server has not answered yet.
    peer.m_outbound = [](pav::testing::ProxyPeer::Received const&) { return std::string("MessageOutstanding"); };
    CountingCallbacks callbacks;
    std::unique_ptr<PpsProxyConnection> link;
    struct Forward : tuq::proxy::Connection {
        bool sendOutboundMessage(std::uint32_t id, std::string const& cid,
                                 boost::optional<tuq::utils::PinSet> const& pins, std::string const& payload) override {
            return (*link)->sendOutboundMessage(id, cid, pins, payload);
        }
        bool sendQmtError(orv::qmt::DeliveryInfo::Code code) override { return (*link)->sendQmtError(code); }
        std::unique_ptr<PpsProxyConnection>* link;
    } forward;
    forward.link = &link;
    tuq::proxy::PersistedProxyConnection endpoint(forward, callbacks, db(), 120000, 900000, 5,
                                                  orv::io::Clock([this] { return m_now; }));
    link = std::make_unique<PpsProxyConnection>(m_loop, orv::pps::Path(st_path),
                                                orv::os::Permissions(0640, ::getuid(), ::getgid()), endpoint);
    link->setRetryDelay(boost::posix_time::milliseconds(10));
    tuq::proxy::MessageSender sender(endpoint);

    tuq::test::LogCapture log;
    EXPECT_TRUE(sender.sendSharedGroupMembershipRequest(42, "registration-secret"));
    EXPECT_EQ("Retry", states());
    pav::testing::Script script;
    script
        .step(
            "connect", [&] { link->connect(); }, [&] { return states() == "Sent"; })
        .step("dedupe", [&] { EXPECT_TRUE(sender.sendSharedGroupMembershipRequest(42, "registration-secret")); })
        .pause(50)
        .step(
            "answer",
            [&] {
                EXPECT_EQ(1u, peer.of(orv::qmt_proxy::MessageType::OutboundMessage).size());
                std::string payload;
                orv::orv_im::SharedGroupMembershipResponse({}, 0u, 2u).serialize(payload);
                peer.inbound("ORV_IM", nullptr, payload);
            },
            [&] { return states().empty(); });
    ASSERT_EQ("", script.run(m_loop));
    auto out = peer.of(orv::qmt_proxy::MessageType::OutboundMessage);
    ASSERT_EQ(1u, out.size());
    // The request as the server reads it, with its request id as the queue's key.
    char const* position = out[0].payload.data();
    orv::orv_im::SharedGroupMembershipRequest request(position, out[0].payload.data() + out[0].payload.size());
    EXPECT_EQ(42, request.registrationId());
    EXPECT_EQ(2, request.requestId().value_or(0));
    EXPECT_EQ((std::vector<std::int32_t>{0}), callbacks.membership);
    // The registration key never reaches the log, as text or in hexadecimal.
    EXPECT_FALSE(log.contains("registration-secret"));
    EXPECT_FALSE(log.contains("726567697374726174696f6e2d736563726574"));
}

}  // namespace
