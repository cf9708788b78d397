// A picture of about 5 MB from A to B; B asks for the larger one and A lets it go while A's disk
// fails (full, or failing every write): at the acceptance (the disk can't take the picture's copy)
// or midway through its chunks (the store can't record the ids they go with). A's user hears the
// storage's error, and the picture waits to be let go again, B told nothing; once the disk is back,
// letting it go again sends it whole, Done on both phones.
#include "pavcore/tests/ChatPhones.h"
#include "testing/LoopRunner.h"
#include "testing/Pictures.h"
#include "testing/phone/FaultyDisk.h"
#include "testing/phone/Transfers.h"

#include <gtest/gtest.h>

#include <string>

namespace pav::test {
namespace {

using pav::testing::phone::FaultyDisk;
using pav::testing::phone::Json;
using pav::testing::phone::request;

struct Fault {
    char const* name;
    char const* error;
    // What A's user is told.
    char const* told;
    // The disk fails once the chunks go, not before the acceptance.
    bool midway;
};

class LargerPictureDiskFaultProcessTest : public ChatPhones, public ::testing::WithParamInterface<Fault> {
protected:
    LargerPictureDiskFaultProcessTest()
        : m_source(pav::testing::encodePicture(pav::testing::makePicture(3000, 2000, true), "jpeg", 90)),
          m_path(pav::testing::phone::writeOutboxFile(m_a, "big photo.jpg", m_source)) {
        m_disk.attach(m_a);
    }

