// Key negotiation, registration and the setup-state driver, e-mail and identity-account
// authentication, and the UI's setup and window-state requests: the server link over a real store,
// its sends recorded, the server's answers fed into its receive entry.
#include "crypto/encryptedPin.h"
#include "crypto/key_nego/ServerCertificate.h"
#include "pavcore/core/core/DirectoryWhitelist.h"
#include "pavcore/core/data/Category.h"
#include "pavcore/core/data/ContactListRequest.h"
#include "pavcore/core/qmt/ContentType.h"
#include "pavcore/core/tests/ServerLinkFixture.h"
#include "platform/wmio/peer.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "protocol/orv_im/Category.h"
#include "protocol/orv_im/ContactListUpdate.h"
#include "protocol/orv_im/ContactListUpdateRequest.h"
#include "protocol/orv_im/ContactListUpdateResponse.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/EmailAuthenticationRequest.h"
#include "protocol/orv_im/EmailAuthenticationResponse.h"
#include "protocol/orv_im/NewRegistrationRequest.h"
#include "protocol/orv_im/ReRegistrationRequest.h"
#include "protocol/orv_im/RecoveryRegistrationRequest.h"
#include "protocol/orv_im/RegistrationResponse.h"
#include "protocol/orv_im/Serializer.h"
#include "protocol/orv_im/WmidAuthenticationRequest.h"
#include "protocol/orv_im/WmidAuthenticationResponse.h"
#include "protocol/qmt/wmio/Socket.h"
#include "runtime/db/Executor.h"
#include "runtime/db/Statement.h"
#include "testing/LoopRunner.h"
#include "testing/TempDir.h"
#include "testing/server/Canned.h"
#include "testing/server/Entry.h"
#include "testing/server/KeyNegoServer.h"
#include "testing/server/ServerPeer.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <boost/optional/optional_io.hpp>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>

namespace pav::test {
namespace {

// Other requests of a complete setup (the profile upload, pictures, the client status) may stay
// open; only the contact list's count here.
bool contactListRequestOpen(core::QmtVazozizur const& link) {
    auto const outstanding = link.outstandingRequests();
    return std::any_of(outstanding.begin(), outstanding.end(), [](core::QmtVazozizur::ServerRequest const& request) {
        return request.type == orv::orv_im::ContactListUpdateRequest::st_typeCode ||
               request.type == orv::orv_im::ContactListUpdate::st_typeCode;
    });
}

namespace im = orv::orv_im;
using core::QmtVazozizur;
using core::SetupError;
using pav::testing::server::KeyNegoServer;

std::string const key32(32, 'k');

// A listener that records the request id it is told and hands the token back on demand.
struct FakeListener : core::EmailMigrationListener {
    explicit FakeListener(std::function<void(std::string const&)> callback) : callback(std::move(callback)) {}
    void setExpectedRequestId(std::string const& requestId) override { expected.push_back(requestId); }
    std::function<void(std::string const&)> callback;
    std::vector<std::string> expected;
};

class ServerLinkSetupTest : public ServerLinkFixture {
protected:
    static KeyNegoServer& keyNegoServer() {
        static KeyNegoServer server;
        return server;
    }

    void SetUp() override {
        ServerLinkFixture::SetUp();
        key_nego::setServerCertificate(keyNegoServer().certificate());
        m_files = std::make_unique<TempDir>();
        m_whitelist = std::make_unique<core::DirectoryWhitelist>(std::vector<std::string>{m_files->path().string()});
        rebuild();
    }

    // The link with a listener factory the test sees, wired to the UI.
    void rebuild() {
        m_createListener =
            [this](std::function<void(std::string const&)> callback) -> std::unique_ptr<core::EmailMigrationListener> {
            if (!m_listenerAvailable) return nullptr;
            auto listener = std::make_unique<FakeListener>(std::move(callback));
            m_listener = listener.get();
            return listener;
        };
        makeLink();
        m_ui.setSetupLinks(*m_profile, *m_link, m_channels, *m_whitelist);
    }

    void save(data::Profile::Update const& update) { ASSERT_TRUE(m_profile->save(update)); }
    void withKey() {
        data::Profile::Update update;
        update.keyNegoEncryptionKey = key32;
        save(update);
    }
    void userInitiated() {
        data::Profile::Update update;
        update.userInitiatedSetup = true;
        save(update);
    }
    // The key, and the restore from e-mail the user asked for, to ann@example.com.
    void restoreByEmail() {
        withKey();
        data::Profile::Update update;
        update.userInitiatedSetup = true;
        update.migrationEmailAddress = std::string("ann@example.com");
        save(update);
    }

    // The server's answer, straight into the receive entry.
    void answer(im::MessageTle const& response) {
        std::string frame;
        im::Serializer(0, boost::none).serialize(response, frame, false);
        orv::qmt::MessageIn message;
        message.data = frame.data();
        message.size = static_cast<std::uint32_t>(frame.size());
        message.from = orv::qmt::Endpoint(serverGuid, "");
        m_link->receive(message, "ORV_IM");
    }
    // The server finds the address the presence check asked for.
    void answerFound(im::EmailAuthenticationRequest const& check) {
        answer(im::EmailAuthenticationResponse(im::EmailAuthenticationAction::CheckPresence, im::ResultCode::Ok, "x",
                                               check.requestId(), boost::none, boost::none,
                                               im::EmailAuthenticationPresenceResponseCode::Found));
    }
    void keyNego(std::string const& payload, std::string const& qual = "SUID-1") {
        orv::qmt::MessageIn message;
        message.data = payload.data();
        message.size = static_cast<std::uint32_t>(payload.size());
        message.from = orv::qmt::Endpoint(serverGuid, qual);
        m_link->receive(message, "KEYNEGO");
    }

    // The sends of one message type, decoded.
    template <typename T>
    std::deque<T> sent() {
        std::deque<T> messages;
        for (SentDatagram const& datagram : m_sent) {
            im::Deserializer const frame(datagram.frame.data(), datagram.frame.data() + datagram.frame.size());
            char const* position = frame.payloadBegin();
            if (position == frame.payloadEnd() || static_cast<std::uint8_t>(*position) != T::st_typeCode) continue;
            messages.emplace_back(position, frame.payloadEnd());
        }
        return messages;
    }

