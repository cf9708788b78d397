// The table a run prints: what became of the texts, where their time went, what each part of the
// run used (the simulator's own share among them), and what the phones came to.
#include "testing/sim/Figures.h"
#include "testing/sim/Profiler.h"
#include "testing/sim/ServerThread.h"
#include "testing/sim/Simulation.h"
#include "testing/sim/Store.h"
#include "testing/sim/UiReaders.h"

#include <iomanip>
#include <ostream>
#include <sstream>

namespace pav::testing::sim {

using phone::Service;

namespace {

std::string fixed(double value, int digits) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(digits) << value;
    return out.str();
}

std::string medianAndMost(std::vector<double> const& values, int digits) {
    return fixed(percentile(values, 0.5), digits) + " / " + fixed(percentile(values, 1), digits);
}

std::string percent(double share) { return fixed(share * 100, 0) + " %"; }

std::string sizeText(std::size_t bytes) {
    return bytes >= 1024 * 1024 ? fixed(double(bytes) / 1048576.0, 1) + " MB"
                                : fixed(double(bytes) / 1024.0, 0) + " KB";
}

template <typename Map>
std::size_t sumOf(Map const& counts) {
    std::size_t total = 0;
    for (auto const& [key, count] : counts) total += count;
    return total;
}

// Past these the simulator, not the phones, holds the texts up.
constexpr double busiestShare = 0.8;
constexpr double longestLagMs = 100;

}  // namespace

void Simulation::prv_report() {
    m_out << "pavsim: " << m_options.phones << " phones, " << m_options.messages << " messages, " << m_options.groups
          << " groups, " << m_options.kills << " kills, rate " << m_options.rate << "/s, seed " << m_options.seed
          << "; " << machineText() << "\n";
    prv_reportTexts();
    prv_reportStages();
    prv_reportLoad();
    prv_reportPhones();
    m_out << (prv_sound() ? "pavsim: every text accounted for" : "pavsim: FAILED") << "\n";
}

void Simulation::prv_reportTexts() {
    auto const row = [this](std::string const& name, std::string const& value) {
        m_out << std::left << std::setw(62) << name << value << "\n";
    };
    Outcome const& outcome = *m_outcome;
    row("texts sent (in their senders' stores)",
        std::to_string(m_tally.atSenders) + " of " + std::to_string(m_tally.texts));
    row("deliveries expected", std::to_string(m_tally.deliveries));
    row("delivered", std::to_string(m_tally.delivered));
    row("lost", std::to_string(m_tally.lost));
    row("doubled", std::to_string(m_tally.doubled));
    row("out of order", std::to_string(m_tally.outOfOrder));
    row("at the wrong phone, from the wrong sender or group", std::to_string(m_tally.misplaced));
    row("left not Delivered (senders' core stores)", std::to_string(sumOf(outcome.leftSending())) + " (" +
                                                         std::to_string(outcome.leftSending().size()) + " senders)");
    row("group messages left unsent (senders' groups stores)",
        std::to_string(sumOf(outcome.leftUnsent())) + " (" + std::to_string(outcome.leftUnsent().size()) + " senders)");
    row("key-exchange failures (cores' logs)", std::to_string(outcome.keyFailures()));
    row("contacts without a key (cores' stores)", std::to_string(sumOf(outcome.withoutKey())));
    row("contact pairs whose keys differ (both phones' stores)", std::to_string(outcome.keysDiffer().size()));
    row("stores that can't be read", std::to_string(outcome.unreadable().size()));
}

void Simulation::prv_reportStages() {
    auto const cell = [](Spread const& spread) {
        if (spread.count == 0) return std::string("no stamps");
        return fixed(spread.p50, 0) + " / " + fixed(spread.p99, 0) + " / " + fixed(spread.max, 0) + " (" +
               std::to_string(spread.count) + ")";
    };
    m_out << std::left << std::setw(62) << "where the texts' time goes, ms p50 / p99 / max (count)" << std::setw(34)
          << "direct texts"
          << "group texts\n";
    for (Stamps::Stage const& stage : Stamps::stages()) {
        m_out << "  " << std::setw(60) << stage.name;
        for (bool group : {false, true})
            m_out << std::setw(group ? 0 : 34)
                  << (Stamps::applies(stage, group) ? cell(m_stamps.spread(stage, group)) : "-");
        m_out << "\n";
    }
    std::string slowest;
    for (bool group : {false, true}) {
        Stamps::Stage const* stage = m_stamps.slowest(group);
        if (!stage) continue;
        slowest += std::string(slowest.empty() ? "" : "; ") + (group ? "group: " : "direct: ") + stage->name + ", " +
                   fixed(m_stamps.spread(*stage, group).p99, 0) + " ms at p99";
    }
    m_out << std::setw(62) << "slowest stage" << (slowest.empty() ? "none measured" : slowest) << "\n";
    if (m_groupChannelsUnmatched)
        m_out << std::setw(62) << "group channels whose datagrams did not match their texts" << m_groupChannelsUnmatched
              << " (no server stamps for their texts)\n";
}

