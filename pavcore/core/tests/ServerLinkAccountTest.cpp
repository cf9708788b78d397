// The account traffic of the server link over a real zeld and server peer: the profile upload and
// download, contacts' service requests, the server's block commands with the platform
// notifications, and the device switch on the new, the old and a contact's device.
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/qmt/ContentType.h"
#include "pavcore/core/tests/QmtVazozizurTestPeer.h"
#include "pavcore/core/tests/ServerLinkFixture.h"
#include "platform/wmio/peer.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "protocol/orv_im/ChangeInfoBlob.h"
#include "protocol/orv_im/ContactKeyExchange.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/DeviceSwitch.h"
#include "protocol/orv_im/DeviceSwitchConfirm.h"
#include "protocol/orv_im/DeviceSwitchConfirmResponse.h"
#include "protocol/orv_im/DeviceSwitchResponse.h"
#include "protocol/orv_im/DeviceSwitched.h"
#include "protocol/orv_im/FileTransferBlob.h"
#include "protocol/orv_im/PlatformControlMultiRequest.h"
#include "protocol/orv_im/PlatformControlMultiResponse.h"
#include "protocol/orv_im/PlatformControlRequest.h"
#include "protocol/orv_im/PlatformControlResponse.h"
#include "protocol/orv_im/PlatformNotification.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/PluginInfoCommand.h"
#include "protocol/orv_im/PluginInfoCommandResponse.h"
#include "protocol/orv_im/PluginState.h"
#include "protocol/orv_im/Serializer.h"
#include "protocol/orv_im/ServiceRequest.h"
#include "protocol/orv_im/UserProfile.h"
#include "protocol/orv_im/UserProfileRequest.h"
#include "protocol/orv_im/UserProfileResponse.h"
#include "protocol/qmt/wmio/Socket.h"
#include "runtime/log/SlogHelper.h"
#include "testing/LoopRunner.h"
#include "testing/server/ServerPeer.h"

#include <gtest/gtest.h>

#include <boost/optional/optional_io.hpp>

#include <openssl/evp.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace pav::test {
namespace {

namespace im = orv::orv_im;
using orv::qmt::wmio::Socket;
using pav::testing::server::ServerPeer;

std::string const contactPin = "0000c0c0";
long long const ownRegId = 4242;

std::string frameOf(im::MessageTle const& message) {
    std::string frame;
    im::Serializer(0, boost::none).serialize(message, frame, false);
    return frame;
}

std::uint8_t typeOf(SentDatagram const& sent) {
    im::Deserializer const frame(sent.frame.data(), sent.frame.data() + sent.frame.size());
    return static_cast<std::uint8_t>(*frame.payloadBegin());
}

template <typename T>
T decode(SentDatagram const& sent) {
    im::Deserializer const frame(sent.frame.data(), sent.frame.data() + sent.frame.size());
    char const* position = frame.payloadBegin();
    return T(position, frame.payloadEnd());
}

class ServerLinkAccountTest : public ServerLinkFixture {
protected:
    void SetUp() override {
        ServerLinkFixture::SetUp();
        exec("update Users set RegIdIdent = " + std::to_string(ownRegId) + " where UserId = 0");
        exec("update Profile set EncryptedRegistrationKey = 'regkey', RegistrationPassword = 'pw-1'");
        rebuild();
        m_peer = std::make_unique<ServerPeer>(m_loop);
        ::setenv(zel::wmio::peer::pinEnvironmentName, localPin, 1);
        m_zeld = std::make_unique<pav::testing::ZeldProcess>();
        ::unsetenv(zel::wmio::peer::pinEnvironmentName);
        m_zeld->use();
        m_socket = std::make_unique<Socket>(
            m_loop, qmt::ContentType::OrvIm,
            [this](orv::qmt::MessageIn const& m) { return m_link->receive(m, qmt::ContentType::OrvIm); },
            Socket::Config());
    }
    void TearDown() override {
        m_socket.reset();
        m_zeld.reset();
        m_peer.reset();
        m_link.reset();
        m_storeUi.reset();
        ServerLinkFixture::TearDown();
    }

    // Profile and link again, with a wipe the test observes.
    void rebuild() {
        m_link.reset();
        m_ids.reset();
        m_storeUi.reset();
        m_profile = std::make_unique<data::Profile>(
            database(), orv::pin::Pin(localPin), serverGuid, "", "java-1", m_bundleVersion,
            [](std::string const&) { return true; }, [this](int code) { m_wipes.push_back(code); },
            std::vector<std::string>{}, [] {}, [](data::Profile const&) {});
        // Negotiated already: the setup driver goes on to the account steps.
        m_profile->keyNegoEncryptionKey = std::string(32, 'k');
        m_ids = std::make_unique<data::IdGenerator>(database());
        // A UI over the store: the profile picture and the recent updates are stored through it.
        m_storeUi = std::make_unique<core::UiVazozizur>(database(), *m_profile,
                                                        [this](std::string const& text, std::string const& clientId) {
                                                            m_ui_sent.push_back(clientId + "|" + text);
                                                        });
        m_linkUi = m_storeUi.get();
        makeLink();
    }

