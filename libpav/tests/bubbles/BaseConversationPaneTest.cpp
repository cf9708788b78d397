// The common conversation pane through a small subclass: the toast strip or its empty stand-in, the
// input area's connections, the emoticon panel against keyboards and touches, the text field's
// focus by orientation, peeking while the panel is touched, and switching to a toasted chat.
#include "BubbleFixture.h"
#include "pavui/EmoticonHandler.h"
#include "pavui/SmartTextArea.h"
#include "pavui/bubbles/BaseConversationPane.h"
#include "pavui/bubbles/ToastList.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/OrientationSupport.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/wm/device/DeviceInfo.h"

#include <QtCore/QPointer>

namespace pavui {
namespace {

using wm::rillwork::Container;
using wm::rillwork::OrientationSupport;
using wm::rillwork::TouchType;
using wm::rillwork::UIOrientation;

// Builds its page as the conversation panes do and records what reaches the three slots.
class TestPane : public BaseConversationPane {
public:
    TestPane(QSharedPointer<AllServices> services, bool showToasts, SpNavigationContext navigation = {},
             OpenProfileCallback openProfile = {}, ConversationPaneOpeners openers = {})
        : BaseConversationPane(PageContext{std::move(navigation), {}, std::move(services)}, std::move(openProfile),
                               showToasts, std::move(openers)) {
        m_page = new wm::rillwork::Page;
        m_stackContainer = new Container;
        m_stackContainer->setObjectName("stackContainer");
        m_page->setContent(m_stackContainer);
        m_messages = new Container;
        m_stackContainer->add(m_messages);
        initToasts("own");
        initInputArea(m_messages);
        m_stackContainer->add(m_inputArea);
        setParent(m_page);
    }
    wm::rillwork::Page* page() override { return m_page; }
    Container* stack() const { return m_stackContainer; }
    Container* inputArea() const { return m_inputArea; }
    Container* messages() const { return m_messages; }
    SmartTextArea* input() const { return m_input; }
    EmoticonHandler* emoticons() const { return m_emoticonHandler; }
    const OpenProfileCallback& openProfile() const { return m_openProfile; }

    QStringList calls;

protected:
    void onTextChanging(const QString& text) override { calls << "changing " + text; }
    void onTextChanged(const QString& text) override { calls << "changed " + text; }
    void onSendClicked() override { calls << "send"; }

private:
    Container* m_messages;
};

class BaseConversationPaneTest : public pav::test::BubbleFixture {
protected:
    void SetUp() override {
        wm::device::HardwareInfo::setPhysicalKeyboardDevice(false);
        BubbleFixture::SetUp();
    }
    void TearDown() override {
        delete m_pagePointer.data();
        BubbleFixture::TearDown();
        OrientationSupport::instance()->setOrientation(UIOrientation::Portrait);
        wm::device::HardwareInfo::setPhysicalKeyboardDevice(false);
    }
    TestPane* pane(bool showToasts = true, SpNavigationContext navigation = {}, OpenProfileCallback profile = {},
                   ConversationPaneOpeners openers = {}) {
        auto* made =
            new TestPane(m_services, showToasts, std::move(navigation), std::move(profile), std::move(openers));
        m_pagePointer = made->page();
        return made;
    }
    static Container* emoticonPanel(TestPane* p) { return p->inputArea()->findChild<Container*>("emoticons"); }

