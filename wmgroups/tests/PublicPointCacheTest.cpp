// The cache of decompressed public points: kept per key's bytes, least recently used out past the cap,
// failures never kept.
#include "wmgroups/crypto/PublicPointCache.h"

#include <gtest/gtest.h>

#include <map>

namespace tuq::crypto {
namespace {

using Bytes = PublicPointCache::Bytes;

// Counts decompressions per key; a key starting with 0 names no point.
struct CountingDecompress {
    std::map<Bytes, int> calls;

    PublicPointCache::Decompress function() {
        return [this](Bytes const& key, Bytes& point) {
            ++calls[key];
            if (key.empty() || key[0] == 0) return false;
            point = key;
            point.push_back(0x04);
            return true;
        };
    }
};

Bytes pointOf(Bytes key) {
    key.push_back(0x04);
    return key;
}

TEST(PublicPointCacheTest, KeyIsDecompressedOnceWhileKept) {
    PublicPointCache cache(4);
    CountingDecompress counting;
    Bytes const key{2, 7, 7};
    for (int i = 0; i < 3; ++i) {
        Bytes point;
        ASSERT_TRUE(cache.point(key, point, counting.function()));
        EXPECT_EQ(point, pointOf(key));
    }
    EXPECT_EQ(counting.calls[key], 1);
}

TEST(PublicPointCacheTest, NewKeyOfTheSameMemberGetsItsOwnPoint) {
    PublicPointCache cache(4);
    CountingDecompress counting;
    Bytes memberKey{2, 1, 1}, point;
    ASSERT_TRUE(cache.point(memberKey, point, counting.function()));
    memberKey.back() = 2;
    ASSERT_TRUE(cache.point(memberKey, point, counting.function()));
    EXPECT_EQ(point, pointOf(memberKey));
    // A key that is a prefix of a kept one is another key.
    Bytes const shorter{2, 1};
    ASSERT_TRUE(cache.point(shorter, point, counting.function()));
    EXPECT_EQ(point, pointOf(shorter));
    EXPECT_EQ(cache.size(), 3u);
}

TEST(PublicPointCacheTest, LeastRecentlyUsedGoesPastTheCap) {
    PublicPointCache cache(2);
    CountingDecompress counting;
    Bytes const a{2, 0xA}, b{2, 0xB}, c{2, 0xC};
    Bytes point;
    for (Bytes const* key : {&a, &b, &a, &c, &a, &b}) ASSERT_TRUE(cache.point(*key, point, counting.function()));
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(counting.calls[a], 1);
    EXPECT_EQ(counting.calls[b], 2);
    EXPECT_EQ(counting.calls[c], 1);
    EXPECT_EQ(point, pointOf(b));
}

TEST(PublicPointCacheTest, KeyNamingNoPointFailsEachTimeAndIsNotKept) {
    PublicPointCache cache(2);
    CountingDecompress counting;
    Bytes const bad{0, 1};
    Bytes point{9};
    EXPECT_FALSE(cache.point(bad, point, counting.function()));
    EXPECT_FALSE(cache.point(bad, point, counting.function()));
    EXPECT_EQ(counting.calls[bad], 2);
    EXPECT_EQ(cache.size(), 0u);
}

TEST(PublicPointCacheTest, NoCapacityKeepsNothing) {
    PublicPointCache cache(0);
    CountingDecompress counting;
    Bytes const key{2, 5};
    Bytes point;
    ASSERT_TRUE(cache.point(key, point, counting.function()));
    ASSERT_TRUE(cache.point(key, point, counting.function()));
    EXPECT_EQ(point, pointOf(key));
    EXPECT_EQ(counting.calls[key], 2);
    EXPECT_EQ(cache.size(), 0u);
}

}  // namespace
}  // namespace tuq::crypto
