// The end of a run: every store read once its services stopped, and the table of figures.
#include "testing/phone/Phone.h"
#include "testing/sim/Figures.h"
#include "testing/sim/Proc.h"
#include "testing/sim/Simulation.h"

#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>

namespace pav::testing::sim {

using phone::Service;

namespace {

// The rows the sqlite3 shell printed, each split at its last "|" into text and number.
std::vector<std::pair<std::string, double>> textsAndTimes(std::string const& printed) {
    std::vector<std::pair<std::string, double>> rows;
    std::istringstream in(printed);
    for (std::string line; std::getline(in, line);) {
        auto const bar = line.rfind('|');
        if (bar == std::string::npos) continue;
        rows.emplace_back(line.substr(0, bar), std::strtod(line.c_str() + bar + 1, nullptr));
    }
    return rows;
}

std::size_t occurrences(std::string const& text, std::string const& piece) {
    std::size_t count = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
    return count;
}

std::string fixed(double value, int digits) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(digits) << value;
    return out.str();
}

std::string spread(std::vector<double> const& values, int digits, bool withMax = true) {
    std::string text = fixed(percentile(values, 0.5), digits) + " / " + fixed(percentile(values, 0.99), digits);
    return withMax ? text + " / " + fixed(percentile(values, 1), digits) : text;
}

std::string medianAndMost(std::vector<double> const& values, int digits) {
    return fixed(percentile(values, 0.5), digits) + " / " + fixed(percentile(values, 1), digits);
}

}  // namespace

void Simulation::prv_account() {
    // A group text's time in its sender's store, then in each receiver's.
    std::map<std::string, double> groupAtSender;
    std::vector<std::pair<std::string, double>> groupAtReceivers;
    for (auto& phone : m_phones) {
        auto const inbound = textsAndTimes(
            phone::Phone::query(phone->phone().coreDatabase(),
                                "select Content, Timestamp from TextMessages where IsInbound = 1 order by Ordinal;"));
        std::vector<std::string> texts;
        for (auto const& [text, stored] : inbound) {
            texts.push_back(text);
            auto const sent = m_sentAtMs.find(text);
            // The core's store keeps whole seconds: the seconds begun since the one it was sent in.
            if (sent != m_sentAtMs.end()) m_directMs.push_back((stored - std::floor(sent->second / 1000)) * 1000);
        }
        m_ledger.stored(phone->index(), texts);
        prv_accountSenders(*phone);
        // A groups service that never ran left no tables to read.
        if (!phone->runsGroups() || phone->starts(Service::Groups) == 0) continue;
        std::string const pin = phone->pin();
        auto const statement = [&pin](std::string const& time, std::string const& author) {
            return "select substr(cast(Value as text), 2), " + time +
                   " from TUQRecords join TUQTableIndex using (GroupId, TableId) where Name like 'IM:%' and "
                   "PinAuthor " +
                   author + " '" + pin + "' order by Time, Key;";
        };
        texts.clear();
        for (auto const& [text, received] :
             textsAndTimes(phone::Phone::query(phone->phone().groupsDatabase(), statement("TimeReceived", "!=")))) {
            texts.push_back(text);
            groupAtReceivers.emplace_back(text, received);
        }
        m_ledger.stored(phone->index(), texts);
        for (auto const& [text, stored] :
             textsAndTimes(phone::Phone::query(phone->phone().groupsDatabase(), statement("Time", "="))))
            groupAtSender.emplace(text, stored);
    }
    for (auto const& [text, received] : groupAtReceivers) {
        auto const sent = m_sentAtMs.find(text);
        if (sent == m_sentAtMs.end()) continue;
        m_groupMs.push_back(received - sent->second);
        auto const atSender = groupAtSender.find(text);
        if (atSender == groupAtSender.end()) continue;
        m_groupSenderMs.push_back(atSender->second - sent->second);
        m_groupOnwardMs.push_back(received - atSender->second);
    }
    m_tally = m_ledger.tally();
}

void Simulation::prv_accountSenders(SimPhone& phone) {
    std::istringstream own(phone::Phone::query(phone.phone().coreDatabase(),
                                               "select Content from TextMessages where IsInbound = 0 and "
                                               "State not in (4, 5);"));
    for (std::string text; std::getline(own, text);)
        if (m_sentAtMs.count(text)) ++m_leftSending[phone.index()];
    std::string const log = phone.phone().log(Service::Core);
    for (char const* failure : {"Failed to encrypt the encryption key", "Unable to process ContactKeyExchange"})
        m_keyFailures += occurrences(log, failure);
    if (std::size_t const without = contactsWithoutKey(phone.phone().coreDatabase()))
        m_contactsWithoutKey[phone.index()] = without;
}

bool Simulation::prv_sound() const {
    return m_failures.empty() && m_tally.sound() && m_leftSending.empty() && m_keyFailures == 0 &&
           m_contactsWithoutKey.empty();
}

