// What of a text request a run that ended had stored, judged from the texts stored after the mark
// it took before it handled the request.
#include "pavcore/core/core/SentTextReplay.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/tests/ChatFixture.h"
#include "runtime/db/Transaction.h"

#include <gtest/gtest.h>
#include <boost/optional/optional_io.hpp>

#include <vector>

namespace pav::test {
namespace {

using data::Conversation;
using data::TextMessage;
using Type = TextMessage::Type;

// An outbound (or inbound) text of chat 0 or 1.
struct Stored {
    int chat;
    std::string content;
    Type::type type = Type::Text;
    bool inbound = false;
};

std::string const c0 = "pavpim://conversation/c0";
std::string const c1 = "pavpim://conversation/c1";

std::string textTo(std::vector<std::string> const& to, std::string const& text = "hi") {
    std::string list;
    for (std::string const& uri : to) list += (list.empty() ? "\"" : ",\"") + uri + "\"";
    return "{\"textMessage\":{\"to\":[" + list + "],\"text\":\"" + text + "\"}}";
}

class SentTextReplayTest : public ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        for (int n = 0; n < 2; ++n) {
            m_users.push_back(contact(n + 1));
            m_chats.push_back(Conversation::openOneToOne(database(), *m_users.back(), Conversation::ChatType::Contact,
                                                         data::Uri::parse(n == 0 ? c0 : c1)));
            m_me.push_back(local(m_chats.back()));
            m_them.push_back(participant(m_chats.back(), *m_users.back()));
        }
    }
    void store(Stored const& text) {
        TextMessage(database(), m_chats[std::size_t(text.chat)],
                    text.inbound ? *m_them[std::size_t(text.chat)] : *m_me[std::size_t(text.chat)], text.inbound,
                    text.type, text.content, ++m_externalId);
    }

    std::vector<std::unique_ptr<data::User>> m_users;
    std::vector<Conversation> m_chats;
    std::vector<std::unique_ptr<data::Participant>> m_me, m_them;
    std::int64_t m_externalId = 500;
};

TEST_F(SentTextReplayTest, WhatIsLeftOfARequestIsWhatWasNotStoredAfterTheMark) {
    std::string const broadcast =
        "{\"textMessage\":{\"to\":[\"" + m_users[1]->uri().text() + "\"],\"text\":\"all\",\"broadcast\":true}}";
    struct Case {
        char const* name;
        std::vector<Stored> before;
        std::vector<Stored> after;
        std::string request;
        boost::optional<std::string> left;
    } const cases[] = {
        {"stored", {}, {{0, "hi"}}, textTo({c0}), boost::none},
        {"stored before the mark only", {{0, "hi"}}, {}, textTo({c0}), textTo({c0})},
        {"stored for the first of two chats", {}, {{0, "hi"}}, textTo({c0, c1}), textTo({c1})},
        {"stored for both", {}, {{0, "hi"}, {1, "hi"}}, textTo({c0, c1}), boost::none},
        {"another text stored", {}, {{0, "other"}}, textTo({c0}), textTo({c0})},
        {"the same text in another chat", {}, {{1, "hi"}}, textTo({c0}), textTo({c0})},
        {"the same text coming in", {}, {{0, "hi", Type::Text, true}}, textTo({c0}), textTo({c0})},
        {"a ping stored", {}, {{0, "", Type::Ping}}, "{\"pingMessage\":{\"to\":[\"" + c0 + "\"]}}", boost::none},
        {"a broadcast stored", {}, {{1, "all", Type::Broadcast}}, broadcast, boost::none},
        {"a broadcast not stored", {}, {{1, "all"}}, broadcast, broadcast},
        {"an unknown recipient",
         {},
         {},
         textTo({"pavpim://conversation/none"}),
         textTo({"pavpim://conversation/none"})},
        {"another request",
         {},
         {{0, "hi"}},
         "{\"messageStatus\":{\"to\":[\"" + c0 + "\"],\"text\":\"hi\"}}",
         "{\"messageStatus\":{\"to\":[\"" + c0 + "\"],\"text\":\"hi\"}}"},
        {"no JSON", {}, {}, "{\"textMessage\":", std::string("{\"textMessage\":")},
    };
    core::SentTextReplay const replay(database());
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        for (Stored const& text : c.before) store(text);
        std::string const mark = replay.mark();
        for (Stored const& text : c.after) store(text);
        EXPECT_EQ(c.left, replay.remainder(c.request, mark));
    }
    EXPECT_EQ(textTo({c0}), replay.remainder(textTo({c0}), "")) << "no mark: nothing can be told";
}

// Requests handled together take their marks in one transaction. When it never commits, the next
// run stores the same texts again under the same ids: a mark naming a text that is gone, or another
// one now, tells that nothing of its request was stored.
TEST_F(SentTextReplayTest, AMarkTakenInWorkThatNeverCommittedTellsNothingWasStored) {
    core::SentTextReplay const replay(database());
    store({0, "hi"});
    std::string const committed = replay.mark();
    std::string uncommitted;
    {
        orv::db::Transaction transaction(database().m_database);
        store({0, "hi"});
        uncommitted = replay.mark();
    }
    EXPECT_NE(committed, uncommitted);
    EXPECT_EQ(textTo({c0}), replay.remainder(textTo({c0}), uncommitted)) << "its text is gone";
    store({0, "hi"});
    store({0, "hi"});
    EXPECT_EQ(textTo({c0}), replay.remainder(textTo({c0}), uncommitted)) << "another text has its id";
    EXPECT_EQ(boost::none, replay.remainder(textTo({c0}), committed)) << "a committed mark still tells";
    for (char const* broken : {"12", ":5", "x:1", "1:y", "99999:"})
        EXPECT_EQ(textTo({c0}), replay.remainder(textTo({c0}), broken)) << broken;
}

}  // namespace
}  // namespace pav::test
