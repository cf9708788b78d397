// The account of a run: the texts sent, each with its sender, group and receivers, against what the
// stores hold at the end. A text names its channel and its place in it: "<channel>n<seq>", where a
// channel is one sender's texts to one receiver or to one group.
#ifndef PAV_TESTING_SIM_LEDGER_H
#define PAV_TESTING_SIM_LEDGER_H

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace pav::testing::sim {

struct Tally {
    std::size_t texts = 0;       // sent by the run
    std::size_t atSenders = 0;   // of them, held by their senders' own stores
    std::size_t deliveries = 0;  // a text once for each of its receivers
    std::size_t delivered = 0;   // stored at least once
    std::size_t lost = 0;        // never stored
    std::size_t doubled = 0;     // stored more than once
    std::size_t outOfOrder = 0;  // stored after a later text of its channel
    // Stored where it does not belong: at a phone that is no receiver of it, from another sender,
    // in another group or as a direct text of a group (or the other way round), or held by a phone
    // as its own that did not send it.
    std::size_t misplaced = 0;
    bool sound() const { return atSenders == texts && lost == 0 && doubled == 0 && outOfOrder == 0 && misplaced == 0; }
};

class Ledger {
public:
    // "s3r7n12": phone 3's twelfth text to phone 7; "g2s3n12": to group 2.
    static std::string text(std::string const& channel, unsigned seq);
    static std::string directChannel(unsigned from, unsigned to);
    static std::string groupChannel(unsigned group, unsigned from);

    // One text a store holds: the phone it came from and its group (-1: a direct text), as the store
    // says, and -1 for a phone or group the run does not know.
    struct Stored {
        std::string text;
        int from = -1;
        int group = -1;
    };

    // A text of the run; group is -1 for a direct text.
    void sent(std::string const& text, unsigned from, int group, std::vector<unsigned> const& receivers);
    // What one store of the receiver holds as received, in the order it stored them; texts of no run
    // are ignored.
    void stored(unsigned receiver, std::vector<Stored> const& texts);
    // What one store of the phone holds as sent by itself.
    void kept(unsigned phone, std::vector<Stored> const& texts);
    Tally tally() const;
    // For the report: "text to receiver" for each delivery counted lost, and "text at phone" for
    // each text counted misplaced.
    std::vector<std::string> lostDeliveries() const;
    // "s3r7n12 to 7 (2 times)" for each delivery stored more than once.
    std::vector<std::string> doubledDeliveries() const;
    std::vector<std::string> const& misplacedTexts() const { return m_misplaced; }
    // "text at receiver after seq N" for each text counted out of order.
    std::vector<std::string> const& outOfOrderTexts() const { return m_outOfOrder; }

private:
    struct Expected {
        unsigned from = 0;
        int group = -1;
        std::vector<unsigned> receivers;
        bool atSender = false;
    };
    bool prv_belongs(Expected const& expected, Stored const& stored) const;
    std::size_t prv_times(std::string const& text, unsigned receiver) const;

    std::unordered_map<std::string, Expected> m_sent;
    // receiver -> text -> times stored
    std::map<unsigned, std::unordered_map<std::string, std::size_t>> m_counts;
    std::vector<std::string> m_outOfOrder;
    std::vector<std::string> m_misplaced;
};

}  // namespace pav::testing::sim

#endif