    // Datagrams through zeld from the peer (the server unless a PIN is given), each answered
    // before its check runs; all in one run of the loop, as stopping it forgets its watches.
    void throughPeer(std::vector<std::pair<std::string, std::string>> const& datagrams,
                     std::vector<std::function<void()>> const& checks) {
        pav::testing::Script script;
        script.step(
            "open", [this] { ASSERT_TRUE(m_socket->open()); }, [this] { return m_peer->connected(localPin); });
        auto const ref = std::make_shared<std::string>();
        for (std::size_t i = 0; i < datagrams.size(); ++i) {
            auto const datagram = datagrams[i];
            script.step(
                "deliver",
                [this, ref, datagram] {
                    *ref = m_peer->deliver(localPin, qmt::ContentType::OrvIm, datagram.second, datagram.first);
                    EXPECT_NE("", *ref);
                },
                [this, ref] { return !m_peer->answerTo(*ref).empty(); });
            script.step("check", [this, ref, check = checks.at(i)] {
                EXPECT_EQ("delivered", m_peer->answerTo(*ref));
                check();
            });
        }
        ASSERT_EQ("", script.run(m_loop, 30000));
    }
    // One datagram handed to the link as the transport hands it.
    void deliver(std::string const& from, std::string const& frame) {
        orv::qmt::MessageIn in;
        in.data = frame.data();
        in.size = static_cast<std::uint32_t>(frame.size());
        in.from.addr = from;
        EXPECT_EQ(orv::qmt::ReceiveResult::Delivered, m_link->receive(in, qmt::ContentType::OrvIm));
    }
    void fromServer(im::MessageTle const& message) { deliver("srv", frameOf(message)); }
    void fromPin(std::string const& pin, im::MessageTle const& message) { deliver(pin, frameOf(message)); }
    void markUnsynced() {
        data::Profile::Update update;
        update.displayNameSynced = false;
        update.personalMessageSynced = false;
        update.registrationPasswordSynced = false;
        ASSERT_TRUE(m_profile->save(update));
    }

    // Two registered applications named after their dnames: Game (pcid 77) and Chat (78), whose ppid
    // is given as an SQL text.
    void addGameAndChat(std::string const& chatPpid = "'cHBpZA=='") {
        exec(
            "insert into Apps (Pcid, Name, Vendor, BazaarlyId, IconHash, IsDownloadInvitationIgnored) values "
            "(77, 'Game', 'V', null, null, 0), (78, 'Chat', 'W', null, null, 0)");
        exec(
            "insert into ProfileApps (AppId, AppVersion, Uuid, AppInstanceId, PackageId, PlatformAccessExpiry, "
            "PavServerRegStatus, Ppid, Handle, Gid, Dname, AppBoxVersion, LastAppBoxItemExternalId, "
            "IsOrvInternalApp, ApiType, Read) select AppId, '1.0', 'uuid', 7, 'pkg', null, 0, case Pcid when 77 "
            "then 'cHBpZA==' else " +
            chatPpid + " end, 'handle', 100 + Pcid, Name, null, 0, 0, null, 0 from Apps");
    }

    long long addContactUser(std::string const& regId, char const* pin, int clientVersion = 517) {
        long long const user = addUser(regId, {pin});
        exec("update Users set ClientVersion = " + std::to_string(clientVersion) +
             " where UserId = " + std::to_string(user));
        addContact(user);
        return user;
    }
    bool uiHas(std::string const& piece) const {
        for (auto const& text : m_ui_sent)
            if (text.find(piece) != std::string::npos) return true;
        return false;
    }
    std::vector<int> sentTypes() const {
        std::vector<int> types;
        for (auto const& sent : m_sent) types.push_back(typeOf(sent));
        return types;
    }

    std::uint64_t m_bundleVersion = 0x0001000200030004;
    std::vector<int> m_wipes;
    std::unique_ptr<core::UiVazozizur> m_storeUi;
    std::unique_ptr<ServerPeer> m_peer;
    std::unique_ptr<pav::testing::ZeldProcess> m_zeld;
    std::unique_ptr<Socket> m_socket;
    zel::slog::SlogCapture m_log;
};

// ---- Profile upload and download

TEST_F(ServerLinkAccountTest, uploadSendsTheFieldsNotYetSynced) {
    struct Case {
        bool name, message, password;
        std::uint32_t fields;
    } const cases[] = {
        {true, true, true, 0},  {false, true, true, 1},   {true, false, true, 2},
        {true, true, false, 4}, {false, false, false, 7},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.fields);
        m_profile->displayName = "Ann";
        m_profile->personalMessage = "hi";
        m_profile->displayNameSynced = c.name;
        m_profile->personalMessageSynced = c.message;
        m_profile->registrationPasswordSynced = c.password;
        m_sent.clear();
        m_link->clearOutstandingRequests(true);
        pav::core::QmtVazozizurTestPeer(*m_link).sendUserProfileUpdateRequest();
        if (c.fields == 0) {
            EXPECT_TRUE(m_sent.empty());
            continue;
        }
        ASSERT_EQ(1u, m_sent.size());
        auto const request = decode<im::UserProfileRequest>(m_sent[0]);
        EXPECT_EQ(c.fields, request.fields());
        EXPECT_EQ(im::ActionId::Update, request.action());
        EXPECT_EQ(5u, request.clientCapabilities());
        EXPECT_EQ(ownRegId, static_cast<long long>(request.registrationId()));
        EXPECT_EQ("regkey", request.encryptedRegistrationKey());
        ASSERT_TRUE(request.profile());
        EXPECT_EQ(bool(c.fields & 1), bool(request.profile()->displayName()));
        EXPECT_EQ(bool(c.fields & 2), bool(request.profile()->personalMessage()));
        EXPECT_EQ(bool(c.fields & 4), bool(request.profile()->registrationPassword()));
        if (c.fields & 4) {
            EXPECT_EQ("pw-1", *request.profile()->registrationPassword());
        }
    }
}

