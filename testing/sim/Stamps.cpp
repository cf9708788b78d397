#include "testing/sim/Stamps.h"

#include "testing/sim/Proc.h"

#include <algorithm>

namespace pav::testing::sim {

namespace {

// The marks each kind of text gets on its way, in order, and those it gets beside it. A service tells
// its UI of its own text once it sent it; a direct text's receipt is seen only once stored; a group
// text is told Delivered to no UI.
std::vector<Mark> const directMarks = {
    Mark::Written,          Mark::Sent,     Mark::Relayed,    Mark::Taken,
    Mark::StoredAtReceiver, Mark::Answered, Mark::ReportBack, Mark::DeliveredAtSender};
std::vector<Mark> const groupMarks = {Mark::Written,  Mark::Sent,      Mark::Relayed,
                                      Mark::Taken,    Mark::Received,  Mark::StoredAtReceiver,
                                      Mark::Answered, Mark::ReportBack};
std::vector<Mark> const besideMarks = {Mark::StoredAtSender, Mark::ReadBySimulator};

std::vector<Mark> const& marksOf(bool group) { return group ? groupMarks : directMarks; }

void keepFirst(double& slot, double ms) {
    if (ms > 0 && (slot == 0 || ms < slot)) slot = ms;
}

}  // namespace

bool isReceiverMark(Mark mark) {
    switch (mark) {
    case Mark::Relayed:
    case Mark::Taken:
    case Mark::Received:
    case Mark::StoredAtReceiver:
    case Mark::Answered:
    case Mark::ReadBySimulator: return true;
    default: return false;
    }
}

void Stamps::mark(std::string const& text, bool group, Mark mark, double ms) {
    Text& entry = m_texts[text];
    entry.group = group;
    keepFirst(entry.own[std::size_t(mark)], ms);
}

void Stamps::mark(std::string const& text, bool group, unsigned receiver, Mark mark, double ms) {
    Text& entry = m_texts[text];
    entry.group = group;
    keepFirst(entry.receivers[receiver][std::size_t(mark)], ms);
}

std::vector<Stamps::Stage> const& Stamps::stages() {
    static std::vector<Stage> const rows = {
        {"UI request written to sent (at the server)", Mark::Written, Mark::Sent, true},
        {"sent to relayed by the server", Mark::Sent, Mark::Relayed, true},
        {"relayed to taken (held while the receiver refused it)", Mark::Relayed, Mark::Taken, true},
        {"taken to received by the receiver's service", Mark::Taken, Mark::Received, true},
        {"received to stored at the receiver", Mark::Received, Mark::StoredAtReceiver, true},
        {"taken to stored at the receiver", Mark::Taken, Mark::StoredAtReceiver, true},
        {"stored at the receiver to answered (at the server)", Mark::StoredAtReceiver, Mark::Answered, true},
        {"answered to report back (by the server)", Mark::Answered, Mark::ReportBack, true},
        {"report back to Delivered at the sender", Mark::ReportBack, Mark::DeliveredAtSender, true},
        {"beside: written to stored and sent at the sender", Mark::Written, Mark::StoredAtSender, false},
        {"beside: stored at the receiver to read by the simulator", Mark::StoredAtReceiver, Mark::ReadBySimulator,
         false},
        {"whole: written to stored at the receiver", Mark::Written, Mark::StoredAtReceiver, false},
        {"whole: written to Delivered at the sender", Mark::Written, Mark::DeliveredAtSender, false},
    };
    return rows;
}

bool Stamps::applies(Stage const& stage, bool group) {
    std::vector<Mark> const& marks = marksOf(group);
    auto const from = std::find(marks.begin(), marks.end(), stage.from);
    auto const to = std::find(marks.begin(), marks.end(), stage.to);
    if (stage.onTheWay) return from != marks.end() && to != marks.end() && to == from + 1;
    auto const has = [&marks](Mark mark) {
        return std::count(marks.begin(), marks.end(), mark) + std::count(besideMarks.begin(), besideMarks.end(), mark) >
               0;
    };
    return has(stage.from) && has(stage.to);
}

std::vector<double> Stamps::prv_samples(Stage const& stage, bool group) const {
    std::vector<double> out;
    bool const fromReceiver = isReceiverMark(stage.from), toReceiver = isReceiverMark(stage.to);
    auto const at = [](Times const& times, Mark mark) { return times[std::size_t(mark)]; };
    for (auto const& [text, entry] : m_texts) {
        if (entry.group != group) continue;
        if (!fromReceiver && !toReceiver) {
            if (at(entry.own, stage.from) > 0 && at(entry.own, stage.to) > 0)
                out.push_back(at(entry.own, stage.to) - at(entry.own, stage.from));
            continue;
        }
        if (fromReceiver && !toReceiver) {
            // The sender hears once every receiver answered: from the last of them.
            double last = 0;
            bool all = !entry.receivers.empty();
            for (auto const& [receiver, times] : entry.receivers) {
                all = all && at(times, stage.from) > 0;
                last = std::max(last, at(times, stage.from));
            }
            if (all && at(entry.own, stage.to) > 0) out.push_back(at(entry.own, stage.to) - last);
            continue;
        }
        for (auto const& [receiver, times] : entry.receivers) {
            double const from = fromReceiver ? at(times, stage.from) : at(entry.own, stage.from);
            if (from > 0 && at(times, stage.to) > 0) out.push_back(at(times, stage.to) - from);
        }
    }
    return out;
}

Spread Stamps::spread(Stage const& stage, bool group) const {
    std::vector<double> const samples = prv_samples(stage, group);
    return Spread{samples.size(), percentile(samples, 0.5), percentile(samples, 0.99), percentile(samples, 1)};
}

Stamps::Stage const* Stamps::slowest(bool group) const {
    Stage const* found = nullptr;
    double longest = 0;
    for (Stage const& stage : stages()) {
        if (!stage.onTheWay || !applies(stage, group)) continue;
        Spread const figures = spread(stage, group);
        if (figures.count > 0 && (!found || figures.p99 > longest)) {
            found = &stage;
            longest = figures.p99;
        }
    }
    return found;
}

}  // namespace pav::testing::sim
