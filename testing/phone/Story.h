// Steps that stories of whole phones share: the services start and reach each other, setup runs
// to "Success", phones become contacts of each other on the server.
#ifndef PAV_TESTING_PHONE_STORY_H
#define PAV_TESTING_PHONE_STORY_H

#include "testing/phone/Phone.h"

#include <string>
#include <vector>

namespace pav::testing {
class Script;
}

namespace pav::testing::phone {

class Server;

// The core runs its loop, is attached to the server and serves its UI object.
bool coreReady(Phone& phone, Server& server);
// The groups service runs its loop, said Hello to the core's proxy object and serves its UI object.
bool groupsReady(Phone& phone);

// The phones' services start (the core first) and get ready.
void startPhones(pav::testing::Script& script, Server& server, std::vector<Phone*> const& phones,
                 std::vector<Service> const& services);
// Each phone's UI skips the account set-up and gives the user's name; done when every phone's core
// says "Success" and shows the name (and its groups service, when it runs one, has read the
// registration from the core's profile and says it is ready).
void setUpPhones(pav::testing::Script& script, Server& server, std::vector<Phone*> const& phones);
// Every phone becomes a contact of every other; done when each UI lists its new contacts.
void makeContacts(pav::testing::Script& script, Server& server, std::vector<Phone*> const& phones);
// The phone's core starts its one-to-one chat with the first phone's user (id 1, conversation
// "witha") and writes the text in it; false when the core refuses a request.
bool writeToFirstPhone(Phone& from, std::string const& text);

// The ends of the phones' logs, for failure messages.
std::string logTails(std::vector<Phone*> const& phones, std::size_t bytes = 4000);

// No report of AddressSanitizer or UBSan in a service's output.
void expectNoSanitizerReport(std::string const& output);

// Stops every service of the phones, groups service first, and expects each to end with status 0
// and no sanitizer report in its output.
void stopPhones(std::vector<Phone*> const& phones);

// Each phone's UI gives identity credentials and skips the rest of the setup; then the first phone
// invites each other one, which accepts: the contacts hold each other's keys, so that what needs
// encryption (locations …) travels between them. Done when every contact is listed.
void makeContactsByInvitation(pav::testing::Script& script, std::vector<Phone*> const& phones);

// As setUpPhones, each phone's UI first giving identity credentials: the core then holds the key it
// keeps its contacts' keys under, so that invitations the phones exchange end in contacts.
void setUpPhonesWithIdentities(pav::testing::Script& script, Server& server, std::vector<Phone*> const& phones);

}  // namespace pav::testing::phone

#endif
