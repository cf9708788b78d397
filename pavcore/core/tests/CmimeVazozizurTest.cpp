// The compressed-MIME vazozizur over a real store: how received bodies are sorted, and what leaves.
#include "pavcore/core/core/CmimeVazozizur.h"

#include "crypto/cmime/body.h"
#include "pavcore/core/data/IdGenerator.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/invitation/CmimeInvitation.h"
#include "pavcore/core/tests/StoreFixture.h"
#include "protocol/qmt/MessageIn.h"
#include "protocol/qmt/MessageOut.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pav::test {
namespace {

using core::CmimeVazozizur;
using invitation::CmimeInvitation;
using invitation::InvitationData;
using Result = orv::qmt::RateLimiter::SendResult;

std::string payload(data::Invitation::Response::type type, std::uint32_t cookie) {
    InvitationData::Fields fields;
    fields.type = type;
    fields.cookie = cookie;
    fields.publicKey = std::string("\x02pk", 3);
    return InvitationData(fields).data();
}

// A body of the groups service: its section is "tuq" instead of a base64 length.
std::string groupsBody() {
    std::string const text = std::string("-----\xEF\xBF\xBC----\ngroup text\n\n\n-------o-------\n\xE2\x80\x8B") +
                             "tuq:QUJD\n\n\xE2\x80\x8B\xE2\x80\x8B";
    std::size_t const length = text.size() + 1;
    return std::string(
               "\x02\x10\x04\x03"
               "abc"
               "\x01\x00\x00\x01\x02\x08\x01\x00",
               15) +
           char(0x80 | (length >> 7)) + char(length & 0x7f) + '\0' + text;
}

std::string body(std::string const& text, boost::optional<std::string> const& binary) {
    std::string out;
    EXPECT_TRUE(cmime::build("0a0b0c0d", "000000aa", text, binary, out));
    return out;
}

class CmimeVazozizurTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        exec("update Profile set Guid = 'guid-1'");
        build(false);
    }
    void build(bool ep2p) {
        m_vazozizur.reset();
        m_profile = std::make_unique<data::Profile>(
            database(), orv::pin::Pin(localPin), "guid", "", "java", 1, [](std::string const&) { return true; },
            [](int) {}, std::vector<std::string>{}, [] {}, [](data::Profile const&) {});
        m_ids = std::make_unique<data::IdGenerator>(database());
        m_vazozizur = std::make_unique<CmimeVazozizur>(
            database(), *m_profile, *m_ids,
            [this](orv::qmt::MessageOut const& m, orv::qmt::RateLimiter::DequeueFunction const&) {
                m_sent.push_back(m);
                m_sentBytes.emplace_back(m.data, m.size);
                return m_sendResult;
            },
            [this](CmimeInvitation const& i) { m_invitations.push_back(i); },
            [this](orv::qmt::MessageIn const& m) { m_proxied.emplace_back(m.data, m.size); }, ep2p);
    }
    orv::qmt::ReceiveResult::type receive(std::string const& bytes, std::string const& from = "000000AA",
                                          std::string const& qual = "") {
        orv::qmt::MessageIn message;
        message.id = 7;
        message.data = bytes.data();
        message.size = static_cast<std::uint32_t>(bytes.size());
        message.from = orv::qmt::Endpoint(from, qual);
        return m_vazozizur->receive(message);
    }

    testing::LogCapture m_log;
    std::unique_ptr<data::Profile> m_profile;
    std::unique_ptr<data::IdGenerator> m_ids;
    std::unique_ptr<CmimeVazozizur> m_vazozizur;
    Result::type m_sendResult = Result::Sent;
    std::vector<orv::qmt::MessageOut> m_sent;
    std::vector<std::string> m_sentBytes;
    std::vector<CmimeInvitation> m_invitations;
    std::vector<std::string> m_proxied;
};

