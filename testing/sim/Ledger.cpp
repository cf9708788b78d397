#include "testing/sim/Ledger.h"

#include <algorithm>
#include <cstdlib>

namespace pav::testing::sim {

namespace {

// The channel and place of a text; false when it is no text of a run.
bool split(std::string const& text, std::string& channel, unsigned long& seq) {
    auto const at = text.rfind('n');
    if (at == std::string::npos || at == 0 || at + 1 >= text.size() ||
        text.find_first_not_of("0123456789", at + 1) != std::string::npos)
        return false;
    channel = text.substr(0, at);
    seq = std::strtoul(text.c_str() + at + 1, nullptr, 10);
    return true;
}

}  // namespace

std::string Ledger::text(std::string const& channel, unsigned seq) { return channel + "n" + std::to_string(seq); }

std::string Ledger::directChannel(unsigned from, unsigned to) {
    return "s" + std::to_string(from) + "r" + std::to_string(to);
}

std::string Ledger::groupChannel(unsigned group, unsigned from) {
    return "g" + std::to_string(group) + "s" + std::to_string(from);
}

void Ledger::sent(std::string const& text, unsigned from, int group, std::vector<unsigned> const& receivers) {
    m_sent[text] = Expected{from, group, receivers, false};
}

bool Ledger::prv_belongs(Expected const& expected, Stored const& stored) const {
    return stored.from == int(expected.from) && stored.group == expected.group;
}

void Ledger::stored(unsigned receiver, std::vector<Stored> const& texts) {
    std::map<std::string, unsigned long> last;
    for (Stored const& stored : texts) {
        auto const found = m_sent.find(stored.text);
        if (found == m_sent.end()) continue;
        Expected const& expected = found->second;
        bool const isReceiver =
            std::find(expected.receivers.begin(), expected.receivers.end(), receiver) != expected.receivers.end();
        if (!isReceiver || !prv_belongs(expected, stored)) {
            m_misplaced.push_back(stored.text + " at " + std::to_string(receiver) + " from " +
                                  std::to_string(stored.from));
            continue;
        }
        if (++m_counts[receiver][stored.text] > 1) continue;
        std::string channel;
        unsigned long seq = 0;
        if (!split(stored.text, channel, seq)) continue;
        auto const previous = last.find(channel);
        if (previous != last.end() && seq < previous->second)
            m_outOfOrder.push_back(stored.text + " at " + std::to_string(receiver) + " after n" +
                                   std::to_string(previous->second));
        else
            last[channel] = seq;
    }
}

void Ledger::kept(unsigned phone, std::vector<Stored> const& texts) {
    for (Stored const& stored : texts) {
        auto const found = m_sent.find(stored.text);
        if (found == m_sent.end()) continue;
        Expected& expected = found->second;
        if (expected.from != phone || !prv_belongs(expected, stored)) {
            m_misplaced.push_back(stored.text + " kept by " + std::to_string(phone) + " as its own");
            continue;
        }
        expected.atSender = true;
    }
}

Tally Ledger::tally() const {
    Tally out;
    out.texts = m_sent.size();
    out.outOfOrder = m_outOfOrder.size();
    out.misplaced = m_misplaced.size();
    for (auto const& [text, expected] : m_sent) {
        out.atSenders += expected.atSender;
        for (unsigned receiver : expected.receivers) {
            ++out.deliveries;
            std::size_t const times = prv_times(text, receiver);
            if (times == 0) ++out.lost;
            if (times > 0) ++out.delivered;
            if (times > 1) ++out.doubled;
        }
    }
    return out;
}

std::size_t Ledger::prv_times(std::string const& text, unsigned receiver) const {
    auto const counts = m_counts.find(receiver);
    if (counts == m_counts.end()) return 0;
    auto const found = counts->second.find(text);
    return found == counts->second.end() ? 0 : found->second;
}

std::vector<std::string> Ledger::lostDeliveries() const {
    std::vector<std::string> out;
    for (auto const& [text, expected] : m_sent)
        for (unsigned receiver : expected.receivers)
            if (prv_times(text, receiver) == 0) out.push_back(text + " to " + std::to_string(receiver));
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> Ledger::doubledDeliveries() const {
    std::vector<std::string> out;
    for (auto const& [text, expected] : m_sent)
        for (unsigned receiver : expected.receivers)
            if (std::size_t const times = prv_times(text, receiver); times > 1)
                out.push_back(text + " to " + std::to_string(receiver) + " (" + std::to_string(times) + " times)");
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace pav::testing::sim
