#include "testing/sim/Simulation.h"

#include "runtime/io/AsyncLoop.h"
#include "runtime/io/TimerTask.h"
#include "testing/phone/Json.h"
#include "testing/phone/Server.h"
#include "testing/sim/Proc.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/filesystem/operations.hpp>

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

// A group texts are sent in, one in five when there are groups.
constexpr unsigned groupShare = 5;
// Memory a phone's services take at most, in kilobytes, to refuse runs the machine can't hold.
constexpr std::uint64_t phoneKb = 80 * 1024;

}  // namespace

Simulation::Simulation(Options options, std::ostream& out, std::ostream* progress)
    : m_options(options), m_out(out), m_progress(progress), m_random(options.seed) {}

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
    double const timeout = m_options.timeoutSeconds ? m_options.timeoutSeconds : 120 + 2 * sending + n * 2.0;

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
                              // Every direct conversation is started before its first text.
                              for (auto const& [from, to] : m_contacts)
                                  m_phones[from]->startChat(conversationOf(from, to),
                                                            m_phones[from]->userUri(m_phones[to]->pin()));
                              std::uniform_real_distribution<double> moment(0, sending);
                              for (unsigned k = 0; k < m_options.kills; ++k) m_killAt.push_back(moment(m_random));
                              std::sort(m_killAt.begin(), m_killAt.end());
                              m_messagingStart = Clock::now();
                          }
                          prv_sendDue();
                          prv_killDue();
                          return m_sent >= m_options.messages && m_killsDone >= m_killAt.size();
                      }});
    phases.push_back({"arrivals", [&] {
                          prv_sendDue();
                          return prv_allArrived();
                      }});
    prv_runPhases(phases, timeout);
    prv_stopAll();
    prv_account();
    prv_report();
    return m_failures.empty() && m_tally.sound() ? 0 : 1;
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
    unsigned const n = m_options.phones;
    std::set<std::pair<unsigned, unsigned>> pairs;
    // A ring joins every phone; random chords make up about three contacts a phone.
    for (unsigned i = 0; i < n; ++i) pairs.insert(std::minmax(i, (i + 1) % n));
    std::uniform_int_distribution<unsigned> any(0, n - 1);
    for (unsigned tries = 0;
         pairs.size() < std::min<std::size_t>(std::size_t(n) * 3 / 2, std::size_t(n) * (n - 1) / 2) && tries < n * 20;
         ++tries) {
        unsigned const a = any(m_random), b = any(m_random);
        if (a != b) pairs.insert(std::minmax(a, b));
    }
    for (auto const& [a, b] : pairs) {
        m_contacts.emplace_back(a, b);
        m_contacts.emplace_back(b, a);
        m_server->addContact(m_phones[a]->phone(), m_phones[b]->phone(), m_phones[b]->phone().name());
        m_server->addContact(m_phones[b]->phone(), m_phones[a]->phone(), m_phones[a]->phone().name());
    }
}

bool Simulation::prv_contactsKnown() {
    for (auto const& [from, to] : m_contacts)
        if (m_phones[from]->userUri(m_phones[to]->pin()).empty()) return false;
    return true;
}

void Simulation::prv_makeGroups() {
    unsigned const n = m_options.phones;
    std::vector<unsigned> everyone(n);
    for (unsigned i = 0; i < n; ++i) everyone[i] = i;
    for (unsigned g = 0; g < m_options.groups; ++g) {
        std::shuffle(everyone.begin(), everyone.end(), m_random);
        std::uniform_int_distribution<unsigned> size(3, std::min(10u, n));
        Group group;
        group.name = "G" + std::to_string(g);
        group.members.assign(everyone.begin(), everyone.begin() + size(m_random));
        m_groups.push_back(group);
        m_phones[group.members[0]]->request(Service::Groups,
                                            request("groupCreateNew", {{"name", group.name}, {"cookie", group.name}}));
    }
}

