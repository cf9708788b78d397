// Channel chats on one phone: the packet-header addresses of messages to a channel the user
// subscribes to and of answers to a subscriber of the user's own channel, subscribers' messages
// received, and invitations to a channel sent in chats.
#include "pavcore/core/tests/PhoneFixture.h"
#include "platform/slog/SlogCapture.h"
#include "protocol/orv_im/ChannelInvitationBlob.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/PacketHeader.h"
#include "protocol/orv_im/PacketHeaderData.h"
#include "protocol/orv_im/Serializer.h"
#include "protocol/orv_im/TextMessage.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

namespace im = orv::orv_im;
using Limiter = orv::qmt::RateLimiter::SendResult;

std::string const me = "0b0b0c02";
std::string const subscriber = "0a0a0a01";
char const* const jidType = "urn:pav:channel:jid";

class ChannelChatTest : public MasterDbFixture {
protected:
    void SetUp() override {
        m_phone = std::make_unique<Phone>(m_loop, m_library, m_dir.file("me.db"), m_config, me, false);
        // OWN is the local user's channel; SUB a channel it subscribes to, owned by "Chan".
        m_phone->exec(
            "insert into Channels (ExternalId, Status, OwnerId, IsSubscriber, HasNewPost, IsNewPushedChannel) values "
            "('OWN', 0, 0, 0, 0, 0)");
        m_phone->exec(
            "insert into Channels (ExternalId, Status, OwnerId, IsSubscriber, HasNewPost, IsNewPushedChannel) values "
            "('SUB', 0, null, 1, 0, 0)");
        long long const sub = m_phone->number("select ChannelId from Channels where ExternalId = 'SUB'");
        m_phone->exec(
            "insert into Users (ChannelIdIdent, ClientVersion, DisplayName, Nickname, EmailAddress, Jid, IsIgnored) "
            "values (" +
            std::to_string(sub) + ", 0, 'Chan', '', '', 'owner@sub', 0)");
        m_channelUser = m_phone->number("select max(UserId) from Users");
        m_phone->exec("update Channels set OwnerId = " + std::to_string(m_channelUser) +
                      " where ChannelId = " + std::to_string(sub));
    }
    // A subscriber's message to a channel, its packet header from a PIN address to a channel address.
    orv::qmt::ReceiveResult::type toChannel(std::string const& fromText, std::string const& toType,
                                            std::string const& to, im::TextMessage const& message) {
        im::PacketHeader const header(
            0, std::make_unique<im::PacketHeaderData>(1, "urn:pav:mpop", fromText, toType, to, message.typeCode()));
        std::string body;
        header.serialize(body);
        message.serialize(body);
        std::string frame;
        im::Serializer(0, boost::none).serialize(body.data(), body.size(), frame, false);
        return m_phone->deliverFrame(subscriber, frame);
    }
    static im::TextMessage text(std::uint32_t id, boost::optional<std::string> convId,
                                boost::optional<std::string> channel) {
        return im::TextMessage(id, "to the channel", "Sub:scriber", convId, boost::none, boost::none, boost::none,
                               boost::none, boost::none, channel);
    }
    void send(std::string const& uri, bool ping = false) {
        orv::json::parser::Value const value("{\"to\":[\"" + uri + "\"],\"text\":\"words\"}");
        m_phone->manager.sendTextMessage(value.asObject(), ping);
    }
    std::unique_ptr<im::Deserializer> frameOf(SentDatagram const& sent) {
        return std::make_unique<im::Deserializer>(sent.frame.data(), sent.frame.data() + sent.frame.size());
    }
    std::vector<std::string> ui() {
        std::vector<std::string> texts;
        for (auto const& t : m_phone->uiSent)
            if (t.find("{\"typingNotification\"") != 0) texts.push_back(t.substr(0, t.find(",\"", 12)));
        m_phone->uiSent.clear();
        return texts;
    }

    orv::io::AsyncLoop m_loop;
    std::unique_ptr<Phone> m_phone;
    long long m_channelUser = 0;
    zel::slog::SlogCapture m_log;
};

TEST_F(ChannelChatTest, toAChannelTheUserSubscribesTo) {
    data::User const owner(*m_phone->database, m_channelUser);
    data::Conversation const chat =
        data::Conversation::openOneToOne(*m_phone->database, owner, data::Conversation::ChatType::Channel);
    send(chat.uri->text());
    send(chat.uri->text(), true);
    ASSERT_EQ(2u, m_phone->sends.size());
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto const frame = frameOf(m_phone->sends[i]);
        ASSERT_TRUE(frame->sourceAddress());
        EXPECT_EQ(me, frame->sourceAddress()->pins().begin()->text());
        ASSERT_TRUE(frame->destinationChannel());
        EXPECT_EQ(std::string("owner@sub"), *frame->destinationChannel()->jid());
        // The header names the JID only; the channel travels in the message.
        EXPECT_FALSE(frame->destinationChannel()->externalChannelId());
        char const* position = frame->payloadBegin();
        im::TextMessage const wire(position, frame->payloadEnd());
        EXPECT_EQ(std::string("SUB"), *wire.externalChannelId());
        EXPECT_EQ(wire.messageId(), *wire.sequence());
        EXPECT_FALSE(wire.participants());
        // A Ping goes as its stored content.
        EXPECT_EQ(i == 0 ? "words" : "", wire.message());
    }
    EXPECT_EQ(0, m_phone->number("select count(*) from TextMessages where State = 1"));
}