    // The disk of A's services' home: its store, the pictures' copies and its received files.
    void failTheDisk() {
        if (std::string(GetParam().error) == "ENOSPC")
            m_disk.fill(m_a.home());
        else
            m_disk.fail(GetParam().error, "write", m_a.home());
    }
    bool accept(std::string const& cookie) {
        return m_a.request(request("pictureAcceptHigherQuality", {{"id", m_onA}, {"cookie", cookie}}));
    }
    // The request errors A's UI was told for the acceptance of that cookie.
    std::size_t errorsOf(std::string const& cookie) {
        return m_a.ui(Service::Core)
            .count(R"({"requestError":{"request":"pictureAcceptHigherQuality")", R"("cookie":")" + cookie + "\"");
    }
    // B's UI told of the larger picture's chunks since that reply.
    bool chunksReachedB(std::size_t since) {
        std::vector<std::string> const& replies = m_b.ui(Service::Core).replies();
        std::string const change = R"({"listChange":{"type":"picture","elements":[{"id":")" + m_onB + "\"";
        for (std::size_t i = since; i < replies.size(); ++i)
            if (replies[i].rfind(change, 0) == 0 && replies[i].find("\"currentSize\":") != std::string::npos)
                return true;
        return false;
    }
    // Where the phone keeps the larger picture once it is Done there; empty before.
    std::string larger(CorePhone& phone, std::string const& id) {
        return phone.ui(Service::Core)
            .capture(R"re("id":")re" + id + R"re(",[^{}]*"successfulSize":)re" + std::to_string(m_source.size()) +
                     R"re([^{}]*"largestPicturePath":"([^"]+)")re");
    }
    std::string largerOnB() { return larger(m_b, m_onB); }

    FaultyDisk m_disk;
    std::string m_source;
    std::string m_path;
    // The picture on A and on B.
    std::string m_onA;
    std::string m_onB;
};

TEST_P(LargerPictureDiskFaultProcessTest, TheAcceptanceIsAnsweredTheStoragesErrorAndAcceptedAgainItGoesWhole) {
    Fault const fault = GetParam();
    // More chunks than one block of the store's ids once they go: the store must record a block.
    ASSERT_GT(m_source.size(), 300u * 15360);
    ASSERT_LT(m_source.size(), 6291456u) << "sent as it is, not made smaller";
    std::size_t since = 0;
    pav::testing::Script script;
    setupForTransfers(script);
    script.step(
        "A sends the picture; B has the small one",
        [&] {
            ASSERT_TRUE(m_a.request(
                request("fileTransferSend", {{"path", m_path}, {"to", Json::array({chat})}, {"description", "big"}})));
        },
        [&] {
            m_onB = m_b.ui(Service::Core)
                        .capture(R"re("id":"([0-9]+)","incoming":true,[^{}]*"higherQualityAvailable":true)re");
            return !m_onB.empty();
        });
    script.step(
        "B asks for the larger one",
        [&] {
            ASSERT_TRUE(m_b.request(request("pictureRequestHigherQuality", {{"id", m_onB}})));
        },
        [&] {
            m_onA = m_a.ui(Service::Core)
                        .capture(R"re("id":"([0-9]+)","incoming":false,[^{}]*"higherQualityRequestReceived":true)re");
            return !m_onA.empty();
        });
    if (fault.midway) {
        script.step(
            "A lets it go; its first chunks reach B",
            [&] {
                since = m_b.ui(Service::Core).replies().size();
                ASSERT_TRUE(accept("first"));
            },
            [&] { return chunksReachedB(since); });
        script.step(
            "A's disk fails: the store can't record the ids of the chunks to come; A is told", [&] { failTheDisk(); },
            [&] { return errorsOf("first") > 0; });
    } else {
        script.step(
            "A's disk fails; A lets it go and is told",
            [&] {
                failTheDisk();
                ASSERT_TRUE(accept("first"));
            },
            [&] { return errorsOf("first") > 0; });
    }
    script.step("the storage's error, once", [&] {
        EXPECT_EQ(1u, errorsOf("first"));
        EXPECT_TRUE(m_a.ui(Service::Core)
                        .replied({R"("request":"pictureAcceptHigherQuality")",
                                  std::string(R"("error":")") + fault.told + "\""}));
    });
    // Nothing ends meanwhile.
    script.pause(2000);
    script.step(
        "A's disk is back; A lets it go again: B has it whole, and A hears so",
        [&] {
            EXPECT_FALSE(m_b.ui(Service::Core).saw("\"mostRecentError\"")) << "B was told nothing";
            EXPECT_FALSE(m_a.ui(Service::Core).saw("\"mostRecentError\""));
            m_disk.clear();
            ASSERT_TRUE(accept("again"));
        },
        [&] { return !largerOnB().empty() && !larger(m_a, m_onA).empty(); });
    ASSERT_EQ("", script.run(m_loop, 600000)) << logTail(m_a) << logTail(m_b);
    EXPECT_TRUE(pav::testing::phone::readFile(largerOnB()) == m_source) << "the larger picture whole on B";
    EXPECT_EQ(0u, errorsOf("again"));
    EXPECT_FALSE(m_b.ui(Service::Core).saw("\"mostRecentError\""));
    EXPECT_EQ(0, m_a.stop());
    EXPECT_EQ(0, m_b.stop());
    // Each phone's picture: the small and the larger transfer, both Done.
    for (CorePhone* phone : {&m_a, &m_b})
        EXPECT_EQ("3 3\n", phone->query("select S.State || ' ' || L.State from PictureTransfers P join FileTransfers S "
                                        "on S.FileTransferId = P.SmallFileTransferId join FileTransfers L on "
                                        "L.FileTransferId = P.LargeFileTransferId"))
            << phone->pin();
    expectNoSanitizerReports();
}

INSTANTIATE_TEST_SUITE_P(Faults, LargerPictureDiskFaultProcessTest,
                         ::testing::Values(Fault{"FullAtTheAcceptance", "ENOSPC", "StorageFull", false},
                                           Fault{"FailingAtTheAcceptance", "EIO", "StorageError", false},
                                           Fault{"FullMidway", "ENOSPC", "StorageFull", true},
                                           Fault{"FailingMidway", "EIO", "StorageError", true}),
                         [](::testing::TestParamInfo<Fault> const& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pav::test
