// Where each text's time goes: stages between the marks it got, over the texts of each kind.
#include "testing/sim/Stamps.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pav::testing::sim {
namespace {

Stamps::Stage const& stage(char const* name) {
    for (Stamps::Stage const& stage : Stamps::stages())
        if (std::strcmp(stage.name, name) == 0) return stage;
    throw std::invalid_argument(name);
}

TEST(SimStampsTest, EachKindHasTheStagesOfItsWay) {
    struct Case {
        char const* stage;
        bool direct, group;
    } const cases[] = {
        {"UI request written to sent (at the server)", true, true},
        {"sent to relayed by the server", true, true},
        {"relayed to taken (held while the receiver refused it)", true, true},
        // A group store says when the receiver read a text; a core's store does not.
        {"taken to received by the receiver's service", false, true},
        {"received to stored at the receiver", false, true},
        {"taken to stored at the receiver", true, false},
        {"stored at the receiver to answered (at the server)", true, true},
        {"answered to report back (by the server)", true, true},
        // A group text is told Delivered to no UI.
        {"report back to Delivered at the sender", true, false},
        {"beside: written to stored and sent at the sender", true, true},
        {"beside: stored at the receiver to read by the simulator", true, true},
        {"whole: written to Delivered at the sender", true, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.stage);
        EXPECT_EQ(c.direct, Stamps::applies(stage(c.stage), false));
        EXPECT_EQ(c.group, Stamps::applies(stage(c.stage), true));
    }
}

TEST(SimStampsTest, StagesSpanTheirMarksPerTextAndPerReceiver) {
    Stamps stamps;
    // A direct text: written at 1000, sent at 1002, relayed at 1003, refused and taken at 1203,
    // stored at 1210.
    stamps.mark("s0r1n1", false, Mark::Written, 1000);
    stamps.mark("s0r1n1", false, Mark::Sent, 1002);
    stamps.mark("s0r1n1", false, 1, Mark::Relayed, 1003);
    stamps.mark("s0r1n1", false, 1, Mark::Taken, 1203);
    stamps.mark("s0r1n1", false, 1, Mark::StoredAtReceiver, 1210);
    // Sent again later: the first time counts.
    stamps.mark("s0r1n1", false, Mark::Sent, 1500);
    // A group text to two receivers: the report waits for the last answer.
    stamps.mark("g0s0n1", true, Mark::Written, 2000);
    stamps.mark("g0s0n1", true, Mark::Sent, 2004);
    stamps.mark("g0s0n1", true, 2, Mark::Relayed, 2005);
    stamps.mark("g0s0n1", true, 3, Mark::Relayed, 2006);
    stamps.mark("g0s0n1", true, 2, Mark::Answered, 2020);
    stamps.mark("g0s0n1", true, 3, Mark::Answered, 2050);
    stamps.mark("g0s0n1", true, Mark::ReportBack, 2051);
    // A mark never taken (0) leaves the stage out for that text.
    stamps.mark("g0s0n2", true, Mark::Written, 3000);
    stamps.mark("g0s0n2", true, Mark::Sent, 0);

    Spread const written = stamps.spread(stage("UI request written to sent (at the server)"), false);
    EXPECT_EQ(1u, written.count);
    EXPECT_DOUBLE_EQ(2, written.p50);
    Spread const relayed = stamps.spread(stage("sent to relayed by the server"), true);
    EXPECT_EQ(2u, relayed.count);  // one per receiver
    EXPECT_DOUBLE_EQ(2, relayed.max);
    Spread const report = stamps.spread(stage("answered to report back (by the server)"), true);
    EXPECT_EQ(1u, report.count);
    EXPECT_DOUBLE_EQ(1, report.max);
    EXPECT_EQ(1u, stamps.spread(stage("UI request written to sent (at the server)"), true).count);
    EXPECT_DOUBLE_EQ(200, stamps.spread(stage("relayed to taken (held while the receiver refused it)"), false).p50);
    EXPECT_DOUBLE_EQ(7, stamps.spread(stage("taken to stored at the receiver"), false).p50);
    EXPECT_EQ(1u, stamps.spread(stage("whole: written to stored at the receiver"), false).count);
    EXPECT_DOUBLE_EQ(210, stamps.spread(stage("whole: written to stored at the receiver"), false).p50);
    EXPECT_EQ(0u, stamps.spread(stage("report back to Delivered at the sender"), false).count);
}

TEST(SimStampsTest, TheSlowestStageIsTheOneMeasuredSlowest) {
    Stamps stamps;
    EXPECT_EQ(nullptr, stamps.slowest(false));
    for (int i = 0; i < 100; ++i) {
        std::string const text = "s0r1n" + std::to_string(i + 1);
        double const at = 1000.0 * i;
        stamps.mark(text, false, Mark::Written, at);
        stamps.mark(text, false, Mark::Sent, at + 5);
        // The receiver's side slow for a few texts only: the p99 tells.
        stamps.mark(text, false, 1, Mark::Relayed, at + 6);
        stamps.mark(text, false, 1, Mark::Taken, at + 6);
        stamps.mark(text, false, 1, Mark::StoredAtReceiver, at + (i >= 95 ? 400 : 8));
        // Beside the way and summed: never the slowest stage.
        stamps.mark(text, false, 1, Mark::ReadBySimulator, at + 2000);
    }
    ASSERT_NE(nullptr, stamps.slowest(false));
    EXPECT_STREQ("taken to stored at the receiver", stamps.slowest(false)->name);
    EXPECT_EQ(nullptr, stamps.slowest(true));
}

}  // namespace
}  // namespace pav::testing::sim
