#include "listsupport.h"

#include "iface/CompositeMap.h"
#include "iface/GetterMap.h"
#include "iface/TableDataProvider.h"
#include "iface/TableMap.h"
#include "iface/WritableMap.h"

#include <gtest/gtest.h>

namespace iface::testing {
namespace {

struct Counter {
    int changes = 0;
    int nulls = 0;
    ObservableMapImplFunctorAdapter adapter{[this](const MapChange& c) {
        ++changes;
        nulls += c.isNull() ? 1 : 0;
    }};
};

struct Tag {
    int id = 0;
    bool operator==(const Tag& o) const { return id == o.id; }
};

TEST(TableTest, AggregatorColumnsByName) {
    QVariantAggregator<int> aggregator;
    aggregator.ref.ref();  // held by the test, not by a handle
    Counter counter;
    counter.adapter.startListening(&aggregator);
    EXPECT_EQ(aggregator.get(1), QVariantMap());
    auto b = WritableMap<int, QVariant>::create();
    auto a = WritableMap<int, QVariant>::create();
    aggregator.addColumn("b", b);
    aggregator.addColumn("a", a);
    EXPECT_EQ(counter.nulls, 2);
    EXPECT_EQ(aggregator.className(), "QVariantAggregator{a:WritableMap -> CachedMapb:WritableMap -> CachedMap}");
    a->set(1, "x");
    EXPECT_EQ(counter.changes, 3);
    aggregator.addColumn("a", MapUtil::constantMap<int, QVariant>(QVariant(5)));
    const QVariantMap row = aggregator.get(1);
    EXPECT_EQ(row.size(), 2);
    EXPECT_EQ(row.value("a"), QVariant(5));
    // The column's equality decides; without a column plain QVariant equality does.
    EXPECT_TRUE(aggregator.valuesEqual(QVariantMap{{"a", 1}, {"b", 2}}, QVariantMap{{"a", 9}, {"b", 2}}));
    EXPECT_FALSE(aggregator.valuesEqual(QVariantMap{{"a", 1}, {"b", 2}}, QVariantMap{{"a", 1}, {"b", 3}}));
    EXPECT_FALSE(aggregator.valuesEqual(QVariantMap{{"c", 1}}, QVariantMap{{"c", 2}}));
    EXPECT_FALSE(aggregator.valuesEqual(QVariantMap{{"a", 1}}, QVariantMap{{"z", 1}}));
}

TEST(TableTest, KeyToQVariantComparesRecordsByValue) {
    auto map = KeyToQVariantMap<Tag>::create();
    EXPECT_EQ(map.get(Tag{3}).value<Tag>().id, 3);
    EXPECT_TRUE(map->valuesEqual(QVariant::fromValue(Tag{}), QVariant(7)));
    EXPECT_FALSE(map->valuesEqual(QVariant::fromValue(Tag{1}), QVariant(7)));
    EXPECT_EQ(map->className(), "KeyToQVariantMap");
    auto names = WritableMap<int, Tag>::create();
    auto column = CompositeMap<int, Tag, QVariant>::create(names, map);
    names->set(2, Tag{4});
    EXPECT_EQ(column.get(2).value<Tag>().id, 4);
}

TEST(TableTest, TableMapRowsOfTypedColumns) {
    using Row = boost::fusion::vector<int, QString, bool>;
    auto table = TableMap<int, Row>::create();
    Counter counter;
    counter.adapter.startListening(table.data());
    auto first = WritableMap<int, int>::create();
    auto third = WritableMap<int, bool>::create();
    table->addColumn<0>(first)->addColumn<2>(third);
    EXPECT_EQ(counter.changes, 0);
    first->set(1, 7);
    third->set(1, true);
    EXPECT_EQ(counter.changes, 2);
    EXPECT_TRUE(table.get(1) == Row(7, QString(), true));
    EXPECT_TRUE(table->valuesEqual(Row(1, "a", false), Row(1, "a", false)));
    EXPECT_FALSE(table->valuesEqual(Row(1, "a", false), Row(1, "b", false)));
    EXPECT_EQ(table->className(), "TableMap{0: WritableMap -> CachedMap, 2: WritableMap -> CachedMap}");
}

TEST(TableTest, ProviderRowsFollowSourceAndColumns) {
    auto source = SourceList<int>::create({1, 2, 3});
    auto names = WritableMap<int, QVariant>::create();
    auto provider = TableDataProvider<int>::create(source);
    provider->addColumn("name", names)->addColumn("twice", MapUtil::bindMap<int, QVariant>([](const int& k) {
                                                      return QVariant(k * 2);
                                                  }));
    Replayer<QVariantMap> replay(provider);
    SignalLog log(provider.data());
    names->set(2, "two");
    EXPECT_EQ(log.take(), QStringList{"updated 1"});
    EXPECT_EQ(replay.items().at(1), (QVariantMap{{"name", "two"}, {"twice", 4}}));
    source->insertAt(0, 9);
    source->removeAt(3);
    EXPECT_EQ(log.take(), (QStringList{"added 0", "removed 3"}));
    names->set(9, "nine");
    EXPECT_EQ(replay.items(), contents<QVariantMap>(provider.data()));
    EXPECT_EQ(replay.items().at(0).value("name"), QVariant("nine"));
}

}  // namespace
}  // namespace iface::testing

Q_DECLARE_METATYPE(iface::testing::Tag)