bool Simulation::prv_groupsFormed() {
    bool formed = true;
    for (Group& group : m_groups) {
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
            if (group.next == i) {
                ++group.next;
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
        std::min<std::size_t>(m_options.messages, std::size_t(secondsSince(m_messagingStart) * m_options.rate) + 1);
    std::uniform_int_distribution<std::size_t> anyContact(0, m_contacts.size() - 1);
    std::uniform_int_distribution<unsigned> share(0, groupShare - 1);
    while (m_sent < due) {
        ++m_sent;
        Pending message;
        if (!m_groups.empty() && share(m_random) == 0) {
            Group& group = m_groups[std::uniform_int_distribution<std::size_t>(0, m_groups.size() - 1)(m_random)];
            message.from =
                group.members[std::uniform_int_distribution<std::size_t>(0, group.members.size() - 1)(m_random)];
            message.service = Service::Groups;
            message.group = group.name;
            for (unsigned m : group.members)
                if (m != message.from) message.receivers.push_back(m);
            std::string const channel = Ledger::groupChannel(unsigned(&group - m_groups.data()), message.from);
            message.text = Ledger::text(channel, ++m_nextSeq[channel]);
        } else {
            auto const& [from, to] = m_contacts[anyContact(m_random)];
            message.from = from;
            message.to = to;
            message.service = Service::Core;
            message.receivers = {to};
            std::string const channel = Ledger::directChannel(from, to);
            message.text = Ledger::text(channel, ++m_nextSeq[channel]);
        }
        m_ledger.sent(message.text, message.receivers);
        ++m_handled[message.from];
        for (unsigned r : message.receivers) ++m_handled[r];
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
    m_sentAt.emplace(message.text, Clock::now());
    m_untaken[message.text] = Written{message, from.starts(message.service), ++m_writes};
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

void Simulation::prv_killDue() {
    double const now = secondsSince(m_messagingStart);
    while (m_killsDone < m_killAt.size() && m_killAt[m_killsDone] <= now) {
        ++m_killsDone;
        SimPhone& victim = *m_phones[std::uniform_int_distribution<unsigned>(0, m_options.phones - 1)(m_random)];
        Service const service =
            victim.runsGroups() && std::uniform_int_distribution<int>(0, 1)(m_random) ? Service::Groups : Service::Core;
        victim.phone().kill(service);
        victim.start(service);
        std::ostringstream kill;
        kill << victim.phone().name() << "'s " << phone::programName(service) << " at " << std::fixed
             << std::setprecision(1) << now << " s";
        m_kills.push_back(kill.str());
    }
}

void Simulation::prv_pollPhones() {
    for (auto& phone : m_phones) {
        phone->poll();
        for (std::string const& text : phone->takeArrivals()) {
            auto const sent = m_sentAt.find(text);
            if (sent == m_sentAt.end()) continue;
            m_arrivedMs.emplace(std::make_pair(text, phone->index()),
                                std::chrono::duration<double, std::milli>(Clock::now() - sent->second).count());
        }
    }
}

void Simulation::prv_sample() {
    if (secondsSince(m_lastSample) < 1) return;
    m_lastSample = Clock::now();
    for (auto& phone : m_phones) {
        std::uint64_t kb = 0;
        for (Service service : {Service::Core, Service::Groups})
            if (phone->phone().running(service)) kb += residentKb(phone->phone().pid(service));
        auto& most = m_maxRssKb[phone->index()];
        most = std::max(most, kb);
    }
}

bool Simulation::prv_allArrived() const {
    for (auto const& [text, receivers] : m_receivers)
        for (unsigned receiver : receivers)
            if (!m_arrivedMs.count({text, receiver})) return false;
    return m_sent >= m_options.messages;
}

void Simulation::prv_progress(std::string const& phase) {
    if (!m_progress || secondsSince(m_lastProgress) < 1) return;
    m_lastProgress = Clock::now();
    std::size_t up = 0;
    for (auto& phone : m_phones) up += phone->setUp();
    *m_progress << "\r" << phase << ": phones set up " << up << "/" << m_phones.size() << ", texts sent " << m_sent
                << "/" << m_options.messages << ", arrivals " << m_arrivedMs.size() << "   " << std::flush;
}

void Simulation::prv_stopAll() {
    if (m_progress) *m_progress << "\n";
    std::map<unsigned, double> cpu;
    for (auto& phone : m_phones)
        for (Service service : {Service::Groups, Service::Core})
            if (phone->phone().running(service)) cpu[phone->index()] += cpuSeconds(phone->phone().pid(service));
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
    for (auto& phone : m_phones) {
        std::size_t const count = m_handled[phone->index()];
        if (count == 0) continue;
        m_cpuPer1000.push_back(cpu[phone->index()] * 1000.0 / double(count));
        boost::system::error_code error;
        auto const bytes = boost::filesystem::file_size(phone->phone().coreDatabase(), error);
        if (!error) m_bytesPerMessage.push_back(double(bytes) / double(count));
    }
}

void Simulation::prv_account() {
    for (auto& phone : m_phones) {
        std::vector<std::string> texts;
        std::istringstream core(phone::Phone::query(phone->phone().coreDatabase(),
                                                    "select Content from TextMessages where IsInbound = 1 "
                                                    "order by Ordinal;"));
        for (std::string line; std::getline(core, line);) texts.push_back(line);
        m_ledger.stored(phone->index(), texts);
        // A groups service that never ran left no tables to read.
        if (!phone->runsGroups() || phone->starts(Service::Groups) == 0) continue;
        texts.clear();
        std::istringstream groups(phone::Phone::query(
            phone->phone().groupsDatabase(),
            "select substr(cast(Value as text), 2) from TUQRecords join TUQTableIndex using (GroupId, TableId) "
            "where Name like 'IM:%' and PinAuthor != '" +
                phone->pin() + "' order by Time, Key;"));
        for (std::string line; std::getline(groups, line);) texts.push_back(line);
        m_ledger.stored(phone->index(), texts);
    }
    m_tally = m_ledger.tally();
}

void Simulation::prv_report() {
    std::vector<double> times;
    for (auto const& [key, ms] : m_arrivedMs) times.push_back(ms);
    std::vector<double> rss;
    for (auto const& [index, kb] : m_maxRssKb) rss.push_back(double(kb) / 1024.0);
    std::vector<double> startup;
    for (auto& phone : m_phones)
        if (phone->setUp())
            startup.push_back(std::chrono::duration<double>(phone->setUpAt() - phone->coreStartedAt()).count());
    auto const row = [this](std::string const& name, std::string const& value) {
        m_out << std::left << std::setw(50) << name << value << "\n";
    };
    auto const fixed = [](double value, int digits) {
        std::ostringstream out;
        out << std::fixed << std::setprecision(digits) << value;
        return out.str();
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
    row("delivery ms p50 / p99 / max", fixed(percentile(times, 0.5), 0) + " / " + fixed(percentile(times, 0.99), 0) +
                                           " / " + fixed(percentile(times, 1), 0));
    row("RSS per phone MB median / max", fixed(percentile(rss, 0.5), 1) + " / " + fixed(percentile(rss, 1), 1));
    row("CPU s per 1,000 messages median / max",
        fixed(percentile(m_cpuPer1000, 0.5), 2) + " / " + fixed(percentile(m_cpuPer1000, 1), 2));
    row("master database bytes per message median / max",
        fixed(percentile(m_bytesPerMessage, 0.5), 0) + " / " + fixed(percentile(m_bytesPerMessage, 1), 0));
    row("start-up to setup Success s median / max",
        fixed(percentile(startup, 0.5), 2) + " / " + fixed(percentile(startup, 1), 2));
    row("texts written again (service killed first)", std::to_string(m_rewritten));
    std::string phases;
    for (auto const& [name, seconds] : m_phaseSeconds)
        phases += (phases.empty() ? "" : ", ") + name + " " + fixed(seconds, 1) + " s";
    m_out << "phases: " << phases << "\n";
    for (std::string const& kill : m_kills) m_out << "killed: " << kill << "\n";
    std::vector<std::string> const lost = m_ledger.lostDeliveries();
    for (std::size_t i = 0; i < lost.size() && i < 20; ++i) m_out << "lost: " << lost[i] << "\n";
    for (std::string const& failure : m_failures) m_out << "failure: " << failure << "\n";
    m_out << (m_failures.empty() && m_tally.sound() ? "pavsim: every text accounted for" : "pavsim: FAILED") << "\n";
}

}  // namespace pav::testing::sim
