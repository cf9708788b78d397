// The end of a run: the phones stopped, every store read, the texts' stamps gathered from where they
// were taken.
#include "platform/zeld/testing/ZeldProcess.h"
#include "testing/Process.h"
#include "testing/phone/Phone.h"
#include "testing/sim/Plant.h"
#include "testing/sim/ServerThread.h"
#include "testing/sim/Simulation.h"
#include "testing/sim/Times.h"
#include "testing/sim/UiReaders.h"

#include <sys/resource.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>

namespace pav::testing::sim {

using phone::Service;

void Simulation::prv_stopAll() {
    if (m_progress) *m_progress << "\n";
    Clock::time_point const stopping = Clock::now();
    // Nothing reads the UIs any more; then each phone's services, its zeld, and the server last.
    m_readers->stop();
    for (auto& phone : m_phones) {
        for (Service service : {Service::Groups, Service::Core}) {
            bool report = false;
            int const status = phone->stop(service, report);
            if (status > 0)
                m_failures.push_back(phone->phone().name() + "'s " + phone::programName(service) +
                                     " ended with status " + std::to_string(status));
            if (report)
                m_failures.push_back(phone->phone().name() + "'s " + phone::programName(service) +
                                     " printed a sanitizer report");
        }
        if (int const status = phone->phone().zeld().stop(); status != 0)
            m_failures.push_back(phone->phone().name() + "'s zeld ended with status " + std::to_string(status));
    }
    m_server->stop();
    m_phaseSeconds.emplace_back("stop", secondsSince(stopping));
    // Each process to its end, each of the simulator's threads to now.
    for (auto& phone : m_phones) {
        m_wholeRun[std::size_t(Part::Zeld)] += phone->phone().zeld().cpuSeconds();
        m_wholeRun[std::size_t(Part::Core)] += phone->phone().cpuSeconds(Service::Core);
        m_wholeRun[std::size_t(Part::Groups)] += phone->phone().cpuSeconds(Service::Groups);
    }
    m_wholeRun[std::size_t(Part::Server)] = m_server->load().cpuSeconds();
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    m_wholeRun[std::size_t(Part::Simulator)] = cpuSecondsOf(usage) - m_wholeRun[std::size_t(Part::Server)];
}

void Simulation::prv_account() {
    std::vector<Outcome::Stores> stores;
    for (auto& phone : m_phones) {
        bool const groups = phone->runsGroups() && phone->starts(Service::Groups) > 0;
        stores.push_back({phone->index(), phone->phone().coreDatabase(), groups ? phone->phone().groupsDatabase() : "",
                          phone->phone().logPath(Service::Core)});
    }
    if (!m_options.plant.empty()) {
        try {
            for (auto const& [fault, name] : faultNames())
                if (m_options.plant == name) m_planted = plant(fault, m_plan, stores);
        } catch (std::runtime_error const& e) {
            m_failures.push_back(std::string("planting failed: ") + e.what());
        }
    }
    for (std::size_t i = 0; i < m_sent; ++i) {
        Plan::Text const& text = m_plan.texts[i];
        std::vector<unsigned> receivers{text.to};
        if (text.group >= 0) {
            receivers.clear();
            for (unsigned member : m_plan.groups[std::size_t(text.group)].members)
                if (member != text.from) receivers.push_back(member);
        }
        m_ledger.sent(text.text, text.from, text.group, receivers);
    }
    m_outcome = std::make_unique<Outcome>(m_plan, m_options.phones);
    for (Outcome::Stores const& phone : stores) m_outcome->read(phone, m_ledger, m_stamps);
    m_outcome->compareKeys();
    m_tally = m_ledger.tally();
    prv_stampsOfPhones();
    prv_stampsOfServer();
    m_serverLagsMs = m_server->trace().lagsMs();
    m_readerLagsMs = m_readers->lagsMs();
    m_serverUnreadBytes = m_server->mostUnreadBytes();
    m_uiUnreadBytes = m_readers->mostUnreadBytes();
}

void Simulation::prv_stampsOfPhones() {
    for (auto& phone : m_phones) {
        SimPhone::Times const times = phone->times();
        auto const planned = [this](std::string const& text) -> Plan::Text const* {
            auto const found = m_textIndex.find(text);
            return found == m_textIndex.end() ? nullptr : &m_plan.texts[found->second];
        };
        for (auto const& [text, ms] : times.storedMs)
            if (Plan::Text const* sent = planned(text); sent && sent->from == phone->index())
                m_stamps.mark(text, sent->group >= 0, Mark::StoredAtSender, ms);
        for (auto const& [text, ms] : times.deliveredMs)
            if (Plan::Text const* sent = planned(text); sent && sent->from == phone->index() && sent->group < 0)
                m_stamps.mark(text, false, Mark::DeliveredAtSender, ms);
        for (auto const& [text, ms] : times.arrivedMs) {
            Plan::Text const* sent = planned(text);
            if (!sent || sent->from == phone->index()) continue;
            m_stamps.mark(text, sent->group >= 0, phone->index(), Mark::StoredAtReceiver, ms);
            auto const read = times.readMs.find(text);
            if (read != times.readMs.end())
                m_stamps.mark(text, sent->group >= 0, phone->index(), Mark::ReadBySimulator, read->second);
        }
    }
}

void Simulation::prv_stampsOfServer() {
    auto const markDatagram = [this](std::string const& text, bool group, ServerTrace::Datagram const& datagram) {
        m_stamps.mark(text, group, Mark::Sent, datagram.sentMs);
        m_stamps.mark(text, group, Mark::ReportBack, datagram.reportedMs);
        for (auto const& [marks, mark] :
             {std::pair(&datagram.relayedMs, Mark::Relayed), std::pair(&datagram.takenMs, Mark::Taken),
              std::pair(&datagram.answeredMs, Mark::Answered)})
            for (auto const& [pin, ms] : *marks)
                if (int const receiver = simIndex(pin, m_options.phones); receiver >= 0)
                    m_stamps.mark(text, group, unsigned(receiver), mark, ms);
    };
    ServerTrace const& trace = m_server->trace();
    for (auto const& [text, datagram] : trace.directTexts())
        if (m_textIndex.count(text)) markDatagram(text, false, datagram);
    // A group's datagrams are sealed: each sender's are its texts to the group, in its order, when
    // their counts agree.
    auto const& groups = m_outcome->groupsByUniqueName();
    for (auto const& [channel, datagrams] : trace.groupChannels()) {
        int const sender = simIndex(channel.first, m_options.phones);
        auto const group = groups.find(channel.second);
        if (sender < 0 || group == groups.end()) continue;
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < m_sent; ++i)
            if (m_plan.texts[i].group == group->second && m_plan.texts[i].from == unsigned(sender))
                texts.push_back(m_plan.texts[i].text);
        if (texts.size() != datagrams.size()) {
            ++m_groupChannelsUnmatched;
            continue;
        }
        for (std::size_t i = 0; i < texts.size(); ++i) markDatagram(texts[i], true, datagrams[i]);
    }
}

bool Simulation::prv_sound() const {
    return m_failures.empty() && m_tally.sound() && m_outcome && m_outcome->leftSending().empty() &&
           m_outcome->leftUnsent().empty() && m_outcome->keyFailures() == 0 && m_outcome->withoutKey().empty() &&
           m_outcome->keysDiffer().empty() && m_outcome->unreadable().empty();
}

}  // namespace pav::testing::sim