TEST_F(ServerLinkAccountTest, updateAnswerMarksOnlyTheConfirmedFieldsSynced) {
    markUnsynced();
    pav::core::QmtVazozizurTestPeer(*m_link).sendUserProfileUpdateRequest();
    ASSERT_EQ(1u, m_sent.size());
    auto const request = decode<im::UserProfileRequest>(m_sent[0]);
    EXPECT_EQ(7u, request.fields());
    // The answer lacks bit 2: the personal message goes up again.
    fromServer(im::UserProfileResponse(im::ResultCode::Ok, 5, im::ActionId::Update, request.requestId()));
    EXPECT_TRUE(m_profile->displayNameSynced);
    EXPECT_FALSE(m_profile->personalMessageSynced);
    EXPECT_TRUE(m_profile->registrationPasswordSynced);
    EXPECT_EQ("1|0|1", text("select IsDisplayNameSynced || '|' || IsPersonalMessageSynced || '|' || "
                            "IsRegistrationPasswordSynced from Profile"));
    m_sent.clear();
    pav::core::QmtVazozizurTestPeer(*m_link).sendUserProfileUpdateRequest();
    ASSERT_EQ(1u, m_sent.size());
    EXPECT_EQ(2u, decode<im::UserProfileRequest>(m_sent[0]).fields());
}

// The UI names the user as the set-up ends, before the registration's answer: the change waits,
// unsynced, for the registration, and is no failure.
TEST_F(ServerLinkAccountTest, aProfileChangedBeforeTheRegistrationWaitsForIt) {
    exec("update Users set RegIdIdent = null where UserId = 0");
    rebuild();
    markUnsynced();
    m_log.clear();
    m_link->sendUserProfileUpdateRequest();
    EXPECT_TRUE(m_sent.empty());
    for (auto const& record : m_log.records()) EXPECT_GT(record.severity, 3) << record.text;
    EXPECT_FALSE(m_profile->displayNameSynced);

    exec("update Users set RegIdIdent = " + std::to_string(ownRegId) + " where UserId = 0");
    rebuild();
    m_link->sendUserProfileUpdateRequest();
    ASSERT_EQ(1u, m_sent.size());
    EXPECT_EQ(7u, decode<im::UserProfileRequest>(m_sent[0]).fields());
}

TEST_F(ServerLinkAccountTest, downloadTakesTheServersProfile) {
    m_profile->userInitiatedSetup = true;
    EXPECT_EQ(boost::none, pav::core::QmtVazozizurTestPeer(*m_link).sendUserProfileGetRequest());
    ASSERT_EQ(1u, m_sent.size());
    auto const request = decode<im::UserProfileRequest>(m_sent[0]);
    EXPECT_EQ(15u, request.fields());
    EXPECT_EQ(im::ActionId::Get, request.action());
    EXPECT_FALSE(request.profile());

    auto profile = std::make_unique<im::UserProfile>(std::string("Bea"), std::string("away"), std::string("pw-2"),
                                                     std::string("image/png"), std::string("PNG"),
                                                     std::string("hash-1"), im::DisplayImageFlag::Avatar);
    m_ui_sent.clear();
    fromServer(
        im::UserProfileResponse(im::ResultCode::Ok, 15, im::ActionId::Get, request.requestId(), std::move(profile)));
    EXPECT_TRUE(m_profile->isProfileSetup);
    EXPECT_EQ("Bea", m_profile->displayName);
    EXPECT_EQ("away", m_profile->personalMessage);
    EXPECT_EQ("pw-2", m_profile->registrationPassword);
    EXPECT_EQ(m_now, m_profile->personalMessageTimestamp);
    EXPECT_EQ("hash-1", m_profile->avatarHash);
    EXPECT_TRUE(uiHas("{\"listChange\":{\"type\":\"global\""));
    EXPECT_TRUE(uiHas("{\"listChange\":{\"type\":\"user\""));
}

