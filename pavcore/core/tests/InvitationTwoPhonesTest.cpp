// Two phones, each with its own store and invitation objects, joined by a relay that hands each
// CMIME datagram (the bytes the compressed-MIME vazozizur built) to the other phone's vazozizur and
// each InviteAcceptedDataBlob to the other manager, in order, when the test lets it flow. Both
// phones end with each other as contacts sharing one key.
#include "crypto/encryptedPin.h"
#include "crypto/keystead/ecdh.h"
#include "pavcore/core/core/CmimeVazozizur.h"
#include "pavcore/core/core/InvitationManager.h"
#include "pavcore/core/core/InvitationPeerLink.h"
#include "pavcore/core/core/SystemNotifier.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/IdGenerator.h"
#include "pavcore/core/data/Invitation.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/invitation/CmimeInvitation.h"
#include "pavcore/core/invitation/EmailInvitation.h"
#include "pavcore/core/tests/MasterDbFixture.h"
#include "protocol/orv_im/InviteAcceptedDataBlob.h"
#include "protocol/qmt/MessageIn.h"
#include "protocol/qmt/MessageOut.h"
#include "protocol/qmt/RateLimiter.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace pav::test {
namespace {

using Status = data::Invitation::Status;

class RecordingNotifier : public core::SystemNotifier {
public:
    void notifyInvitation(data::Invitation const& invitation) override { posted.push_back(invitation.id); }
    void removeInvitationNotification(std::int64_t id) override { removed.push_back(id); }
    void clearNotifications() override {}
    std::vector<std::int64_t> posted;
    std::vector<std::int64_t> removed;
};

// Datagrams in flight between the phones, delivered in order by flush().
struct Relay {
    void flush() {
        while (!pending.empty()) {
            auto next = std::move(pending.front());
            pending.erase(pending.begin());
            next();
        }
    }
    std::vector<std::function<void()>> pending;
};

struct Phone;

// The server link's part that the manager needs: the InviteAcceptedDataBlob reaches the other phone's
// manager as the server link's receive row hands it over; the presence messages are recorded.
class LinkAdapter : public core::InvitationPeerLink {
public:
    void sendToPin(orv::orv_im::MessageTle const& message, orv::pin::Pin const& pin) override;
    void sendStatusUpdate(orv::pin::Pin const& pin) override { calls.push_back("status " + pin.text()); }
    void sendDisplayNameUpdate(orv::pin::Pin const& pin, std::string const& name) override {
        calls.push_back("displayName " + pin.text() + " " + name);
    }
    void sendAvatarUpdate(orv::pin::Pin const& pin) override { calls.push_back("avatar " + pin.text()); }
    void sendProfileApps(orv::pin::Pin const& pin) override { calls.push_back("apps " + pin.text()); }
    void processContactListRequests() override { calls.push_back("contactList"); }

