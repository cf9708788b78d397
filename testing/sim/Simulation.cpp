#include "testing/sim/Simulation.h"

#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/io/TimerTask.h"
#include "testing/phone/Json.h"
#include "testing/phone/Server.h"
#include "testing/sim/Proc.h"

#include <sys/resource.h>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <set>
#include <sstream>

namespace pav::testing::sim {

using phone::Json;
using phone::request;
using phone::Service;

namespace {

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string memberUri(std::string pin) {
    for (char& c : pin) c = char(std::toupper(static_cast<unsigned char>(c)));
    return "tuqpim://groupContact/" + pin;
}

std::string conversationOf(unsigned from, unsigned to) {
    return "pavpim://conversation/sim" + std::to_string(from) + "-" + std::to_string(to);
}

// A phone's own memory at most (its zeld's, services' and pavsim's share of it, PSS), in
// kilobytes, to refuse runs the machine can't hold.
constexpr std::uint64_t phoneKb = 24 * 1024;
// How long senders may take to be told their texts arrived once the receivers hold them all.
constexpr double settleSeconds = 60;

double epochMs() {
    return double(std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count()) /
           1000.0;
}

// User plus system CPU seconds of this process so far.
double ownCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto const seconds = [](timeval const& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

Simulation::Simulation(Options options, std::ostream& out, std::ostream* progress)
    : m_options(options), m_plan(makePlan(options)), m_out(out), m_progress(progress) {}

Simulation::~Simulation() = default;

int Simulation::run() {
    unsigned const n = m_options.phones;
    bool const groups = m_options.groups > 0;
    // Per phone: its zeld and services with their descriptors, the server's connection, two UI
    // clients and the databases the shell reads.
    std::string const refused = raiseLimits(64 + std::uint64_t(n) * 16, 64 + std::uint64_t(n) * 8);
    if (!refused.empty()) {
        m_out << "pavsim: " << refused << "\n";
        return 2;
    }
    if (availableKb() < std::uint64_t(n) * phoneKb) {
        m_out << "pavsim: " << n << " phones need about " << n * phoneKb / 1024 << " MB of memory; the machine has "
              << availableKb() / 1024 << " MB available\n";
        return 2;
    }

    m_loop = std::make_unique<orv::io::AsyncLoop>();
    m_server = std::make_unique<phone::Server>(*m_loop);
    // The network keeps what a phone's service cannot take while it is down.
    m_server->peer().setHolding(200);
    for (unsigned i = 0; i < n; ++i) {
        m_phones.push_back(std::make_unique<SimPhone>(i, groups));
        m_server->add(m_phones.back()->phone(), 1000 + i);
        m_phones.back()->phone().publishPlatformData();
    }

    double const sending = double(m_options.messages) / m_options.rate;
    double const timeout =
        m_options.timeoutSeconds ? m_options.timeoutSeconds : 120 + settleSeconds + 2 * sending + n * 2.0;

    std::vector<Phase> phases;
    phases.push_back({"cores start",
                      [&, started = false]() mutable {
                          if (!started) {
                              started = true;
                              for (auto& phone : m_phones) phone->start(Service::Core);
                          }
                          for (auto& phone : m_phones)
                              if (!phone->ready(Service::Core) || !m_server->peer().connected(phone->pin()))
                                  return false;
                          return true;
                      },
                      [&](SimPhone& phone) {
                          if (!phone.ready(Service::Core)) return std::string("pavcore not ready");
                          if (!m_server->peer().connected(phone.pin()))
                              return std::string("not attached to the server");
                          return std::string();
                      }});
    phases.push_back(
        {"setup",
         [&, asked = false]() mutable {
             if (!asked) {
                 asked = true;
                 for (auto& phone : m_phones) {
                     // The identity account first, as a real phone's UI gives it: the core then
                     // holds the key its contacts' keys are kept under.
                     phone->request(Service::Core, phone::wmidCredentials(phone->pin()));
                     phone->request(Service::Core, request("setupSkip"));
                     phone->request(
                         Service::Core,
                         request("requestListChange",
                                 {{"type", "global"},
                                  {"elements",
                                   Json::array({Json::object(
                                       {{"name", "profile"},
                                        {"value", Json::object({{"displayName", phone->phone().name()}})}})})}}));
                 }
             }
             for (auto& phone : m_phones)
                 if (!phone->setUp()) return false;
             return true;
         },
         [](SimPhone& phone) { return phone.setUp() ? std::string() : std::string("setup not Success"); }});
    if (groups) {
        phases.push_back({"groups services start",
                          [&, started = false]() mutable {
                              if (!started) {
                                  started = true;
                                  for (auto& phone : m_phones) phone->start(Service::Groups);
                              }
                              for (auto& phone : m_phones)
                                  if (!phone->ready(Service::Groups)) return false;
                              return true;
                          },
                          [](SimPhone& phone) {
                              return phone.ready(Service::Groups) ? std::string() : std::string("wmgroups not ready");
                          }});
    }
    phases.push_back({"contacts", [&, made = false]() mutable {
                          if (!made) {
                              made = true;
                              prv_makeContacts();
                          }
                          return prv_contactsKnown();
                      }});
    if (groups) {
        phases.push_back({"groups", [&, made = false]() mutable {
                              if (!made) {
                                  made = true;
                                  prv_makeGroups();
                              }
                              return prv_groupsFormed();
                          }});
    }
    phases.push_back({"messages", [&, begun = false]() mutable {
                          if (!begun) {
                              begun = true;
                              prv_beginMessaging();
                          }
                          prv_sendDue();
                          if (m_sent < m_plan.texts.size()) return false;
                          m_messagingSeconds = secondsSince(m_messagingStart);
                          m_loopBusy = (ownCpuSeconds() - m_loopCpuAtStart) / std::max(m_messagingSeconds, 1e-3);
                          return true;
                      }});
    phases.push_back({"arrivals", [&] {
                          prv_sendDue();
                          return prv_allArrived();
                      }});
    // Senders are told of deliveries after the receivers hold the texts, and contacts' key
    // exchanges (begun with their first chat) end: given a while, then the stores tell what is left.
    phases.push_back({"delivery reports", [&, begun = false]() mutable {
                          if (!begun) {
                              begun = true;
                              m_settleStart = Clock::now();
                          }
                          prv_sendDue();
                          return (prv_allReported() && prv_keysExchanged()) ||
                                 secondsSince(m_settleStart) > settleSeconds;
                      }});
    prv_runPhases(phases, timeout);
    prv_stopAll();
    prv_account();
    prv_report();
    return prv_sound() ? 0 : 1;
}

void Simulation::prv_runPhases(std::vector<Phase>& phases, double seconds) {
    // One run of the loop for the whole simulation: stopping it forgets the server's watches.
    Clock::time_point const deadline = Clock::now() + std::chrono::milliseconds(long(seconds * 1000));
    std::size_t current = 0;
    Clock::time_point phaseStart = Clock::now();
    auto task = boost::shared_ptr<orv::io::TimerTask>(new orv::io::TimerTask(
        [&] {
            prv_pollPhones();
            prv_sample();
            prv_progress(phases[current].name);
            while (current < phases.size() && phases[current].step()) {
                m_phaseSeconds.emplace_back(phases[current].name, secondsSince(phaseStart));
                phaseStart = Clock::now();
                ++current;
            }
            if (current == phases.size() || Clock::now() > deadline) m_loop->stop();
        },
        "pavsim", boost::posix_time::milliseconds(20), true, true, orv::io::TimePoint::now()));
    m_loop->schedule(task);
    m_loop->run(boost::posix_time::seconds(-1));
    task->m_cancelled = true;
    if (current < phases.size())
        m_failures.push_back("phase \"" + phases[current].name + "\" did not complete within " +
                             std::to_string(int(seconds)) + " s" + prv_waitingFor(phases[current]));
}

std::string Simulation::prv_waitingFor(Phase const& phase) {
    if (!phase.missing) return "";
    std::size_t const shown = 10;
    std::vector<std::string> waiting;
    for (auto& phone : m_phones)
        if (std::string const what = phase.missing(*phone); !what.empty())
            waiting.push_back(phone->phone().name() + " (" + what + ")");
    if (waiting.empty()) return "";
    std::string text = "; waiting for " + std::to_string(waiting.size()) + " phones:";
    for (std::size_t i = 0; i < waiting.size() && i < shown; ++i) text += " " + waiting[i];
    if (waiting.size() > shown) text += " ...";
    return text;
}

void Simulation::prv_makeContacts() {
    for (auto const& [a, b] : m_plan.contacts)
        m_server->addContact(m_phones[a]->phone(), m_phones[b]->phone(), m_phones[b]->phone().name());
}

bool Simulation::prv_keysExchanged() {
    // Read from the stores every few seconds: a read starts a program.
    if (secondsSince(m_lastKeyCheck) < 5) return false;
    m_lastKeyCheck = Clock::now();
    for (auto& phone : m_phones)
        if (contactsWithoutKey(phone->phone().coreDatabase()) > 0) return false;
    return true;
}

bool Simulation::prv_contactsKnown() {
    for (auto const& [from, to] : m_plan.contacts)
        if (m_phones[from]->userUri(m_phones[to]->pin()).empty()) return false;
    return true;
}

void Simulation::prv_makeGroups() {
    m_nextInvitee.assign(m_plan.groups.size(), 1);
    for (Plan::Group const& group : m_plan.groups)
        m_phones[group.members[0]]->request(Service::Groups,
                                            request("groupCreateNew", {{"name", group.name}, {"cookie", group.name}}));
}

bool Simulation::prv_groupsFormed() {
    bool formed = true;
    for (Plan::Group const& group : m_plan.groups) {
        std::size_t& next = m_nextInvitee[std::size_t(&group - m_plan.groups.data())];
        SimPhone& creator = *m_phones[group.members[0]];
        std::string const uri = creator.groupUri(group.name);
        if (uri.empty()) {
            formed = false;
            continue;
        }
        // Invited once the group is there, one member at a time so that each join finds the
        // group as the one before left it.
        for (std::size_t i = 1; i < group.members.size(); ++i) {
            SimPhone& member = *m_phones[group.members[i]];
            bool const joined = creator.members(uri).count(memberUri(member.pin())) > 0 &&
                                !member.discussion(member.groupUri(group.name)).empty();
            if (joined) continue;
            formed = false;
            if (next == i) {
                ++next;
                creator.request(Service::Groups,
                                request("groupMemberInvite",
                                        {{"groupUri", uri}, {"invitee", "pavpim://user/pin/" + member.pin()}}));
            }
            break;
        }
        // Everyone knows everyone before a text is sent.
        for (unsigned m : group.members) {
            SimPhone& phone = *m_phones[m];
            std::string const local = phone.groupUri(group.name);
            for (unsigned other : group.members)
                if (other != m && !phone.members(local).count(memberUri(m_phones[other]->pin()))) formed = false;
        }
    }
    // Invitations of the run are accepted as they come.
    for (auto& phone : m_phones)
        for (auto const& [id, name] : phone->takeInvitations())
            phone->request(Service::Groups,
                           request("groupInvitationResponse", {{"invitationId", id}, {"responseType", "Accept"}}));
    return formed;
}

void Simulation::prv_beginMessaging() {
    // Every direct conversation is started before its first text.
    for (auto const& [from, to] : m_plan.contacts)
        m_phones[from]->startChat(conversationOf(from, to), m_phones[from]->userUri(m_phones[to]->pin()));
    for (auto& phone : m_phones) {
        PhoneFigures& figures = m_figures[phone->index()];
        figures.coreBytes = storeBytes(phone->phone().coreDatabase());
        figures.groupsBytes = storeBytes(phone->phone().groupsDatabase());
    }
    m_messagingStart = Clock::now();
    m_loopCpuAtStart = ownCpuSeconds();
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
        if (planned.group >= 0) {
            Plan::Group const& group = m_plan.groups[std::size_t(planned.group)];
            message.service = Service::Groups;
            message.group = group.name;
            for (unsigned m : group.members)
                if (m != message.from) message.receivers.push_back(m);
            m_figures[message.from].groupTexts++;
            for (unsigned r : message.receivers) m_figures[r].groupTexts++;
        } else {
            message.to = planned.to;
            message.service = Service::Core;
            message.receivers = {planned.to};
            m_figures[message.from].directTexts++;
            m_figures[message.to].directTexts++;
            m_awaitingReport.emplace_back(message.from, message.text);
        }
        for (; m_nextKill < m_plan.kills.size() && m_plan.kills[m_nextKill].text == m_sent; ++m_nextKill)
            prv_kill(m_plan.kills[m_nextKill]);
        m_ledger.sent(message.text, message.receivers);
        m_receivers[message.text] = message.receivers;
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
    if (!again)
        for (auto const& [text, written] : m_untaken)
            if (written.message.from == message.from && written.message.service == message.service &&
                written.run != from.starts(message.service))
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
    m_sentAtMs.emplace(message.text, epochMs());
    m_untaken[message.text] = Written{message, from.starts(message.service), ++m_writes};
    // Killed with the text on its way: written, maybe taken, maybe sent, not yet reported.
    if (m_killAfterWrite.erase(message.text)) {
        m_figures[message.from].cpuSeconds += cpuSeconds(from.phone().pid(Service::Core));
        from.phone().kill(Service::Core);
        from.start(Service::Core);
    }
    return true;
}

void Simulation::prv_rewriteUntaken() {
    std::vector<Written> again;
    for (auto it = m_untaken.begin(); it != m_untaken.end();) {
        SimPhone& from = *m_phones[it->second.message.from];
        Service const service = it->second.message.service;
        if (from.echoed(it->first)) {
            it = m_untaken.erase(it);
            continue;
        }
        // Written again once the new run has listed what it holds of that conversation (or, should
        // that list never come, a minute after it was ready).
        Pending const& message = it->second.message;
        std::string const conversation = message.group.empty() ? conversationOf(message.from, message.to)
                                                               : from.discussion(from.groupUri(message.group));
        if (from.starts(service) != it->second.run && from.ready(service) &&
            (from.listedTexts(service, conversation) ||
             Clock::now() - from.readySince(service) > std::chrono::seconds(60)))
            again.push_back(it->second);
        ++it;
    }
    std::sort(again.begin(), again.end(), [](Written const& a, Written const& b) { return a.order < b.order; });
    for (Written const& written : again) {
        m_untaken.erase(written.message.text);
        if (prv_send(written.message, true))
            ++m_rewritten;
        else
            m_untaken.emplace(written.message.text, written);
    }
}

void Simulation::prv_kill(Plan::Kill const& kill) {
    std::string const& text = m_plan.texts[kill.text].text;
    ++m_killsByKind[kill.kind];
    SimPhone& victim = *m_phones[kill.phone];
    std::ostringstream line;
    line << killKindName(kill.kind) << ": " << victim.phone().name() << ", text " << kill.text + 1 << " (" << text
         << ") at " << std::fixed << std::setprecision(1) << secondsSince(m_messagingStart) << " s";
    m_kills.push_back(line.str());
    if (kill.kind == KillKind::CoreMidSend) {
        m_killAfterWrite.insert(text);
        return;
    }
    Service const service = kill.kind == KillKind::MemberGroups ? Service::Groups : Service::Core;
    // What the run used so far counts too.
    if (victim.phone().running(service)) m_figures[kill.phone].cpuSeconds += cpuSeconds(victim.phone().pid(service));
    victim.phone().kill(service);
    victim.start(service);
}

void Simulation::prv_pollPhones() {
    for (auto& phone : m_phones) {
        phone->poll();
        for (std::string const& text : phone->takeArrivals())
            if (m_receivers.count(text)) m_arrived.emplace(text, phone->index());
    }
}

void Simulation::prv_sample() {
    // A few phones each turn, all of them every few seconds: reading the kernel's memory summary
    // walks the process's pages.
    constexpr std::size_t turnsPerSweep = 250;
    std::size_t const count = (m_phones.size() + turnsPerSweep - 1) / turnsPerSweep;
    for (std::size_t k = 0; k < count; ++k, ++m_sampled) {
        SimPhone& phone = *m_phones[m_sampled % m_phones.size()];
        std::uint64_t kb = proportionalKb(phone.phone().zeld().pid());
        for (Service service : {Service::Core, Service::Groups})
            if (phone.phone().running(service)) kb += proportionalKb(phone.phone().pid(service));
        auto& most = m_figures[phone.index()].mostPssKb;
        most = std::max(most, kb);
    }
}

bool Simulation::prv_allArrived() const {
    std::size_t expected = 0;
    for (auto const& [text, receivers] : m_receivers) expected += receivers.size();
    return m_sent >= m_plan.texts.size() && m_arrived.size() >= expected;
}

bool Simulation::prv_allReported() {
    if (secondsSince(m_lastReportCheck) < 1) return false;
    m_lastReportCheck = Clock::now();
    auto const told = [this](std::pair<unsigned, std::string> const& sent) {
        return m_phones[sent.first]->reported(sent.second);
    };
    m_awaitingReport.erase(std::remove_if(m_awaitingReport.begin(), m_awaitingReport.end(), told),
                           m_awaitingReport.end());
    return m_awaitingReport.empty();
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

void Simulation::prv_stopAll() {
    if (m_progress) *m_progress << "\n";
    for (auto& phone : m_phones)
        for (Service service : {Service::Groups, Service::Core})
            if (phone->phone().running(service))
                m_figures[phone->index()].cpuSeconds += cpuSeconds(phone->phone().pid(service));
    for (auto& phone : m_phones) {
        for (Service service : {Service::Groups, Service::Core}) {
            if (!phone->phone().running(service)) continue;
            int const status = phone->phone().stop(service);
            std::string const output = phone->phone().output(service);
            if (status != 0)
                m_failures.push_back(phone->phone().name() + "'s " + phone::programName(service) +
                                     " ended with status " + std::to_string(status));
            if (output.find("ERROR: AddressSanitizer") != std::string::npos ||
                output.find("runtime error:") != std::string::npos)
                m_failures.push_back(phone->phone().name() + "'s " + phone::programName(service) +
                                     " printed a sanitizer report");
        }
    }
}

}  // namespace pav::testing::sim
