// Contact invitations between two simulated phones, each a zeld with its own PIN and a pavcore
// process in its own sandbox, their compressed-MIME datagrams relayed by the test server by PIN. Test
// UI clients on each phone's UI object make and answer the invitations.
#include "runtime/io/AsyncLoop.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "testing/LoopRunner.h"
#include "testing/phone/Json.h"
#include "testing/phone/Story.h"
#include "testing/phone/TwoCorePhones.h"

#include <gtest/gtest.h>

#include <memory>

namespace pav::test {
namespace {

using pav::testing::phone::CorePhone;
using pav::testing::phone::request;
using pav::testing::phone::Service;
using pav::testing::phone::UiClient;
using pav::testing::phone::wmidCredentials;

// The "id" of the first element of the last list message that holds the piece.
std::string firstElementId(UiClient& client, std::string const& piece) {
    std::string const text = client.find(piece);
    if (text.empty()) return std::string();
    orv::json::parser::Value const message(text);
    auto const& body = message.asObject().begin()->value->asObject();
    return body.get("elements").asArray()[0].asObject().get("id").asString();
}

using InvitationProcessTest = pav::testing::phone::TwoCorePhones;

// A invites B by PIN with a question; B's first answer is wrong, the second right: both phones end
// with each other as contacts. A second UI client's unreported NFC invitation goes when it
// disconnects; an NFC invitation handed to B completes at once between the contacts; B's invitation
// to A is declined with an answer.
TEST_F(InvitationProcessTest, PinInvitationAnsweredTwiceThenNfcAndADeclinedInvitation) {
    std::string inviteOnB;
    std::string nfcId;
    std::unique_ptr<UiClient> second;
    pav::testing::Script script;
    pav::testing::phone::startPhones(script, m_server, {&m_a, &m_b}, {Service::Core});
    // Each user's identity account: the store keeps contact keys under a key derived from it.
    script.step(
        "setupSkip",
        [this] {
            for (CorePhone* phone : {&m_a, &m_b}) {
                ASSERT_TRUE(phone->request(wmidCredentials(phone->pin())));
                ASSERT_TRUE(phone->request("{\"setupSkip\":null}"));
            }
        },
        [this] { return m_a.saw("\"state\":\"Success\"") && m_b.saw("\"state\":\"Success\""); });
    script.step(
        "invite",
        [this] {
            ASSERT_TRUE(m_a.request(request("contactInvitation", {{"pin", m_b.pin()},
                                                                  {"greeting", "Hello Bea"},
                                                                  {"securityQuestion", "Pet?"},
                                                                  {"securityAnswer", "Rex"}})));
        },
        [this] {
            return m_a.saw("{\"listAdd\":{\"type\":\"pendingContact\"") &&
                   m_b.saw("\"greeting\":\"Hello Bea\",\"securityQuestion\":\"Pet?\"");
        });
    script.step(
        "wrong answer",
        [&] {
            inviteOnB = firstElementId(m_b.ui(Service::Core), "\"greeting\":\"Hello Bea\"");
            ASSERT_FALSE(inviteOnB.empty());
            ASSERT_TRUE(
                m_b.request(request("contactInvitationAccept", {{"id", inviteOnB}, {"securityAnswer", "Max"}})));
        },
        [this] { return m_a.saw("\"status\":\"BadPassword\"") && m_b.saw("\"status\":\"BadPassword\""); });
    script.step(
        "right answer",
        [&] {
            ASSERT_TRUE(
                m_b.request(request("contactInvitationAccept", {{"id", inviteOnB}, {"securityAnswer", "Rex"}})));
        },
        [this] {
            return m_a.saw("{\"listAdd\":{\"type\":\"contact\"") && m_b.saw("{\"listAdd\":{\"type\":\"contact\"") &&
                   m_a.saw("{\"listRemove\":{\"type\":\"pendingContact\"") &&
                   m_b.saw("{\"listRemove\":{\"type\":\"pendingContact\"");
        });
    // A second client's NFC invitation: the answer goes to it alone, and the record goes with it.
    script.step(
        "second client",
        [&] {
            second = m_a.newClient(Service::Core);
            ASSERT_TRUE(second);
            ASSERT_TRUE(second->request("{\"nfcInviteCreate\":{}}"));
        },
        [&] { return second->saw("{\"nfcInvite\":{\"id\":\""); });
    script.step(
        "NFC invitation",
        [&] {
            EXPECT_FALSE(m_a.saw("{\"nfcInvite\":"));
            second.reset();
            ASSERT_TRUE(m_a.request("{\"nfcInviteCreate\":{}}"));
        },
        [this] { return m_a.saw("{\"nfcInvite\":{\"id\":\""); });
    // B already holds A as a contact: A's NFC invitation is accepted at once and completes on A.
    script.step(
        "NFC sent and received",
        [&] {
            orv::json::parser::Value const reply(m_a.ui(Service::Core).find("{\"nfcInvite\":"));
            auto const& body = reply.asObject().get("nfcInvite").asObject();
            nfcId = body.get("id").asString();
            ASSERT_TRUE(m_a.request(request("nfcInviteSent", {{"id", nfcId}})));
            ASSERT_TRUE(m_b.request(
                request("nfcInviteReceived", {{"invite", body.get("invite").asString()}, {"autoAccept", false}})));
        },
        [&] {
            if (!m_a.saw("{\"listRemove\":{\"type\":\"pendingContact\",\"elements\":[{\"id\":\"" + nfcId + "\"}]}}"))
                return false;
            // B completes its side when A's acceptance message arrives.
            std::string const onB =
                firstElementId(m_b.ui(Service::Core), "\"greeting\":\"\",\"securityQuestion\":\"\"");
            return !onB.empty() && m_b.saw(
                                       "{\"listRemove\":{\"type\":\"pendingContact\",\"elements\":[{\"id\":"
                                       "\"" +
                                       onB + "\"}]}}");
        });
    // B invites A with a question; A declines and answers: B's invitation is Rejected.
    script.step(
        "B invites A",
        [this] {
            ASSERT_TRUE(m_b.request(request("contactInvitation", {{"pin", m_a.pin()},
                                                                  {"greeting", "Hi Al"},
                                                                  {"securityQuestion", "Town?"},
                                                                  {"securityAnswer", "Rex"}})));
        },
        [this] { return m_a.saw("\"greeting\":\"Hi Al\",\"securityQuestion\":\"Town?\""); });
    script.step(
        "declined",
        [this] {
            std::string const id = firstElementId(m_a.ui(Service::Core), "\"greeting\":\"Hi Al\"");
            ASSERT_FALSE(id.empty());
            ASSERT_TRUE(m_a.request(
                request("contactInvitationDelete", {{"id", id}, {"ignore", false}, {"sendResponse", true}})));
        },
        [this] { return m_b.saw("\"status\":\"Rejected\""); });
    ASSERT_EQ("", script.run(m_loop, 90000)) << m_a.log() << "\n------\n" << m_b.log();

    // The invitations crossed the server as CMIME datagrams addressed to the PINs.
    auto const sends = m_server.peer().journal().sends("CMIME");
    EXPECT_LE(5u, sends.size());
    for (auto const& sent : sends) EXPECT_EQ(sent.pin == m_a.pin() ? m_b.pin() : m_a.pin(), sent.field("addr"));

    EXPECT_EQ(0, m_a.stop());
    EXPECT_EQ(0, m_b.stop());
    EXPECT_EQ(m_b.pin() + "\n", m_a.query("select P.Pin from Contacts C join UserPins P on P.UserId = C.UserId"));
    EXPECT_EQ(m_a.pin() + "\n", m_b.query("select P.Pin from Contacts C join UserPins P on P.UserId = C.UserId"));
    // The contact holds the other phone's registration id and a key.
    EXPECT_EQ("8643|1\n", m_a.query("select U.RegIdIdent, length(C.EncryptedEncryptionKey) > 0 from Contacts C "
                                    "join Users U on U.UserId = C.UserId"));
    EXPECT_EQ("8642|1\n", m_b.query("select U.RegIdIdent, length(C.EncryptedEncryptionKey) > 0 from Contacts C "
                                    "join Users U on U.UserId = C.UserId"));
    // Left: only B's rejected PIN invitation (direction 0, method 1, status 3).
    EXPECT_EQ("0\n", m_a.query("select count(*) from Invitations"));
    EXPECT_EQ("0|1|3\n", m_b.query("select Direction, InviteMethod, Status from Invitations"));
    for (CorePhone* phone : {&m_a, &m_b}) {
        std::string const log = phone->log();
        EXPECT_NE(std::string::npos, log.find("with status=0")) << phone->pin();
        EXPECT_EQ(std::string::npos, log.find("ERROR: AddressSanitizer")) << phone->pin();
        EXPECT_EQ(std::string::npos, log.find("runtime error:")) << phone->pin();
        // Answers never reach the log.
        EXPECT_EQ(std::string::npos, log.find("Rex")) << phone->pin();
    }
    EXPECT_NE(std::string::npos, m_a.log().find("has disconnected; cleaning up cached NFC invitation"));
}

}  // namespace
}  // namespace pav::test
