// A tap reaches what a node's touch propagation lets it reach: a plate over a button takes the tap
// while it takes touches, lets it through to the button when it takes none, and when only what it
// holds does, its own button takes a tap on it and its empty area lets one through; a list row that
// lets touches through is tapped on what it shows, and a tap beside that reaches what holds the list;
// an image button held down shows its pressed image, and the layout check names one whose pressed
// image can't be shown; a drag to the right peeks at the page under, going back past half the
// frame, while the page lets the user peek, else it goes to what takes touches under it.
#include "platform/rillwork/ArrayDataModel.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Color.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/driver/SceneInput.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/rillwork/driver/tests/LabelRows.h"
#include "platform/rillwork/driver/tests/PageScene.h"
#include "platform/rillwork/tests/support.h"

#include <QBuffer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace wm::rillwork;

namespace {

// A PNG of one colour.
QByteArray filled(QColor const& colour) {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class SceneTouchTest : public wm::rillwork::tests::PageScene {
protected:
    SceneRenderer m_renderer;
    SceneInput m_input;
};

TEST_F(SceneTouchTest, APlateOverAButtonTakesTheTapOrLetsItThroughByItsTouchPropagation) {
    // The button below; over it a plate docked across the whole page, holding a button of its own
    // at its top right.
    auto* content = new Container;
    content->setLayout(new DockLayout);
    auto* below = new Button;
    below->setText("Below");
    below->setHorizontalAlignment(HorizontalAlignment::Center);
    below->setVerticalAlignment(VerticalAlignment::Center);
    content->add(below);
    auto* plate = new Container;
    plate->setLayout(new DockLayout);
    plate->setHorizontalAlignment(HorizontalAlignment::Fill);
    plate->setVerticalAlignment(VerticalAlignment::Fill);
    plate->setBackground(QVariant::fromValue(Color::fromARGB(0x40000000)));
    auto* own = new Button;
    own->setText("Own");
    own->setHorizontalAlignment(HorizontalAlignment::Right);
    plate->add(own);
    int plateTouches = 0;
    QObject::connect(plate, &VisualNode::touch, [&] { ++plateTouches; });
    content->add(plate);
    m_page->setContent(content);
    QSignalSpy belowClicks(below, &Button::clicked);
    QSignalSpy ownClicks(own, &Button::clicked);

    struct Case {
        int mode;
        QObject* atBelow;
        QObject* atOwn;
    };
    Case const cases[] = {
        {TouchPropagationMode::Full, plate, own},
        {TouchPropagationMode::None, below, nullptr},
        {TouchPropagationMode::PassThrough, below, own},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.mode);
        plate->setTouchPropagationMode(c.mode);
        m_renderer.render();
        QPoint const atBelow = m_renderer.rectOf(below).center();
        QPoint const atOwn = m_renderer.rectOf(own).center();
        EXPECT_EQ(SceneInput::targetAt(m_renderer, atBelow), c.atBelow);
        EXPECT_EQ(SceneInput::targetAt(m_renderer, atOwn), c.atOwn);
        int const touches = plateTouches;
        belowClicks.clear();
        ownClicks.clear();
        m_input.tap(m_renderer, atBelow);
        m_input.tap(m_renderer, atOwn);
        EXPECT_EQ(belowClicks.size(), c.atBelow == below ? 1 : 0);
        EXPECT_EQ(ownClicks.size(), c.atOwn == own ? 1 : 0);
        EXPECT_EQ(plateTouches > touches, c.atBelow == plate);
    }
}

TEST_F(SceneTouchTest, ARowLettingTouchesThroughIsTappedOnWhatItShows) {
    // Rows as a chat's bubbles: a short label at the row's left, the rest of the row empty; the
    // holder of the list takes the touches that reach it.
    auto* holder = new Container;
    auto* list = new ListView;
    list->setListItemProvider(new tests::LabelRows([](Container* row, Label*) {
        row->setPreferredHeight(100);
        row->setTouchPropagationMode(TouchPropagationMode::PassThrough);
    }));
    auto* model = new ArrayDataModel(list);
    model->append(QVariantList{"Hi", "There"});
    list->setDataModel(model);
    holder->add(list);
    int holderTouches = 0;
    QList<int> phases;
    QObject::connect(holder, &VisualNode::touch, [&](TouchEvent* event) {
        ++holderTouches;
        phases << event->propagationPhase();
    });
    m_page->setContent(holder);
    m_renderer.render();
    QSignalSpy triggered(list, &ListView::triggered);
    QRect const row = m_renderer.rectOf(list->rowAt({1}));
    QRect const text = m_renderer.rectOf(list->rowAt({1})->findChild<Label*>("text"));
    EXPECT_EQ(SceneInput::targetAt(m_renderer, text.center()), list->rowAt({1}));
    EXPECT_TRUE(m_input.tap(m_renderer, text.center()));
    ASSERT_EQ(triggered.size(), 1);
    EXPECT_EQ(triggered.first().first().toList(), QVariantList({1}));
    // The row's touches bubble up to the holder.
    EXPECT_EQ(holderTouches, 2);
    EXPECT_EQ(phases, QList<int>({PropagationPhase::Bubbling, PropagationPhase::Bubbling}));
    QPoint const beside(row.right() - 20, row.center().y());
    EXPECT_EQ(SceneInput::targetAt(m_renderer, beside), holder);
    EXPECT_TRUE(m_input.tap(m_renderer, beside));
    EXPECT_EQ(triggered.size(), 1);
    EXPECT_EQ(holderTouches, 4) << "beside the text, the holder itself is tapped";
}

TEST_F(SceneTouchTest, AnImageButtonHeldDownShowsItsPressedImage) {
    wm::rillwork::tests::writeAsset("images/up.png", filled(Qt::red));
    wm::rillwork::tests::writeAsset("images/down.png", filled(Qt::blue));
    auto* content = new Container;
    auto* button = new ImageButton;
    button->setDefaultImageSource(QUrl("asset:///images/up.png"));
    button->setPressedImageSource(QUrl("asset:///images/down.png"));
    content->add(button);
    m_page->setContent(content);
    QSignalSpy clicks(button, &ImageButton::clicked);
    QImage picture = m_renderer.render();
    QPoint const centre = m_renderer.rectOf(button).center();
    EXPECT_EQ(QColor(picture.pixel(centre)), QColor(Qt::red));
    m_input.press(m_renderer, centre);
    picture = m_renderer.render();
    EXPECT_EQ(QColor(picture.pixel(centre)), QColor(Qt::blue));
    EXPECT_EQ(clicks.size(), 0);
    m_input.release();
    m_input.tap(m_renderer, centre);
    picture = m_renderer.render();
    EXPECT_EQ(QColor(picture.pixel(centre)), QColor(Qt::red));
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_TRUE(m_renderer.faults().isEmpty()) << m_renderer.faults().join('\n').toStdString();
    // A pressed image that is not there shows a crossed box under the finger.
    button->setPressedImageSource(QUrl("asset:///images/gone.png"));
    m_renderer.render();
    EXPECT_TRUE(m_renderer.faults().join('\n').contains("shows a crossed box while pressed: its pressed image"))
        << m_renderer.faults().join('\n').toStdString();
}

TEST_F(SceneTouchTest, ADragToTheRightPeeksWhileThePageLetsItElseTheControlsTakeIt) {
    // A strip that takes touches fills the second page; as a picture viewer does, it turns the
    // peek off while a finger is on it, when asked to.
    auto* under = new Page;
    m_pane->insert(0, under);
    auto* strip = new Container;
    strip->setPreferredHeight(600);
    strip->setHorizontalAlignment(HorizontalAlignment::Fill);
    QList<int> touches;
    bool blocks = false;
    QObject::connect(strip, &VisualNode::touch, [&](TouchEvent* event) {
        touches << event->touchType();
        if (blocks) m_pane->setPeekEnabled(event->isUp() || event->isCancel());
    });
    m_page->setContent(strip);
    struct Case {
        char const* name;
        bool peek;
        bool blocks;
        int to;
        bool back;
        bool stripMoved;
    };
    Case const cases[] = {
        {"a peek past half goes back", true, false, 600, true, false},
        {"a short peek springs back", true, false, 200, false, false},
        {"no peek: the strip takes it", false, false, 600, false, true},
        {"the strip turns the peek off", true, true, 600, false, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        if (m_pane->top() != m_page) m_pane->push(m_page);
        m_pane->setPeekEnabled(c.peek);
        blocks = c.blocks;
        touches.clear();
        m_renderer.render();
        EXPECT_TRUE(m_input.drag(m_renderer, QPoint(20, 300), QPoint(c.to, 310)));
        EXPECT_EQ(m_pane->top() == under, c.back);
        EXPECT_EQ(touches.value(0), int(TouchType::Down));
        EXPECT_EQ(touches.contains(TouchType::Move), c.stripMoved);
        EXPECT_EQ(touches.last(), int(c.stripMoved ? TouchType::Up : TouchType::Cancel));
    }
    // A sheet that lets the user peek springs back; one that does not passes the drag on.
    auto* sheet = new Sheet;
    auto* sheetPage = new Page;
    auto* sheetStrip = new Container;
    sheetStrip->setPreferredHeight(600);
    sheetStrip->setHorizontalAlignment(HorizontalAlignment::Fill);
    int sheetMoves = 0;
    QObject::connect(sheetStrip, &VisualNode::touch, [&](TouchEvent* event) { sheetMoves += event->isMove(); });
    sheetPage->setContent(sheetStrip);
    sheet->setContent(sheetPage);
    sheet->open();
    for (bool peek : {true, false}) {
        sheet->setPeekEnabled(peek);
        m_renderer.render();
        sheetMoves = 0;
        EXPECT_TRUE(m_input.drag(m_renderer, QPoint(20, 300), QPoint(600, 300)));
        EXPECT_TRUE(sheet->isOpened());
        EXPECT_EQ(sheetMoves > 0, !peek) << peek;
    }
    sheet->close();
    delete sheet;
}

}  // namespace
