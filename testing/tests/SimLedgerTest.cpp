// The account of a simulation run: texts sent against what the stores hold, at the receivers and at
// the senders.
#include "testing/sim/Ledger.h"

#include <gtest/gtest.h>

namespace pav::testing::sim {
namespace {

TEST(SimLedgerTest, TextsNameTheirChannelAndPlace) {
    EXPECT_EQ("s3r7n12", Ledger::text(Ledger::directChannel(3, 7), 12));
    EXPECT_EQ("g2s3n1", Ledger::text(Ledger::groupChannel(2, 3), 1));
}

// Phone 0 sends three direct texts to phone 1 and one to group 0 (phones 0, 2 and 3).
Ledger sentTexts() {
    Ledger ledger;
    for (unsigned n = 1; n <= 3; ++n) ledger.sent(Ledger::text(Ledger::directChannel(0, 1), n), 0, -1, {1});
    ledger.sent("g0s0n1", 0, 0, {2, 3});
    return ledger;
}

TEST(SimLedgerTest, ReceiversStoresAreCountedAgainstTheTextsSent) {
    using Texts = std::vector<Ledger::Stored>;
    struct Store {
        unsigned receiver;
        Texts texts;
    };
    Texts const direct = {{"s0r1n1", 0, -1}, {"s0r1n2", 0, -1}, {"s0r1n3", 0, -1}};
    Ledger::Stored const group{"g0s0n1", 0, 0};
    struct Case {
        char const* name;
        std::vector<Store> stores;
        std::size_t delivered, lost, doubled, outOfOrder, misplaced;
    } const cases[] = {
        {"every text once, in order", {{1, direct}, {2, {group}}, {3, {group}}}, 5, 0, 0, 0, 0},
        {"a text missing at one group member", {{1, direct}, {2, {group}}}, 4, 1, 0, 0, 0},
        {"a text twice",
         {{1, {{"s0r1n1", 0, -1}, {"s0r1n2", 0, -1}, {"s0r1n2", 0, -1}, {"s0r1n3", 0, -1}}},
          {2, {group}},
          {3, {group}}},
         5,
         0,
         1,
         0,
         0},
        {"a text after a later one",
         {{1, {{"s0r1n2", 0, -1}, {"s0r1n1", 0, -1}, {"s0r1n3", 0, -1}}}, {2, {group}}, {3, {group}}},
         5,
         0,
         0,
         1,
         0},
        // Texts of no run are not counted; a text of the run where it does not belong is.
        {"strangers ignored",
         {{1, {{"hello", 0, -1}, direct[0], direct[1], direct[2]}}, {2, {group}}, {3, {group}}},
         5,
         0,
         0,
         0,
         0},
        {"at a phone it was not sent to", {{1, direct}, {2, {group, direct[0]}}, {3, {group}}}, 5, 0, 0, 0, 1},
        {"from another sender",
         {{1, {direct[0], direct[1], {"s0r1n3", 2, -1}}}, {2, {group}}, {3, {group}}},
         4,
         1,
         0,
         0,
         1},
        {"from a phone the run does not know",
         {{1, {direct[0], direct[1], {"s0r1n3", -1, -1}}}, {2, {group}}, {3, {group}}},
         4,
         1,
         0,
         0,
         1},
        {"in another group", {{1, direct}, {2, {{"g0s0n1", 0, 1}}}, {3, {group}}}, 4, 1, 0, 0, 1},
        {"a group's text as a direct one", {{1, direct}, {2, {{"g0s0n1", 0, -1}}}, {3, {group}}}, 4, 1, 0, 0, 1},
        // Two stores of one phone (the core's and the groups service's) each keep their own order.
        {"two stores of one phone",
         {{1, {direct[0], direct[1]}}, {1, {direct[2]}}, {2, {group}}, {3, {group}}},
         5,
         0,
         0,
         0,
         0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Ledger ledger = sentTexts();
        for (Store const& store : c.stores) ledger.stored(store.receiver, store.texts);
        Tally const tally = ledger.tally();
        EXPECT_EQ(4u, tally.texts);
        EXPECT_EQ(5u, tally.deliveries);
        EXPECT_EQ(c.delivered, tally.delivered);
        EXPECT_EQ(c.lost, tally.lost);
        EXPECT_EQ(c.doubled, tally.doubled);
        EXPECT_EQ(c.outOfOrder, tally.outOfOrder);
        EXPECT_EQ(c.misplaced, tally.misplaced);
        EXPECT_EQ(c.lost, ledger.lostDeliveries().size());
        EXPECT_EQ(c.misplaced, ledger.misplacedTexts().size());
        EXPECT_FALSE(tally.sound()) << "no sender's store was read";
    }
}

TEST(SimLedgerTest, SendersHoldTheirOwnTexts) {
    struct Case {
        char const* name;
        std::vector<std::pair<unsigned, std::vector<Ledger::Stored>>> kept;
        std::size_t atSenders, misplaced;
    } const cases[] = {
        {"every one", {{0, {{"s0r1n1", 0, -1}, {"s0r1n2", 0, -1}, {"s0r1n3", 0, -1}}}, {0, {{"g0s0n1", 0, 0}}}}, 4, 0},
        {"one missing", {{0, {{"s0r1n1", 0, -1}, {"s0r1n3", 0, -1}}}, {0, {{"g0s0n1", 0, 0}}}}, 3, 0},
        {"held as its own by another phone",
         {{0, {{"s0r1n1", 0, -1}, {"s0r1n2", 0, -1}, {"s0r1n3", 0, -1}}},
          {0, {{"g0s0n1", 0, 0}}},
          {1, {{"s0r1n2", 1, -1}}}},
         4,
         1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Ledger ledger = sentTexts();
        ledger.stored(1, {{"s0r1n1", 0, -1}, {"s0r1n2", 0, -1}, {"s0r1n3", 0, -1}});
        for (unsigned receiver : {2u, 3u}) ledger.stored(receiver, {{"g0s0n1", 0, 0}});
        for (auto const& [phone, texts] : c.kept) ledger.kept(phone, texts);
        Tally const tally = ledger.tally();
        EXPECT_EQ(c.atSenders, tally.atSenders);
        EXPECT_EQ(c.misplaced, tally.misplaced);
        EXPECT_EQ(c.atSenders == 4 && c.misplaced == 0, tally.sound());
    }
}

}  // namespace
}  // namespace pav::testing::sim
