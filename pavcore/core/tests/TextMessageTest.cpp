#include "pavcore/core/tests/ChatFixture.h"

#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/exceptions.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"

#include <algorithm>

namespace pav::test {
namespace {

using data::Conversation;
using data::Participant;
using data::TextMessage;

class TextMessageTest : public ChatFixture {
protected:
    void SetUp() override {
        m_config.maxMessages = 3;
        ChatFixture::SetUp();
        alice = contact(1);
        chat.reset(new Conversation(Conversation::openOneToOne(database(), *alice, Conversation::ChatType::Contact)));
        me = local(*chat);
        her = participant(*chat, *alice);
    }
    std::unique_ptr<data::User> alice;
    std::unique_ptr<Conversation> chat;
    std::unique_ptr<Participant> me, her;
};

TEST_F(TextMessageTest, OrdinalsSurviveAClear) {
    EXPECT_EQ(1u, say(*chat, *her).ordinal);
    EXPECT_EQ(2u, say(*chat, *her).ordinal);
    ASSERT_TRUE(chat->clearHistory());
    EXPECT_EQ(0, count("TextMessages"));
    EXPECT_EQ(3u, say(*chat, *her).ordinal);
    Conversation::List all;
    ASSERT_TRUE(Conversation::clearAllHistory(database(), all));
    ASSERT_EQ(1u, all.size());
    EXPECT_EQ(0u, all[0]->messageCount);
    EXPECT_EQ(4u, say(*chat, *her).ordinal);
}

TEST_F(TextMessageTest, LimitDropsTheOldest) {
    TextMessage first = say(*chat, *her);
    say(*chat, *her);
    say(*chat, *her);
    TextMessage fourth = say(*chat, *her);
    ASSERT_EQ(1u, fourth.removedMessages.size());
    EXPECT_EQ(first.id, fourth.removedMessages[0]->id);
    EXPECT_EQ(3, number("select MessageCount from Conversations"));
    EXPECT_EQ(4, number("select MessageOrdinal from Conversations"));
    EXPECT_EQ(2, number("select min(Ordinal) from TextMessages"));

    // With the limit lowered below what is stored, every message beyond it goes.
    for (int i = 0; i < 3; ++i) {
        exec(
            "insert into TextMessages (Ordinal, PacketId, ConversationId, ParticipantId, Type, IsInbound, State, "
            "Timestamp, Content) values (" +
            std::to_string(100 + i) + ", 0, " + std::to_string(chat->id) + ", " + std::to_string(her->id) +
            ", 0, 1, 4, 0, '')");
    }
    exec("update Conversations set MessageCount = 6, MessageOrdinal = 102");
    TextMessage next = say(*chat, *her);
    EXPECT_EQ(4u, next.removedMessages.size());
    EXPECT_EQ(103u, next.ordinal);
    EXPECT_EQ(3, count("TextMessages"));
    EXPECT_EQ(3, number("select MessageCount from Conversations"));
}

// The cap never deletes an outbound text not yet delivered (Pending, Sending, Sent): the oldest
// others go in its place; with none of them left the chat keeps more than its cap, says so once,
// and the kept ones go at the first trim after they are delivered.
TEST_F(TextMessageTest, LimitKeepsOutboundTextsNotYetDelivered) {
    zel::slog::SlogCapture log;
    using State = TextMessage::State;
    TextMessage o1 = say(*chat, *me, "o1", false);
    TextMessage o2 = say(*chat, *me, "o2", false);
    ASSERT_TRUE(o2.setOutboundState(State::Sent, true));
    say(*chat, *her, "i3");
    auto const removed = [](TextMessage const& message) {
        std::string texts;
        for (auto const& gone : message.removedMessages) texts += gone->content + " ";
        return texts;
    };
    EXPECT_EQ("i3 ", removed(say(*chat, *her, "i4")));
    EXPECT_EQ("i4 ", removed(say(*chat, *her, "i5")));
    ASSERT_TRUE(o1.setOutboundState(State::Delivered, true));
    EXPECT_EQ("o1 ", removed(say(*chat, *her, "i6")));
    EXPECT_EQ("i5 ", removed(say(*chat, *me, "o7", false)));
    EXPECT_EQ("i6 ", removed(say(*chat, *me, "o8", false)));
    // Only texts not yet delivered: the chat goes past its cap.
    EXPECT_EQ("", removed(say(*chat, *me, "o9", false)));
    EXPECT_EQ("", removed(say(*chat, *her, "i10")));
    EXPECT_EQ(5, count("TextMessages"));
    EXPECT_EQ(5, number("select MessageCount from Conversations"));
    auto const records = log.records();
    EXPECT_EQ(1, std::count_if(records.begin(), records.end(), [](auto const& record) {
                  return record.severity == 4 &&
                         record.text.find(
                             "keeps more than its 3 texts: its oldest outbound texts are not delivered "
                             "yet, and go once they are") != std::string::npos;
              }));
    // Delivered, they go at the next trim, down to the cap.
    TextMessage o2Now = TextMessage::lookupById(database(), o2.id);
    ASSERT_TRUE(o2Now.setOutboundState(State::Delivered, true));
    std::int64_t const o7 = number("select TextMessageId from TextMessages where Content = 'o7'");
    TextMessage o7Now = TextMessage::lookupById(database(), o7);
    ASSERT_TRUE(o7Now.setOutboundState(State::Failed, true));
    EXPECT_EQ("o2 o7 i10 ", removed(say(*chat, *her, "i11")));
    EXPECT_EQ(3, count("TextMessages"));
    EXPECT_EQ(3, number("select MessageCount from Conversations"));
}

TEST_F(TextMessageTest, ContentByType) {
    TextMessage ping(database(), *chat, *her, true, TextMessage::Type::Ping, "ignored", 5);
    EXPECT_EQ("", ping.content);
    std::string longText;
    for (int i = 0; i < 2001; ++i) longText += "\xc3\xa9";  // two bytes each
    TextMessage cut = say(*chat, *her, longText);
    EXPECT_EQ(4000u, cut.content.size());
    EXPECT_EQ(4000, number("select length(cast(Content as blob)) from TextMessages where TextMessageId = " +
                           std::to_string(cut.id)));
    try {
        TextMessage::createWithoutContent(database(), *chat, *her, true, TextMessage::Type::Text);
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ("orv::db::db_error: Refusing to construct for type=Text without content and/or foreignId",
                     e.what());
    }
    EXPECT_THROW(TextMessage(database(), *chat, *her, true, TextMessage::Type::ChannelInvitation, "", 1),
                 orv::db::db_error);
}

TEST_F(TextMessageTest, DefaultStatesAndNewCount) {
    TextMessage in = say(*chat, *her);
    TextMessage out = say(*chat, *me, "yo", false);
    EXPECT_EQ(TextMessage::State::Delivered, in.state);
    EXPECT_EQ(TextMessage::State::Sending, out.state);
    EXPECT_EQ(1u, TextMessage::newMessageCount(database()));
}

TEST_F(TextMessageTest, WriterMustBelongToTheConversation) {
    auto bob = contact(2);
    Conversation other = Conversation::openOneToOne(database(), *bob, Conversation::ChatType::Contact);
    auto bobs = participant(other, *bob);
    try {
        say(*chat, *bobs);
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_EQ("orv::db::db_error: Participant id=" + std::to_string(bobs->id) +
                      " is not a member of conversation id=" + std::to_string(chat->id),
                  std::string(e.what()));
    }
}

TEST_F(TextMessageTest, Lookups) {
    TextMessage message = say(*chat, *her, "hello", true, 42);
    EXPECT_EQ(message.id, TextMessage::lookupById(database(), message.id).id);
    EXPECT_EQ(message.id, TextMessage::lookupByOrdinal(database(), *chat->uri, 1).id);
    EXPECT_EQ(message.id, TextMessage::lookupByConversationAndExternalId(database(), chat->id, 42).id);
    EXPECT_EQ(message.id, TextMessage::lookupByConversationExternalId(database(), *chat->externalId, 42).id);
    EXPECT_EQ(message.id, TextMessage::lookupByExternalId(database(), *alice, 42).id);
    EXPECT_TRUE(TextMessage::existsByExternalId(database(), 42, chat->id, her->id));
    EXPECT_FALSE(TextMessage::existsByExternalId(database(), 42, chat->id, me->id));
    try {
        TextMessage::lookupByPacketId(database(), 0);  // the message's packet id is 0
        FAIL();
    } catch (data::not_found const& e) {
        EXPECT_STREQ("pav::data::not_found: Text message not found by packetId=0", e.what());
    }
    try {
        TextMessage::lookupByOrdinal(database(), *chat->uri, 9);
        FAIL();
    } catch (data::not_found const& e) {
        EXPECT_EQ("pav::data::not_found: No existing message found for conversation URI id=" + chat->uri->value() +
                      " ordinal=9",
                  std::string(e.what()));
    }

    orv::json::parser::Value request("{\"id\":\"1\"}");
    EXPECT_EQ(message.id, TextMessage::lookupByJson(database(), chat->uri->text(), request.asObject()).id);
    EXPECT_THROW(TextMessage::lookupByJson(database(), boost::none, request.asObject()), orv::json::parser::exception);
    TextMessage::List all;
    EXPECT_TRUE(TextMessage::loadAll(database(), chat->uri->text(), all));
    EXPECT_EQ(1u, all.size());
    EXPECT_FALSE(TextMessage::loadAll(database(), alice->uri().text(), all));
}

TEST_F(TextMessageTest, PagesOfTheNewestByOrdinal) {
    auto bob = contact(2);
    Conversation other = Conversation::openOneToOne(database(), *bob, Conversation::ChatType::Contact);
    auto bobs = participant(other, *bob);
    for (int n = 1; n <= 5; ++n) {
        TextMessage message = say(*chat, n % 2 ? *her : *me, "m" + std::to_string(n), n % 2 == 1);
        // Delivered, the limit may drop it.
        if (n % 2 == 0) message.setOutboundState(TextMessage::State::Delivered, true);
    }
    say(other, *bobs, "elsewhere");  // the limit of 3 kept ordinals 3 to 5 of the chat

    auto ordinals = [](TextMessage::List const& list) {
        std::vector<std::uint64_t> found;
        for (auto const& m : list) found.push_back(m->ordinal);
        return found;
    };
    struct Case {
        std::uint32_t count;
        boost::optional<std::uint64_t> before;
        std::vector<std::uint64_t> expected;
    } const cases[] = {
        {2, boost::none, {4, 5}},    {10, boost::none, {3, 4, 5}}, {2, std::uint64_t(5), {3, 4}},
        {2, std::uint64_t(4), {3}},  {2, std::uint64_t(3), {}},    {0, boost::none, {}},
        {1, ~std::uint64_t(0), {5}},
    };
    TextMessage::List page;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.count);
        ASSERT_TRUE(TextMessage::loadPage(database(), chat->uri->text(), c.count, c.before, page));
        EXPECT_EQ(c.expected, ordinals(page));
    }

