// Inbound chat messages on one phone, delivered through its server link as the transport hands
// them over: the participant list, conference membership kept in step, refusals and duplicates.
#include "pavcore/core/tests/ConversationManagerTestPeer.h"
#include "pavcore/core/tests/PhoneFixture.h"
#include "platform/slog/SlogCapture.h"
#include "protocol/orv_im/ContactVerification.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/TextMessage.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

namespace im = orv::orv_im;
using ReceiveResult = orv::qmt::ReceiveResult::type;
using Parsed = core::ConversationManager::ParticipantMap;

std::string const me = "0b0b0c02";
std::string const ann = "0a0a0a01";
std::string const bob = "0a0a0a02";
std::string const cid = "0a0a0a03";
std::string const stranger = "0e0e0e0e";

TEST(ParticipantListTest, parsesOneTable) {
    std::string const sixtyFour = [] {
        std::string text;
        for (int i = 0; i < 64; ++i) text += "\xC3\xA9";  // é
        return text;
    }();
    struct Case {
        char const* name;
        std::string text;
        bool ok;
        std::map<std::string, std::string> parsed;
        char const* logged;
    } const cases[] = {
        {"empty", "", true, {}, nullptr},
        {"single comma", ",", true, {}, nullptr},
        {"left-padded", "1a:Ann,", true, {{"0000001a", "Ann"}}, nullptr},
        {"upper case, in PIN order", "ABCDEF01:Bob,2:Cid,", true, {{"00000002", "Cid"}, {"abcdef01", "Bob"}}, nullptr},
        {"empty name is the PIN", "3:,", true, {{"00000003", "00000003"}}, nullptr},
        {"64 characters stay", "4:" + sixtyFour + ",", true, {{"00000004", sixtyFour}}, nullptr},
        {"65 characters are cut", "4:" + sixtyFour + "x,", true, {{"00000004", sixtyFour}}, nullptr},
        {"duplicate keeps the first",
         "1:Ann,1:Other,",
         true,
         {{"00000001", "Ann"}},
         ": Duplicate PIN 00000001 found in participant list [1:Ann,1:Other,]; ignoring."},
        {"missing trailing comma",
         "1:Ann,2:Bob",
         false,
         {},
         ": Invalid participant list [1:Ann,2:Bob]; missing trailing comma in non-empty list."},
        {"missing colon", "1Ann,", false, {}, ": Invalid participant list [1Ann,]; missing colon in element [1Ann]."},
        {"comma inside a name splits it", "1:A,nn,", false, {}, "; missing colon in element [nn]."},
        {"empty entry", "1:Ann,,2:Bob,", false, {}, "; missing colon in element []."},
        {"colon inside a name", "1:a:b,", false, {}, "; display name contains colon for participant entry [1:a:b]."},
        {"not hexadecimal", "xyz:Ann,", false, {}, ": Invalid participant list [xyz:Ann,]; invalid PIN; reason: "},
        {"nine digits", "123456789:Ann,", false, {}, "; invalid PIN; reason: "},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        zel::slog::SlogCapture log;
        Parsed parsed{{orv::pin::Pin("99"), "left over"}};
        EXPECT_EQ(c.ok, core::ConversationManagerTestPeer::parseParticipants(c.text, parsed));
        if (c.ok) {
            std::map<std::string, std::string> got;
            for (auto const& entry : parsed) got[entry.first.text()] = entry.second;
            EXPECT_EQ(c.parsed, got);
        }
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
    }
}

