// A chat's channel invitation opens the channel's preview through the pane's opener: a fake one
// hears the channel, an unbound one opens nothing, and the application's one pushes the preview on
// the chat's stack with the join method of an invitation. Over a scripted core.
#include "BubbleFixture.h"
#include "pav/ChannelManager.h"
#include "pav/ConversationManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/app/bindPageOpeners.h"
#include "pavui/channels/ExternalChannelPreview.h"
#include "pavui/chats/ConversationPane.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QJsonArray>

#include <memory>

namespace pavui {
namespace {

class ChannelPreviewFromChatTest : public pav::test::BubbleFixture {
protected:
    void SetUp() override {
        BubbleFixture::SetUp();
        putContact("pavpim://user/id/a", "Ann");
        m_core.put("global", {{"name", "profile"}, {"value", QJsonObject{{"uri", "pavpim://user/id/0"}}}});
        m_core.put("conversation", {{"conversationUri", st_chat},
                                    {"participants", QJsonArray{"pavpim://user/id/a"}},
                                    {"numMessages", "0"},
                                    {"lastMessage", "-1"},
                                    {"messageTimestamp", "1781092800"}});
        auto& conversations = *m_services->pavServices()->conversationManager();
        ASSERT_TRUE(m_core.waitFor([&] { return conversations.conversationPresence(st_chat) == 0; }));
    }
    void TearDown() override {
        m_navigation.reset();
        m_pane.reset();
        iface::testing::turnLoop();
        BubbleFixture::TearDown();
    }
    PageContext context() const { return PageContext{m_navigation, m_activity, m_services}; }
    ConversationPane* push(Activity* chat) {
        auto* pane = qobject_cast<ConversationPane*>(chat);
        EXPECT_TRUE(pane);
        m_navigation->push(chat, true);
        m_core.serve();
        return pane;
    }

    static constexpr const char* st_chat = "pavpim://conversation/c1";
    static constexpr const char* st_channel = "pavpim://channel/ex/C0FFEE12";
    wm::rillwork::NavigationPane::ImmediateTransitions m_immediate;
    std::unique_ptr<wm::rillwork::NavigationPane> m_pane{new wm::rillwork::NavigationPane};
    SpNavigationContext m_navigation{new NavigationContext(m_pane.get())};
    SpActivityContext m_activity{new ActivityContext};
};

TEST_F(ChannelPreviewFromChatTest, AChannelPreviewActionCallsThePanesOpenerWithTheChannel) {
    QStringList opened;
    const auto opener = [&](const PageContext& context, const ChannelPreviewParams& params) {
        EXPECT_EQ(context.navigation, m_navigation);
        EXPECT_EQ(context.services, m_services);
        opened << params.channelUri;
    };
    ConversationPane* chat = push(ConversationPane::create(context(), {}, {opener, {}, {}}, st_chat, true, false));
    chat->onBubbleListControlUserAction("ChannelPreview", st_channel);
    EXPECT_EQ(opened, QStringList({st_channel}));
    EXPECT_EQ(m_pane->count(), 1);
}

TEST_F(ChannelPreviewFromChatTest, WithoutAnOpenerTheActionOpensNothing) {
    ConversationPane* chat = push(ConversationPane::opener({})(context(), {st_chat}));
    chat->onBubbleListControlUserAction("ChannelPreview", st_channel);
    EXPECT_EQ(m_pane->count(), 1);
}

TEST_F(ChannelPreviewFromChatTest, TheApplicationsOpenerPushesThePreview) {
    NavigationCallbacks callbacks;
    bindPageOpeners(callbacks);
    ConversationPane* chat = push(callbacks.conversationPage(context(), {st_chat}));
    chat->onBubbleListControlUserAction("ChannelPreview", st_channel);
    ASSERT_EQ(m_pane->count(), 2);
    auto* preview = m_pane->top()->findChild<ExternalChannelPreview*>();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->channelUri(), st_channel);
    EXPECT_EQ(preview->joinMethod(), pav::ChannelManager::SocialInvitation);
    EXPECT_TRUE(m_pane->top()->property("PROP_SHOWBACK").toBool());
}

}  // namespace
}  // namespace pavui