    // A page holds what loadAll reads of the same messages.
    TextMessage::List all;
    ASSERT_TRUE(TextMessage::loadAll(database(), chat->uri->text(), all));
    ASSERT_TRUE(TextMessage::loadPage(database(), chat->uri->text(), 3, boost::none, page));
    ASSERT_EQ(3u, page.size());
    ASSERT_EQ(3u, all.size());
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(json(*all[i]), json(*page[i]));
        EXPECT_EQ(all[i]->id, page[i]->id);
        EXPECT_EQ(all[i]->senderDisplayName, page[i]->senderDisplayName);
        EXPECT_TRUE(chat->externalId == page[i]->conversationExternalId);
        EXPECT_EQ(chat->id, page[i]->conversationId);
    }
    EXPECT_EQ("m5", page[2]->content);
    EXPECT_TRUE(page[2]->isInbound);
    EXPECT_EQ(her->id, page[2]->participantId);

    for (auto const& listId : {boost::optional<std::string>(), boost::optional<std::string>("nonsense"),
                               boost::optional<std::string>(alice->uri().text())}) {
        EXPECT_FALSE(TextMessage::loadPage(database(), listId, 2, boost::none, page));
        EXPECT_TRUE(page.empty());
    }
}

TEST_F(TextMessageTest, JsonElements) {
    TextMessage message = say(*chat, *her, "hello \"you\"", true, 42);
    exec("update TextMessages set Timestamp = 1700000000");
    TextMessage loaded = TextMessage::lookupById(database(), message.id);
    EXPECT_EQ("{\"id\":\"1\",\"conv\":\"" + chat->uri->value() +
                  "\",\"status\":\"Delivered\",\"timestamp\":\"1700000000\",\"senderUri\":\"" + alice->uri().text() +
                  "\",\"incoming\":true,\"type\":\"Text\",\"message\":\"hello \\\"you\\\"\"}",
              json(loaded));
    ASSERT_TRUE(loaded.setState(TextMessage::State::Read, true));
    EXPECT_EQ("{\"id\":\"1\",\"conv\":\"" + chat->uri->value() + "\",\"status\":\"Read\"}", json(loaded));

    TextMessage event =
        TextMessage::createWithoutContent(database(), *chat, *me, false, TextMessage::Type::ConfUserLeft);
    ASSERT_TRUE(Conversation::hide(database(), chat->id));
    TextMessage hidden = TextMessage::lookupById(database(), event.id);
    EXPECT_EQ("{\"id\":\"2\",\"status\":\"Sending\",\"timestamp\":\"" + std::to_string(hidden.timestamp) +
                  "\",\"senderUri\":\"" + me->user->uri().text() + "\",\"incoming\":false,\"type\":\"ConfUserLeft\"}",
              json(hidden));
}

TEST_F(TextMessageTest, PrintedForm) {
    TextMessage message = say(*chat, *her, "hello", true, 42);
    EXPECT_EQ("pav::data::TextMessage[ordinal=1, type=Text, dir=in, state=Delivered, from=" + alice->uri().text() +
                  ", packetId=0, externalId=42]",
              orv::db::print(message));
    EXPECT_EQ("*unknown* [code=99]", orv::db::print(static_cast<TextMessage::Type::type>(99)));
}

}  // namespace
}  // namespace pav::test
