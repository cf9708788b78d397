#include "testing/sim/Plan.h"

#include "testing/sim/Ledger.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>

namespace pav::testing::sim {

namespace {

// A group texts are sent in, one in five when there are groups.
constexpr unsigned groupShare = 5;

using Random = std::mt19937_64;

unsigned anyOf(Random& random, std::size_t count) {
    return unsigned(std::uniform_int_distribution<std::size_t>(0, count - 1)(random));
}

void drawContacts(Options const& options, Random& random, Plan& plan) {
    unsigned const n = options.phones;
    std::set<std::pair<unsigned, unsigned>> pairs;
    // A ring joins every phone; random chords make up about three contacts a phone.
    for (unsigned i = 0; i < n; ++i) pairs.insert(std::minmax(i, (i + 1) % n));
    std::size_t const wanted = std::min<std::size_t>(std::size_t(n) * 3 / 2, std::size_t(n) * (n - 1) / 2);
    for (unsigned tries = 0; pairs.size() < wanted && tries < n * 20; ++tries) {
        unsigned const a = anyOf(random, n), b = anyOf(random, n);
        if (a != b) pairs.insert(std::minmax(a, b));
    }
    for (auto const& [a, b] : pairs) {
        plan.contacts.emplace_back(a, b);
        plan.contacts.emplace_back(b, a);
    }
}

void drawGroups(Options const& options, Random& random, Plan& plan) {
    std::vector<unsigned> everyone(options.phones);
    for (unsigned i = 0; i < options.phones; ++i) everyone[i] = i;
    for (unsigned g = 0; g < options.groups; ++g) {
        std::shuffle(everyone.begin(), everyone.end(), random);
        std::uniform_int_distribution<unsigned> size(3, std::min(10u, options.phones));
        plan.groups.push_back({"G" + std::to_string(g), {everyone.begin(), everyone.begin() + size(random)}});
    }
}

void drawTexts(Options const& options, Random& random, Plan& plan) {
    std::map<std::string, unsigned> nextSeq;  // per channel
    plan.texts.reserve(options.messages);
    for (unsigned i = 0; i < options.messages; ++i) {
        Plan::Text text;
        std::string channel;
        if (!plan.groups.empty() && anyOf(random, groupShare) == 0) {
            text.group = int(anyOf(random, plan.groups.size()));
            auto const& members = plan.groups[std::size_t(text.group)].members;
            text.from = members[anyOf(random, members.size())];
            channel = Ledger::groupChannel(unsigned(text.group), text.from);
        } else {
            std::tie(text.from, text.to) = plan.contacts[anyOf(random, plan.contacts.size())];
            channel = Ledger::directChannel(text.from, text.to);
        }
        text.text = Ledger::text(channel, ++nextSeq[channel]);
        plan.texts.push_back(std::move(text));
    }
}

// The first text from `from` on that fits the kind (a group text for a group member's kill, a
// direct one otherwise), else the last one before; texts.size() when none does.
std::size_t textFor(Plan const& plan, KillKind kind, std::size_t from) {
    auto const fits = [&](std::size_t i) { return (plan.texts[i].group >= 0) == (kind == KillKind::MemberGroups); };
    for (std::size_t i = from; i < plan.texts.size(); ++i)
        if (fits(i)) return i;
    for (std::size_t i = std::min(from, plan.texts.size()); i-- > 0;)
        if (fits(i)) return i;
    return plan.texts.size();
}

void drawKills(Options const& options, Random& random, Plan& plan) {
    if (plan.texts.empty()) return;
    std::vector<KillKind> kinds;
    for (KillKind kind : killKinds)
        if (kind != KillKind::MemberGroups || !plan.groups.empty()) kinds.push_back(kind);
    // Each kind once, in a random order, before any twice.
    std::shuffle(kinds.begin(), kinds.end(), random);
    std::vector<std::size_t> at(options.kills);
    for (std::size_t& text : at) text = anyOf(random, plan.texts.size());
    std::sort(at.begin(), at.end());
    for (unsigned k = 0; k < options.kills; ++k) {
        KillKind const kind = k < kinds.size() ? kinds[k] : kinds[anyOf(random, kinds.size())];
        std::size_t const i = textFor(plan, kind, at[k]);
        if (i == plan.texts.size()) continue;
        Plan::Text const& text = plan.texts[i];
        unsigned phone = text.from;
        if (kind == KillKind::ReceiverCore) phone = text.to;
        if (kind == KillKind::MemberGroups) {
            auto const& members = plan.groups[std::size_t(text.group)].members;
            phone = members[anyOf(random, members.size())];
        }
        plan.kills.push_back({i, kind, phone});
    }
    std::stable_sort(plan.kills.begin(), plan.kills.end(),
                     [](Plan::Kill const& a, Plan::Kill const& b) { return a.text < b.text; });
}

}  // namespace

char const* killKindName(KillKind kind) {
    switch (kind) {
    case KillKind::MemberGroups: return "group member's wmgroups";
    case KillKind::SenderCore: return "sender's pavcore";
    case KillKind::ReceiverCore: return "receiver's pavcore";
    case KillKind::CoreMidSend: return "pavcore mid-send";
    }
    return "?";
}

Plan makePlan(Options const& options) {
    Random random(options.seed);
    Plan plan;
    drawContacts(options, random, plan);
    drawGroups(options, random, plan);
    drawTexts(options, random, plan);
    drawKills(options, random, plan);
    return plan;
}

}  // namespace pav::testing::sim
