// Two phones for invitation tests, each with its own store, UI request service over the store,
// invitation manager and compressed-MIME vazozizur, joined by a relay that hands each CMIME datagram
// (the bytes the vazozizur built) to the other phone's vazozizur and each InviteAcceptedDataBlob to
// the other manager, in order, when the test lets it flow.
#ifndef PAV_CORE_TESTS_INVITATIONPHONES_H
#define PAV_CORE_TESTS_INVITATIONPHONES_H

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

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Apart from the other test phones of this program.
namespace pav::test::invitations {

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

inline std::unique_ptr<db::MasterDb> openStore(orv::db::Sqlite3& library, std::string const& path,
                                               db::MasterDb::Config const& config, orv::io::Clock const& clock,
                                               std::string const& pin, std::string const& name) {
    auto database = std::make_unique<db::MasterDb>(library, path, config, clock);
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

inline std::unique_ptr<data::Profile> loadProfile(db::MasterDb& database, std::string const& pin) {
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
          database(openStore(library, path, config, clock, pinText, name)),
          profile(loadProfile(*database, pinText)),
          ids(std::make_unique<data::IdGenerator>(*database)),
          ui(*database, *profile,
             [this](std::string const& text, std::string const& clientId) {
                 uiSent.push_back(text);
                 uiTo.push_back(clientId);
             }),
          invitations(
              *database,
              [this](std::string const& p, std::string const&, std::string const&, std::string const&) {
                  contactsAdded.push_back(p);
              },
              crypto, *profile, adapter, ui, *ids, notifier,
              [this](invitation::CmimeInvitation const& i) { cmime->send(i); },
              [this](invitation::EmailInvitation const& e) { emails.push_back(e); },
              [this](std::function<void(core::InvitationManager::EcoIdPins const*)> const& completion,
                     std::string const& ecoId) { pinRequests.emplace_back(ecoId, completion); }) {
        ui.setInvitationManager(invitations);
        adapter.self = this;
        adapter.relay = &relay;
        cmime = std::make_unique<core::CmimeVazozizur>(
            *database, *profile, *ids,
            [this, &relay](orv::qmt::MessageOut const& out, orv::qmt::RateLimiter::DequeueFunction const&) {
                // Only the other phone answers; another PIN's datagram is kept aside.
                if (out.addr != peer->pin) {
                    strays.push_back(out.addr);
                    return orv::qmt::RateLimiter::SendResult::Sent;
                }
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
    orv::io::Clock clock;
    std::unique_ptr<db::MasterDb> database;
    std::unique_ptr<data::Profile> profile;
    std::unique_ptr<data::IdGenerator> ids;
    crypto::keystead::ContextHolder crypto = crypto::keystead::makeContext();
    std::vector<std::string> uiSent;
    // The client each UI text went to; empty: every client.
    std::vector<std::string> uiTo;
    core::UiVazozizur ui;
    RecordingNotifier notifier;
    LinkAdapter adapter;
    std::vector<std::string> contactsAdded;
    std::vector<invitation::EmailInvitation> emails;
    std::vector<std::string> proxied;
    // Destinations of CMIME datagrams to PINs other than the other phone's.
    std::vector<std::string> strays;
    // The identity service's PIN requests: the account id and the completion.
    std::vector<std::pair<std::string, std::function<void(core::InvitationManager::EcoIdPins const*)>>> pinRequests;
    core::InvitationManager invitations;
    std::unique_ptr<core::CmimeVazozizur> cmime;
    Phone* peer = nullptr;
};

inline void LinkAdapter::sendToPin(orv::orv_im::MessageTle const& message, orv::pin::Pin const& pin) {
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

}  // namespace pav::test::invitations

#endif