TEST_F(ChannelChatTest, subscribersWriteToTheOwnChannelAndGetAnswers) {
    im::TextMessage const first = text(9, std::string("SUBCHAT"), std::string("OWN"));
    EXPECT_EQ(orv::qmt::ReceiveResult::Delivered, toChannel("777/" + subscriber, jidType, "own@jid", first));
    EXPECT_EQ((std::vector<std::string>{"0|1|4|to the channel|9"}),
              m_phone->rows("select Type, IsInbound, State, Content, ExternalId from TextMessages", 5));
    EXPECT_EQ(1, m_phone->number("select count(*) from Conversations C join Channels CH on CH.ChannelId = "
                                 "C.ChannelId where CH.ExternalId = 'OWN' and C.ExternalId = 'SUBCHAT'"));
    EXPECT_EQ((std::vector<std::string>{"{\"listAdd\":{\"type\":\"message\"", "{\"listAdd\":{\"type\":\"conversation\"",
                                        "{\"listChange\":{\"type\":\"global\"", "{\"listAdd\":{\"type\":\"user\"",
                                        "{\"listAdd\":{\"type\":\"pinToUser\""}),
              ui());
    EXPECT_EQ("Subscriber", m_phone
                                ->rows("select DisplayName from Users U join UserPins P on P.UserId = U.UserId "
                                       "where P.Pin = '" +
                                           subscriber + "'",
                                       1)
                                .at(0));
    // The same frame again is stored once.
    EXPECT_EQ(orv::qmt::ReceiveResult::Delivered, toChannel("777/" + subscriber, jidType, "own@jid", first));
    EXPECT_EQ(1, m_phone->number("select count(*) from TextMessages"));
    EXPECT_TRUE(ui().empty());

    // The owner's answer goes from the channel service's JID to the subscriber's PIN address.
    std::string const uri = "pavpim://conversation/" +
                            m_phone->rows("select UriId from Conversations where ExternalId = 'SUBCHAT'", 1).at(0);
    send(uri);
    ASSERT_EQ(1u, m_phone->sends.size());
    auto const frame = frameOf(m_phone->sends[0]);
    ASSERT_TRUE(frame->sourceChannel());
    EXPECT_EQ(std::string(core::ConversationManager::st_defaultChannelServiceJid), *frame->sourceChannel()->jid());
    ASSERT_TRUE(frame->destinationAddresses());
    ASSERT_EQ(1u, frame->destinationAddresses()->size());
    EXPECT_EQ(subscriber, frame->destinationAddresses()->at(0).pins().begin()->text());
    char const* position = frame->payloadBegin();
    im::TextMessage const answer(position, frame->payloadEnd());
    EXPECT_EQ(std::string("SUBCHAT"), *answer.convId());
    EXPECT_EQ(std::string("OWN"), *answer.externalChannelId());
}

TEST_F(ChannelChatTest, subscriberMessagesMissingPartsAreRefused) {
    struct Case {
        char const* name;
        std::string from;
        std::string toType;
        std::string to;
        im::TextMessage message;
        std::string logged;
    } const cases[] = {
        {"to a channel id", "777/" + subscriber, "urn:pav:channel:channelId", "OWN",
         text(1, std::string("C"), std::string("OWN")),
         ": PacketHeader source address type=urn:pav:channel:channelId, expecting urn:pav:channel:jid"},
        {"no channel id", "777/" + subscriber, jidType, "own@jid", text(2, std::string("C"), boost::none),
         " to=own@jid without a channelId; ignoring"},
        {"no registration id", subscriber, jidType, "own@jid", text(3, std::string("C"), std::string("OWN")),
         " without a source registrationId; ignoring"},
        {"no conversation id", "777/" + subscriber, jidType, "own@jid", text(4, boost::none, std::string("OWN")),
         " without a conversationId  ignoring"},
        {"a channel of somebody else", "777/" + subscriber, jidType, "own@jid",
         text(5, std::string("C"), std::string("SUB")), "pav::core::ConversationManager: Failed to process "},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        EXPECT_EQ(orv::qmt::ReceiveResult::Delivered, toChannel(c.from, c.toType, c.to, c.message));
        EXPECT_TRUE(m_log.contains(c.logged));
        EXPECT_EQ(0, m_phone->number("select count(*) from TextMessages"));
        EXPECT_EQ(0, m_phone->number("select count(*) from Conversations"));
    }
}

