// The contact and NFC invitation requests of the UI, on two phones whose UI request services write
// into real stores and whose invitations travel as the compressed-MIME bytes the phones build.
#include "pavcore/core/tests/InvitationManagerTestPeer.h"
#include "pavcore/core/tests/InvitationPhones.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <iostream>

namespace pav::test {
namespace {

using namespace invitations;
using Direction = data::Invitation::Direction;
using Status = data::Invitation::Status;

class UiInvitationRequestsTest : public MasterDbFixture {
protected:
    void SetUp() override {
        m_a = std::make_unique<Phone>(m_relay, m_library, m_dir.file("a.db"), m_config, "0a0b0c01", "Al");
        m_b = std::make_unique<Phone>(m_relay, m_library, m_dir.file("b.db"), m_config, "0b0b0c02", "Bea");
        m_a->peer = m_b.get();
        m_b->peer = m_a.get();
    }
    void TearDown() override {
        if (HasFailure())
            for (auto const& line : m_log.lines())
                if (line.find("pav::") != std::string::npos) std::cerr << line << "\n";
        m_a.reset();
        m_b.reset();
    }
    // One UI request, then every datagram it caused.
    void request(Phone& phone, std::string const& json, std::string const& client = "ui1") {
        phone.ui.receive(client, json);
        m_relay.flush();
    }
    static std::string idOf(Phone& phone, Direction::type direction) {
        auto const invitation = phone.only(direction);
        return invitation ? std::to_string(invitation->id) : "none";
    }
    static bool statusIs(Phone& phone, Direction::type direction, Status::type status) {
        auto const invitation = phone.only(direction);
        return invitation && invitation->status == status;
    }
    // The UI texts that start with the piece, each with its addressee.
    static std::vector<std::pair<std::string, std::string>> sent(Phone& phone, std::string const& start) {
        std::vector<std::pair<std::string, std::string>> found;
        for (std::size_t i = 0; i < phone.uiSent.size(); ++i)
            if (phone.uiSent[i].rfind(start, 0) == 0) found.emplace_back(phone.uiSent[i], phone.uiTo[i]);
        return found;
    }
    void expectNoSecretsLogged() const {
        for (auto const& line : m_log.lines()) {
            EXPECT_EQ(std::string::npos, line.find("Rex")) << line;
            EXPECT_EQ(std::string::npos, line.find("pw-")) << line;
        }
    }

