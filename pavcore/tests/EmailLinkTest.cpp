// Two phones, each with its zeld, whose e-mail services are linked: an invitation mail written on
// phone A is picked out of phone B's incoming mail by the pattern its client registered, and
// parsed there. A mail injected on a phone's object reaches its clients; a mail that came before
// the client whose pattern finds it waits for that client.
#include "pavcore/device/EmailInvitationClient.h"
#include "pavcore/device/EmailMigrationClient.h"
#include "pavcore/tests/EmailServiceScript.h"
#include "pavcore/tests/ProfileFixture.h"
#include "platform/slog/SlogCapture.h"
#include "platform/zeld/email/Link.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "platform/zeld/tests/RawPeer.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <cstdlib>

namespace pav::test {
namespace {

using device::EmailInvitationClient;
using invitation::EmailInvitation;
using invitation::InvitationData;
using pav::testing::Script;

class EmailLinkTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        m_ann = phone("ann@a.example");
        m_bob = phone("bob@b.example");
        m_ann->use();
        m_annClient = client(m_annMail);
        m_bob->use();
        m_bobClient = client(m_bobMail);
    }

    std::unique_ptr<pav::testing::ZeldProcess> phone(std::string const& address) {
        ::setenv("ZEL_EMAIL_LINK", m_link.path().c_str(), 1);
        ::setenv("ZEL_EMAIL_ADDRESS", address.c_str(), 1);
        auto zeld = std::make_unique<pav::testing::ZeldProcess>();
        ::unsetenv("ZEL_EMAIL_LINK");
        ::unsetenv("ZEL_EMAIL_ADDRESS");
        return zeld;
    }

    std::unique_ptr<EmailInvitationClient> client(std::vector<EmailInvitation>& received) {
        return std::make_unique<EmailInvitationClient>(
            m_loop, orv::pps::Path(emailPath), orv::pps::ConnectionOptions{}, "pavcore", database(), *m_profile,
            [&received](EmailInvitation const& invitation) { received.push_back(invitation); });
    }

    TempDir m_link;
    zel::slog::SlogCapture m_capture;
    std::unique_ptr<pav::testing::ZeldProcess> m_ann, m_bob;
    orv::io::AsyncLoop m_loop;
    std::vector<EmailInvitation> m_annMail, m_bobMail;
    std::unique_ptr<EmailInvitationClient> m_annClient, m_bobClient;
};

TEST_F(EmailLinkTest, AnInvitationWrittenOnOnePhoneIsParsedOnTheOther) {
    InvitationData::Fields fields;
    fields.cookie = 0x5150;
    fields.displayName = "Ann";
    fields.publicKey = std::string("\x00\x01key", 5);
    fields.securityQuestion = "Wo?";
    fields.clientVersion = 0x0A00;
    InvitationData const data(fields);
    fields.cookie = 0x5151;  // each mail's id is its cookie
    InvitationData const lost(fields);
    bool sent = false, toNobody = false;
    Script script;
    script.waitFor("both ready", [&] { return m_annClient->ready() && m_bobClient->ready(); })
        .step(
            "send",
            [&] {
                toNobody = m_annClient->send(EmailInvitation(4, "carl@c.example", "Lost", "Hi", lost));
                sent = m_annClient->send(EmailInvitation(4, "bob@b.example", "Join me", "Hi Bob,\r\nfrom Ann", data));
            },
            [&] { return !m_bobMail.empty(); })
        .step(
            "inject on Ann's phone",
            [&] {
                m_ann->use();
                pav::testing::RawPeer writer(emailPath, O_RDWR);
                ASSERT_TRUE(writer.ok());
                ASSERT_TRUE(writer.write(
                    "msg::InboundEmail\ndat:json:{\"type\":\"PAVInviteIncorrectAnswer\",\"from\":\"Bob "
                    "<bob@b.example>\","
                    "\"accountId\":4,\"subject\":\"Re: Join me\",\"body\":[{\"contentType\":\"text/plain\","
                    "\"content\":\"----\\r\\nSorry, the password answer you entered was incorrect.\"}]}\n"));
            },
            [&] { return !m_annMail.empty(); });
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_TRUE(sent);
    EXPECT_TRUE(toNobody);  // handed to the service, which has nobody to give it to
    ASSERT_EQ(1u, m_bobMail.size());
    EmailInvitation const& got = m_bobMail[0];
    EXPECT_EQ("ann@a.example", got.address());
    EXPECT_EQ(1u, got.accountId());
    EXPECT_EQ("Join me", got.subject());
    EXPECT_EQ("Hi Bob,\r\nfrom Ann", got.greeting());
    ASSERT_TRUE(got.data());
    EXPECT_EQ(data.data(), got.data()->data());
    EXPECT_EQ(0x5150u, got.data()->cookie());
    EXPECT_EQ("Wo?", got.data()->securityQuestion());

    ASSERT_EQ(1u, m_annMail.size());
    EXPECT_EQ("bob@b.example", m_annMail[0].address());
    EXPECT_EQ(EmailInvitationClient::st_incorrectAnswerText, m_annMail[0].greeting());
    EXPECT_FALSE(m_annMail[0].data());
    // Both mails were answered; no answer named an id that was not outstanding.
    EXPECT_FALSE(m_capture.contains("no outstanding message for this id"));
}

// The server mails Bob his authentication token before his core made the client that waits for
// it: the mail waits on Bob's phone (his invitation client's pattern does not find it), and the
// migration client made afterwards gets the token once it said Hello.
TEST_F(EmailLinkTest, AMailThatArrivesBeforeItsClientWaitsForIt) {
    std::vector<std::string> tokens;
    std::unique_ptr<device::EmailMigrationClient> migration;
    Script script;
    script.waitFor("both ready", [&] { return m_annClient->ready() && m_bobClient->ready(); })
        .step(
            "the server's mail to Bob, then Ann's invitation after it",
            [&] {
                zel::zeld::email::link::send(m_link.path().string(),
                                             {"server@example.org", "bob@b.example", "Confirm", "text/plain",
                                              "Hello\n\n1234\n---e---\n1#dG9rZW4=\n"});
                InvitationData::Fields fields;
                fields.cookie = 0x5152;
                fields.displayName = "Ann";
                ASSERT_TRUE(
                    m_annClient->send(EmailInvitation(4, "bob@b.example", "Join me", "Hi", InvitationData(fields))));
            },
            // Mails to one phone come in the order they were sent.
            [&] { return !m_bobMail.empty(); })
        .step(
            "Bob's core makes the client that waits for the token",
            [&] {
                m_bob->use();
                migration = std::make_unique<device::EmailMigrationClient>(
                    m_loop, "pavcore", [&tokens](std::string const& token) { tokens.push_back(token); },
                    orv::pps::Path(emailPath), orv::pps::ConnectionOptions{});
                migration->setExpectedRequestId("1234");
            },
            [&] { return !tokens.empty(); });
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_EQ(std::vector<std::string>{"dG9rZW4="}, tokens);
    // Ann's invitation went to the client whose pattern found it, and waits for nobody.
    EXPECT_EQ(1u, m_bobMail.size());
}

}  // namespace
}  // namespace pav::test