TEST_F(ChannelChatTest, invitationsToAChannel) {
    long long const ann = m_phone->addContact("0a0a0a11", "Ann");
    long long const bob = m_phone->addContact("0a0a0a12", "Bob");
    long long const cid = m_phone->addContact("0a0a0a13", "Cid");
    auto const uriOf = [](long long id) { return data::Uri(data::Uri::Type::User, id); };

    // One contact: its new chat stays and is announced with the invitation.
    m_phone->manager.sendChannelInvitation(uriOf(ann), "OWN", std::string("come"), true);
    ASSERT_EQ(1u, m_phone->sends.size());
    EXPECT_EQ(std::vector<std::string>{"0a0a0a11"}, m_phone->sends[0].out.pins);
    auto const frame = frameOf(m_phone->sends[0]);
    char const* position = frame->payloadBegin();
    im::ChannelInvitationBlob const blob(position, frame->payloadEnd());
    EXPECT_EQ("OWN", blob.channelId());
    EXPECT_EQ(std::string("come"), *blob.caption());
    EXPECT_EQ((std::vector<std::string>{"0|OWN|come|" + std::to_string(blob.invitationId())}),
              m_phone->rows("select Incoming, ExternalChannelId, Caption, ExternalId from ChannelInvitations", 4));
    EXPECT_EQ((std::vector<std::string>{"16|0|2|" + std::to_string(blob.invitationId())}),
              m_phone->rows("select Type, IsInbound, State, ExternalId from TextMessages", 4));
    EXPECT_EQ(
        (std::vector<std::string>{"{\"listAdd\":{\"type\":\"channelInvitation\"", "{\"listAdd\":{\"type\":\"message\"",
                                  "{\"listAdd\":{\"type\":\"conversation\""}),
        ui());
    EXPECT_EQ(1, m_phone->number("select count(*) from Conversations where UriId is not null"));

    // Several contacts: the chats made for it are hidden again.
    for (long long id : {bob, cid}) m_phone->manager.sendChannelInvitation(uriOf(id), "OWN", boost::none, false);
    EXPECT_EQ(3, m_phone->number("select count(*) from ChannelInvitations"));
    EXPECT_EQ(3, m_phone->number("select count(*) from TextMessages where Type = 16"));
    EXPECT_EQ(1, m_phone->number("select count(*) from Conversations where UriId is not null"));
    EXPECT_EQ((std::vector<std::string>{"{\"listAdd\":{\"type\":\"channelInvitation\"",
                                        "{\"listAdd\":{\"type\":\"channelInvitation\""}),
              ui());

    // A full queue: stored, Failed, not announced.
    m_phone->sendResult = Limiter::QueueFull;
    m_phone->manager.sendChannelInvitation(uriOf(ann), "OWN", boost::none, true);
    EXPECT_EQ(4, m_phone->number("select count(*) from ChannelInvitations"));
    EXPECT_EQ(1, m_phone->number("select State from TextMessages order by TextMessageId desc limit 1"));
    EXPECT_TRUE(ui().empty());

    // No such contact: nothing stored.
    m_phone->manager.sendChannelInvitation(data::Uri(data::Uri::Type::User, 999), "OWN", boost::none, true);
    EXPECT_EQ(4, m_phone->number("select count(*) from ChannelInvitations"));
    EXPECT_TRUE(m_log.contains("pav::core::ConversationManager: Failed to send a channel invitation to="));
}

TEST_F(ChannelChatTest, theUiTellsTheOwnersChatsOfAChannelFromAFollowersByTheChannelsUri) {
    auto const json = [](data::Conversation const& conversation) {
        std::string out;
        {
            orv::json::Object element(out);
            conversation.writeJson(element);
        }
        return out;
    };
    // A follower's chat with the channel of "Chan".
    data::User const owner(*m_phone->database, m_channelUser);
    data::Conversation const following =
        data::Conversation::openOneToOne(*m_phone->database, owner, data::Conversation::ChatType::Channel);
    EXPECT_NE(std::string::npos, json(following).find("\"channelId\":\"SUB\",\"isChannel\":true,\"channelUri\":"
                                                      "\"pavpim://channel/ex/SUB\",\"isChannelOwner\":false,"))
        << json(following);
    // A subscriber's chat with the own channel.
    ASSERT_EQ(orv::qmt::ReceiveResult::Delivered,
              toChannel("777/" + subscriber, jidType, "own@jid", text(9, std::string("SUBCHAT"), std::string("OWN"))));
    data::Conversation const owned = data::Conversation::lookupByUri(
        *m_phone->database,
        data::Uri::parse("pavpim://conversation/" +
                         m_phone->rows("select UriId from Conversations where ExternalId = 'SUBCHAT'", 1).at(0)));
    EXPECT_NE(std::string::npos, json(owned).find("\"channelId\":\"OWN\",\"isChannel\":true,\"channelUri\":"
                                                  "\"pavpim://channel/ex/OWN\",\"isChannelOwner\":true,"))
        << json(owned);
}

}  // namespace
}  // namespace pav::test
