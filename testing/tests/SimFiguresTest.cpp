// The pure parts of a run's figures: memory from the kernel's summary, store growth, the scheduler's
// counts of a task.
#include "testing/sim/Figures.h"
#include "testing/sim/Proc.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>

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

TEST(SimFiguresTest, TheSchedulerSaysWhenATaskRanAndWaited) {
    TaskTimes const read = parseSchedstat("2903035396 1618525323 853\n");
    EXPECT_DOUBLE_EQ(2.903035396, read.runSeconds);
    EXPECT_DOUBLE_EQ(1.618525323, read.waitSeconds);
    EXPECT_DOUBLE_EQ(853, read.slices);
    EXPECT_EQ(0, parseSchedstat("").runSeconds);
    EXPECT_EQ(0, parseSchedstat("garbage").waitSeconds);
    // Ran 3 s and waited 1 s between the readings: a quarter of its ready time it waited.
    EXPECT_DOUBLE_EQ(0.25, waitedShare({10, 5, 1}, {13, 6, 9}));
    EXPECT_DOUBLE_EQ(0, waitedShare({10, 5, 1}, {10, 5, 1}));
    // This thread's own count grows as it runs; a process's is the sum of its threads'.
    pid_t const self = pid_t(::syscall(SYS_gettid));
    TaskTimes const before = threadTimes(self);
    for (auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
         std::chrono::steady_clock::now() < end;) {
    }
    TaskTimes const after = threadTimes(self);
    EXPECT_GT(after.runSeconds, before.runSeconds);
    EXPECT_GE(taskTimes(::getpid()).runSeconds, after.runSeconds);
    EXPECT_EQ(0, taskTimes(-1).runSeconds);
}

}  // namespace
}  // namespace pav::testing::sim