void Simulation::prv_report() {
    std::vector<double> pss, cpu, coreGrowth, groupsGrowth, startup, restarts;
    double cpuTotal = 0;
    for (auto& phone : m_phones) {
        PhoneFigures const& figures = m_figures[phone->index()];
        pss.push_back(double(figures.mostPssKb) / 1024.0);
        cpuTotal += figures.cpuSeconds;
        if (std::size_t const texts = figures.directTexts + figures.groupTexts)
            cpu.push_back(figures.cpuSeconds * 1000.0 / double(texts));
        if (figures.directTexts)
            coreGrowth.push_back(
                growthPerText(figures.coreBytes, storeBytes(phone->phone().coreDatabase()), figures.directTexts));
        if (figures.groupTexts)
            groupsGrowth.push_back(
                growthPerText(figures.groupsBytes, storeBytes(phone->phone().groupsDatabase()), figures.groupTexts));
        if (phone->setUp()) startup.push_back(phone->setUpSeconds());
        restarts.insert(restarts.end(), phone->restartSeconds().begin(), phone->restartSeconds().end());
    }
    std::size_t leftSending = 0, withoutKey = 0;
    for (auto const& [sender, count] : m_leftSending) leftSending += count;
    for (auto const& [index, count] : m_contactsWithoutKey) withoutKey += count;
    auto const row = [this](std::string const& name, std::string const& value) {
        m_out << std::left << std::setw(62) << name << value << "\n";
    };
    m_out << "pavsim: " << m_options.phones << " phones, " << m_options.messages << " messages, " << m_options.groups
          << " groups, " << m_options.kills << " kills, rate " << m_options.rate << "/s, seed " << m_options.seed
          << "; " << machineText() << "\n";
    row("texts sent", std::to_string(m_tally.texts));
    row("deliveries expected", std::to_string(m_tally.deliveries));
    row("delivered", std::to_string(m_tally.delivered));
    row("lost", std::to_string(m_tally.lost));
    row("doubled", std::to_string(m_tally.doubled));
    row("out of order", std::to_string(m_tally.outOfOrder));
    row("left Sending (not Delivered in the sender's store)",
        std::to_string(leftSending) + " (" + std::to_string(m_leftSending.size()) + " senders)");
    row("key-exchange failures (cores' logs)", std::to_string(m_keyFailures));
    row("contacts without a key (cores' stores)", std::to_string(withoutKey));
    row("group delivery ms p50 / p99 / max (group stores)", spread(m_groupMs, 0));
    std::vector<double> directSeconds;
    for (double ms : m_directMs) directSeconds.push_back(ms / 1000);
    row("direct delivery s p50 / p99 / max (cores' stores, whole s)", spread(directSeconds, 0));
    row("group text to sender's store ms p50 / p99", spread(m_groupSenderMs, 0, false));
    row("group text sender's to receiver's store ms p50 / p99", spread(m_groupOnwardMs, 0, false));
    row("server loop busy while sending (share of a core)", fixed(m_loopBusy * 100, 0) + " %");
    row("slowest component",
        slowestComponent({m_loopBusy, percentile(m_groupSenderMs, 0.99), percentile(m_groupOnwardMs, 0.99)}));
    row("PSS per phone MB median / max", medianAndMost(pss, 1));
    row("CPU s per 1,000 texts, all runs: per phone median / max", medianAndMost(cpu, 2));
    row("CPU s per 1,000 texts, all runs: whole run",
        fixed(m_tally.texts ? cpuTotal * 1000.0 / double(m_tally.texts) : 0, 2));
    row("core store growth bytes per direct text median / max", medianAndMost(coreGrowth, 0));
    row("group store growth bytes per group text median / max", medianAndMost(groupsGrowth, 0));
    row("start-up to setup Success s median / max", medianAndMost(startup, 2));
    row("restart to ready s median / max", medianAndMost(restarts, 2));
    row("texts written again (service killed first)", std::to_string(m_rewritten));
    std::string kinds;
    for (KillKind kind : killKinds)
        kinds += (kinds.empty() ? "" : ", ") + std::string(killKindName(kind)) + " " +
                 std::to_string(m_killsByKind.count(kind) ? m_killsByKind.at(kind) : 0);
    row("kills", kinds);
    std::string phases;
    for (auto const& [name, seconds] : m_phaseSeconds)
        phases += (phases.empty() ? "" : ", ") + name + " " + fixed(seconds, 1) + " s";
    m_out << "phases: " << phases << "\n";
    for (std::string const& kill : m_kills) m_out << "killed: " << kill << "\n";
    std::vector<std::string> const lost = m_ledger.lostDeliveries();
    for (std::size_t i = 0; i < lost.size() && i < 20; ++i) m_out << "lost: " << lost[i] << "\n";
    for (auto const& [sender, count] : m_leftSending)
        m_out << "left Sending: " << m_phones[sender]->phone().name() << " " << count << " texts\n";
    for (auto const& [index, count] : m_contactsWithoutKey)
        m_out << "without a key: " << count << " contacts of " << m_phones[index]->phone().name() << "\n";
    for (std::string const& failure : m_failures) m_out << "failure: " << failure << "\n";
    m_out << (prv_sound() ? "pavsim: every text accounted for" : "pavsim: FAILED") << "\n";
}

}  // namespace pav::testing::sim
