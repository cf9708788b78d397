// The list helpers: a data model attached once ready, first and last rows of each level, the
// row-type mappers and the bubble spacings.
#include "iface/tests/support.h"
#include "pav/Contact.h"
#include "pavui/LazyDataModel.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UIStyleManager.h"
#include "pavui/listSupport.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/TextStyle.h"

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

// Three top-level rows; row i has i + 1 children.
class TwoLevels : public wm::rillwork::DataModel {
public:
    int childCount(const QVariantList& indexPath) override {
        if (indexPath.isEmpty()) return 3;
        return indexPath.size() == 1 ? indexPath.first().toInt() + 1 : 0;
    }
    bool hasChildren(const QVariantList& indexPath) override { return childCount(indexPath) > 0; }
    QVariant data(const QVariantList& indexPath) override { return indexPath; }
};

TEST(ListSupportTest, TheModelIsAttachedOnceTheDataIsReady) {
    wm::rillwork::ListView view;
    TwoLevels model;
    LazyDataModel::Ready ready(new iface::ObservableValueImpl<bool>(false));
    LazyDataModel lazy(&view, &model, ready);
    EXPECT_EQ(view.dataModel(), nullptr);
    ready->set(true);
    iface::testing::turnLoop();
    EXPECT_EQ(view.dataModel(), &model);
}

TEST(ListSupportTest, FirstAndLastRowsOfEachLevel) {
    wm::rillwork::ListView view;
    struct Case {
        QVariantList path;
        bool first, last;
    };
    const Case cases[] = {
        {{}, true, false},      {{0}, true, false},     {{2}, false, true},    {{3, 0}, true, false},
        {{3, 1}, false, false}, {{1, 1}, false, true},  {{2, 2}, false, true}, {{0, 0}, true, true},
        {{7}, false, false},    {{9, 4}, false, false}, {{-1}, true, false},
    };
    EXPECT_FALSE(isLastIndex(&view, {0}));
    EXPECT_EQ(listChildCount(&view, {}), 0);
    TwoLevels model;
    view.setDataModel(&model);
    for (const Case& c : cases) {
        EXPECT_EQ(isFirstIndex(&view, c.path), c.first) << QVariant(c.path).toStringList().join(',').toStdString();
        EXPECT_EQ(isLastIndex(&view, c.path), c.last) << QVariant(c.path).toStringList().join(',').toStdString();
    }
}

TEST(ListSupportTest, TheDefaultMapperNamesTheVariantTypeAndACustomOneAsksItsFunction) {
    std::unique_ptr<wm::rillwork::ListItemTypeMapper> plain(createItemTypeMapper(ItemTypeFunction()));
    EXPECT_EQ(plain->itemType(QVariant::fromValue(pav::Contact()), {0}), "pav::Contact");
    EXPECT_EQ(plain->itemType(QString("x"), {0}), "QString");
    std::unique_ptr<wm::rillwork::ListItemTypeMapper> custom(createItemTypeMapper(
        [](const QVariant&, const QVariantList& path) { return path.size() == 1 ? "header" : "item"; }));
    EXPECT_EQ(custom->itemType(QVariant(), {0, 1}), "item");
}

TEST(ListSupportTest, BubbleSpacingByPosition) {
    UILayoutManager layout;
    const int inner = layout.bubbleInnerPadding(), avatar = layout.bubbleAvatarSize();
    const int top[] = {inner + 4, inner + 4, 0, 0}, bottom[] = {inner + 26, 0, 0, inner + 26}, spacing[] = {2, 0, 0, 2},
              indent[] = {0, 0, avatar + 14, avatar + 14};
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(bubbleTopPadding(p, layout), top[p]) << p;
        EXPECT_EQ(bubbleBottomPadding(p, layout), bottom[p]) << p;
        EXPECT_EQ(bubbleBottomSpacing(p), spacing[p]) << p;
        EXPECT_EQ(bubbleAvatarIndent(p, true, false, layout), indent[p]) << p;
        EXPECT_EQ(bubbleAvatarIndent(p, true, true, layout), 0) << p;
        EXPECT_EQ(bubbleAvatarIndent(p, false, false, layout), 0) << p;
    }
}

TEST(ListSupportTest, MessageTextPaintByType) {
    using wm::rillwork::Color;
    UIStyleManager style;
    ASSERT_NE(style.broadcastMessageTextColor(), wm::rillwork::SystemDefaults::defaultTextPaint());
    struct Case {
        int type;
        Color paint;
    };
    const Case cases[] = {{0, wm::rillwork::SystemDefaults::defaultTextPaint()},
                          {1, Color::Red},
                          {2, style.broadcastMessageTextColor()},
                          {3, wm::rillwork::SystemDefaults::defaultTextPaint()},
                          {5, wm::rillwork::SystemDefaults::defaultTextPaint()}};
    for (const Case& c : cases) EXPECT_EQ(messageTextPaint(c.type, style), c.paint) << c.type;
}

}  // namespace
}  // namespace pavui
