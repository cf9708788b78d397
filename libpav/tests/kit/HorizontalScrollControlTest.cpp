// The paging control under synthetic touches with a hand-run clock: flicks, slow drags below and
// above half the width, the edges, a reversal across the start, and the page's actions while the
// control moves.
#include "iface/tests/ManualClock.h"
#include "iface/tests/support.h"
#include "pavui/HorizontalScrollControl.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/Page.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

using wm::rillwork::ActionItem;
using wm::rillwork::TouchType;

class Item : public HorizontalScrollControlItem {
public:
    explicit Item(int index) : m_index(index) { setObjectName(QStringLiteral("item %1").arg(index)); }
    bool isMoveable() override { return moveable; }
    void addPageActions(wm::rillwork::Page* page) override {
        auto* action = new ActionItem;
        action->setObjectName(QStringLiteral("action of %1").arg(m_index));
        page->addAction(action);
    }
    void becameCurrent() override { ++becameCurrentCount; }

    int m_index;
    bool moveable = true;
    int becameCurrentCount = 0;
};

class Items : public HorizontalScrollControlItemManager {
public:
    HorizontalScrollControlItem* createItem(int index, wm::rillwork::Container* parent) override {
        auto* item = new Item(index);
        item->setParent(parent);
        return item;
    }
    int count() override { return size; }
    int size = 5;
};

class HorizontalScrollControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        page.addAction(new ActionItem);
        page.addAction(new ActionItem);
        control.setWidth(300);
        control.setItemSpacing(20);
        control.setPage(&page);
        control.setItemManager(&items);
        QObject::connect(&control, &HorizontalScrollControl::indexChanged, [this](int i) { indexes << i; });
    }

    // Down at x, a move past the threshold starts the drag there, then moves to each x in turn
    // (the clock moving on by ms first), and the release at the last.
    void drag(float from, QList<float> to, int ms, bool release = true) {
        const float start = from + (to.first() < from ? -11 : 11);
        control.sendTouch(TouchType::Down, from, 100);
        control.sendTouch(TouchType::Move, start, 100);
        clock->time += ms;
        for (float x : to) control.sendTouch(TouchType::Move, start + x, 100);
        if (release) control.sendTouch(TouchType::Up, start + to.last(), 100);
    }
    QString current() const { return control.currentItem() ? control.currentItem()->objectName() : QString(); }
    QList<bool> actionsEnabled() const {
        QList<bool> enabled;
        for (int i = 0; i < page.actionCount(); ++i) enabled << page.actionAt(i)->isEnabled();
        return enabled;
    }

    QSharedPointer<iface::testing::ManualClock> clock{new iface::testing::ManualClock};
    wm::rillwork::Page page;
    Items items;
    HorizontalScrollControl control{nullptr, clock};
    QList<int> indexes;
};

