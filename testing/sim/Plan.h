// What a run does, drawn from its seed alone: the contacts, the groups, every text in sending order
// and the services killed on the way. One seed gives one plan, so that a failing run can be run again.
#ifndef PAV_TESTING_SIM_PLAN_H
#define PAV_TESTING_SIM_PLAN_H

#include "testing/sim/Options.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace pav::testing::sim {

// The services a kill hits, each on a phone that carries traffic at the time.
enum class KillKind {
    MemberGroups,  // a group member's wmgroups, before a text to its group
    SenderCore,    // a sender's pavcore, before its next text
    ReceiverCore,  // a receiver's pavcore, before a text to it
    CoreMidSend,   // a sender's pavcore, right after it was given a text
};
constexpr KillKind killKinds[] = {KillKind::MemberGroups, KillKind::SenderCore, KillKind::ReceiverCore,
                                  KillKind::CoreMidSend};
// "group member's wmgroups" ...
char const* killKindName(KillKind kind);

struct Plan {
    struct Group {
        std::string name;
        std::vector<unsigned> members;  // the first made it
        bool operator==(Group const& other) const { return name == other.name && members == other.members; }
    };
    struct Text {
        unsigned from = 0;
        unsigned to = 0;   // a direct text's receiver
        int group = -1;    // a group text's group
        std::string text;  // names its channel and place (see Ledger)
        bool operator==(Text const& other) const {
            return from == other.from && to == other.to && group == other.group && text == other.text;
        }
    };
    struct Kill {
        std::size_t text = 0;  // done before that text is written, or right after for CoreMidSend
        KillKind kind = KillKind::SenderCore;
        unsigned phone = 0;
        bool operator==(Kill const& other) const {
            return text == other.text && kind == other.kind && phone == other.phone;
        }
    };
    std::vector<std::pair<unsigned, unsigned>> contacts;  // both directions listed
    std::vector<Group> groups;
    std::vector<Text> texts;
    std::vector<Kill> kills;  // in text order
};

// The plan of the options' run. Every kind of kill the run can do comes once before any comes
// twice: a group member's wmgroups only with groups.
Plan makePlan(Options const& options);

}  // namespace pav::testing::sim

#endif
