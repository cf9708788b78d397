#include "support.h"

#include "iface/CompositeMap.h"
#include "iface/ComputedMap.h"
#include "iface/GetterMap.h"
#include "iface/MapObservableToValue.h"
#include "iface/MapUtil.h"
#include "iface/MessageColorMaps.h"
#include "iface/ObservableMapImplFunctorAdapter.h"
#include "iface/Realm.h"
#include "iface/WritableObservableValue.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>

#include <type_traits>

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

TEST(ComputedMapTest, EveryReadComputesAndAChangeIsAWholeMapChange) {
    CellRef a = makeCell(1), b = makeCell(2);
    int runs = 0;
    auto map = ComputedMap<QString, int>::create([&](const QString& k) {
        ++runs;
        return k == "A" ? a->get() : b->get();
    });
    Counter counter;
    counter.adapter.startListening(map.data());
    EXPECT_EQ(map.get("A"), 1);
    EXPECT_EQ(map.get("A"), 1);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(map.get("B"), 2);
    a->set(5);
    EXPECT_EQ(counter.nulls, 1);
    a->set(6);  // no longer listening until read again
    b->set(7);
    EXPECT_EQ(counter.changes, 1);
    EXPECT_EQ(map->className(), "ComputedMap");
}

TEST(ComputedMapTest, ReaderInsideTheChangeResubscribes) {
    CellRef a = makeCell(1);
    auto map = ComputedMap<int, int>::create([&](const int&) { return a->get(); });
    int seen = 0;
    ObservableMapImplFunctorAdapter reader([&](const MapChange&) { seen = map.get(0); });
    reader.startListening(map.data());
    map.get(0);
    a->set(2);
    EXPECT_EQ(seen, 2);
    a->set(3);
    EXPECT_EQ(seen, 3);
}

TEST(ComputedMapTest, RetiredInputsLiveUntilTheRealmRuns) {
    QPointer<QObject> watch;
    auto map = ComputedMap<int, int>::create([&](const int&) {
        CellRef c = makeCell(4);
        watch = c.data();
        return c->get();
    });
    auto* impl = static_cast<ComputedMap<int, int>*>(map.data());
    map.get(0);
    EXPECT_TRUE(watch);
    static_cast<Cell*>(watch.data())->set(9);
    EXPECT_TRUE(watch);  // kept in the retired set
    EXPECT_TRUE(impl->releasePending());
    turnLoop();
    EXPECT_FALSE(watch);
    EXPECT_FALSE(impl->releasePending());
}

TEST(ComputedMapTest, MapDestroyedWithAReleaseQueued) {
    CellRef a = makeCell(1);
    {
        auto map = ComputedMap<int, int>::create([&](const int&) { return a->get(); });
        map.get(0);
        a->set(2);
    }
    turnLoop();  // the queued release is discarded
    a->set(3);
    SUCCEED();
}

TEST(ComputedMapTest, WithoutARealmItLogsAndStillNotifies) {
    const QSharedPointer<Realm> saved = Realm::setDefault(QSharedPointer<Realm>());
    LogCapture capture;
    CellRef a = makeCell(1);
    auto map = ComputedMap<int, int>::create([&](const int&) { return a->get(); });
    Realm::setDefault(saved);
    ASSERT_EQ(capture.lines.size(), 2);
    EXPECT_TRUE(capture.lines[0].contains("Default realm is not set!"));
    EXPECT_EQ(capture.lines[1],
              "ComputedMap[58]: Realm::getDefault not set! This will probably cause a crash. Fix it.");
    Counter counter;
    counter.adapter.startListening(map.data());
    map.get(0);
    a->set(2);
    EXPECT_EQ(counter.nulls, 1);
    const int retired = static_cast<ComputedMap<int, int>*>(map.data())->retiredCount();
    EXPECT_EQ(retired, 0);
}

TEST(ComputedMapTest, OuterEvaluationDependsOnTheMapOnly) {
    CellRef a = makeCell(1);
    auto map = ComputedMap<int, int>::create([&](const int&) { return a->get(); });
    const auto read = ObservableTracker::track([&] { map.get(0); });
    ASSERT_EQ(read->size(), 1);
    EXPECT_EQ(read->begin()->data(), static_cast<Observable*>(map.data()));
}

struct Record {
    QString name;
    bool flag = false;
    QString getName() const { return name; }
    bool isFlag() const { return flag; }
    bool operator==(const Record& o) const { return name == o.name && flag == o.flag; }
};

TEST(MapUtilTest, ConstantInvariantAndGetterMaps) {
    auto constant = MapUtil::constantMap<int, QString>("c");
    EXPECT_EQ(constant.get(4), "c");
    EXPECT_TRUE(constant->valuesEqual("x", "y"));
    CellRef a = makeCell(1);
    auto invariant = MapUtil::invariantMap<int, int>([&](const int& k) { return k + a->get(); });
    Counter counter;
    counter.adapter.startListening(invariant.data());
    EXPECT_EQ(invariant.get(2), 3);
    a->set(10);
    EXPECT_EQ(counter.changes, 0);
    auto names = GetterValueTypeMapWrapper<Record, QString>::getterMap(&Record::getName);
    EXPECT_EQ(names.get(Record{"n", false}), "n");
    auto flags = GetterMapWrapper<Record, bool>::getterMap(&Record::isFlag);
    EXPECT_EQ(flags.get(Record{"n", true}), QVariant(true));
    EXPECT_TRUE(flags->valuesEqual(QVariant(true), QVariant(1)));
    EXPECT_FALSE(flags->valuesEqual(QVariant(true), QVariant(false)));
    EXPECT_EQ((MapUtil::bindMap<int, int>([](const int& k) { return k; })->className()), "BoundMapImpl");
    static_assert(std::is_same_v<KeyToQVariantMap<int>, MapUtil::KeyToQVariantMap<int>>);
}

