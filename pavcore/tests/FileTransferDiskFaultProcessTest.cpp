// A 1 MB file from A to B while one phone's store fails for 5 s (full, or failing its syncs): once
// the disk is back the transfer ends on both phones without a restart, Done on both where B holds
// the file whole, Aborted with a reason on both otherwise (the sender's own disk's, when its store
// ended it); the stores say what the UIs were told. A sender whose disk can't take the file's copy
// ends the transfer with its disk's reason, and the receiver is offered nothing.
#include "pavcore/tests/ChatPhones.h"
#include "testing/LoopRunner.h"
#include "testing/phone/FaultyDisk.h"
#include "testing/phone/LogLines.h"
#include "testing/phone/Transfers.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

#include <string>

namespace pav::test {
namespace {

using pav::testing::phone::FaultyDisk;
using pav::testing::phone::Json;
using pav::testing::phone::linesOf;

struct Fault {
    char const* name;
    // Whose store fails: the sender's (A) or the receiver's (B).
    bool sender;
    char const* error;
    char const* calls;
    // The sender's reason when the transfer is aborted; null when any.
    char const* senderReason;
};

// What the UI was told of the file last.
std::string lastTold(UiClient& ui, std::string const& name) {
    return pav::testing::phone::lastTold(ui, "fileTransfer", name);
}

bool ended(std::string const& status) { return status == "Done" || status == "Aborted"; }

// A and B under the faulty disk, B taking files into its received folder, A holding a 1 MB file.
class FaultyDiskChatPhones : public ChatPhones {
protected:
    static constexpr std::size_t size = 1 << 20;

    FaultyDiskChatPhones()
        : m_received(pav::testing::phone::receiveFolder(m_b)),
          m_bytes(pav::testing::phone::randomBytes(size, 7)),
          m_source(pav::testing::phone::writeOutboxFile(m_a, "megabyte.bin", m_bytes)) {
        m_disk.attach(m_a);
        m_disk.attach(m_b);
        m_server.peer().setHolding(1000);
    }

    std::string stateOf(CorePhone const& phone) const {
        return phone.query(
            "select State || ' ' || coalesce(AbortReason, '-') from FileTransfers where ContentType = "
            "'application/octet-stream'");
    }

