// The index helpers of list changes and list views.
#include "pav/IndexPath.h"
#include "pav/ItemsReplacedMapper.h"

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

}  // namespace
}  // namespace pav
