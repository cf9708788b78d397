// Three pings a minute: the action is disabled at the third ping within a minute and comes back a
// minute after the oldest (manual clock).
#include "iface/tests/ManualClock.h"
#include "iface/tests/support.h"
#include "pavui/chats/PingActionItem.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

class PingActionItemTest : public ::testing::Test {
protected:
    QSharedPointer<iface::testing::ManualClock> m_clock{new iface::testing::ManualClock};
    PingActionItem m_ping{nullptr, m_clock};
};

TEST_F(PingActionItemTest, TheFourthPingWithinAMinuteIsImpossibleUntilTheFirstIsAMinuteOld) {
    int pings = 0;
    QObject::connect(&m_ping, &wm::rillwork::AbstractActionItem::triggered, [&] { ++pings; });
    m_ping.trigger();
    EXPECT_EQ(m_clock->starts, QList<int>({60000}));
    m_clock->time = 10000;
    m_ping.trigger();
    m_clock->time = 20000;
    m_ping.trigger();
    EXPECT_FALSE(m_ping.isEnabled());
    m_ping.trigger();
    EXPECT_EQ(pings, 3);
    EXPECT_EQ(m_ping.pingCount(), 3);

    // A minute after the first: one slot is free again.
    m_clock->time = 60000;
    m_clock->fire();
    EXPECT_TRUE(m_ping.isEnabled());
    EXPECT_EQ(m_ping.pingCount(), 2);
    EXPECT_EQ(m_clock->starts.last(), 10000);
    m_ping.trigger();
    EXPECT_FALSE(m_ping.isEnabled());

    // The timer runs out early: nothing younger than a minute stops counting.
    m_clock->time = 65000;
    m_clock->fire();
    EXPECT_EQ(m_ping.pingCount(), 3);
    EXPECT_EQ(m_clock->starts.last(), 5000);
    m_clock->time = 80000;
    m_clock->fire();
    EXPECT_EQ(m_ping.pingCount(), 1);
    EXPECT_TRUE(m_ping.isEnabled());
    m_clock->time = 120000;
    m_clock->fire();
    EXPECT_EQ(m_ping.pingCount(), 0);
    const int starts = m_clock->starts.size();
    m_clock->fire();
    EXPECT_EQ(m_ping.pingCount(), 0);
    EXPECT_EQ(m_clock->starts.size(), starts);
}

TEST_F(PingActionItemTest, WithTheWallClockTheCountDecreasesOnlyAfterItsMinute) {
    PingActionItem ping;
    ping.trigger();
    ping.trigger();
    ping.trigger();
    iface::testing::turnLoop();
    EXPECT_FALSE(ping.isEnabled());
    ping.decreasePingCount();
    EXPECT_TRUE(ping.isEnabled());
}

}  // namespace
}  // namespace pavui