    std::vector<std::string> uiWith(std::string const& text) {
        std::vector<std::string> found;
        for (std::string const& sent : m_ui_sent)
            if (sent.find(text) != std::string::npos) found.push_back(sent);
        return found;
    }
    std::vector<std::string> setupErrors() {
        std::vector<std::string> errors;
        for (std::string const& sent : uiWith("{\"setupError\":{\"error\":\""))
            errors.push_back(
                sent.substr(sent.find("\"error\":\"") + 9, sent.find("\"}}") - sent.find("\"error\":\"") - 9));
        return errors;
    }
    std::string encrypted(std::string const& value) {
        std::string out;
        EXPECT_TRUE(crypto::encryptPin(key32, value, out, true));
        return out;
    }
    bool logged(std::string const& text) {
        for (auto const& line : m_log.texts())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // Runs the exchange of KEYNEGO datagrams between the link and the test key-negotiation server.
    void negotiate() {
        keyNegoServer();
        m_now = orv::io::Clock().seconds();
        std::size_t handled = 0;
        for (int round = 0; round < 4 && handled < m_keyNegoFrames.size(); ++round) {
            std::string const datagram = m_keyNegoFrames[handled++];
            for (std::string const& reply : keyNegoServer().answer(localPin, datagram)) keyNego(reply);
        }
    }

    std::unique_ptr<TempDir> m_files;
    std::unique_ptr<core::DirectoryWhitelist> m_whitelist;
    FakeListener* m_listener = nullptr;
    bool m_listenerAvailable = true;
    zel::slog::SlogCapture m_log;
};

// --- Key negotiation ---

TEST_F(ServerLinkSetupTest, negotiationStoresTheKeySentInTheDevy) {
    ASSERT_FALSE(m_link->sendKeyNegoNego());
    ASSERT_FALSE(m_link->sendKeyNegoNego());
    ASSERT_EQ(1u, m_keyNegoFrames.size());
    EXPECT_TRUE(logged("KeyNego in progress, Nego will not be sent"));

    negotiate();
    ASSERT_EQ(2u, m_keyNegoFrames.size()) << keyNegoServer().lastError();
    KeyNegoServer::Keys const* keys = keyNegoServer().keysOf(localPin);
    ASSERT_TRUE(keys);
    EXPECT_EQ("SUID-1", m_profile->suid);
    // The Devy reply of the server is an empty datagram.
    keyNego("");
    EXPECT_EQ(32u, m_profile->keyNegoEncryptionKey.size());
    EXPECT_EQ(keys->encryptionKey, m_profile->keyNegoEncryptionKey);
    // Neither key reaches the log.
    for (auto const& line : m_log.texts()) EXPECT_EQ(std::string::npos, line.find(keys->encryptionKey));
    // Done: a new negotiation may start.
    EXPECT_FALSE(m_link->sendKeyNegoNego());
    EXPECT_EQ(3u, m_keyNegoFrames.size());
}

TEST_F(ServerLinkSetupTest, serverKeyOutsideTheDeviceClockAsksToVerifyDeviceTime) {
    ASSERT_FALSE(m_link->sendKeyNegoNego());
    m_now = orv::io::Clock().seconds() - 10 * 86400;
    keyNego(keyNegoServer().serx());
    EXPECT_EQ(std::vector<std::string>{"VerifyDeviceTime"}, setupErrors());
    EXPECT_TRUE(logged("Received invalid KeyNego Serx: pav::key_nego::public_key_expired"));
    // Forgotten at once: the next run sends a new Nego; the profile is unchanged.
    EXPECT_FALSE(m_link->sendKeyNegoNego());
    EXPECT_EQ(2u, m_keyNegoFrames.size());
}

TEST_F(ServerLinkSetupTest, strayKeyNegoDatagramsAreIgnored) {
    keyNego(keyNegoServer().serx());
    EXPECT_TRUE(logged("Received unexpected KeyNego"));
    ASSERT_FALSE(m_link->sendKeyNegoNego());
    keyNego("");
    EXPECT_TRUE(logged("Received unexpected KeyNego Devy response; ignoring"));
    // A broken Serx leaves the negotiation outstanding.
    keyNego("garbage");
    EXPECT_TRUE(logged("Received invalid KeyNego Serx"));
    EXPECT_FALSE(m_link->sendKeyNegoNego());
    EXPECT_EQ(1u, m_keyNegoFrames.size());
    EXPECT_TRUE(m_profile->keyNegoEncryptionKey.empty());
    EXPECT_TRUE(setupErrors().empty());
}

TEST_F(ServerLinkSetupTest, noServerCertificateNamesTheSettingAndSendsNothing) {
    key_nego::setServerCertificate("");
    EXPECT_EQ(SetupError::PermanentServerError, m_link->sendKeyNegoNego());
    EXPECT_TRUE(m_keyNegoFrames.empty());
    std::vector<std::string> errors;
    for (auto const& line : m_log.texts())
        if (line.find("Nego") != std::string::npos || line.find("negotiation") != std::string::npos)
            errors.push_back(line);
    ASSERT_EQ(1u, errors.size());
    EXPECT_NE(std::string::npos,
              errors[0].find("Can't start key negotiation: no server certificate; set keynego.serverCertificate"))
        << errors[0];
}

TEST_F(ServerLinkSetupTest, adminBlockedSendsNoKeyNegoAndDevyFailureWithoutTransportIsNoData) {
    m_profile->isBlocked = true;
    EXPECT_EQ(SetupError::PermanentServerError, m_link->sendKeyNegoNego());
    EXPECT_TRUE(m_keyNegoFrames.empty());
    EXPECT_TRUE(logged("Admin blocked; dropping outbound KeyNego message"));

    m_profile->isBlocked = false;
    ASSERT_FALSE(m_link->sendKeyNegoNego());
    m_keyNegoResult = orv::qmt::SendResult::TemporaryFailure;
    m_connected = false;
    m_now = orv::io::Clock().seconds();
    keyNego(keyNegoServer().serx());
    EXPECT_EQ(std::vector<std::string>{"NoWintermossData"}, setupErrors());
}

// --- Registration and the driver ---

TEST_F(ServerLinkSetupTest, newAccountRegistersWithOnePasswordPerOutstandingRequest) {
    withKey();
    userInitiated();
    m_link->checkSetupState();
    std::string const password = m_profile->registrationPassword;
    m_link->checkSetupState();
    auto const requests = sent<im::NewRegistrationRequest>();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(password, m_profile->registrationPassword);
    EXPECT_EQ(password, requests[0].registrationPassword());
    EXPECT_EQ(32u, password.size());
    EXPECT_EQ(std::string::npos, password.find_first_not_of("0123456789abcdef"));
    EXPECT_EQ(localPin, crypto::decryptPin(key32, requests[0].encryptedDevicePIN()).text());
    EXPECT_FALSE(m_profile->registrationPasswordSynced);

    data::Profile::Update migration;
    migration.migrationRegistrationId = boost::optional<std::int64_t>();
    save(migration);
    answer(im::RegistrationResponse(im::ResultCode::Ok, requests[0].requestId(), std::int64_t(777), std::string("rk"),
                                    std::string("SUID-9"), boost::none, boost::none, boost::none,
                                    std::string("GUID-9")));
    EXPECT_EQ(777, *m_profile->address.registrationId());
    EXPECT_EQ("rk", m_profile->registrationKey);
    EXPECT_EQ("GUID-9", m_profile->guid);
    EXPECT_EQ("SUID-9", m_profile->suid);
    EXPECT_TRUE(m_profile->isProfileSetup);
    EXPECT_TRUE(m_profile->devicePinRegistered);
    EXPECT_EQ(1, data::Category::loadDefault(database()).id);
    EXPECT_EQ(1u, uiWith("\"defaultCategory\"").size());
    EXPECT_EQ(1, number("select count(*) from ContactListRequests"));
    // The registration is answered; what is outstanding now is the Add of the default category,
    // the first contact-list request.
    auto const outstanding = m_link->outstandingRequests();
    ASSERT_EQ(1u, outstanding.size());
    EXPECT_EQ(75, outstanding[0].type);
    EXPECT_EQ(outstanding[0].requestId, number("select RequestId from ContactListRequests where Type = 0"));
    EXPECT_TRUE(setupErrors().empty());
}

TEST_F(ServerLinkSetupTest, registrationFailureCodesAsSetupErrors) {
    struct Case {
        im::ResultCode::type code;
        char const* error;
        bool reset;
        bool identityCleared;
    } const cases[] = {
        {im::ResultCode::UpgradeRequired, "UpgradeRequired", false, false},
        {im::ResultCode::ServerBusy, "TemporaryServerError", false, false},
        {im::ResultCode::DatabaseDown, "TemporaryServerError", false, false},
        {im::ResultCode::TemporaryServerFailure, "TemporaryServerError", false, false},
        {im::ResultCode::PlatformRegistrationTemporaryFailure, "TemporaryServerError", false, false},
        {im::ResultCode::InternalServerError, "TemporaryServerError", false, false},
        {im::ResultCode::RegistrationidWmidMismatched, "WmidMismatch", true, false},
        {im::ResultCode::PavWmidTokenAuthenticationFailedFormatInvalid, "PermanentServerError", true, true},
        {im::ResultCode::PavWmidTokenAuthenticationFailedPublicKeyMismatch, "PermanentServerError", true, true},
        {im::ResultCode::InvalidCredentials, "PermanentServerError", true, false},
        {im::ResultCode::AccessDenied, "PermanentServerError", true, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.code);
        m_ui_sent.clear();
        m_sent.clear();
        m_link->clearOutstandingRequests(true);
        withKey();
        userInitiated();
        data::Profile::Update identity;
        identity.wmidEcoId = std::string("eco");
        identity.wmidToken = std::string("token");
        save(identity);
        m_link->checkSetupState();
        auto const requests = sent<im::NewRegistrationRequest>();
        ASSERT_EQ(1u, requests.size());
        answer(im::RegistrationResponse(c.code, requests[0].requestId()));
        EXPECT_EQ(std::vector<std::string>{c.error}, setupErrors());
        EXPECT_EQ(c.reset, !m_profile->userInitiatedSetup);
        EXPECT_EQ(c.identityCleared, m_profile->wmidToken.empty());
    }
}

TEST_F(ServerLinkSetupTest, responsesThatAnswerNoRegistration) {
    answer(im::RegistrationResponse(im::ResultCode::Ok, 4711, std::int64_t(5), std::string("k")));
    EXPECT_EQ(std::vector<std::string>{"receiveRegistrationResponse"}, m_platform.calls);
    EXPECT_FALSE(m_profile->address.registrationId());

    // Ok for another request type: logged, entry removed, nothing stored.
    withKey();
    data::Profile::Update identity;
    identity.wmidEcoId = std::string("eco");
    identity.wmidToken = std::string("token");
    save(identity);
    m_link->checkSetupState();
    auto const wmid = sent<im::WmidAuthenticationRequest>();
    ASSERT_EQ(1u, wmid.size());
    answer(im::RegistrationResponse(im::ResultCode::Ok, wmid[0].requestId(), std::int64_t(5), std::string("k")));
    EXPECT_TRUE(logged("in response to unexpected message=WmidAuthenticationRequest; ignoring"));
    EXPECT_TRUE(m_link->outstandingRequests().empty());
    EXPECT_FALSE(m_profile->address.registrationId());
}

TEST_F(ServerLinkSetupTest, invalidCredentialsAfterSetupResetsWithoutSetupError) {
    withKey();
    completeSetup();
    data::Profile::Update registered;
    registered.registrationId = boost::optional<std::int64_t>(9);
    registered.registrationKey = std::string("rk");
    save(registered);
    m_profile->devicePinRegistered = false;
    m_link->checkSetupState();
    auto const requests = sent<im::ReRegistrationRequest>();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(im::ReRegistrationType::Restore, requests[0].type());
    answer(im::RegistrationResponse(im::ResultCode::InvalidSessionKey, requests[0].requestId()));
    EXPECT_TRUE(setupErrors().empty());
    EXPECT_FALSE(m_profile->address.registrationId());
    EXPECT_EQ(data::SetupState::NotRequested, m_profile->setupState());
}

TEST_F(ServerLinkSetupTest, reRegistrationPrefersMigrationDataAndSwitchesWithMigrationPin) {
    withKey();
    userInitiated();
    data::Profile::Update update;
    update.registrationId = boost::optional<std::int64_t>(9);
    update.registrationKey = std::string("own");
    update.migrationRegistrationId = boost::optional<std::int64_t>(12);
    update.migrationEncryptedRegKey = std::string("moved");
    update.migrationPin = boost::optional<orv::pin::Pin>(orv::pin::Pin("0000aaaa"));
    update.pins = std::set<orv::pin::Pin>{orv::pin::Pin("0000aaaa")};
    save(update);
    ASSERT_FALSE(m_profile->devicePinRegistered);
    m_link->checkSetupState();
    auto const requests = sent<im::ReRegistrationRequest>();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(12, *requests[0].registrationId());
    EXPECT_EQ("moved", *requests[0].encryptedRegistrationKey());
    EXPECT_EQ(im::ReRegistrationType::DeviceSwitch, requests[0].type());

    answer(
        im::RegistrationResponse(im::ResultCode::Ok, requests[0].requestId(), std::int64_t(12), std::string("moved")));
    EXPECT_EQ(12, *m_profile->address.registrationId());
    EXPECT_FALSE(m_profile->migrationRegistrationId);
    EXPECT_FALSE(m_profile->isProfileSetup);
    EXPECT_TRUE(m_profile->migrationPin);
    EXPECT_EQ(1, number("select count(*) from ContactListRequests"));
}

TEST_F(ServerLinkSetupTest, serverReRegistrationIsAnsweredOnlyForThisDevice) {
    withKey();
    data::Profile::Update registered;
    registered.registrationId = boost::optional<std::int64_t>(9);
    registered.registrationKey = std::string("rk");
    save(registered);
    std::string const pin = encrypted(localPin);
    auto const request = [&](std::int64_t id, std::string const& encryptedPin) {
        return im::ReRegistrationRequest(1, boost::none, encryptedPin, id, boost::none, boost::none, boost::none,
                                         std::string("SUID-R"), boost::none, boost::none, std::string("GUID-R"));
    };
    answer(request(8, pin));
    answer(request(9, encrypted("0000ffff")));
    answer(request(9, "not base64"));
    EXPECT_TRUE(sent<im::ReRegistrationRequest>().empty());
    EXPECT_TRUE(logged("does not match profile registrationId=9; ignoring request"));
    EXPECT_TRUE(logged("doesn't match profile Pin=0a0b0c0d"));

    answer(request(9, pin));
    auto const answers = sent<im::ReRegistrationRequest>();
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ(pin, *answers[0].encryptedDevicePIN());
    EXPECT_EQ(im::ReRegistrationType::ServerRequested, answers[0].type());
    EXPECT_EQ("rk", *answers[0].encryptedRegistrationKey());
    EXPECT_FALSE(answers[0].registeredSUID());
    EXPECT_EQ("SUID-R", m_profile->suid);
    EXPECT_EQ("GUID-R", m_profile->guid);
}

TEST_F(ServerLinkSetupTest, badKeyWithoutTransportReachesTheUiAsNoData) {
    data::Profile::Update update;
    update.keyNegoEncryptionKey = std::string("short");
    save(update);
    userInitiated();
    m_connected = false;
    m_link->checkSetupState();
    EXPECT_TRUE(sent<im::NewRegistrationRequest>().empty());
    EXPECT_EQ(std::vector<std::string>{"NoWintermossData"}, setupErrors());
    EXPECT_EQ(data::SetupState::NotRequested, m_profile->setupState());
}

// --- E-mail recovery ---

TEST_F(ServerLinkSetupTest, emailRecoveryThroughTheTokenToRecoveryRegistration) {
    withKey();
    data::Profile::Update update;
    update.userInitiatedSetup = true;
    update.migrationEmailAddress = std::string("Ann@Example.COM");
    update.migrationEmailSubject = std::string("Restore");
    update.migrationEmailBody = std::string("Your code:");
    save(update);
    m_link->checkSetupState();
    auto check = sent<im::EmailAuthenticationRequest>();
    ASSERT_EQ(1u, check.size());
    EXPECT_EQ(im::EmailAuthenticationAction::CheckPresence, check[0].action());
    std::string address;
    ASSERT_TRUE(crypto::decryptPinData(key32, check[0].encryptedEmailAddress(), address, true));
    EXPECT_EQ("ann@example.com", address);
    EXPECT_EQ("Ann@Example.COM", m_profile->migrationEmailAddress);

    answerFound(check[0]);
    ASSERT_TRUE(m_listener);
    auto const mail = sent<im::EmailAuthenticationRequest>();
    ASSERT_EQ(2u, mail.size());
    EXPECT_EQ(im::EmailAuthenticationAction::RequestAuthenticationEmail, mail[1].action());
    std::string const requestText = std::to_string(m_now);
    EXPECT_EQ(std::vector<std::string>{requestText}, m_listener->expected);
    EXPECT_EQ("Restore", *mail[1].emailSubject());
    EXPECT_EQ("Your code:\n\n" + requestText + "\n", *mail[1].emailBody());

    answer(im::EmailAuthenticationResponse(im::EmailAuthenticationAction::RequestAuthenticationEmail,
                                           im::ResultCode::Ok, "x", mail[1].requestId()));
    m_listener->callback("TOKEN-42");
    EXPECT_EQ("TOKEN-42", m_profile->migrationEmailAuthToken);
    EXPECT_FALSE(logged("TOKEN-42"));
    auto const verify = sent<im::EmailAuthenticationRequest>();
    ASSERT_EQ(3u, verify.size());
    EXPECT_EQ(im::EmailAuthenticationAction::VerifyToken, verify[2].action());
    EXPECT_EQ("TOKEN-42", *verify[2].encryptedAuthToken());

    answer(im::EmailAuthenticationResponse(im::EmailAuthenticationAction::VerifyToken, im::ResultCode::Ok, "x",
                                           verify[2].requestId(), boost::none, encrypted("0000beef")));
    EXPECT_EQ("0000beef", m_profile->migrationPin->text());
    auto const recovery = sent<im::RecoveryRegistrationRequest>();
    ASSERT_EQ(1u, recovery.size());
    // The token arrives again while the recovery is outstanding: nothing is sent.
    m_link->checkSetupState();
    EXPECT_EQ(3u, sent<im::EmailAuthenticationRequest>().size());
    EXPECT_TRUE(setupErrors().empty());

    answer(im::RegistrationResponse(im::ResultCode::Ok, recovery[0].requestId(), std::int64_t(31), std::string("k")));
    EXPECT_EQ(31, *m_profile->address.registrationId());
    EXPECT_TRUE(m_profile->migrationEmailAddress.empty());
    EXPECT_TRUE(m_profile->migrationEmailAuthToken.empty());
}

// The mail can overtake the server's answer to the request for it: its token goes once the request
// is answered.
TEST_F(ServerLinkSetupTest, aTokenMailedBeforeTheRequestsAnswerIsVerifiedOnceAnswered) {
    restoreByEmail();
    m_link->checkSetupState();
    auto const check = sent<im::EmailAuthenticationRequest>();
    ASSERT_EQ(1u, check.size());
    answerFound(check[0]);
    ASSERT_TRUE(m_listener);
    auto const mail = sent<im::EmailAuthenticationRequest>();
    ASSERT_EQ(2u, mail.size());

    m_listener->callback("TOKEN-7");
    EXPECT_EQ(2u, sent<im::EmailAuthenticationRequest>().size());
    answer(im::EmailAuthenticationResponse(im::EmailAuthenticationAction::RequestAuthenticationEmail,
                                           im::ResultCode::Ok, "x", mail[1].requestId()));
    auto const verify = sent<im::EmailAuthenticationRequest>();
    ASSERT_EQ(3u, verify.size());
    EXPECT_EQ(im::EmailAuthenticationAction::VerifyToken, verify[2].action());
    EXPECT_EQ("TOKEN-7", *verify[2].encryptedAuthToken());
    EXPECT_TRUE(setupErrors().empty());
}

TEST_F(ServerLinkSetupTest, authenticationEmailIsRequestedAtMostOncePerRetryDelay) {
    restoreByEmail();
    // Found; requested; confirmed at m_now.
    auto const found = [this] {
        m_link->clearOutstandingRequests(true);
        m_link->checkSetupState();
        auto const requests = sent<im::EmailAuthenticationRequest>();
        answerFound(requests.back());
    };
    auto const mails = [this] {
        std::size_t count = 0;
        for (auto const& request : sent<im::EmailAuthenticationRequest>())
            count += request.action() == im::EmailAuthenticationAction::RequestAuthenticationEmail;
        return count;
    };
    found();
    ASSERT_EQ(1u, mails());
    answer(im::EmailAuthenticationResponse(im::EmailAuthenticationAction::RequestAuthenticationEmail,
                                           im::ResultCode::Ok, "x",
                                           sent<im::EmailAuthenticationRequest>().back().requestId()));
    m_now += 10;
    found();
    EXPECT_EQ(1u, mails());
    // The clock went back: only the timestamp is reset.
    m_now -= 3600;
    found();
    EXPECT_EQ(1u, mails());
    m_now += 299;
    found();
    EXPECT_EQ(1u, mails());
    m_now += 1;
    found();
    EXPECT_EQ(2u, mails());
}

TEST_F(ServerLinkSetupTest, emailAuthenticationFailuresAsSetupErrors) {
    struct Case {
        im::EmailAuthenticationAction::type action;
        im::ResultCode::type code;
        char const* error;
    } const cases[] = {
        {im::EmailAuthenticationAction::VerifyToken, im::ResultCode::EmailAuthenticationFailed, "PermanentServerError"},
        {im::EmailAuthenticationAction::CheckPresence, im::ResultCode::EmailAuthenticationFailed, "EmailNotValid"},
        {im::EmailAuthenticationAction::RequestAuthenticationEmail, im::ResultCode::EmailAuthenticationFailed,
         "EmailNotValid"},
        {im::EmailAuthenticationAction::CheckPresence, im::ResultCode::ServerBusy, "TemporaryServerError"},
        // Ok, but not found.
        {im::EmailAuthenticationAction::CheckPresence, im::ResultCode::Ok, "EmailNotValid"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.action) + " " + std::to_string(c.code));
        m_ui_sent.clear();
        m_link->clearOutstandingRequests(true);
        restoreByEmail();
        m_link->checkSetupState();
        auto const requests = sent<im::EmailAuthenticationRequest>();
        answer(im::EmailAuthenticationResponse(c.action, c.code, "x", requests.back().requestId()));
        EXPECT_EQ(std::vector<std::string>{c.error}, setupErrors());
    }
}

// --- Identity account ---

TEST_F(ServerLinkSetupTest, identityAccountAnswers) {
    auto const ask = [this] {
        m_ui_sent.clear();
        m_link->clearOutstandingRequests(true);
        withKey();
        data::Profile::Update identity;
        identity.wmidEcoId = std::string("eco");
        identity.wmidToken = std::string("token");
        identity.userInitiatedSetup = false;
        identity.registrationId = boost::optional<std::int64_t>();
        save(identity);
        m_link->checkSetupState();
        auto const requests = sent<im::WmidAuthenticationRequest>();
        EXPECT_EQ("token", requests.back().WmidAuthNToken());
        return requests.back().requestId();
    };
    for (auto code : {im::ResultCode::PavWmidTokenAuthenticationFailedFormatInvalid,
                      im::ResultCode::PavWmidTokenAuthenticationFailedAlgorithmUnexpected,
                      im::ResultCode::PavWmidTokenAuthenticationFailedExpired,
                      im::ResultCode::PavWmidTokenAuthenticationFailedPublicKeyMismatch}) {
        answer(im::WmidAuthenticationResponse(code, ask(), {}));
        EXPECT_EQ(std::vector<std::string>{"PermanentServerError"}, setupErrors());
        EXPECT_TRUE(m_profile->wmidToken.empty());
        EXPECT_EQ(1u, uiWith("\"credentials\":\"Unknown\"").size());
    }

    // The account lives on other devices: their PINs and the lowest as the migration PIN.
    answer(im::WmidAuthenticationResponse(im::ResultCode::Ok, ask(), {encrypted("0000bbbb"), encrypted("0000aaaa")},
                                          boost::none, std::int64_t(55), std::string("rk")));
    EXPECT_EQ("0000aaaa", m_profile->migrationPin->text());
    EXPECT_FALSE(m_profile->userInitiatedSetup);
    EXPECT_EQ(55, *m_profile->address.registrationId());
    EXPECT_EQ(1u, uiWith("\"credentials\":\"Verified\"").size());

    // No PINs: restored on this device at once.
    answer(im::WmidAuthenticationResponse(im::ResultCode::Ok, ask(), {}, boost::none, std::int64_t(56),
                                          std::string("rk")));
    EXPECT_TRUE(m_profile->userInitiatedSetup);
    EXPECT_FALSE(m_profile->migrationPin);
    EXPECT_EQ(56, *m_profile->address.registrationId());
    EXPECT_TRUE(setupErrors().empty());
}

// --- UI requests ---

TEST_F(ServerLinkSetupTest, setupSkipNeedsNullAndStartsNegotiation) {
    m_ui.receive("c1", "{\"setupSkip\":{}}");
    EXPECT_TRUE(logged("The \"setupSkip\" key must have a null value."));
    EXPECT_FALSE(m_profile->userInitiatedSetup);
    m_ui.receive("c1", "{\"setupSkip\":null}");
    EXPECT_TRUE(m_profile->userInitiatedSetup);
    EXPECT_EQ(1u, m_keyNegoFrames.size());
}

TEST_F(ServerLinkSetupTest, setupRestoreFromEmailWithoutAddressFails) {
    m_ui.receive("c1",
                 "{\"setupRestoreFromEmail\":{\"migrationMessage\":\"moving\",\"address\":\"\","
                 "\"subject\":\"s\",\"body\":\"b\"}}");
    EXPECT_EQ(1u, uiWith("|{\"setupError\":{\"error\":\"EmailNotValid\"}}").size());
    EXPECT_FALSE(m_profile->userInitiatedSetup);
    m_ui.receive("c1",
                 "{\"setupRestoreFromEmail\":{\"migrationMessage\":\"moving\",\"address\":\"a@b.c\","
                 "\"subject\":\"s\",\"body\":\"b\"}}");
    EXPECT_EQ("a@b.c", m_profile->migrationEmailAddress);
    EXPECT_EQ("moving", m_profile->migrationPersonalMessage);
    EXPECT_TRUE(m_profile->userInitiatedSetup);
}

TEST_F(ServerLinkSetupTest, restoreFromFile) {
    withKey();
    namespace fs = boost::filesystem;
    fs::path const dir = m_files->path();
    auto const write = [](fs::path const& path, std::string const& text) { std::ofstream(path.string()) << text; };
    std::string const good =
        "{\"Database\":{\"Records\":[{\"RegistrationIdKey\":4242,\"RegistrationKey\":\"secret\","
        "\"ContactIdKey\":\"0000cccc\"},{\"RegistrationIdKey\":1,\"RegistrationKey\":\"x\",\"ContactIdKey\":"
        "\"0000dddd\"}]}}";
    write(dir / "good.json", good);
    write(dir / "empty.json", "{\"Database\":{\"Records\":[]}}");
    write(dir / "string.json",
          "{\"Database\":{\"Records\":[{\"RegistrationIdKey\":\"4242\",\"RegistrationKey\":\"s\",\"ContactIdKey\":"
          "\"0000cccc\"}]}}");
    write(
        dir / "badpin.json",
        "{\"Database\":{\"Records\":[{\"RegistrationIdKey\":1,\"RegistrationKey\":\"s\",\"ContactIdKey\":\"xyz\"}]}}");
    TempDir outside;
    write(outside.path() / "outside.json", good);
    fs::create_symlink(outside.path() / "outside.json", dir / "link.json");
    fs::create_directory(dir / "dir.json");

    for (char const* name : {"missing.json", "empty.json", "string.json", "badpin.json", "link.json", "dir.json"}) {
        SCOPED_TRACE(name);
        withKey();
        m_ui_sent.clear();
        std::string const path = (dir / name).string();
        m_ui.receive("c1", "{\"setupRestoreFromFile\":{\"migrationMessage\":\"m\",\"filename\":\"" + path + "\"}}");
        EXPECT_EQ(std::vector<std::string>{"FileNotValid"}, setupErrors());
        EXPECT_FALSE(m_profile->migrationRegistrationId);
    }
    m_ui_sent.clear();
    std::string const outsidePath = (outside.path() / "outside.json").string();
    m_ui.receive("c1", "{\"setupRestoreFromFile\":{\"migrationMessage\":\"m\",\"filename\":\"" + outsidePath + "\"}}");
    EXPECT_EQ(std::vector<std::string>{"FileNotValid"}, setupErrors());
    EXPECT_TRUE(logged("Failed to read restore file " + outsidePath + ": Permission denied"));

    m_ui_sent.clear();
    withKey();
    m_ui.receive("c1", "{\"setupRestoreFromFile\":{\"migrationMessage\":\"m\",\"filename\":\"" +
                           (dir / "good.json").string() + "\"}}");
    EXPECT_TRUE(setupErrors().empty());
    EXPECT_EQ(4242, *m_profile->migrationRegistrationId);
    EXPECT_EQ(encrypted("secret"), m_profile->migrationEncryptedRegKey);
    EXPECT_EQ("0000cccc", m_profile->migrationPin->text());
    // The driver goes on with the re-registration of the restored account.
    auto const requests = sent<im::ReRegistrationRequest>();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(4242, *requests[0].registrationId());
}

TEST_F(ServerLinkSetupTest, failSetupKeepsTheProfileForTemporaryErrorsAndIsSilentAfterSuccess) {
    withKey();
    userInitiated();
    m_link->checkSetupState();
    ASSERT_EQ(1u, m_link->outstandingRequests().size());
    m_ui.failSetup(SetupError::TemporaryServerError);
    EXPECT_EQ(std::vector<std::string>{"TemporaryServerError"}, setupErrors());
    EXPECT_TRUE(m_profile->userInitiatedSetup);
    EXPECT_EQ(1u, m_link->outstandingRequests().size());
    m_ui_sent.clear();
    m_ui.failSetup(SetupError::PermanentServerError);
    EXPECT_FALSE(m_profile->userInitiatedSetup);
    EXPECT_TRUE(m_link->outstandingRequests().empty());
    EXPECT_FALSE(uiWith("\"setupState\"").empty());

    completeSetup();
    m_ui_sent.clear();
    m_ui.failSetup(SetupError::PermanentServerError);
    EXPECT_TRUE(m_ui_sent.empty());
}

TEST_F(ServerLinkSetupTest, windowStateVisibleRetries) {
    m_ui.receive("c1", "{\"windowState\":{\"state\":\"Closed\"}}");
    EXPECT_TRUE(m_channels.calls.empty());
    EXPECT_TRUE(m_keyNegoFrames.empty());

    // Disabled: only the probe.
    m_profile->isDisabled = true;
    m_ui.receive("c1", "{\"windowState\":{\"state\":\"Visible\"}}");
    ASSERT_EQ(1u, m_keyNegoFrames.size());
    EXPECT_TRUE(m_keyNegoFrames[0].empty());
    EXPECT_TRUE(m_channels.calls.empty());

    // A stalled negotiation is retried once the retry delay has passed.
    m_profile->isDisabled = false;
    userInitiated();
    m_ui.receive("c1", "{\"windowState\":{\"state\":\"Visible\"}}");
    EXPECT_EQ(2u, m_keyNegoFrames.size());
    m_ui.receive("c1", "{\"windowState\":{\"state\":\"Visible\"}}");
    EXPECT_EQ(2u, m_keyNegoFrames.size());
    m_now += 300;
    m_ui.receive("c1", "{\"windowState\":{\"state\":\"Visible\"}}");
    EXPECT_EQ(3u, m_keyNegoFrames.size());
    EXPECT_EQ(3u, std::count(m_channels.calls.begin(), m_channels.calls.end(), "restoreOnUiStart"));
}

// --- Over a real zeld and the test server ---

// The link's sockets are real transport sockets of a zeld whose network peer is the test server:
// key negotiation with the test key-negotiation service, registration with canned answers.
class ServerLinkRegistrationTest : public ServerLinkSetupTest {
protected:
    void SetUp() override {
        ServerLinkSetupTest::SetUp();
        m_peer = std::make_unique<pav::testing::server::ServerPeer>(m_loop);
        ::setenv(zel::wmio::peer::pinEnvironmentName, localPin, 1);
        m_zeld = std::make_unique<pav::testing::ZeldProcess>();
        ::unsetenv(zel::wmio::peer::pinEnvironmentName);
        m_zeld->use();
        for (char const* cid : {qmt::ContentType::OrvIm, qmt::ContentType::KeyNego}) {
            std::string const contentType = cid;
            m_sockets[contentType] = std::make_unique<orv::qmt::wmio::Socket>(
                m_loop, cid,
                [this, contentType](orv::qmt::MessageIn const& m) { return m_link->receive(m, contentType); },
                orv::qmt::wmio::Socket::Config());
        }
        // The server acknowledges a Devy with an empty datagram.
        m_peer->respondContent(qmt::ContentType::KeyNego, [](pav::testing::server::Entry const& entry) {
            std::vector<std::string> answers = keyNegoServer().answer(entry.pin, entry.payload());
            if (answers.empty() && keyNegoServer().lastError().empty()) answers.push_back(std::string());
            return answers;
        });
        pav::testing::server::canned::registration(*m_peer, 8642);
        m_now = orv::io::Clock().seconds();
        buildZeldLink(m_ui);
    }
    // The link over the zeld's sockets, reporting to the given UI service.
    void buildZeldLink(core::UiVazozizur& ui) {
        m_link.reset();
        m_link = std::make_unique<core::QmtVazozizur>(
            m_loop, database(), m_crypto, *m_profile, ui, m_channels, m_platform, m_fileTransfers, m_conversations,
            m_invitations, *m_ids, [this] { return m_connected; },
            [this](orv::qmt::MessageOut const& out, orv::qmt::RateLimiter::DequeueFunction const&, bool) {
                return m_sockets[qmt::ContentType::OrvIm]->send(out) == orv::qmt::SendResult::Ok
                           ? orv::qmt::RateLimiter::SendResult::Sent
                           : orv::qmt::RateLimiter::SendResult::PermanentFailure;
            },
            [this](orv::qmt::MessageOut const& out) { return m_sockets[qmt::ContentType::KeyNego]->send(out); },
            [](unsigned char, orv::qmt::Endpoint const&, char const*, std::size_t) {},
            [this](std::function<void(std::string const&)> callback) -> std::unique_ptr<core::EmailMigrationListener> {
                auto listener = std::make_unique<FakeListener>(std::move(callback));
                m_listener = listener.get();
                return listener;
            },
            m_mayAppConnect, m_config);
        ui.setSetupLinks(*m_profile, *m_link, m_channels, *m_whitelist);
    }
    void TearDown() override {
        m_sockets.clear();
        m_zeld.reset();
        m_peer.reset();
        ServerLinkSetupTest::TearDown();
    }

