// Two phones, each with its own zeld, master database and core objects, and a server peer that
// forwards between their PINs: a chat message from A's UI requests to B's transport, and its
// delivery states back in A's UI.
#include "pavcore/core/core/ConversationManager.h"
#include "pavcore/core/qmt/ContentType.h"
#include "pavcore/core/tests/FileTransferSetup.h"
#include "pavcore/core/tests/ServerLinkFixture.h"
#include "platform/wmio/peer.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "protocol/orv_im/TextMessage.h"
#include "protocol/qmt/RateLimiter.h"
#include "protocol/qmt/wmio/Socket.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "testing/LoopRunner.h"
#include "testing/server/ServerPeer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pav::test {
namespace {

using orv::qmt::wmio::Socket;
using pav::testing::server::Entry;
using pav::testing::server::Report;
using pav::testing::server::ServerPeer;

// The store of one phone, set up and registered under its PIN.
struct PhoneStore {
    PhoneStore(orv::db::Sqlite3& library, std::string const& path, db::MasterDb::Config const& config,
               std::string const& pinText)
        : pin(pinText), database(std::make_unique<db::MasterDb>(library, path, config)) {
        exec("update Profile set Pin = '" + pin + "'");
        exec("insert into UserPins (UserId, Pin) values (0, '" + pin + "')");
        exec("insert into Categories (CategoryId, Name, IsDefault) values (1, 'General', 1)");
        profile = std::make_unique<data::Profile>(
            *database, orv::pin::Pin(pin), "PAV_P2P", "", "java-1", 0, [](std::string const&) { return true; },
            [](int) {}, std::vector<std::string>{}, [] {}, [](data::Profile const&) {});
        profile->userInitiatedSetup = true;
        profile->isProfileSetup = true;
        profile->contactListVersion = 1;
        ids = std::make_unique<data::IdGenerator>(*database);
    }
    void exec(std::string const& sql) {
        orv::db::Statement statement(database->m_database, sql);
        orv::db::Executor(statement).run();
    }
    // A contact with the other phone's PIN; returns its user id.
    long long addContact(std::string const& otherPin, std::string const& name) {
        exec(
            "insert into Users (RegIdIdent, ClientVersion, DisplayName, Nickname, EmailAddress, Jid, IsIgnored) "
            "values (77, 517, '" +
            name + "', '', '', '', 0)");
        orv::db::Statement statement(database->m_database, "select max(UserId) from Users");
        orv::db::Executor executor(statement);
        long long const id = executor.requireRow().getInt64();
        exec("insert into UserPins (UserId, Pin) values (" + std::to_string(id) + ", '" + otherPin + "')");
        exec(
            "insert into Contacts (UserId, ServerPin, PersonalMessage, PersonalMessageTimestamp, NowPlayingMessage, "
            "CurrentStatus, IsStatusBusy, PlatformVersion, IsPlatformEnabled, EncryptedEncryptionKey, "
            "RegistrationPassword, AvatarImage, AvatarHash, AvatarType, IsAvatarDirty, CategoryId, IsBlockedByUser, "
            "IsUserBlocked, BlockRecentUpdates, DeviceProfileRequestTimestamp, IsOutgoingTrafficBlocked) values (" +
            std::to_string(id) +
            ", null, '', 0, '', '', 0, 0, 1, x'6b6579', 'secret', x'', '', '', 0, 1, 0, 0, 0, 0, "
            "0)");
        return id;
    }

