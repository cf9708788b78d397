// The chat and share cards on two phones, A and B, contacts of each other: A's chat card invoked with
// B's PIN in upper case opens A's chat with B, whose text reaches B; A's share card with a text for B
// opens the same chat with the text typed in, and A's send delivers it to B.
#include "BubblePhonesTest.h"
#include "pav/ConversationManager.h"
#include "pav/Message.h"
#include "pav/MessageType.h"
#include "pavui/ActivityContext.h"
#include "pavui/ContactPickerSingleSheet.h"
#include "pavui/NavigationCard.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageToActivityAdapter.h"
#include "pavui/SmartTextArea.h"
#include "pavui/app/ShareHandler.h"
#include "pavui/app/bindPageOpeners.h"
#include "pavui/chats/CardCallbacks.h"
#include "pavui/chats/ChatHandler.h"
#include "pavui/chats/ConversationPane.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/system/InvokeManager.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using pav::test::afterUiEvents;

// One card on A: its pane, navigation and the card object.
struct Card {
    explicit Card(const QSharedPointer<AllServices>& services)
        : pane(new wm::rillwork::NavigationPane),
          navigation(new NavigationContext(pane.get())),
          card(new NavigationCard(PageContext{navigation, activity, services}, &invokeManager)) {}
    ~Card() {
        if (auto* application = wm::rillwork::Application::instance()) application->setScene(nullptr);
        card.reset();
        pane.reset();
        iface::testing::turnLoop();
    }
    template <class T>
    T* top() const {
        wm::rillwork::Page* page = pane->top();
        return page ? qobject_cast<T*>(page->property("PROP_ACT").value<QPointer<Activity>>().data()) : nullptr;
    }

    wm::system::InvokeManager invokeManager;
    std::unique_ptr<wm::rillwork::NavigationPane> pane;
    SpNavigationContext navigation;
    SpActivityContext activity{new ActivityContext};
    std::unique_ptr<NavigationCard> card;
    QSharedPointer<CardCallbacks> callbacks{boundCallbacks()};

    static CardCallbacks* boundCallbacks() {
        auto* callbacks = new CardCallbacks;
        bindPageOpeners(*callbacks);
        return callbacks;
    }
};

class CardHandlersProcessTest : public pav::test::BubblePhonesTest {
protected:
    ~CardHandlersProcessTest() override {
        m_card.reset();
        wm::system::InvokeManager::reset();
        stopUis();
    }
    // B's text messages in B's chat with A.
    QStringList textsOnB() const {
        QStringList texts;
        const QString chat = m_uiB->conversations->oneToOneConversationUri(st_peer);
        if (chat.isEmpty()) return texts;
        const pav::ConversationManager::Messages messages = m_uiB->conversations->messages(chat);
        for (int i = 0; i < messages.size(); ++i)
            if (messages.at(i).type() == pav::MessageType::Text) texts << messages.at(i).text();
        return texts;
    }
    static void send(ConversationPane* pane, const QString& text) {
        pane->inputField()->textArea()->type(text);
        pane->inputField()->textArea()->submit();
    }

    std::unique_ptr<Card> m_card;
};

TEST_F(CardHandlersProcessTest, APinOpensTheChatAndASharedTextReachesThePeer) {
    QString chat;
    pav::testing::Script script;
    openChat(script, chat);
    script
        .step(
            "A's chat card with B's PIN in upper case",
            [&] {
                m_card = std::make_unique<Card>(m_uiA->services);
                auto* handler = new ChatHandler(m_uiA->services, m_card->card.get(), m_card->callbacks);
                wm::system::InvokeRequest request;
                request.setAction("wm.action.CHAT");
                request.setUri(QUrl("pin:" + QString::fromStdString(m_b.pin()).toUpper()));
                ASSERT_TRUE(handler->invoke(request));
            },
            afterUiEvents([&] {
                auto* pane = m_card->top<ConversationPane>();
                return pane && pane->conversationUri() == chat;
            }))
        .step(
            "A sends from the card's pane: B receives it",
            [&] { send(m_card->top<ConversationPane>(), "from the card"); },
            afterUiEvents([&] { return textsOnB() == QStringList{"from the card"}; }))
        .step(
            "A's share card: a text shared to B opens the chat with the text typed in",
            [&] {
                m_card = std::make_unique<Card>(m_uiA->services);
                auto* handler = new ShareHandler(m_uiA->services, m_card->callbacks, m_card->card.get());
                wm::system::InvokeRequest request;
                request.setAction("wm.action.SHARE");
                request.setTarget("sys.pav.sharehandler");
                request.setMimeType("text/plain");
                request.setData("shared words");
                ASSERT_TRUE(handler->invoke(request));
                auto* adapter = m_card->top<PageToActivityAdapter>();
                ASSERT_NE(adapter, nullptr);
                auto* picker = adapter->page()->findChild<ContactPickerSingleSheet*>();
                ASSERT_NE(picker, nullptr);
                emit picker->contactSelected(st_peer);
            },
            afterUiEvents([&] {
                auto* pane = m_card->top<ConversationPane>();
                return pane && pane->conversationUri() == chat && pane->inputField()->text() == "shared words";
            }))
        .step(
            "A sends it: B receives the shared text",
            [&] { m_card->top<ConversationPane>()->inputField()->textArea()->submit(); }, afterUiEvents([&] {
                return textsOnB() == (QStringList{"from the card", "shared words"});
            }));
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pavui