    std::unique_ptr<pav::testing::server::ServerPeer> m_peer;
    std::unique_ptr<pav::testing::ZeldProcess> m_zeld;
    std::map<std::string, std::unique_ptr<orv::qmt::wmio::Socket>> m_sockets;
};

TEST_F(ServerLinkRegistrationTest, setupSkipNegotiatesAndRegisters) {
    pav::testing::Script script;
    script.step(
        "open",
        [this] {
            for (auto& socket : m_sockets) ASSERT_TRUE(socket.second->open());
        },
        [this] { return m_peer->connected(localPin); });
    script.step(
        "setupSkip", [this] { m_ui.receive("ui-1", "{\"setupSkip\":null}"); },
        [this] { return m_profile->address.registrationId().has_value(); });
    ASSERT_EQ("", script.run(m_loop, 30000));

    KeyNegoServer::Keys const* keys = keyNegoServer().keysOf(localPin);
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->encryptionKey, m_profile->keyNegoEncryptionKey);
    EXPECT_EQ(8642, *m_profile->address.registrationId());
    EXPECT_EQ("registration-key-8642", m_profile->registrationKey);
    EXPECT_TRUE(m_profile->devicePinRegistered);
    EXPECT_TRUE(m_profile->isProfileSetup);
    // The server could open the PIN with the negotiated key.
    auto const requests = m_peer->journal().orvIm(im::NewRegistrationRequest::st_typeCode);
    ASSERT_EQ(1u, requests.size());
    char const* position = requests[0].orvIm->body.data();
    im::NewRegistrationRequest const request(position, position + requests[0].orvIm->body.size());
    EXPECT_EQ(localPin, crypto::decryptPin(keys->encryptionKey, request.encryptedDevicePIN()).text());
    EXPECT_EQ(m_profile->registrationPassword, request.registrationPassword());
    EXPECT_EQ(1u, uiWith("\"defaultCategory\"").size());
    EXPECT_FALSE(uiWith("\"name\":\"setupState\",\"value\":{\"state\":\"Ongoing\"").empty());
    EXPECT_TRUE(setupErrors().empty());
}

TEST_F(ServerLinkRegistrationTest, setupSkipReachesSuccessThroughTheContactList) {
    pav::testing::server::canned::contactListChanges(*m_peer);
    pav::testing::Script script;
    script.step(
        "open",
        [this] {
            for (auto& socket : m_sockets) ASSERT_TRUE(socket.second->open());
        },
        [this] { return m_peer->connected(localPin); });
    script.step(
        "setupSkip", [this] { m_ui.receive("ui-1", "{\"setupSkip\":null}"); },
        [this] { return m_profile->setupState() == data::SetupState::Success; });
    ASSERT_EQ("", script.run(m_loop, 30000));

    // Negotiation, registration, then the new account's default category as its first change.
    EXPECT_EQ(1u, m_peer->journal().orvIm(im::NewRegistrationRequest::st_typeCode).size());
    auto const changes = m_peer->journal().orvIm(im::ContactListUpdate::st_typeCode);
    ASSERT_EQ(1u, changes.size());
    char const* position = changes[0].orvIm->body.data();
    im::ContactListUpdate const change(position, position + changes[0].orvIm->body.size());
    EXPECT_EQ(im::ActionId::Add, *change.action());
    EXPECT_EQ(1, *change.lastModifiedVersion());
    ASSERT_EQ(1u, change.categories().size());
    EXPECT_EQ(1, change.categories()[0]->id());
    EXPECT_EQ("Contacts", change.categories()[0]->name());
    EXPECT_EQ(im::CategoryType::Default, change.categories()[0]->type());
    EXPECT_EQ(8642, *change.registrationId());

    EXPECT_EQ(1u, m_profile->contactListVersion);
    EXPECT_EQ(0, number("select count(*) from ContactListRequests"));
    EXPECT_FALSE(contactListRequestOpen(*m_link));
    EXPECT_EQ(1u, uiWith("\"name\":\"setupState\",\"value\":{\"state\":\"Success\"").size());
    EXPECT_EQ("setupStateChanged 2", m_platform.calls.back());
    EXPECT_EQ("setupStateChanged 2", m_channels.calls.back());
    EXPECT_TRUE(setupErrors().empty());
}

TEST_F(ServerLinkRegistrationTest, emailRecoveryToTheToken) {
    pav::testing::server::canned::emailAuthentication(*m_peer, 8642);
    auto const sentActions = [this] {
        std::vector<im::EmailAuthenticationAction::type> actions;
        for (auto const& entry : m_peer->journal().orvIm(im::EmailAuthenticationRequest::st_typeCode)) {
            char const* position = entry.orvIm->body.data();
            actions.push_back(im::EmailAuthenticationRequest(position, position + entry.orvIm->body.size()).action());
        }
        return actions;
    };
    pav::testing::Script script;
    script.step(
        "open",
        [this] {
            for (auto& socket : m_sockets) ASSERT_TRUE(socket.second->open());
        },
        [this] { return m_peer->connected(localPin); });
    script.step(
        "setupRestoreFromEmail",
        [this] {
            m_ui.receive("ui-1",
                         "{\"setupRestoreFromEmail\":{\"migrationMessage\":\"moving\",\"address\":"
                         "\"Ann@Example.com\",\"subject\":\"Restore\",\"body\":\"Code:\"}}");
        },
        [&] { return sentActions().size() == 2 && m_listener && m_link->outstandingRequests().empty(); });
    // The listener goes once it handed over the token: what it was told is kept here.
    std::vector<std::string> expectedIds;
    script.step(
        "token",
        [&] {
            expectedIds = m_listener->expected;
            m_listener->callback("T0K3N");
        },
        [&] { return sentActions().size() == 3; });
    ASSERT_EQ("", script.run(m_loop, 30000));

    auto const requests = m_peer->journal().orvIm(im::EmailAuthenticationRequest::st_typeCode);
    std::vector<im::EmailAuthenticationAction::type> const expected{
        im::EmailAuthenticationAction::CheckPresence, im::EmailAuthenticationAction::RequestAuthenticationEmail,
        im::EmailAuthenticationAction::VerifyToken};
    EXPECT_EQ(expected, sentActions());
    char const* position = requests[1].orvIm->body.data();
    im::EmailAuthenticationRequest const mail(position, position + requests[1].orvIm->body.size());
    ASSERT_EQ(1u, expectedIds.size());
    EXPECT_EQ("Code:\n\n" + expectedIds[0] + "\n", *mail.emailBody());
    position = requests[2].orvIm->body.data();
    im::EmailAuthenticationRequest const verify(position, position + requests[2].orvIm->body.size());
    EXPECT_EQ("T0K3N", *verify.encryptedAuthToken());
    std::string address;
    ASSERT_TRUE(crypto::decryptPinData(keyNegoServer().keysOf(localPin)->encryptionKey, verify.encryptedEmailAddress(),
                                       address, true));
    EXPECT_EQ("ann@example.com", address);
}

// --- Contact-list synchronisation over a real zeld and the test server ---

// The registration fixture with a UI service over the store, which publishes applied lists.
class ServerLinkContactListProcessTest : public ServerLinkRegistrationTest {
protected:
    void SetUp() override {
        ServerLinkRegistrationTest::SetUp();
        m_storeUi = std::make_unique<core::UiVazozizur>(database(), *m_profile,
                                                        [this](std::string const& text, std::string const& clientId) {
                                                            m_ui_sent.push_back(clientId + "|" + text);
                                                        });
        buildZeldLink(*m_storeUi);
    }
    void TearDown() override {
        ServerLinkRegistrationTest::TearDown();
        m_storeUi.reset();
    }

