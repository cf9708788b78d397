// The messaging of a run: texts written when due, in each sender's order; kills on the way; what the
// phones' UIs told, taken each turn.
#include "platform/zeld/testing/ZeldProcess.h"
#include "testing/phone/Json.h"
#include "testing/phone/Server.h"
#include "testing/sim/ServerThread.h"
#include "testing/sim/Simulation.h"
#include "testing/sim/Store.h"
#include "testing/sim/UiReaders.h"

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <ostream>
#include <sstream>

namespace pav::testing::sim {

using phone::Json;
using phone::request;
using phone::Service;

namespace {

std::string conversationOf(unsigned from, unsigned to) {
    return "pavpim://conversation/sim" + std::to_string(from) + "-" + std::to_string(to);
}

// The store's size, 0 while it can't be read (the growth per text is a figure, not a check).
std::uint64_t bytesOf(std::string const& path) {
    try {
        return Store(path, Store::Access::WhileRunning).bytes();
    } catch (Store::unreadable const&) {
        return 0;
    }
}

}  // namespace

void Simulation::prv_beginMessaging() {
    // Every direct conversation is started before its first text.
    for (auto const& [from, to] : m_plan.contacts)
        m_phones[from]->startChat(conversationOf(from, to), m_phones[from]->userUri(m_phones[to]->pin()));
    for (auto& phone : m_phones) {
        PhoneFigures& figures = m_figures[phone->index()];
        figures.coreBytes = bytesOf(phone->phone().coreDatabase());
        if (phone->runsGroups()) figures.groupsBytes = bytesOf(phone->phone().groupsDatabase());
    }
    m_server->call([this](phone::Server&) { m_server->trace().textsBegin(); });
    m_readers->measure(true);
    m_messagingStart = Clock::now();
    prv_windowStart();
}

void Simulation::prv_sendDue() {
    prv_rewriteUntaken();
    // Texts of senders whose service is back go first, in their order.
    for (auto& [from, waiting] : m_waiting) {
        std::size_t sent = 0;
        while (sent < waiting.size() && prv_send(waiting[sent])) ++sent;
        waiting.erase(waiting.begin(), waiting.begin() + std::ptrdiff_t(sent));
    }
    if (m_messagingStart == Clock::time_point()) return;
    auto const due =
        std::min<std::size_t>(m_plan.texts.size(), std::size_t(secondsSince(m_messagingStart) * m_options.rate) + 1);
    for (; m_sent < due; ++m_sent) {
        Plan::Text const& planned = m_plan.texts[m_sent];
        Pending message;
        message.from = planned.from;
        message.text = planned.text;
        std::size_t receivers = 1;
        if (planned.group >= 0) {
            Plan::Group const& group = m_plan.groups[std::size_t(planned.group)];
            message.service = Service::Groups;
            message.group = group.name;
            receivers = group.members.size() - 1;
            for (unsigned m : group.members) m_figures[m].groupTexts++;
        } else {
            message.to = planned.to;
            message.service = Service::Core;
            m_figures[message.from].directTexts++;
            m_figures[message.to].directTexts++;
            m_awaitingReport.insert(message.text);
        }
        m_expectedArrivals += receivers;
        for (; m_nextKill < m_plan.kills.size() && m_plan.kills[m_nextKill].text == m_sent; ++m_nextKill)
            prv_kill(m_plan.kills[m_nextKill]);
        // A sender whose service is down, or who has texts waiting, keeps its order.
        auto& waiting = m_waiting[message.from];
        if (!waiting.empty() || !prv_send(message)) waiting.push_back(message);
    }
}

bool Simulation::prv_send(Pending const& message, bool again) {
    SimPhone& from = *m_phones[message.from];
    if (!from.ready(message.service)) return false;
    // Texts an earlier run of the service may have lost go again first, so that the sender's
    // order stays the order its service takes them in.
    int const run = from.starts(message.service);
    auto const runs = m_untakenRuns.find({message.from, message.service});
    if (!again && runs != m_untakenRuns.end() && !runs->second.empty() && runs->second.begin()->first != run)
        return false;
    std::string json;
    if (message.group.empty()) {
        json = request("textMessage",
                       {{"to", Json::array({conversationOf(message.from, message.to)})}, {"text", message.text}});
    } else {
        std::string const discussion = from.discussion(from.groupUri(message.group));
        if (discussion.empty()) return false;
        json = request("groupMessageSend", {{"conversationMessagesUri", discussion}, {"message", message.text}});
    }
    if (!from.request(message.service, json)) return false;
    m_stamps.mark(message.text, !message.group.empty(), Mark::Written, epochMs());
    prv_forgetUntaken(message.text);
    m_untaken[message.text] = Written{message, run, ++m_writes};
    ++m_untakenRuns[{message.from, message.service}][run];
    // Killed with the text on its way: written, maybe taken, maybe sent, not yet reported.
    if (m_killAfterWrite.erase(message.text)) prv_killAndStart(from, Service::Core, KillKind::CoreMidSend);
    return true;
}

void Simulation::prv_forgetUntaken(std::string const& text) {
    auto const found = m_untaken.find(text);
    if (found == m_untaken.end()) return;
    auto& runs = m_untakenRuns[{found->second.message.from, found->second.message.service}];
    if (--runs[found->second.run] == 0) runs.erase(found->second.run);
    m_untaken.erase(found);
}

void Simulation::prv_rewriteUntaken() {
    // Only senders whose service was started again since it was given texts it has not shown.
    std::set<std::pair<unsigned, Service>> stale;
    for (auto const& [sender, runs] : m_untakenRuns)
        if (!runs.empty() && runs.begin()->first != m_phones[sender.first]->starts(sender.second)) stale.insert(sender);
    if (stale.empty()) return;
    std::vector<Written> again;
    for (auto const& [text, written] : m_untaken) {
        Pending const& message = written.message;
        if (!stale.count({message.from, message.service})) continue;
        SimPhone& from = *m_phones[message.from];
        // Written again once the new run has listed what it holds of that conversation (or, should
        // that list never come, a minute after it was ready).
        std::string const conversation = message.group.empty() ? conversationOf(message.from, message.to)
                                                               : from.discussion(from.groupUri(message.group));
        if (from.starts(message.service) != written.run && from.ready(message.service) &&
            (from.listedTexts(message.service, conversation) ||
             Clock::now() - from.readySince(message.service) > std::chrono::seconds(60)))
            again.push_back(written);
    }
    if (again.empty()) return;
    // The readers may have taken a list since this turn's news: its texts are news now, and the
    // list was seen whole above, so what it holds is forgotten here and not written twice.
    prv_takeNews();
    std::sort(again.begin(), again.end(), [](Written const& a, Written const& b) { return a.order < b.order; });
    for (Written const& written : again) {
        auto const still = m_untaken.find(written.message.text);
        if (still == m_untaken.end() || still->second.order != written.order) continue;
        if (prv_send(written.message, true)) ++m_rewritten;
    }
}

void Simulation::prv_kill(Plan::Kill const& kill) {
    std::string const& text = m_plan.texts[kill.text].text;
    SimPhone& victim = *m_phones[kill.phone];
    std::ostringstream line;
    line << killKindName(kill.kind) << ": " << victim.phone().name() << ", text " << kill.text + 1 << " (" << text
         << ") at " << std::fixed << std::setprecision(1) << secondsSince(m_messagingStart) << " s";
    m_kills.push_back(line.str());
    if (kill.kind == KillKind::CoreMidSend) {
        m_killAfterWrite.insert(text);
        return;
    }
    prv_killAndStart(victim, kill.kind == KillKind::MemberGroups ? Service::Groups : Service::Core, kill.kind);
}

void Simulation::prv_killAndStart(SimPhone& phone, Service service, KillKind kind) {
    pid_t const pid = phone.pid(service);
    if (pid > 0) prv_windowCloses(service == Service::Core ? Part::Core : Part::Groups, pid);
    // Counted when the service died of it: the process's own end, not the plan, says it was killed.
    if (phone.killAndStart(service)) ++m_killsByKind[kind];
}

void Simulation::prv_takeNews() {
    for (auto& phone : m_phones) {
        phone->maintain();
        SimPhone::News const news = phone->takeNews();
        for (std::string const& text : news.arrivals) {
            auto const index = m_textIndex.find(text);
            if (index == m_textIndex.end() || index->second >= m_sent) continue;
            Plan::Text const& planned = m_plan.texts[index->second];
            bool receiver = planned.group < 0 && planned.to == phone->index();
            if (planned.group >= 0) {
                auto const& members = m_plan.groups[std::size_t(planned.group)].members;
                receiver = planned.from != phone->index() &&
                           std::find(members.begin(), members.end(), phone->index()) != members.end();
            }
            if (receiver) m_arrived.emplace(index->second, phone->index());
        }
        for (std::string const& text : news.stored) prv_forgetUntaken(text);
        for (std::string const& text : news.reported) m_awaitingReport.erase(text);
    }
}

void Simulation::prv_sample() {
    // Each phone every few seconds, a few at a time: reading the kernel's memory summary walks the
    // process's pages, a cost of the simulator's own.
    constexpr double sweepSeconds = 5;
    Clock::time_point const now = Clock::now();
    if (m_lastSample != Clock::time_point())
        m_sampleCredit +=
            double(m_phones.size()) * std::chrono::duration<double>(now - m_lastSample).count() / sweepSeconds;
    m_lastSample = now;
    for (; m_sampleCredit >= 1; m_sampleCredit -= 1, ++m_sampled) {
        SimPhone& phone = *m_phones[m_sampled % m_phones.size()];
        std::uint64_t kb = proportionalKb(phone.phone().zeld().pid());
        for (Service service : {Service::Core, Service::Groups})
            if (pid_t const pid = phone.pid(service); pid > 0) kb += proportionalKb(pid);
        auto& most = m_figures[phone.index()].mostPssKb;
        most = std::max(most, kb);
    }
}

bool Simulation::prv_allArrived() const {
    return m_sent >= m_plan.texts.size() && m_arrived.size() >= m_expectedArrivals;
}

void Simulation::prv_progress(std::string const& phase) {
    if (!m_progress || secondsSince(m_lastProgress) < 1) return;
    m_lastProgress = Clock::now();
    std::size_t up = 0;
    for (auto& phone : m_phones) up += phone->setUp();
    *m_progress << "\r" << phase << ": phones set up " << up << "/" << m_phones.size() << ", texts sent " << m_sent
                << "/" << m_options.messages << ", arrivals " << m_arrived.size() << ", reports awaited "
                << m_awaitingReport.size() << "   " << std::flush;
}

}  // namespace pav::testing::sim
