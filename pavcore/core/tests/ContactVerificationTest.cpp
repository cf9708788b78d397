// Checking that traffic comes from a contact's current device: text messages from another PIN
// than the contact's block it until the server's device profiles answer, the contact's own news
// about a new PIN, registration id, name or client version, and its verification answers.
#include "crypto/encryptedPin.h"
#include "pavcore/core/core/InvitationManager.h"
#include "pavcore/core/qmt/ContentType.h"
#include "pavcore/core/tests/ServerLinkFixture.h"
#include "protocol/orv_im/ChangeInfoBlob.h"
#include "protocol/orv_im/ContactVerification.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/DeviceProfile.h"
#include "protocol/orv_im/DeviceProfileRequest.h"
#include "protocol/orv_im/DeviceProfileResponse.h"
#include "protocol/orv_im/DeviceSwitchConfirm.h"
#include "protocol/orv_im/PacketHeader.h"
#include "protocol/orv_im/PacketHeaderAddressType.h"
#include "protocol/orv_im/PacketHeaderData.h"
#include "protocol/orv_im/PlatformNotification.h"
#include "protocol/orv_im/RegistrationInfo.h"
#include "protocol/orv_im/Serializer.h"
#include "runtime/io/TimerTask.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <cstdio>

namespace pav::test {
namespace {

namespace im = orv::orv_im;

long long const ownRegId = 4242;
long long const contactRegId = 11;
char const* const contactPin = "0000c1c1";
char const* const newPin = "0000c2c2";
// The phone's own PIN, as the fixture sets it up.
char const* const ownPin = "0a0b0c0d";

std::string frameOf(im::MessageTle const& message) {
    std::string frame;
    im::Serializer(0, boost::none).serialize(message, frame, false);
    return frame;
}

// A text whose PacketHeader names the sender's account.
std::string textFrom(std::string const& address) {
    im::TextMessage const message(7, "hello", "Con");
    im::PacketHeader const header(
        0, std::make_unique<im::PacketHeaderData>(1, im::PacketHeaderAddressType::Mpop, address,
                                                  im::PacketHeaderAddressType::Mpop, ownPin, message.typeCode()));
    std::string body;
    header.serialize(body);
    message.serialize(body);
    std::string frame;
    im::Serializer(0, boost::none).serialize(body.data(), body.size(), frame, false);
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

std::string md5Hex(std::string const& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    char digits[3];
    for (unsigned i = 0; i < length; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", digest[i]);
        hex += digits;
    }
    return hex;
}

class ContactVerificationTest : public ServerLinkFixture {
protected:
    void SetUp() override {
        ServerLinkFixture::SetUp();
        exec("update Users set RegIdIdent = " + std::to_string(ownRegId) + " where UserId = 0");
        exec("update Profile set EncryptedRegistrationKey = 'regkey', RegistrationPassword = 'pw-1'");
        relink();
        m_contactUser = addUser(std::to_string(contactRegId), {contactPin});
        exec("update Users set ClientVersion = 517, DisplayName = 'Con' where UserId = " +
             std::to_string(m_contactUser));
        addContact(m_contactUser);
    }
    void TearDown() override {
        m_link.reset();
        m_storeUi.reset();
        ServerLinkFixture::TearDown();
    }
    // Profile and link again, as a restart does, with a UI over the store and the timers by hand.
    void relink() {
        m_link.reset();
        m_linkUi = nullptr;
        buildLink();
        m_link.reset();
        m_storeUi = std::make_unique<core::UiVazozizur>(database(), *m_profile,
                                                        [this](std::string const& text, std::string const& clientId) {
                                                            m_ui_sent.push_back(clientId + "|" + text);
                                                        });
        m_linkUi = m_storeUi.get();
        makeLink();
        completeSetup();
        m_profile->keyNegoEncryptionKey = std::string(32, 'k');
        m_link->setTimers({[this] { return m_monotonic; },
                           [this](boost::shared_ptr<orv::io::TimerTask> const& task) { m_tasks.push_back(task); }});
    }

    orv::qmt::ReceiveResult::type deliver(std::string const& from, std::string const& frame) {
        orv::qmt::MessageIn in;
        in.data = frame.data();
        in.size = static_cast<std::uint32_t>(frame.size());
        in.from.addr = from;
        return m_link->receive(in, qmt::ContentType::OrvIm);
    }
    std::vector<int> sentTypes() const {
        std::vector<int> types;
        for (auto const& sent : m_sent) types.push_back(typeOf(sent));
        return types;
    }
    int sentOf(std::uint8_t type) const {
        int count = 0;
        for (auto const& sent : m_sent) count += typeOf(sent) == type;
        return count;
    }
    std::string pinsOf(long long userId) {
        return text("select group_concat(Pin) from (select Pin from UserPins where UserId = " + std::to_string(userId) +
                    " order by Pin)");
    }
    long long blocked() {
        return number("select IsOutgoingTrafficBlocked from Contacts where UserId = " + std::to_string(m_contactUser));
    }
    // The mismatching text from the new device, and the request it made the link send.
    im::DeviceProfileRequest mismatch() {
        m_sent.clear();
        deliver(newPin, textFrom(std::to_string(contactRegId) + "/" + newPin));
        EXPECT_EQ((std::vector<int>{im::DeviceProfileRequest::st_typeCode}), sentTypes());
        return decode<im::DeviceProfileRequest>(m_sent.at(0));
    }
    std::unique_ptr<im::DeviceProfile> profileOf(std::string const& pin) {
        std::string encrypted;
        EXPECT_TRUE(crypto::encryptPin(m_profile->keyNegoEncryptionKey, pin, encrypted, true));
        return std::make_unique<im::DeviceProfile>(encrypted, im::ClientVersion::Version6_0, 0);
    }

    std::unique_ptr<core::UiVazozizur> m_storeUi;
    long long m_contactUser = 0;
    orv::io::TimePoint m_monotonic{1000, 0};
    std::vector<boost::shared_ptr<orv::io::TimerTask>> m_tasks;
    zel::slog::SlogCapture m_log;
};

TEST_F(ContactVerificationTest, mismatchBlocksTheContactUntilTheServerAnswers) {
    // No registration id in the header: processed without a look-up.
    deliver(newPin, frameOf(im::TextMessage(1, "plain", "Con")));
    EXPECT_EQ(1u, m_conversations.calls.size());

    m_conversations.calls.clear();
    im::DeviceProfileRequest const request = mismatch();
    EXPECT_TRUE(m_conversations.calls.empty());
    EXPECT_EQ(serverGuid, m_sent[0].out.addr);
    EXPECT_EQ(ownRegId, static_cast<long long>(request.registrationId()));
    EXPECT_EQ(contactRegId, static_cast<long long>(request.userRegistrationId()));
    EXPECT_EQ("secret", request.userRegistrationPassword());
    EXPECT_NE(0u, request.requestId());
    EXPECT_EQ(1, blocked());
    EXPECT_EQ(newPin,
              text("select DeviceProfileRequestPin from Contacts where UserId = " + std::to_string(m_contactUser)));
    EXPECT_FALSE(m_log.contains("secret"));

    // While blocked, a chat to the contact is dropped; another mismatch is refused and answered.
    m_sent.clear();
    m_link->sendToContacts(im::TextMessage(2, "to you", "Me"), {im::Address(contactPin)}, false, true,
                           core::QmtVazozizur::Dequeue());
    EXPECT_TRUE(m_sent.empty());
    deliver(newPin, textFrom(std::to_string(contactRegId) + "/" + newPin));
    EXPECT_EQ((std::vector<int>{im::ContactVerification::st_typeCode}), sentTypes());
    EXPECT_TRUE(m_conversations.calls.empty());

    // From a contact's PIN the answer is never taken; from the server it is.
    std::vector<std::unique_ptr<im::DeviceProfile>> profiles;
    profiles.push_back(profileOf(newPin));
    std::string const answer =
        frameOf(im::DeviceProfileResponse(im::ResultCode::Ok, contactRegId, std::move(profiles), request.requestId()));
    deliver(contactPin, answer);
    EXPECT_EQ(1, blocked());
    m_sent.clear();
    m_ui_sent.clear();
    deliver("srv", answer);
    EXPECT_EQ(0, blocked());
    EXPECT_EQ(newPin, pinsOf(m_contactUser));
    EXPECT_EQ(1, sentOf(im::PlatformNotification::st_typeCode));
    bool userChange = false;
    for (auto const& sent : m_ui_sent)
        userChange = userChange || sent.find("{\"listChange\":{\"type\":\"user\"") != std::string::npos;
    EXPECT_TRUE(userChange);
    // The text from the new device now goes through.
    deliver(newPin, textFrom(std::to_string(contactRegId) + "/" + newPin));
    EXPECT_EQ(1u, m_conversations.calls.size());
}

TEST_F(ContactVerificationTest, theAnswerChoosesThePin) {
    struct Case {
        char const* what;
        std::vector<std::string> profiles;
        bool ok;
        char const* pins;
    } const cases[] = {
        {"requested among them", {"0000aaaa", newPin}, true, newPin},
        {"only the current one", {contactPin, "0000aaaa"}, true, contactPin},
        {"neither: the lowest", {"0000bbbb", "0000aaaa"}, true, "0000aaaa"},
        {"no profile", {}, true, contactPin},
        {"a failure", {newPin}, false, contactPin},
    };
    for (Case const& c : cases) {
        exec("update Contacts set DeviceProfileRequestTimestamp = 0");
        exec("delete from UserPins where UserId = " + std::to_string(m_contactUser));
        exec("insert into UserPins (UserId, Pin) values (" + std::to_string(m_contactUser) + ", '" + contactPin + "')");
        relink();
        std::uint32_t const requestId = mismatch().requestId();
        std::vector<std::unique_ptr<im::DeviceProfile>> profiles;
        for (auto const& pin : c.profiles) profiles.push_back(profileOf(pin));
        deliver("srv", frameOf(im::DeviceProfileResponse(c.ok ? im::ResultCode::Ok : im::ResultCode::ServerBusy,
                                                         contactRegId, std::move(profiles), requestId)));
        EXPECT_EQ(c.pins, pinsOf(m_contactUser)) << c.what;
        // Whatever the answer, the contact is not blocked after it.
        EXPECT_EQ(0, blocked()) << c.what;
    }
    // An answer nobody asked for changes nothing.
    deliver("srv", frameOf(im::DeviceProfileResponse(im::ResultCode::Ok, contactRegId, {}, 999)));
    EXPECT_TRUE(m_log.contains("Received DeviceProfileResponse with unrecognized requestId=999; ignoring"));
}

TEST_F(ContactVerificationTest, oneRequestADayAndNeverInTheFuture) {
    struct Case {
        char const* what;
        long long lastRequest;  // relative to now
        int sentType;
    } const cases[] = {
        {"23 hours ago", -23 * 3600, im::ContactVerification::st_typeCode},
        {"25 hours ago", -25 * 3600, im::DeviceProfileRequest::st_typeCode},
        {"an hour ahead", 3600, im::DeviceProfileRequest::st_typeCode},
    };
    for (Case const& c : cases) {
        exec(
            "update Contacts set IsOutgoingTrafficBlocked = 0, DeviceProfileRequestId = null, "
            "DeviceProfileRequestTimestamp = " +
            std::to_string(static_cast<long long>(m_now) + c.lastRequest));
        relink();
        m_sent.clear();
        EXPECT_EQ(orv::qmt::ReceiveResult::Delivered,
                  deliver(newPin, textFrom(std::to_string(contactRegId) + "/" + newPin)));
        EXPECT_EQ((std::vector<int>{c.sentType}), sentTypes()) << c.what;
        EXPECT_EQ(c.sentType == im::DeviceProfileRequest::st_typeCode ? 1 : 0, blocked()) << c.what;
        if (c.sentType == im::DeviceProfileRequest::st_typeCode) {
            EXPECT_EQ(m_now, static_cast<std::uint32_t>(number("select DeviceProfileRequestTimestamp from Contacts")))
                << c.what;
        }
        EXPECT_TRUE(m_conversations.calls.empty()) << c.what;
    }
}

TEST_F(ContactVerificationTest, anUnansweredRequestUnblocksTheContact) {
    mismatch();
    ASSERT_EQ(1, blocked());
    ASSERT_EQ(1u, m_tasks.size());
    m_tasks[0]->m_callback();
    EXPECT_EQ(0, blocked());
    EXPECT_EQ(contactPin, pinsOf(m_contactUser));
    EXPECT_TRUE(m_log.contains("was not answered; keeping its pins; unblocking contact"));

    // After a restart no timer runs: the next mismatch finds the request stale.
    exec("update Contacts set DeviceProfileRequestTimestamp = 0");
    mismatch();
    relink();
    m_now += 301;
    m_sent.clear();
    deliver(newPin, textFrom(std::to_string(contactRegId) + "/" + newPin));
    EXPECT_EQ((std::vector<int>{im::ContactVerification::st_typeCode}), sentTypes());
    EXPECT_EQ(0, blocked());
}

TEST_F(ContactVerificationTest, changeInfoBlobsApplyWholeOrNotAtAll) {
    long long const other = addUser("12", {"0000d1d1"});
    addContact(other);
    struct Case {
        char const* what;
        char const* from;
        std::string frame;
        char const* pins;  // the contact's afterwards
        long long regId;   // the contact's afterwards
        char const* name;  // the contact's afterwards
        bool confirms;     // DeviceSwitchConfirm sent
    };
    using S = std::string;
    auto const blob = [](S const& pin, boost::optional<S> const& name, boost::optional<S> const& oldPin,
                         boost::optional<std::int64_t> const& regId) {
        return frameOf(im::ChangeInfoBlob(pin, {}, name, oldPin, boost::none, regId));
    };
    std::vector<Case> const cases = {
        {"pin not the sender's", "0000e1e1", blob(newPin, S("X"), S(contactPin), boost::none), contactPin, contactRegId,
         "Con", false},
        {"old PIN equal to the PIN, new name", contactPin, blob(contactPin, S("Connie"), S(contactPin), boost::none),
         contactPin, contactRegId, "Connie", false},
        {"new registration id", contactPin, blob(contactPin, boost::none, boost::none, 15), contactPin, 15, "Connie",
         false},
        {"PIN change by registration id", newPin, blob(newPin, boost::none, S("0000ffff"), 15), newPin, 15, "Connie",
         true},
        {"PIN change by old PIN, unknown registration id", "0000c3c3", blob("0000c3c3", boost::none, S(newPin), 99),
         "0000c3c3", 15, "Connie", true},
        {"neither registration id nor old PIN known", "0000c4c4", blob("0000c4c4", S("Nobody"), S("0000abab"), 98),
         "0000c3c3", 15, "Connie", false},
    };
    for (Case const& c : cases) {
        m_sent.clear();
        deliver(c.from, c.frame);
        EXPECT_EQ(c.pins, pinsOf(m_contactUser)) << c.what;
        EXPECT_EQ(c.regId, number("select RegIdIdent from Users where UserId = " + std::to_string(m_contactUser)))
            << c.what;
        EXPECT_EQ(c.name, text("select DisplayName from Users where UserId = " + std::to_string(m_contactUser)))
            << c.what;
        EXPECT_EQ(c.confirms ? 1 : 0, sentOf(im::DeviceSwitchConfirm::st_typeCode)) << c.what;
        EXPECT_EQ(c.confirms ? 1 : 0, sentOf(im::PlatformNotification::st_typeCode)) << c.what;
        if (c.confirms) {
            for (auto const& sent : m_sent) {
                if (typeOf(sent) != im::DeviceSwitchConfirm::st_typeCode) continue;
                auto const confirm = decode<im::DeviceSwitchConfirm>(sent);
                EXPECT_EQ(ownPin, confirm.contactPin()) << c.what;
                EXPECT_EQ(ownRegId, static_cast<long long>(confirm.contactRegistrationId().value_or(0))) << c.what;
                EXPECT_EQ((std::vector<std::string>{c.pins}), sent.out.pins) << c.what;
            }
        }
    }
    EXPECT_EQ("0000d1d1", pinsOf(other));
    // A PIN change whose header names another account is refused.
    deliver("0000c5c5", [] {
        im::ChangeInfoBlob const blob("0000c5c5", {}, boost::none, std::string("0000c3c3"));
        im::PacketHeader const header(
            0, std::make_unique<im::PacketHeaderData>(1, im::PacketHeaderAddressType::Mpop, "12/0000c5c5",
                                                      im::PacketHeaderAddressType::Mpop, ownPin, blob.typeCode()));
        std::string body;
        header.serialize(body);
        blob.serialize(body);
        std::string frame;
        im::Serializer(0, boost::none).serialize(body.data(), body.size(), frame, false);
        return frame;
    }());
    EXPECT_EQ("0000c3c3", pinsOf(m_contactUser));
}

TEST_F(ContactVerificationTest, verificationAnswersAndRegistrationInfo) {
    // A Failed verification asks the user to invite the contact again.
    deliver(contactPin, frameOf(im::ContactVerification(0, {}, {}, {}, {}, im::ContactVerificationState::Failed)));
    EXPECT_EQ(1, number("select count(*) from TextMessages where Type = 14"));
    ASSERT_FALSE(m_conversations.calls.empty());
    EXPECT_EQ(0u, m_conversations.calls.back().find("announceStored "));

    // A client-version answer counts only with the hash of our registration password.
    std::string const request = core::InvitationManager::st_clientVersionRequestMsg;
    struct Case {
        std::string hash;
        int version;
    } const cases[] = {
        {md5Hex(request + "pw-other"), 517},
        {md5Hex(request + "pw-1"), im::ClientVersion::Version6_0},
    };
    for (Case const& c : cases) {
        deliver(contactPin,
                frameOf(im::ContactVerification(0, request, c.hash, {}, {}, {}, {}, im::ClientVersion::Version6_0)));
        EXPECT_EQ(c.version, number("select ClientVersion from Users where UserId = " + std::to_string(m_contactUser)));
    }
    EXPECT_FALSE(m_log.contains(md5Hex(request + "pw-1")));

    // RegistrationInfo from the contact updates it; from anyone else it is ignored.
    deliver("0000e1e1", frameOf(im::RegistrationInfo("pw-new", 77)));
    EXPECT_TRUE(m_log.contains("Ignoring RegistrationInfo message from non-contact with pin=0000e1e1"));
    deliver(contactPin, frameOf(im::RegistrationInfo("pw-new", 77)));
    EXPECT_EQ("pw-new",
              text("select RegistrationPassword from Contacts where UserId = " + std::to_string(m_contactUser)));
    EXPECT_EQ(77, number("select RegIdIdent from Users where UserId = " + std::to_string(m_contactUser)));
}

}  // namespace
}  // namespace pav::test
