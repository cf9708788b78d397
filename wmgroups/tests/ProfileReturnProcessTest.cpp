// A phone's zeld is killed and started again, and the messaging core publishes its profile there
// only a while later (a core that starts again late, or waits for its store): the groups service,
// running on, reads it as soon as it is there. The test plays the core.
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/phone/Phone.h"

#include <gtest/gtest.h>

#include <string>

namespace tuq::test {
namespace {

using pav::testing::phone::Phone;
using pav::testing::phone::Service;

std::string profile(std::string const& name) {
    return "registrationId::71\nencryptedRegistrationKey::key-71\nsetupState::Success\ndisplayName::" + name + "\n";
}

TEST(ProfileReturnProcessTest, TheCoresProfileIsReadAsSoonAsItIsBackLongAfterTheDaemon) {
    orv::io::AsyncLoop loop;
    Phone phone("0a0b0c71");
    ASSERT_TRUE(phone.writeProfile(profile("Alice")));
    phone.start(Service::Groups, {"--logThreshold=6"});
    pav::testing::Script script;
    script
        .waitFor("the groups service has the core's profile",
                 [&] { return phone.logged(Service::Groups, "TUQ::main::Main: profile validated"); })
        .step("zeld killed and started again, without the core's profile",
              [&] {
                  phone.killZeld();
                  phone.startZeld();
                  EXPECT_EQ("", phone.readObject("/pps/services/pavcore/profile"));
              })
        // Longer than the few seconds the services look for their objects after the daemon's return.
        .pause(15000)
        .step(
            "the core publishes its profile again, its user renamed meanwhile",
            [&] { ASSERT_TRUE(phone.writeProfile(profile("Alice Again"))); },
            [&] { return phone.logged(Service::Groups, "name=displayName value=Alice Again"); });
    // The object is read within seconds of its return, not at the minute's retry.
    std::string const stuck = script.run(loop, 45000);
    std::string const log = phone.log(Service::Groups);
    EXPECT_EQ("", stuck) << log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
    EXPECT_TRUE(phone.running(Service::Groups));
    EXPECT_EQ(0, phone.stop(Service::Groups)) << phone.output(Service::Groups);
}

}  // namespace
}  // namespace tuq::test
