#include "runtime/os/timeOfDayMs.h"

#include <gtest/gtest.h>

#include <chrono>

TEST(TimeOfDayMsTest, AgreesWithSystemClock) {
    auto ms = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    std::int64_t before = ms();
    std::int64_t now = orv::os::timeOfDayMs();
    std::int64_t after = ms();
    EXPECT_LE(before, now);
    EXPECT_GE(after, now);
}
