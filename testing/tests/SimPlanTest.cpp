// A run's plan comes from its seed alone: the same seed, the same texts, senders and kills.
#include "testing/sim/Plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace pav::testing::sim {
namespace {

Options options(std::uint64_t seed, unsigned groups = 3, unsigned kills = 10) {
    Options o;
    o.phones = 20;
    o.messages = 2000;
    o.groups = groups;
    o.kills = kills;
    o.seed = seed;
    return o;
}

TEST(SimPlanTest, OneSeedGivesOnePlan) {
    Plan const first = makePlan(options(7));
    Plan const second = makePlan(options(7));
    EXPECT_EQ(first.contacts, second.contacts);
    EXPECT_EQ(first.groups, second.groups);
    EXPECT_EQ(first.texts, second.texts);
    EXPECT_EQ(first.kills, second.kills);
    ASSERT_EQ(2000u, first.texts.size());
    ASSERT_EQ(10u, first.kills.size());

    Plan const other = makePlan(options(8));
    EXPECT_FALSE(first.texts == other.texts && first.kills == other.kills);
}

TEST(SimPlanTest, EveryKindOfKillHitsAServiceThatCarriesTheText) {
    struct Case {
        char const* name;
        unsigned groups, kills;
        std::set<KillKind> kinds;
    } const cases[] = {
        {"with groups, four kills",
         3,
         4,
         {KillKind::MemberGroups, KillKind::SenderCore, KillKind::ReceiverCore, KillKind::CoreMidSend}},
        {"with groups, many kills",
         3,
         40,
         {KillKind::MemberGroups, KillKind::SenderCore, KillKind::ReceiverCore, KillKind::CoreMidSend}},
        {"without groups", 0, 3, {KillKind::SenderCore, KillKind::ReceiverCore, KillKind::CoreMidSend}},
    };
    for (Case const& c : cases)
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            Plan const plan = makePlan(options(seed, c.groups, c.kills));
            std::set<KillKind> kinds;
            std::size_t last = 0;
            for (Plan::Kill const& kill : plan.kills) {
                kinds.insert(kill.kind);
                EXPECT_LE(last, kill.text);
                last = kill.text;
                ASSERT_LT(kill.text, plan.texts.size());
                Plan::Text const& text = plan.texts[kill.text];
                switch (kill.kind) {
                case KillKind::MemberGroups: {
                    ASSERT_GE(text.group, 0);
                    auto const& members = plan.groups[std::size_t(text.group)].members;
                    EXPECT_NE(members.end(), std::find(members.begin(), members.end(), kill.phone));
                    break;
                }
                case KillKind::SenderCore:
                case KillKind::CoreMidSend:
                    EXPECT_EQ(-1, text.group);
                    EXPECT_EQ(text.from, kill.phone);
                    break;
                case KillKind::ReceiverCore:
                    EXPECT_EQ(-1, text.group);
                    EXPECT_EQ(text.to, kill.phone);
                    break;
                }
            }
            EXPECT_EQ(c.kills, plan.kills.size());
            EXPECT_EQ(c.kinds, kinds);
        }
}

TEST(SimPlanTest, TextsGoBetweenContactsAndGroupMembersInTheirChannelsOrder) {
    Plan const plan = makePlan(options(5));
    std::set<std::pair<unsigned, unsigned>> const contacts(plan.contacts.begin(), plan.contacts.end());
    std::size_t groupTexts = 0;
    for (Plan::Text const& text : plan.texts) {
        if (text.group >= 0) {
            ++groupTexts;
            auto const& members = plan.groups[std::size_t(text.group)].members;
            EXPECT_NE(members.end(), std::find(members.begin(), members.end(), text.from));
            EXPECT_EQ(0u, text.text.rfind("g" + std::to_string(text.group) + "s" + std::to_string(text.from) + "n", 0));
        } else {
            EXPECT_TRUE(contacts.count({text.from, text.to})) << text.text;
            EXPECT_EQ(0u, text.text.rfind("s" + std::to_string(text.from) + "r" + std::to_string(text.to) + "n", 0));
        }
    }
    // One in five, give or take.
    EXPECT_GT(groupTexts, 300u);
    EXPECT_LT(groupTexts, 500u);
}

}  // namespace
}  // namespace pav::testing::sim
