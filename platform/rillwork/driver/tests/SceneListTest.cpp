// Lists as long as a year of use makes them, drawn: a chat of thousands of texts of every length
// opens at its newest and a finger's swipes reach its first; a long list reaches its last row, a
// grid of sections its last cell; only the rows near what is shown are made and read; the list's
// check finds nothing on any of the pictures.
#include "platform/rillwork/driver/SceneRenderer.h"

#include "platform/rillwork/ArrayDataModel.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/driver/SceneInput.h"
#include "platform/rillwork/driver/tests/PageScene.h"
#include "platform/rillwork/testing/TreeDataModel.h"

#include <gtest/gtest.h>

using namespace wm::rillwork;

namespace {

// A model that counts the items read.
class CountingModel : public ArrayDataModel {
public:
    QVariant data(QVariantList const& indexPath) override {
        ++reads;
        return ArrayDataModel::data(indexPath);
    }
    int reads = 0;
};

// Bubbles: a wrapped text of the row's data, as long as it is.
class Bubbles : public ListItemProvider {
public:
    VisualNode* createItem(ListView*, QString const&) override {
        auto* bubble = new Container;
        auto* text = new Label;
        text->setObjectName("text");
        text->setMultiline(true);
        bubble->add(text);
        ++made;
        return bubble;
    }
    void updateItem(ListView*, VisualNode* item, QString const&, QVariantList const&, QVariant const& data) override {
        item->findChild<Label*>("text")->setText(data.toString());
    }
    int made = 0;
};

// Text n of a chat: its number, then words to a length of up to 2,000 characters.
QString text(int n) {
    static int const lengths[] = {1, 12, 40, 160, 400, 2000, 7, 90};
    QString body = QString("T%1").arg(n);
    while (body.size() < lengths[n % 8]) body += QStringLiteral(" word");
    return body;
}

class SceneListTest : public wm::rillwork::tests::PageScene {
protected:
    // Renders; the list's check finds nothing.
    void render() {
        m_renderer.render();
        EXPECT_EQ(m_renderer.faults(), QStringList());
    }
    // The numbers of the rows drawn, first and last.
    QPair<int, int> drawn(ListView* list) const {
        QList<QPair<int, QRect>> const rows = SceneInput::drawnRows(m_renderer, list);
        return rows.isEmpty() ? qMakePair(-1, -1) : qMakePair(rows.first().first, rows.last().first);
    }
    QRect rectOf(ListView* list, int row) const { return m_renderer.rectOf(list->rowAt(list->pathAt(row))); }

