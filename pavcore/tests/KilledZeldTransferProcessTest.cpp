// A phone's zeld is killed while a 1 MB file goes from A to B, its chunks on their way (offered to
// B, or waiting for their delivery reports), and started again, the services running on: the
// transfer goes on once the daemon is back (A sends again the chunks whose reports died with its
// daemon, B drops those it has) and ends Done on both phones, B holding the file whole, without a
// restart of either core.
#include "pavcore/tests/ChatPhones.h"
#include "protocol/orv_im/FileTransferBlob.h"
#include "protocol/orv_im/FileTransferType.h"
#include "testing/LoopRunner.h"
#include "testing/phone/Transfers.h"
#include "testing/server/Entry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

namespace pav::test {
namespace {

using pav::testing::phone::Json;
using pav::testing::phone::lastNumber;
using pav::testing::phone::lastTold;
using pav::testing::phone::randomBytes;
using pav::testing::phone::readFile;
using pav::testing::phone::receiveFolder;
using pav::testing::phone::writeOutboxFile;

struct KilledSide {
    char const* name;
    bool sender;
};

class KilledZeldTransferFixture : public ChatPhones {
protected:
    static constexpr std::size_t size = 1 << 20;

    KilledZeldTransferFixture()
        : m_received(receiveFolder(m_b)),
          m_bytes(randomBytes(size, 11)),
          m_source(writeOutboxFile(m_a, "megabyte.bin", m_bytes)) {}

    static std::string listRequest() {
        return pav::testing::phone::request("requestListAll", {{"type", "fileTransfer"}});
    }
    static std::string listChunk() { return "{\"listChunk\":{\"type\":\"fileTransfer\""; }
    // The stopped phone's record of the file.
    static std::string stateOf(CorePhone const& phone) {
        return phone.query("select State from FileTransfers where ContentType = 'application/octet-stream'");
    }

