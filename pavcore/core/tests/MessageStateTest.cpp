#include "pavcore/core/tests/ChatFixture.h"

#include "pavcore/core/data/Uri.h"

#include <vector>

namespace pav::test {
namespace {

using data::Conversation;
using data::Participant;
using data::TextMessage;
using State = TextMessage::State;

class MessageStateTest : public ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        alice = contact(1);
        chat.reset(new Conversation(Conversation::openOneToOne(database(), *alice, Conversation::ChatType::Contact)));
        me = local(*chat);
        her = participant(*chat, *alice);
    }
    // A stored message in the given state, loaded back from its row.
    TextMessage stored(bool inbound, int state, std::uint32_t packetId = 0) {
        TextMessage message = say(*chat, inbound ? *her : *me, "x", inbound, ++externalId);
        exec("update TextMessages set State = " + std::to_string(state) + ", PacketId = " + std::to_string(packetId) +
             " where TextMessageId = " + std::to_string(message.id));
        return TextMessage::lookupById(database(), message.id);
    }
    long long storedState(TextMessage const& message) {
        return number("select State from TextMessages where TextMessageId = " + std::to_string(message.id));
    }
    long long storedPacketId(TextMessage const& message) {
        return number("select PacketId from TextMessages where TextMessageId = " + std::to_string(message.id));
    }

    std::unique_ptr<data::User> alice;
    std::unique_ptr<Conversation> chat;
    std::unique_ptr<Participant> me, her;
    std::int64_t externalId = 0;
};

// The whole transition table: rows are current states, columns requested ones, for outgoing (o)
// and incoming (i) messages. 9 is a value without a name.
TEST_F(MessageStateTest, TransitionTable) {
    int const states[] = {0, 1, 2, 3, 4, 5, 9};
    //                       to: Pending Failed Sending Sent Delivered Read unnamed
    char const* const outgoing[] = {
        /* Pending   */ "0111111",
        /* Failed    */ "1000000",
        /* Sending   */ "1101110",
        /* Sent      */ "1100110",
        /* Delivered */ "0100010",
        /* Read      */ "0000000",
        /* unnamed   */ "1111110",
    };
    char const* const incoming[] = {
        "0111111", "1000000", "1101110", "1100110",
        "0000010",  // an incoming Delivered message cannot fail
        "0000000", "1111110",
    };
    for (bool inbound : {false, true}) {
        char const* const* table = inbound ? incoming : outgoing;
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 7; ++column) {
                SCOPED_TRACE(std::string(inbound ? "in " : "out ") + std::to_string(states[row]) + " -> " +
                             std::to_string(states[column]));
                bool const expected = table[row][column] == '1';
                EXPECT_EQ(expected,
                          TextMessage::isTransitionAllowed(static_cast<State::type>(states[row]),
                                                           static_cast<State::type>(states[column]), inbound));
                TextMessage message = stored(inbound, states[row]);
                EXPECT_EQ(expected, message.setState(static_cast<State::type>(states[column]), false));
                EXPECT_EQ(expected ? states[column] : states[row], storedState(message));
            }
        }
    }
}

TEST_F(MessageStateTest, PacketIdFollowsTheState) {
    TextMessage pending = stored(false, State::Pending, 0);
    EXPECT_TRUE(pending.setState(State::Sending, false, 77u));
    EXPECT_EQ(77, storedPacketId(pending));

    TextMessage other = stored(false, State::Pending, 5);
    EXPECT_TRUE(other.setState(State::Sent, false, 88u));  // ignored: only Sending takes one
    EXPECT_EQ(5, storedPacketId(other));

    for (int target : {State::Pending, State::Failed, State::Read}) {
        TextMessage sending = stored(false, State::Sending, 9);
        ASSERT_TRUE(sending.setState(static_cast<State::type>(target), true));
        EXPECT_EQ(0, storedPacketId(sending));
        EXPECT_FALSE(sending.fullJson);
    }
}

