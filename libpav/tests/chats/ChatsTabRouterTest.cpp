// The application's chats tab: the router makes it a chats page, which the main screen builds on
// its first activation.
#include "RouterUiSupport.h"
#include "pavui/ChatListItemContext.h"
#include "pavui/ProfileBanner.h"
#include "pavui/app/MainScreen.h"
#include "pavui/chats/ChatsPage.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/system/InvokeManager.h"

#include <memory>

namespace pavui {
namespace {

using wm::system::InvokeManager;

class ChatsTabRouterTest : public test::RouterUiTest {};

TEST_F(ChatsTabRouterTest, TheChatsTabIsTheChatsPageBuiltOnItsFirstActivation) {
    InvokeManager::setStartupMode(0);
    ASSERT_TRUE(m_router->start(m_services));
    ASSERT_NE(m_router->mainScreen(), nullptr);
    auto* page = qobject_cast<ChatsPage*>(m_router->mainScreen()->chatsTab());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), "chats");
    iface::testing::turnLoop();
    ASSERT_NE(page->page(), nullptr);
    EXPECT_NE(page->listView(), nullptr);
    EXPECT_TRUE(page->itemContext()->callbacks()->createGroupProfileBanner);
}

}  // namespace
}  // namespace pavui
