// The request body as libcurl reads and rewinds it.
#include "runtime/http/detail/SeekableEntity.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <limits>

namespace pav::testing {
namespace {

using orv::http::detail::SeekableEntity;

TEST(HttpSeekableEntityTest, ReadsInPiecesUntilTheEnd) {
    SeekableEntity entity;
    entity.entity() = "abcdefg";
    char buffer[8] = {};
    EXPECT_EQ(3u, SeekableEntity::read(buffer, 1, 3, &entity));
    EXPECT_EQ("abc", std::string(buffer, 3));
    EXPECT_EQ(4u, SeekableEntity::read(buffer, 2, 4, &entity));
    EXPECT_EQ("defg", std::string(buffer, 4));
    EXPECT_EQ(0u, SeekableEntity::read(buffer, 1, 8, &entity));
    EXPECT_EQ(7u, entity.position());
}

TEST(HttpSeekableEntityTest, SeekStaysWithinTheBody) {
    struct Case {
        std::uint32_t from;
        std::int64_t offset;
        int origin;
        int result;
        std::uint32_t to;
    };
    constexpr std::int64_t smallest = std::numeric_limits<std::int64_t>::min();
    // The body is 10 bytes long.
    Case const cases[] = {
        {5, 0, SEEK_SET, 0, 0},        {5, 10, SEEK_SET, 0, 10}, {5, 11, SEEK_SET, 1, 5}, {5, -1, SEEK_SET, 1, 5},
        {5, 5, SEEK_CUR, 0, 10},       {5, 6, SEEK_CUR, 1, 5},   {5, -5, SEEK_CUR, 0, 0}, {5, -6, SEEK_CUR, 1, 5},
        {5, smallest, SEEK_CUR, 1, 5}, {5, 0, SEEK_END, 0, 10},  {5, 10, SEEK_END, 0, 0}, {5, 11, SEEK_END, 1, 5},
        {5, -1, SEEK_END, 1, 5},       {5, 0, 3, 1, 5},
    };
    for (auto const& c : cases) {
        SeekableEntity entity;
        entity.entity() = "0123456789";
        ASSERT_EQ(0, SeekableEntity::seek(&entity, c.from, SEEK_SET));
        EXPECT_EQ(c.result, SeekableEntity::seek(&entity, c.offset, c.origin)) << c.offset << " " << c.origin;
        EXPECT_EQ(c.to, entity.position()) << c.offset << " " << c.origin;
    }
}

}  // namespace
}  // namespace pav::testing
