#include "testing/sim/Ledger.h"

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

void Ledger::sent(std::string const& text, std::vector<unsigned> const& receivers) {
    m_sent[text].receivers = receivers;
}

void Ledger::stored(unsigned receiver, std::vector<std::string> const& texts) {
    std::map<std::string, unsigned long> last;
    for (std::string const& text : texts) {
        auto const found = m_sent.find(text);
        if (found == m_sent.end()) continue;
        bool isReceiver = false;
        for (unsigned r : found->second.receivers) isReceiver = isReceiver || r == receiver;
        if (!isReceiver) continue;
        if (++m_counts[receiver][text] > 1) continue;
        std::string channel;
        unsigned long seq = 0;
        if (!split(text, channel, seq)) continue;
        auto const previous = last.find(channel);
        if (previous != last.end() && seq < previous->second)
            ++m_outOfOrder;
        else
            last[channel] = seq;
    }
}

Tally Ledger::tally() const {
    Tally out;
    out.texts = m_sent.size();
    out.outOfOrder = m_outOfOrder;
    for (auto const& [text, expected] : m_sent) {
        for (unsigned receiver : expected.receivers) {
            ++out.deliveries;
            std::size_t times = 0;
            auto const counts = m_counts.find(receiver);
            if (counts != m_counts.end()) {
                auto const found = counts->second.find(text);
                if (found != counts->second.end()) times = found->second;
            }
            if (times == 0) ++out.lost;
            if (times > 0) ++out.delivered;
            if (times > 1) ++out.doubled;
        }
    }
    return out;
}

std::vector<std::string> Ledger::lostDeliveries() const {
    std::vector<std::string> out;
    for (auto const& [text, expected] : m_sent)
        for (unsigned receiver : expected.receivers) {
            auto const counts = m_counts.find(receiver);
            if (counts == m_counts.end() || !counts->second.count(text))
                out.push_back(text + " to " + std::to_string(receiver));
        }
    return out;
}

}  // namespace pav::testing::sim
