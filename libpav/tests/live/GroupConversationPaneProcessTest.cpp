// A group's general discussion through the chat pages of two whole phones (messaging core and
// groups service each): Alice's text reaches Bob's page as a bubble with her name; Bob's typing
// shows in Alice's banner and goes when his message arrives. The typing delay is run by hand.
#include "GroupPagesPhone.h"
#include "GroupPhonesTest.h"
#include "QtSteps.h"
#include "iface/Scheduler.h"
#include "libpav/tests/AssetDir.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/GroupConversation.h"
#include "pav/GroupConversationManager.h"
#include "pav/GroupManager.h"
#include "pavui/AllServices.h"
#include "pavui/ProfileBannerForGroup.h"
#include "pavui/SmartTextArea.h"
#include "pavui/bubbles/GroupBubbleList.h"
#include "pavui/groups/GroupConversationPane.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Phone.h"
#include "testing/phone/Story.h"

#include "iface/tests/TimeoutRecorder.h"

#include <gtest/gtest.h>

namespace pav {
namespace {

using namespace pav::testing::phone;
using test::afterUiEvents;

const QString group = "tuqpim://group/1";

// The typing delay, ended by the story.
class StoryTypingClock : public iface::testing::TimeoutRecorder {
public:
    void start(int) override { running = true; }
    void stop() override { running = false; }
    long long now() override { return 0; }
    void fire() {
        running = false;
        timeout();
    }

    bool running = false;
};

// One phone's chat page on the group's general discussion.
struct ChatPhone : test::GroupPagesPhone {
    void start(Phone& phone) {
        GroupPagesPhone::start(phone, group);
        chats = services->groupManager()->groupConversationManager();
    }
    QString general() const {
        const pav::GroupConversationManager::Conversations list = chats->conversations();
        for (int i = 0; i < list.size(); ++i)
            if (list.at(i).groupUri() == group && list.at(i).generalDiscussion()) return list.at(i).uri();
        return QString();
    }
    bool ready() const { return membersReady() && !general().isEmpty(); }
    void open() {
        clock = new StoryTypingClock;
        banner = new pavui::ProfileBannerForGroup(services, group, navigation, activity, {});
        chatPage = new pavui::GroupConversationPane(pavui::PageContext{navigation, activity, services}, general(),
                                                    banner, {}, {}, QSharedPointer<iface::Scheduler>(clock));
        navigation->push(chatPage, true);
    }
    bool loaded() const { return chatPage && !chats->messagesLoading(chatPage->conversationUri()); }
    pavui::SmartTextArea* input() const {
        return chatPage ? chatPage->page()->findChild<pavui::SmartTextArea*>("input") : nullptr;
    }
    QString transcript() const { return chatPage ? chatPage->bubbleList()->conversationText() : QString(); }
    QString bannerText() const {
        auto* label = banner ? banner->findChild<wm::rillwork::Label*>("description") : nullptr;
        return label ? label->text() : QString("<none>");
    }
    std::string state() const {
        if (!services) return "not started";
        return QString("tuq %1 members %2 general '%3' page %4 banner '%5' transcript '%6'")
            .arg(services->pavServices()->tuqPipe()->connected()->get())
            .arg(members->size())
            .arg(general())
            .arg(chatPage != nullptr)
            .arg(bannerText(), transcript())
            .toStdString();
    }
    void reset() {
        chats.reset();
        GroupPagesPhone::reset();
    }

    QSharedPointer<pav::GroupConversationManager> chats;
    QPointer<pavui::GroupConversationPane> chatPage;
    QPointer<pavui::ProfileBannerForGroup> banner;
    StoryTypingClock* clock = nullptr;
};

class GroupConversationPaneProcessTest : public test::GroupPhonesTest {
protected:
    GroupConversationPaneProcessTest() : GroupPhonesTest("0a0e0f31", "0b0e0f32", 233) {}

    test::TemporaryHome m_home;
    const test::AssetDir m_assets{"libpav/assets"};
};

TEST_F(GroupConversationPaneProcessTest, TextAndTypingTravelBetweenTheChatPagesOfTwoPhones) {
    ChatPhone uiA;
    ChatPhone uiB;
    pav::testing::Script script;
    wholePhones(script, m_server, m_phones);
    teamWithMember(script, a, b, group.toStdString(), "Alice");
    test::openGroupPages(script, "both phones' services list both members and the general discussion", uiA, a, uiB, b)
        .step(
            "each phone opens the general discussion's page",
            [&] {
                uiA.open();
                uiB.open();
            },
            afterUiEvents([&] { return uiA.loaded() && uiB.loaded(); }))
        .step(
            "A types and sends; B's page shows the bubble with A's name",
            [&] {
                uiA.input()->textArea()->type("Hello team");
                uiA.input()->textArea()->submit();
            },
            afterUiEvents([&] { return uiB.transcript() == "Alice: Hello team\n"; }))
        .step(
            "B types until the delay passes: A's banner names B as typing",
            [&] {
                uiB.input()->textArea()->type("On my way");
                ASSERT_TRUE(uiB.clock->running);
                uiB.clock->fire();
            },
            afterUiEvents([&] { return uiA.bannerText() == "Typing: Bob"; }))
        .step(
            "B sends: A's page shows it and the banner names the chat again",
            [&] { uiB.input()->textArea()->submit(); }, afterUiEvents([&] {
                return uiA.transcript().endsWith("Bob: On my way\n") && !uiA.bannerText().startsWith("Typing") &&
                       uiA.bannerText() == uiA.chats->conversation(uiA.chatPage->conversationUri()).name();
            }));
    const std::string stuck = script.run(m_loop, 240000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\nA: " << uiA.state() << "\nB: " << uiB.state() << "\n"
                      << logTails(m_phones);
    uiA.reset();
    uiB.reset();
    stopPhones(m_phones);
}

}  // namespace
}  // namespace pav