    std::string pin;
    std::unique_ptr<db::MasterDb> database;
    std::unique_ptr<data::Profile> profile;
    std::unique_ptr<data::IdGenerator> ids;
};

// The core objects of one phone, wired as the service wires them: the manager and the link hold
// each other.
struct Phone : PhoneStore {
    Phone(orv::io::AsyncLoop& loop, orv::db::Sqlite3& library, std::string const& path,
          db::MasterDb::Config const& config, std::string const& pinText)
        : PhoneStore(library, path, config, pinText),
          ui([this](std::string const& text, std::string const&) { uiSent.push_back(text); }),
          transferSetup(path + ".transfers"),
          fileTransfers(loop, *profile, *database, {}, link, ui, manager, *ids, transferSetup.images,
                        transferSetup.config),
          manager(*database, {}, link, ui, fileTransfers, *profile, *ids, false),
          link(
              loop, *database, crypto, *profile, ui, channels, platform, fileTransfers, manager, invitations, *ids,
              [] { return true; },
              [this](orv::qmt::MessageOut const& out, orv::qmt::RateLimiter::DequeueFunction const& dequeue,
                     bool allowQueue) { return limiter->send(out, dequeue, allowQueue); },
              [](orv::qmt::MessageOut const&) { return orv::qmt::SendResult::Ok; },
              [](unsigned char, orv::qmt::Endpoint const&, char const*, std::size_t) {},
              [](std::function<void(std::string const&)>) { return std::unique_ptr<core::EmailMigrationListener>(); },
              core::QmtVazozizur::Config()) {
        Socket::Config socketConfig;
        socketConfig.deliveryFunction = [this](orv::qmt::DeliveryInfo const& info) {
            link.receiveOrvImDeliveryInfo(info);
        };
        socket = std::make_unique<Socket>(
            loop, qmt::ContentType::OrvIm,
            [this](orv::qmt::MessageIn const& m) { return link.receive(m, qmt::ContentType::OrvIm); }, socketConfig);
        limiter = std::make_unique<orv::qmt::RateLimiter>(
            loop, [this](orv::qmt::MessageOut const& out) { return socket->send(out); },
            orv::qmt::RateLimiter::Config());
    }
    ~Phone() {
        limiter.reset();
        socket.reset();
    }

    crypto::keystead::ContextHolder crypto = crypto::keystead::makeContext();
    std::vector<std::string> uiSent;
    core::UiVazozizur ui;
    RecordingChannelReceiver channels;
    RecordingPlatformReceiver platform;
    FileTransferSetup transferSetup;
    core::FileTransferManager fileTransfers;
    RecordingInvitationManager invitations;
    core::ConversationManager manager;
    core::QmtVazozizur link;
    std::unique_ptr<Socket> socket;
    std::unique_ptr<orv::qmt::RateLimiter> limiter;
};

class ConversationTwoPhonesTest : public MasterDbFixture {
protected:
    void SetUp() override {
        m_peer = std::make_unique<ServerPeer>(m_loop);
        m_a = startPhone("0a0b0c01", m_zeldA);
        m_b = startPhone("0b0b0c02", m_zeldB);
    }
    void TearDown() override {
        m_a.reset();
        m_b.reset();
        m_zeldA.reset();
        m_zeldB.reset();
        m_peer.reset();
    }
    std::unique_ptr<Phone> startPhone(std::string const& pin, std::unique_ptr<zel::testing::ZeldProcess>& zeld) {
        ::setenv(zel::wmio::peer::pinEnvironmentName, pin.c_str(), 1);
        zeld = std::make_unique<zel::testing::ZeldProcess>();
        ::unsetenv(zel::wmio::peer::pinEnvironmentName);
        return std::make_unique<Phone>(m_loop, m_library, m_dir.file(pin + ".db"), m_config, pin);
    }
    template <typename Handler>
    static void request(std::string const& json, Handler handler) {
        orv::json::parser::Value const value(json);
        handler(value.asObject());
    }

