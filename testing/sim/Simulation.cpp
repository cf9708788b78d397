#include "testing/sim/Simulation.h"

#include "testing/phone/Json.h"
#include "testing/phone/Server.h"
#include "testing/sim/Profiler.h"
#include "testing/sim/ServerThread.h"
#include "testing/sim/Store.h"
#include "testing/sim/UiReaders.h"

#include <unistd.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <thread>

namespace pav::testing::sim {

using phone::Json;
using phone::request;
using phone::Service;

namespace {

std::string memberUri(std::string pin) {
    for (char& c : pin) c = char(std::toupper(static_cast<unsigned char>(c)));
    return "tuqpim://groupContact/" + pin;
}

// A phone's own memory at most (its zeld's, services' and pavsim's share of it, PSS), in
// kilobytes, to refuse runs the machine can't hold.
constexpr std::uint64_t phoneKb = 24 * 1024;
// How long senders may take to be told their texts arrived once the receivers hold them all.
constexpr double settleSeconds = 60;
// The driver's turn.
constexpr auto turn = std::chrono::milliseconds(20);
// A reader thread for so many phones (their replies are small and few a text).
constexpr unsigned phonesPerReader = 100;
constexpr unsigned mostReaders = 4;
// The groups are quiet once no group datagram came for so long.
constexpr double quietGroupsMs = 2000;

}  // namespace

char const* Simulation::partName(Part part) {
    switch (part) {
    case Part::Zeld: return "zeld";
    case Part::Core: return "pavcore";
    case Part::Groups: return "wmgroups";
    case Part::Server: return "server";
    case Part::Simulator: return "simulator";
    }
    return "?";
}

Simulation::Simulation(Options options, std::ostream& out, std::ostream* progress)
    : m_options(options), m_plan(makePlan(options)), m_out(out), m_progress(progress) {
    for (std::size_t i = 0; i < m_plan.texts.size(); ++i) m_textIndex.emplace(m_plan.texts[i].text, i);
}

Simulation::~Simulation() = default;

int Simulation::run() {
    m_driverLoad.begin("driver");
    unsigned const n = m_options.phones;
    // Per phone: its zeld and services with their descriptors, the server's connection, two UI
    // clients and the stores read at the end.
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
    m_server = std::make_unique<ServerThread>();
    // The network keeps what a phone's service cannot take while it is down.
    m_server->call([](phone::Server& server) { server.peer().setHolding(200); });
    for (unsigned i = 0; i < n; ++i)
        m_phones.push_back(
            std::make_unique<SimPhone>(i, m_options.groups > 0, [this, i](int fd) { m_readers->watch(i, fd); }));
    m_readers =
        std::make_unique<UiReaders>(m_phones, std::min(mostReaders, (n + phonesPerReader - 1) / phonesPerReader));
    m_server->call([this](phone::Server& server) {
        for (auto& phone : m_phones) server.add(phone->phone(), 1000 + phone->index());
    });
    for (auto& phone : m_phones) phone->phone().publishPlatformData();

    double const sending = double(m_options.messages) / m_options.rate;
    double const timeout =
        m_options.timeoutSeconds ? m_options.timeoutSeconds : 120 + settleSeconds + 2 * sending + n * 2.0;
    std::vector<Phase> phases = prv_phases();
    prv_runPhases(phases, timeout);
    prv_stopAll();
    prv_account();
    prv_report();
    return prv_sound() ? 0 : 1;
}

std::vector<Simulation::Phase> Simulation::prv_phases() {
    bool const groups = m_options.groups > 0;
    std::vector<Phase> phases;
    phases.push_back({"cores start",
                      [this, started = false]() mutable {
                          if (!started) {
                              started = true;
                              for (auto& phone : m_phones) phone->start(Service::Core);
                          }
                          std::set<std::string> const attached = prv_attached();
                          for (auto& phone : m_phones)
                              if (!phone->ready(Service::Core) || !attached.count(phone->pin())) return false;
                          return true;
                      },
                      [this](SimPhone& phone) {
                          if (!phone.ready(Service::Core)) return std::string("pavcore not ready");
                          if (!prv_attached().count(phone.pin())) return std::string("not attached to the server");
                          return std::string();
                      }});
    phases.push_back(
        {"setup",
         [this, asked = false]() mutable {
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
                          [this, started = false]() mutable {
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
    phases.push_back({"contacts", [this, made = false]() mutable {
                          if (!made) {
                              made = true;
                              prv_apart();
                              prv_makeContacts();
                          }
                          return prv_contactsKnown();
                      }});
    if (groups) {
        phases.push_back({"groups", [this, made = false]() mutable {
                              if (!made) {
                                  made = true;
                                  prv_makeGroups();
                              }
                              return prv_groupsFormed();
                          }});
    }
    if (groups) {
        // The groups' own traffic (joins, members' records) ends before the first text: the server
        // then tells a group's texts by their order.
        phases.push_back({"groups settle", [this] {
                              double last = 0;
                              m_server->call(
                                  [&last, this](phone::Server&) { last = m_server->trace().lastGroupDatagramMs(); });
                              return epochMs() - last > quietGroupsMs;
                          }});
    }
    phases.push_back({"messages", [this, begun = false]() mutable {
                          if (!begun) {
                              begun = true;
                              prv_beginMessaging();
                          }
                          prv_sendDue();
                          prv_profile();
                          if (m_sent < m_plan.texts.size()) return false;
                          m_messagingSeconds = secondsSince(m_messagingStart);
                          return true;
                      }});
    phases.push_back({"arrivals", [this] {
                          prv_sendDue();
                          prv_profile();
                          return prv_allArrived();
                      }});
    // Senders are told of deliveries after the receivers hold the texts, and contacts' key
    // exchanges (begun with their first chat) end: given a while, then the stores tell what is left.
    phases.push_back({"delivery reports", [this, begun = false]() mutable {
                          if (!begun) {
                              begun = true;
                              m_settleStart = Clock::now();
                          }
                          prv_sendDue();
                          prv_profile();
                          bool const done =
                              (prv_allReported() && prv_keysExchanged()) || secondsSince(m_settleStart) > settleSeconds;
                          if (done) prv_windowEnd();
                          return done;
                      }});
    return phases;
}

void Simulation::prv_runPhases(std::vector<Phase>& phases, double seconds) {
    Clock::time_point const deadline = Clock::now() + std::chrono::milliseconds(long(seconds * 1000));
    std::size_t current = 0;
    Clock::time_point phaseStart = Clock::now();
    while (current < phases.size() && Clock::now() <= deadline) {
        Clock::time_point const turnStart = Clock::now();
        prv_takeNews();
        prv_sample();
        prv_progress(phases[current].name);
        while (current < phases.size() && phases[current].step()) {
            m_phaseSeconds.emplace_back(phases[current].name, secondsSince(phaseStart));
            phaseStart = Clock::now();
            ++current;
        }
        std::this_thread::sleep_until(turnStart + turn);
    }
    if (current < phases.size())
        m_failures.push_back("phase \"" + phases[current].name + "\" did not complete within " +
                             std::to_string(int(seconds)) + " s" + prv_waitingFor(phases[current]));
    // A run that ended early still counts its parts' CPU up to here.
    if (m_windowOpen) prv_windowEnd();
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

void Simulation::prv_apart() {
    // The machine shares its CPUs out by session first: in the phones' session, the simulator's
    // threads waited for a CPU whenever the hundreds of phones' processes had used their share,
    // however far ahead of them they were. In a session of its own it has a share of its own; the
    // phones keep theirs (services started again after a kill start in the simulator's).
    m_apart = ::setsid() >= 0;
}

std::set<std::string> Simulation::prv_attached() {
    std::set<std::string> pins;
    m_server->call([&pins](phone::Server& server) { pins = server.peer().pins(); });
    return pins;
}

void Simulation::prv_makeContacts() {
    m_server->call([this](phone::Server& server) {
        for (auto const& [a, b] : m_plan.contacts)
            server.addContact(m_phones[a]->phone(), m_phones[b]->phone(), m_phones[b]->phone().name());
    });
}

bool Simulation::prv_keysExchanged() {
    // Read from the running services' stores every few seconds; a store caught mid-write reads as
    // not done yet (the end's account reads them all once stopped).
    if (secondsSince(m_lastKeyCheck) < 5) return false;
    m_lastKeyCheck = Clock::now();
    for (auto& phone : m_phones) {
        try {
            Store const store(phone->phone().coreDatabase(), Store::Access::WhileRunning);
            if (store.number("select count(*) from Contacts where length(EncryptedEncryptionKey) = 0;") > 0)
                return false;
        } catch (Store::unreadable const&) {
            return false;
        }
    }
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
            bool const joined = creator.listsMember(uri, memberUri(member.pin())) &&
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
                if (other != m && !phone.listsMember(local, memberUri(m_phones[other]->pin()))) formed = false;
        }
    }
    // Invitations of the run are accepted as they come.
    for (auto& phone : m_phones)
        for (auto const& [id, name] : phone->takeInvitations())
            phone->request(Service::Groups,
                           request("groupInvitationResponse", {{"invitationId", id}, {"responseType", "Accept"}}));
    return formed;
}

}  // namespace pav::testing::sim