    SceneRenderer m_renderer;
};

TEST_F(SceneListTest, AChatOfTenThousandTextsOpensAtItsNewestAndSwipesReachItsFirst) {
    constexpr int n = 10000;
    auto* list = new ListView;
    list->setStickToEdgePolicy(ListStickToEdgePolicy::End);
    auto* bubbles = new Bubbles;
    list->setListItemProvider(bubbles);
    auto* model = new CountingModel;
    for (int i = 0; i < n; ++i) model->append(text(i));
    list->setDataModel(model);
    m_page->setContent(list);
    render();
    QRect const view = m_renderer.rectOf(list);
    EXPECT_EQ(drawn(list).second, n - 1);
    EXPECT_EQ(rectOf(list, n - 1).bottom(), view.bottom()) << "its newest at the bottom";
    EXPECT_LT(bubbles->made, 100) << "the rows of a screen or two are made";
    EXPECT_LT(model->reads, 400) << "and read";

    // A text comes while it shows its newest: it shows that one.
    model->append(QStringLiteral("the newest"));
    render();
    EXPECT_EQ(drawn(list).second, n);
    EXPECT_EQ(rectOf(list, n).bottom(), view.bottom());

    // Back near its beginning, then swipes up a screen at a time: each shows rows before the
    // last, and they reach the first.
    list->scrollToItemTop({300}, 0);
    render();
    int swipes = 0;
    int top = drawn(list).first;
    int topY = rectOf(list, top).top();
    while (SceneInput::swipe(m_renderer, list, false)) {
        render();
        // Earlier rows, or further down the one row taller than the view.
        int const first = drawn(list).first;
        ASSERT_TRUE(first < top || (first == top && rectOf(list, first).top() > topY)) << "swipe " << swipes;
        ASSERT_LE(list->rows().size(), 120);
        top = first;
        topY = rectOf(list, first).top();
        ++swipes;
    }
    EXPECT_EQ(drawn(list).first, 0);
    EXPECT_EQ(rectOf(list, 0).top(), view.top()) << "its first at the top";
    EXPECT_GT(swipes, 10);
    EXPECT_LT(bubbles->made, 200) << "rows are reused as they go out of view";
    // And down again, past where it began.
    for (int down = 0; down < swipes + 5; ++down) {
        ASSERT_TRUE(SceneInput::swipe(m_renderer, list, true));
        render();
    }
    EXPECT_GT(drawn(list).first, 300);

    // The end again, and a text seen at once.
    list->scrollToPosition(ScrollPosition::End);
    model->append(QStringLiteral("after the return"));
    render();
    EXPECT_EQ(drawn(list).second, n + 1);
}

TEST_F(SceneListTest, ALongListReachesItsLastRowAndKeepsARowScrolledTo) {
    auto* list = new ListView;
    auto* model = new CountingModel;
    for (int i = 0; i < 2000; ++i) model->append(QString("Chat %1").arg(i));
    list->setDataModel(model);
    m_page->setContent(list);
    render();
    QRect const view = m_renderer.rectOf(list);
    EXPECT_EQ(drawn(list).first, 0);
    EXPECT_EQ(rectOf(list, 0).top(), view.top());

    list->scrollToPosition(ScrollPosition::End);
    render();
    EXPECT_EQ(drawn(list).second, 1999);
    EXPECT_EQ(rectOf(list, 1999).bottom(), view.bottom());

    // A row of the middle at the bottom; rows inserted before it keep it there.
    list->scrollToItem({1000});
    render();
    EXPECT_EQ(rectOf(list, 1000).bottom(), view.bottom());
    model->insert(0, QString("new chat"));
    render();
    EXPECT_EQ(list->rowAt({1001})->property("title").toString(), "Chat 1000");
    EXPECT_EQ(rectOf(list, 1001).bottom(), view.bottom());
    EXPECT_LT(model->reads, 1000) << "nothing reads the whole list";
    // Its height for a layout that asks is made of what is known and guessed, not of rows made for it.
    EXPECT_LE(list->rows().size(), 120);
}

TEST_F(SceneListTest, AGridOfSectionsReachesItsLastCell) {
    auto* list = new ListView;
    auto* grid = new GridListLayout;
    grid->setColumnCount(4);
    list->setLayout(grid);
    auto* model = new wm::rillwork::testing::TreeDataModel;
    for (int s = 0; s < 26; ++s) {
        model->insert({s}, QString(QChar('A' + s)), true);
        for (int i = 0; i < 19; ++i) model->insert({s, i}, QString("%1%2").arg(QChar('A' + s)).arg(i));
    }
    list->setDataModel(model);
    m_page->setContent(list);
    render();
    list->scrollToPosition(ScrollPosition::End);
    render();
    QRect const view = m_renderer.rectOf(list);
    int const last = list->rowCount() - 1;
    EXPECT_EQ(drawn(list).second, last);
    EXPECT_EQ(rectOf(list, last).bottom(), view.bottom());
    // The last section's 19 cells: four lines of four, then three.
    EXPECT_EQ(rectOf(list, last).left(), view.left() + 2 * (view.width() / 4));
    EXPECT_EQ(rectOf(list, last - 2).left(), view.left());
    EXPECT_EQ(rectOf(list, last - 3).top(), rectOf(list, last).top() - view.width() / 4);
}

// A grid whose cells keep a space under them, scrolled so that a line's space ends the view: the
// rows after it are a swipe away, and the list's check says nothing of them.
TEST_F(SceneListTest, AGridLineWhoseSpaceEndsTheViewLeavesNoRowOutOfReach) {
    auto* list = new ListView;
    auto* grid = new GridListLayout;
    grid->setColumnCount(3);
    grid->setHorizontalCellSpacing(4);
    grid->setVerticalCellSpacing(4);
    list->setLayout(grid);
    auto* model = new ArrayDataModel(list);
    for (int i = 0; i < 100; ++i) model->append(QString("Cell %1").arg(i));
    list->setDataModel(model);
    m_page->setContent(list);
    render();
    QRect const view = m_renderer.rectOf(list);
    int const line = rectOf(list, 3).top() - rectOf(list, 0).top();
    ASSERT_EQ(line, rectOf(list, 0).height() + 4);
    list->scrollToItemTop({30}, view.height() % line);
    render();
    QPair<int, int> const shown = drawn(list);
    EXPECT_EQ(rectOf(list, shown.second).bottom() + 4, view.bottom()) << "the last line's space ends the view";
    EXPECT_EQ(SceneInput::swipe(m_renderer, list, true), true);
}

// A list shorter than its view shows its first row at the top, wherever it was scrolled to.
TEST_F(SceneListTest, AShortListStaysAtItsTop) {
    for (int target : {int(ListScrollTarget::End), int(ListScrollTarget::RowBottom), int(ListScrollTarget::RowTop)}) {
        auto* list = new ListView;
        list->setStickToEdgePolicy(ListStickToEdgePolicy::End);
        auto* model = new ArrayDataModel(list);
        for (int i = 0; i < 3; ++i) model->append(QString("Row %1").arg(i));
        list->setDataModel(model);
        if (target == ListScrollTarget::RowBottom) list->scrollToItem({2});
        if (target == ListScrollTarget::RowTop) list->scrollToItemTop({1}, 500);
        m_page->setContent(list);
        render();
        EXPECT_EQ(rectOf(list, 0).top(), m_renderer.rectOf(list).top()) << target;
        EXPECT_FALSE(rectOf(list, 2).isNull()) << target;
    }
}

}  // namespace
