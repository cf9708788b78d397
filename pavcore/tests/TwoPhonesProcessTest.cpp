// Two simulated phones, each a zeld with its own PIN and a pavcore process in its own sandbox; the
// test server is both phones' network peer and plays the vazozizur server (key negotiation with
// the test certificate, registration). A test UI client on each phone's UI object drives them.
#include "pavcore/tests/ChatPhones.h"
#include "protocol/orv_im/NewRegistrationRequest.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/phone/Json.h"
#include "testing/server/KeyNegoServer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

namespace pav::test {
namespace {

using pav::testing::phone::Json;
using pav::testing::phone::request;
using pav::testing::server::KeyNegoServer;

using TwoPhonesProcessTest = ChatPhones;

// Setup on phone A runs through key negotiation and registration; phone B is left alone.
TEST_F(TwoPhonesProcessTest, SetupOnARegistersThroughTheTestServer) {
    pav::testing::Script script;
    pav::testing::phone::startPhones(script, m_server, {&m_a, &m_b}, {Service::Core});
    script.step(
        "setupSkip on A", [this] { ASSERT_TRUE(m_a.request("{\"setupSkip\":null}")); },
        [this] { return !m_server.peer().journal().orvIm(orv::orv_im::NewRegistrationRequest::st_typeCode).empty(); });
    script.waitFor("registered",
                   [this] { return m_a.log().find("QmtVazozizur: Registered from srv") != std::string::npos; });
    ASSERT_EQ("", script.run(m_loop, 45000)) << m_a.log();

    KeyNegoServer::Keys const* keys = m_server.keyNego().keysOf(m_a.pin());
    ASSERT_TRUE(keys);
    EXPECT_TRUE(m_a.saw("\"name\":\"setupState\",\"value\":{\"state\":\"Ongoing\""));
    EXPECT_FALSE(m_a.saw("setupError"));
    // Nothing of this reached phone B.
    EXPECT_TRUE(m_server.peer().journal().sends("", m_b.pin()).empty());
    EXPECT_EQ(0, m_a.stop());
    EXPECT_EQ(0, m_b.stop());
    // The service holds its store exclusively while it runs: read once it has stopped.
    EXPECT_EQ("8642\n", m_a.query("select RegIdIdent from Users where UserId = 0"));
    EXPECT_EQ("\n", m_b.query("select RegIdIdent from Users where UserId = 0"));
    for (pav::testing::phone::CorePhone* phone : {&m_a, &m_b}) {
        std::string const log = phone->log();
        EXPECT_NE(std::string::npos, log.find("with status=0")) << phone->pin();
        EXPECT_EQ(std::string::npos, log.find("ERROR: AddressSanitizer")) << phone->pin();
    }
}

// Setup runs to "Success" on both phones, each with its own registration id; the server's contact
// list then makes each phone the other's contact. A's text reaches B's UI; A sees it Delivered,
// then Read once B's UI marks it.
TEST_F(TwoPhonesProcessTest, TextFromAReachesBAndComesBackDeliveredThenRead) {
    pav::testing::Script script;
    setupBoth(script);
    std::string const chat = "pavpim://conversation/withb";
    script.step(
        "text",
        [&] {
            ASSERT_TRUE(
                m_a.request(request("startChat", {{"conversationUri", chat}, {"invitee", "pavpim://user/id/1"}})));
            ASSERT_TRUE(m_a.request(request("textMessage", {{"to", Json::array({chat})}, {"text", "hi B"}})));
        },
        [this] { return m_b.saw("\"hi B\"") && m_a.saw("\"status\":\"Delivered\""); });
    // B's UI reads the message: A learns it through B's read receipt.
    script.step(
        "read",
        [this] {
            std::string const head = "{\"listAdd\":{\"type\":\"message\",\"id\":\"";
            std::string onB;
            for (auto const& t : m_b.received())
                if (t.rfind(head, 0) == 0 && t.find("\"message\":\"hi B\"") != std::string::npos)
                    onB = t.substr(head.size(), t.find('"', head.size()) - head.size());
            ASSERT_FALSE(onB.empty());
            EXPECT_TRUE(
                m_b.saw("\"id\":\"1\",\"conv\":\"" + onB.substr(onB.rfind('/') + 1) + "\",\"status\":\"Delivered\""));
            ASSERT_TRUE(
                m_b.request(request("messageStatus", {{"conversationUri", onB}, {"id", "1"}, {"status", "Read"}})));
        },
        [this] { return m_a.saw("{\"id\":\"1\",\"conv\":\"withb\",\"status\":\"Read\"}"); });
    ASSERT_EQ("", script.run(m_loop, 45000)) << m_a.log();

    EXPECT_FALSE(m_a.saw("setupError"));
    EXPECT_FALSE(m_b.saw("setupError"));
    EXPECT_EQ(0, m_a.stop());
    EXPECT_EQ(0, m_b.stop());
    EXPECT_EQ("8642\n", m_a.query("select RegIdIdent from Users where UserId = 0"));
    EXPECT_EQ("8643\n", m_b.query("select RegIdIdent from Users where UserId = 0"));
    EXPECT_EQ(m_b.pin() + "|8643\n",
              m_a.query("select P.Pin, U.RegIdIdent from Contacts C join Users U on C.UserId = U.UserId "
                        "join UserPins P on P.UserId = U.UserId"));
    EXPECT_EQ(m_a.pin() + "|8642\n",
              m_b.query("select P.Pin, U.RegIdIdent from Contacts C join Users U on C.UserId = U.UserId "
                        "join UserPins P on P.UserId = U.UserId"));
    for (pav::testing::phone::CorePhone* phone : {&m_a, &m_b}) {
        std::string const log = phone->log();
        EXPECT_NE(std::string::npos, log.find("with status=0")) << phone->pin();
        EXPECT_EQ(std::string::npos, log.find("ERROR: AddressSanitizer")) << phone->pin();
    }
}

// A sends a burst of 200 texts and B's service is killed in the middle of it and started again:
// the server keeps what B did not take, B's store holds every text once, in order, and every text
// of A's reaches Delivered.
TEST_F(TwoPhonesProcessTest, BurstOfTextsSurvivesAKilledReceiverAndReachesBOnceInOrder) {
    int const total = 200;
    // The A-side messages the UI has seen Delivered.
    auto const delivered = [this] { return ChatPhones::delivered(m_a.ui(Service::Core)); };
    // The network keeps what B's service cannot take while it is down.
    m_server.peer().setHolding(200);
    pav::testing::Script script;
    setupBoth(script);
    script.step(
        "burst",
        [&] {
            ASSERT_TRUE(startChat());
            for (int n = 1; n <= total; ++n) ASSERT_TRUE(sendText(m_a, text(n)));
        },
        [&] { return delivered() >= 20; });
    script.step(
        "B killed and started again",
        [&] {
            EXPECT_LT(delivered(), std::size_t(total));
            m_b.stop(SIGKILL);
            m_b.start({"-g", "6"});
        },
        [&] { return delivered() == std::size_t(total); });
    ASSERT_EQ("", script.run(m_loop, 120000)) << delivered() << " delivered\n" << m_a.log();

    EXPECT_EQ(0, m_a.stop());
    EXPECT_EQ(0, m_b.stop());
    std::string expected;
    for (int n = 1; n <= total; ++n) expected += text(n) + "\n";
    EXPECT_EQ(expected, m_b.query("select Content from TextMessages where IsInbound = 1 order by Ordinal"));
    EXPECT_EQ(expected, m_a.query("select Content from TextMessages where IsInbound = 0 order by Ordinal"));
    for (pav::testing::phone::CorePhone* phone : {&m_a, &m_b}) {
        std::string const log = phone->log();
        EXPECT_NE(std::string::npos, log.find("with status=0")) << phone->pin();
        EXPECT_EQ(std::string::npos, log.find("ERROR: AddressSanitizer")) << phone->pin();
        EXPECT_EQ(std::string::npos, log.find("runtime error:")) << phone->pin();
    }
}

}  // namespace
}  // namespace pav::test