class ConversationInboundTest : public MasterDbFixture {
protected:
    void SetUp() override {
        m_phone = std::make_unique<Phone>(m_loop, m_library, m_dir.file("me.db"), m_config, me, false);
        m_phone->addContact(ann, "Ann");
        m_phone->addContact(bob, "Bob");
        m_phone->addContact(cid, "Cid");
    }
    ReceiveResult receive(std::string const& from, im::TextMessage const& message) {
        return m_phone->deliver(from, message);
    }
    static im::TextMessage text(std::uint32_t id, std::string const& words, std::string const& name = "Ann",
                                boost::optional<std::string> convId = boost::none,
                                boost::optional<std::string> participants = boost::none,
                                boost::optional<bool> broadcast = boost::none) {
        return im::TextMessage(id, words, name, convId, participants, broadcast);
    }
    // Each message of the conversation with that external id: type and the sender's PIN.
    std::vector<std::string> messages(std::string const& externalId) {
        return m_phone->rows(
            "select T.Type, (select min(Pin) from UserPins where UserId = P.UserId) from TextMessages T "
            "join Participants P on P.ParticipantId = T.ParticipantId join Conversations C on C.ConversationId = "
            "T.ConversationId where C.ExternalId = '" +
                externalId + "' order by T.Ordinal",
            2);
    }
    // Active participants of the conversation (PINs), the local user left out.
    std::vector<std::string> active(std::string const& externalId) {
        return m_phone->rows(
            "select min(UP.Pin) from Participants P join UserPins UP on UP.UserId = P.UserId join Conversations C on "
            "C.ConversationId = P.ConversationId where C.ExternalId = '" +
                externalId + "' and P.IsActive = 1 and P.UserId != 0 group by P.ParticipantId order by 1",
            1);
    }
    std::vector<std::string> ui() {
        std::vector<std::string> texts;
        texts.swap(m_phone->uiSent);
        return texts;
    }
    static std::string prefix(std::string const& text) { return text.substr(0, text.find(",\"", 12)); }

    orv::io::AsyncLoop m_loop;
    std::unique_ptr<Phone> m_phone;
    zel::slog::SlogCapture m_log;
};

TEST_F(ConversationInboundTest, chatMessageIsStoredAnnouncedOnceAndNeverLogged) {
    im::TextMessage const message = text(77, "secret words");
    EXPECT_EQ(orv::qmt::ReceiveResult::Delivered, receive(ann, message));
    EXPECT_EQ(1, m_phone->number("select count(*) from TextMessages"));
    EXPECT_EQ((std::vector<std::string>{"0|1|4|secret words|77"}),
              m_phone->rows("select Type, IsInbound, State, Content, ExternalId from TextMessages", 5));
    EXPECT_EQ(0, m_phone->number("select IsConference from Conversations"));
    std::vector<std::string> texts = ui();
    ASSERT_LE(2u, texts.size());
    EXPECT_EQ("{\"listAdd\":{\"type\":\"message\"", prefix(texts[0]));
    EXPECT_EQ("{\"listAdd\":{\"type\":\"conversation\"", prefix(texts[1]));
    EXPECT_EQ((std::vector<std::string>{ann + ">" + me}), m_phone->metrics);

    // The same frame again: answered Delivered, stored once, nothing told.
    EXPECT_EQ(orv::qmt::ReceiveResult::Delivered, receive(ann, message));
    EXPECT_EQ(1, m_phone->number("select count(*) from TextMessages"));
    EXPECT_TRUE(ui().empty());
    EXPECT_EQ(1u, m_phone->metrics.size());
    EXPECT_TRUE(m_log.contains("pav::core::ConversationManager: Discarding duplicate incoming message with id=77"));
    EXPECT_FALSE(m_log.contains("secret words"));
}

TEST_F(ConversationInboundTest, typesAndMetrics) {
    struct Case {
        char const* words;
        boost::optional<bool> broadcast;
        int type;
        bool metric;
    } const cases[] = {
        {"PING!!!", boost::none, 1, false}, {"<ding>", boost::none, 1, false}, {"PING!!! ", boost::none, 0, true},
        {"PING!!!", true, 2, true},         {"hello", false, 0, true},
    };
    std::uint32_t id = 1;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.words);
        m_phone->metrics.clear();
        EXPECT_EQ(orv::qmt::ReceiveResult::Delivered,
                  receive(ann, text(id, c.words, "Ann", boost::none, boost::none, c.broadcast)));
        EXPECT_EQ(c.type, m_phone->number("select Type from TextMessages where ExternalId = " + std::to_string(id)));
        EXPECT_EQ(c.metric, !m_phone->metrics.empty());
        ++id;
    }
}