    Phone* self = nullptr;
    Phone* other = nullptr;
    Relay* relay = nullptr;
    std::vector<std::string> calls;
};

std::unique_ptr<db::MasterDb> openStore(orv::db::Sqlite3& library, std::string const& path,
                                        db::MasterDb::Config const& config, std::string const& pin,
                                        std::string const& name) {
    auto database = std::make_unique<db::MasterDb>(library, path, config);
    for (std::string const& sql :
         {"update Profile set Pin = '" + pin + "', RegistrationPassword = 'pw-" + pin + "'",
          "update Users set DisplayName = '" + name + "', WmidEcoIdIdent = 'eco-" + pin + "' where UserId = 0",
          "insert into UserPins (UserId, Pin) values (0, '" + pin + "')",
          std::string("insert into Categories (CategoryId, Name, IsDefault) values (1, 'General', 1)")}) {
        orv::db::Statement statement(database->m_database, sql);
        orv::db::Executor(statement).run();
    }
    return database;
}

std::unique_ptr<data::Profile> loadProfile(db::MasterDb& database, std::string const& pin) {
    auto profile = std::make_unique<data::Profile>(
        database, orv::pin::Pin(pin), "PAV_P2P", "", "java-1", 0, [](std::string const&) { return true; }, [](int) {},
        std::vector<std::string>{}, [] {}, [](data::Profile const&) {});
    profile->userInitiatedSetup = true;
    profile->isProfileSetup = true;
    profile->contactListVersion = 1;
    profile->clientVersion = 0x0A00;
    return profile;
}

struct Phone {
    Phone(Relay& relay, orv::db::Sqlite3& library, std::string const& path, db::MasterDb::Config const& config,
          std::string const& pinText, std::string const& name)
        : pin(pinText),
          database(openStore(library, path, config, pinText, name)),
          profile(loadProfile(*database, pinText)),
          ids(std::make_unique<data::IdGenerator>(*database)),
          ui(*database, *profile, [this](std::string const& text, std::string const&) { uiSent.push_back(text); }),
          invitations(
              *database,
              [this](std::string const& p, std::string const&, std::string const&, std::string const&) {
                  contactsAdded.push_back(p);
              },
              crypto, *profile, adapter, ui, *ids, notifier,
              [this](invitation::CmimeInvitation const& i) { cmime->send(i); },
              [this](invitation::EmailInvitation const& e) { emails.push_back(e); },
              [](std::function<void(core::InvitationManager::EcoIdPins const*)> const&, std::string const&) {}) {
        adapter.self = this;
        adapter.relay = &relay;
        cmime = std::make_unique<core::CmimeVazozizur>(
            *database, *profile, *ids,
            [this, &relay](orv::qmt::MessageOut const& out) {
                std::string bytes(out.data, out.size);
                std::string const from = pin;
                relay.pending.push_back([this, bytes, from] {
                    orv::qmt::MessageIn in;
                    in.id = 1;
                    in.data = bytes.data();
                    in.size = static_cast<std::uint32_t>(bytes.size());
                    in.from = orv::qmt::Endpoint(from, "");
                    EXPECT_EQ(orv::qmt::ReceiveResult::Delivered, peer->cmime->receive(in));
                });
                return orv::qmt::RateLimiter::SendResult::Sent;
            },
            [this](invitation::CmimeInvitation const& i) { invitations.receiveViaCmime(i); },
            [this](orv::qmt::MessageIn const& m) { proxied.emplace_back(m.data, m.size); }, false);
    }
    void exec(std::string const& sql) {
        orv::db::Statement statement(database->m_database, sql);
        orv::db::Executor(statement).run();
    }
    long long number(std::string const& sql) {
        orv::db::Statement statement(database->m_database, sql);
        orv::db::Executor executor(statement);
        return executor.requireRow().getInt64();
    }
    std::string text(std::string const& sql) {
        orv::db::Statement statement(database->m_database, sql);
        orv::db::Executor executor(statement);
        return executor.requireRow().getString();
    }
    // The contact's shared key, as this phone decrypts it from its store.
    std::string contactKey(std::string const& otherPin) {
        std::string const stored = text(
            "select EncryptedEncryptionKey from Contacts join UserPins using (UserId) where Pin = '" + otherPin + "'");
        std::string key;
        EXPECT_TRUE(crypto::decryptPinData(profile->contactKey, stored, key, false));
        return key;
    }
    bool hasContact(std::string const& otherPin) {
        return number("select count(*) from Contacts join UserPins using (UserId) where Pin = '" + otherPin + "'") == 1;
    }
    std::unique_ptr<data::Invitation> only(data::Invitation::Direction::type direction) {
        std::vector<std::unique_ptr<data::Invitation>> all;
        EXPECT_TRUE(data::Invitation::loadAll(*database, all));
        std::unique_ptr<data::Invitation> found;
        for (auto& i : all)
            if (i->direction == direction) found = std::move(i);
        return found;
    }
    long long invitationCount() { return number("select count(*) from Invitations"); }
    bool uiHas(std::string const& part) const {
        for (auto const& t : uiSent)
            if (t.find(part) != std::string::npos) return true;
        return false;
    }

    std::string pin;
    std::unique_ptr<db::MasterDb> database;
    std::unique_ptr<data::Profile> profile;
    std::unique_ptr<data::IdGenerator> ids;
    crypto::keystead::ContextHolder crypto = crypto::keystead::makeContext();
    std::vector<std::string> uiSent;
    core::UiVazozizur ui;
    RecordingNotifier notifier;
    LinkAdapter adapter;
    std::vector<std::string> contactsAdded;
    std::vector<invitation::EmailInvitation> emails;
    std::vector<std::string> proxied;
    core::InvitationManager invitations;
    std::unique_ptr<core::CmimeVazozizur> cmime;
    Phone* peer = nullptr;
};

void LinkAdapter::sendToPin(orv::orv_im::MessageTle const& message, orv::pin::Pin const& pin) {
    calls.push_back(std::string(message.name()) + " " + pin.text());
    auto const* blob = dynamic_cast<orv::orv_im::InviteAcceptedDataBlob const*>(&message);
    if (!blob || pin.text() != self->peer->pin) return;
    std::string frame;
    blob->serialize(frame);
    std::string const from = self->pin;
    Phone* const to = self->peer;
    relay->pending.push_back([frame, from, to] {
        char const* position = frame.data();
        orv::orv_im::InviteAcceptedDataBlob const received(position, frame.data() + frame.size());
        to->invitations.receiveInviteAccepted(received, from);
    });
}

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
