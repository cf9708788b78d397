// The e-mail invitation client against the e-mail service's side of the object, played by the test
// on a real zeld: the mail it writes, byte for byte, and the mails it takes apart.
#include "pavcore/device/EmailInvitationClient.h"

#include "pavcore/tests/EmailServiceScript.h"
#include "pavcore/tests/ProfileFixture.h"
#include "platform/slog/SlogCapture.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/string/base64.h"
#include "testing/Base64Vectors.h"
#include "testing/LoopRunner.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

using device::EmailInvitationClient;
using invitation::EmailInvitation;
using invitation::InvitationData;
using pav::testing::Script;

std::string const firstLine = "-----\xEF\xBF\xBC----\r\n";

InvitationData payload(std::uint32_t cookie, data::Invitation::Response::type type = data::Invitation::Response::New) {
    InvitationData::Fields fields;
    fields.type = type;
    fields.cookie = cookie;
    fields.displayName = "Ann";
    fields.publicKey = "public-key-bytes";
    fields.securityQuestion = "Where?";
    fields.clientVersion = 0x0A00;
    return InvitationData(fields);
}

std::string base64(std::string const& bytes) {
    std::string out;
    EXPECT_TRUE(orv::string::base64::encode(out, bytes));
    return out;
}

class EmailInvitationClientTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        orv::pps::ConnectionOptions options;
        options.deltaBufferSize = 16;
        m_client = std::make_unique<EmailInvitationClient>(
            m_loop, orv::pps::Path(emailPath), options, "pavcore", database(), *m_profile,
            [this](EmailInvitation const& invitation) { m_received.push_back(invitation); });
    }

    // The client's Hello, the service's answer, then the step.
    void afterHello(std::function<void()> action, std::function<bool()> until) {
        Script script;
        script.waitFor("client Hello", [&] { return m_service.m_received.size() == 1; })
            .step(
                "Hello", [&] { m_service.hello(); }, [&] { return m_client->ready(); })
            .step("action", action, until);
        ASSERT_EQ("", script.run(m_loop));
    }

    // Hands the mails to the client, then a notice whose subject "end" tells that all were handled.
    void receive(std::vector<std::pair<std::string, std::string>> const& mails) {
        afterHello(
            [&] {
                for (auto const& [from, body] : mails) m_service.inbound("PAVInvite", from, body, 7, "Hello there");
                m_service.inbound("PAVInviteIncorrectAnswer", "end@example.com",
                                  std::string("----\r\n") + EmailInvitationClient::st_incorrectAnswerText, 7, "end");
            },
            [&] { return !m_received.empty() && m_received.back().subject() == "end"; });
        m_received.pop_back();
    }

    std::string mail(std::string const& greeting, InvitationData const& data) {
        std::string body;
        EXPECT_TRUE(EmailInvitationClient::buildBody(body, greeting, data.data()));
        return body;
    }

    void expectNoBodyLogged(std::string const& piece) {
        for (auto const& text : m_capture.texts()) EXPECT_EQ(std::string::npos, text.find(piece)) << text;
    }

    pav::testing::WithoutStandIns m_withoutEmail{"email"};
    zel::slog::SlogCapture m_capture;
    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
    EmailService m_service{m_loop};
    std::unique_ptr<EmailInvitationClient> m_client;
    std::vector<EmailInvitation> m_received;
};

TEST_F(EmailInvitationClientTest, RegistersBothTypesWithTheirPatterns) {
    afterHello([] {}, [] { return true; });
    EXPECT_EQ(
        "{\"name\":\"pavcore\",\"version\":1,\"emailTypes\":["
        "{\"name\":\"PAVInvite\",\"regex\":\"-------o-------[^0-9]*[0-9]+:[a-zA-Z0-9+/\\r\\n=]+\"},"
        "{\"name\":\"PAVInviteIncorrectAnswer\",\"regex\":\"----[^a-zA-Z0-9\\\\-]+Sorry, the password answer you "
        "entered was incorrect.\"}]}",
        m_service.m_received[0].dat);
}

