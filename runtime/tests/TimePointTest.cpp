#include "platform/slog/SlogCapture.h"
#include "runtime/io/TimePoint.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using orv::io::TimePoint;
namespace pt = boost::posix_time;

TEST(TimePointTest, MillisecondsUntil) {
    struct Case {
        TimePoint deadline, now;
        int expected;
    } cases[] = {
        {{1, 900000}, {1, 100000}, 0},      // same millisecond
        {{1, 0}, {2, 0}, 0},                // in the past
        {{2, 5000000}, {2, 6000000}, 0},    // in the past, same second
        {{3, 1000000}, {2, 999000000}, 2},  // borrow
        {{12, 250000000}, {10, 0}, 2250},
        {{4294967295u, 999999999}, {0, 0}, 2147482999},  // capped below 2^31
    };
    for (auto const& c : cases) EXPECT_EQ(orv::io::millisecondsUntil(c.deadline, c.now), c.expected) << c.deadline;
}

TEST(TimePointTest, AddMillisecondsCarriesAndIgnoresNegative) {
    TimePoint p(5, 999000000);
    p.addMilliseconds(pt::microseconds(1999));  // only whole milliseconds count
    EXPECT_EQ(p, TimePoint(6, 0));
    p.addMilliseconds(pt::milliseconds(-50));
    EXPECT_EQ(p, TimePoint(6, 0));
    p.addMilliseconds(pt::milliseconds(2500));
    EXPECT_EQ(p, TimePoint(8, 500000000));
}

TEST(TimePointTest, AddMillisecondsSaturates) {
    zel::slog::SlogCapture capture;
    TimePoint p(4294967295u, 500000000);
    p.addMilliseconds(pt::milliseconds(600));
    EXPECT_EQ(p, TimePoint(4294967295u, 999999999));
    EXPECT_TRUE(capture.contains("orv::io::TimePoint: Adding 600 ms will overflow ~"));
}

TEST(TimePointTest, PrintsNanosecondsPaddedAndRefusesBadValues) {
    EXPECT_EQ(TimePoint(12, 345).toString(), "12.000000345");
    try {
        TimePoint(1, 1000000000);
        FAIL();
    } catch (std::out_of_range const& e) {
        EXPECT_STREQ(e.what(), "illegal CLOCK_MONOTONIC values: 1.1000000000");
    }
    EXPECT_THROW(TimePoint(1, -1), std::out_of_range);
}

TEST(TimePointTest, OrderComparesSecondsUnsignedFirst) {
    EXPECT_LT(TimePoint(1, 999999999), TimePoint(2, 0));
    EXPECT_LT(TimePoint(2147483647u, 0), TimePoint(2147483648u, 0));
}

}  // namespace