TEST_F(ConversationInboundTest, senderNamesAreCleanedAndAnnounced) {
    struct Case {
        std::string sent;
        std::string stored;
    } const cases[] = {
        {"A:l,ice", "Alice"},
        {"", ann},
        {std::string(70, 'z'), std::string(64, 'z')},
        {std::string(64, 'z'), std::string(64, 'z')},
    };
    std::uint32_t id = 1;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.sent);
        ui();
        EXPECT_EQ(orv::qmt::ReceiveResult::Delivered, receive(ann, text(id++, "x", c.sent)));
        EXPECT_EQ(
            std::vector<std::string>{c.stored},
            m_phone->rows(
                "select DisplayName from Users U join UserPins P on P.UserId = U.UserId where P.Pin = '" + ann + "'",
                1));
        bool renamed = false;
        for (auto const& t : ui()) renamed = renamed || t.find("{\"listChange\":{\"type\":\"user\"") == 0;
        EXPECT_EQ(c.sent != std::string(64, 'z'), renamed);
    }
}

TEST_F(ConversationInboundTest, refusalsStoreNothing) {
    // Ann's chat exists; Bob is no member of it.
    ASSERT_EQ(orv::qmt::ReceiveResult::Delivered, receive(ann, text(1, "x", "Ann", std::string("ANNCHAT"))));
    long long const users = m_phone->number("select count(*) from Users");
    long long const stored = m_phone->number("select count(*) from TextMessages");
    struct Case {
        char const* name;
        std::string from;
        im::TextMessage message;
        char const* logged;
        bool verification;
    } const cases[] = {
        {"malformed list", ann, text(2, "x", "Ann", boost::none, std::string("1:a:b,")),
         ": Invalid participants field in TextMessage[messageId=2]; ignoring.", false},
        {"stranger", stranger, text(3, "x", "Eve"),
         ": Received TextMessage[messageId=3] from non-contact PIN=0e0e0e0e; sending Failed ContactVerification", true},
        // A contact is never told that it failed verification for knowing a conversation's id.
        {"contact who is no member", bob, text(4, "x", "Bob", std::string("ANNCHAT")),
         ": Refusing TextMessage[messageId=4, convId=ANNCHAT] from PIN=0a0a0a02 who may not join that conversation",
         false},
        {"local user", me, text(5, "x", "Me"), ": Received TextMessage[messageId=5] from non-contact PIN=0b0b0c02",
         true},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        m_phone->sends.clear();
        ui();
        // A refusal that will never succeed is answered Delivered and dropped.
        EXPECT_EQ(orv::qmt::ReceiveResult::Delivered, receive(c.from, c.message));
        EXPECT_TRUE(m_log.contains(std::string("pav::core::ConversationManager") + c.logged));
        EXPECT_EQ(users, m_phone->number("select count(*) from Users"));
        EXPECT_EQ(stored, m_phone->number("select count(*) from TextMessages"));
        EXPECT_TRUE(ui().empty());
        ASSERT_EQ(c.verification ? 1u : 0u, m_phone->sends.size());
        if (c.verification) {
            EXPECT_EQ(std::vector<std::string>{c.from}, m_phone->sends[0].out.pins);
            im::Deserializer const frame(m_phone->sends[0].frame.data(),
                                         m_phone->sends[0].frame.data() + m_phone->sends[0].frame.size());
            char const* position = frame.payloadBegin();
            im::ContactVerification const verification(position, frame.payloadEnd());
            EXPECT_EQ(0u, verification.isRequest());
            EXPECT_EQ(im::ContactVerificationState::Failed, *verification.state());
        }
    }
}