    pav::testing::phone::Listing m_listA{listRequest(), listChunk()};
    pav::testing::phone::Listing m_listB{listRequest(), listChunk()};
    std::string m_received;
    std::string m_bytes;
    std::string m_source;
};

class KilledZeldTransferProcessTest : public KilledZeldTransferFixture,
                                      public ::testing::WithParamInterface<KilledSide> {};

TEST_P(KilledZeldTransferProcessTest, TheTransferGoesOnAndEndsDoneOnBothAfterTheDaemonReturns) {
    CorePhone& killed = GetParam().sender ? m_a : m_b;
    m_server.peer().holdAsTheNetwork();
    std::string const destination = m_received + "/megabyte.bin";
    pid_t pidA = -1, pidB = -1;
    std::chrono::steady_clock::time_point back;
    pav::testing::Script script;
    setupForTransfers(script);
    script.step(
        "A sends the file",
        [&] {
            pidA = m_a.pid(Service::Core);
            pidB = m_b.pid(Service::Core);
            ASSERT_TRUE(m_a.request(pav::testing::phone::request(
                "fileTransferSend", {{"path", m_source}, {"to", Json::array({chat})}, {"description", "a megabyte"}})));
        },
        [&] { return !lastTold(m_b.ui(Service::Core), "fileTransfer", "id").empty(); });
    script.step(
        "B accepts it; some of it arrives",
        [&] {
            ASSERT_TRUE(m_b.request(pav::testing::phone::request(
                "fileTransferAccept",
                {{"id", lastTold(m_b.ui(Service::Core), "fileTransfer", "id")}, {"path", destination}})));
        },
        [&] { return lastNumber(m_b.ui(Service::Core), "fileTransfer", "currentSize") > 0; });
    script.step(
        "B paused", [&] { ASSERT_EQ(0, ::kill(pidB, SIGSTOP)); }, [] { return true; });
    script.pause(500);
    script.step(std::string(GetParam().name) + "'s zeld killed and started again, B going on", [&] {
        EXPECT_NE("Done", lastTold(m_b.ui(Service::Core), "fileTransfer", "status"));
        killed.killZeld();
        ASSERT_EQ(0, ::kill(pidB, SIGCONT));
        killed.startZeld();
        back = std::chrono::steady_clock::now();
        killed.publishPlatformData();
    });
    // As the UIs list it: a UI client whose daemon died missed what it was told meanwhile.
    auto const listed = [this](int phone, char const* status) {
        return (phone == 0 ? m_listA : m_listB)
            .count((phone == 0 ? m_a : m_b).ui(Service::Core), std::string("\"status\":\"") + status + "\"");
    };
    auto const ended = [&](int phone) {
        auto const done = listed(phone, "Done");
        auto const aborted = listed(phone, "Aborted");
        return done && aborted && *done + *aborted > 0;
    };
    script.waitFor("the transfer ends on both phones", [&] { return ended(0) && ended(1); });
    std::string const stuck = script.run(m_loop, 240000);
    double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - back).count();
    std::printf("%s's zeld: the transfer ended %.2f s after the daemon returned; file %s\n", GetParam().name, seconds,
                readFile(destination) == m_bytes ? "whole" : "not whole");
    ASSERT_EQ("", stuck) << logTail(killed);
    EXPECT_EQ(1u, listed(0, "Done").value_or(0)) << "Done on A";
    EXPECT_EQ(1u, listed(1, "Done").value_or(0)) << "Done on B";
    EXPECT_TRUE(readFile(destination) == m_bytes);
    EXPECT_EQ(pidA, m_a.pid(Service::Core));
    EXPECT_EQ(pidB, m_b.pid(Service::Core));
    EXPECT_EQ(0, m_a.stop());
    EXPECT_EQ(0, m_b.stop());
    EXPECT_EQ("3\n", stateOf(m_a));
    EXPECT_EQ("3\n", stateOf(m_b));
    expectNoSanitizerReports();
}

INSTANTIATE_TEST_SUITE_P(Daemons, KilledZeldTransferProcessTest,
                         ::testing::Values(KilledSide{"receiver", false}, KilledSide{"sender", true}),
                         [](::testing::TestParamInfo<KilledSide> const& info) { return info.param.name; });

// How A's offer went when its zeld died: inside the daemon still, or on to B, its report lost.
struct LostOffer {
    char const* name;
    bool reachedB;
};

class KilledZeldOfferProcessTest : public KilledZeldTransferFixture, public ::testing::WithParamInterface<LostOffer> {};

// A's zeld is killed as A's offer of the file goes in, before its report came, and started again:
// A offers it again once its transport is back, B is offered the file once (a repeat is no second
// transfer), and it ends Done on both phones.
TEST_P(KilledZeldOfferProcessTest, TheOfferGoesAgainAndTheFileEndsDoneOnBoth) {
    m_server.peer().holdAsTheNetwork();
    std::string const destination = m_received + "/megabyte.bin";
    int offers = 0;
    bool killed = false;
    m_server.peer().setSendHook([&](pav::testing::server::Entry const& entry) {
        if (entry.pin != m_a.pin() || !entry.orvIm ||
            entry.orvIm->messageType != orv::orv_im::FileTransferBlob::st_typeCode)
            return false;
        char const* position = entry.orvIm->body.data();
        orv::orv_im::FileTransferBlob const blob(position, position + entry.orvIm->body.size());
        if (blob.type() != orv::orv_im::FileTransferType::Request || ++offers != 1) return false;
        // The offer's daemon dies with it, or just after it went on.
        m_a.killZeld();
        killed = true;
        return !GetParam().reachedB;
    });
    pid_t pidA = -1, pidB = -1;
    pav::testing::Script script;
    setupForTransfers(script);
    script.step(
        "A sends the file; its zeld dies with the offer",
        [&] {
            pidA = m_a.pid(Service::Core);
            pidB = m_b.pid(Service::Core);
            ASSERT_TRUE(m_a.request(pav::testing::phone::request(
                "fileTransferSend", {{"path", m_source}, {"to", Json::array({chat})}, {"description", "a megabyte"}})));
        },
        [&] { return killed; });
    script.step("A's zeld started again", [&] {
        m_a.startZeld();
        m_a.publishPlatformData();
    });
    script.waitFor("B is offered the file",
                   [&] { return !lastTold(m_b.ui(Service::Core), "fileTransfer", "id").empty(); });
    script.step("B accepts it", [&] {
        ASSERT_TRUE(m_b.request(pav::testing::phone::request(
            "fileTransferAccept",
            {{"id", lastTold(m_b.ui(Service::Core), "fileTransfer", "id")}, {"path", destination}})));
    });
    auto const listed = [this](int phone, char const* status) {
        return (phone == 0 ? m_listA : m_listB)
            .count((phone == 0 ? m_a : m_b).ui(Service::Core), std::string("\"status\":\"") + status + "\"");
    };
    auto const ended = [&](int phone) {
        auto const done = listed(phone, "Done");
        auto const aborted = listed(phone, "Aborted");
        return done && aborted && *done + *aborted > 0;
    };
    script.waitFor("the transfer ends on both phones", [&] { return ended(0) && ended(1); });
    std::string const stuck = script.run(m_loop, 240000);
    ASSERT_EQ("", stuck) << logTail(m_a);
    // Each time the transport comes back before the offer's report, the offer goes again.
    EXPECT_LE(2, offers) << "the offer went again";
    if (GetParam().reachedB) {
        EXPECT_TRUE(m_b.logged(": Request received again; "));
    }
    EXPECT_EQ(1u, listed(0, "Done").value_or(0)) << "Done on A";
    EXPECT_EQ(1u, listed(1, "Done").value_or(0)) << "Done on B";
    EXPECT_TRUE(readFile(destination) == m_bytes);
    EXPECT_EQ(pidA, m_a.pid(Service::Core));
    EXPECT_EQ(pidB, m_b.pid(Service::Core));
    EXPECT_EQ(0, m_a.stop());
    EXPECT_EQ(0, m_b.stop());
    EXPECT_EQ("3\n", stateOf(m_a));
    EXPECT_EQ("3\n", stateOf(m_b));
    EXPECT_EQ("1\n", m_b.query("select count(*) from FileTransfers"));
    expectNoSanitizerReports();
}

INSTANTIATE_TEST_SUITE_P(Offers, KilledZeldOfferProcessTest,
                         ::testing::Values(LostOffer{"insideTheDaemon", false}, LostOffer{"reportLost", true}),
                         [](::testing::TestParamInfo<LostOffer> const& info) { return info.param.name; });

}  // namespace
}  // namespace pav::test