TEST_F(ServerLinkAccountTest, downloadWithoutNamesOrPictureFlagChangesNoList) {
    m_profile->userInitiatedSetup = true;
    pav::core::QmtVazozizurTestPeer(*m_link).sendUserProfileGetRequest();
    auto const request = decode<im::UserProfileRequest>(m_sent[0]);
    // A picture without the Avatar flag is not taken.
    auto profile =
        std::make_unique<im::UserProfile>(boost::none, boost::none, boost::none, std::string("image/png"),
                                          std::string("PNG"), std::string("hash-1"), im::DisplayImageFlag::None);
    m_ui_sent.clear();
    fromServer(
        im::UserProfileResponse(im::ResultCode::Ok, 15, im::ActionId::Get, request.requestId(), std::move(profile)));
    EXPECT_TRUE(m_profile->isProfileSetup);
    EXPECT_EQ("", m_profile->avatarHash);
    EXPECT_FALSE(uiHas("\"type\":\"user\""));
    EXPECT_FALSE(uiHas("{\"listChange\":{\"type\":\"global\",\"elements\":[{\"displayName\""));
}

TEST_F(ServerLinkAccountTest, failedProfileAnswerReportsATemporaryError) {
    m_profile->userInitiatedSetup = true;
    pav::core::QmtVazozizurTestPeer(*m_link).sendUserProfileGetRequest();
    auto const request = decode<im::UserProfileRequest>(m_sent[0]);
    fromServer(im::UserProfileResponse(im::ResultCode::ServerBusy, 15, im::ActionId::Get, request.requestId()));
    EXPECT_FALSE(m_profile->isProfileSetup);
    EXPECT_TRUE(uiHas("\"setupError\":{\"error\":\"TemporaryServerError\"}"));
    EXPECT_TRUE(m_log.contains("Received UserProfileResponse Get failure resultCode=ServerBusy"));
}

TEST_F(ServerLinkAccountTest, setupSendsTheDownloadWhileTheProfileIsNotSetUp) {
    m_profile->keyNegoEncryptionKey = std::string(32, 'k');
    m_profile->userInitiatedSetup = true;
    m_profile->contactListVersion = 1;
    m_link->checkSetupState();
    ASSERT_FALSE(m_sent.empty());
    EXPECT_EQ(im::ActionId::Get, decode<im::UserProfileRequest>(m_sent[0]).action());
    // Once set up, the upload follows instead.
    m_profile->isProfileSetup = true;
    markUnsynced();
    // Download and upload share their message type: the answered download is no longer outstanding.
    m_link->clearOutstandingRequests(true);
    m_sent.clear();
    m_link->checkSetupState();
    std::vector<std::uint32_t> actions;
    for (auto const& sent : m_sent)
        if (typeOf(sent) == im::UserProfileRequest::st_typeCode)
            actions.push_back(decode<im::UserProfileRequest>(sent).action());
    EXPECT_EQ((std::vector<std::uint32_t>{im::ActionId::Update}), actions);
}

// ---- Service requests from contacts

TEST_F(ServerLinkAccountTest, serviceRequestsAnsweredPerCode) {
    addContactUser("11", contactPin.c_str());
    m_profile->personalMessage = "at work";
    m_profile->displayName = "Ann";
    m_profile->status = "Busy";
    m_profile->isBusy = true;

    fromPin(contactPin, im::ServiceRequest(im::ServiceRequestCode::PresenceRequest));
    EXPECT_EQ((std::vector<int>{im::NotificationDataBlob::st_typeCode, im::ChangeInfoBlob::st_typeCode}), sentTypes());
    ASSERT_EQ(2u, m_sent.size());
    EXPECT_EQ((std::vector<std::string>{contactPin}), m_sent[0].out.pins);
    auto const presence = decode<im::NotificationDataBlob>(m_sent[0]);
    EXPECT_EQ("at work", presence.personalMessage().value_or("-"));
    EXPECT_EQ(im::NotificationType::Programmatic, presence.notifType().value_or(im::NotificationType::User));
    EXPECT_FALSE(presence.TZ());
    EXPECT_EQ("Ann", decode<im::ChangeInfoBlob>(m_sent[1]).displayName().value_or("-"));

    // Without a name of the user's (the profile holds the PIN then) none is sent: the contact keeps
    // the one it has instead of the PIN.
    for (std::string const& none : {m_profile->pin.text(), std::string()}) {
        m_sent.clear();
        m_profile->displayName = none;
        fromPin(contactPin, im::ServiceRequest(im::ServiceRequestCode::PresenceRequest));
        ASSERT_EQ(2u, m_sent.size());
        EXPECT_FALSE(decode<im::ChangeInfoBlob>(m_sent[1]).displayName()) << none;
    }

    // The registration password never goes to a contact.
    m_sent.clear();
    fromPin(contactPin, im::ServiceRequest(im::ServiceRequestCode::PasswordRequest));
    EXPECT_TRUE(m_sent.empty());
    EXPECT_TRUE(m_log.contains("Received ServiceRequest requestCode=PasswordRequest from"));
    EXPECT_FALSE(m_log.contains("pw-1"));

    fromPin(contactPin, im::ServiceRequest(static_cast<im::ServiceRequestCode::type>(9)));
    EXPECT_TRUE(m_sent.empty());
    EXPECT_TRUE(m_log.contains("; requestCode=*unknown* [code=9] not supported"));

    // Nothing for a PIN that is no contact.
    fromPin("0000d0d0", im::ServiceRequest(im::ServiceRequestCode::PresenceRequest));
    EXPECT_TRUE(m_sent.empty());
}

