#include "runtime/pim/EmailClient.h"

#include "platform/slog/SlogCapture.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "testing/LoopRunner.h"
#include "testing/ScriptedService.h"

#include <gtest/gtest.h>
#include <functional>
#include <sstream>

using orv::pim::EmailClient;
using pav::testing::Script;
using pav::testing::ScriptedService;
using Status = EmailClient::OutboundEmailStatus;

namespace {

char const* const emailPath = "/pps/services/pim/pav/email";

class Client : public EmailClient {
public:
    Client(orv::io::AsyncLoop& loop, orv::pps::ConnectionOptions const& options)
        : EmailClient(loop, "pav", {{"invite", "^Invite:.*"}, {"migrate", "^Move:.*"}}, emailPath, options) {}
    std::vector<std::string> m_events;
    // Runs inside the change, before the client goes on.
    std::function<void(bool)> m_onReadyChanged;

protected:
    void onReadyChanged(bool ready) override {
        m_events.push_back(ready ? "ready" : "unready");
        if (m_onReadyChanged) m_onReadyChanged(ready);
    }
    void onInboundEmail(InboundEmail const& email) override {
        m_events.push_back("inbound " + email.type + " " + std::to_string(email.accountId) + " " + email.from + " " +
                           email.subject + " " + email.contentType + " " + email.body);
    }
    void onOutboundEmailResult(std::uint32_t id, Status::type status) override {
        std::ostringstream out;
        out << "result " << id << " " << status;
        m_events.push_back(out.str());
    }
};

orv::pps::ConnectionOptions options() {
    orv::pps::ConnectionOptions o;
    o.deltaBufferSize = 16;
    return o;
}

EmailClient::OutboundEmail email(std::uint32_t id, std::string const& type = "invite") {
    return {id, type, 3, "bob@example.com", "Invite: join", "text/plain", "the secret body"};
}

std::string inbound(std::string const& from, std::string const& type = "invite") {
    return "{\"type\":\"" + type + "\",\"body\":[{\"contentType\":\"text/plain\",\"content\":\"hidden words\"}]," +
           "\"from\":\"" + from + "\",\"accountId\":7,\"subject\":\"Invite: x\"}";
}

bool has(std::vector<std::string> const& events, std::string const& event) {
    return std::find(events.begin(), events.end(), event) != events.end();
}

class EmailClientTest : public ::testing::Test {
protected:
    pav::testing::WithoutStandIns m_withoutEmail{"email"};
    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
    ScriptedService m_service{m_loop, emailPath};
};

}  // namespace

TEST_F(EmailClientTest, HandshakeOutboundAndInbound) {
    zel::slog::SlogCapture capture;
    Client client(m_loop, options());
    Script script;
    script.waitFor("client Hello", [&] { return m_service.m_received.size() == 1; })
        .step("send before the handshake", [&] { EXPECT_FALSE(client.send(email(1))); })
        .step(
            "wrong version", [&] { m_service.post("Hello", "{\"version\":2,\"name\":\"mail\"}"); },
            [&] { return capture.contains("Received Hello v2 from mail; protocol version mismatch, expecting v1"); })
        .step(
            "Hello", [&] { m_service.post("Hello", "{\"version\":1,\"name\":\"mail\"}"); },
            [&] { return client.ready(); })
        .step(
            "outbound",
            [&] {
                EXPECT_FALSE(client.send(email(9, "spam")));
                EXPECT_TRUE(client.send(email(5)));
                EXPECT_TRUE(client.send(email(5)));
            },
            [&] { return m_service.m_received.size() == 3; })
        .step(
            "responses",
            [&] {
                m_service.post("OutboundEmailResponse", "{\"id\":5,\"status\":\"Sent\"}");
                m_service.post("OutboundEmailResponse", "{\"id\":5,\"status\":\"Sent\"}");
                m_service.post("OutboundEmailResponse", "{\"id\":6,\"status\":\"Lost\"}");
                m_service.post("Hello", "{\"version\":1,\"name\":\"mail\"}");
            },
            [&] { return capture.contains("Ignoring Hello message after Hello handshake"); })
        .step(
            "inbound",
            [&] {
                m_service.post("InboundEmail", inbound("Alice <alice@example.com>"));
                m_service.post("InboundEmail", inbound("carol@example.com"));
                m_service.post("InboundEmail", inbound("Broken <nobody"));
                m_service.post("InboundEmail", inbound("<>"));
                m_service.post("InboundEmail", inbound("x@y", "other"));
                m_service.post("InboundEmail", "{\"type\":\"invite\",\"body\":[]}");
                m_service.post("Goodbye", "{}");
            },
            [&] { return capture.contains("Ignoring illegal message type=Goodbye"); });
    ASSERT_EQ("", script.run(m_loop));

    EXPECT_EQ(
        "{\"name\":\"pav\",\"version\":1,\"emailTypes\":[{\"name\":\"invite\",\"regex\":\"^Invite:.*\"},"
        "{\"name\":\"migrate\",\"regex\":\"^Move:.*\"}]}",
        m_service.m_received[0].dat);
    EXPECT_EQ("Hello", m_service.m_received[0].msg);
    EXPECT_EQ("", m_service.m_received[0].datEncoding);
    EXPECT_EQ("OutboundEmail", m_service.m_received[1].msg);
    EXPECT_EQ(
        "{\"id\":5,\"type\":\"invite\",\"to\":\"bob@example.com\",\"accountId\":3,\"subject\":\"Invite: join\","
        "\"body\":[{\"contentType\":\"text/plain\",\"content\":\"the secret body\"}]}",
        m_service.m_received[1].dat);
    EXPECT_EQ((std::vector<std::string>{"ready", "result 5 Sent",
                                        "inbound invite 7 alice@example.com Invite: x text/plain hidden words",
                                        "inbound invite 7 carol@example.com Invite: x text/plain hidden words"}),
              client.m_events);
    EXPECT_TRUE(capture.contains("Unable to send OutboundEmail; connection is not yet established"));
    EXPECT_TRUE(capture.contains(
        "Unable to send OutboundEmail with unexpected type=spam; message type not registered to send"));
    EXPECT_TRUE(capture.contains(
        "Received unexpected Sent OutboundEmailResponse for id=5; no outstanding message for this id"));
    EXPECT_TRUE(capture.contains("Received OutboundEmailResponse with invalid status='Lost'"));
    EXPECT_TRUE(capture.contains("Unable to process InboundEmail; can't parse 'from' email address, json=("));
    EXPECT_TRUE(capture.contains("Unable to process InboundEmail; The parsed 'from' email address was empty, json=("));
    EXPECT_TRUE(
        capture.contains("Ignoring InboundEmail with unexpected type=other; message type not registered to receive"));
    EXPECT_TRUE(capture.contains(
        "Ignoring message type=InboundEmail with invalid JSON headers: orv::json::parser::no_such_index"));
    EXPECT_TRUE(capture.contains("Connection established; Waiting for Hello"));
    for (auto const& text : capture.texts()) {
        EXPECT_EQ(std::string::npos, text.find("the secret body")) << text;
        EXPECT_EQ(std::string::npos, text.find("hidden words")) << text;
    }
}

