// A finger's drag up or down moves the list or scroll view under it as the finger goes, never past
// its ends, while its touches go to what takes them there (the target at the target, what holds it
// as they bubble up); a list's scroll state handler tells it scrolls once the finger moved it, and
// once the finger lifted, where it came to rest before it tells it no longer scrolls. A tap's touches
// reach what holds the control tapped before the control acts, and a finger that tapped comes down
// again only past a double tap's interval. The driver's swipes and scrolls are the user's, the
// window's drag a finger's.
#include "platform/rillwork/Application.h"
#include "platform/rillwork/ArrayDataModel.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/rillwork/driver/SceneInput.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/rillwork/driver/SceneWindow.h"
#include "platform/rillwork/driver/UiDriver.h"
#include "platform/rillwork/driver/tests/PageScene.h"
#include "platform/rillwork/tests/support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace wm::rillwork;

namespace {

class SceneDragTest : public wm::rillwork::tests::PageScene {
protected:
    // A page of a title over a list of that many rows, which the page's content hears the touches of.
    void SetUp() override {
        PageScene::SetUp();
        m_content = new Container;
        auto* title = new Label;
        title->setText("Recent chats");
        m_content->add(title);
        m_list = new ListView;
        m_list->setObjectName("list");
        m_model = new ArrayDataModel;
        for (int i = 0; i < 200; ++i) m_model->append(QString("Chat %1").arg(i));
        m_list->setDataModel(m_model);
        m_content->add(m_list);
        m_page->setContent(m_content);
        QObject::connect(m_content, &VisualNode::touch, m_content, [this](TouchEvent* event) {
            m_heard << Heard{event->touchType(), event->propagationPhase()};
        });
        m_renderer.render();
    }
    // The rows drawn, by number, first and last; drawn without a fault.
    QPair<int, int> drawn() {
        m_renderer.render();
        EXPECT_EQ(m_renderer.faults(), QStringList());
        QList<QPair<int, QRect>> const rows = SceneInput::drawnRows(m_renderer, m_list);
        return rows.isEmpty() ? qMakePair(-1, -1) : qMakePair(rows.first().first, rows.last().first);
    }
    // Runs the application's events until the condition holds (ten seconds at most).
    template <class Condition>
    static bool until(Condition condition) {
        QDeadlineTimer const deadline(10000);
        while (!condition() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return condition();
    }

    struct Heard {
        int type;
        int phase;
    };
    SceneRenderer m_renderer;
    SceneInput m_input;
    Container* m_content = nullptr;
    ListView* m_list = nullptr;
    ArrayDataModel* m_model = nullptr;
    QList<Heard> m_heard;
};

TEST_F(SceneDragTest, TheListUnderAFingerDraggedUpGoesWithItAndTellsItScrolledUntilItRests) {
    auto* state = new ListScrollStateHandler(m_list);
    // What the state handler told, in order, and whether the list had heard a move before.
    QStringList told;
    bool moveHeard = false;
    QObject::connect(m_list, &VisualNode::touch, m_list, [&](TouchEvent* event) { moveHeard = event->isMove(); });
    QObject::connect(state, &ListScrollStateHandler::scrollingChanged, state, [&](bool scrolling) {
        told << QString(scrolling ? "scrolling%1" : "rests").arg(scrolling && moveHeard ? " after a move" : "");
    });
    QObject::connect(state, &ListScrollStateHandler::atBeginningChanged, state,
                     [&](bool at) { told << QString("beginning %1").arg(at); });
    QObject::connect(state, &ListScrollStateHandler::atEndChanged, state,
                     [&](bool at) { told << QString("end %1").arg(at); });
    ASSERT_TRUE(until([&] { return told == QStringList{"end 0"}; })) << told.join(", ").toStdString();
    told.clear();
    QPair<int, int> const before = drawn();
    ASSERT_EQ(before.first, 0);
    QRect const view = m_renderer.rectOf(m_list);
    QPoint const from(view.center().x(), view.bottom() - 40);
    ASSERT_TRUE(m_input.drag(m_renderer, from, from - QPoint(0, 600)));
    QPair<int, int> const after = drawn();
    // Six hundred pixels of rows went up: more than a few, fewer than twice that.
    EXPECT_GT(after.first, before.first + 3);
    EXPECT_LT(after.first, before.second + 1);
    ASSERT_TRUE(until([&] { return told.contains("rests"); }));
    EXPECT_EQ(told, QStringList({"scrolling after a move", "beginning 0", "rests"}));
    EXPECT_TRUE(state->firstVisibleItem() == QVariantList{after.first});
    // The content heard the finger go down, move and lift as the touches bubbled up to it.
    ASSERT_GE(m_heard.size(), 3);
    EXPECT_EQ(m_heard.first().type, TouchType::Down);
    EXPECT_EQ(m_heard.last().type, TouchType::Up);
    for (Heard const& heard : m_heard) EXPECT_EQ(heard.phase, PropagationPhase::Bubbling);

    // Dragged far down, the list comes to rest at its beginning, no further.
    told.clear();
    m_renderer.render();
    ASSERT_TRUE(m_input.drag(m_renderer, QPoint(view.center().x(), view.top() + 10),
                             QPoint(view.center().x(), view.top() + 5000)));
    EXPECT_EQ(drawn().first, 0);
    EXPECT_EQ(m_renderer.rectOf(m_list->rowAt({0})).top(), view.top());
    ASSERT_TRUE(until([&] { return told.contains("rests"); }));
    EXPECT_EQ(told, QStringList({"scrolling after a move", "beginning 1", "rests"}));
    // Up to the end and past it: the last row rests at the bottom.
    told.clear();
    ASSERT_TRUE(m_input.drag(m_renderer, QPoint(view.center().x(), view.bottom() - 10),
                             QPoint(view.center().x(), view.bottom() - 100000)));
    EXPECT_EQ(drawn().second, 199);
    EXPECT_EQ(m_renderer.rectOf(m_list->rowAt({199})).bottom(), view.bottom());
    ASSERT_TRUE(until([&] { return told.contains("rests"); }));
    EXPECT_EQ(told, QStringList({"scrolling after a move", "beginning 0", "end 1", "rests"}));
}

TEST_F(SceneDragTest, ASidewaysDragLeavesTheListWhereItIs) {
    m_renderer.render();
    QRect const view = m_renderer.rectOf(m_list);
    EXPECT_TRUE(m_input.drag(m_renderer, QPoint(600, view.center().y()), QPoint(100, view.center().y() - 50)));
    EXPECT_EQ(drawn().first, 0);
    EXPECT_FALSE(m_heard.isEmpty()) << "its touches went to what takes them all the same";
}

TEST_F(SceneDragTest, AScrollViewUnderTheFingerGoesWithItWithinItsContent) {
    auto* view = new ScrollView;
    auto* column = new Container;
    for (int i = 0; i < 40; ++i) {
        auto* line = new Label;
        line->setText(QString("Line %1").arg(i));
        line->setPreferredHeight(100);
        column->add(line);
    }
    view->setContent(column);
    m_page->setContent(view);
    m_renderer.render();
    QRect const shown = m_renderer.rectOf(view);
    QPoint const from(shown.center().x(), shown.bottom() - 20);
    ASSERT_TRUE(m_input.drag(m_renderer, from, from - QPoint(0, 300)));
    EXPECT_EQ(view->scrollPosition().y(), 300);
    m_renderer.render();
    ASSERT_TRUE(m_input.drag(m_renderer, from, from - QPoint(0, 100000)));
    EXPECT_EQ(int(view->scrollPosition().y()), m_renderer.rectOf(column).height() - shown.height());
    m_renderer.render();
    ASSERT_TRUE(m_input.drag(m_renderer, QPoint(shown.center().x(), shown.top() + 10),
                             QPoint(shown.center().x(), shown.top() + 100000)));
    EXPECT_EQ(view->scrollPosition().y(), 0);
}

TEST_F(SceneDragTest, ATapsTouchesReachWhatHoldsTheControlBeforeItActs) {
    auto* button = new Button;
    button->setText("Send");
    m_content->add(button);
    QList<int> heardWhenClicked;
    QObject::connect(button, &Button::clicked, button, [&] {
        for (Heard const& heard : m_heard) heardWhenClicked << heard.type;
    });
    m_renderer.render();
    ASSERT_TRUE(m_input.tap(m_renderer, m_renderer.rectOf(button).center()));
    EXPECT_EQ(heardWhenClicked, QList<int>({TouchType::Down, TouchType::Up}));
    ASSERT_EQ(m_heard.size(), 2);
    EXPECT_EQ(m_heard.first().phase, PropagationPhase::Bubbling);
}

// A page that keeps its list at its beginning while rows come above, as the Chats tab does: when
// the list leaves its beginning while no one scrolls it, it is scrolled back there.
class KeepsItsBeginning : public QObject {
public:
    explicit KeepsItsBeginning(ListView* list) : m_list(list), m_state(new ListScrollStateHandler(list)) {
        connect(m_state, &ListScrollStateHandler::atBeginningChanged, this, [this](bool at) {
            if (!at && !m_state->isScrolling()) m_list->scrollToPosition(ScrollPosition::Beginning);
        });
    }

private:
    ListView* m_list;
    ListScrollStateHandler* m_state;
};

// The driver's swipes and scrolls are a user's: a page that brings its list back to its beginning
// when it leaves it unscrolled leaves it where the driver took it.
TEST_F(SceneDragTest, TheDriversSwipesAndScrollsAreTheUsers) {
    KeepsItsBeginning const keeper(m_list);
    UiDriver driver(nullptr, false);
    auto const run = [&](QString const& command) { return driver.execute({{"cmd", command}}); };
    // Drawn, the application told what the list shows and did what it does then, drawn again.
    auto const settled = [&] {
        drawn();
        for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
        return drawn();
    };
    EXPECT_EQ(run("scroll down"), "");
    EXPECT_GT(settled().first, 0);
    EXPECT_EQ(run("scroll end"), "");
    EXPECT_EQ(settled().second, 199);
    EXPECT_EQ(run("scroll to Chat 90"), "");
    EXPECT_TRUE(m_list->rowAt({90}));
    EXPECT_GT(settled().first, 0);
    EXPECT_EQ(run("scroll top"), "");
    EXPECT_EQ(settled().first, 0);
    // What the application does itself is no user's.
    m_list->scrollToItem({150});
    EXPECT_EQ(settled().first, 0);
}

// A drag in the window moves the list under the pointer, as a finger's does.
TEST_F(SceneDragTest, ADragInTheWindowScrollsTheListUnderIt) {
    SceneWindow window(20);
    window.show();
    m_renderer.render();
    QRect const view = m_renderer.rectOf(m_list);
    auto const at = [&](int y) { return QPointF(view.center().x(), y) * window.scale(); };
    QMouseEvent press(QEvent::MouseButtonPress, at(view.bottom() - 40), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at(view.bottom() - 640), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &release);
    EXPECT_GT(drawn().first, 3);
}

// A finger that tapped comes down again only past the phone's double-tap interval: what tells a
// tap from a double tap by the time between them (the album viewer's scroll control) takes the
// next touch for a gesture of its own.
TEST_F(SceneDragTest, TheFingerComesDownAgainOnlyPastADoubleTapsInterval) {
    auto* pad = new Container;
    pad->setObjectName("pad");
    pad->setPreferredWidth(720);
    pad->setPreferredHeight(400);
    pad->addGestureHandler(new TapHandler(pad));
    m_page->setContent(pad);
    QElapsedTimer clock;
    clock.start();
    QList<qint64> downs;
    QObject::connect(pad, &VisualNode::touch, pad, [&](TouchEvent* event) {
        if (event->isDown()) downs << clock.elapsed();
    });
    UiDriver driver(nullptr, false);
    EXPECT_EQ(driver.execute({{"cmd", "tap pad"}}), "");
    EXPECT_EQ(driver.execute({{"cmd", "swipe left pad"}}), "");
    EXPECT_EQ(driver.execute({{"cmd", "tap pad"}}), "");
    ASSERT_EQ(downs.size(), 3);
    EXPECT_GE(downs[1] - downs[0], SceneInput::doubleTapMs);
}

}  // namespace
