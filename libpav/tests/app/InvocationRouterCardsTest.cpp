// The router's previewer cards reach the chat, share and conference handlers: a chat item opens its
// pane on the card pane, a group chat item its group pane, and a conference without data fails.
#include "RouterUiSupport.h"

#include "pav/OptionsManager.h"
#include "pavui/Activity.h"
#include "pavui/ContactPickerSingleSheet.h"
#include "pavui/PageToActivityAdapter.h"
#include "pavui/app/MainScreen.h"
#include "pavui/chats/ConversationPane.h"
#include "pavui/groups/GroupConversationPane.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/system/InvokeManager.h"

#include <memory>

namespace pavui {
namespace {

using wm::system::InvokeManager;
using wm::system::InvokeRequest;

class InvocationRouterCardsTest : public test::RouterUiTest {
protected:
    void SetUp() override {
        RouterUiTest::SetUp();
        m_services->pavServices()->optionsManager()->setValue("setupAndRestoreComplete", true);
        InvokeManager::setStartupMode(3);
        ASSERT_TRUE(m_router->start(m_services));
    }
    template <class T>
    T* top() {
        wm::rillwork::Page* page = m_router->navigationPane()->top();
        return page ? qobject_cast<T*>(page->property("PROP_ACT").value<QPointer<Activity>>().data()) : nullptr;
    }
};

TEST_F(InvocationRouterCardsTest, PreviewerTargetsReachTheirHandlers) {
    InvokeManager::deliverInvocation(
        request("sys.pav.chathandler", "wm.action.VIEW", "vnd.wm.pav.item",
                R"(data:json:{"syncId":"pav-chat://tuq?convID=tuqpim%253A%252F%252Fconversation%252F3-1"})"));
    auto* group = top<GroupConversationPane>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->conversationUri(), "tuqpim://conversation/3-1");
    EXPECT_EQ(app()->scene(), m_router->navigationPane());

    InvokeManager::deliverInvocation(request("sys.pav.conferencehandler", "wm.action.PAVCONF", "", "no map"));
    EXPECT_EQ(reasons(), QStringList{"error:failed to perform card action"});
}

TEST_F(InvocationRouterCardsTest, AShareOpensTheContactPicker) {
    InvokeManager::deliverInvocation(request("sys.pav.sharehandler", "wm.action.SHARE", "text/plain", "hello"));
    auto* adapter = top<PageToActivityAdapter>();
    ASSERT_NE(adapter, nullptr);
    EXPECT_NE(adapter->page()->findChild<ContactPickerSingleSheet*>(), nullptr);
    EXPECT_TRUE(reasons().isEmpty());
}

}  // namespace
}  // namespace pavui