    testing::LogCapture m_log;
    Relay m_relay;
    std::unique_ptr<Phone> m_a;
    std::unique_ptr<Phone> m_b;
};

TEST_F(UiInvitationRequestsTest, PinInvitationWithQuestionAcceptedFromTheUi) {
    m_a->exec("insert into Categories (CategoryId, Name, IsDefault) values (2, 'Friends', 0)");
    request(*m_a, R"({"contactInvitation":{"pin":"0b0b0c02","greeting":"Hi Bea","nickname":"Bea","categoryId":2,)"
                  R"("securityQuestion":"Pet?","securityAnswer":"Rex"}})");
    ASSERT_TRUE(statusIs(*m_b, Direction::Inbound, Status::New));
    EXPECT_EQ("Pet?", m_b->only(Direction::Inbound)->securityQuestion);
    // The inviter's list change goes to every client.
    auto const added = sent(*m_a, "{\"listAdd\":{\"type\":\"pendingContact\"");
    ASSERT_EQ(1u, added.size());
    EXPECT_EQ("", added[0].second);
    EXPECT_EQ("Bea", m_a->text("select Nickname from Users join UserPins using (UserId) where Pin = '0b0b0c02'"));
    std::string const id = idOf(*m_b, Direction::Inbound);

    m_log.clear();
    request(*m_b, R"({"contactInvitationAccept":{"id":")" + id + R"("}})");
    EXPECT_TRUE(m_log.contains("; response is missing a security answer"));
    EXPECT_TRUE(statusIs(*m_b, Direction::Inbound, Status::New));
    EXPECT_TRUE(m_relay.pending.empty());

    request(*m_b, R"({"contactInvitationAccept":{"id":")" + id + R"(","securityAnswer":"Max"}})");
    EXPECT_TRUE(statusIs(*m_a, Direction::Outbound, Status::BadPassword));
    EXPECT_TRUE(statusIs(*m_b, Direction::Inbound, Status::BadPassword));

    request(*m_b, R"({"contactInvitationAccept":{"id":")" + id + R"(","securityAnswer":"Rex"}})");
    EXPECT_TRUE(m_a->hasContact(m_b->pin));
    EXPECT_TRUE(m_b->hasContact(m_a->pin));
    EXPECT_EQ(m_a->contactKey(m_b->pin), m_b->contactKey(m_a->pin));
    EXPECT_EQ(0, m_a->invitationCount());
    EXPECT_EQ(0, m_b->invitationCount());
    EXPECT_EQ(2, m_a->number("select CategoryId from Contacts join UserPins using (UserId) where Pin = '0b0b0c02'"));
    // Both UIs list the new contact.
    EXPECT_TRUE(m_a->uiHas("{\"listAdd\":{\"type\":\"contact\""));
    EXPECT_TRUE(m_b->uiHas("{\"listAdd\":{\"type\":\"contact\""));
    expectNoSecretsLogged();
}

TEST_F(UiInvitationRequestsTest, AcceptRefusals) {
    request(*m_a, R"({"contactInvitation":{"pin":"0b0b0c02","greeting":"Hi"}})");
    m_log.clear();
    // The inviter can't accept its own invitation.
    request(*m_a, R"({"contactInvitationAccept":{"id":")" + idOf(*m_a, Direction::Outbound) + R"("}})");
    EXPECT_TRUE(m_log.contains("; invitation originated from this user"));
    EXPECT_TRUE(statusIs(*m_a, Direction::Outbound, Status::Accepted));
    EXPECT_TRUE(m_relay.pending.empty());
    request(*m_a, R"({"contactInvitationAccept":{"id":"987"}})");
    EXPECT_TRUE(m_log.contains(": Unable to accept invitation, id=987: "));
    // Without a question no answer is needed.
    request(*m_b, R"({"contactInvitationAccept":{"id":")" + idOf(*m_b, Direction::Inbound) + R"("}})");
    EXPECT_TRUE(m_a->hasContact(m_b->pin));
    EXPECT_TRUE(m_b->hasContact(m_a->pin));
}

// Each request either reaches the invitation manager as the members say, or ends as a JSON error
// (or the log line) before anything is recorded or sent.
TEST_F(UiInvitationRequestsTest, InvitationRequestMembers) {
    struct Row {
        char const* json;
        long long outbound;
        std::size_t pinRequests;
        std::size_t emails;
        char const* logged;
    } const rows[] = {
        {R"({"contactInvitation":{"pin":"0b0b0c02","ecoId":"eco-1","greeting":"g"}})", 1, 0, 0, nullptr},
        {R"({"contactInvitation":{"greeting":"g","securityQuestion":"Q","securityAnswer":"Rex"}})", 0, 0, 0,
         ": Unable to process contactInvitation, pin or ecoId is required: request=\"contactInvitation\" size=62"},
        {R"({"contactInvitation":{"pin":"0b0b0c02","greeting":"g","securityQuestion":"Q"}})", 0, 0, 0,
         "Error parsing JSON message"},
        {R"({"contactInvitation":{"pin":"banana","greeting":"g"}})", 0, 0, 0, "Error parsing JSON message"},
        {R"({"contactInvitation":{"pin":"0b0b0c02"}})", 0, 0, 0, "Error parsing JSON message"},
        {R"({"contactInvitation":{"pin":"0b0b0c02","greeting":"g","categoryId":"1"}})", 0, 0, 0,
         "Error parsing JSON message"},
        {R"({"contactInvitation":{"ecoId":"eco-1","greeting":"g"}})", 1, 1, 0, nullptr},
        {R"({"contactEmailInvitation":{"remoteAddress":"bea@example.com","accountId":"3","localAddress":"a@x",)"
         R"("subject":"s","greeting":"g"}})",
         0, 0, 0, "Error parsing JSON message"},
        {R"({"contactEmailInvitation":{"remoteAddress":"bea@example.com","accountId":3,"localAddress":"a@x",)"
         R"("subject":"s","greeting":"g","securityQuestion":"Q","securityAnswer":"Rex"}})",
         1, 0, 1, nullptr},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.json);
        long long const before = m_a->number("select count(*) from Invitations where Direction = 0");
        std::size_t const requests = m_a->pinRequests.size();
        std::size_t const emails = m_a->emails.size();
        m_log.clear();
        request(*m_a, row.json);
        EXPECT_EQ(before + row.outbound, m_a->number("select count(*) from Invitations where Direction = 0"));
        EXPECT_EQ(requests + row.pinRequests, m_a->pinRequests.size());
        EXPECT_EQ(emails + row.emails, m_a->emails.size());
        if (row.logged) {
            EXPECT_TRUE(m_log.contains(row.logged));
        }
    }
    // The PIN won over the account id; the e-mail went to the address with the question.
    EXPECT_EQ(1, m_b->invitationCount());
    ASSERT_EQ(1u, m_a->emails.size());
    EXPECT_EQ("bea@example.com", m_a->emails[0].address());
    EXPECT_EQ("Q", m_a->emails[0].data()->securityQuestion());
    expectNoSecretsLogged();
}

// A refused invitation leaves its name and size in the log, not what the user typed: a request
// is up to a PPS frame long.
TEST_F(UiInvitationRequestsTest, RefusedInvitationLogsItsSizeOnly) {
    std::string const greeting(60000, 'g');
    std::string const value = R"({"greeting":")" + greeting + R"(","nickname":"Bea"})";
    m_log.clear();
    request(*m_a, R"({"contactInvitation":)" + value + "}");
    EXPECT_TRUE(
        m_log.contains(": Unable to process contactInvitation, pin or ecoId is required: "
                       "request=\"contactInvitation\" size=" +
                       std::to_string(value.size())));
    EXPECT_FALSE(m_log.contains("ggggg"));
    EXPECT_FALSE(m_log.contains("Bea"));
    EXPECT_EQ(0, m_a->invitationCount());
}

TEST_F(UiInvitationRequestsTest, DeclineWithIgnoreAndAnswer) {
    request(*m_a, R"({"contactInvitation":{"pin":"0b0b0c02","greeting":"Hi"}})");
    std::string const id = idOf(*m_b, Direction::Inbound);
    m_b->uiSent.clear();
    m_b->uiTo.clear();
    request(*m_b, R"({"contactInvitationDelete":{"id":")" + id + R"(","ignore":true,"sendResponse":true}})");
    EXPECT_EQ(0, m_b->invitationCount());
    EXPECT_EQ(1, m_b->number("select IsIgnored from Users join UserPins using (UserId) where Pin = '0a0b0c01'"));
    ASSERT_EQ(1u, sent(*m_b, "{\"listRemove\":{\"type\":\"pendingContact\"").size());
    EXPECT_EQ("{\"listRemove\":{\"type\":\"pendingContact\",\"elements\":[{\"id\":\"" + id + "\"}]}}",
              sent(*m_b, "{\"listRemove\":{\"type\":\"pendingContact\"")[0].first);
    EXPECT_EQ(1u, sent(*m_b, "{\"listAdd\":{\"type\":\"ignore\"").size());
    EXPECT_TRUE(sent(*m_b, "{\"listRemove\":{\"type\":\"user\"").empty());
    EXPECT_FALSE(m_b->notifier.removed.empty());
    // The inviter learns of the refusal.
    EXPECT_TRUE(statusIs(*m_a, Direction::Outbound, Status::Rejected));

    // A rejected invitation is withdrawn without a word to the invitee.
    request(*m_a, R"({"contactInvitationDelete":{"id":")" + idOf(*m_a, Direction::Outbound) +
                      R"(","ignore":false,"sendResponse":false}})");
    EXPECT_EQ(0, m_a->invitationCount());
    EXPECT_TRUE(m_a->uiHas("{\"listRemove\":{\"type\":\"user\""));

    m_log.clear();
    request(*m_a, R"({"contactInvitationDelete":{"id":"4242","ignore":false,"sendResponse":true}})");
    EXPECT_TRUE(m_log.contains(": Unable to delete invitation, id=4242: "));
    request(*m_a, R"({"contactInvitationDelete":{"id":"4242","ignore":"no","sendResponse":true}})");
    EXPECT_TRUE(m_log.contains("Error parsing JSON message"));
}