TEST_F(EmailInvitationClientTest, SendsTheInvitationMailByteForByte) {
    InvitationData::Fields fields;
    fields.cookie = 1;
    EmailInvitation const invitation(4, "bob@example.com", "Join me", "Hi Bob,\nsee you", InvitationData(fields));
    EXPECT_FALSE(m_client->send(invitation));  // before the Hello handshake
    bool sent = false;
    afterHello([&] { sent = m_client->send(invitation); }, [&] { return m_service.m_received.size() == 2; });
    EXPECT_TRUE(sent);
    // The default payload with cookie 1 is 35 bytes; its base64 has 48 characters.
    std::string const body =
        firstLine + "Hi Bob,\nsee you\r\n-------o-------\r\n48:AQEBAAEBBAACAAAAAQAABAAABQAABgAABwAACAEAAwAAAFA=";
    std::string built;
    ASSERT_TRUE(EmailInvitationClient::buildBody(built, "Hi Bob,\nsee you", InvitationData(fields).data()));
    EXPECT_EQ(body, built);
    EXPECT_EQ("OutboundEmail", m_service.m_received[1].msg);
    EXPECT_EQ(
        "{\"id\":1,\"type\":\"PAVInvite\",\"to\":\"bob@example.com\",\"accountId\":4,\"subject\":\"Join me\","
        "\"body\":[{\"contentType\":\"text/plain\",\"content\":\"-----\xEF\xBF\xBC----\\r\\nHi Bob,\\nsee "
        "you\\r\\n-------o-------\\r\\n48:AQEBAAEBBAACAAAAAQAABAAABQAABgAABwAACAEAAwAAAFA=\"}]}",
        m_service.m_received[1].dat);
    EXPECT_TRUE(m_capture.contains("pav::device::EmailInvitationClient["));
    EXPECT_TRUE(m_capture.contains(": Sending Invite type=New via email to bob@example.com"));
    expectNoBodyLogged("AQEBAAEB");
    // The body matches both of the invitation's own patterns.
    boost::regex const registration(EmailInvitationClient::st_invitationPattern, boost::regex::perl);
    EXPECT_TRUE(boost::regex_search(body, registration));
    boost::regex const parsing(EmailInvitationClient::st_invitationParsingPattern,
                               boost::regex::perl | boost::regex::mod_s);
    boost::smatch match;
    ASSERT_TRUE(boost::regex_search(body, match, parsing));
    EXPECT_EQ("Hi Bob,\nsee you", match[1].str());
}

TEST_F(EmailInvitationClientTest, RefusesToSendWhenBlockedOrWithoutPayload) {
    bool blocked = true, empty = true;
    afterHello(
        [&] {
            empty = m_client->send(EmailInvitation(4, "bob@example.com", "s", "g", boost::none));
            m_profile->isBlocked = true;
            blocked = m_client->send(EmailInvitation(4, "bob@example.com", "s", "g", payload(3)));
        },
        [] { return true; });
    EXPECT_FALSE(empty);
    EXPECT_FALSE(blocked);
    EXPECT_EQ(1u, m_service.m_received.size());  // the Hello only
    EXPECT_TRUE(m_capture.contains(
        ": Unable to send Invite to bob@example.com; can't send message without an InvitationData section"));
    EXPECT_TRUE(m_capture.contains(": Admin blocked; dropping outbound email invitation to bob@example.com"));
}

TEST_F(EmailInvitationClientTest, AnswersForAnUnknownMailIdAreRefused) {
    afterHello(
        [&] {
            ASSERT_TRUE(m_client->send(EmailInvitation(4, "bob@example.com", "s", "g", payload(77))));
            m_service.post("OutboundEmailResponse", R"({"id":78,"status":"Sent"})");
            m_service.post("OutboundEmailResponse", R"({"id":77,"status":"Sent"})");
            m_service.post("OutboundEmailResponse", R"({"id":77,"status":"Sent"})");
        },
        [&] { return m_capture.contains("OutboundEmailResponse for id=77; no outstanding"); });
    EXPECT_TRUE(m_capture.contains(
        ": Received unexpected Sent OutboundEmailResponse for id=78; no outstanding message for this id"));
}

