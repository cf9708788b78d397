// One phone of a simulation: a kit phone with its messaging core (and its groups service), and
// what its UIs told so far: set-up, contacts, groups, invitations, the texts that came in and the
// phone's own texts as they were stored and Delivered, each with the time its reply arrived.
//
// Two threads use a phone: the simulation's driver (starts, kills, requests, questions) and a UI
// reader (read(), when a UI socket of the phone has replies). Every member takes the phone's lock,
// but for the driver's writes: a service slow to read its requests holds up the driver alone.
#ifndef PAV_TESTING_SIM_SIMPHONE_H
#define PAV_TESTING_SIM_SIMPHONE_H

#include "testing/phone/Phone.h"
#include "testing/sim/Times.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orv::json::parser {
class Object;
}

namespace pav::testing::sim {

class SimPhone {
public:
    // watch is told of each UI socket the phone opens, for its reader.
    SimPhone(unsigned index, bool groups, std::function<void(int fd)> watch);

    unsigned index() const { return m_index; }
    bool runsGroups() const { return m_groups; }
    // The kit phone, for what does not change while the run goes (names, paths, its zeld). Its
    // services are started, killed and stopped through this phone's own members.
    phone::Phone& phone() { return *m_phone; }
    phone::Phone const& phone() const { return *m_phone; }
    std::string const& pin() const { return m_phone->pin(); }

    // Starts the service and forgets what its last run's UI said. A service started again lists
    // its texts anew once it is ready, as a UI does after the service came back, so that texts that
    // came in while no UI listened are seen too.
    void start(phone::Service service);
    // Kills the service (SIGKILL) and starts it again; false when it did not die of the signal.
    bool killAndStart(phone::Service service);
    // Stops the service (SIGTERM): its exit status, -1 when it was not running; whether its output
    // holds a sanitizer report.
    int stop(phone::Service service, bool& sanitizerReport);
    bool running(phone::Service service) const;
    pid_t pid(phone::Service service) const;
    bool ready(phone::Service service);
    // How often the service was started, and since when the current run is ready (the epoch
    // while it is not).
    int starts(phone::Service service) const;
    Clock::time_point readySince(phone::Service service) const;
    // Writes a request to the service's UI; false while it can't (the service is down).
    bool request(phone::Service service, std::string const& json);
    // Starts a direct chat on the core. A core started again is asked again as soon as it is
    // ready, before any text: the request may have died with the last run.
    void startChat(std::string const& conversationUri, std::string const& invitee);
    // The driver's turn: a service back after a restart is asked for its texts again.
    void maintain();

    // The reader's turn: takes the replies that came on the phone's UI sockets. lagsMs, when given,
    // gets for each how long after its arrival it was read.
    void read(std::vector<double>* lagsMs);
    // The bytes waiting unread on the phone's UI sockets.
    std::size_t unreadBytes() const;

    // What the UIs told since the driver last asked.
    struct News {
        std::vector<std::string> arrivals;  // texts that came in (first sight)
        std::vector<std::string> stored;    // own texts the service took (shown as sent)
        std::vector<std::string> reported;  // own texts the core showed Delivered (or Read)
    };
    News takeNews();
    // The service's current run has listed the texts of that conversation (its whole list came).
    bool listedTexts(phone::Service service, std::string const& conversationUri) const;

    bool setUp() const;
    // From the core's first start to its set-up's "Success".
    double setUpSeconds() const;
    // From each later start of a service to its being ready again.
    std::vector<double> restartSeconds() const;
    // The user URI this phone's core gave the contact with the PIN; "" while unknown.
    std::string userUri(std::string const& pin) const;
    std::string groupUri(std::string const& name) const;
    // The general discussion of the group; "" while this phone does not have it.
    std::string discussion(std::string const& groupUri) const;
    // Whether the UI listed the member (its contact URI) in the group.
    bool listsMember(std::string const& groupUri, std::string const& memberUri) const;
    // Invitations to groups that came in since the last call: (invitation id, group name).
    std::vector<std::pair<std::string, std::string>> takeInvitations();

    // When the UI sockets got each text, in milliseconds since the epoch: own texts stored, own
    // texts Delivered, texts that came in; and when the reader took those that came in.
    struct Times {
        std::unordered_map<std::string, double> storedMs, deliveredMs, arrivedMs, readMs;
    };
    Times times() const;

private:
    bool prv_ready(phone::Service service);
    // Opens the service's UI client (with the lock): it is then read, and written by the driver.
    phone::UiClient* prv_open(phone::Service service);
    void prv_forget(phone::Service service);
    // A request decided under the lock (by either thread), written by the driver's next flush.
    void prv_request(phone::Service service, std::string json);
    void prv_flush();
    void prv_relist(phone::Service service);
    void prv_handle(phone::Service service, std::string const& message, orv::json::parser::Object const& body,
                    double arrivedMs, double readMs);
    // A text of the list (a conversation's or a group discussion's), added or changed.
    void prv_handleText(orv::json::parser::Object const& element, std::string const& list, bool change,
                        double arrivedMs, double readMs);

    mutable std::mutex m_mutex;
    unsigned m_index;
    bool m_groups;
    std::function<void(int)> m_watch;
    std::unique_ptr<phone::Phone> m_phone;
    std::map<phone::Service, int> m_watchedFd;
    std::map<phone::Service, phone::UiClient*> m_clients;  // open, of the current runs
    std::vector<std::pair<phone::Service, std::string>> m_outbox;
    std::map<phone::Service, int> m_starts;
    std::set<phone::Service> m_relist;
    std::set<std::string> m_listedConversations;
    std::vector<std::string> m_startChats;
    std::map<phone::Service, Clock::time_point> m_startedAt;  // the current run's
    Clock::time_point m_firstCoreStart;
    std::vector<double> m_restartSeconds;
    bool m_setUp = false;
    Clock::time_point m_setUpAt;
    std::map<std::string, std::string> m_userByPin;
    std::map<std::string, std::string> m_groupByName;
    std::map<std::string, std::string> m_discussionByGroup;
    std::map<std::string, std::set<std::string>> m_members;
    std::vector<std::pair<std::string, std::string>> m_invitations;
    std::unordered_set<std::string> m_seen;
    std::unordered_map<std::string, std::string> m_ownByKey;  // "conversation#ordinal" -> own text
    std::map<phone::Service, std::set<std::string>> m_listedTexts;
    std::map<phone::Service, Clock::time_point> m_readySince;
    bool m_askedGlobals = false;
    bool m_groupsServiceReady = false;
    News m_news;
    Times m_times;
};

// The PIN of the simulation's phone with that index, and back (-1 for a PIN of no such phone).
std::string simPin(unsigned index);
int simIndex(std::string const& pin, unsigned phones);

}  // namespace pav::testing::sim

#endif
