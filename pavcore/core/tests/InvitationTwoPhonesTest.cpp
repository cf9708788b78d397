// Two phones, each with its own store and invitation objects, joined by a relay that hands each
// CMIME datagram (the bytes the compressed-MIME vazozizur built) to the other phone's vazozizur and
// each InviteAcceptedDataBlob to the other manager, in order, when the test lets it flow. Both
// phones end with each other as contacts sharing one key.
#include "pavcore/core/tests/InvitationPhones.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace pav::test {
namespace {

using namespace invitations;
using Status = data::Invitation::Status;

class InvitationTwoPhonesTest : public MasterDbFixture {
protected:
    void SetUp() override {
        m_a = std::make_unique<Phone>(m_relay, m_library, m_dir.file("a.db"), m_config, "0a0b0c01", "Al");
        m_b = std::make_unique<Phone>(m_relay, m_library, m_dir.file("b.db"), m_config, "0b0b0c02", "Bea");
        m_a->peer = m_b.get();
        m_b->peer = m_a.get();
    }
    void TearDown() override {
        // A failing run shows what the phones logged.
        if (HasFailure())
            for (auto const& line : m_log.lines())
                if (line.find("pav::") != std::string::npos) std::cerr << line << "\n";
        m_a.reset();
        m_b.reset();
    }
    // Runs the action, then lets every datagram it caused flow.
    void run(std::string const&, std::function<void()> action, std::function<bool()> until) {
        action();
        m_relay.flush();
        ASSERT_TRUE(until());
    }
    static bool statusIs(Phone& phone, data::Invitation::Direction::type direction, Status::type status) {
        auto const invitation = phone.only(direction);
        return invitation && invitation->status == status;
    }
    void expectContacts() {
        EXPECT_TRUE(m_a->hasContact(m_b->pin));
        EXPECT_TRUE(m_b->hasContact(m_a->pin));
        std::string const keyOnA = m_a->contactKey(m_b->pin);
        EXPECT_EQ(16u, keyOnA.size());
        EXPECT_EQ(keyOnA, m_b->contactKey(m_a->pin));
        EXPECT_EQ("pw-" + m_b->pin,
                  m_a->text("select RegistrationPassword from Contacts join UserPins using (UserId) where Pin = '" +
                            m_b->pin + "'"));
        EXPECT_EQ("pw-" + m_a->pin,
                  m_b->text("select RegistrationPassword from Contacts join UserPins using (UserId) where Pin = '" +
                            m_a->pin + "'"));
        EXPECT_EQ(std::vector<std::string>{m_b->pin}, m_a->contactsAdded);
        EXPECT_EQ(std::vector<std::string>{m_a->pin}, m_b->contactsAdded);
        // Both UIs learn the contact's user and lose the invitation.
        for (Phone* phone : {m_a.get(), m_b.get()}) {
            EXPECT_TRUE(phone->uiHas("\"type\":\"user\""));
            EXPECT_TRUE(phone->uiHas("{\"listRemove\":{\"type\":\"pendingContact\""));
        }
    }