TEST_F(CmimeVazozizurTest, SortsReceivedBodies) {
    enum Goes { Manager, Proxy, Nowhere };
    struct Row {
        char const* name;
        std::string bytes;
        char const* from;
        orv::qmt::ReceiveResult::type result;
        Goes goes;
        bool withData;
    } const rows[] = {
        {"new invitation", body("hello", payload(data::Invitation::Response::New, 3)), "000000AA",
         orv::qmt::ReceiveResult::Delivered, Manager, true},
        {"incorrect-answer notice", body(CmimeVazozizur::st_incorrectAnswerText, boost::none), "aa",
         orv::qmt::ReceiveResult::Delivered, Manager, false},
        {"notice with a payload is an invitation",
         body(CmimeVazozizur::st_incorrectAnswerText, payload(data::Invitation::Response::Reject, 3)), "aa",
         orv::qmt::ReceiveResult::Delivered, Manager, true},
        {"notice off by one character", body("Sorry, the password answer you entered was incorrect", boost::none), "aa",
         orv::qmt::ReceiveResult::Delivered, Proxy, false},
        {"other plain text", body("pav:hash0a0b0c0d hi", boost::none), "aa", orv::qmt::ReceiveResult::Delivered, Proxy,
         false},
        {"unreadable payload", body("x", std::string("\x01\x01\x01", 3)), "aa", orv::qmt::ReceiveResult::Delivered,
         Nowhere, false},
        {"groups traffic", groupsBody(), "aa", orv::qmt::ReceiveResult::Delivered, Proxy, false},
        {"malformed body", std::string("\x03\x10", 2), "aa", orv::qmt::ReceiveResult::NotDelivered, Nowhere, false},
        {"sender is not a PIN", body("hello", payload(data::Invitation::Response::New, 3)), "123456789",
         orv::qmt::ReceiveResult::Delivered, Nowhere, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        m_invitations.clear();
        m_proxied.clear();
        EXPECT_EQ(row.result, receive(row.bytes, row.from));
        EXPECT_EQ(row.goes == Manager ? 1u : 0u, m_invitations.size());
        EXPECT_EQ(row.goes == Proxy ? 1u : 0u, m_proxied.size());
        if (row.goes == Proxy) {
            EXPECT_EQ(row.bytes, m_proxied[0]);
        }
        if (row.goes == Manager) {
            EXPECT_EQ("000000aa", m_invitations[0].pin());
            EXPECT_EQ(row.withData, bool(m_invitations[0].data()));
        }
    }
    // Nothing of an invitation's payload reaches the log beyond its size.
    for (auto const& line : m_log.lines()) EXPECT_EQ(std::string::npos, line.find("02706b"));
}

TEST_F(CmimeVazozizurTest, IgnoredSenderIsAcknowledgedAndDropped) {
    long long const user = addUser("null", {"000000aa"});
    exec("update Users set IsIgnored = 1 where UserId = " + std::to_string(user));
    EXPECT_EQ(orv::qmt::ReceiveResult::Delivered, receive(body("hi", payload(data::Invitation::Response::New, 1))));
    EXPECT_TRUE(m_invitations.empty());
    EXPECT_TRUE(m_proxied.empty());
    EXPECT_TRUE(m_log.contains("pin is currently being ignored"));
    // Looking the sender up never created a user.
    EXPECT_EQ(1, number("select count(*) from UserPins where Pin = '000000aa'"));
    EXPECT_EQ(orv::qmt::ReceiveResult::Delivered,
              receive(body("hi", payload(data::Invitation::Response::New, 1)), "000000bb"));
    EXPECT_EQ(1u, m_invitations.size());
    EXPECT_EQ(0, number("select count(*) from UserPins where Pin = '000000bb'"));
    // Endpoint to endpoint, the PIN comes as the qualifier of the GUID; it is ignored the same.
    EXPECT_EQ(orv::qmt::ReceiveResult::Delivered,
              receive(body("hi", payload(data::Invitation::Response::New, 1)), "PAV_P2P", "000000AA"));
    EXPECT_EQ(1u, m_invitations.size());
    EXPECT_EQ(orv::qmt::ReceiveResult::Delivered,
              receive(body("hi", payload(data::Invitation::Response::New, 1)), "PAV_P2P", "000000CC"));
    ASSERT_EQ(2u, m_invitations.size());
    EXPECT_EQ("000000cc", m_invitations[1].pin());
}

TEST_F(CmimeVazozizurTest, SendBuildsTheBodyAndAddressesThePin) {
    struct Row {
        bool ep2p;
        char const* guid;
        Result::type result;
        bool sent;
        char const* addr;
        std::vector<std::string> pins;
    } const rows[] = {
        {false, "guid-1", Result::Sent, true, "000000aa", {}},
        {true, "guid-1", Result::Queued, true, "guid-1", {"000000aa"}},
        {true, "", Result::Sent, true, "000000aa", {}},
        {false, "guid-1", Result::QueueFull, false, "000000aa", {}},
        {false, "guid-1", Result::PermanentFailure, false, "000000aa", {}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(std::string(row.guid) + (row.ep2p ? " ep2p" : ""));
        exec(std::string("update Profile set Guid = '") + row.guid + "'");
        build(row.ep2p);
        m_profile->guid = row.guid;
        m_sent.clear();
        m_sentBytes.clear();
        m_sendResult = row.result;
        std::string const data = payload(data::Invitation::Response::Accept, 9);
        auto const* pos = reinterpret_cast<std::uint8_t const*>(data.data());
        EXPECT_EQ(row.sent,
                  m_vazozizur->send(CmimeInvitation("000000aa", "greeting", InvitationData(pos, pos + data.size()))));
        ASSERT_EQ(1u, m_sent.size());
        EXPECT_EQ(row.addr, m_sent[0].addr);
        EXPECT_EQ(row.pins, m_sent[0].pins);
        EXPECT_EQ(orv::qmt::Flags::DeliveryInfo, m_sent[0].flags);
        EXPECT_FALSE(m_sent[0].keyId);
        std::string text;
        std::string binary;
        ASSERT_TRUE(cmime::parse(m_sentBytes[0], text, binary));
        EXPECT_EQ("greeting", text);
        EXPECT_EQ(data, binary);
    }
}

TEST_F(CmimeVazozizurTest, NothingLeavesWithoutPayloadOrWhenBlocked) {
    EXPECT_FALSE(m_vazozizur->send(CmimeInvitation("000000aa", "hi", boost::none)));
    EXPECT_TRUE(m_log.contains("Unable to send Invite to pin=000000aa; lacking invite data"));
    EXPECT_TRUE(m_sent.empty());

    m_profile->isBlocked = true;
    std::string const data = payload(data::Invitation::Response::New, 1);
    auto const* pos = reinterpret_cast<std::uint8_t const*>(data.data());
    EXPECT_FALSE(m_vazozizur->send(CmimeInvitation("000000aa", "hi", InvitationData(pos, pos + data.size()))));
    EXPECT_EQ(Result::PermanentFailure, m_vazozizur->sendProxied("000000aa", "abc", 3));
    EXPECT_TRUE(m_sent.empty());
    EXPECT_TRUE(m_log.contains("Admin blocked; dropping outbound"));

    m_profile->isBlocked = false;
    EXPECT_EQ(Result::Sent, m_vazozizur->sendProxied("000000aa", "abc", 3));
    ASSERT_EQ(1u, m_sent.size());
    EXPECT_EQ("abc", m_sentBytes[0]);
}

}  // namespace
}  // namespace pav::test
