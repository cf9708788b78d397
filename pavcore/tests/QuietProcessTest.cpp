// pavcore with nothing to do sleeps: a started core wakes only a few times a second.
#include "testing/Wakeups.h"
#include "testing/phone/CorePhone.h"

#include <gtest/gtest.h>

namespace {

TEST(QuietProcessTest, AStartedCoreWithNothingToDoSleeps) {
    pav::testing::phone::CorePhone phone;
    phone.start();
    ASSERT_TRUE(phone.awaitStart()) << phone.log();
    pav::testing::QuietWatch watch({phone.pid(pav::testing::phone::Service::Core)});
    EXPECT_TRUE(pav::testing::awaitQuietSecond(watch)) << watch.figures();
    EXPECT_EQ(phone.stop(), 0);
}

}  // namespace
