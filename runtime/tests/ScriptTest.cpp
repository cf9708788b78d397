// The test scripts' own loop: a long wait for a condition leaves it mostly asleep.
#include "runtime/io/AsyncLoop.h"
#include "runtime/io/detail/Loop.h"
#include "testing/LoopRunner.h"

#include <gtest/gtest.h>

namespace {

using orv::io::TimePoint;

TEST(ScriptTest, AQuietSecondOfWaitingWakesTheLoopAFewDozenTimes) {
    orv::io::AsyncLoop loop;
    TimePoint end = TimePoint::now();
    end.addMilliseconds(boost::posix_time::seconds(1));
    int looks = 0;
    pav::testing::Script script;
    script.waitFor("a second went by", [&] {
        ++looks;
        return !(TimePoint::now() < end);
    });
    std::uint64_t before = loop.loop().turns();
    EXPECT_EQ(script.run(loop, 60000), "");
    EXPECT_GE(looks, 2);
    EXPECT_LE(loop.loop().turns() - before, 100u);
}

}  // namespace