TEST_F(UiInvitationRequestsTest, WithdrawnInvitationLeavesBothPhones) {
    request(*m_a, R"({"contactInvitation":{"pin":"0b0b0c02","greeting":"Hi"}})");
    ASSERT_EQ(1, m_b->invitationCount());
    request(*m_a, R"({"contactInvitationDelete":{"id":")" + idOf(*m_a, Direction::Outbound) +
                      R"(","ignore":false,"sendResponse":false}})");
    EXPECT_EQ(0, m_a->invitationCount());
    EXPECT_EQ(0, m_b->invitationCount());
    EXPECT_TRUE(m_b->uiHas("{\"listRemove\":{\"type\":\"pendingContact\""));
}

TEST_F(UiInvitationRequestsTest, NfcInvitationsPerClient) {
    auto const cachedCount = [this] { return m_a->number("select count(*) from Invitations where Status = 4"); };
    auto const lastInvite = [this](std::string const& client) {
        for (std::size_t i = m_a->uiSent.size(); i-- > 0;) {
            if (m_a->uiTo[i] != client || m_a->uiSent[i].rfind("{\"nfcInvite\":", 0) != 0) continue;
            orv::json::parser::Value const reply(m_a->uiSent[i]);
            auto const& body = reply.asObject().get("nfcInvite").asObject();
            return std::make_pair(body.get("id").asString(), body.get("invite").asString());
        }
        return std::make_pair(std::string(), std::string());
    };
    request(*m_a, R"({"nfcInviteCreate":{}})", "c1");
    auto const first = lastInvite("c1");
    ASSERT_FALSE(first.first.empty());
    EXPECT_EQ(1, cachedCount());
    // The cached invitation is not listed.
    EXPECT_FALSE(m_a->uiHas("pendingContact"));

    request(*m_a, R"({"nfcInviteCreate":{}})", "c1");
    auto const second = lastInvite("c1");
    EXPECT_NE(first.first, second.first);
    EXPECT_EQ(1, cachedCount());
    EXPECT_TRUE(m_log.contains(
        " requested a new NFC  while one is outstanding; cleaning up previous invitation with id=" + first.first +
        " new invitation has id=" + second.first));

    m_log.clear();
    request(*m_a, R"({"nfcInviteSent":{"id":")" + second.first + R"("}})", "c2");
    request(*m_a, R"({"nfcInviteSent":{"id":")" + first.first + R"("}})", "c1");
    EXPECT_TRUE(m_log.contains(": No cached NFC invitation found for invitation with id=" + second.first +
                               " for clientId=c2; sent invitation will fail"));
    EXPECT_EQ(1, cachedCount());

    request(*m_a, R"({"nfcInviteSent":{"id":")" + second.first + R"("}})", "c1");
    EXPECT_EQ(0, cachedCount());
    EXPECT_TRUE(statusIs(*m_a, Direction::Outbound, Status::Accepted));
    auto const listed = sent(*m_a, "{\"listAdd\":{\"type\":\"pendingContact\"");
    ASSERT_EQ(1u, listed.size());
    EXPECT_EQ("", listed[0].second);

    request(*m_b, R"({"nfcInviteReceived":{"invite":")" + second.second + R"(","autoAccept":false}})", "b1");
    ASSERT_TRUE(statusIs(*m_b, Direction::Inbound, Status::New));
    EXPECT_EQ(data::Invitation::Method::Nfc, m_b->only(Direction::Inbound)->inviteMethod);
    request(*m_b, R"({"contactInvitationAccept":{"id":")" + idOf(*m_b, Direction::Inbound) + R"("}})", "b1");
    EXPECT_TRUE(m_a->hasContact(m_b->pin));
    EXPECT_TRUE(m_b->hasContact(m_a->pin));

    // A client that goes away, or cancels, loses its cached invitation; nothing else changes.
    request(*m_a, R"({"nfcInviteCreate":{}})", "c3");
    request(*m_a, R"({"nfcInviteCreate":{}})", "c4");
    EXPECT_EQ(2, cachedCount());
    m_a->ui.clientDisconnected("c3");
    m_a->ui.clientDisconnected("c9");
    EXPECT_EQ(1, cachedCount());
    request(*m_a, R"({"nfcInviteCancelled":{"id":")" + lastInvite("c4").first + R"("}})", "c4");
    EXPECT_EQ(0, cachedCount());
    m_log.clear();
    request(*m_a, R"({"nfcInviteCancelled":{"id":")" + lastInvite("c4").first + R"("}})", "c4");
    EXPECT_TRUE(m_log.contains(": No cached NFC invitation found for invitation with id=" + lastInvite("c4").first +
                               " for clientId=c4"));

    // An NFC invitation nobody answered has no road to a peer: its withdrawal stays local.
    request(*m_a, R"({"nfcInviteCreate":{}})", "c5");
    request(*m_a, R"({"nfcInviteSent":{"id":")" + lastInvite("c5").first + R"("}})", "c5");
    std::size_t const bInvitations = static_cast<std::size_t>(m_b->invitationCount());
    m_a->ui.receive("c5", R"({"contactInvitationDelete":{"id":")" + lastInvite("c5").first +
                              R"(","ignore":false,"sendResponse":true}})");
    EXPECT_TRUE(m_relay.pending.empty());
    EXPECT_TRUE(m_a->strays.empty());
    EXPECT_EQ(0, m_a->invitationCount());
    EXPECT_EQ(bInvitations, static_cast<std::size_t>(m_b->invitationCount()));

    m_log.clear();
    request(*m_a, R"({"nfcInviteCreate":null})", "c6");
    EXPECT_TRUE(m_log.contains("Error parsing JSON message"));
    EXPECT_TRUE(lastInvite("c6").first.empty());
}