TEST(MapUtilTest, TrackedConstantNotifiesOnlyWhenTheResultChanges) {
    CellRef a = makeCell(1);
    auto map = MapUtil::trackedConstantMap<int, int>([&] { return a->get() / 2; });
    Counter counter;
    counter.adapter.startListening(map.data());
    turnLoop();
    EXPECT_EQ(map.get(99), 0);
    EXPECT_EQ(counter.changes, 0);  // 1 / 2 equals the held 0
    a->set(4);
    turnLoop();
    EXPECT_EQ(map.get(0), 2);
    EXPECT_EQ(counter.nulls, 1);
    a->set(5);
    turnLoop();
    EXPECT_EQ(counter.changes, 1);
}

TEST(MapUtilTest, MapObservableToValueNamesTheChangedValue) {
    auto map = MapObservableToValue<int>::create();
    auto* impl = static_cast<MapObservableToValue<int>*>(map.data());
    auto value = WritableObservableValue<int>::create(3);
    ObservableValue<int> key(value);
    QList<int> seen;
    ObservableMapImplFunctorAdapter adapter([&](const MapChange& c) {
        const auto* keys = c.keys<ObservableValue<int>>();
        ASSERT_TRUE(keys);
        ASSERT_EQ(keys->size(), 1);
        seen << keys->first().get();
    });
    adapter.startListening(map.data());
    EXPECT_EQ(map.get(key), 3);
    EXPECT_EQ(map.get(key), 3);
    EXPECT_EQ(impl->entryCount(), 1);
    value->setValue(8);
    EXPECT_EQ(seen, QList<int>{8});
    // The last handles of the first value go: its entry goes with it.
    value = WritableObservableValue<int>::create(0);
    key = ObservableValue<int>(value);
    EXPECT_EQ(impl->entryCount(), 0);
    EXPECT_EQ(map.get(key), 0);
    EXPECT_EQ(impl->entryCount(), 1);
}

struct Message {
    QString sender;
    bool in = true;
    int id = 0;
    bool incoming() const { return in; }
    QString senderUri() const { return sender; }
    bool operator==(const Message& o) const { return sender == o.sender && in == o.in && id == o.id; }
};
struct Decorated {
    Message m;
    Message message() const { return m; }
    bool operator==(const Decorated& o) const { return m == o.m; }
};

TEST(MessageMapTest, SendersGetColoursInTheOrderFirstAsked) {
    auto group = MessageToIncomingMessageColorIndexMap<Message>::create();
    auto projection = DecoratedMessageToMessageMap<Decorated, Message>::create();
    auto colours = CompositeMap<Decorated, Message, int>::create(projection, group);
    QList<int> got;
    for (const char* s : {"A", "B", "A", "C"}) got << colours.get(Decorated{Message{s}});
    EXPECT_EQ(got, (QList<int>{0, 1, 0, 2}));
    EXPECT_EQ(group.get(Message{"Z", false}), -1);
    for (int s = 0; s < 7; ++s) group.get(Message{QString("s%1").arg(s)});
    EXPECT_EQ(group.get(Message{"eleventh"}), 0);
    EXPECT_EQ(group->className(), "MessageToIncomingMessageColorIndexMap");
    EXPECT_EQ(projection->className(), "DecoratedMessageToMessageMap");
}

TEST(MessageMapTest, OnlyConferencesColourAndAChangeOfTheConversationIsWholeMap) {
    auto conference = WritableObservableValue<bool>::create(false);
    auto map = MessageToColorMap<Message>::create([conference] { return ObservableValue<bool>(conference).get(); });
    Counter counter;
    counter.adapter.startListening(map.data());
    EXPECT_EQ(map.get(Message{"A"}), -1);
    EXPECT_EQ(map.get(Message{"B"}), -1);
    conference->set(true);
    EXPECT_EQ(counter.nulls, 1);
    // No index was used up while it was not a conference.
    EXPECT_EQ(map.get(Message{"B"}), 0);
    EXPECT_EQ(map.get(Message{"A"}), 1);
    EXPECT_EQ(map.get(Message{"A", false}), -1);
    EXPECT_EQ(map->className(), "ComputedMap");
}

TEST(MessageMapTest, LastMessageOfAListIsTracked) {
    auto list = ObservableListImpl<Message>::create();
    EXPECT_EQ(lastMessage(list), Message());
    const auto read = ObservableTracker::track([&] { lastMessage(list); });
    EXPECT_EQ(read->size(), 1);
}

}  // namespace
}  // namespace iface::testing
