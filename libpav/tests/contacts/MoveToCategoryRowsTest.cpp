// The move-to-category rows over a writable category list: "currentId" in every row, rows
// following the categories, an empty row past the end, categories sharing an id, and the column
// caches keeping the 150 categories read last.
#include "ModelSupport.h"

#include "iface/MapUtil.h"
#include "iface/WritableList.h"
#include "iface/tests/support.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/contacts/moveToCategoryRows.h"
#include "platform/rillwork/Control.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

using Categories = iface::WritableList<pav::Category>;

pav::Category category(int id, const QString& name = QString()) {
    return pav::Category(id, name.isNull() ? QStringLiteral("C%1").arg(id) : name, true);
}

pav::Category categoryOf(const QVariantMap& row) { return row.value("category").value<pav::Category>(); }

TEST(MoveToCategoryRows, TheSharedIdOfTheMovedContacts) {
    const struct {
        QList<int> ids;
        int shared;
    } cases[] = {{{3}, 3}, {{3, 3}, 3}, {{3, 5}, -1}, {{5, 3, 3}, -1}, {{}, -1}, {{0}, 0}};
    for (const auto& c : cases) EXPECT_EQ(sharedCategoryId(c.ids), c.shared);
}

TEST(MoveToCategoryRows, EveryRowCarriesItsCategoryAndTheCurrentId) {
    for (int current : {3, -1}) {
        auto categories = Categories::create({category(0, "Contacts"), category(3), category(5)});
        const CategoryRows rows = moveToCategoryRows(categories, current);
        auto* model = new pav::DataModelAdapter<QVariantMap>(rows);
        pavtest::MirroredList view(model);
        ASSERT_EQ(model->childCount({}), 3);
        for (int i = 0; i < 3; ++i) {
            const QVariantMap row = model->data({i}).toMap();
            EXPECT_EQ(row.keys(), QStringList({"category", "currentId"}));
            EXPECT_EQ(row.value("category").typeName(), QString("pav::Category"));
            EXPECT_EQ(categoryOf(row), categories->at(i));
            EXPECT_EQ(row.value("currentId"), QVariant(current));
        }
        pavtest::ModelSignals told(model);
        categories->append(category(7));
        EXPECT_EQ(told.take(), QStringList{"added [3]"});
        EXPECT_EQ(categoryOf(model->data({3}).toMap()).id(), 7);
        EXPECT_EQ(model->data({3}).toMap().value("currentId"), QVariant(current));
        EXPECT_EQ(view.compare(), QString());
    }
}

TEST(MoveToCategoryRows, ARowPastTheEndIsEmptyAndLogged) {
    auto categories = Categories::create({category(3)});
    const CategoryRows rows = moveToCategoryRows(categories, 3);
    iface::testing::LogCapture log;
    EXPECT_EQ(rows->at(1), QVariantMap());
    EXPECT_EQ(rows->at(-1), QVariantMap());
    EXPECT_EQ(log.count("Index out of bounds accessing LazyTransformedObservableList!"), 2);
}

TEST(MoveToCategoryRows, CategoriesSharingAnIdAreDifferentKeysInOneBucket) {
    const pav::Category first = category(4, "Work"), second = category(4, "Office");
    EXPECT_EQ(hash_value(first), hash_value(second));
    auto categories = Categories::create({first, second});
    const CategoryRows rows = moveToCategoryRows(categories, 4);
    EXPECT_EQ(categoryOf(rows->at(0)).name(), "Work");
    EXPECT_EQ(categoryOf(rows->at(1)).name(), "Office");
}

// Counts what the column was asked for.
class CountingColumn : public iface::ObservableMapImpl<pav::Category, QVariant> {
public:
    QVariant get(const pav::Category& key) override {
        ++reads;
        return key.id();
    }
    bool valuesEqual(const QVariant& a, const QVariant& b) const override { return a == b; }
    int reads = 0;
};

TEST(MoveToCategoryRows, TheColumnCachesKeepTheLast150Categories) {
    QList<pav::Category> all;
    for (int id = 0; id < 200; ++id) all << category(id);
    auto categories = Categories::create(all);
    const CategoryRows rows = moveToCategoryRows(categories, -1);
    auto* probe = new CountingColumn;
    rows->addColumn("probe", iface::ObservableMap<pav::Category, QVariant>(probe));
    QList<QVariantMap> first;
    for (int i = 0; i < 200; ++i) first << rows->at(i);
    EXPECT_EQ(probe->reads, 200);
    // Back from the end: the 150 read last are kept, the 50 before them evicted and read again.
    for (int i = 199; i >= 0; --i) {
        const QVariantMap again = rows->at(i);
        EXPECT_EQ(again, first.at(i)) << i;
        EXPECT_EQ(categoryOf(again), all.at(i));
    }
    EXPECT_EQ(probe->reads, 250);
}

TEST(MoveToCategoryRows, TheSizeIsTheMaximumAndPreferredSquare) {
    wm::rillwork::Control control;
    setMaxAndPreferredSize(&control, 48);
    EXPECT_EQ(control.maxWidth(), 48.0f);
    EXPECT_EQ(control.maxHeight(), 48.0f);
    EXPECT_EQ(control.preferredWidth(), 48.0f);
    EXPECT_EQ(control.preferredHeight(), 48.0f);
}

}  // namespace
}  // namespace pavui
