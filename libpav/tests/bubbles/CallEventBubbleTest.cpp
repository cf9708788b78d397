// The call event bubble and the call event summary over a scripted core's "callEvent" list.
#include "BubbleFixture.h"
#include "pav/CallEvent.h"
#include "pav/ContactManager.h"
#include "pav/PAVServices.h"
#include "pavui/bubbles/CallEventMessage.h"
#include "pavui/bubbles/MessageListItemManager.h"
#include "platform/rillwork/ListView.h"

#include <QtCore/QMetaEnum>

#include <memory>

namespace pavui {
namespace {

using pav::MessageType;

class CallEventBubbleTest : public pav::test::BubbleFixture {
protected:
    static QJsonObject callEvent(const char* callType, const char* eventType, bool incoming,
                                 const QString& message = "Call") {
        return {{"id", "e1"},           {"callType", callType}, {"eventType", eventType},
                {"incoming", incoming}, {"message", message},   {"userUri", "pavpim://user/id/a"}};
    }
    static int enumValue(const QMetaObject& meta, const char* key) {
        return meta.enumerator(meta.indexOfEnumerator("Type")).keyToValue(key);
    }
    QString icon(QObject* bubble) { return child<wm::rillwork::ImageView>(bubble, "icon")->imageSource().toString(); }
};

TEST_F(CallEventBubbleTest, IconByCallTypeOutcomeAndDirectionWithTheCoresTitle) {
    struct Case {
        const char* callType;
        const char* eventType;
        bool incoming;
        const char* icon;
    } const cases[] = {
        {"Video", "Ended", true, "video_incoming"},     {"Video", "Ended", false, "video_outgoing"},
        {"Video", "Missed", true, "video_missed"},      {"Video", "Missed", false, "video_missed"},
        {"Video", "Busy", false, "video_attempted"},    {"Video", "Declined", true, "video_attempted"},
        {"Voice", "Ended", true, "voice_incoming"},     {"Voice", "Ended", false, "voice_outgoing"},
        {"Voice", "Missed", false, "voice_missed"},     {"Voice", "Cancelled", true, "voice_attempted"},
        {"Voice", "Unknown", false, "voice_attempted"}, {"Voice", "ConnectionError", true, "voice_attempted"},
    };
    CallEventMessage bubble(m_services);
    bubble.setData(row(MessageType::CallEvent, true, "e1"));
    EXPECT_EQ(text(&bubble, "titleLabel"), "") << "the record is not there yet";
    EXPECT_EQ(icon(&bubble), "") << "the default record's call type sets no icon";
    EXPECT_FALSE(text(&bubble, "timestampLabel").isEmpty());
    int n = 0;
    for (const Case& c : cases) {
        const QString title = QString("Call %1").arg(++n);
        m_core.put("callEvent", callEvent(c.callType, c.eventType, c.incoming, title));
        ASSERT_TRUE(m_core.waitFor([&] { return text(&bubble, "titleLabel") == title; })) << c.icon;
        EXPECT_EQ(icon(&bubble), QString("asset:///images/%1.png").arg(c.icon)) << c.callType << " " << c.eventType;
        EXPECT_EQ(text(&bubble, "descriptionLabel"), "");
    }
}

TEST_F(CallEventBubbleTest, AnUnknownCallTypeKeepsTheIconShown) {
    m_core.put("callEvent", callEvent("Video", "Missed", true));
    CallEventMessage bubble(m_services);
    bubble.setData(row(MessageType::CallEvent, true, "e1"));
    ASSERT_TRUE(m_core.waitFor([&] { return icon(&bubble).endsWith("video_missed.png"); }));
    m_core.put("callEvent", callEvent("Unknown", "Ended", true, "Other"));
    ASSERT_TRUE(m_core.waitFor([&] { return text(&bubble, "titleLabel") == "Other"; }));
    EXPECT_TRUE(icon(&bubble).endsWith("video_missed.png"));
}

TEST_F(CallEventBubbleTest, ReusedForAnotherMessageShowsOnlyTheNewEvent) {
    QJsonObject second = callEvent("Voice", "Ended", false, "Second");
    second["id"] = "e2";
    m_core.put("callEvent", callEvent("Video", "Ended", true, "First"));
    m_core.put("callEvent", second);
    CallEventMessage bubble(m_services);
    bubble.setData(row(MessageType::CallEvent, true, "e1"));
    ASSERT_TRUE(m_core.waitFor([&] { return text(&bubble, "titleLabel") == "First"; }));
    bubble.setData(row(MessageType::CallEvent, false, "e2"));
    EXPECT_EQ(text(&bubble, "titleLabel"), "Second");
    EXPECT_TRUE(icon(&bubble).endsWith("voice_outgoing.png"));
    // A change of the first record no longer reaches the bubble.
    m_core.put("callEvent", callEvent("Video", "Ended", true, "First again"));
    m_core.serve();
    EXPECT_EQ(text(&bubble, "titleLabel"), "Second");
}

TEST_F(CallEventBubbleTest, SummaryForEveryDirectionTypeAndOutcome) {
    putContact("pavpim://user/id/a", "Ann");
    pav::ContactManager& contacts = *m_services->pavServices()->contactManager();
    contacts.contact("pavpim://user/id/a");
    ASSERT_TRUE(m_core.waitFor([&] { return contacts.contact("pavpim://user/id/a").name() == "Ann"; }));
    const QString unavailable = "Ann is currently unavailable.  Try again later.";
    struct Case {
        const char* eventType;
        QString incomingVideo, incomingVoice, outgoingVideo, outgoingVoice;
    } const cases[] = {
        {"Ended", "Video chat ended", "Voice chat ended", "Video chat ended", "Voice chat ended"},
        {"Disconnected", "Your video chat was disconnected", "Your voice chat was disconnected",
         "Your video chat was disconnected", "Your voice chat was disconnected"},
        {"Missed", "You missed a video chat with Ann.", "You missed a voice chat with Ann.", unavailable, unavailable},
        {"Busy", "You missed a video chat with Ann.", "You missed a voice chat with Ann.", unavailable, unavailable},
        {"Unavailable", "You missed a video chat with Ann.", "You missed a voice chat with Ann.", unavailable,
         unavailable},
        {"Cancelled", "You missed a video chat with Ann.", "You missed a voice chat with Ann.",
         "You canceled the video chat.", "You canceled the voice chat."},
        {"Declined", "You declined the video chat.", "You declined the voice chat.", "Ann declined the video chat.",
         "Ann declined the voice chat."},
        {"ConnectionError", "Your video chat connection can't be established.",
         "Your voice chat connection can't be established.", "Your video chat connection can't be established.",
         "Your voice chat connection can't be established."},
        {"Unknown", "", "", "", ""},
    };
    for (const Case& c : cases) {
        const auto summary = [&](const char* callType, bool incoming) {
            pav::CallEvent event;
            event.editFields().callType = enumValue(pav::CallType::staticMetaObject, callType);
            event.editFields().eventType = enumValue(pav::CallEventType::staticMetaObject, c.eventType);
            event.editFields().incoming = incoming;
            event.editFields().userUri = "pavpim://user/id/a";
            return CallEventMessage::callEventText(event, contacts);
        };
        EXPECT_EQ(summary("Video", true), c.incomingVideo) << c.eventType;
        EXPECT_EQ(summary("Voice", true), c.incomingVoice) << c.eventType;
        EXPECT_EQ(summary("Video", false), c.outgoingVideo) << c.eventType;
        EXPECT_EQ(summary("Voice", false), c.outgoingVoice) << c.eventType;
        EXPECT_EQ(summary("Unknown", true), c.incomingVoice) << "any other call type reads as voice";
    }
}

TEST_F(CallEventBubbleTest, TheItemManagerMakesTheBubbleForBothDirections) {
    MessageListItemManager manager{m_services};
    wm::rillwork::ListView list;
    for (const char* type : {"CallEventIncoming", "CallEventOutgoing"}) {
        std::unique_ptr<wm::rillwork::VisualNode> item(manager.createItem(&list, type));
        ASSERT_NE(item, nullptr) << type;
        EXPECT_STREQ(item->metaObject()->className(), "pavui::CallEventMessage");
    }
}

}  // namespace
}  // namespace pavui
