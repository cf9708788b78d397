// A simulation run: many phones, the stand-in server between them, texts between random contacts
// and in random groups, services killed on the way; then every store is read and the run accounted
// for. The phones are driven only through what a UI or the network uses, and their stores are read
// once their services stopped.
#ifndef PAV_TESTING_SIM_SIMULATION_H
#define PAV_TESTING_SIM_SIMULATION_H

#include "testing/sim/Ledger.h"
#include "testing/sim/Options.h"
#include "testing/sim/Plan.h"
#include "testing/sim/SimPhone.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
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

    // The exit status: 0 when every text arrived once and in order, every sender holds its direct
    // texts as Delivered, no key exchange failed and every service stopped cleanly; 1 otherwise,
    // 2 when the run could not start.
    int run();

private:
    struct Pending {
        unsigned from;
        phone::Service service;
        std::string text;
        std::vector<unsigned> receivers;
        std::string group;  // empty for a direct text
        unsigned to = 0;
    };
    // A phase of the run: its step runs every turn until it says the phase is done; when it
    // never is, the failure names the phones it waited for (missing: what one of them lacks, or "").
    struct Phase {
        std::string name;
        std::function<bool()> step;
        std::function<std::string(SimPhone&)> missing = {};
    };
    // What one phone's stores and services came to.
    struct PhoneFigures {
        double cpuSeconds = 0;  // of every run, killed ones too
        std::uint64_t mostPssKb = 0;
        std::uint64_t coreBytes = 0;  // at the start of the messaging
        std::uint64_t groupsBytes = 0;
        std::size_t directTexts = 0;  // sent or received
        std::size_t groupTexts = 0;
    };
    void prv_runPhases(std::vector<Phase>& phases, double seconds);
    std::string prv_waitingFor(Phase const& phase);
    void prv_makeContacts();
    bool prv_contactsKnown();
    bool prv_keysExchanged();
    void prv_makeGroups();
    bool prv_groupsFormed();
    void prv_beginMessaging();
    void prv_sendDue();
    bool prv_send(Pending const& message, bool again = false);
    // Writes again the texts a service lost before it took them: it was killed, started again
    // and, listed anew, still does not show them.
    void prv_rewriteUntaken();
    void prv_kill(Plan::Kill const& kill);
    void prv_pollPhones();
    void prv_sample();
    bool prv_allArrived() const;
    // Every direct text's sender was told it was delivered.
    bool prv_allReported();
    void prv_stopAll();
    void prv_account();
    void prv_accountSenders(SimPhone& phone);
    void prv_accountTimes(SimPhone& phone);
    void prv_report();
    bool prv_sound() const;
    void prv_progress(std::string const& phase);

    Options m_options;
    Plan m_plan;
    std::ostream& m_out;
    std::ostream* m_progress;
    std::unique_ptr<orv::io::AsyncLoop> m_loop;
    std::unique_ptr<phone::Server> m_server;
    std::vector<std::unique_ptr<SimPhone>> m_phones;
    std::vector<std::size_t> m_nextInvitee;              // per group
    std::map<unsigned, std::vector<Pending>> m_waiting;  // per sender whose service is down
    Ledger m_ledger;
    std::map<std::string, double> m_sentAtMs;  // the epoch's milliseconds when first written
    struct Written {
        Pending message;
        int run;  // of the sender's service when written
        std::uint64_t order;
    };
    std::uint64_t m_writes = 0;
    std::map<std::string, Written> m_untaken;  // written, not yet shown as sent
    std::set<std::string> m_killAfterWrite;    // texts whose sender's core dies once it has them
    std::size_t m_rewritten = 0;
    std::size_t m_nextKill = 0;
    std::vector<std::string> m_kills;
    std::map<KillKind, std::size_t> m_killsByKind;
    std::vector<std::pair<std::string, double>> m_phaseSeconds;
    std::map<std::string, std::vector<unsigned>> m_receivers;
    std::set<std::pair<std::string, unsigned>> m_arrived;
    // Direct texts whose sender was not told yet they were delivered: (sender, text).
    std::vector<std::pair<unsigned, std::string>> m_awaitingReport;
    std::size_t m_sent = 0;
    Clock::time_point m_messagingStart;
    double m_messagingSeconds = 0;
    double m_loopCpuAtStart = 0;
    double m_loopBusy = 0;  // share of a core pavsim's loop used while texts were sent
    Clock::time_point m_settleStart;
    std::map<unsigned, PhoneFigures> m_figures;
    std::size_t m_sampled = 0;  // the next phone whose memory is sampled
    Clock::time_point m_lastProgress;
    Clock::time_point m_lastReportCheck;
    Clock::time_point m_lastKeyCheck;
    std::vector<std::string> m_failures;
    // Per sender, its direct texts its own store does not hold as Delivered at the end.
    std::map<unsigned, std::size_t> m_leftSending;
    std::size_t m_keyFailures = 0;                         // lines of the cores' logs
    std::map<unsigned, std::size_t> m_contactsWithoutKey;  // rows of the cores' stores, per phone
    std::vector<double> m_directMs;                        // sent to stored at the receiver
    std::vector<double> m_groupMs;
    std::vector<double> m_groupSenderMs;  // sent to stored at the sender
    std::vector<double> m_groupOnwardMs;  // stored at the sender to stored at the receiver
    Tally m_tally;
};

}  // namespace pav::testing::sim

#endif
