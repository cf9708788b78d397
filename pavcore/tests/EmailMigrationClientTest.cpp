#include "pavcore/device/EmailMigrationClient.h"

#include "pavcore/tests/EmailServiceScript.h"
#include "platform/slog/SlogCapture.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"

#include <gtest/gtest.h>

using pav::device::EmailMigrationClient;
using pav::testing::Script;

namespace {

class EmailMigrationClientTest : public ::testing::Test {
protected:
    EmailMigrationClientTest() {
        orv::pps::ConnectionOptions options;
        options.deltaBufferSize = 16;
        m_client = std::make_unique<EmailMigrationClient>(
            m_loop, "pavcore", [this](std::string const& token) { m_tokens.push_back(token); },
            orv::pps::Path(pav::test::emailPath), options);
        m_listener = m_client.get();
    }

    // Hello, then the mails; waits until the last one ("end") has been handled.
    void run(std::vector<std::string> const& mails, std::function<void()> between = {}) {
        Script script;
        script.waitFor("client Hello", [&] { return m_service.m_received.size() == 1; })
            .step(
                "Hello", [&] { m_service.hello(); }, [&] { return m_client->ready(); })
            .step(
                "mails",
                [&] {
                    if (between) between();
                    for (auto const& mail : mails) m_service.inbound("PAVAuthentication", "server@example.com", mail);
                    m_service.inbound("PAVAuthentication", "server@example.com", "end");
                },
                [&] { return m_capture.contains("of size=3"); });
        ASSERT_EQ("", script.run(m_loop));
    }

    pav::testing::WithoutStandIns m_withoutEmail{"email"};
    zel::slog::SlogCapture m_capture;
    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
    pav::test::EmailService m_service{m_loop};
    std::vector<std::string> m_tokens;
    std::unique_ptr<EmailMigrationClient> m_client;
    pav::core::EmailMigrationListener* m_listener = nullptr;
};

std::string const secretToken = "c2VjcmV0dG9rZW4rL3Zh";

}  // namespace

TEST_F(EmailMigrationClientTest, RegistersItsTypeAndTakesTheTokenOfTheExpectedRequestOnly) {
    run({"Your code:\r\n1234\r\n---e--- key 7#" + secretToken + "==\r\nthanks",
         "noise 1235\n\n---e---\t42#c2Vj\r\ncmV0\ndG9r\r\nZW4=\n=\r\nBye", "1235\r\n---e---#no digits before the hash",
         "1235\r\n---e---9#!!!"},
        [&] { m_listener->setExpectedRequestId("1235"); });
    // Wrapped with CR LF and LF alone, padding apart: one line of base64 with its padding.
    EXPECT_EQ(std::vector<std::string>{"c2VjcmV0dG9rZW4=="}, m_tokens);
    EXPECT_TRUE(m_capture.contains("Email requestId=1234 does not match expected=1235, ignoring message of size="));
    for (auto const& text : m_capture.texts()) {
        EXPECT_EQ(std::string::npos, text.find(secretToken)) << text;
        EXPECT_EQ(std::string::npos, text.find("c2Vj")) << text;
    }
    ASSERT_FALSE(m_service.m_received.empty());
    EXPECT_EQ(
        "{\"name\":\"pavcore\",\"version\":1,\"emailTypes\":[{\"name\":\"PAVAuthentication\",\"regex\":\"(?:[0-9]+)"
        "(?:\\r?\\n)+---e---[^0-9]*[0-9]+#(?:(?:[a-zA-Z0-9+/](?:\\n|\\r\\n)*)+=?(?:\\n|\\r\\n)*=?)\"}]}",
        m_service.m_received[0].dat);
}

TEST_F(EmailMigrationClientTest, NothingBeforeTheRequestIdIsSet) {
    run({"1235\r\n---e---1#" + secretToken});
    EXPECT_TRUE(m_tokens.empty());
    EXPECT_TRUE(m_capture.contains("Email requestId=1235 does not match expected=, ignoring message of size="));
}

TEST_F(EmailMigrationClientTest, OversizedMailsAreDroppedBeforeMatching) {
    std::string const big = "1235\r\n---e---1#" + std::string(EmailMigrationClient::st_maxBodySize, 'A');
    run({big, "1235\r\n---e---1#QUJD"}, [&] { m_listener->setExpectedRequestId("1235"); });
    EXPECT_EQ(std::vector<std::string>{"QUJD"}, m_tokens);
    EXPECT_TRUE(m_capture.contains("exceeds limit of 16384 bytes"));
}
