// A chat's channel invitation opens the channel's preview on the chat's stack, with the join method
// of an invitation, over a scripted core.
#include "BubbleFixture.h"
#include "pav/ChannelManager.h"
#include "pav/ConversationManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/ConversationPane.h"
#include "pavui/ExternalChannelPreview.h"
#include "pavui/NavigationContext.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QJsonArray>

#include <memory>

namespace pavui {
namespace {

class ChannelPreviewFromChatTest : public pav::test::BubbleFixture {
protected:
    void TearDown() override {
        m_pane.reset();
        iface::testing::turnLoop();
        BubbleFixture::TearDown();
    }
    std::unique_ptr<wm::rillwork::NavigationPane> m_pane{new wm::rillwork::NavigationPane};
};

TEST_F(ChannelPreviewFromChatTest, AChannelPreviewActionPushesThePreview) {
    putContact("pavpim://user/id/a", "Ann");
    m_core.put("global", {{"name", "profile"}, {"value", QJsonObject{{"uri", "pavpim://user/id/0"}}}});
    m_core.put("conversation", {{"conversationUri", "pavpim://conversation/c1"},
                                {"participants", QJsonArray{"pavpim://user/id/a"}},
                                {"numMessages", "0"},
                                {"lastMessage", "-1"},
                                {"messageTimestamp", "1781092800"}});
    auto& conversations = *m_services->pavServices()->conversationManager();
    ASSERT_TRUE(m_core.waitFor([&] { return conversations.conversationPresence("pavpim://conversation/c1") == 0; }));
    wm::rillwork::NavigationPane::ImmediateTransitions immediate;
    SpNavigationContext navigation(new NavigationContext(m_pane.get()));
    ConversationPane* chat =
        ConversationPane::create(PageContext{navigation, SpActivityContext(new ActivityContext), m_services},
                                 OpenProfileCallback(), "pavpim://conversation/c1", true, false);
    navigation->push(chat, true);
    m_core.serve();

    chat->onBubbleListControlUserAction("ChannelPreview", "pavpim://channel/ex/C0FFEE12");
    ASSERT_EQ(m_pane->count(), 2);
    auto* preview = m_pane->top()->findChild<ExternalChannelPreview*>();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->channelUri(), "pavpim://channel/ex/C0FFEE12");
    EXPECT_EQ(preview->joinMethod(), pav::ChannelManager::SocialInvitation);
    EXPECT_TRUE(m_pane->top()->property("PROP_SHOWBACK").toBool());
}

}  // namespace
}  // namespace pavui