    FaultyDisk m_disk;
    std::string m_received;
    std::string m_bytes;
    std::string m_source;
};

class FileTransferDiskFaultProcessTest : public FaultyDiskChatPhones, public ::testing::WithParamInterface<Fault> {};

TEST_P(FileTransferDiskFaultProcessTest, TheTransferEndsOnBothPhonesAsWhatHappened) {
    Fault const fault = GetParam();
    CorePhone& failing = fault.sender ? m_a : m_b;
    std::string const destination = m_received + "/megabyte.bin";
    std::shared_ptr<orv::io::TimePoint> const back = std::make_shared<orv::io::TimePoint>(0, 0);
    pav::testing::Script script;
    setupForTransfers(script);
    script.step(
        "A sends the file",
        [&] {
            ASSERT_TRUE(m_a.request(pav::testing::phone::request(
                "fileTransferSend", {{"path", m_source}, {"to", Json::array({chat})}, {"description", "a megabyte"}})));
        },
        [&] { return !lastTold(m_b.ui(Service::Core), "id").empty(); });
    script.step(
        "B accepts it",
        [&] {
            ASSERT_TRUE(m_b.request(pav::testing::phone::request(
                "fileTransferAccept", {{"id", lastTold(m_b.ui(Service::Core), "id")}, {"path", destination}})));
        },
        [&] { return lastTold(m_b.ui(Service::Core), "status") == "Progressing"; });
    std::size_t logFrom = 0;
    script.step(
        "the disk fails for 5 s",
        [&] {
            logFrom = failing.log().size();
            m_disk.fail(fault.error, fault.calls, failing.database());
            *back = orv::io::TimePoint::now();
            back->addMilliseconds(boost::posix_time::seconds(5));
        },
        [&] { return !(orv::io::TimePoint::now() < *back); });
    script.step(
        "the disk is back: the transfer ends on both phones", [&] { m_disk.clear(); },
        [&] {
            return ended(lastTold(m_a.ui(Service::Core), "status")) && ended(lastTold(m_b.ui(Service::Core), "status"));
        });
    // Nothing changes its end afterwards.
    script.pause(3000);
    ASSERT_EQ("", script.run(m_loop, 240000)) << "A told " << lastTold(m_a.ui(Service::Core), "status") << ", B told "
                                              << lastTold(m_b.ui(Service::Core), "status") << "\n"
                                              << logTail(m_a) << logTail(m_b);

    // A record or answer that waited for the store: one line when the wait began and one when it
    // ended, each error once, however long the disk failed.
    std::string const wait = failing.log().substr(logFrom);
    int const waits = linesOf(wait, "pav::core::FileTransferManager: The store can't take", 3).second;
    EXPECT_LE(waits, 1);
    EXPECT_EQ(waits, linesOf(wait, "pav::core::FileTransferManager: The store takes transfer records", 3).second);
    int repeated = 0;
    for (auto const& [text, count] : pav::testing::phone::repeatedErrors(wait))
        if (text.find("FileTransfer") != std::string::npos) repeated += count;
    EXPECT_EQ(0, repeated) << "a transfer's error said more than once";
    std::printf("transfer with %s: %d waits of its record for the store, %zu lines at severity 2 or below\n",
                fault.name, waits, pav::testing::phone::errorsWith(wait, "").size());
    std::string const toldA = lastTold(m_a.ui(Service::Core), "status");
    std::string const toldB = lastTold(m_b.ui(Service::Core), "status");
    bool const whole = pav::testing::phone::readFile(destination) == m_bytes;
    EXPECT_EQ(0, m_a.stop());
    EXPECT_EQ(0, m_b.stop());
    if (whole) {
        EXPECT_EQ("Done", toldA);
        EXPECT_EQ("Done", toldB);
        EXPECT_EQ("3 -\n", stateOf(m_a));
        EXPECT_EQ("3 -\n", stateOf(m_b));
    } else {
        EXPECT_EQ("Aborted", toldA);
        EXPECT_EQ("Aborted", toldB);
        EXPECT_FALSE(lastTold(m_a.ui(Service::Core), "abortReason").empty());
        EXPECT_FALSE(lastTold(m_b.ui(Service::Core), "abortReason").empty());
        if (fault.senderReason) {
            EXPECT_EQ(fault.senderReason, lastTold(m_a.ui(Service::Core), "abortReason"));
        }
        EXPECT_EQ(0u, stateOf(m_a).rfind("2 ", 0)) << stateOf(m_a);
        EXPECT_EQ(0u, stateOf(m_b).rfind("2 ", 0)) << stateOf(m_b);
        EXPECT_FALSE(boost::filesystem::exists(destination)) << "a partial file is left where the user looks";
    }
    std::printf("transfer with %s: file %s; A %s, B %s\n", fault.name, whole ? "whole" : "not received", toldA.c_str(),
                toldB.c_str());
    for (CorePhone* phone : {&m_a, &m_b}) EXPECT_EQ("ok\n", phone->query("pragma integrity_check")) << phone->pin();
    expectNoSanitizerReports();
}

INSTANTIATE_TEST_SUITE_P(Faults, FileTransferDiskFaultProcessTest,
                         ::testing::Values(Fault{"SenderFull", true, "ENOSPC", "write", "StorageFull"},
                                           Fault{"SenderSyncFails", true, "EIO", "sync", "StorageError"},
                                           Fault{"ReceiverFull", false, "ENOSPC", "write", nullptr},
                                           Fault{"ReceiverSyncFails", false, "EIO", "sync", nullptr}),
                         [](::testing::TestParamInfo<Fault> const& info) { return std::string(info.param.name); });

struct StagingFault {
    char const* name;
    char const* error;
    // What the staging folder may still grow by.
    long long room;
    // The sender's reason, as told and as stored.
    char const* told;
    char const* stored;
};

class FileTransferStagingFaultProcessTest : public FaultyDiskChatPhones,
                                            public ::testing::WithParamInterface<StagingFault> {};

TEST_P(FileTransferStagingFaultProcessTest, ACopyTheSendersDiskCantTakeEndsWithItsReasonAndOffersNothing) {
    StagingFault const fault = GetParam();
    pav::testing::Script script;
    setupForTransfers(script);
    script.step(
        "A's disk can't take the file's copy; A sends the file",
        [&] {
            std::string const staging = m_a.home() + "/fileTransfer/";
            if (std::string(fault.error) == "ENOSPC")
                m_disk.fill(staging, fault.room);
            else
                m_disk.fail(fault.error, "write", staging);
            ASSERT_TRUE(m_a.request(pav::testing::phone::request(
                "fileTransferSend", {{"path", m_source}, {"to", Json::array({chat})}, {"description", "a megabyte"}})));
        },
        [&] { return lastTold(m_a.ui(Service::Core), "status") == "Aborted"; });
    // B hears of nothing afterwards either.
    script.pause(3000);
    ASSERT_EQ("", script.run(m_loop, 240000)) << "A told " << lastTold(m_a.ui(Service::Core), "status") << "\n"
                                              << logTail(m_a) << logTail(m_b);
    EXPECT_EQ(fault.told, lastTold(m_a.ui(Service::Core), "abortReason"));
    EXPECT_EQ("", lastTold(m_b.ui(Service::Core), "id"));
    m_disk.clear();
    EXPECT_EQ(0, m_a.stop());
    EXPECT_EQ(0, m_b.stop());
    EXPECT_EQ(std::string("2 ") + fault.stored + "\n", stateOf(m_a));
    EXPECT_EQ("", stateOf(m_b));
    expectNoSanitizerReports();
}

INSTANTIATE_TEST_SUITE_P(Faults, FileTransferStagingFaultProcessTest,
                         ::testing::Values(StagingFault{"Full", "ENOSPC", 0, "StorageFull", "18"},
                                           StagingFault{"FullAfterSome", "ENOSPC", 100000, "StorageFull", "18"},
                                           StagingFault{"Fails", "EIO", 0, "StorageError", "19"}),
                         [](::testing::TestParamInfo<StagingFault> const& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace pav::test