TEST_F(EmailInvitationClientTest, ParsesWrappedBodiesIntoInvitations) {
    InvitationData const data = payload(0x01020304, data::Invitation::Response::Accept);
    std::string const text = base64(data.data());
    std::string wrapped;  // lines of 10 characters, ended by CR LF or LF alone in turn
    for (std::size_t i = 0; i < text.size(); i += 10) wrapped += text.substr(i, 10) + ((i / 10) % 2 ? "\n" : "\r\n");
    receive({{"Ann <ann@example.com>", "noise\r\n----\r\n\r\nDear Bob,\r\nline two\r\n-------o------- x " +
                                           std::to_string(text.size()) + ":" + wrapped + "trailer"},
             {"carl@example.com", "----\nHi\n-------o-------" + std::to_string(text.size()) + ":" + text}});
    ASSERT_EQ(2u, m_received.size());
    EmailInvitation const& first = m_received[0];
    EXPECT_EQ(7u, first.accountId());
    EXPECT_EQ("ann@example.com", first.address());
    EXPECT_EQ("Hello there", first.subject());
    // Line breaks at the start belong to the first line's end; inner ones stay.
    EXPECT_EQ("Dear Bob,\r\nline two", first.greeting());
    ASSERT_TRUE(first.data());
    EXPECT_EQ(data.data(), first.data()->data());
    EXPECT_EQ(data::Invitation::Response::Accept, first.data()->type());
    EXPECT_EQ(0x01020304u, first.data()->cookie());
    EXPECT_EQ("Hi", m_received[1].greeting());
    EXPECT_EQ("carl@example.com", m_received[1].address());
}

TEST_F(EmailInvitationClientTest, TakesOnlyTheAnnouncedCharacters) {
    InvitationData const data = payload(9);
    std::string const text = base64(data.data());
    std::string const invalid = base64(std::string("\x01\x02\x01\x00\x01\x01\x04\x00\x02", 9));
    ASSERT_EQ(12u, invalid.size());
    receive({// 12 of 16: the four after the announced twelve are not decoded.
             {"a@example.com", "----\r\nx\r\n-------o-------\r\n12:" + invalid + "QUJD"},
             // A whole payload and four characters more.
             {"b@example.com", "----\r\nx\r\n-------o-------\r\n" + std::to_string(text.size()) + ":" + text + "QUJD"},
             // An underscore cuts the text short.
             {"c@example.com", "----\r\nx\r\n-------o-------\r\n" + std::to_string(text.size()) + ":" +
                                   text.substr(0, 8) + "_" + text.substr(8)},
             {"d@example.com", "----\r\nx\r\n-------o-------\r\n99999999999:" + text},
             {"e@example.com", "----\r\nx\r\n-------o-------\r\n3:abc"},
             {"f@example.com", "no invitation here"}});
    ASSERT_EQ(1u, m_received.size());
    EXPECT_EQ("b@example.com", m_received[0].address());
    EXPECT_EQ(data.data(), m_received[0].data()->data());
    // Nine bytes decoded, whose version 0x0102 is refused: the payload parser saw exactly those.
    EXPECT_TRUE(
        m_capture.contains(": Can't process Invite from a@example.com: pav::invitation::invalid_invitation: "
                           "Received unsupported version=0102"));
    EXPECT_TRUE(m_capture.contains(
        ": Unable to process Invite from c@example.com; received too few bytes representing the base64 encoded "
        "section, or was cut short because the sequence included invalid characters, expecting=" +
        std::to_string(text.size()) + ", received=8"));
    EXPECT_TRUE(m_capture.contains(
        ": Unable to process Invite from d@example.com; failed to extract the length of the base64 encoded binary "
        "data: "));
    EXPECT_TRUE(m_capture.contains(
        ": Unable to process Invite from e@example.com; failed to base64 decode binary data of size=3"));
    EXPECT_TRUE(
        m_capture.contains(": Unable to process Invite from f@example.com; received invalid email message body "
                           "of size=18\nExpected message body to match expression: ----(?:"));
    expectNoBodyLogged("no invitation here");
    expectNoBodyLogged(text.substr(0, 16));
}

