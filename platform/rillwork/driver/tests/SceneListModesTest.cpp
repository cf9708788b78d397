// What a list's document asks of its drawing: a grid's cells keep their spacing, the rows start
// below the list's top padding, sections show their headers in place, not at all or pinned to the
// list's top while their rows go under them, and a list that asks for one shows a scroll bar.
#include "platform/rillwork/driver/SceneRenderer.h"

#include "platform/rillwork/ArrayDataModel.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/driver/SceneInput.h"
#include "platform/rillwork/driver/UserActions.h"
#include "platform/rillwork/driver/tests/PageScene.h"
#include "platform/rillwork/testing/TreeDataModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace wm::rillwork;

namespace {

std::string str(QRect const& rect) {
    return QString("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()).toStdString();
}

// Sections "A" to "T" of 30 items each ("A0" ...), a list of the default rows over them.
ListView* sections(int headerMode) {
    auto* list = new ListView;
    auto* stack = new StackListLayout;
    stack->setHeaderMode(headerMode);
    list->setLayout(stack);
    auto* model = new wm::rillwork::testing::TreeDataModel;
    for (int s = 0; s < 20; ++s) {
        model->insert({s}, QString(QChar('A' + s)), true);
        for (int i = 0; i < 30; ++i) model->insert({s, i}, QString("%1%2").arg(QChar('A' + s)).arg(i));
    }
    list->setDataModel(model);
    return list;
}

class SceneListModesTest : public wm::rillwork::tests::PageScene {
protected:
    void render() {
        m_picture = m_renderer.render();
        EXPECT_EQ(m_renderer.faults().join('\n').toStdString(), "");
    }
    QRect rowRect(ListView* list, QVariantList const& path) const {
        VisualNode* row = list->rowAt(path);
        return row ? m_renderer.rectOf(row) : QRect();
    }
    // The texts drawn whose glyphs the screen shows, top to bottom.
    QStringList shownTexts() const {
        QList<QPair<int, QString>> drawn;
        for (detail::DrawnItem const& item : m_renderer.items())
            if (item.kind == detail::DrawnItem::Text && !(item.ink & item.clip).isEmpty())
                drawn.append({item.ink.top(), item.shown});
        std::stable_sort(drawn.begin(), drawn.end(), [](auto const& a, auto const& b) { return a.first < b.first; });
        QStringList texts;
        for (auto const& text : drawn) texts << text.second;
        return texts;
    }
    // Pixels of the column darker than the rows' fills and lines.
    int inked(int x, int top, int bottom) const {
        int count = 0;
        for (int y = top; y <= bottom; ++y) count += qGray(m_picture.pixel(x, y)) < 0xc0;
        return count;
    }

    // What is drawn at the view's top.
    QObject* pinnedAt(QRect const& view) const {
        return SceneInput::targetAt(m_renderer, QPoint(view.center().x(), view.top() + 4));
    }

    SceneRenderer m_renderer;
    QImage m_picture;
};

TEST_F(SceneListModesTest, AGridKeepsItsCellSpacingAndTheRowsStartBelowTheTopPadding) {
    auto* list = new ListView;
    auto* grid = new GridListLayout;
    grid->setColumnCount(4);
    grid->setHorizontalCellSpacing(8);
    grid->setVerticalCellSpacing(12);
    list->setLayout(grid);
    list->setTopPadding(30);
    auto* model = new ArrayDataModel(list);
    for (int i = 0; i < 10; ++i) model->append(QString("Icon %1").arg(i));
    list->setDataModel(model);
    m_page->setContent(list);
    render();
    QRect const view = m_renderer.rectOf(list);
    // 720 less three gaps of 8, in four: 174 wide and high.
    EXPECT_EQ(str(rowRect(list, {0})), str(QRect(view.left(), view.top() + 30, 174, 174)));
    EXPECT_EQ(str(rowRect(list, {1})), str(QRect(view.left() + 182, view.top() + 30, 174, 174)));
    EXPECT_EQ(rowRect(list, {3}).right(), view.right());
    EXPECT_EQ(str(rowRect(list, {4})), str(QRect(view.left(), view.top() + 30 + 186, 174, 174)));
}

TEST_F(SceneListModesTest, HeadersShowInPlaceNotAtAllOrPinnedToTheTop) {
    for (int mode : {int(HeaderMode::Standard), int(HeaderMode::None), int(HeaderMode::Sticky)}) {
        SCOPED_TRACE(mode);
        ListView* list = sections(mode);
        m_page->setContent(list);
        render();
        QRect const view = m_renderer.rectOf(list);
        if (mode == HeaderMode::None) {
            EXPECT_TRUE(rowRect(list, {0}).isNull());
            EXPECT_EQ(rowRect(list, {0, 0}).top(), view.top());
        } else {
            EXPECT_EQ(rowRect(list, {0}).top(), view.top());
            EXPECT_GT(rowRect(list, {0, 0}).top(), view.top());
        }
        // Scrolled to the middle of section C: its header shows at the top only when pinned.
        list->scrollToItemTop({2, 15}, -30);
        render();
        QStringList const texts = shownTexts();
        ASSERT_FALSE(texts.isEmpty());
        QObject* top = pinnedAt(view);
        if (mode == HeaderMode::Sticky) {
            QRect const header = m_renderer.rectOf(top);
            EXPECT_EQ(str(header), str(QRect(view.left(), view.top(), view.width(), 56)));
            EXPECT_EQ(texts.first(), "C");
            // Under it, C15 is covered: its text is no longer seen, and a tap there reaches the header.
            EXPECT_FALSE(texts.contains("C15"));
            EXPECT_TRUE(texts.contains("C16"));
            EXPECT_EQ(user::rowPath(list, top), QVariantList({2}));
        } else {
            EXPECT_EQ(texts.first(), "C15");
            EXPECT_EQ(top, list->rowAt({2, 15}));
        }
        // Just above the next section the pinned header is pushed up by the next one; far down a
        // long section, out of the list's window of rows, it is pinned too, and a tap on it is one
        // on the header.
        if (mode == HeaderMode::Sticky) {
            list->scrollToItemTop({3}, 30);
            render();
            EXPECT_EQ(m_renderer.rectOf(pinnedAt(view)).bottom(), view.top() + 29);
            EXPECT_EQ(rowRect(list, {3}).top(), view.top() + 30);
            list->scrollToItemTop({19, 29}, 0);
            render();
            EXPECT_EQ(shownTexts().first(), "T");
            QSignalSpy triggered(list, &ListView::triggered);
            QObject* pinned = SceneInput::targetAt(m_renderer, QPoint(view.center().x(), view.top() + 4));
            ASSERT_TRUE(pinned);
            SceneInput input;
            EXPECT_TRUE(input.tap(m_renderer, QPoint(view.center().x(), view.top() + 4)));
            ASSERT_EQ(triggered.size(), 1);
            EXPECT_EQ(triggered.first().first().toList(), QVariantList({19}));
        }
    }
}

TEST_F(SceneListModesTest, AListAskingForAScrollBarShowsWhereItIs) {
    for (int mode : {int(ScrollIndicatorMode::Default), int(ScrollIndicatorMode::None),
                     int(ScrollIndicatorMode::ProportionalBar)}) {
        SCOPED_TRACE(mode);
        ListView* list = sections(HeaderMode::Standard);
        list->setScrollIndicatorMode(mode);
        m_page->setContent(list);
        render();
        QRect const view = m_renderer.rectOf(list);
        int const barX = view.right() - 5;
        bool const bar = mode == ScrollIndicatorMode::ProportionalBar;
        // At its beginning the bar is at the top, at its end at the bottom.
        EXPECT_EQ(inked(barX, view.top(), view.top() + 40) > 30, bar);
        EXPECT_EQ(inked(barX, view.bottom() - 40, view.bottom()), 0);
        list->scrollToPosition(ScrollPosition::End);
        render();
        EXPECT_EQ(inked(barX, view.bottom() - 40, view.bottom()) > 30, bar);
        EXPECT_EQ(inked(barX, view.top(), view.top() + 40), 0);
    }
    // A list that shows all its rows has none.
    auto* list = new ListView;
    list->setScrollIndicatorMode(ScrollIndicatorMode::ProportionalBar);
    auto* model = new ArrayDataModel(list);
    model->append(QVariantList{"One", "Two"});
    list->setDataModel(model);
    m_page->setContent(list);
    render();
    QRect const view = m_renderer.rectOf(list);
    EXPECT_EQ(inked(view.right() - 5, view.top(), view.bottom()), 0);
}

}  // namespace