TEST_F(UiInvitationRequestsTest, ContactUrisByAccountId) {
    m_a->exec(
        "insert into Users (RegIdIdent, ClientVersion, DisplayName, Nickname, EmailAddress, Jid, IsIgnored, "
        "WmidEcoIdIdent) values (77, 2560, 'Bea', '', '', '', 0, 'eco-bea')");
    long long const user = m_a->number("select max(UserId) from Users");
    m_a->exec("insert into UserPins (UserId, Pin) values (" + std::to_string(user) + ", '0b0b0c02')");
    m_a->exec(
        "insert into Contacts (UserId, ServerPin, PersonalMessage, PersonalMessageTimestamp, NowPlayingMessage, "
        "CurrentStatus, IsStatusBusy, PlatformVersion, IsPlatformEnabled, EncryptedEncryptionKey, "
        "RegistrationPassword, AvatarImage, AvatarHash, AvatarType, IsAvatarDirty, CategoryId, IsBlockedByUser, "
        "IsUserBlocked, BlockRecentUpdates, DeviceProfileRequestTimestamp, IsOutgoingTrafficBlocked) values (" +
        std::to_string(user) +
        ", null, '', 0, '', '', 0, 0, 1, x'6b6579', 'secret', x'', '', '', 0, 1, 0, 0, 0, 0, 0)");
    auto const elements = [](std::size_t count) {
        std::string text = "[{\"ecoId\":\"nobody\"},5,{\"ecoId\":\"eco-bea\"}";
        for (std::size_t i = 3; i < count; ++i) text += ",{\"ecoId\":\"other-" + std::to_string(i) + "\"}";
        return text + "]";
    };
    request(*m_a, R"({"getContactUriByEcoId":{"elements":)" + elements(101) + R"(,"cookie":"k1"}})", "c1");
    EXPECT_TRUE(sent(*m_a, "{\"getContactUriByEcoIdResponse\"").empty());
    EXPECT_TRUE(m_log.contains(
        ": Receiving more than the max allowable number of elements in a getContactUriByEcoId request; ignoring"));

    request(*m_a, R"({"getContactUriByEcoId":{"elements":)" + elements(100) + R"(,"cookie":"k1"}})", "c1");
    auto const answers = sent(*m_a, "{\"getContactUriByEcoIdResponse\"");
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ("{\"getContactUriByEcoIdResponse\":{\"cookie\":\"k1\",\"elements\":[{\"ecoId\":\"eco-bea\",\"uri\":\"" +
                  data::Uri(data::Uri::Type::User, user).text() + "\"}]}}",
              answers[0].first);
    EXPECT_EQ("", answers[0].second);
    EXPECT_TRUE(m_log.contains(": User not found; ignoring element=0 size=18"));
    EXPECT_TRUE(m_log.contains(": Failed to interpret JSON array element as Object; reason: "));
    EXPECT_TRUE(m_log.contains("; ignoring element=1 size=1 of 100"));
    // Where the failing elements are and how large, never what the request holds.
    EXPECT_FALSE(m_log.contains("nobody"));
    EXPECT_FALSE(m_log.contains("other-"));

    request(*m_a, R"({"getContactUriByEcoId":{"elements":[]}})", "c1");
    EXPECT_EQ("{\"getContactUriByEcoIdResponse\":{\"elements\":[]}}",
              sent(*m_a, "{\"getContactUriByEcoIdResponse\"").back().first);
}