void Simulation::prv_reportLoad() {
    auto const row = [this](std::string const& name, std::string const& value) {
        m_out << std::left << std::setw(62) << name << value << "\n";
    };
    double const texts = double(std::max<std::size_t>(m_tally.texts, 1));
    std::string perText, share, waited, slices;
    // A phone is its zeld and its services: their sum first.
    TaskTimes phones;
    double phonesWhole = 0;
    for (Part part : {Part::Zeld, Part::Core, Part::Groups}) {
        phones += m_window[std::size_t(part)];
        phonesWhole += m_wholeRun[std::size_t(part)];
    }
    perText =
        "phones " + fixed(phones.runSeconds * 1000 / texts, 2) + " (" + fixed(phonesWhole * 1000 / texts, 2) + ") = ";
    for (std::size_t p = 0; p < partCount; ++p) {
        std::string const name = partName(Part(p));
        TaskTimes window = m_window[p];
        if (Part(p) == Part::Server) window = m_server->load().window();
        if (Part(p) == Part::Simulator)
            for (ThreadLoad* thread : prv_simulatorThreads()) window += thread->window();
        perText += (p == 0                    ? ""
                    : Part(p) == Part::Server ? "; "
                                              : " + ") +
                   name + " " + fixed(window.runSeconds * 1000 / texts, 2) + " (" +
                   fixed(m_wholeRun[p] * 1000 / texts, 2) + ")";
        share += (p ? ", " : "") + name + " " + fixed(m_windowSeconds > 0 ? window.runSeconds / m_windowSeconds : 0, 2);
        waited += (p ? ", " : "") + name + " " + percent(waitedShare({}, window));
        slices += (p ? ", " : "") + name + " " + fixed(window.slices / texts, 1) + " (" +
                  fixed(window.slices > 0 ? window.runSeconds * 1e6 / window.slices : 0, 0) + " us)";
    }
    row("CPU s per 1,000 texts: the messaging (the whole run)", perText);
    row("cores used over the messaging (" + fixed(m_windowSeconds, 1) + " s)", share);
    row("waited for a CPU while ready, over the messaging", waited);
    row("put on a CPU per text (CPU each time), over the messaging", slices);
    row("machine at the end of the messaging", m_machineAtWindowEnd);
    // The simulator's own: each thread's share of a core and waits, its queues and its lags.
    std::vector<ThreadLoad*> threads = prv_simulatorThreads();
    threads.insert(threads.begin() + 1, &m_server->load());
    std::string loads, busiest;
    double most = 0, waitedMost = 0;
    for (ThreadLoad* thread : threads) {
        double const busy = thread->busy(m_windowSeconds);
        loads += (loads.empty() ? "" : ", ") + thread->name() + " " + percent(busy) + " / " + percent(thread->waited());
        waitedMost = std::max(waitedMost, thread->waited());
        if (busy > most) {
            most = busy;
            busiest = thread->name();
        }
    }
    row("simulator's threads: busy / waited for a CPU",
        "nice " + std::to_string(m_server->load().nice()) + (m_apart ? ", apart from the phones" : "") +
            (m_server->load().realTime() ? ", server and readers real-time" : "") + ": " + loads);
    row("simulator's queues, unread at most",
        "server connections " + sizeText(m_serverUnreadBytes) + ", UI connections " + sizeText(m_uiUnreadBytes));
    double const serverLag = percentile(m_serverLagsMs, 0.99), readerLag = percentile(m_readerLagsMs, 0.99);
    row("simulator's lag behind its sockets, ms p50 / p99",
        "server " + fixed(percentile(m_serverLagsMs, 0.5), 1) + " / " + fixed(serverLag, 1) + ", UI readers " +
            fixed(percentile(m_readerLagsMs, 0.5), 1) + " / " + fixed(readerLag, 1));
    std::string verdict = "yes";
    if (most >= busiestShare) verdict = "NO: its " + busiest + " thread was busy " + percent(most) + " of a core";
    if (serverLag >= longestLagMs || readerLag >= longestLagMs)
        verdict = std::string(verdict == "yes" ? "NO: " : verdict + "; ") + "it read its sockets up to " +
                  fixed(std::max(serverLag, readerLag), 0) + " ms late (p99), its threads waiting for a CPU up to " +
                  percent(waitedMost) + " of their ready time";
    row("simulator kept up with the phones", verdict);
    if (!m_profiler) return;
    std::vector<std::string> lines;
    row("hottest functions (perf, " + fixed(m_options.profileSeconds, 0) + " s of the messaging)",
        m_profiler->summary(lines));
    for (std::string const& line : lines) m_out << "  " << line << "\n";
}

