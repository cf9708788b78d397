// wmgroups with nothing to do sleeps: a started service wakes only a few times a second.
#include "testing/Wakeups.h"
#include "testing/phone/Phone.h"

#include <gtest/gtest.h>

namespace {

using pav::testing::phone::Service;

TEST(QuietProcessTest, AStartedGroupsServiceWithNothingToDoSleeps) {
    pav::testing::phone::Phone phone;
    phone.start(Service::Groups);
    ASSERT_TRUE(phone.awaitStart(Service::Groups)) << phone.log(Service::Groups);
    pav::testing::QuietWatch watch({phone.pid(Service::Groups)});
    EXPECT_TRUE(pav::testing::awaitQuietSecond(watch)) << watch.figures();
    EXPECT_EQ(phone.stop(Service::Groups), 0);
}

}  // namespace
