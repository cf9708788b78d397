// A phone whose test speaks to its groups service, the messaging core played by the test: the
// core's profile object says the phone is set up with its registration id, and the test serves
// the private "proxy" object when it needs to (proxyPeer).
#ifndef PAV_TESTING_PHONE_GROUPSPHONE_H
#define PAV_TESTING_PHONE_GROUPSPHONE_H

#include "testing/phone/Phone.h"

#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace pav::testing::phone {

class GroupsPhone : public Phone {
public:
    // emailLink: the folder that links the phones' e-mail services.
    GroupsPhone(std::string pin, std::string name, std::string registrationId, std::string const& emailLink = "");

    void addConfig(std::string const& lines) { Phone::addConfig(Service::Groups, lines); }
    std::string database() const { return groupsDatabase(); }
    std::string log() const { return Phone::log(Service::Groups); }
    std::string output() const { return Phone::output(Service::Groups); }
    // Lines of this run only: an earlier run of the same phone left its own start-up lines.
    bool logged(std::string const& text) const { return Phone::logged(Service::Groups, text); }
    // The group sync and queue lines of the log, for failure messages.
    std::string syncLines() const;
    // The picture transfer lines of the log, for failure messages.
    std::string pictureLines() const;

    void start();
    // A first start learns the registration id from the profile object, a later one from its
    // database; then the service says it is ready (its UI client asks).
    bool started();
    int stop(int signal = SIGTERM) { return Phone::stop(Service::Groups, signal); }

    bool uiOpen() { return ui(Service::Groups).open(); }
    // Writes the request (the test fails when it can't).
    void request(std::string const& json);
    // True when one reply so far holds every text.
    bool replied(std::vector<std::string> const& texts) { return ui(Service::Groups).replied(texts); }
    std::vector<std::string> const& replies() { return ui(Service::Groups).replies(); }
    void clearReplies() { ui(Service::Groups).clearReplies(); }
    // The first capture of the pattern in the replies so far, "" when none matches.
    std::string find(std::string const& pattern) { return ui(Service::Groups).capture(pattern); }

    // Another client of the service's object, as the phone's calendar is one.
    std::unique_ptr<UiClient> client() const { return newClient(Service::Groups); }

private:
    std::string m_registrationId;
};

}  // namespace pav::testing::phone

#endif
