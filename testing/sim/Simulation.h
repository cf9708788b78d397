// A simulation run: many phones, the stand-in server between them, texts between random contacts
// and in random groups, services killed on the way; then every store is read and the run accounted
// for. The phones are driven only through what a UI or the network uses, and their stores are read
// once their services stopped.
//
// Three kinds of threads share the work so that none waits for another: the driver (this class:
// phases, texts, kills, figures), the server (ServerThread) and the UI readers (UiReaders). Each
// measures its own load, so that a simulator that fell behind says so rather than blaming the phones.
#ifndef PAV_TESTING_SIM_SIMULATION_H
#define PAV_TESTING_SIM_SIMULATION_H

#include "testing/sim/Ledger.h"
#include "testing/sim/Options.h"
#include "testing/sim/Outcome.h"
#include "testing/sim/Plan.h"
#include "testing/sim/Proc.h"
#include "testing/sim/SimPhone.h"
#include "testing/sim/Stamps.h"
#include "testing/sim/ThreadLoad.h"

#include <array>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pav::testing::sim {

class Profiler;
class ServerThread;
class UiReaders;

class Simulation {
public:
    // Progress lines go to `progress` when it is given (a terminal).
    Simulation(Options options, std::ostream& out, std::ostream* progress);
    ~Simulation();

    // The exit status: 0 when every text arrived once, in order and where it was sent, every
    // sender holds its texts (its direct ones Delivered, its group ones sent), every pair of contacts
    // holds one key, every store could be read and every service stopped cleanly; 1 otherwise, 2
    // when the run could not start.
    int run();

private:
    struct Pending {
        unsigned from;
        phone::Service service;
        std::string text;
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
    // The run's parts whose CPU is counted.
    enum class Part { Zeld, Core, Groups, Server, Simulator };
    static constexpr std::size_t partCount = std::size_t(Part::Simulator) + 1;
    static char const* partName(Part part);
    // What one phone's stores and processes came to.
    struct PhoneFigures {
        std::uint64_t mostPssKb = 0;
        std::uint64_t coreBytes = 0;  // at the start of the messaging
        std::uint64_t groupsBytes = 0;
        std::size_t directTexts = 0;  // sent or received
        std::size_t groupTexts = 0;
    };
    struct Written {
        Pending message;
        int run;  // of the sender's service when written
        std::uint64_t order;
    };

    // Simulation.cpp: the phases.
    std::vector<Phase> prv_phases();
    void prv_runPhases(std::vector<Phase>& phases, double seconds);
    std::string prv_waitingFor(Phase const& phase);
    // The PINs of the phones attached to the server.
    std::set<std::string> prv_attached();
    // The simulator leaves its phones' scheduling group (see pavsim.cpp).
    void prv_apart();
    void prv_makeContacts();
    bool prv_contactsKnown();
    bool prv_keysExchanged();
    void prv_makeGroups();
    bool prv_groupsFormed();
    // SimulationMessaging.cpp: texts and kills.
    void prv_beginMessaging();
    void prv_sendDue();
    bool prv_send(Pending const& message, bool again = false);
    // Writes again the texts a service lost before it took them: it was killed, started again
    // and, listed anew, still does not show them.
    void prv_rewriteUntaken();
    void prv_forgetUntaken(std::string const& text);
    void prv_kill(Plan::Kill const& kill);
    void prv_killAndStart(SimPhone& phone, phone::Service service, KillKind kind);
    void prv_takeNews();
    void prv_sample();
    bool prv_allArrived() const;
    bool prv_allReported() const { return m_awaitingReport.empty(); }
    void prv_progress(std::string const& phase);
    // SimulationLoad.cpp: the CPU of the run's parts, the sampling profile.
    void prv_windowStart();
    void prv_windowEnd();
    // Counts a process about to end inside the window.
    void prv_windowCloses(Part part, pid_t pid);
    void prv_profile();
    std::vector<ThreadLoad*> prv_simulatorThreads();
    // SimulationAccount.cpp: the end.
    void prv_stopAll();
    void prv_account();
    void prv_stampsOfPhones();
    void prv_stampsOfServer();
    bool prv_sound() const;
    // SimulationReport.cpp.
    void prv_report();
    void prv_reportTexts();
    void prv_reportStages();
    void prv_reportLoad();
    void prv_reportPhones();

    Options m_options;
    Plan m_plan;
    std::ostream& m_out;
    std::ostream* m_progress;
    std::unordered_map<std::string, std::size_t> m_textIndex;  // the plan's texts by their text
    std::unique_ptr<ServerThread> m_server;
    std::vector<std::unique_ptr<SimPhone>> m_phones;
    std::unique_ptr<UiReaders> m_readers;
    ThreadLoad m_driverLoad;
    bool m_apart = false;
    std::vector<std::size_t> m_nextInvitee;              // per group
    std::map<unsigned, std::vector<Pending>> m_waiting;  // per sender whose service is down
    Stamps m_stamps;
    std::uint64_t m_writes = 0;
    std::unordered_map<std::string, Written> m_untaken;  // written, not yet shown as stored
    // Per sender's service: how many texts each of its runs was given and has not shown yet.
    std::map<std::pair<unsigned, phone::Service>, std::map<int, std::size_t>> m_untakenRuns;
    std::set<std::string> m_killAfterWrite;  // texts whose sender's core dies once it has them
    std::size_t m_rewritten = 0;
    std::size_t m_nextKill = 0;
    std::vector<std::string> m_kills;
    std::map<KillKind, std::size_t> m_killsByKind;  // that killed their service
    std::vector<std::pair<std::string, double>> m_phaseSeconds;
    std::set<std::pair<std::size_t, unsigned>> m_arrived;  // (text, receiver)
    std::size_t m_expectedArrivals = 0;
    std::unordered_set<std::string> m_awaitingReport;  // direct texts not yet shown Delivered
    std::size_t m_sent = 0;
    Clock::time_point m_messagingStart;
    double m_messagingSeconds = 0;
    Clock::time_point m_settleStart;
    std::map<unsigned, PhoneFigures> m_figures;
    std::size_t m_sampled = 0;  // the next phone whose memory is sampled
    double m_sampleCredit = 1;  // phones due for it
    Clock::time_point m_lastSample;
    Clock::time_point m_lastProgress;
    Clock::time_point m_lastKeyCheck;
    std::vector<std::string> m_failures;
    // The CPU of the parts: over the messaging window (from its start to the delivery reports)
    // and over the whole run, each process to its end.
    bool m_windowOpen = false;
    Clock::time_point m_windowStart;
    double m_windowSeconds = 0;
    std::array<TaskTimes, partCount> m_window{};
    std::array<double, partCount> m_wholeRun{};
    std::string m_machineAtWindowEnd;
    std::unique_ptr<Profiler> m_profiler;
    // The end: the stores' account.
    std::unique_ptr<Outcome> m_outcome;
    Ledger m_ledger;
    Tally m_tally;
    std::string m_planted;
    std::size_t m_groupChannelsUnmatched = 0;
    std::vector<double> m_serverLagsMs, m_readerLagsMs;
    std::size_t m_serverUnreadBytes = 0, m_uiUnreadBytes = 0;
};

}  // namespace pav::testing::sim

#endif
