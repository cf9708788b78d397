#include "listsupport.h"

#include "iface/FilteredList.h"
#include "iface/SortedList.h"
#include "iface/ui/IndexMapperAdapter.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/testing/ListMirror.h"

#include <gtest/gtest.h>

namespace iface::testing {
namespace {

using wm::rillwork::DataModel;
using wm::rillwork::DataModelChangeType;

// A flat data model over an observable list, as the data layer presents lists to list views.
class ListModel : public DataModel {
public:
    explicit ListModel(const List<int>& list)
        : m_list(list),
          m_adapter(
              m_list.data(), [this](int i) { emit itemAdded({i}); }, [this](int i) { emit itemUpdated({i}); },
              [this](int i) { emit itemRemoved({i}); },
              [this](const ObservableListBase::Mapper& m) {
                  if (m)
                      emit itemsChanged(DataModelChangeType::AddRemove,
                                        QSharedPointer<DataModel::IndexMapper>(new ui::IndexMapperAdapter(m)));
                  else
                      emit itemsChanged(DataModelChangeType::Init);
              }) {}
    int childCount(const QVariantList& path) override { return path.isEmpty() ? m_list->size() : 0; }
    bool hasChildren(const QVariantList& path) override { return path.isEmpty(); }
    QVariant data(const QVariantList& path) override {
        return path.size() == 1 ? QVariant(m_list->at(path[0].toInt())) : QVariant();
    }

private:
    List<int> m_list;
    ObservableListImplFunctorAdapter m_adapter;
};

class LeaveAlone : public ObservableListBase::IndexMapper {
public:
    bool map(int& newIndex, int oldIndex) override {
        if (oldIndex == 3) return false;
        newIndex = oldIndex == 3 ? 3 : 5;
        return true;
    }
};

TEST(IndexMappingTest, FlatPathsOnly) {
    const ui::IndexMapperAdapter shift(ObservableListBase::Mapper(new LeaveAlone));
    QVariantList path{QVariant(99)};
    int replacement = -7;
    EXPECT_TRUE(shift.newIndexPath(&path, &replacement, {2}));
    EXPECT_EQ(path, QVariantList{5});
    EXPECT_FALSE(shift.newIndexPath(&path, &replacement, {3}));
    EXPECT_EQ(replacement, 3);
    const ui::IndexMapperAdapter moved(ObservableListBase::Mapper(new ItemMovedMapper(2, 0)));
    EXPECT_FALSE(moved.newIndexPath(nullptr, &replacement, {2}));
    EXPECT_EQ(replacement, 0);
    path = {QVariant(8)};
    EXPECT_FALSE(moved.newIndexPath(&path, &replacement, {1, 4}));
    EXPECT_EQ(replacement, -1);
    EXPECT_FALSE(moved.newIndexPath(&path, &replacement, {}));
    EXPECT_EQ(replacement, -1);
    EXPECT_EQ(path, QVariantList{8});
    EXPECT_TRUE(moved.newIndexPath(nullptr, nullptr, {0}));
}

// Bulk changes reach the list view as mapped index paths; its rows must show the model exactly.
TEST(IndexMappingTest, ListViewMirrorStaysEqualUnderRandomChanges) {
    for (unsigned seed : {2u, 4u, 6u}) {
        std::mt19937 rng(seed);
        auto source = SourceList<int>::create({5, 1, 7});
        auto view = sort<int>(filter<int>(source, [](int v) { return v % 3 != 0; }),
                              [](const int& a, const int& b) { return a < b; });
        wm::rillwork::ListView list;
        auto* model = new ListModel(seed == 2 ? List<int>(source) : view);
        list.setListItemProvider(new wm::rillwork::testing::ListMirror);
        list.setDataModel(model);
        for (int step = 0; step < 300; ++step) {
            randomChange(*source, rng);
            const QString difference = wm::rillwork::testing::ListMirror::compare(list, *model);
            ASSERT_EQ(difference.toStdString(), "") << "seed " << seed << " step " << step;
        }
    }
}

}  // namespace
}  // namespace iface::testing