TEST_F(HorizontalScrollControlTest, ReleasesSettleByDistanceAndSpeed) {
    struct Case {
        const char* name;
        int from;
        float by;
        int ms;
        int index;
    };
    // Width 300: a third is 100, half is 150.
    const Case cases[] = {
        {"a quick flick of a third", 2, -100, 50, 3},
        {"a quick flick back", 2, 100, 50, 1},
        {"slow, 45 %", 2, -135, 1000, 2},
        {"slow, 55 %", 2, -165, 1000, 3},
        {"slow, 55 % back", 2, 165, 1000, 1},
        {"a quick flick short of a third", 2, -99, 10, 2},
        {"at the first, to the right", 0, 165, 1000, 0},
        {"at the last, to the left", 4, -165, 1000, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control.showItem(c.from);
        drag(500, {c.by}, c.ms);
        iface::testing::turnLoop();
        EXPECT_EQ(control.index(), c.index);
        EXPECT_EQ(current(), QStringLiteral("item %1").arg(c.index));
        ASSERT_TRUE(control.currentItem());
        EXPECT_EQ(control.currentItem()->translationX(), 0.0f);
        EXPECT_EQ(control.currentItem()->opacity(), 1.0f);
        if (control.nextItem()) {
            EXPECT_EQ(control.nextItem()->translationX(), 320.0f);
        }
        if (control.previousItem()) {
            EXPECT_EQ(control.previousItem()->translationX(), -320.0f);
        }
        EXPECT_EQ(control.scrollState(), HorizontalScrollControl::Idle);
    }
    EXPECT_EQ(indexes, QList<int>({3, 1, 3, 1}));
}

TEST_F(HorizontalScrollControlTest, DraggingMovesAndFadesTheItemButNotAtAnEdge) {
    control.showItem(2);
    drag(500, {-100}, 500, false);
    Item* item = static_cast<Item*>(control.currentItem());
    EXPECT_EQ(item->translationX(), -100.0f);
    EXPECT_NEAR(item->opacity(), 1.0f - 2.0f / 300 * 50, 1e-5);
    EXPECT_EQ(control.nextItem()->translationX(), 220.0f);
    EXPECT_EQ(control.previousItem()->translationX(), -420.0f);
    control.sendTouch(TouchType::Up, 389, 100);

    control.showItem(0);
    drag(500, {120}, 500, false);
    EXPECT_EQ(control.currentItem()->translationX(), 120.0f);
    EXPECT_EQ(control.currentItem()->opacity(), 1.0f);
    control.sendTouch(TouchType::Up, 631, 100);
    EXPECT_EQ(control.currentItem()->translationX(), 0.0f);
    EXPECT_EQ(control.index(), 0);
}

TEST_F(HorizontalScrollControlTest, ReversingAcrossTheStartResetsTheOffset) {
    control.showItem(2);
    control.sendTouch(TouchType::Down, 500, 100);
    control.sendTouch(TouchType::Move, 489, 100);
    QList<float> seen;
    for (float x : {-40.0f, 20.0f, 30.0f, 1.0f}) {
        control.sendTouch(TouchType::Move, 489 + x, 100);
        seen << control.currentItem()->translationX();
    }
    EXPECT_EQ(seen, QList<float>({-40, 0, 30, 0}));
}

TEST_F(HorizontalScrollControlTest, PageActionsAreOffWhileMovingAndTheCurrentItemsOwn) {
    control.setActionFilter([this](wm::rillwork::AbstractActionItem* action) { return action != page.actionAt(0); });
    control.showItem(1);
    ASSERT_EQ(page.actionCount(), 3);
    EXPECT_EQ(page.actionAt(2)->objectName(), "action of 1");
    drag(500, {-100}, 50, false);
    EXPECT_EQ(actionsEnabled(), QList<bool>({false, false, false}));
    control.sendTouch(TouchType::Up, 389, 100);
    EXPECT_EQ(control.scrollState(), HorizontalScrollControl::Animating);
    EXPECT_FALSE(control.isMoveable());
    EXPECT_EQ(actionsEnabled(), QList<bool>({false, false, false}));
    iface::testing::turnLoop();
    ASSERT_EQ(page.actionCount(), 3);
    EXPECT_EQ(page.actionAt(2)->objectName(), "action of 2");
    // The filter keeps the first action as the control left it.
    EXPECT_EQ(actionsEnabled(), QList<bool>({false, true, true}));
    EXPECT_EQ(static_cast<Item*>(control.currentItem())->becameCurrentCount, 1);
    EXPECT_EQ(indexes, QList<int>({2}));
    QList<int> requests;
    QObject::connect(&control, &HorizontalScrollControl::itemActionRequestTriggered, [&](int i) { requests << i; });
    emit control.currentItem()->itemActionRequest();
    EXPECT_EQ(requests, QList<int>({2}));
}

TEST_F(HorizontalScrollControlTest, AnItemThatMayNotMoveKeepsStillAndTheAnchorFollows) {
    control.showItem(2);
    static_cast<Item*>(control.currentItem())->moveable = false;
    drag(500, {-100}, 50, false);
    EXPECT_EQ(control.currentItem()->translationX(), 0.0f);
    static_cast<Item*>(control.currentItem())->moveable = true;
    control.sendTouch(TouchType::Move, 369, 100);
    EXPECT_EQ(control.currentItem()->translationX(), -20.0f);
    control.sendTouch(TouchType::Up, 369, 100);
    control.setMoveable(false);
    drag(500, {-200}, 50);
    iface::testing::turnLoop();
    EXPECT_EQ(control.index(), 2);
}

TEST_F(HorizontalScrollControlTest, AnIndexOutsideTheSequenceShowsTheFirstItem) {
    iface::testing::LogCapture log;
    control.showItem(items.size);
    EXPECT_EQ(control.index(), 0);
    EXPECT_EQ(current(), "item 0");
    EXPECT_FALSE(control.previousItem());
    EXPECT_TRUE(log.lines.join('\n').contains("HorizontalScrollControl: invalid index: 5.  Setting index to 0"));
    items.size = 0;
    control.showItem(0);
    EXPECT_FALSE(control.currentItem());
    EXPECT_TRUE(indexes.isEmpty());
}

}  // namespace
}  // namespace pavui
