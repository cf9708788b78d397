// One phone of a simulation: a kit phone with its messaging core (and its groups service), and
// what its UIs told so far: set-up, contacts, groups, invitations and the texts that came in.
#ifndef PAV_TESTING_SIM_SIMPHONE_H
#define PAV_TESTING_SIM_SIMPHONE_H

#include "testing/phone/Phone.h"

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orv::json::parser {
class Object;
}

namespace pav::testing::sim {

using Clock = std::chrono::steady_clock;

class SimPhone {
public:
    SimPhone(unsigned index, bool groups);

    unsigned index() const { return m_index; }
    bool runsGroups() const { return m_groups; }
    phone::Phone& phone() { return *m_phone; }
    phone::Phone const& phone() const { return *m_phone; }
    std::string const& pin() const { return m_phone->pin(); }

    // Starts the service and forgets what its last run's UI said. A service started again lists
    // its texts anew once it is ready, as a UI does after the service came back, so that texts that
    // came in while no UI listened are seen too.
    void start(phone::Service service);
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

    // Reads what both UIs got since the last call.
    void poll();
    // The texts that came in since the last call (first sight only).
    std::vector<std::string> takeArrivals();
    // The service took this phone's own text: its UI shows it as sent.
    bool echoed(std::string const& text) const { return m_echoed.count(text) > 0; }
    // The core's UI showed this phone's own text Delivered (or Read).
    bool reported(std::string const& text) const { return m_reported.count(text) > 0; }
    // The service's current run has listed the texts of that conversation (its whole list came).
    bool listedTexts(phone::Service service, std::string const& conversationUri) const;

    bool setUp() const { return m_setUp; }
    // From the core's first start to its set-up's "Success".
    double setUpSeconds() const;
    // From each later start of a service to its being ready again.
    std::vector<double> const& restartSeconds() const { return m_restartSeconds; }
    // The user URI this phone's core gave the contact with the PIN; "" while unknown.
    std::string userUri(std::string const& pin) const;
    std::string groupUri(std::string const& name) const;
    // The general discussion of the group; "" while this phone does not have it.
    std::string discussion(std::string const& groupUri) const;
    // Members (their contact URIs) the UI listed in the group.
    std::set<std::string> const& members(std::string const& groupUri) const;
    // Invitations to groups that came in since the last call: (invitation id, group name).
    std::vector<std::pair<std::string, std::string>> takeInvitations();

private:
    void prv_read(phone::Service service);
    void prv_relist(phone::Service service);
    void prv_handle(phone::Service service, std::string const& message, orv::json::parser::Object const& body);
    // A text of the list (a conversation's or a group discussion's), added or changed.
    void prv_handleText(orv::json::parser::Object const& element, std::string const& list, bool change);

    unsigned m_index;
    bool m_groups;
    std::unique_ptr<phone::Phone> m_phone;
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
    std::set<std::string> m_seen;
    std::set<std::string> m_echoed;
    std::map<std::string, std::string> m_ownByKey;  // "conversation#ordinal" -> own text
    std::set<std::string> m_reported;
    std::map<phone::Service, std::set<std::string>> m_listedTexts;
    std::map<phone::Service, Clock::time_point> m_readySince;
    bool m_askedGlobals = false;
    bool m_groupsServiceReady = false;
    std::vector<std::string> m_arrivals;
};

// The PIN of the simulation's phone with that index.
std::string simPin(unsigned index);

}  // namespace pav::testing::sim

#endif
