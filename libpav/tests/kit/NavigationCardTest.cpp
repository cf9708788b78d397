// An invocation card over a real pane and the invocation manager's recorder: its pane becomes the
// scene with the first page, the pop that empties the pane ends the card "closed", errors go out as
// "error:" texts and a child card's end is logged.
#include "NavigationSupport.h"

#include "pavui/NavigationCard.h"
#include "platform/rillwork/Application.h"
#include "platform/system/InvokeManager.h"

namespace pavtest {
namespace {

using wm::system::InvokeManager;

QStringList reasons() {
    QStringList texts;
    for (const wm::system::CardDoneMessage& message : InvokeManager::cardsDone()) texts << message.reason();
    return texts;
}

class NavigationCardTest : public NavigationFixture {
protected:
    NavigationCardTest() { InvokeManager::reset(); }
    ~NavigationCardTest() override {
        wm::rillwork::Application::instance()->setScene(nullptr);
        InvokeManager::reset();
    }

    InvokeManager m_invokeManager;
    pavui::NavigationCard m_card{
        pavui::PageContext{m_context, pavui::SpActivityContext(new pavui::ActivityContext), {}}, &m_invokeManager};
};

TEST_F(NavigationCardTest, TheFirstPageShowsThePaneOnce) {
    auto* application = wm::rillwork::Application::instance();
    ASSERT_NE(application, nullptr);
    application->setScene(nullptr);
    TestActivity* root = make("root");
    m_context->push(root, false);
    EXPECT_EQ(application->scene(), m_pane.get());

    // A later first page (the pane emptied in between) leaves the scene alone.
    root->finish();
    application->setScene(nullptr);
    m_context->push(make("again"), false);
    EXPECT_EQ(application->scene(), nullptr);
}

TEST_F(NavigationCardTest, OnlyThePopThatEmptiesThePaneClosesTheCard) {
    TestActivity* root = make("root");
    m_context->push(root, false);
    TestActivity* middle = make("middle");
    m_context->push(middle, true);
    iface::testing::turnLoop();
    TestActivity* top = make("top");
    m_context->push(top, true);
    iface::testing::turnLoop();

    top->finish();
    middle->finish();
    EXPECT_TRUE(reasons().isEmpty());

    iface::testing::LogCapture log;
    root->finish();
    EXPECT_EQ(reasons(), QStringList{"closed"});
    EXPECT_EQ(log.count("all pages popped"), 1);
    EXPECT_EQ(log.count("sending done message"), 1);
}

TEST_F(NavigationCardTest, DoneAndErrorReasonsGoOutAsGiven) {
    iface::testing::LogCapture log;
    m_card.sendError("no such chat");
    m_card.sendDone("shared");
    EXPECT_EQ(reasons(), (QStringList{"error:no such chat", "shared"}));
    EXPECT_EQ(log.count("sending error message"), 1);
    EXPECT_EQ(m_card.navigationContext(), m_context);
    EXPECT_NE(m_card.activityContext(), nullptr);
}

TEST_F(NavigationCardTest, AChildCardsEndIsLogged) {
    iface::testing::LogCapture log;
    wm::system::CardDoneMessage message;
    message.setReason("closed");
    InvokeManager::childDone(message);
    EXPECT_EQ(log.count("UserEvent: PAV Card closing \"closed\""), 1);
    EXPECT_TRUE(reasons().isEmpty());
}

TEST_F(NavigationCardTest, ACardThatHasEndedSendsNoCloseAfterwards) {
    TestActivity* root = make("root");
    m_context->push(root, false);
    EXPECT_FALSE(m_card.hasEnded());
    m_card.sendError("no such chat");
    EXPECT_TRUE(m_card.hasEnded());
    iface::testing::LogCapture log;
    m_card.sendClosed();
    root->finish();
    EXPECT_EQ(reasons(), QStringList{"error:no such chat"});
    EXPECT_EQ(log.count("card already ended; close not sent"), 2);
    EXPECT_EQ(log.count("all pages popped"), 1);
}

}  // namespace
}  // namespace pavtest
