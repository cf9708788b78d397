// The index helpers of list changes and list views.
#include "pav/IndexPath.h"
#include "pav/ItemsReplacedMapper.h"
#include "pav/detail/KeyIndex.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

namespace pav {
namespace {

TEST(IndexHelpersTest, ReplacedItemsHaveNoContinuingPosition) {
    ItemsReplacedMapper mapper({2, 5});
    EXPECT_EQ(iface::IndexMapper::table(mapper, 7), QList<int>({0, 1, -1, 3, 4, -1, 6}));
    int newIndex = -1;
    EXPECT_FALSE(mapper.map(newIndex, 5));
    EXPECT_EQ(newIndex, 5);
    EXPECT_TRUE(ItemsReplacedMapper({}).map(newIndex, 3));
    EXPECT_EQ(newIndex, 3);
}

TEST(IndexHelpersTest, FlatIndexPaths) {
    struct Case {
        QVariantList path;
        int fallback;
        int expected;
    } const cases[] = {
        {{}, -1, -1},
        {{4}, -1, 4},
        {{2, 7}, 0, 2},
        {{QString("3")}, 0, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(firstIndex(c.path, c.fallback), c.expected);
    EXPECT_EQ(indexPath(6), QVariantList({6}));
    EXPECT_EQ(firstIndex(indexPath(9), -1), 9);
}

// The key index of a keyed list beside the list's own keys, through a story of changes: after each,
// every key is found where the list holds it (the later of two equal keys), or not at all; an element
// added or removed at either end keeps the index whole, one in the middle leaves it to be rebuilt.
TEST(IndexHelpersTest, TheKeyIndexFollowsTheEndsAndRebuildsForTheMiddle) {
    enum Op { Append, Prepend, Remove, Replace };
    struct Step {
        Op op;
        int position;
        const char* key;
        bool staleAfter;
    } const steps[] = {
        {Remove, 0, "k0", false},    {Append, -1, "new1", false}, {Prepend, 0, "old1", false},
        {Remove, -1, "new1", false}, {Replace, 3, "r3", false},   {Remove, 0, "old1", false},
        {Remove, 5, "k6", true},     {Append, -1, "k1", false},   {Remove, -1, "k1", true},
        {Remove, 0, "k1", false},    {Prepend, 0, "k2", false},   {Remove, 0, "k2", false},
    };
    QStringList keys;
    for (int i = 0; i < 10000; ++i) keys << QStringLiteral("k%1").arg(i);
    detail::KeyIndex<QString> index;
    const auto keyOf = [&keys](int i) { return keys.at(i); };
    index.find("k0", keys.size(), keyOf);
    for (const Step& step : steps) {
        const int at = step.position < 0 ? keys.size() - 1 : step.position;
        const QString where = QStringLiteral("%1 %2 %3").arg(step.op).arg(step.position).arg(step.key);
        switch (step.op) {
        case Append:
            keys.append(step.key);
            index.appended(step.key, keys.size() - 1);
            break;
        case Prepend:
            keys.prepend(step.key);
            index.prepended(step.key);
            break;
        case Remove:
            ASSERT_EQ(keys.at(at), step.key) << where.toStdString();
            index.removing(step.key, at, keys.size());
            keys.removeAt(at);
            break;
        case Replace:
            index.replaced(keys.at(at), step.key, at);
            keys[at] = step.key;
            break;
        }
        EXPECT_EQ(index.stale(), step.staleAfter) << where.toStdString();
        for (const QString& key : {QStringLiteral("k0"), QStringLiteral("k1"), QStringLiteral("k2"),
                                   QStringLiteral("k500"), QStringLiteral("k9999"), QStringLiteral("new1"),
                                   QStringLiteral("old1"), QStringLiteral("r3"), QString(step.key)})
            ASSERT_EQ(index.find(key, keys.size(), keyOf), keys.lastIndexOf(key))
                << where.toStdString() << ": " << key.toStdString();
    }
}

}  // namespace
}  // namespace pav
