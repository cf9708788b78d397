// The "internal" object's messages on one phone: call events stored in the chat with the contact
// and announced after the commit, texts to contacts sent, and every malformed message logged and
// dropped with nothing recorded.
#include "pavcore/core/core/InternalVazozizur.h"
#include "pavcore/core/tests/PhoneFixture.h"
#include "platform/slog/SlogCapture.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/TextMessage.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

std::string const me = "0b0b0c02";
std::string const ann = "0a0a0a01";

class InternalVazozizurTest : public MasterDbFixture {
protected:
    void SetUp() override {
        m_phone = std::make_unique<Phone>(m_loop, m_library, m_dir.file("me.db"), m_config, me, false);
        m_annId = m_phone->addContact(ann, "Ann");
        m_internal = std::make_unique<core::InternalVazozizur>(m_phone->manager, 1000, 1000);
    }
    static std::string callEvent(std::string const& eventType, std::string const& callType, bool incoming,
                                 std::string const& pin, std::string const& extra = ",\"duration\":42") {
        return "{\"callEvent\":{\"eventType\":\"" + eventType + "\",\"callType\":\"" + callType +
               "\",\"incoming\":" + (incoming ? "true" : "false") + ",\"pin\":\"" + pin +
               "\",\"message\":\"call words\"" + extra + "}}";
    }
    std::vector<std::string> ui() {
        std::vector<std::string> texts;
        texts.swap(m_phone->uiSent);
        for (auto& t : texts) t = t.substr(0, t.find(",\"", 12));
        return texts;
    }
    long long count(char const* table) { return m_phone->number(std::string("select count(*) from ") + table); }

    orv::io::AsyncLoop m_loop;
    std::unique_ptr<Phone> m_phone;
    std::unique_ptr<core::InternalVazozizur> m_internal;
    long long m_annId = 0;
    zel::slog::SlogCapture m_log;
};

TEST_F(InternalVazozizurTest, callEventsOfEveryKindAreStoredInTheChat) {
    char const* const events[] = {"Ended",       "Disconnected", "Missed",   "Busy",
                                  "Unavailable", "Cancelled",    "Declined", "ConnectionError"};
    char const* const calls[] = {"Voice", "Video"};
    int n = 0;
    for (int e = 0; e < 8; ++e) {
        for (int c = 0; c < 2; ++c) {
            SCOPED_TRACE(std::string(events[e]) + " " + calls[c]);
            bool const incoming = (e + c) % 2 == 0;
            // The PIN in upper-case hexadecimal, as callers write it.
            m_internal->receive(callEvent(events[e], calls[c], incoming, "0A0A0A01",
                                          n % 3 ? ",\"duration\":" + std::to_string(n) : ""));
            EXPECT_EQ(std::to_string(e) + "|" + std::to_string(c) + "|" + (incoming ? "1" : "0") + "|call words|" +
                          (n % 3 ? std::to_string(n) : "null"),
                      m_phone
                          ->rows("select EventType, CallType, Incoming, Message, Duration from CallEvents order by "
                                 "CallEventId desc limit 1",
                                 5)
                          .at(0));
            // Its chat message: CallEvent, Sent in both directions, from the contact's participant.
            EXPECT_EQ(std::string("15|3|") + (incoming ? "1" : "0") + "|call words|" + std::to_string(m_annId),
                      m_phone
                          ->rows("select T.Type, T.State, T.IsInbound, T.Content, P.UserId from TextMessages T join "
                                 "Participants P on P.ParticipantId = T.ParticipantId where T.CallEventId = (select "
                                 "max(CallEventId) from CallEvents)",
                                 5)
                          .at(0));
            ++n;
        }
    }
    EXPECT_EQ(16, count("CallEvents"));
    EXPECT_EQ(1, count("Conversations"));
    EXPECT_FALSE(m_log.contains("call words"));
}

TEST_F(InternalVazozizurTest, callEventIsAnnouncedAfterItsCommit) {
    // No chat yet: the first event creates it.
    m_internal->receive(callEvent("Missed", "Video", true, ann, ""));
    EXPECT_EQ(
        (std::vector<std::string>{"{\"listAdd\":{\"type\":\"callEvent\"", "{\"listAdd\":{\"type\":\"message\"",
                                  "{\"listAdd\":{\"type\":\"conversation\"", "{\"listChange\":{\"type\":\"global\""}),
        ui());
    EXPECT_EQ(1, m_phone->number("select count(*) from CallEvents where Duration is null"));
    EXPECT_TRUE(
        m_log.contains("pav::core::ConversationManager: Added pav::data::CallEvent[id=1, eventType=Missed] with "));

    // An outgoing call in the existing chat leaves "hasNewMessage" alone.
    m_internal->receive(callEvent("Ended", "Voice", false, ann));
    EXPECT_EQ((std::vector<std::string>{"{\"listAdd\":{\"type\":\"callEvent\"", "{\"listAdd\":{\"type\":\"message\"",
                                        "{\"listChange\":{\"type\":\"conversation\""}),
              ui());

    // A PIN of nobody the phone knows: nothing stored, nothing told.
    m_internal->receive(callEvent("Missed", "Voice", true, "0e0e0e0e"));
    EXPECT_TRUE(ui().empty());
    EXPECT_EQ(2, count("CallEvents"));
    EXPECT_TRUE(m_log.contains("pav::core::ConversationManager: Failed to add callEvent: "));
}

