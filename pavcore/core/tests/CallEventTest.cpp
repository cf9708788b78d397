#include "pavcore/core/tests/ChatFixture.h"

#include "pavcore/core/data/CallEvent.h"
#include "pavcore/core/data/RemovedId.h"
#include "pavcore/core/data/exceptions.h"
#include "runtime/db/bind.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"

namespace pav::test {
namespace {

using data::CallEvent;
using data::Conversation;

class CallEventTest : public ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        alice = contact(1);
        chat.reset(new Conversation(Conversation::openOneToOne(database(), *alice, Conversation::ChatType::Contact)));
        her = participant(*chat, *alice);
    }
    std::unique_ptr<data::User> alice;
    std::unique_ptr<Conversation> chat;
    std::unique_ptr<data::Participant> her;
};

TEST_F(CallEventTest, JsonWithAndWithoutDuration) {
    CallEvent missed = CallEvent::create(database(), *her, CallEvent::EventType::ConnectionError,
                                         CallEvent::CallType::Video, true, "lost", boost::none, 1700000000);
    EXPECT_EQ(1, count("CallEvents", "Duration is null"));
    EXPECT_EQ("{\"id\":\"" + std::to_string(missed.id) +
                  "\",\"eventType\":\"ConnectionError\",\"callType\":\"Video\",\"incoming\":true,\"userUri\":\"" +
                  alice->uri().text() + "\",\"message\":\"lost\",\"timestamp\":\"1700000000\"}",
              json(missed));
    CallEvent ended =
        CallEvent::create(database(), *her, CallEvent::EventType::Ended, CallEvent::CallType::Voice, false, "", 65u, 1);
    orv::json::parser::Value request("{\"id\":\"" + std::to_string(ended.id) + "\"}");
    CallEvent loaded(database(), request.asObject());
    EXPECT_NE(std::string::npos, json(loaded).find("\"duration\":65,\"timestamp\":\"1\"}"));
    EXPECT_EQ("pav::data::CallEvent[id=" + std::to_string(ended.id) + ", eventType=Ended]", orv::db::print(loaded));
    orv::json::parser::Value missing("{\"id\":\"999\"}");
    EXPECT_THROW(CallEvent(database(), missing.asObject()), data::not_found);
}

TEST_F(CallEventTest, NamesFromJsonAreExact) {
    orv::json::parser::Value good("{\"callType\":\"Video\",\"eventType\":\"Missed\"}");
    EXPECT_EQ(CallEvent::CallType::Video, CallEvent::callTypeFromJson(good.asObject()));
    EXPECT_EQ(CallEvent::EventType::Missed, CallEvent::eventTypeFromJson(good.asObject()));
    orv::json::parser::Value lower("{\"callType\":\"voice\",\"eventType\":\"missed\"}");
    try {
        CallEvent::eventTypeFromJson(lower.asObject());
        FAIL();
    } catch (orv::json::parser::wrong_type const& e) {
        EXPECT_NE(std::string::npos,
                  std::string(e.what()).find("can't convert \"missed\" to pav::data::CallEvent::EventType"));
    }
    EXPECT_THROW(CallEvent::callTypeFromJson(lower.asObject()), orv::json::parser::wrong_type);
    orv::json::parser::Value none("{}");
    EXPECT_THROW(CallEvent::callTypeFromJson(none.asObject()), orv::json::parser::no_such_key);
}

TEST_F(CallEventTest, RemoveAllForConversation) {
    std::vector<data::RemovedId> removed;
    ASSERT_TRUE(CallEvent::removeAllForConversation(database(), chat->id, removed));
    EXPECT_TRUE(removed.empty());
    CallEvent a = CallEvent::create(database(), *her, CallEvent::EventType::Busy, CallEvent::CallType::Voice, true, "",
                                    boost::none, 1);
    CallEvent b = CallEvent::create(database(), *her, CallEvent::EventType::Busy, CallEvent::CallType::Voice, true, "",
                                    boost::none, 2);
    auto bob = contact(2);
    Conversation other = Conversation::openOneToOne(database(), *bob, Conversation::ChatType::Contact);
    CallEvent::create(database(), *participant(other, *bob), CallEvent::EventType::Busy, CallEvent::CallType::Voice,
                      true, "", boost::none, 3);
    ASSERT_TRUE(CallEvent::removeAllForConversation(database(), chat->id, removed));
    ASSERT_EQ(2u, removed.size());
    EXPECT_EQ(a.id, removed[0].id);
    EXPECT_EQ(b.id, removed[1].id);
    EXPECT_EQ(1, count("CallEvents"));
    CallEvent::List all;
    ASSERT_TRUE(CallEvent::loadAll(database(), all));
    EXPECT_EQ(1u, all.size());
}

}  // namespace
}  // namespace pav::test