    testing::LogCapture m_log;
    Relay m_relay;
    std::unique_ptr<Phone> m_a;
    std::unique_ptr<Phone> m_b;
};

using Direction = data::Invitation::Direction;

TEST_F(InvitationTwoPhonesTest, PinInvitationWithQuestionNeedsTheRightAnswer) {
    run(
        "invite",
        [this] {
            m_a->invitations.inviteByPin(orv::pin::Pin(m_b->pin), "Hello Bea\nmore",
                                         std::make_pair(std::string("Pet?"), std::string("Rex")), boost::none, "Bea");
        },
        [this] { return m_b->only(Direction::Inbound) != nullptr; });
    auto inbound = m_b->only(Direction::Inbound);
    ASSERT_TRUE(inbound);
    EXPECT_EQ(Status::New, inbound->status);
    EXPECT_EQ("Hello Bea", inbound->greeting);
    EXPECT_EQ("Pet?", inbound->securityQuestion);
    EXPECT_EQ(1u, m_b->notifier.posted.size());
    EXPECT_TRUE(m_b->uiHas("{\"listAdd\":{\"type\":\"pendingContact\""));
    EXPECT_TRUE(m_b->uiHas("hasNewInvite"));
    EXPECT_TRUE(statusIs(*m_a, Direction::Outbound, Status::Accepted));

    run(
        "wrong answer", [&] { m_b->invitations.accept(*inbound, std::string("Max"), boost::none); },
        [this] { return statusIs(*m_b, Direction::Inbound, Status::BadPassword); });
    EXPECT_TRUE(statusIs(*m_a, Direction::Outbound, Status::BadPassword));
    EXPECT_FALSE(m_a->hasContact(m_b->pin));

    inbound = m_b->only(Direction::Inbound);
    run(
        "right answer", [&] { m_b->invitations.accept(*inbound, std::string("Rex"), boost::none); },
        [this] { return m_a->hasContact(m_b->pin) && m_b->hasContact(m_a->pin); });
    expectContacts();
    EXPECT_EQ(0, m_a->invitationCount());
    EXPECT_EQ(0, m_b->invitationCount());
    // The inviter told the invitee through the server link; the invitee answered with its presence.
    std::vector<std::string> const& a = m_a->adapter.calls;
    EXPECT_NE(a.end(), std::find(a.begin(), a.end(), "InviteAcceptedDataBlob " + m_b->pin));
    std::vector<std::string> const& b = m_b->adapter.calls;
    EXPECT_NE(b.end(), std::find(b.begin(), b.end(), "displayName " + m_a->pin + " Bea"));
    EXPECT_NE(b.end(), std::find(b.begin(), b.end(), "apps " + m_a->pin));
    // Answers and keys never reach the log.
    for (auto const& line : m_log.lines()) {
        if (line.compare(0, 5, "pav::") != 0) continue;
        EXPECT_EQ(std::string::npos, line.find("Rex")) << line;
        EXPECT_EQ(std::string::npos, line.find("pw-")) << line;
    }
}

TEST_F(InvitationTwoPhonesTest, RejectAndDelete) {
    run(
        "invite",
        [this] { m_a->invitations.inviteByPin(orv::pin::Pin(m_b->pin), "hi", boost::none, boost::none, "Bea"); },
        [this] { return m_b->only(Direction::Inbound) != nullptr; });
    run(
        "reject", [this] { m_b->invitations.sendReject(*m_b->only(Direction::Inbound)); },
        [this] { return statusIs(*m_a, Direction::Outbound, Status::Rejected); });
    EXPECT_TRUE(m_a->uiHas("{\"listChange\":{\"type\":\"pendingContact\""));

    // The invitee's record goes when the inviter withdraws its invitation.
    m_a->exec("delete from Invitations");
    run(
        "invite again",
        [this] { m_a->invitations.inviteByPin(orv::pin::Pin(m_b->pin), "again", boost::none, boost::none, "Bea"); },
        [this] { return m_b->only(Direction::Inbound) && m_b->only(Direction::Inbound)->greeting == "again"; });
    long long const before = m_b->invitationCount();
    run(
        "delete", [this] { m_a->invitations.sendDelete(*m_a->only(Direction::Outbound)); },
        [this, before] { return m_b->invitationCount() == before - 1; });
    EXPECT_TRUE(m_b->uiHas("{\"listRemove\":{\"type\":\"pendingContact\""));
    EXPECT_FALSE(m_b->notifier.removed.empty());
    EXPECT_FALSE(m_a->hasContact(m_b->pin));
}

TEST_F(InvitationTwoPhonesTest, EmailInvitationAnsweredFromAnotherAddress) {
    m_a->invitations.inviteByEmail("bea@example.com", 3, "al@example.com", "Join me", "Hi Bea", boost::none,
                                   boost::none, "Bea");
    ASSERT_EQ(1u, m_a->emails.size());
    invitation::EmailInvitation const sent = m_a->emails[0];
    EXPECT_EQ("bea@example.com", sent.address());
    ASSERT_TRUE(sent.data());
    EXPECT_FALSE(sent.data()->senderPin());

    m_b->invitations.receiveViaEmail(
        invitation::EmailInvitation(5, "al@example.com", sent.subject(), sent.greeting(), sent.data()));
    auto inbound = m_b->only(Direction::Inbound);
    ASSERT_TRUE(inbound);
    EXPECT_EQ(data::Invitation::Method::Email, inbound->inviteMethod);
    m_b->invitations.accept(*inbound, boost::none, boost::none);
    ASSERT_EQ(1u, m_b->emails.size());
    EXPECT_EQ("al@example.com", m_b->emails[0].address());

    // A Reject or Delete from an unknown address is never matched by cookie alone.
    invitation::InvitationData::Fields reject;
    reject.type = data::Invitation::Response::Reject;
    reject.cookie = m_b->emails[0].data()->cookie();
    m_a->invitations.receiveViaEmail(
        invitation::EmailInvitation(3, "bea.alias@example.com", "", "", invitation::InvitationData(reject)));
    EXPECT_TRUE(statusIs(*m_a, Direction::Outbound, Status::Accepted));

    run(
        "accept arrives from an alias",
        [this] {
            m_a->invitations.receiveViaEmail(
                invitation::EmailInvitation(3, "bea.alias@example.com", "", "", m_b->emails[0].data()));
        },
        [this] { return m_b->hasContact(m_a->pin); });
    expectContacts();
    EXPECT_TRUE(m_log.contains("trying by cookie only."));
}

TEST_F(InvitationTwoPhonesTest, CrossingNfcInvitationsCompleteOnce) {
    std::string textA;
    std::string textB;
    std::int64_t idA = 0;
    std::int64_t idB = 0;
    m_a->invitations.createNfcInvite(textA, idA);
    m_b->invitations.createNfcInvite(textB, idB);
    ASSERT_FALSE(textA.empty());
    ASSERT_FALSE(textB.empty());
    // The UIs report them sent.
    ASSERT_TRUE(data::Invitation::setStatus(*m_a->database, idA, Status::Accepted));
    ASSERT_TRUE(data::Invitation::setStatus(*m_b->database, idB, Status::Accepted));

    m_a->invitations.receiveViaNfc(textB, false);
    m_b->invitations.receiveViaNfc(textA, false);
    auto onA = m_a->only(Direction::Inbound);
    auto onB = m_b->only(Direction::Inbound);
    ASSERT_TRUE(onA);
    ASSERT_TRUE(onB);
    EXPECT_EQ(data::Invitation::Method::Nfc, onA->inviteMethod);
    run(
        "both accept",
        [&] {
            m_a->invitations.accept(*onA, boost::none, boost::none);
            m_b->invitations.accept(*onB, boost::none, boost::none);
        },
        [this] { return m_a->hasContact(m_b->pin) && m_b->hasContact(m_a->pin); });
    expectContacts();
    // The lower PIN waited for the other phone's completion.
    EXPECT_TRUE(m_log.contains("awaiting response to already accepted NFC invitation"));
}

TEST_F(InvitationTwoPhonesTest, AutomaticAcceptanceOnlyForTheContactsOwnPin) {
    // B already knows A as a contact with registration id 77.
    m_b->exec(
        "insert into Users (RegIdIdent, ClientVersion, DisplayName, Nickname, EmailAddress, Jid, IsIgnored) "
        "values (77, 2560, 'Al', '', '', '', 0)");
    long long const user = m_b->number("select max(UserId) from Users");
    m_b->exec("insert into UserPins (UserId, Pin) values (" + std::to_string(user) + ", '" + m_a->pin + "')");
    m_b->exec(
        "insert into Contacts (UserId, ServerPin, PersonalMessage, PersonalMessageTimestamp, NowPlayingMessage, "
        "CurrentStatus, IsStatusBusy, PlatformVersion, IsPlatformEnabled, EncryptedEncryptionKey, "
        "RegistrationPassword, AvatarImage, AvatarHash, AvatarType, IsAvatarDirty, CategoryId, IsBlockedByUser, "
        "IsUserBlocked, BlockRecentUpdates, DeviceProfileRequestTimestamp, IsOutgoingTrafficBlocked) values (" +
        std::to_string(user) +
        ", null, '', 0, '', '', 0, 0, 1, x'6b6579', 'secret', x'', '', '', 0, 1, 0, 0, 0, 0, 0)");

    std::string privateKey;
    std::string publicKey;
    ASSERT_TRUE(crypto::keystead::deriveKeyPair(m_a->crypto, core::InvitationManager::st_defaultSharedSecret,
                                                privateKey, publicKey));
    auto newInvite = [&publicKey](std::uint32_t cookie, char const* question) {
        invitation::InvitationData::Fields fields;
        fields.cookie = cookie;
        fields.publicKey = publicKey;
        fields.registrationId = 77;
        fields.securityQuestion = question;
        fields.clientVersion = 0x0A00;
        return invitation::InvitationData(fields);
    };
    struct Row {
        char const* name;
        std::string from;
        char const* question;
        Status::type status;
    } const rows[] = {
        {"from the contact's PIN", m_a->pin, "", Status::Accepted},
        {"with a question", m_a->pin, "Pet?", Status::New},
        {"claimed by another PIN", "0c0c0c03", "", Status::New},
    };
    std::uint32_t cookie = 100;
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        ++cookie;
        m_b->invitations.receiveViaCmime(invitation::CmimeInvitation(row.from, "hi", newInvite(cookie, row.question)));
        auto const recorded =
            data::Invitation::loadByPin(*m_b->database, orv::pin::Pin(row.from), static_cast<std::int32_t>(cookie));
        EXPECT_EQ(row.status, recorded.status);
        EXPECT_EQ(row.status == Status::Accepted, bool(recorded.encryptionKey));
    }
}

}  // namespace
}  // namespace pav::test
