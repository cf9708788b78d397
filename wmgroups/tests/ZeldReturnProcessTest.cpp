// A set-up phone's zeld is killed and started again, its services running on: what they had
// published in the daemon (the core's profile and start objects, the service records of both) is
// there again for a new reader, and the groups service acts on what it reads: a group text written
// after the return reaches the member and ends Delivered, no service started again.
#include "testing/LoopRunner.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Phone.h"
#include "testing/phone/Story.h"
#include "wmgroups/tests/TwoWholePhones.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tuq::test {
namespace {

using namespace pav::testing::phone;

std::string const groupUri = "tuqpim://group/1";

// The objects a whole phone's services publish in its zeld.
std::vector<std::string> const published = {
    "/pps/services/pavcore/profile",
    "/pps/services/pavcore/start",
    "/pps/services/wmio/sb/srs/KEYNEGO.PAV_P2P",
    "/pps/services/wmio/sb/srs/ORV_IM.PAV_P2P",
    "/pps/services/wmio/sb/srs/KEYNEGO.PAV_P2P_TPA",
    "/pps/services/wmio/sb/srs/ORV_IM.PAV_P2P_TPA",
    "/pps/services/wmio/sb/srs/TUQK.PAV_P2P",
    "/pps/services/wmio/sb/srs/TUQD.PAV_P2P",
};

class ZeldReturnProcessTest : public ::testing::Test, protected TwoWholePhones {
protected:
    ZeldReturnProcessTest() : TwoWholePhones("0a0b0c81", 81, "0b0b0c82", 82) {}
};

TEST_F(ZeldReturnProcessTest, WhatTheServicesPublishedIsThereAgainAndAGroupTextGoesAfterTheReturn) {
    std::map<std::string, std::string> before;
    Processes pids;
    pav::testing::Script script;
    wholeTeamOfTwo(script, m_server, a, b, groupUri);
    script
        .step("what A's services published, as a reader finds it",
              [&] {
                  for (std::string const& path : published) before[path] = a.readObject(path);
                  std::string const& profile = before["/pps/services/pavcore/profile"];
                  for (std::string const line :
                       {"registrationId::81\n", "setupState::Success\n", "displayName:json:Alice\n"})
                      EXPECT_NE(std::string::npos, profile.find(line)) << line << " in " << profile;
                  EXPECT_EQ("@start\nwaitsFor::\n", before["/pps/services/pavcore/start"]);
                  for (std::string const& path : published) EXPECT_NE("", before[path]) << path;
                  pids = processes();
              })
        .step("A's zeld killed and started again", [&] {
            a.killZeld();
            a.startZeld();
            a.publishPlatformData();
            EXPECT_EQ("", a.readObject("/pps/services/pavcore/profile")) << "the new zeld starts empty";
        });
    script
        .waitFor("what A's services published is there again",
                 [&] {
                     for (std::string const& path : published)
                         if (a.readObject(path) != before[path]) return false;
                     return true;
                 })
        // The groups service makes its UI's object again in its own time: a request written before
        // is refused, and nothing of it goes.
        .waitFor("A writes in the group once its groups service serves its UI again",
                 [&] { return groupsUi(a).request(groupText("after the return")); })
        .waitFor("B has it",
                 [&] {
                     return groupsUi(b).count(R"("listAdd":{"type":"groupMessage")", R"("message":"after the return")",
                                              R"("incoming":true)") == 1;
                 })
        // A's UI client opened its object again once the groups service served it again; the text
        // is A's only one in the chat.
        .waitFor("Delivered on A",
                 [&] { return m_listing.count(groupsUi(a), R"("status":"Delivered")") == std::size_t(1); });
    std::string const stuck = script.run(m_loop, 300000);
    ASSERT_EQ("", stuck) << logTails(m_phones);
    expectNoneStartedAgain(pids);
    stopPhones(m_phones);
}

}  // namespace
}  // namespace tuq::test
