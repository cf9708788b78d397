#include "listsupport.h"

#include "iface/ConcatenatedListUpdateIndexMapper.h"
#include "iface/NumberList.h"
#include "iface/WritableObservableValue.h"

namespace iface {
namespace {

using testing::mapped;
using testing::SignalLog;

TEST(Mappers, Tables) {
    using M = ObservableListBase::Mapper;
    struct Case {
        const char* name;
        M mapper;
        int oldCount;
        QList<int> expected;
    } cases[] = {
        {"moved 1 to 3", M(new ItemMovedMapper(1, 3)), 5, {0, -1, 1, 2, 4}},
        {"moved 3 to 0", M(new ItemMovedMapper(3, 0)), 4, {1, 2, 3, -1}},
        {"precomputed", M(new PrecomputedMapper({2, -1, 0})), 4, {2, -1, 0, -1}},
        // Sublist of 2 inserted at 2: below start stays, after shifts by the added count.
        {"update insert", M(new ConcatenatedListUpdateIndexMapper(2, 0, 2, {})), 3, {0, 1, 4}},
        {"update remove", M(new ConcatenatedListUpdateIndexMapper(0, 2, 0, {})), 3, {-1, -1, 0}},
        {"update inner",
         M(new ConcatenatedListUpdateIndexMapper(1, 3, 2, M(new PrecomputedMapper({1, -1, 0})))),
         5,
         {0, 2, -1, 1, 3}},
        // Lists of sizes (2, 1) become (1, 2, 1) by an outer insertion at 0.
        {"lists changed",
         M(new ConcatenatedListItemsChangedIndexMapper({2, 3}, {1, 3, 4}, M(new PrecomputedMapper({1, 2})))),
         3,
         {1, 2, 3}},
        // The first list (2 items) removed: its items go, the other shifts.
        {"lists removed",
         M(new ConcatenatedListItemsChangedIndexMapper({2, 3}, {1}, M(new PrecomputedMapper({-1, 0})))),
         3,
         {-1, -1, 0}},
    };
    for (auto& c : cases) EXPECT_EQ(mapped(*c.mapper, c.oldCount), c.expected) << c.name;
    // The moved item reports its new place as the replacement position.
    int out = 1;
    EXPECT_FALSE(ItemMovedMapper(1, 3).map(out, 1));
    EXPECT_EQ(out, 3);
    // A replacement position is never negative.
    ConcatenatedListItemsChangedIndexMapper removedFirst({2, 3}, {1},
                                                         ObservableListBase::Mapper(new PrecomputedMapper({-1, 0})));
    out = 1;
    EXPECT_FALSE(removedFirst.map(out, 1));
    EXPECT_GE(out, 0);
}

TEST(Mappers, Invert) {
    struct Case {
        QList<int> newByOld;
        int n;
        QList<int> expected;
    } const cases[] = {
        {{2, -1, 0}, 3, {2, -1, 0}},
        {{2, -1, 0, 7}, 3, {2, -1, 0}},
        // A later old index with the same target wins.
        {{1, 1, 0}, 2, {2, 1}},
        // Grown list: new positions nobody moved to stay -1.
        {{0, 3}, 5, {0, -1, -1, 1, -1}},
        {{}, 2, {-1, -1}},
        {{0, 1}, 0, {}},
        {{-5, 0}, 1, {1}},
    };
    for (const auto& c : cases) EXPECT_EQ(IndexMapper::invert(c.newByOld, c.n), c.expected) << c.n;
}

TEST(Mappers, ValidIndices) {
    struct Case {
        QList<int> indices;
        QList<int> expected;
    } const cases[] = {
        {{}, {}},
        {{-1, -1}, {}},
        {{3, -1, 0, -2, 3}, {3, 0, 3}},
        {{0}, {0}},
    };
    for (const auto& c : cases) EXPECT_EQ(IndexMapper::validIndices(c.indices), c.expected);
}

TEST(NumberList, FollowsItsRange) {
    auto range = WritableObservableValue<NumberList::Range>::create({10, 13});
    QExplicitlySharedDataPointer<NumberList> list(new NumberList(range));
    SignalLog log(list.data());
    EXPECT_EQ(list->size(), 3);
    EXPECT_EQ(list->at(2), 12);
    range->set({10, 14});
    range->set({10, 13});
    range->set({10, 12});
    range->set({10, 12});
    EXPECT_EQ(log.take(), QStringList({"added 3", "removed 3", "removed 2"}));
    EXPECT_EQ(list->className(), "WritableObservableValue -> NumberList");
}

// A range that moves by a few numbers at its ends is told number by number, those going first; a
// larger move is one change whose mapper keeps the numbers both ranges hold. Each signal finds the
// list as it tells (a replayer of the signals ends with the list's numbers).
TEST(NumberList, TellsAFewNumbersOneByOne) {
    const long long most = NumberList::st_mostSteps;
    QStringList firstsGone;
    for (int i = 0; i < most; ++i) firstsGone << "removed 0";
    struct Case {
        const char* name;
        NumberList::Range from;
        NumberList::Range to;
        QStringList told;
    } const cases[] = {
        {"a number added as the first goes (a chat at its cap)", {1, 10001}, {2, 10002}, {"removed 0", "added 9999"}},
        {"two at each end", {1, 10001}, {3, 10003}, {"removed 0", "removed 0", "added 9998", "added 9999"}},
        {"earlier numbers come back", {5, 8}, {3, 8}, {"added 0", "added 0"}},
        {"the last goes", {5, 8}, {5, 7}, {"removed 2"}},
        {"to empty", {5, 7}, {7, 7}, {"removed 0", "removed 0"}},
        {"from empty", {7, 7}, {0, 2}, {"added 0", "added 1"}},
        {"apart, few", {0, 2}, {100, 101}, {"removed 0", "removed 0", "added 0"}},
        {"as many as told one by one", {0, 10000}, {most, 10000}, firstsGone},
        {"more than that", {0, 10000}, {most + 1, 10000}, {"changed mapper"}},
        {"apart, many", {0, 10000}, {20000, 30000}, {"changed mapper"}},
    };
    for (const Case& c : cases) {
        auto range = WritableObservableValue<NumberList::Range>::create(c.from);
        QExplicitlySharedDataPointer<NumberList> list(new NumberList(range));
        SignalLog log(list.data());
        testing::Replayer<long long> replayer(list);
        range->set(c.to);
        EXPECT_EQ(log.take(), c.told) << c.name;
        EXPECT_EQ(replayer.items(), testing::contents<long long>(list.data())) << c.name;
        ASSERT_EQ(list->size(), int(c.to.second - c.to.first)) << c.name;
        if (list->size() > 0) {
            EXPECT_EQ(list->at(0), c.to.first) << c.name;
        }
    }
}

// A receiver that moves the range while it is told of a step: the list goes on to the range as it
// is by then, each signal as the list stands.
TEST(NumberList, ARangeMovedWhileItIsToldIsFollowed) {
    auto range = WritableObservableValue<NumberList::Range>::create({0, 3});
    QExplicitlySharedDataPointer<NumberList> list(new NumberList(range));
    SignalLog log(list.data());
    testing::Replayer<long long> replayer(list);
    bool moved = false;
    QObject::connect(list.data(), &ObservableListBase::itemRemoved, [&] {
        if (!moved) range->set({2, 5});
        moved = true;
    });
    range->set({1, 4});
    EXPECT_EQ(log.take(), QStringList({"removed 0", "removed 0", "added 1", "added 2"}));
    EXPECT_EQ(replayer.items(), QList<long long>({2, 3, 4}));
}
}  // namespace
}  // namespace iface
