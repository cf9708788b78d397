// The e-mail invitation vazozizur against a test process that plays the platform e-mail object.
#include "wmgroups/device/EmailInvitationVazozizur.h"

#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/string/base64.h"
#include "testing/LoopRunner.h"
#include "testing/ScriptedService.h"
#include "wmgroups/cmime/message.h"
#include "wmgroups/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace tuq::device {
namespace {

char const* const EMAIL_PATH = "/pps/services/pim/wmgroups/email";

std::string jsonText(std::string const& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string inbound(std::string const& body) {
    return "{\"type\":\"TUQInvitation\",\"body\":[{\"contentType\":\"text/plain\",\"content\":\"" + jsonText(body) +
           "\"}],\"from\":\"ann@example.com\",\"accountId\":4,\"subject\":\"Join my Wintermoss Group!\"}";
}

std::vector<std::uint8_t> sample(std::size_t n) {
    std::vector<std::uint8_t> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = std::uint8_t(i * 13 + 1);
    return out;
}

class EmailInvitationVazozizurTest : public ::testing::Test {
protected:
    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
    pav::testing::ScriptedService m_service{m_loop, EMAIL_PATH};
    std::vector<invite::IncomingEmailInvitation> m_received;
    bool m_blocked = false;
};

TEST_F(EmailInvitationVazozizurTest, SendsAndRecognisesInvitations) {
    test::LogCapture log;
    EmailInvitationVazozizur vazozizur(
        m_loop, orv::pps::Path(EMAIL_PATH),
        [this](invite::IncomingEmailInvitation const& invitation) { m_received.push_back(invitation); },
        [this] { return m_blocked; });

    invite::OutgoingEmailInvitation outgoing;
    outgoing.accountId = 2;
    outgoing.address = "bob@example.com";
    outgoing.subject = EmailInvitationVazozizur::Subject;
    outgoing.text = cmime::InvitationText;
    outgoing.invitationId = 77;
    outgoing.groupMessage = sample(120);

    // What a mail program makes of our own body: CRLF line ends and soft breaks.
    std::string body = cmime::InvitationText + "tuq:";
    std::string encoded;
    ASSERT_TRUE(
        orv::string::base64::encode(encoded, std::string(outgoing.groupMessage.begin(), outgoing.groupMessage.end())));
    for (std::size_t at = 0; at < encoded.size(); at += 60) body += encoded.substr(at, 60) + "=\r\n";
    body += ";\r\n";

    bool sent = false;
    pav::testing::Script script;
    script.waitFor("client Hello", [&] { return m_service.m_received.size() == 1; })
        .step(
            "Hello", [&] { m_service.post("Hello", "{\"version\":1,\"name\":\"mail\"}"); },
            [&] { return vazozizur.ready(); })
        .step("blocked send",
              [&] {
                  m_blocked = true;
                  EXPECT_FALSE(vazozizur.send(outgoing));
                  m_blocked = false;
              })
        .step(
            "send", [&] { sent = vazozizur.send(outgoing); }, [&] { return m_service.m_received.size() == 2; })
        .step(
            "inbound",
            [&] {
                m_service.post("InboundEmail", inbound("Hello there, no invitation here;"));
                m_service.post("InboundEmail", inbound(body));
            },
            [&] { return m_received.size() == 1; });
    ASSERT_EQ("", script.run(m_loop));

    EXPECT_TRUE(sent);
    std::string const& hello = m_service.m_received[0].dat;
    EXPECT_NE(hello.find("\"name\":\"wmgroups\""), std::string::npos) << hello;
    EXPECT_NE(hello.find("\"name\":\"TUQInvitation\""), std::string::npos) << hello;
    EXPECT_EQ(m_service.m_received[1].msg, "OutboundEmail");
    std::string const& out = m_service.m_received[1].dat;
    EXPECT_NE(out.find("\"id\":77"), std::string::npos) << out;
    EXPECT_NE(out.find("\"type\":\"TUQInvitation\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"to\":\"bob@example.com\""), std::string::npos) << out;
    EXPECT_NE(out.find("tuq:" + encoded + ";"), std::string::npos) << out;
    EXPECT_TRUE(log.contains("::send - tuq is PIN blocked.  No messages will be sent"));
    EXPECT_TRUE(log.contains("::pro_receive - Failed to parse Message from Email: TUQ::cmime::invalid_message: "));

    ASSERT_EQ(m_received.size(), 1u);
    EXPECT_EQ(m_received[0].data, outgoing.groupMessage);
    EXPECT_EQ(m_received[0].accountId, 4u);
    EXPECT_EQ(m_received[0].address, "ann@example.com");
    EXPECT_EQ(m_received[0].subject, "Join my Wintermoss Group!");
    EXPECT_EQ(m_received[0].text, cmime::InvitationText);
}

}  // namespace
}  // namespace tuq::device