TEST_F(MessageStateTest, SetPacketIdTakesItFromOthers) {
    TextMessage sent = stored(false, State::Sent, 0);
    EXPECT_FALSE(sent.setPacketId(40));
    TextMessage holder = stored(false, State::Sending, 40);
    TextMessage sending = stored(false, State::Sending, 0);
    EXPECT_TRUE(sending.setPacketId(40));
    EXPECT_EQ(40, storedPacketId(sending));
    EXPECT_EQ(0, storedPacketId(holder));
    TextMessage inbound = stored(true, State::Pending, 0);
    EXPECT_FALSE(inbound.setPacketId(41));
    EXPECT_FALSE(inbound.markSending(41u, false));
}

TEST_F(MessageStateTest, SaveOfAGoneRowFails) {
    TextMessage message = stored(false, State::Sending);
    exec("delete from TextMessages where TextMessageId = " + std::to_string(message.id));
    EXPECT_FALSE(message.setState(State::Sent, false));
}

TEST_F(MessageStateTest, MarkInboundReadUpToAnIncomingOrdinal) {
    TextMessage a = stored(true, State::Delivered);    // 1
    TextMessage failed = stored(true, State::Failed);  // 2
    TextMessage mine = stored(false, State::Sent);     // 3
    TextMessage b = stored(true, State::Delivered);    // 4
    TextMessage ping = TextMessage::createWithoutContent(database(), *chat, *her, true,
                                                         TextMessage::Type::ConfUserJoined);  // 5
    TextMessage later = stored(true, State::Delivered);                                       // 6
    EXPECT_EQ(5u, TextMessage::newMessageCount(database()));  // every unread incoming one

    TextMessage::List marked;
    boost::optional<std::uint32_t> index;
    TextMessage::markInboundRead(database(), *chat->uri, mine.ordinal, marked, index);
    EXPECT_TRUE(marked.empty());

    TextMessage::markInboundRead(database(), *chat->uri, ping.ordinal, marked, index);
    ASSERT_EQ(3u, marked.size());
    EXPECT_EQ(a.id, marked[0]->id);
    EXPECT_EQ(b.id, marked[1]->id);
    EXPECT_EQ(ping.id, marked[2]->id);
    ASSERT_TRUE(index);
    EXPECT_EQ(1u, *index);  // the conference event does not count
    EXPECT_EQ(State::Failed, storedState(failed));
    EXPECT_EQ(State::Delivered, storedState(later));
    EXPECT_EQ(2u, TextMessage::newMessageCount(database()));
}

TEST_F(MessageStateTest, MarkOutboundReadMarksDeliveredOnesAndTheTarget) {
    TextMessage sent = stored(false, State::Sent);
    TextMessage delivered = stored(false, State::Delivered);
    TextMessage target = stored(false, State::Sent);
    TextMessage::List marked;
    TextMessage::markOutboundRead(database(), chat->id, *target.externalId, marked);
    ASSERT_EQ(2u, marked.size());
    EXPECT_EQ(delivered.id, marked[0]->id);
    EXPECT_EQ(target.id, marked[1]->id);
    EXPECT_EQ(State::Sent, storedState(sent));
    EXPECT_EQ(State::Read, storedState(target));

    TextMessage::markOutboundRead(database(), chat->id, 12345, marked);
    EXPECT_TRUE(marked.empty());
}

TEST_F(MessageStateTest, PendingOutboundWithPacketIds) {
    TextMessage waiting = stored(false, State::Pending, 7);
    stored(false, State::Pending, 0);
    stored(false, State::Sending, 8);
    stored(true, State::Pending, 9);
    TextMessage::List pending;
    ASSERT_TRUE(TextMessage::loadPendingOutbound(database(), pending));
    ASSERT_EQ(1u, pending.size());
    EXPECT_EQ(waiting.id, pending[0]->id);
    EXPECT_EQ(*chat->uri, *pending[0]->conversationUri);
}

}  // namespace
}  // namespace pav::test