// ---- Application control

TEST_F(ServerLinkAccountTest, platformControlRequestBlocksAfterItsAnswer) {
    struct Case {
        long long pcid, appInstId;
        std::uint32_t command;
        bool blockedBefore;
        im::PluginResultCode::type result;
        bool blockedAfter;
    } const cases[] = {
        {1, 0, 1, false, im::PluginResultCode::Ok, true},
        {1, 0, 2, true, im::PluginResultCode::Ok, false},
        {0, static_cast<long long>(0x0001000200030004), 1, false, im::PluginResultCode::Ok, true},
        {0, 5, 1, false, im::PluginResultCode::PluginNotFound, false},
        {42, 0, 1, false, im::PluginResultCode::PluginNotFound, false},
        {1, 0, 7, false, im::PluginResultCode::InvalidParameter, false},
    };
    // Through the server peer: each command, then its answer and the block state checked.
    std::vector<std::pair<std::string, std::string>> datagrams;
    std::vector<std::function<void()>> checks;
    std::uint32_t requestId = 100;
    for (Case const& c : cases) {
        ++requestId;
        datagrams.emplace_back(
            "srv", frameOf(im::PlatformControlRequest(requestId, std::make_unique<im::PluginInfo>(c.pcid, c.appInstId),
                                                      static_cast<im::ControlRequestCommand::type>(c.command))));
        checks.push_back([this, c, requestId] {
            SCOPED_TRACE(std::to_string(c.pcid) + "/" + std::to_string(c.command));
            // The answer left the device: the transport got it.
            ASSERT_EQ(1u, m_sent.size());
            auto const response = decode<im::PlatformControlResponse>(m_sent[0]);
            EXPECT_EQ(requestId, response.requestId());
            EXPECT_EQ(c.result, response.resultCode());
            EXPECT_EQ(c.blockedAfter, m_profile->isBlocked);
            EXPECT_EQ(c.blockedAfter ? "1" : "0", text("select IsBlocked from Profile"));
            // The next case's starting state.
            m_sent.clear();
        });
    }
    // Each case starts from the state the one before it left: set it in the check before.
    for (std::size_t i = 0; i + 1 < checks.size(); ++i) {
        bool const next = cases[i + 1].blockedBefore;
        checks[i] = [this, check = checks[i], next] {
            check();
            m_profile->setBlockFlag(next);
        };
    }
    throughPeer(datagrams, checks);
    // Blocked: every later send fails.
    m_profile->setBlockFlag(true);
    m_sent.clear();
    m_link->sendServiceRequest(im::ServiceRequestCode::PresenceRequest, nullptr, {});
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(ServerLinkAccountTest, platformControlFromAContactIsIgnored) {
    addContactUser("11", contactPin.c_str());
    fromPin(contactPin,
            im::PlatformControlRequest(1, std::make_unique<im::PluginInfo>(1, 0), im::ControlRequestCommand::Block));
    EXPECT_TRUE(m_sent.empty());
    EXPECT_FALSE(m_profile->isBlocked);
}

TEST_F(ServerLinkAccountTest, platformControlMultiRequestAnswersEachCommandInOrder) {
    exec(
        "insert into Apps (Pcid, Name, Vendor, BazaarlyId, IconHash, IsDownloadInvitationIgnored) "
        "values (77, 'Game', 'V', null, null, 0)");
    exec(
        "insert into ProfileApps (AppId, AppVersion, Uuid, AppInstanceId, PackageId, PlatformAccessExpiry, "
        "PavServerRegStatus, Ppid, Handle, Gid, Dname, AppBoxVersion, LastAppBoxItemExternalId, IsOrvInternalApp, "
        "ApiType, Read) select AppId, '1.0', 'uuid', 7, 'pkg', null, 0, 'cHBpZA==', 'handle', 100, 'game', null, 0, "
        "0, null, 0 from Apps where Pcid = 77");
    std::vector<std::unique_ptr<im::PluginInfoCommand>> commands;
    commands.push_back(std::make_unique<im::PluginInfoCommand>(1, 1, 0, im::ControlRequestCommand::Block));
    commands.push_back(std::make_unique<im::PluginInfoCommand>(2, 77, 7, im::ControlRequestCommand::Block));
    commands.push_back(std::make_unique<im::PluginInfoCommand>(3, 99, 7, im::ControlRequestCommand::Block));
    commands.push_back(std::make_unique<im::PluginInfoCommand>(4, 1, 0));
    fromServer(im::PlatformControlMultiRequest(55, std::move(commands)));
    ASSERT_EQ(1u, m_sent.size());
    auto const response = decode<im::PlatformControlMultiResponse>(m_sent[0]);
    EXPECT_EQ(55u, response.packetId());
    std::vector<std::string> results;
    for (auto const& r : response.pluginResponse())
        results.push_back(std::to_string(r->requestId()) + ":" + std::to_string(r->pcid()) + ":" +
                          std::to_string(r->resultCode()));
    EXPECT_EQ((std::vector<std::string>{"1:1:0", "2:77:0", "3:99:1", "4:1:2"}), results);
    EXPECT_TRUE(m_profile->isBlocked);

    // Unblock: stored before the answer, which therefore leaves.
    m_sent.clear();
    std::vector<std::unique_ptr<im::PluginInfoCommand>> unblock;
    unblock.push_back(std::make_unique<im::PluginInfoCommand>(5, 1, 0, im::ControlRequestCommand::Unblock));
    fromServer(im::PlatformControlMultiRequest(56, std::move(unblock)));
    ASSERT_EQ(1u, m_sent.size());
    EXPECT_FALSE(m_profile->isBlocked);
}

TEST_F(ServerLinkAccountTest, platformNotificationsListTheRegisteredApplications) {
    long long const user = addContactUser("11", contactPin.c_str());
    // The second application's ppid is no base64: it is left out.
    addGameAndChat("'%%%'");
    m_profile->wmidEcoId = "eco";
    data::User const contact(database(), user);
    for (std::uint32_t flags : {0u, 1u}) {
        m_sent.clear();
        m_link->sendProfileApps(contact.address(), flags);
        ASSERT_EQ(1u, m_sent.size());
        auto const notification = decode<im::PlatformNotification>(m_sent[0]);
        EXPECT_EQ(flags | 2u, notification.platformState());
        EXPECT_EQ("eco", notification.wmidEcoId().value_or("-"));
        ASSERT_EQ(1u, notification.pluginState().size());
        auto const& state = *notification.pluginState()[0];
        EXPECT_EQ(1u, state.state());
        EXPECT_EQ(77u, state.pluginInfo()->pcid());
        EXPECT_EQ("ppid", state.pluginInfo()->ppid().value_or("-"));
        EXPECT_EQ("Game", state.pluginInfo()->appName().value_or("-"));
    }
    EXPECT_TRUE(m_log.contains("Unable to decode ppid for app with pcid=78; omitting from PlatformNotification"));

    // Removed applications are listed with state 0.
    data::ProfileApp::List apps;
    ASSERT_TRUE(data::ProfileApp::loadAll(
        database(), [](std::string const&) { return true; }, apps));
    m_sent.clear();
    m_link->sendPlatformNotification(apps, {contact.address()}, 0, boost::none, true);
    ASSERT_EQ(1u, m_sent.size());
    auto const removed = decode<im::PlatformNotification>(m_sent[0]);
    for (auto const& state : removed.pluginState()) EXPECT_EQ(0u, state->state());
}

TEST_F(ServerLinkAccountTest, applicationsThatMayNotConnectAreLeftOutOfNotifications) {
    long long const user = addContactUser("11", contactPin.c_str());
    addGameAndChat();
    m_barredApps = {"Chat"};
    data::Contact const contact(database(), user);
    std::function<void()> const sends[] = {
        [&] { m_link->sendProfileApps(contact.user().address(), 0); },
        [&] { m_link->sendPlatformNotificationToNewContacts({&contact}); },
    };
    for (auto const& send : sends) {
        m_sent.clear();
        send();
        ASSERT_FALSE(m_sent.empty());
        ASSERT_EQ(im::PlatformNotification::st_typeCode, typeOf(m_sent.back()));
        auto const notification = decode<im::PlatformNotification>(m_sent.back());
        ASSERT_EQ(1u, notification.pluginState().size());
        EXPECT_EQ(77u, notification.pluginState()[0]->pluginInfo()->pcid());
    }
}

TEST_F(ServerLinkAccountTest, theTrafficTraceShowsFileDataByItsLengthAlone) {
    long long const user = addContactUser("11", contactPin.c_str());
    orv::log::detail::setThreshold(7);
    std::string const data(300, 'm');
    im::FileTransferBlob const blob("application/pdf", 300, 4, 0, im::FileTransferType::Datagram, std::string("a.pdf"),
                                    data);
    fromPin(contactPin, blob);
    m_link->sendToContacts(blob, {data::User(database(), user).address()}, false, true, core::QmtVazozizur::Dequeue());
    ASSERT_FALSE(m_sent.empty());
    int traced = 0;
    for (auto const& text : m_log.texts()) {
        if (text.find("FileTransferBlob {") == std::string::npos) continue;
        ++traced;
        EXPECT_NE(std::string::npos, text.find("  fileData: len=300\n")) << text;
        EXPECT_EQ(std::string::npos, text.find("6d6d6d6d")) << text;
    }
    EXPECT_EQ(2, traced);
    EXPECT_TRUE(m_log.contains("Received from " + contactPin + ":\nFileTransferBlob {"));
    EXPECT_TRUE(m_log.contains("Sending ORV_IM:\nFileTransferBlob {"));
}

TEST_F(ServerLinkAccountTest, newContactsWithoutAKeyAreAskedForOne) {
    long long const keyed = addContactUser("11", "0000c1c1");
    long long const keyless = addContactUser("12", "0000c2c2");
    exec("update Contacts set EncryptedEncryptionKey = x'' where UserId = " + std::to_string(keyless));
    data::Contact const withKey(database(), keyed);
    data::Contact const withoutKey(database(), keyless);
    m_link->sendPlatformNotificationToNewContacts({&withKey, &withoutKey});
    ASSERT_FALSE(m_sent.empty());
    EXPECT_EQ(im::ContactKeyExchange::st_typeCode, typeOf(m_sent[0]));
    EXPECT_EQ((std::vector<std::string>{"0000c2c2"}), m_sent[0].out.pins);
    EXPECT_TRUE(decode<im::ContactKeyExchange>(m_sent[0]).isRequest());
    EXPECT_EQ(1, number("select count(*) from Contacts where KeyExchangeRequestId is not null and UserId = " +
                        std::to_string(keyless)));
    int exchanges = 0;
    for (auto const& sent : m_sent) exchanges += typeOf(sent) == im::ContactKeyExchange::st_typeCode;
    EXPECT_EQ(1, exchanges);
    EXPECT_EQ(im::PlatformNotification::st_typeCode, typeOf(m_sent.back()));
}

// ---- Device switch

TEST_F(ServerLinkAccountTest, newDeviceTellsOlderContactsThenAsksForTheSwitch) {
    addContactUser("11", "0000a516", 516);
    addContactUser("12", "0000a517", 517);
    exec("update Profile set MigrationPin = '0000beef', MigrationPersonalMessage = 'old words'");
    rebuild();
    m_profile->userInitiatedSetup = true;
    m_profile->isProfileSetup = true;
    m_profile->contactListVersion = 3;
    m_profile->displayName = "Ann";
    m_link->checkSetupState();
    std::vector<std::string> sent;
    for (auto const& datagram : m_sent) {
        if (typeOf(datagram) == im::ChangeInfoBlob::st_typeCode) {
            auto const blob = decode<im::ChangeInfoBlob>(datagram);
            EXPECT_EQ(localPin, blob.pin());
            EXPECT_EQ("0000beef", blob.oldPin().value_or("-"));
            for (auto const& pin : datagram.out.pins) sent.push_back("ChangeInfoBlob " + pin);
        } else if (typeOf(datagram) == im::DeviceSwitch::st_typeCode) {
            auto const request = decode<im::DeviceSwitch>(datagram);
            EXPECT_EQ(ownRegId, static_cast<long long>(request.registrationId()));
            sent.push_back("DeviceSwitch " + request.oldPin());
        }
    }
    EXPECT_EQ((std::vector<std::string>{"ChangeInfoBlob 0000a516", "DeviceSwitch 0000beef"}), sent);

    // While it is outstanding only the ChangeInfoBlob goes again.
    std::uint32_t const requestId = decode<im::DeviceSwitch>(m_sent.back()).requestId();
    m_sent.clear();
    m_link->checkSetupState();
    EXPECT_EQ((std::vector<int>{im::ChangeInfoBlob::st_typeCode}), sentTypes());

    // A failure keeps the migration PIN; Ok clears it, and setup completes.
    m_ui_sent.clear();
    fromServer(im::DeviceSwitchResponse(im::ResultCode::ServerBusy, requestId));
    EXPECT_TRUE(m_profile->migrationPin);
    EXPECT_TRUE(uiHas("\"setupError\":{\"error\":\"TemporaryServerError\"}"));
    m_sent.clear();
    m_link->checkSetupState();
    ASSERT_EQ(im::DeviceSwitch::st_typeCode, typeOf(m_sent.back()));
    fromServer(im::DeviceSwitchResponse(im::ResultCode::Ok, decode<im::DeviceSwitch>(m_sent.back()).requestId()));
    EXPECT_FALSE(m_profile->migrationPin);
    EXPECT_EQ(data::SetupState::Success, m_profile->setupState());
    EXPECT_EQ("2|old words", text("select Type || '|' || NewData from RecentUpdates where ContactId is null"));
}

TEST_F(ServerLinkAccountTest, oldDeviceWipesOnlyOnAValidDeviceSwitched) {
    addContactUser("11", "0000a511");
    // The hash the server proves the switch with: MD5 of the password in lower-case hexadecimal.
    std::string const good = [] {
        std::string out;
        unsigned char digest[16];
        unsigned length = 0;
        EVP_Digest("pw-1", 4, digest, &length, EVP_md5(), nullptr);
        char digits[3];
        for (unsigned i = 0; i < length; ++i) {
            std::snprintf(digits, sizeof digits, "%02x", digest[i]);
            out += digits;
        }
        return out;
    }();
    std::string upper = good;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        long long regId;
        std::string oldPin, newPin, hash;
        char const* logged;
    } const cases[] = {
        {ownRegId, "nopin", "0000beef", good, "with invalid Pin oldPin=nopin"},
        {ownRegId, "0000aaaa", "0000beef", good, "with oldPin=0000aaaa that doesn't match the device pin="},
        {ownRegId, localPin, localPin, good, "that matches the device pin="},
        {ownRegId + 1, localPin, "0000beef", good, "doesn't match the device registrationId=4242"},
        {ownRegId, localPin, "0000beef", upper, "doesn't matches the hashed device registrationPassword=(hidden)"},
    };
    std::vector<std::pair<std::string, std::string>> datagrams;
    std::vector<std::function<void()>> checks;
    for (Case const& c : cases) {
        datagrams.emplace_back("srv", frameOf(im::DeviceSwitched(c.regId, c.oldPin, c.newPin, c.hash)));
        checks.push_back([this, logged = std::string(c.logged)] {
            EXPECT_TRUE(m_log.contains(logged)) << logged;
            EXPECT_TRUE(m_wipes.empty());
            EXPECT_FALSE(uiHas("goAway"));
        });
    }
    // The same from a contact's PIN is never taken.
    datagrams.emplace_back(contactPin, frameOf(im::DeviceSwitched(ownRegId, localPin, "0000beef", good)));
    checks.push_back([this, good] {
        EXPECT_TRUE(m_wipes.empty());
        EXPECT_FALSE(m_log.contains(good));
    });
    datagrams.emplace_back("srv", frameOf(im::DeviceSwitched(ownRegId, localPin, "0000beef", good)));
    checks.push_back([this] { EXPECT_TRUE(uiHas("|{\"goAway\":null}")); });
    throughPeer(datagrams, checks);
    EXPECT_EQ((std::vector<int>{0}), m_wipes);
    EXPECT_EQ("-1", text("pragma user_version"));

    // The next start finds the wiped file and builds it afresh.
    m_socket.reset();
    m_link.reset();
    m_linkUi = nullptr;
    m_storeUi.reset();
    m_ids.reset();
    m_profile.reset();
    open();
    EXPECT_LT(0, number("pragma user_version"));
    EXPECT_EQ(0, number("select count(*) from Contacts"));
    EXPECT_EQ(0, number("select count(*) from Users where RegIdIdent is not null"));
    EXPECT_TRUE(m_log.contains("indicates previous patch failed or was interrupted"));
}