void Simulation::prv_reportPhones() {
    auto const row = [this](std::string const& name, std::string const& value) {
        m_out << std::left << std::setw(62) << name << value << "\n";
    };
    std::vector<double> pss, coreGrowth, groupsGrowth, startup, restarts;
    for (auto& phone : m_phones) {
        PhoneFigures const& figures = m_figures[phone->index()];
        pss.push_back(double(figures.mostPssKb) / 1024.0);
        auto const bytesAtEnd = [](std::string const& path) {
            try {
                return Store(path, Store::Access::Read).bytes();
            } catch (Store::unreadable const&) {
                return std::uint64_t(0);
            }
        };
        if (figures.directTexts)
            coreGrowth.push_back(
                growthPerText(figures.coreBytes, bytesAtEnd(phone->phone().coreDatabase()), figures.directTexts));
        if (figures.groupTexts)
            groupsGrowth.push_back(
                growthPerText(figures.groupsBytes, bytesAtEnd(phone->phone().groupsDatabase()), figures.groupTexts));
        if (phone->setUp()) startup.push_back(phone->setUpSeconds());
        std::vector<double> const again = phone->restartSeconds();
        restarts.insert(restarts.end(), again.begin(), again.end());
    }
    row("PSS per phone MB median / max", medianAndMost(pss, 1));
    row("core store growth bytes per direct text median / max", medianAndMost(coreGrowth, 0));
    row("group store growth bytes per group text median / max", medianAndMost(groupsGrowth, 0));
    row("start-up to setup Success s median / max", medianAndMost(startup, 2));
    row("restart to ready s median / max", medianAndMost(restarts, 2));
    row("texts written again (service killed first)", std::to_string(m_rewritten));
    std::string kinds;
    for (KillKind kind : killKinds)
        kinds += (kinds.empty() ? "" : ", ") + std::string(killKindName(kind)) + " " +
                 std::to_string(m_killsByKind.count(kind) ? m_killsByKind.at(kind) : 0);
    row("kills (services that died of them)", kinds);
    std::string phases;
    for (auto const& [name, seconds] : m_phaseSeconds)
        phases += (phases.empty() ? "" : ", ") + name + " " + fixed(seconds, 1) + " s";
    m_out << "phases: " << phases << "\n";
    Outcome const& outcome = *m_outcome;
    auto const lines = [this](char const* what, std::vector<std::string> const& items) {
        for (std::size_t i = 0; i < items.size() && i < 20; ++i) m_out << what << ": " << items[i] << "\n";
    };
    lines("killed", m_kills);
    if (!m_planted.empty()) m_out << "planted: " << m_planted << "\n";
    lines("lost", m_ledger.lostDeliveries());
    lines("doubled", m_ledger.doubledDeliveries());
    lines("misplaced", m_ledger.misplacedTexts());
    lines("out of order", m_ledger.outOfOrderTexts());
    for (auto const& [sender, count] : outcome.leftSending())
        m_out << "left not Delivered: " << m_phones[sender]->phone().name() << " " << count << " texts\n";
    for (auto const& [sender, count] : outcome.leftUnsent())
        m_out << "left unsent: " << m_phones[sender]->phone().name() << " " << count << " group messages\n";
    for (auto const& [index, count] : outcome.withoutKey())
        m_out << "without a key: " << count << " contacts of " << m_phones[index]->phone().name() << "\n";
    lines("keys differ", outcome.keysDiffer());
    lines("unreadable", outcome.unreadable());
    lines("failure", m_failures);
}

}  // namespace pav::testing::sim
