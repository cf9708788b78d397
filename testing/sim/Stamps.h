// Where each text's time goes: the moments it passed on its way, each taken where it happened, and
// the stages between them with their spread over the run's texts.
#ifndef PAV_TESTING_SIM_STAMPS_H
#define PAV_TESTING_SIM_STAMPS_H

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace pav::testing::sim {

// In the order a text passes them; each in milliseconds since the epoch.
enum class Mark {
    Written,            // the simulator wrote the UI request
    Sent,               // its datagram reached the server (the socket's stamp)
    StoredAtSender,     // the sender's UI was told of it, its service having stored and sent it (the socket's stamp)
    Relayed,            // the server first wrote it to the receiver's zeld, or held it for the receiver
    Taken,              // the server wrote it to the receiver's zeld and it was taken (held until then)
    Received,           // the receiver's service read it (a group store's receive time)
    StoredAtReceiver,   // the receiver's UI was told of it, its service having stored it (the socket's stamp)
    Answered,           // the receiver's answer (taken) reached the server (the socket's stamp)
    ReportBack,         // the server wrote the delivery report to the sender
    DeliveredAtSender,  // the sender's UI was told it was Delivered (the socket's stamp)
    ReadBySimulator,    // the simulator's reader took the receiver's UI reply
};
constexpr std::size_t markCount = std::size_t(Mark::ReadBySimulator) + 1;

// A mark of the text as a whole (the sender's side), or of one receiver's copy.
bool isReceiverMark(Mark mark);

// The spread of one stage over the texts (or texts and receivers) that have both its marks.
struct Spread {
    std::size_t count = 0;
    double p50 = 0, p99 = 0, max = 0;
};

class Stamps {
public:
    // The first stamp of each mark counts: a text sent again keeps the time it first got there.
    void mark(std::string const& text, bool group, Mark mark, double ms);
    void mark(std::string const& text, bool group, unsigned receiver, Mark mark, double ms);

    struct Stage {
        char const* name;
        Mark from, to;
        // Part of the text's way (consecutive marks of its kind), rather than a side road or a sum.
        bool onTheWay;
    };
    // The rows of the report, in order.
    static std::vector<Stage> const& stages();
    // Whether a kind of text (direct or group) has this stage: on the way, its marks come one right
    // after the other among the marks that kind gets; else both are marks of that kind.
    static bool applies(Stage const& stage, bool group);
    Spread spread(Stage const& stage, bool group) const;
    // The stage on the way with the longest p99 for the kind; nullptr without any figure.
    Stage const* slowest(bool group) const;

private:
    using Times = std::array<double, markCount>;
    struct Text {
        bool group = false;
        Times own{};
        std::map<unsigned, Times> receivers;
    };
    std::vector<double> prv_samples(Stage const& stage, bool group) const;

    std::unordered_map<std::string, Text> m_texts;
};

}  // namespace pav::testing::sim

#endif