TEST_F(ServerLinkAccountTest, contactAnswersADeviceSwitchConfirm) {
    // A confirm from no contact and without a registration id changes and sends nothing.
    fromPin("0000d0d0", im::DeviceSwitchConfirm("0000d0d0"));
    EXPECT_TRUE(m_sent.empty());
    EXPECT_TRUE(m_log.contains("Received DeviceSwitchConfirm from non-contact 0000d0d0"));

    // The switched user is known by registration id; the new PIN is not stored yet.
    addContactUser("11", "0000c1c1");
    exec("update Profile set MigrationPersonalMessage = 'moved'");
    m_profile->migrationPersonalMessage = "moved";
    m_profile->personalMessage = "now";
    fromPin("0000c2c2", im::DeviceSwitchConfirm("0000c2c2", 11));
    EXPECT_EQ((std::vector<int>{im::NotificationDataBlob::st_typeCode, im::ServiceRequest::st_typeCode,
                                im::PlatformNotification::st_typeCode, im::DeviceSwitchConfirmResponse::st_typeCode,
                                im::NotificationDataBlob::st_typeCode}),
              sentTypes());
    ASSERT_EQ(5u, m_sent.size());
    EXPECT_EQ("moved", decode<im::NotificationDataBlob>(m_sent[0]).personalMessage().value_or("-"));
    EXPECT_EQ(im::NotificationType::User, *decode<im::NotificationDataBlob>(m_sent[0]).notifType());
    EXPECT_EQ(3u, decode<im::PlatformNotification>(m_sent[2]).platformState());
    auto const response = decode<im::DeviceSwitchConfirmResponse>(m_sent[3]);
    EXPECT_EQ(serverGuid, m_sent[3].out.addr);
    EXPECT_EQ(ownRegId, static_cast<long long>(response.registrationId()));
    EXPECT_EQ(11u, response.contactRegistrationId());
    EXPECT_EQ("now", decode<im::NotificationDataBlob>(m_sent[4]).personalMessage().value_or("-"));

    // Unknown, but with its registration id: the server still gets its answer.
    m_sent.clear();
    fromPin("0000d0d0", im::DeviceSwitchConfirm("0000d0d0", 99));
    EXPECT_EQ((std::vector<int>{im::DeviceSwitchConfirmResponse::st_typeCode}), sentTypes());
}

}  // namespace
}  // namespace pav::test