TEST_F(ConversationInboundTest, participantListKeepsTheConferenceInStep) {
    // Ann's first message names Bob and Cid: a new conference, Ann's join, then the others in PIN order.
    ASSERT_EQ(orv::qmt::ReceiveResult::Delivered,
              receive(ann, text(1, "x", "Ann", std::string("CONF"), me + ":Me," + cid + ":Cid," + bob + ":Bob,")));
    EXPECT_EQ((std::vector<std::string>{"5|" + ann, "7|" + bob, "7|" + cid, "0|" + ann}), messages("CONF"));
    EXPECT_EQ((std::vector<std::string>{ann, bob, cid}), active("CONF"));
    EXPECT_EQ(1, m_phone->number("select IsConference from Conversations where ExternalId = 'CONF'"));

    // Dan is new to the phone, Cid left: joins before leaves, the new user announced.
    std::string const dan = "0d0d0d0d";
    ui();
    ASSERT_EQ(orv::qmt::ReceiveResult::Delivered,
              receive(ann, text(2, "y", "Ann", std::string("CONF"), bob + ":Bob," + dan + ":Dan,")));
    EXPECT_EQ(
        (std::vector<std::string>{"5|" + ann, "7|" + bob, "7|" + cid, "0|" + ann, "7|" + dan, "8|" + cid, "0|" + ann}),
        messages("CONF"));
    EXPECT_EQ((std::vector<std::string>{ann, bob, dan}), active("CONF"));
    std::vector<std::string> const texts = ui();
    std::vector<std::string> kinds;
    for (auto const& t : texts)
        if (t.find("{\"typingNotification\"") != 0) kinds.push_back(prefix(t));
    EXPECT_EQ(
        (std::vector<std::string>{"{\"listAdd\":{\"type\":\"message\"", "{\"listAdd\":{\"type\":\"message\"",
                                  "{\"listAdd\":{\"type\":\"message\"", "{\"listChange\":{\"type\":\"conversation\"",
                                  "{\"listAdd\":{\"type\":\"user\"", "{\"listAdd\":{\"type\":\"pinToUser\""}),
        kinds);
    EXPECT_NE(std::string::npos, texts.at(texts.size() - 2).find("Dan"));

    // The owner (Ann, who started it) left out by Bob: the conference is no longer private.
    EXPECT_EQ(1, m_phone->number("select IsPrivate from Conversations where ExternalId = 'CONF'"));
    ASSERT_EQ(orv::qmt::ReceiveResult::Delivered,
              receive(bob, text(3, "z", "Bob", std::string("CONF"), dan + ":Dan,")));
    EXPECT_EQ((std::vector<std::string>{bob, dan}), active("CONF"));
    EXPECT_EQ(0, m_phone->number("select IsPrivate from Conversations where ExternalId = 'CONF'"));
    EXPECT_TRUE(m_log.contains("pav::core::ConversationManager: Owner "));
    EXPECT_EQ("8|" + ann, messages("CONF").at(7));

    // The same members listed again: no member message.
    ASSERT_EQ(orv::qmt::ReceiveResult::Delivered,
              receive(dan, text(4, "w", "Dan", std::string("CONF"), bob + ":Bob," + me + ":Me,")));
    EXPECT_EQ((std::vector<std::string>{bob, dan}), active("CONF"));
    EXPECT_EQ("0|" + dan, messages("CONF").back());
}

TEST_F(ConversationInboundTest, chatWithAListBecomesAConference) {
    ASSERT_EQ(orv::qmt::ReceiveResult::Delivered, receive(ann, text(1, "x", "Ann", std::string("CHAT"))));
    ASSERT_EQ(orv::qmt::ReceiveResult::Delivered, receive(ann, text(2, "x", "Ann", std::string("CHAT"), me + ":Me,")));
    // Only the local PIN: an empty list, still a chat.
    EXPECT_EQ(0, m_phone->number("select IsConference from Conversations where ExternalId = 'CHAT'"));
    ASSERT_EQ(orv::qmt::ReceiveResult::Delivered,
              receive(ann, text(3, "x", "Ann", std::string("CHAT"), bob + ":Bob,")));
    EXPECT_EQ(1, m_phone->number("select IsConference from Conversations where ExternalId = 'CHAT'"));
    EXPECT_EQ((std::vector<std::string>{"0|" + ann, "0|" + ann, "7|" + bob, "0|" + ann}), messages("CHAT"));
}

}  // namespace
}  // namespace pav::test
