// The pure parts of a run's figures: memory from the kernel's summary, store growth, the slowest part.
#include "testing/sim/Figures.h"
#include "testing/sim/Proc.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace pav::testing::sim {
namespace {

TEST(SimFiguresTest, PssIsReadFromTheMemorySummary) {
    std::string const rollup =
        "55d0c1a3e000-7ffd4b9fe000 ---p 00000000 00:00 0                          [rollup]\n"
        "Rss:               81234 kB\n"
        "Pss:               10345 kB\n"
        "Pss_Anon:           8120 kB\n"
        "Pss_File:           2225 kB\n"
        "Shared_Clean:      70000 kB\n";
    EXPECT_EQ(10345u, parsePssKb(rollup));
    EXPECT_EQ(0u, parsePssKb("Rss:  100 kB\nPss_Anon: 50 kB\n"));
    EXPECT_EQ(0u, parsePssKb(""));
    // This process has some of its own, less than all it maps.
    EXPECT_GT(proportionalKb(::getpid()), 0u);
    EXPECT_EQ(0u, proportionalKb(-1));
}

TEST(SimFiguresTest, StoreGrowthIsCountedPerText) {
    EXPECT_DOUBLE_EQ(512.0, growthPerText(365000, 365000 + 51200, 100));
    EXPECT_DOUBLE_EQ(0.0, growthPerText(365000, 365000, 100));
    EXPECT_DOUBLE_EQ(0.0, growthPerText(365000, 300000, 100));
    EXPECT_DOUBLE_EQ(0.0, growthPerText(365000, 400000, 0));
}

TEST(SimFiguresTest, TheSlowestComponentIsNamed) {
    struct Case {
        Stages stages;
        char const* slowest;
    } const cases[] = {
        {{0.95, 10, 5}, "the in-process server's loop"}, {{0.80, 5, 10}, "the in-process server's loop"},
        {{0.30, 900, 40}, "the senders' services"},      {{0.30, 40, 900}, "the receivers' services"},
        {{0, 0, 0}, "the receivers' services"},
    };
    for (Case const& c : cases) EXPECT_EQ(c.slowest, slowestComponent(c.stages));
}

}  // namespace
}  // namespace pav::testing::sim
