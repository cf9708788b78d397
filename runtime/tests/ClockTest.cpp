#include "runtime/io/Clock.h"
#include "runtime/io/UniqueTimes.h"

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

namespace {

using orv::io::Clock;
using orv::io::TimePoint;
using orv::io::UniqueTimes;

TEST(ClockTest, UnitsOfAWallReading) {
    struct Case {
        std::int64_t milliseconds;
        std::uint32_t seconds;
    } const cases[] = {
        {0, 0},
        {999, 0},
        {1000, 1},
        {1700000000123, 1700000000},
        // Past 2106 the seconds wrap as a 32-bit record would.
        {4294967296000 + 5000, 5},
    };
    for (Case const& c : cases) {
        Clock const clock([&c] { return c.milliseconds; });
        EXPECT_EQ(c.milliseconds, clock.milliseconds()) << c.milliseconds;
        EXPECT_EQ(c.seconds, clock.seconds()) << c.milliseconds;
        EXPECT_EQ(static_cast<std::time_t>(c.milliseconds / 1000), clock.time()) << c.milliseconds;
    }
}

TEST(ClockTest, GivenMonotonicReadingsAreTheClocks) {
    Clock const clock([] { return std::int64_t(0); }, [] { return TimePoint(42, 7); });
    EXPECT_EQ(TimePoint(42, 7), clock.monotonic());
}

TEST(ClockTest, SystemClockAgreesWithTheSystem) {
    Clock const clock;
    std::time_t const before = std::time(nullptr);
    std::time_t const read = clock.time();
    std::time_t const after = std::time(nullptr);
    // time() may read a coarser clock a tick behind.
    EXPECT_LE(before, read);
    EXPECT_LE(read, after + 1);
    TimePoint const first = clock.monotonic();
    EXPECT_LE(first, clock.monotonic());
    // A wall reading alone leaves the monotonic clock to the system.
    Clock const wallOnly([] { return std::int64_t(1); });
    EXPECT_LE(first, wallOnly.monotonic());
}

// A clock that stands, goes back, then jumps ahead: each time is given once, and in order.
TEST(ClockTest, UniqueTimesMoveOnPastTheLastOneGiven) {
    std::int64_t now = 1000;
    UniqueTimes times(Clock([&now] { return now; }));
    std::vector<std::uint64_t> got;
    for (std::int64_t reading : {1000, 1000, 1000, 990, 1500, 1500}) {
        now = reading;
        got.push_back(times.next());
    }
    EXPECT_EQ((std::vector<std::uint64_t>{1000, 1001, 1002, 1003, 1500, 1501}), got);
}

}  // namespace
