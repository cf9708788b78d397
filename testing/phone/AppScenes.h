// Story pieces of a test application on a phone's messaging core (the test runs as root): it
// connects and registers, and it fills its profile box.
#ifndef PAV_TESTING_PHONE_APPSCENES_H
#define PAV_TESTING_PHONE_APPSCENES_H

#include "testing/phone/TestApp.h"

#include <memory>
#include <string>
#include <vector>

namespace pav::testing {
class Script;
}

namespace pav::testing::phone {

class Phone;

// One entry of an application's profile box; the image id of a picture the application gave, if any.
struct BoxEntry {
    std::string text;
    std::string imageId;
};

// The application connects as the group id into app and registers with the UUID; done when the
// core answers "Success".
void registerTestApp(pav::testing::Script& script, Phone const& phone, int gid, std::string const& uuid,
                     std::unique_ptr<TestApp>& app);
// The application's entries go into its box in this order; done when the core listed each text.
void addBoxEntries(pav::testing::Script& script, std::unique_ptr<TestApp>& app, std::vector<BoxEntry> const& entries);

}  // namespace pav::testing::phone

#endif