TEST_F(EmailClientTest, DisconnectionFailsTheOutstandingInOrder) {
    Client client(m_loop, options());
    client.setRetryDelay(boost::posix_time::milliseconds(20));
    std::unique_ptr<ScriptedService> again;
    Script script;
    script.waitFor("client Hello", [&] { return m_service.m_received.size() == 1; })
        .step(
            "Hello", [&] { m_service.post("Hello", "{\"version\":1,\"name\":\"mail\"}"); },
            [&] { return client.ready(); })
        .step(
            "three outstanding",
            [&] {
                for (std::uint32_t id : {30u, 10u, 20u}) EXPECT_TRUE(client.send(email(id)));
            },
            [&] { return m_service.m_received.size() == 4; })
        .step(
            "the service goes",
            [&] {
                // Back before the client re-opens at once: a client's frame while no service is attached is lost.
                client.m_onReadyChanged = [&](bool ready) {
                    if (!ready) m_service.connect();
                };
                m_service.close();
            },
            [&] { return has(client.m_events, "unready"); })
        .waitFor("and comes back", [&] { return m_service.m_received.size() == 5; });
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_EQ((std::vector<std::string>{"ready", "result 10 TemporaryFailure", "result 20 TemporaryFailure",
                                        "result 30 TemporaryFailure", "unready"}),
              client.m_events);
    EXPECT_EQ("Hello", m_service.m_received[4].msg) << "Hello again after the re-open";
    EXPECT_FALSE(client.ready());
}

TEST_F(EmailClientTest, AHelloWhileNoServiceIsAttachedGoesWhenTheServiceAppears) {
    zel::slog::SlogCapture capture;
    Client client(m_loop, options());
    client.setRetryDelay(boost::posix_time::milliseconds(20));
    auto const waiting = [&] {
        int count = 0;
        for (auto const& text : capture.texts())
            count += text.find("Connection established; Waiting for Hello") != std::string::npos;
        return count;
    };
    Script script;
    script.waitFor("client Hello", [&] { return m_service.m_received.size() == 1; })
        .step(
            "the service goes; the client's Hello on re-opening reaches nobody", [&] { m_service.close(); },
            [&] { return has(client.m_events, "unready") && waiting() == 2; })
        .step(
            "the service comes back", [&] { m_service.connect(); }, [&] { return m_service.m_received.size() == 2; })
        .step(
            "Hello", [&] { m_service.post("Hello", "{\"version\":1,\"name\":\"mail\"}"); },
            [&] { return client.ready(); });
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_EQ("Hello", m_service.m_received[1].msg);
    EXPECT_EQ(m_service.m_received[0].dat, m_service.m_received[1].dat);
    EXPECT_TRUE(capture.contains("E-mail service attached; sending Hello"));
}

TEST(EmailClientPrintTest, PrintedForms) {
    std::ostringstream out;
    out << email(4) << "|" << EmailClient::InboundEmail{"t", 2, "a@b", "s", "ct", "b"} << "|" << Status::type(7);
    EXPECT_EQ(
        "\n{\n  id: 4\n  type: invite\n  accountId: 3\n  to: bob@example.com\n  subject: Invite: join\n"
        "  content-type: text/plain\n  body:\nthe secret body\n}|\n{\n  type: t\n  accountId: 2\n  from: a@b\n"
        "  subject: s\n  content-type: ct\n  body:\nb\n}|*unknown* [code=7]",
        out.str());
    EXPECT_TRUE(email(1) == email(1));
    EXPECT_FALSE(email(1) == email(2));
}
