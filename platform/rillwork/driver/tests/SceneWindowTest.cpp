// The window follows the scene: what the application shows changes with no click or key (a
// composer emptied and its Send disabled in one call, the text back), and the window's painted
// picture becomes the renderer's within a bounded wait.
#include "platform/rillwork/driver/SceneWindow.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/rillwork/tests/support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace wm::rillwork;

namespace {

class SceneWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pane = new NavigationPane;
        auto* page = new Page;
        auto* content = new Container;
        m_field = new TextArea;
        content->add(m_field);
        page->setContent(content);
        m_send = new ActionItem;
        m_send->setTitle("Send");
        page->addAction(m_send, ActionBarPlacement::OnBar);
        m_pane->push(page);
        Application::instance()->setScene(m_pane);
    }
    void TearDown() override {
        Application::instance()->setScene(nullptr);
        delete m_pane;
    }
    // Waits until the window has painted the scene as it is now.
    static bool showsScene(SceneWindow const& window) {
        QImage const wanted = SceneRenderer().render();
        QDeadlineTimer const deadline(10000);
        while (window.shown() != wanted && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return window.shown() == wanted;
    }

    // Runs the application's events until the condition holds (ten seconds at most).
    template <class Condition>
    static bool until(Condition condition) {
        QDeadlineTimer const deadline(10000);
        while (!condition() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return condition();
    }

    NavigationPane* m_pane = nullptr;
    TextArea* m_field = nullptr;
    ActionItem* m_send = nullptr;
};

TEST_F(SceneWindowTest, ThePaintedPictureFollowsChangesMadeWithoutInput) {
    struct Case {
        char const* text;
        bool sendEnabled;
    } const cases[] = {
        {"See you there", true},  // typed
        {"", false},              // sent: emptied and Send disabled together
        {"Later", true},          // the second text
        {"", false},              //
        {"", true},               // only the action changes
    };
    SceneWindow window(20);
    window.show();
    ASSERT_TRUE(showsScene(window));
    for (Case const& c : cases) {
        m_field->setText(c.text);
        m_send->setEnabled(c.sendEnabled);
        EXPECT_TRUE(showsScene(window)) << "text \"" << c.text << "\", Send enabled " << c.sendEnabled;
    }
}

}  // namespace

// What the application changes in its own events (a timer's, as a toast's time-out; a page pushed
// on a queued call) is painted as well: the window draws after the events, with no timer of its own.
TEST_F(SceneWindowTest, ChangesMadeInTheApplicationsEventsArePainted) {
    SceneWindow window(20);
    window.show();
    ASSERT_TRUE(showsScene(window));
    QTimer::singleShot(30, [this] { m_field->setText("After a while"); });
    ASSERT_TRUE(until([this] { return m_field->text() == "After a while"; }));
    EXPECT_TRUE(showsScene(window));
    QMetaObject::invokeMethod(
        m_pane,
        [this] {
            auto* next = new Page;
            auto* content = new Container;
            content->add(new TextArea);
            next->setContent(content);
            m_pane->push(next);
        },
        Qt::QueuedConnection);
    ASSERT_TRUE(until([this] { return m_pane->count() == 2; }));
    EXPECT_TRUE(showsScene(window));
}
