// The account of a simulation run: texts sent against what the receivers' stores hold.
#include "testing/sim/Ledger.h"

#include <gtest/gtest.h>

namespace pav::testing::sim {
namespace {

TEST(SimLedgerTest, TextsNameTheirChannelAndPlace) {
    EXPECT_EQ("s3r7n12", Ledger::text(Ledger::directChannel(3, 7), 12));
    EXPECT_EQ("g2s3n1", Ledger::text(Ledger::groupChannel(2, 3), 1));
}

TEST(SimLedgerTest, StoresAreCountedAgainstTheTextsSent) {
    struct Store {
        unsigned receiver;
        std::vector<std::string> texts;
    };
    struct Case {
        char const* name;
        std::vector<Store> stores;
        std::size_t delivered, lost, doubled, outOfOrder;
    } const cases[] = {
        {"every text once, in order",
         {{1, {"s0r1n1", "s0r1n2", "s0r1n3"}}, {2, {"g0s0n1"}}, {3, {"g0s0n1"}}},
         5,
         0,
         0,
         0},
        {"a text missing at one group member", {{1, {"s0r1n1", "s0r1n2", "s0r1n3"}}, {2, {"g0s0n1"}}}, 4, 1, 0, 0},
        {"a text twice", {{1, {"s0r1n1", "s0r1n2", "s0r1n2", "s0r1n3"}}, {2, {"g0s0n1"}}, {3, {"g0s0n1"}}}, 5, 0, 1, 0},
        {"a text after a later one",
         {{1, {"s0r1n2", "s0r1n1", "s0r1n3"}}, {2, {"g0s0n1"}}, {3, {"g0s0n1"}}},
         5,
         0,
         0,
         1},
        // Texts of no run, or stored where they were not sent, are not counted.
        {"strangers ignored",
         {{1, {"hello", "s0r1n1", "g0s0n1", "s0r1n2", "s0r1n3"}}, {2, {"g0s0n1", "s0r1n1"}}, {3, {"g0s0n1"}}},
         5,
         0,
         0,
         0},
        // Two stores of one phone (the core's and the groups service's) each keep their own order.
        {"two stores of one phone",
         {{1, {"s0r1n1", "s0r1n2"}}, {1, {"s0r1n3"}}, {2, {"g0s0n1"}}, {3, {"g0s0n1"}}},
         5,
         0,
         0,
         0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Ledger ledger;
        for (unsigned n = 1; n <= 3; ++n) ledger.sent(Ledger::text(Ledger::directChannel(0, 1), n), {1});
        ledger.sent("g0s0n1", {2, 3});
        for (Store const& store : c.stores) ledger.stored(store.receiver, store.texts);
        Tally const tally = ledger.tally();
        EXPECT_EQ(4u, tally.texts);
        EXPECT_EQ(5u, tally.deliveries);
        EXPECT_EQ(c.delivered, tally.delivered);
        EXPECT_EQ(c.lost, tally.lost);
        EXPECT_EQ(c.doubled, tally.doubled);
        EXPECT_EQ(c.outOfOrder, tally.outOfOrder);
        EXPECT_EQ(c.lost == 0 && c.doubled == 0 && c.outOfOrder == 0, tally.sound());
        EXPECT_EQ(c.lost, ledger.lostDeliveries().size());
    }
}

}  // namespace
}  // namespace pav::testing::sim