TEST_F(InternalVazozizurTest, malformedMessagesAreLoggedAndDropped) {
    std::string const error = "pav::core::InternalVazozizur: Error parsing JSON message: ";
    struct Case {
        char const* name;
        std::string json;
        std::string logged;
    } const cases[] = {
        {"not JSON", "not json", error},
        {"an array", "[1]", error},
        {"a number", "5", error},
        {"empty object", "{}", "pav::core::InternalVazozizur: Received empty JSON message: {}"},
        {"unknown name", "{\"ping\":{}}", "pav::core::InternalVazozizur: Ignoring unknown \"ping\" message"},
        {"message not an object", "{\"callEvent\":[]}", error},
        {"misspelt event", callEvent("Mised", "Voice", true, ann),
         "can't convert \"Mised\" to pav::data::CallEvent::EventType"},
        {"unknown call type", callEvent("Missed", "Audio", true, ann),
         "can't convert \"Audio\" to pav::data::CallEvent::CallType"},
        {"incoming not boolean",
         "{\"callEvent\":{\"eventType\":\"Missed\",\"callType\":\"Voice\",\"incoming\":\"yes\",\"pin\":\"" + ann +
             "\",\"message\":\"m\"}}",
         error},
        {"bad PIN", callEvent("Missed", "Voice", true, "xyz"), error},
        {"PIN too long", callEvent("Missed", "Voice", true, "123456789"), error},
        {"missing message",
         "{\"callEvent\":{\"eventType\":\"Missed\",\"callType\":\"Voice\",\"incoming\":true,\"pin\":\"" + ann + "\"}}",
         error},
        {"negative duration", callEvent("Missed", "Voice", true, ann, ",\"duration\":-1"), error},
        {"text without pin", "{\"textMessage\":{\"text\":\"t\"}}", error},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        m_internal->receive(c.json);
        EXPECT_TRUE(m_log.contains(c.logged));
        EXPECT_EQ(0, count("CallEvents"));
        EXPECT_EQ(0, count("TextMessages"));
        EXPECT_TRUE(m_phone->sends.empty());
        EXPECT_TRUE(ui().empty());
    }
}

TEST_F(InternalVazozizurTest, onlyTheFirstMemberCounts) {
    m_internal->receive(
        callEvent("Busy", "Voice", true, ann).substr(0, callEvent("Busy", "Voice", true, ann).size() - 1) +
        ",\"textMessage\":{\"pin\":\"" + ann + "\",\"text\":\"t\"}}");
    EXPECT_EQ(1, count("CallEvents"));
    EXPECT_TRUE(m_phone->sends.empty());
}

TEST_F(InternalVazozizurTest, textsGoToContactsOnly) {
    m_internal->receive("{\"textMessage\":{\"pin\":\"" + ann + "\",\"text\":\"to Ann\"}}");
    ASSERT_EQ(1u, m_phone->sends.size());
    EXPECT_EQ(std::vector<std::string>{ann}, m_phone->sends[0].out.pins);
    orv::orv_im::Deserializer const frame(m_phone->sends[0].frame.data(),
                                          m_phone->sends[0].frame.data() + m_phone->sends[0].frame.size());
    char const* position = frame.payloadBegin();
    EXPECT_EQ("to Ann", orv::orv_im::TextMessage(position, frame.payloadEnd()).message());
    EXPECT_EQ(1, count("TextMessages"));

    ui();
    m_internal->receive("{\"textMessage\":{\"pin\":\"0e0e0e0e\",\"text\":\"to nobody\"}}");
    EXPECT_EQ(1u, m_phone->sends.size());
    EXPECT_EQ(1, count("TextMessages"));
    EXPECT_TRUE(ui().empty());
}

TEST_F(InternalVazozizurTest, clientsOfOtherUsersAndGroupsAreRefused) {
    std::string const json = callEvent("Missed", "Voice", true, ann);
    m_internal->receive(json, 1000, {});
    m_internal->receive(json, 2000, {3000, 1000});
    EXPECT_EQ(2, count("CallEvents"));
    m_internal->receive(json, 2000, {2000, 3000});
    EXPECT_EQ(2, count("CallEvents"));
    EXPECT_TRUE(m_log.contains("pav::core::InternalVazozizur: Ignoring a message of " + std::to_string(json.size()) +
                               " bytes from a client of user 2000 without group 1000"));
}

}  // namespace
}  // namespace pav::test
