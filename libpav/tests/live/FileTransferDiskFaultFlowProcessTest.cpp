// A file that Alice attaches and sends in pav while her phone's disk can't take its copy (full, or
// failing): her chat's bubble says her storage ended it, Bob's core is offered nothing; sent again
// once the disk is back, it is offered to Bob once.
#include "PavFlowPhonesTest.h"
#include "testing/phone/FaultyDisk.h"
#include "testing/phone/Story.h"
#include "testing/phone/Transfers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

struct Fault {
    const char* name;
    const char* error;
    // What the bubble says.
    const char* told;
};

class FileTransferDiskFaultFlowProcessTest : public test::PavFlowPhonesTest,
                                             public ::testing::WithParamInterface<Fault> {
protected:
    FileTransferDiskFaultFlowProcessTest() : PavFlowPhonesTest("1f71", 787) { m_disk.attach(phone(0)); }

    // The files Bob's core was offered, by that name.
    int offeredToBob(const QString& name) {
        int count = 0;
        for (const QJsonObject& record : test::recordsOf(phone(1).ui(Service::Core), "fileTransfer"))
            if (record["incoming"].toBool() && record["suggestedFilename"].toString() == name) ++count;
        return count;
    }
    // Alice attaches the file through the Attach sheet's file picker and sends it.
    void attachAndSend(pav::testing::Script& script, const std::string& what, const std::string& path,
                       std::function<void()> before = {}) {
        test::PavUser& alice = user(0);
        script
            .step(
                what,
                [&alice, path, before] {
                    if (before) before();
                    alice.drive("trigger Attach");
                    alice.drive("pick file", {{"path", path}});
                    alice.drive("tap File");
                },
                [&alice] { return alice.look() && !alice.sheetOpen(); })
            .step(
                "her chat holds it; she sends it",
                [&alice] {
                    EXPECT_TRUE(alice.shows("report.bin")) << alice.sceneText();
                    alice.drive("trigger Send");
                },
                [&alice] { return alice.look() && alice.rowShows("report.bin"); });
    }

    FaultyDisk m_disk;
};

TEST_P(FileTransferDiskFaultFlowProcessTest, TheBubbleSaysTheSendersStorageEndedItAndBobIsOfferedNothing) {
    const Fault fault = GetParam();
    Phone& a = phone(0);
    test::PavUser& alice = user(0);
    const std::string path = writeOutboxFile(a, "report.bin", randomBytes(1 << 20, 13));
    // Her core copies what she sends into its staging folder, on her disk.
    const std::string staging = a.home() + "/fileTransfer/";
    pav::testing::Script script;
    setUp(script);
    aliceAndBobOfThisVersion(script);
    test::openPav(script, alice);
    script.step(
        "Alice opens her chat with Bob from her Contacts tab",
        [&alice] {
            alice.drive("tab contacts");
            alice.drive("tap Bob");
        },
        [&alice] { return alice.look() && alice.shows("End Chat"); });
    attachAndSend(script, "her disk can't take the file's copy; she attaches the file", path, [&] {
        if (std::string(fault.error) == "ENOSPC")
            m_disk.fill(staging, 100000);
        else
            m_disk.fail(fault.error, "write", staging);
    });
    script
        .step(
            "the file's bubble says her storage ended it", [] {},
            [&] { return alice.look() && alice.rowShows(QString::fromUtf8(fault.told)); })
        .step("what she sees; Bob's core was offered nothing",
              [&] {
                  alice.drive("screenshot " + shot(fault.name).toStdString());
                  EXPECT_FALSE(alice.rowShows("Unknown error occurred."));
                  EXPECT_EQ(0, offeredToBob("report.bin"));
              })
        .pause(2000)
        .step("(still nothing)", [&] { EXPECT_EQ(0, offeredToBob("report.bin")); });
    attachAndSend(script, "the disk is back; she attaches the file again", path, [&] { m_disk.clear(); });
    script.step(
        "it is offered to Bob once", [] {}, [&] { return offeredToBob("report.bin") == 1; });
    script.pause(2000).step("(once)", [&] { EXPECT_EQ(1, offeredToBob("report.bin")); });
    EXPECT_EQ(run(script, 300000), "");
    stopPhones(m_phones);
    EXPECT_EQ("2 " + std::string(fault.name == std::string("Full") ? "18" : "19") + "\n",
              Phone::query(a.coreDatabase(),
                           "select State || ' ' || coalesce(AbortReason, '-') from FileTransfers "
                           "where Incoming = 0 order by FileTransferId limit 1"));
}

INSTANTIATE_TEST_SUITE_P(Faults, FileTransferDiskFaultFlowProcessTest,
                         ::testing::Values(Fault{"Full", "ENOSPC", "This phone's storage is full."},
                                           Fault{"Fails", "EIO", "This phone's storage failed."}),
                         [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pav
