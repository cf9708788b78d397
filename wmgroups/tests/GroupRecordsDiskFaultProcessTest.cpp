// A picture with its caption and a shared list, shared while the receiving phone's groups store is
// full (ENOSPC on write) or failing (EIO on sync): the receiver answers them not delivered while it
// cannot write them, and once the disk is back each arrives there, listed once, without a restart.
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/phone/FaultyDisk.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/Phone.h"
#include "testing/phone/Server.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tuq::test {
namespace {

using namespace pav::testing::phone;

std::string const groupUri = "tuqpim://group/1";

struct Fault {
    char const* name;
    char const* error;
    char const* calls;
};

class GroupRecordsDiskFaultProcessTest : public ::testing::TestWithParam<Fault> {
protected:
    GroupRecordsDiskFaultProcessTest() {
        m_server.add(a, 11);
        m_server.add(b, 22);
        for (Phone* phone : m_phones) phone->addConfig(Service::Groups, quickGroupRetries);
        m_disk.attach(b);
        // As the network does: what B does not take is offered again.
        m_server.peer().setHolding(1000);
    }

    // The times B's UI was told of the record added.
    std::size_t atB(std::string const& type, std::string const& field, std::string const& value) {
        return groupsUi(b).count({R"("listAdd":{"type":")" + type + "\"", "\"" + field + "\":\"" + value + "\""});
    }

    orv::io::AsyncLoop m_loop;
    Server m_server{m_loop};
    Phone a{Phone::named("0a0b0c71", "Alice")};
    Phone b{Phone::named("0b0b0c72", "Bob")};
    std::vector<Phone*> const m_phones{&a, &b};
    FaultyDisk m_disk;
};

TEST_P(GroupRecordsDiskFaultProcessTest, RecordsSharedWhileTheReceiversStoreFailsArriveAfterTheClear) {
    Fault const fault = GetParam();
    std::size_t logFrom = 0;
    pav::testing::Script script;
    wholeTeamOfTwo(script, m_server, a, b, groupUri);
    script.step("B's disk fails; Alice shares a picture with a caption and starts a list", [&] {
        logFrom = b.log(Service::Groups).size();
        m_disk.fail(fault.error, fault.calls, b.groupsDatabase());
        std::string const source = a.home() + "/data/shared.jpg";
        pav::testing::writeWhole(source,
                                 pav::testing::encodePicture(pav::testing::makePicture(1200, 900, true), "jpeg", 90));
        ASSERT_TRUE(groupsUi(a).request(
            request("groupPictureShare",
                    {{"picturePath", source}, {"caption", "Harbour"}, {"groupUri", groupUri}, {"cookie", "p1"}})));
        ASSERT_TRUE(groupsUi(a).request(request("groupListStartNew", {{"groupUri", groupUri}, {"name", "Picnic"}})));
    });
    // The disk stays failed a while after B's store first refused what came.
    script.waitFor("B's store refuses what came", [&] {
        std::string const log = b.log(Service::Groups);
        for (char const* sign : {"answering not delivered", "cannot write to database"})
            if (log.find(sign, logFrom) != std::string::npos) return true;
        return false;
    });
    script.pause(3000);
    script.step(
        "the disk is back", [&] { m_disk.clear(); },
        [&] { return atB("groupPicture", "caption", "Harbour") > 0 && atB("groupList", "name", "Picnic") > 0; });
    script.step("each was told once", [&] {
        EXPECT_EQ(1u, atB("groupPicture", "caption", "Harbour"));
        EXPECT_EQ(1u, atB("groupList", "name", "Picnic"));
    });
    std::string const stuck = script.run(m_loop, 120000);
    ASSERT_EQ("", stuck) << logTails(m_phones);
    stopPhones(m_phones);
    EXPECT_EQ("ok\n", Phone::query(b.groupsDatabase(), "pragma integrity_check"));
    // Every record of the picture (its thumbnail, its picture, its caption) and of the list is at B
    // as at A.
    std::string const records =
        "select t.Name || ' ' || r.Key from TUQRecords r join TUQTableIndex t on t.GroupId = r.GroupId and "
        "t.TableId = r.TableId where t.Name in ('PHOTOS:P', 'PHOTOS:O', 'PHOTOS:C') or t.Name like 'Lists:%' "
        "order by 1";
    std::string const atA = Phone::query(a.groupsDatabase(), records);
    EXPECT_NE("", atA);
    EXPECT_EQ(atA, Phone::query(b.groupsDatabase(), records));
    EXPECT_EQ(std::string::npos, b.log(Service::Groups).find("cannot write to database", logFrom));
}

INSTANTIATE_TEST_SUITE_P(Faults, GroupRecordsDiskFaultProcessTest,
                         ::testing::Values(Fault{"ReceiverFull", "ENOSPC", "write"},
                                           Fault{"ReceiverSyncFails", "EIO", "sync"}),
                         [](::testing::TestParamInfo<Fault> const& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tuq::test
