// A simulation run: many phones, the stand-in server between them, texts between random contacts
// and in random groups, services killed on the way; then every store is read and the run accounted
// for. The phones are driven only through what a UI or the network uses, and their stores are read
// once their services stopped.
#ifndef PAV_TESTING_SIM_SIMULATION_H
#define PAV_TESTING_SIM_SIMULATION_H

#include "testing/sim/Ledger.h"
#include "testing/sim/Options.h"
#include "testing/sim/SimPhone.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace orv::io {
class AsyncLoop;
}
namespace pav::testing::phone {
class Server;
}

namespace pav::testing::sim {

class Simulation {
public:
    // Progress lines go to `progress` when it is given (a terminal).
    Simulation(Options options, std::ostream& out, std::ostream* progress);
    ~Simulation();

    // The exit status: 0 when every text arrived once and in order and every service stopped
    // cleanly, 1 otherwise, 2 when the run could not start.
    int run();

private:
    struct Group {
        std::string name;
        std::vector<unsigned> members;  // the first made it
        unsigned next = 1;
    };
    struct Pending {
        unsigned from;
        phone::Service service;
        std::string text;
        std::vector<unsigned> receivers;
        std::string group;  // empty for a direct text
        unsigned to = 0;
    };
    // A phase of the run: its step runs every turn until it says the phase is done.
    // A phase of the run: its step runs every turn until it says the phase is done; when it
    // never is, the failure names the phones it waited for (missing: what one of them lacks, or "").
    struct Phase {
        std::string name;
        std::function<bool()> step;
        std::function<std::string(SimPhone&)> missing = {};
    };
    void prv_runPhases(std::vector<Phase>& phases, double seconds);
    std::string prv_waitingFor(Phase const& phase);
    void prv_makeContacts();
    bool prv_contactsKnown();
    void prv_makeGroups();
    bool prv_groupsFormed();
    void prv_sendDue();
    bool prv_send(Pending const& message, bool again = false);
    // Writes again the texts a service lost before it took them: it was killed, started again
    // and, listed anew, still does not show them.
    void prv_rewriteUntaken();
    void prv_killDue();
    void prv_pollPhones();
    void prv_sample();
    bool prv_allArrived() const;
    void prv_stopAll();
    void prv_account();
    void prv_report();
    void prv_progress(std::string const& phase);

    Options m_options;
    std::ostream& m_out;
    std::ostream* m_progress;
    std::mt19937_64 m_random;
    std::unique_ptr<orv::io::AsyncLoop> m_loop;
    std::unique_ptr<phone::Server> m_server;
    std::vector<std::unique_ptr<SimPhone>> m_phones;
    std::vector<std::pair<unsigned, unsigned>> m_contacts;  // both directions listed
    std::vector<Group> m_groups;
    std::map<std::string, unsigned> m_nextSeq;           // per channel
    std::map<unsigned, std::vector<Pending>> m_waiting;  // per sender whose service is down
    Ledger m_ledger;
    std::map<std::string, Clock::time_point> m_sentAt;
    struct Written {
        Pending message;
        int run;  // of the sender's service when written
        std::uint64_t order;
    };
    std::uint64_t m_writes = 0;
    std::map<std::string, Written> m_untaken;  // written, not yet shown as sent
    std::size_t m_rewritten = 0;
    std::vector<std::string> m_kills;
    std::vector<std::pair<std::string, double>> m_phaseSeconds;
    std::map<std::string, std::vector<unsigned>> m_receivers;
    std::map<std::pair<std::string, unsigned>, double> m_arrivedMs;
    std::size_t m_sent = 0;
    Clock::time_point m_messagingStart;
    std::vector<double> m_killAt;  // seconds into the messaging
    std::size_t m_killsDone = 0;
    std::map<unsigned, std::uint64_t> m_maxRssKb;
    std::map<unsigned, std::size_t> m_handled;  // texts each phone sent or received
    Clock::time_point m_lastSample;
    Clock::time_point m_lastProgress;
    std::vector<std::string> m_failures;
    std::vector<double> m_cpuPer1000;
    std::vector<double> m_bytesPerMessage;
    Tally m_tally;
};

}  // namespace pav::testing::sim

#endif