    orv::io::AsyncLoop m_loop;
    std::unique_ptr<ServerPeer> m_peer;
    std::unique_ptr<zel::testing::ZeldProcess> m_zeldA;
    std::unique_ptr<zel::testing::ZeldProcess> m_zeldB;
    std::unique_ptr<Phone> m_a;
    std::unique_ptr<Phone> m_b;
};

TEST_F(ConversationTwoPhonesTest, chatMessageFromAReachesBAndItsStatesReachAsUi) {
    long long const bOnA = m_a->addContact(m_b->pin, "Bea");
    m_b->addContact(m_a->pin, "Al");
    std::string const chat = "pavpim://conversation/withbea";
    // The peer acknowledges A's chat message at once, then forwards it; B's answer gives the Delivered report.
    m_peer->setSendHook([this](Entry const& entry) {
        if (entry.pin == m_a->pin && entry.orvIm && entry.orvIm->messageType == 1)
            m_peer->report(entry, Report::Acknowledged());
        return false;
    });

    auto const hasState = [this](char const* state) {
        for (auto const& text : m_a->uiSent)
            if (text.find("{\"listChange\":{\"type\":\"message\"") == 0 && text.find(state) != std::string::npos)
                return true;
        return false;
    };
    orv::test::Script script;
    script.step(
        "open",
        [this] {
            m_zeldA->use();
            ASSERT_TRUE(m_a->socket->open());
            m_zeldB->use();
            ASSERT_TRUE(m_b->socket->open());
        },
        [this] { return m_peer->connected(m_a->pin) && m_peer->connected(m_b->pin); });
    script.step(
        "send",
        [&] {
            request("{\"conversationUri\":\"" + chat + "\",\"invitee\":\"" +
                        data::Uri(data::Uri::Type::User, bOnA).text() + "\"}",
                    [&](orv::json::parser::Object const& o) {
                        m_a->manager.startChat(o, data::Conversation::ChatType::Contact);
                    });
            request("{\"to\":[\"" + chat + "\"],\"text\":\"hi Bea\"}",
                    [&](orv::json::parser::Object const& o) { m_a->manager.sendTextMessage(o, false); });
        },
        [&] { return hasState("\"status\":\"Delivered\""); });
    ASSERT_EQ("", script.run(m_loop, 30000));

    // The frame on the wire, as the peer decoded it.
    auto const sends = m_peer->journal().orvIm(1);
    ASSERT_EQ(1u, sends.size());
    EXPECT_EQ(std::vector<std::string>{m_b->pin}, sends[0].to());
    std::string const& body = sends[0].orvIm->body;
    char const* position = body.data();
    orv::orv_im::TextMessage const wire(position, body.data() + body.size());
    data::TextMessage const stored = data::TextMessage::lookupById(*m_a->database, 1);
    ASSERT_TRUE(stored.externalId);
    EXPECT_EQ(std::uint32_t(*stored.externalId), wire.messageId());
    EXPECT_EQ(std::uint32_t(*stored.externalId), *wire.sequence());
    EXPECT_EQ(m_b->pin + ":Bea,", *wire.participants());
    EXPECT_EQ("hi Bea", wire.message());
    // B's transport took the frame.
    bool answered = false;
    for (auto const& entry : m_peer->journal().withVerb("answer")) answered = answered || entry.pin == m_b->pin;
    EXPECT_TRUE(answered);

    // A's UI: the chat, the message, the conversation change, then its states.
    std::string const element = "\"elements\":[{\"id\":\"1\",\"conv\":\"withbea\",\"status\":\"";
    std::vector<std::string> const& ui = m_a->uiSent;
    ASSERT_EQ(5u, ui.size());
    EXPECT_EQ(0u, ui[0].find("{\"listAdd\":{\"type\":\"conversation\""));
    EXPECT_EQ(0u, ui[1].find("{\"listAdd\":{\"type\":\"message\",\"id\":\"" + chat + "\"," + element + "Sending\""));
    EXPECT_EQ(0u, ui[2].find("{\"listChange\":{\"type\":\"conversation\""));
    EXPECT_EQ("{\"listChange\":{\"type\":\"message\",\"id\":\"" + chat + "\"," + element + "Sent\"}]}}", ui[3]);
    EXPECT_EQ("{\"listChange\":{\"type\":\"message\",\"id\":\"" + chat + "\"," + element + "Delivered\"}]}}", ui[4]);
}

}  // namespace
}  // namespace pav::test