// The identity service names the account's PINs later: one invitation per PIN replaces the first.
TEST_F(UiInvitationRequestsTest, AccountInvitationResolvedToPins) {
    request(*m_a, R"({"contactInvitation":{"ecoId":"eco-bea","greeting":"Hi","nickname":"Bea"}})");
    ASSERT_EQ(1u, m_a->pinRequests.size());
    EXPECT_EQ("eco-bea", m_a->pinRequests[0].first);
    auto const first = m_a->only(Direction::Outbound);
    ASSERT_TRUE(first);
    EXPECT_EQ("eco-bea", first->wmidEcoId.value_or(""));
    EXPECT_FALSE(first->pin);
    EXPECT_TRUE(m_relay.pending.empty());
    m_a->uiSent.clear();
    m_a->uiTo.clear();

    core::InvitationManager::EcoIdPins const pins{orv::pin::Pin("0b0b0c02"), orv::pin::Pin("0c0c0c03")};
    m_a->pinRequests[0].second(&pins);
    m_relay.flush();
    EXPECT_EQ(2, m_a->invitationCount());
    EXPECT_EQ(0, m_a->number("select count(*) from Invitations where InvitationId = " + std::to_string(first->id)));
    EXPECT_EQ(1, m_a->number("select count(distinct LocalPublicKey) from Invitations"));
    EXPECT_EQ(2, m_a->number("select count(distinct Cookie) from Invitations"));
    EXPECT_EQ(2, m_a->number("select count(*) from Invitations where WmidEcoId = 'eco-bea' and Pin is not null"));
    // One removal, then one addition of both.
    auto const removed = sent(*m_a, "{\"listRemove\":{\"type\":\"pendingContact\"");
    ASSERT_EQ(1u, removed.size());
    auto const added = sent(*m_a, "{\"listAdd\":{\"type\":\"pendingContact\"");
    ASSERT_EQ(1u, added.size());
    orv::json::parser::Value const addition(added[0].first);
    EXPECT_EQ(2u, addition.asObject().get("listAdd").asObject().get("elements").asArray().size());
    EXPECT_TRUE(sent(*m_a, "{\"listAdd\":{\"type\":\"pinToUser\"").empty());
    // Both PINs were invited: B got its invitation, the other PIN is not in this test's network.
    EXPECT_TRUE(statusIs(*m_b, Direction::Inbound, Status::New));
    EXPECT_EQ(std::vector<std::string>{"0c0c0c03"}, m_a->strays);
    // Either of the account's phones may answer.
    request(*m_b, R"({"contactInvitationAccept":{"id":")" + idOf(*m_b, Direction::Inbound) + R"("}})");
    EXPECT_TRUE(m_a->hasContact(m_b->pin));
    EXPECT_TRUE(m_b->hasContact(m_a->pin));
}

