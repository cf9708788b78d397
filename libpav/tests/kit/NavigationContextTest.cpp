// The navigation stack over a real pane: the first page placed at once, a push during a push
// done when it ends, pops that finish pages after their transition, replaceTop, non-top pops, the back button
// of each page and what the activities are told; the tab and the two adapters.
#include "NavigationSupport.h"

#include "pavui/NavigationTab.h"
#include "pavui/PageToActivityAdapter.h"
#include "pavui/PageToSheetAdapter.h"

#include <QtTest/QSignalSpy>

namespace pavtest {
namespace {

using pavui::NavigationContext;
using wm::rillwork::Page;

class NavigationContextTest : public NavigationFixture {
protected:
    // Pushes and lets the transition end; the first page is a root page without back button.
    TestActivity* pushed(const QString& name) {
        TestActivity* activity = make(name);
        m_context->push(activity, m_pane->count() > 0);
        iface::testing::turnLoop();
        return activity;
    }
};

TEST_F(NavigationContextTest, TheFirstPageIsPlacedAtOnceAndLaterOnesArePushed) {
    QSignalSpy first(m_context.data(), &NavigationContext::firstPagePushed);
    QSignalSpy rootVisible(m_context.data(), &NavigationContext::topPageVisibilityChanged);
    QSignalSpy transitions(m_pane.get(), &wm::rillwork::NavigationPane::pushTransitionEnded);
    EXPECT_TRUE(m_pane->isPeekEnabled());

    TestActivity* root = make("root");
    m_context->push(root, false);
    EXPECT_EQ(first.count(), 1);
    EXPECT_EQ(stack(), QStringList{"root"});
    EXPECT_EQ(root->parent(), root->page());
    EXPECT_FALSE(m_pane->backButtonsVisible());
    EXPECT_EQ(root->page()->property("PROP_SHOWBACK"), QVariant(false));
    EXPECT_EQ(root->page()->property("PROP_ACT").userType(), NavigationContext::activityMetaTypeId());
    EXPECT_EQ(QMetaType::typeName(NavigationContext::activityMetaTypeId()), QByteArray("QPointer<pavui::Activity>"));

    // No transition to wait for: the next push goes through at once, animated.
    TestActivity* second = make("second");
    m_context->push(second, true);
    EXPECT_EQ(stack(), (QStringList{"root", "second"}));
    EXPECT_TRUE(m_pane->backButtonsVisible());
    EXPECT_EQ(takeEvents(), (QStringList{"root shown", "root covered", "second shown"}));
    ASSERT_EQ(rootVisible.count(), 1);
    EXPECT_EQ(rootVisible.at(0).at(0), QVariant(false));
    iface::testing::turnLoop();
    EXPECT_EQ(transitions.count(), 1);
    EXPECT_EQ(first.count(), 1);
}

TEST_F(NavigationContextTest, APushDuringAPushWaitsForItsEnd) {
    pushed("root");
    TestActivity* first = make("first");
    TestActivity* second = make("second");
    QPointer<TestActivity> gone = make("gone");
    m_context->push(first, true);
    m_context->push(gone, true);
    m_context->push(second, true);
    EXPECT_EQ(stack(), (QStringList{"root", "first"}));
    EXPECT_EQ(second->parent(), nullptr);
    delete gone.data();

    iface::testing::turnLoop();
    EXPECT_EQ(stack(), (QStringList{"root", "first", "second"}));
    iface::testing::turnLoop();
    EXPECT_FALSE(m_context->pushInProgress());
}

TEST_F(NavigationContextTest, APopWinsOverAPushInProgress) {
    pushed("root");
    TestActivity* first = make("first");
    m_context->push(first, true);
    first->finish();
    m_context->push(make("second"), true);
    EXPECT_EQ(stack(), (QStringList{"root", "second"}));
}

TEST_F(NavigationContextTest, APopSignalsByWhatIsLeft) {
    struct Case {
        int pages;
        int rootVisible;  // topPageVisibilityChanged(true) count
        int lastPop;
    } const cases[] = {{1, 0, 1}, {2, 1, 0}, {3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages);
        m_pane.reset(new wm::rillwork::NavigationPane);
        m_context.reset(new NavigationContext(m_pane.get()));
        TestActivity* top = nullptr;
        for (int i = 0; i < c.pages; ++i) top = pushed(QString::number(i));
        QSignalSpy rootVisible(m_context.data(), &NavigationContext::topPageVisibilityChanged);
        QSignalSpy lastPop(m_context.data(), &NavigationContext::handleLastPagePop);
        iface::testing::LogCapture log;

        top->finish();
        EXPECT_EQ(m_pane->count(), c.pages - 1);
        EXPECT_EQ(rootVisible.count(), c.rootVisible);
        if (c.rootVisible) {
            EXPECT_EQ(rootVisible.at(0).at(0), QVariant(true));
        }
        EXPECT_EQ(lastPop.count(), c.lastPop);
        EXPECT_EQ(log.count("UserEvent: performPop"), 1);
    }
}

TEST_F(NavigationContextTest, APoppedPageGoesAfterItsTransitionAndTheNewTopIsRestored) {
    pushed("root");
    TestActivity* middle = pushed("middle");
    TestActivity* top = pushed("top");
    QPointer<Page> page = top->page();
    takeEvents();

    top->finish();
    EXPECT_EQ(stack(), (QStringList{"root", "middle"}));
    ASSERT_TRUE(page);
    EXPECT_TRUE(takeEvents().isEmpty());
    iface::testing::turnLoop();
    EXPECT_FALSE(page);
    EXPECT_EQ(takeEvents(), (QStringList{"top finish", "middle shown"}));
    EXPECT_TRUE(m_pane->backButtonsVisible());

    // The root page was pushed without back button and gets it hidden again.
    middle->finish();
    iface::testing::turnLoop();
    EXPECT_EQ(stack(), QStringList{"root"});
    EXPECT_FALSE(m_pane->backButtonsVisible());
}

TEST_F(NavigationContextTest, APageWithoutTheFlagShowsTheBackButton) {
    auto* plain = new Page;
    plain->setObjectName("plain");
    m_pane->insert(0, plain);
    TestActivity* root = make("root");
    m_context->push(root, false, true);
    iface::testing::turnLoop();
    EXPECT_FALSE(m_pane->backButtonsVisible());
    root->finish();
    iface::testing::turnLoop();
    EXPECT_EQ(stack(), QStringList{"plain"});
    EXPECT_TRUE(m_pane->backButtonsVisible());

    // Another type in "PROP_ACT" reads as no activity.
    plain->setProperty("PROP_ACT", QStringLiteral("not an activity"));
    m_context->finish(plain);
    EXPECT_EQ(m_pane->count(), 0);
}

// A card's pane serves the next card while the last card's context may still be held: released, it
// leaves the pane empty and no longer finishes what the next context pops.
TEST_F(NavigationContextTest, AReleasedContextLeavesThePaneToTheNext) {
    pushed("old root");
    QPointer<Page> oldTop = pushed("old top")->page();
    m_context->push(make("shown"), true);
    QPointer<TestActivity> waiting = make("waiting");
    m_context->push(waiting, true);
    m_context->release();
    EXPECT_EQ(m_pane->count(), 0);
    EXPECT_FALSE(oldTop);
    EXPECT_FALSE(waiting);
    EXPECT_EQ(takeEvents().filter("finish"), (QStringList{"shown finish", "old top finish", "old root finish"}));

    const pavui::SpNavigationContext next(new NavigationContext(m_pane.get()));
    auto* root = new TestActivity("root", next, {}, &m_events);
    auto* top = new TestActivity("top", next, {}, &m_events);
    next->push(root, false);
    next->push(top, true);
    iface::testing::turnLoop();
    QPointer<Page> page = top->page();
    takeEvents();
    top->finish();
    iface::testing::turnLoop();
    EXPECT_FALSE(page);
    EXPECT_EQ(stack(), QStringList{"root"});
    EXPECT_EQ(takeEvents(), (QStringList{"top finish", "root shown"}));
}

TEST_F(NavigationContextTest, ANonTopPageIsFinishedAtOnce) {
    pushed("root");
    TestActivity* middle = pushed("middle");
    pushed("top");
    QPointer<Page> page = middle->page();
    QSignalSpy lastPop(m_context.data(), &NavigationContext::handleLastPagePop);
    takeEvents();
    iface::testing::LogCapture log;

    middle->finish();
    EXPECT_FALSE(page);
    EXPECT_EQ(stack(), (QStringList{"root", "top"}));
    EXPECT_EQ(takeEvents(), (QStringList{"middle finish", "top shown"}));
    EXPECT_EQ(log.count("Finishing non-top page, support for this will be deprecated! See '#replaceTop()'"), 1);
    EXPECT_EQ(lastPop.count(), 0);
}

TEST_F(NavigationContextTest, ReplaceTopSwapsTheTopOnceTheNewPageIsIn) {
    iface::testing::LogCapture log;
    TestActivity* early = make("early");
    m_context->replaceTop(early, true);
    EXPECT_EQ(m_pane->count(), 0);
    EXPECT_EQ(log.count("Attempt to replace top page when no pages have been pushed"), 1);

    pushed("root");
    TestActivity* old = pushed("old");
    QPointer<Page> oldPage = old->page();
    takeEvents();
    m_context->replaceTop(make("new"), true);
    EXPECT_EQ(stack(), (QStringList{"root", "old", "new"}));
    EXPECT_TRUE(oldPage);
    iface::testing::turnLoop();
    EXPECT_FALSE(oldPage);
    EXPECT_EQ(stack(), (QStringList{"root", "new"}));
    EXPECT_EQ(takeEvents(), (QStringList{"old covered", "new shown", "old finish", "new shown"}));
}

TEST_F(NavigationContextTest, AReplaceDuringAPushReplacesThePushedPageOnceItIsIn) {
    pushed("root");
    m_context->push(make("pushing"), true);
    m_context->replaceTop(make("replacement"), true);
    EXPECT_EQ(stack(), (QStringList{"root", "pushing"}));
    iface::testing::turnLoop();
    iface::testing::turnLoop();
    EXPECT_EQ(stack(), (QStringList{"root", "replacement"}));
}

TEST_F(NavigationContextTest, FinishingNullLogsAndRestoresTheTop) {
    pushed("root");
    m_pane->setBackButtonsVisible(true);
    takeEvents();
    iface::testing::LogCapture log;
    m_context->finish(nullptr);
    EXPECT_EQ(log.count("Page was NULL!"), 1);
    EXPECT_FALSE(m_pane->backButtonsVisible());
    EXPECT_EQ(takeEvents(), QStringList{"root shown"});
}

TEST_F(NavigationContextTest, AnActivityWithoutANavigationContextFinishesWithAWarning) {
    QStringList events;
    TestActivity loose("loose", {}, {}, &events);
    iface::testing::LogCapture log;
    loose.finishWithToast("Done", wm::system::SystemUiPosition::MiddleCenter, QString(), {});
    EXPECT_EQ(log.count("Activity is trying to finish, but was initialized without a NavigationContext"), 1);
    EXPECT_EQ(log.count("Activity is trying to show a toast, but was initialized without an ActivityContext"), 1);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(NavigationContextTest, TheTabOwnsItsPaneAndTheAdaptersWrapPlainPages) {
    {
        pavui::NavigationTab tab(nullptr, nullptr);
        wm::rillwork::NavigationPane* pane = tab.navigationContext()->navigationPane();
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->parent(), &tab);
        EXPECT_TRUE(pane->isPeekEnabled());
        EXPECT_EQ(tab.content(), nullptr);
    }

    pushed("root");
    auto* page = new Page;
    auto* adapter = new pavui::PageToActivityAdapter(page, m_context, nullptr);
    EXPECT_EQ(adapter->page(), page);
    m_context->push(adapter, true);
    iface::testing::turnLoop();
    QPointer<pavui::PageToActivityAdapter> guard(adapter);
    QMetaObject::invokeMethod(adapter, "closePage");
    iface::testing::turnLoop();
    EXPECT_FALSE(guard);
    EXPECT_EQ(m_pane->count(), 1);

    auto* shown = new Page;
    pavui::PageToSheetAdapter sheet(shown);
    EXPECT_EQ(sheet.parent(), nullptr);
    EXPECT_EQ(sheet.content(), shown);
    EXPECT_EQ(shown->parent(), &sheet);
}

}  // namespace
}  // namespace pavtest
