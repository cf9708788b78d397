// The flat data model adapter: answers for paths of every shape, the change types, and a list
// view mirror that stays equal to the model through random changes of the list.
#include "ModelSupport.h"

#include "pavui/DataModelAdapter.h"

namespace pav {
namespace {

using iface::testing::SourceList;
using pavtest::ModelSignals;
using pavtest::Row;

TEST(DataModelAdapter, AnswersForEveryPath) {
    auto source = SourceList<Row>::create({{1, "a"}, {2, "b"}, {3, "c"}});
    DataModelAdapter<Row> model(source);
    struct Case {
        QVariantList path;
        int childCount;
        bool hasChildren;
        int dataId;  // 0: invalid data
    };
    const Case cases[] = {
        {{}, 3, true, 0},      {{0}, 0, false, 1},    {{2}, 0, false, 3},
        {{3}, 0, false, 0},    {{-1}, 0, false, 0},   {{QStringLiteral("x")}, 0, false, 0},
        {{3, 0}, 0, false, 0}, {{1, 0}, 0, false, 0}, {{0, 0, 0}, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(pavtest::pathText(c.path).toStdString());
        EXPECT_EQ(model.childCount(c.path), c.childCount);
        EXPECT_EQ(model.hasChildren(c.path), c.hasChildren);
        EXPECT_EQ(model.itemType(c.path), QString());
        const QVariant data = model.data(c.path);
        EXPECT_EQ(data.isValid(), c.dataId != 0);
        if (c.dataId) {
            EXPECT_STREQ(data.typeName(), "pavtest::Row");
            EXPECT_EQ(data.value<Row>().id, c.dataId);
        }
    }
    // Equal records make equal variants, so a view can tell a stale row.
    EXPECT_EQ(model.data({1}), QVariant::fromValue(Row{2, "b"}));
    EXPECT_NE(model.data({1}), QVariant::fromValue(Row{2, "B"}));
}

TEST(DataModelAdapter, RootHasChildrenOnlyWithElements) {
    auto source = SourceList<Row>::create();
    DataModelAdapter<Row> model(source);
    EXPECT_FALSE(model.hasChildren({}));
    source->append({1, "a"});
    EXPECT_TRUE(model.hasChildren({}));
}

TEST(DataModelAdapter, VariantElementsGoOutUnchanged) {
    const QVariantMap map{{"title", "x"}};
    auto variants = SourceList<QVariant>::create({QVariant(7), QVariant(map)});
    DataModelAdapter<QVariant> model(variants);
    EXPECT_EQ(model.data({0}), QVariant(7));
    EXPECT_EQ(model.data({1}).toMap(), map);
    auto maps = SourceList<QVariantMap>::create({map});
    DataModelAdapter<QVariantMap> mapModel(maps);
    EXPECT_EQ(mapModel.data({0}).type(), QVariant::Map);
    EXPECT_EQ(mapModel.data({0}).toMap(), map);
}

// Single changes in their order, the count already changed when the view hears of them; bulk
// changes as change type 0 (size changed), 1 (with a mapper) or 2 (same size, no mapper).
TEST(DataModelAdapter, SignalsAndChangeTypes) {
    auto source = SourceList<Row>::create({{1, "a"}, {2, "b"}, {3, "c"}});
    DataModelAdapter<Row> model(source);
    ModelSignals log(&model);
    int countSeen = -1;
    QObject::connect(&model, &wm::rillwork::DataModel::itemAdded, [&] { countSeen = model.childCount({}); });
    struct Case {
        const char* name;
        std::function<void()> change;
        QStringList expected;
    };
    std::mt19937 rng(5);
    const Case cases[] = {
        {"add at 0",
         [&] {
             source->insertAt(0, {4, "d"});
         },
         {"added [0]"}},
        {"update",
         [&] {
             source->updateAt(1, {1, "A"});
         },
         {"updated [1]"}},
        {"remove", [&] { source->removeAt(2); }, {"removed [2]"}},
        {"reset, same size",
         [&] {
             source->reset({{7, "g"}, {8, "h"}, {9, "i"}});
         },
         {"changed 2"}},
        {"reset, new size",
         [&] {
             source->reset({{7, "g"}});
         },
         {"changed 0"}},
        {"bulk with mapper", [&] { source->bulk(rng, [] {
                                       return Row{5, "e"};
                                   }); }, {"changed 1 mapper"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(log.take(), c.expected);
    }
    EXPECT_EQ(countSeen, 4);
}

TEST(DataModelAdapter, MapperGoesThroughTheListMapper) {
    auto source = SourceList<Row>::create({{1, "a"}, {2, "b"}, {3, "c"}});
    DataModelAdapter<Row> model(source);
    ModelSignals log(&model);
    source->notifyItemsChanged(iface::ObservableListBase::Mapper(new iface::PrecomputedMapper({1, -1, 0})));
    ASSERT_TRUE(log.mapper);
    EXPECT_EQ(pavtest::mappedText(*log.mapper, {0}), "[1]");
    EXPECT_EQ(pavtest::mappedText(*log.mapper, {1}), "gone 1");
    EXPECT_EQ(pavtest::mappedText(*log.mapper, {0, 1}), "gone -1");
    EXPECT_EQ(pavtest::mappedText(*log.mapper, {}), "gone -1");
}

// The view does not read rows a mapper kept: a kept element whose content changed is told again.
TEST(DataModelAdapter, KeptElementThatChangedIsUpdated) {
    auto source = SourceList<Row>::create({{1, "a"}, {2, "b"}, {3, "c"}});
    auto* model = new DataModelAdapter<Row>(source);
    pavtest::MirroredList view(model);
    ModelSignals log(model);
    source->changeKeptSilently(1, {2, "B"});
    EXPECT_EQ(log.take(), QStringList({"changed 1 mapper", "updated [1]"}));
    EXPECT_EQ(view.compare(), QString());
}

template <class T, class Make>
void mirrorThroughRandomChanges(unsigned seed, Make make) {
    std::mt19937 rng(seed);
    auto source = SourceList<T>::create();
    auto* model = new DataModelAdapter<T>(source);
    pavtest::MirroredList view(model);
    for (int step = 0; step < 400; ++step) {
        pavtest::randomStep(*source, rng, [&] { return make(rng); });
        ASSERT_EQ(view.compare(), QString()) << "seed " << seed << " step " << step;
    }
}

TEST(DataModelAdapter, MirrorFollowsRandomChangesOfRecords) {
    for (unsigned seed : {1u, 2u, 3u})
        mirrorThroughRandomChanges<Row>(seed, [](std::mt19937& rng) {
            return Row{int(rng() % 30), QString::number(rng() % 3)};
        });
}

TEST(DataModelAdapter, MirrorFollowsRandomChangesOfVariants) {
    for (unsigned seed : {4u, 5u})
        mirrorThroughRandomChanges<QVariant>(seed, [](std::mt19937& rng) {
            return rng() % 2 ? QVariant(int(rng() % 30)) : QVariant(QString::number(rng() % 30));
        });
}

}  // namespace
}  // namespace pav