    QPointer<wm::rillwork::Page> m_pagePointer;
};

TEST_F(BaseConversationPaneTest, TheStripSitsAboveEverythingElseOrIsAnEmptyContainer) {
    TestPane* withToasts = pane(true);
    ASSERT_EQ(withToasts->stack()->count(), 3);
    EXPECT_NE(qobject_cast<ToastList*>(withToasts->stack()->at(0)), nullptr);
    EXPECT_EQ(withToasts->stack()->at(1), withToasts->messages());
    EXPECT_EQ(withToasts->stack()->at(2), withToasts->inputArea());
    delete m_pagePointer.data();

    TestPane* without = pane(false);
    ASSERT_EQ(without->stack()->count(), 3);
    auto* empty = qobject_cast<Container*>(without->stack()->at(0));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(qobject_cast<ToastList*>(empty), nullptr);
    EXPECT_EQ(empty->count(), 0);
}

TEST_F(BaseConversationPaneTest, TheInputAreaIsSetUpAndReachesTheSubclass) {
    TestPane* p = pane();
    EXPECT_EQ(p->inputArea()->objectName(), "conversationInputArea");
    EXPECT_EQ(p->inputArea()->verticalAlignment(), 1);
    EXPECT_EQ(p->inputArea()->horizontalAlignment(), 3);
    ASSERT_NE(p->input(), nullptr);
    EXPECT_EQ(p->input()->submitKey(), 6);
    EXPECT_EQ(p->input()->inputProperties()->flags(), 0x401);
    ASSERT_NE(p->emoticons(), nullptr);
    p->input()->setText("hi");
    emit p->input()->inputProperties()->submitted(nullptr);
    EXPECT_EQ(p->calls, QStringList({"changing hi", "changed hi", "send"}));
}

TEST_F(BaseConversationPaneTest, TouchingTheMessagesClosesThePanelOnlyWhileItReplacesTheKeyboard) {
    TestPane* p = pane();
    Container* panel = emoticonPanel(p);
    ASSERT_NE(panel, nullptr);
    p->inputArea()->setProperty("showEmoticonButton", true);
    p->emoticons()->setVisible(true);
    p->messages()->sendTouch(TouchType::Down, 0, 0);
    EXPECT_TRUE(panel->isVisible()) << "the keyboard is offered: nothing to close";

    p->inputArea()->setProperty("showEmoticonButton", false);
    p->messages()->sendTouch(TouchType::Down, 0, 0);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(p->inputArea()->property("showEmoticonButton").toBool());
}

TEST_F(BaseConversationPaneTest, FocusingTheFieldOffersTheEmoticonButtonAndSizesThePage) {
    TestPane* p = pane();
    Container* panel = emoticonPanel(p);
    p->inputArea()->setProperty("showEmoticonButton", false);
    p->emoticons()->setVisible(true);
    p->input()->requestFocus();
    EXPECT_TRUE(p->inputArea()->property("showEmoticonButton").toBool());
    EXPECT_EQ(p->page()->resizeBehavior(), 0) << "the panel keeps the page's size";
    EXPECT_TRUE(panel->isVisible()) << "a touch device keeps the panel on focus";

    p->input()->loseFocus();
    EXPECT_FALSE(panel->isVisible()) << "the button was offered already: the panel goes";
    p->input()->requestFocus();
    EXPECT_EQ(p->page()->resizeBehavior(), 1);
}

TEST_F(BaseConversationPaneTest, WithAPhysicalKeyboardFocusAlwaysHidesThePanel) {
    wm::device::HardwareInfo::setPhysicalKeyboardDevice(true);
    TestPane* p = pane();
    p->emoticons()->setVisible(true);
    p->input()->requestFocus();
    EXPECT_FALSE(emoticonPanel(p)->isVisible());
}

TEST_F(BaseConversationPaneTest, AskingForTheKeyboardFocusesTheField) {
    TestPane* p = pane();
    ASSERT_TRUE(QMetaObject::invokeMethod(p->inputArea(), "showVkb", Q_ARG(bool, false)));
    EXPECT_FALSE(p->input()->isFocused());
    ASSERT_TRUE(QMetaObject::invokeMethod(p->inputArea(), "showVkb", Q_ARG(bool, true)));
    EXPECT_TRUE(p->input()->isFocused());
}

TEST_F(BaseConversationPaneTest, BecomingVisibleFocusesTheFieldInPortraitOnly) {
    for (auto [orientation, focused] : {std::pair{UIOrientation::Landscape, false}, {UIOrientation::Portrait, true}}) {
        OrientationSupport::instance()->setOrientation(orientation);
        iface::testing::turnLoop();
        TestPane* p = pane();
        static_cast<Activity*>(p)->onVisibilityChanged(false);
        EXPECT_FALSE(p->input()->isFocused());
        static_cast<Activity*>(p)->onVisibilityChanged(true);
        EXPECT_EQ(p->input()->isFocused(), focused) << orientation;
        delete m_pagePointer.data();
    }
}

// The layout manager reads the display once: the square one is set before the services.
class SquareDisplayPaneTest : public BaseConversationPaneTest {
protected:
    void SetUp() override {
        wm::device::DisplayInfo::setPixelSize(QSize(720, 720));
        BaseConversationPaneTest::SetUp();
    }
    void TearDown() override {
        BaseConversationPaneTest::TearDown();
        wm::device::DisplayInfo::setPixelSize(QSize(720, 1280));
    }
};

TEST_F(SquareDisplayPaneTest, BecomingVisibleFocusesTheFieldInEitherOrientation) {
    OrientationSupport::instance()->setOrientation(UIOrientation::Landscape);
    iface::testing::turnLoop();
    TestPane* p = pane();
    static_cast<Activity*>(p)->onVisibilityChanged(true);
    EXPECT_TRUE(p->input()->isFocused());
}

TEST_F(BaseConversationPaneTest, ATouchOnThePanelBlocksPeekingUntilUpOrCancel) {
    wm::rillwork::NavigationPane navigation;
    TestPane* p = pane();
    navigation.push(p->page());
    Container* panel = emoticonPanel(p);
    for (int end : {int(TouchType::Up), int(TouchType::Cancel)}) {
        panel->sendTouch(TouchType::Down, 0, 0);
        EXPECT_FALSE(navigation.isPeekEnabled());
        panel->sendTouch(TouchType::Move, 0, 0);
        EXPECT_FALSE(navigation.isPeekEnabled());
        panel->sendTouch(end, 0, 0);
        EXPECT_TRUE(navigation.isPeekEnabled()) << end;
    }
    navigation.remove(p->page());
}

TEST_F(BaseConversationPaneTest, ATappedToastReplacesThePaneByTheToastedChat) {
    wm::rillwork::NavigationPane navigationPane;
    auto navigation = SpNavigationContext::create(&navigationPane);
    QStringList made;
    ConversationPaneOpeners openers;
    openers.conversationPage = [&](const PageContext& context, const ConversationPageParams& params) -> Activity* {
        made << params.conversationUri;
        EXPECT_EQ(context.navigation, navigation);
        EXPECT_EQ(context.services, m_services);
        return new TestPane(context.services, true, context.navigation);
    };
    TestPane* p = pane(true, navigation, {}, openers);
    navigation->push(p, true);
    auto* toasts = qobject_cast<ToastList*>(p->stack()->at(0));
    ASSERT_TRUE(m_core.deliverRaw(R"({"listAdd":{"type":"message","id":"c9","elements":[]}})"));
    ASSERT_TRUE(m_core.waitFor([&] { return toasts->count() == 1; }));
    qobject_cast<wm::rillwork::TapHandler*>(toasts->at(0)->gestureHandlerAt(0))->tap();
    EXPECT_EQ(made, QStringList({"c9"})) << "the toasted chat opens through the pane's opener";
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pagePointer.isNull(); }, 5000)) << "the old page goes";
    ASSERT_EQ(navigationPane.count(), 1);
    navigation->finish(navigationPane.top());
}

}  // namespace
}  // namespace pavui