    // The store lets go of its file for the sqlite3 tool while it reads.
    std::string tool(std::string const& sql) {
        pragma("normal");
        number("select count(*) from Profile");
        std::string const command = "sqlite3 '" + m_path + "' '" + sql + "' 2>&1";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
        std::string out;
        char buffer[256];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
        pragma("exclusive");
        return out;
    }
    void pragma(std::string const& mode) {
        orv::db::Statement statement(database().m_database, "pragma locking_mode = " + mode);
        orv::db::Executor executor(statement);
        executor.nextRow();
    }
    void deliver(im::MessageTle const& message) {
        ASSERT_FALSE(
            m_peer->deliver(localPin, qmt::ContentType::OrvIm, pav::testing::server::canned::frameOf(message)).empty());
    }
    std::size_t requestsOf(im::ContactListUpdateRequestType::type type) {
        std::size_t count = 0;
        for (auto const& entry : m_peer->journal().orvIm(im::ContactListUpdateRequest::st_typeCode)) {
            char const* position = entry.orvIm->body.data();
            im::ContactListUpdateRequest const request(position, position + entry.orvIm->body.size());
            if (request.requestType() == type) ++count;
        }
        return count;
    }

    std::unique_ptr<core::UiVazozizur> m_storeUi;
};

using Entries = std::vector<std::unique_ptr<im::Contact>>;
std::vector<std::unique_ptr<im::Category>> listOf(
    std::vector<std::pair<std::uint32_t, std::vector<std::pair<char const*, std::int64_t>>>> const& categories) {
    std::vector<std::unique_ptr<im::Category>> list;
    for (auto const& category : categories) {
        Entries contacts;
        for (auto const& contact : category.second)
            contacts.push_back(std::make_unique<im::Contact>(contact.first, std::string("N") + contact.first,
                                                             boost::none, boost::none, contact.second));
        list.push_back(std::make_unique<im::Category>(
            category.first, category.first == 1 ? "Contacts" : "Work",
            category.first == 1 ? im::CategoryType::Default : im::CategoryType::Work, std::move(contacts)));
    }
    return list;
}

TEST_F(ServerLinkContactListProcessTest, restoreDeltasAndLogsFromTheServer) {
    namespace canned = pav::testing::server::canned;
    using Type = im::ContactListUpdateRequestType;
    canned::contactListChanges(*m_peer);
    auto const restoreParts = [](std::size_t part) {
        if (part == 0) return listOf({{1, {{"0000b0b0", 4242}}}});
        if (part == 1) return listOf({{6, {{"0000c0c0", 4343}}}});
        return listOf({{6, {{"0000d0d0", 4444}}}});
    };
    canned::contactList(*m_peer, 20, 3, restoreParts);
    // Part 1 comes twice: the copy first, then the server's own.
    m_peer->setSendHook([this, restoreParts](pav::testing::server::Entry const& entry) {
        if (!entry.orvIm || entry.orvIm->messageType != im::ContactListUpdateRequest::st_typeCode) return false;
        char const* position = entry.orvIm->body.data();
        im::ContactListUpdateRequest const request(position, position + entry.orvIm->body.size());
        if (request.requestType() == Type::GetContactList && requestsOf(Type::GetContactList) == 1)
            deliver(im::ContactListUpdate(restoreParts(0), request.requestId(), boost::none, boost::none, 1, false, 20,
                                          boost::none, Type::GetContactList, 3));
        return false;
    });
    std::uint32_t version = 0;
    auto const at = [this](std::uint32_t wanted) {
        return [this, wanted] { return m_profile->contactListVersion == wanted; };
    };
    pav::testing::Script script;
    script.step(
        "open",
        [this] {
            for (auto& socket : m_sockets) ASSERT_TRUE(socket.second->open());
        },
        [this] { return m_peer->connected(localPin); });
    script.step(
        "setupSkip", [this] { m_storeUi->receive("ui-1", "{\"setupSkip\":null}"); },
        [this] { return m_profile->setupState() == data::SetupState::Success; });
    script.step(
        "restore",
        [this] {
            ASSERT_TRUE(data::ContactListRequest::addRestore(database()));
            m_link->processContactListRequests();
        },
        at(20));
    // v+1 is applied.
    script.step(
        "delta v+1",
        [&] {
            version = m_profile->contactListVersion;
            deliver(im::ContactListUpdate(listOf({{1, {{"0000e0e0", 4545}}}}), 1, boost::none, boost::none, boost::none,
                                          true, version + 1, im::ActionId::Add, Type::DeltaUpdate, boost::none,
                                          boost::none, im::ResultCode::Ok));
        },
        at(21));
    // v is not applied: the whole list is asked for again.
    script.step(
        "delta v",
        [&] {
            canned::contactList(*m_peer, 21, 1, [](std::size_t) {
                return listOf(
                    {{1, {{"0000b0b0", 4242}, {"0000e0e0", 4545}}}, {6, {{"0000c0c0", 4343}, {"0000d0d0", 4444}}}});
            });
            deliver(im::ContactListUpdate(listOf({{1, {{"0000f0f0", 4646}}}}), 1, boost::none, boost::none, boost::none,
                                          true, 21, im::ActionId::Add, Type::DeltaUpdate, boost::none, boost::none,
                                          im::ResultCode::Ok));
        },
        [this] {
            return requestsOf(Type::GetContactList) == 2 && !contactListRequestOpen(*m_link) &&
                   data::ContactListRequest::isEmpty(database());
        });
    // v+2: the log of what was missed.
    script.step(
        "delta v+2",
        [&] {
            canned::contactList(*m_peer, 23, 1, [](std::size_t) { return listOf({{6, {{"00000a0a", 4747}}}}); });
            deliver(im::ContactListUpdate(listOf({{1, {{"00000b0b", 4848}}}}), 1, boost::none, boost::none, boost::none,
                                          true, 23, im::ActionId::Add, Type::DeltaUpdate, boost::none, boost::none,
                                          im::ResultCode::Ok));
        },
        at(23));
    // A change of the device meets another version on the server: the log up to that one.
    script.step(
        "version mismatch",
        [this] {
            m_peer->respond(im::ContactListUpdate::st_typeCode, [](pav::testing::server::Entry const& entry) {
                char const* position = entry.orvIm->body.data();
                im::ContactListUpdate const change(position, position + entry.orvIm->body.size());
                return std::vector<std::string>{canned::frameOf(im::ContactListUpdateResponse(
                    im::ResultCode::ContactListVersionMismatch, 25, {}, change.requestId()))};
            });
            canned::contactList(*m_peer, 25, 1, [](std::size_t) { return listOf({{6, {{"00000c0c", 4949}}}}); });
            exec("insert into Categories (CategoryId, Name, IsDefault) values (9, 'Friends', 0)");
            data::ContactListRequest::addForCategory(database(), 9, data::ContactListRequest::Type::Add);
            m_link->processContactListRequests();
        },
        at(25));
    ASSERT_EQ("", script.run(m_loop, 30000));

    EXPECT_TRUE(logged("Received ContactListUpdate with duplicate serialId=1; ignoring"));
    // One for the missed delta, one for the mismatch.
    EXPECT_EQ(2u, requestsOf(Type::GetTransactionLog));
    EXPECT_EQ("25\n", tool("select ContactListVersion from Profile"));
    // Not 0000f0f0 (the stale delta) nor 00000b0b (the delta that showed a gap): they came as no list.
    EXPECT_EQ("00000a0a|4747|6\n00000c0c|4949|6\n0000b0b0|4242|1\n0000c0c0|4343|6\n0000d0d0|4444|6\n0000e0e0|4545|1\n",
              tool("select P.Pin, U.RegIdIdent, C.CategoryId from Contacts C join Users U on C.UserId = U.UserId "
                   "join UserPins P on P.UserId = U.UserId order by 1"));
    EXPECT_EQ("1|Contacts|1\n6|Work|0\n9|Friends|0\n",
              tool("select CategoryId, Name, IsDefault from Categories order by 1"));
    EXPECT_EQ("6\n", tool("select count(*) from Users where UserId != 0"));
    EXPECT_EQ("0\n", tool("select count(*) from UserPins where Pin in (\"0000f0f0\", \"00000b0b\")"));
    EXPECT_EQ("", tool("select * from ContactListRequests"));
    EXPECT_FALSE(uiWith("\"listAdd\":{\"type\":\"contact\"").empty());
    EXPECT_TRUE(setupErrors().empty());
}

}  // namespace
}  // namespace pav::test
