// The account of a run: the texts sent, each with its receivers, against what the receivers'
// stores hold at the end. A text names its channel and its place in it: "<channel>n<seq>", where a
// channel is one sender's texts to one receiver or to one group.
#ifndef PAV_TESTING_SIM_LEDGER_H
#define PAV_TESTING_SIM_LEDGER_H

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace pav::testing::sim {

struct Tally {
    std::size_t texts = 0;       // sent
    std::size_t deliveries = 0;  // a text once for each of its receivers
    std::size_t delivered = 0;   // stored at least once
    std::size_t lost = 0;        // never stored
    std::size_t doubled = 0;     // stored more than once
    std::size_t outOfOrder = 0;  // stored after a later text of its channel
    bool sound() const { return lost == 0 && doubled == 0 && outOfOrder == 0; }
};

class Ledger {
public:
    // "s3r7n12": phone 3's twelfth text to phone 7; "g2s3n12": to group 2.
    static std::string text(std::string const& channel, unsigned seq);
    static std::string directChannel(unsigned from, unsigned to);
    static std::string groupChannel(unsigned group, unsigned from);

    void sent(std::string const& text, std::vector<unsigned> const& receivers);
    // What one store of the receiver holds, in its order; texts that are no text of the run are
    // ignored.
    void stored(unsigned receiver, std::vector<std::string> const& texts);
    Tally tally() const;
    // The deliveries the tally counts as lost, "text to receiver", for the report.
    std::vector<std::string> lostDeliveries() const;

private:
    struct Expected {
        std::vector<unsigned> receivers;
    };
    std::map<std::string, Expected> m_sent;
    // receiver -> text -> times stored
    std::map<unsigned, std::map<std::string, std::size_t>> m_counts;
    std::size_t m_outOfOrder = 0;
};

}  // namespace pav::testing::sim

#endif