TEST_F(EmailInvitationClientTest, IgnoredSendersAreDroppedAndStrangersHeard) {
    long long const ignored = addUser("null", {}, "null", "'ignored@example.com'");
    exec("update Users set IsIgnored = 1 where UserId = " + std::to_string(ignored));
    addUser("null", {}, "null", "'friend@example.com'");
    std::string const body = mail("Hi", payload(5));
    receive({{"ignored@example.com", body}, {"friend@example.com", body}, {"stranger@example.com", body}});
    ASSERT_EQ(2u, m_received.size());
    EXPECT_EQ("friend@example.com", m_received[0].address());
    EXPECT_EQ("stranger@example.com", m_received[1].address());
    EXPECT_TRUE(
        m_capture.contains(": Can't process Invite from ignored@example.com; sender is currently being ignored"));
}

TEST_F(EmailInvitationClientTest, IncorrectAnswerNoticesCarryTheFixedTextOnly) {
    afterHello(
        [&] {
            m_service.inbound(
                "PAVInviteIncorrectAnswer", "x@example.com",
                "whatever\n----\r\n  " + std::string(EmailInvitationClient::st_incorrectAnswerText) + " more", 2,
                "Re: invite");
            m_service.inbound("PAVInviteIncorrectAnswer", "y@example.com", "----Sorry, nothing here", 2, "bad");
            m_service.inbound("PAVInviteIncorrectAnswer", "z@example.com",
                              "----\n" + std::string(EmailInvitationClient::st_incorrectAnswerText), 2, "end");
        },
        [&] { return !m_received.empty() && m_received.back().subject() == "end"; });
    ASSERT_EQ(2u, m_received.size());
    EXPECT_EQ("x@example.com", m_received[0].address());
    EXPECT_EQ(2u, m_received[0].accountId());
    EXPECT_EQ("Re: invite", m_received[0].subject());
    EXPECT_EQ(EmailInvitationClient::st_incorrectAnswerText, m_received[0].greeting());
    EXPECT_FALSE(m_received[0].data());
    EXPECT_TRUE(
        m_capture.contains(": Unable to process incorrect answer Invite from y@example.com; received invalid email "
                           "message body of size="));
}

TEST_F(EmailInvitationClientTest, OversizedMailsAreDroppedBeforeAnyPattern) {
    std::string const body = mail(std::string(EmailInvitationClient::st_maxBodySize, 'g'), payload(6));
    receive({{"big@example.com", body}, {"small@example.com", mail("g", payload(6))}});
    ASSERT_EQ(1u, m_received.size());
    EXPECT_EQ("small@example.com", m_received[0].address());
    EXPECT_TRUE(m_capture.contains("exceeds limit of 32768 bytes"));
}

// The base64 of the mails against the published vectors.
TEST(EmailInvitationBase64Test, Rfc4648Vectors) {
    for (auto const& [plain, encoded] : pav::testing::base64Vectors) {
        EXPECT_EQ(encoded, base64(plain));
        std::string decoded;
        EXPECT_TRUE(orv::string::base64::decode(decoded, encoded));
        EXPECT_EQ(plain, decoded);
        std::string body;
        ASSERT_TRUE(EmailInvitationClient::buildBody(body, "g", plain));
        EXPECT_EQ(firstLine + "g\r\n-------o-------\r\n" + std::to_string(std::string(encoded).size()) + ":" + encoded,
                  body);
    }
}

}  // namespace
}  // namespace pav::test