TEST_F(UiInvitationRequestsTest, AccountInvitationWithoutPins) {
    struct Row {
        char const* name;
        bool deleteFirst;
        bool failed;
        char const* logged;
    } const rows[] = {
        {"no PIN", false, false, " failed or returned zero PINs; deleting invitation id="},
        {"request failed", false, true, " failed or returned zero PINs; deleting invitation id="},
        {"deleted meanwhile", true, false, " has since been deleted"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        m_a->pinRequests.clear();
        m_log.clear();
        request(*m_a, R"({"contactInvitation":{"ecoId":"eco-x","greeting":"Hi"}})");
        ASSERT_EQ(1u, m_a->pinRequests.size());
        std::string const id = idOf(*m_a, Direction::Outbound);
        if (row.deleteFirst)
            request(*m_a, R"({"contactInvitationDelete":{"id":")" + id + R"(","ignore":false,"sendResponse":true}})");
        core::InvitationManager::EcoIdPins const none;
        m_a->pinRequests[0].second(row.failed ? nullptr : &none);
        m_relay.flush();
        EXPECT_EQ(0, m_a->invitationCount());
        EXPECT_TRUE(m_log.contains(row.logged));
        EXPECT_TRUE(m_a->strays.empty());
        EXPECT_EQ(0, m_b->invitationCount());
    }
    // An account that already is a contact is not invited at all.
    m_a->exec(
        "insert into Users (RegIdIdent, ClientVersion, DisplayName, Nickname, EmailAddress, Jid, IsIgnored, "
        "WmidEcoIdIdent) values (78, 2560, 'X', '', '', '', 0, 'eco-x')");
    long long const user = m_a->number("select max(UserId) from Users");
    m_a->exec(
        "insert into Contacts (UserId, ServerPin, PersonalMessage, PersonalMessageTimestamp, NowPlayingMessage, "
        "CurrentStatus, IsStatusBusy, PlatformVersion, IsPlatformEnabled, EncryptedEncryptionKey, "
        "RegistrationPassword, AvatarImage, AvatarHash, AvatarType, IsAvatarDirty, CategoryId, IsBlockedByUser, "
        "IsUserBlocked, BlockRecentUpdates, DeviceProfileRequestTimestamp, IsOutgoingTrafficBlocked) values (" +
        std::to_string(user) +
        ", null, '', 0, '', '', 0, 0, 1, x'6b6579', 'secret', x'', '', '', 0, 1, 0, 0, 0, 0, 0)");
    m_a->pinRequests.clear();
    request(*m_a, R"({"contactInvitation":{"ecoId":"eco-x","greeting":"Hi"}})");
    EXPECT_TRUE(m_a->pinRequests.empty());
    EXPECT_EQ(0, m_a->invitationCount());
    EXPECT_TRUE(m_log.contains("Ignoring request to invite contact for WMID ecoId size=5; contact already exists"));
}

// An NFC invitation the store refuses as sent (the contact limit is reached meanwhile) is removed,
// never listed.
TEST_F(UiInvitationRequestsTest, NfcInvitationRefusedAtTheContactLimit) {
    db::MasterDb::Config limited = m_config;
    limited.maxContacts = 1;
    Phone c(m_relay, m_library, m_dir.file("c.db"), limited, "0c0c0c03", "Cy");
    c.peer = m_a.get();
    c.ui.receive("c1", R"({"nfcInviteCreate":{}})");
    ASSERT_EQ(1u, c.uiSent.size());
    orv::json::parser::Value const reply(c.uiSent[0]);
    std::string const id = reply.asObject().get("nfcInvite").asObject().get("id").asString();
    c.exec(
        "insert into Users (RegIdIdent, ClientVersion, DisplayName, Nickname, EmailAddress, Jid, IsIgnored) "
        "values (79, 2560, 'Dee', '', '', '', 0)");
    c.exec(
        "insert into Contacts (UserId, ServerPin, PersonalMessage, PersonalMessageTimestamp, NowPlayingMessage, "
        "CurrentStatus, IsStatusBusy, PlatformVersion, IsPlatformEnabled, EncryptedEncryptionKey, "
        "RegistrationPassword, AvatarImage, AvatarHash, AvatarType, IsAvatarDirty, CategoryId, IsBlockedByUser, "
        "IsUserBlocked, BlockRecentUpdates, DeviceProfileRequestTimestamp, IsOutgoingTrafficBlocked) select "
        "max(UserId), null, '', 0, '', '', 0, 0, 1, x'6b6579', 'secret', x'', '', '', 0, 1, 0, 0, 0, 0, 0 from Users");
    c.ui.receive("c1", R"({"nfcInviteSent":{"id":")" + id + R"("}})");
    EXPECT_EQ(0, c.invitationCount());
    EXPECT_EQ(1u, c.uiSent.size());
    EXPECT_TRUE(m_log.contains("could not be marked as sent; removing it"));
    // Its client has nothing cached any more.
    m_log.clear();
    c.ui.receive("c1", R"({"nfcInviteCancelled":{"id":")" + id + R"("}})");
    EXPECT_TRUE(m_log.contains(": No cached NFC invitation found for invitation with id=" + id));
}

// The barcode screen's hash decides whether an invitation naming it counts as a barcode invitation.
TEST_F(UiInvitationRequestsTest, BarcodeScreenStateAndMarker) {
    struct Row {
        std::string greeting;
        bool matches;
        std::string left;
    } const rows[] = {
        {"pav:h1" + m_a->pin, true, ""},
        {"PAV:h1" + std::string("0A0B0C01") + " hello", true, " hello"},
        {"before pav:zz" + m_a->pin + " after", false, "before  after"},
        {"pav:h1 no pin here", false, "pav:h1 no pin here"},
        {"h1" + m_a->pin, false, "h1" + m_a->pin},
        {"pav:" + m_a->pin, false, ""},
    };
    auto const check = [&](bool visible) {
        for (Row const& row : rows) {
            SCOPED_TRACE(row.greeting);
            std::string greeting = row.greeting;
            EXPECT_EQ(visible && row.matches,
                      pav::core::InvitationManagerTestPeer(m_a->invitations).matchBarcode(greeting));
            EXPECT_EQ(row.left, greeting);
        }
    };
    check(false);
    request(*m_a, R"({"barcodeScreenState":{"state":"Visible"}})");
    EXPECT_TRUE(m_log.contains("Error parsing JSON message"));
    check(false);
    request(*m_a, R"({"barcodeScreenState":{"state":"Visible","hash":"h1"}})");
    check(true);
    request(*m_a, R"({"barcodeScreenState":{"state":"Hidden"}})");
    check(true);
    request(*m_a, R"({"barcodeScreenState":{"state":"Closed"}})");
    check(false);
}

}  // namespace
}  // namespace pav::test
