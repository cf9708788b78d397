// A full disk (ENOSPC on write) or a failing one (EIO on sync) under a phone's messaging core while
// A texts B, cleared once it has shown: every text the user wrote is either kept and delivered, or
// refused with an answer the UI shows (the user then sends it again); B never holds a text A does
// not; the states are right without a restart, and a restart hands out no id used before.
#include "pavcore/tests/ChatPhones.h"
#include "testing/LoopRunner.h"
#include "testing/phone/FaultyDisk.h"
#include "testing/phone/LogLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pav::test {
namespace {

using pav::testing::phone::FaultyDisk;

struct Fault {
    char const* name;
    // Whose store fails: the sender's (A) or the receiver's (B).
    bool sender;
    char const* error;
    char const* calls;
    // Texts Delivered before the fault; -1: the fault comes before the burst.
    int deliveredBefore;
};

class DiskFaultProcessTest : public ChatPhones, public ::testing::WithParamInterface<Fault> {
protected:
    static constexpr int total = 120;

    DiskFaultProcessTest() {
        m_disk.attach(m_a);
        m_disk.attach(m_b);
        // The network keeps what a phone does not take.
        m_server.peer().setHolding(1000);
    }

    // The texts of the chat A's UI was told of as stored (listAdd), by their words.
    static std::set<std::string> announced(UiClient& ui) {
        std::set<std::string> texts;
        std::string const head = std::string("{\"listAdd\":{\"type\":\"message\",\"id\":\"") + chat + "\"";
        for (auto const& t : ui.replies()) {
            if (t.rfind(head, 0) != 0) continue;
            for (auto at = t.find("\"message\":\""); at != std::string::npos; at = t.find("\"message\":\"", at + 1))
                texts.insert(t.substr(at + 11, t.find('"', at + 11) - at - 11));
        }
        return texts;
    }
    // The texts A's UI was told were not sent, in the order told.
    static std::vector<std::string> refused(UiClient& ui) {
        std::vector<std::string> texts;
        std::string const head = std::string("{\"textMessageError\":{\"conversationUri\":\"") + chat + "\",\"text\":\"";
        for (auto const& t : ui.replies())
            if (t.rfind(head, 0) == 0) texts.push_back(t.substr(head.size(), t.find('"', head.size()) - head.size()));
        return texts;
    }
    // Every text of the burst was answered: told stored, or told not sent.
    static bool everyTextAnswered(UiClient& ui, int count) {
        std::set<std::string> answered = announced(ui);
        for (std::string const& words : refused(ui)) answered.insert(words);
        for (int n = 1; n <= count; ++n)
            if (!answered.count(text(n))) return false;
        return true;
    }
    // The user sends again each text told not sent that is not stored.
    void sendRefusedAgain() {
        std::set<std::string> const stored = announced(m_a.ui(Service::Core));
        for (std::string const& words : refused(m_a.ui(Service::Core))) {
            if (!stored.count(words) && m_resent.insert(words).second) {
                ASSERT_TRUE(sendText(m_a, words));
            }
        }
    }
    // Every text A stored is Delivered in A's list, without a restart.
    bool everyStoredTextDelivered() {
        std::size_t const stored = announced(m_a.ui(Service::Core)).size();
        boost::optional<std::size_t> const listed = listedDelivered(m_a.ui(Service::Core));
        return listed && *listed == stored;
    }
    std::string storePath(bool sender) const { return sender ? m_a.database() : m_b.database(); }
    static std::vector<std::string> lines(std::string const& text) {
        std::vector<std::string> out;
        for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1)
            out.push_back(text.substr(at, text.find('\n', at) - at));
        return out;
    }

    FaultyDisk m_disk;
    std::set<std::string> m_resent;
};

// A texts B in a burst; the disk under one phone's store fails for a while (until the sender has
// refused texts, or the receiver has refused datagrams) and comes back: each text ends once on B,
// Delivered on A, in A's order, and A's restart loses nothing later.
TEST_P(DiskFaultProcessTest, EveryTextIsKeptAndDeliveredOrRefusedVisibly) {
    Fault const fault = GetParam();
    std::string const path = storePath(fault.sender);
    std::size_t logFrom = 0;
    auto const failDisk = [&] {
        logFrom = m_b.log().size();
        m_disk.fail(fault.error, fault.calls, path);
    };
    pav::testing::Script script;
    setupBoth(script);
    script.step(
        "chat", [&] { ASSERT_TRUE(startChat()); }, [&] { return m_a.saw("\"type\":\"conversation\""); });
    auto const burst = [&](int from, int to) {
        for (int n = from; n <= to; ++n) ASSERT_TRUE(sendText(m_a, text(n)));
    };
    if (fault.deliveredBefore < 0) {
        script.step("the disk fails; the burst", [&] {
            failDisk();
            burst(1, total);
        });
    } else {
        // Half the burst before the fault, half during it.
        script.step(
            "burst", [&] { burst(1, total / 2); },
            [&] { return delivered(m_a.ui(Service::Core)) >= std::size_t(fault.deliveredBefore); });
        script.step("the disk fails; the rest of the burst", [&] {
            failDisk();
            burst(total / 2 + 1, total);
        });
    }
    // The fault has shown: the sender refused texts, or the receiver refused datagrams.
    script.waitFor("the fault shows", [&] {
        if (fault.sender) return !refused(m_a.ui(Service::Core)).empty();
        std::string const log = m_b.log();
        return log.find("orv::db::Batch: Can't commit", logFrom) != std::string::npos ||
               log.find("orv::db::Batch: The store rolled back", logFrom) != std::string::npos ||
               log.find("returning NotDelivered", logFrom) != std::string::npos;
    });
    script.step(
        "the disk is back", [&] { m_disk.clear(); }, [&] { return everyTextAnswered(m_a.ui(Service::Core), total); });
    script.step(
        "the user sends the refused texts again", [&] { sendRefusedAgain(); },
        [&] { return announced(m_a.ui(Service::Core)).size() == std::size_t(total); });
    script.waitFor("every text Delivered on A, without a restart", [&] { return everyStoredTextDelivered(); });
    // A restart: the ids A hands out now were never used, so B keeps every new text. One script:
    // a loop that stopped forgets what it watched, the server among it.
    script.step(
        "A started again",
        [&] {
            if (fault.sender) {
                EXPECT_FALSE(refused(m_a.ui(Service::Core)).empty());
            }
            EXPECT_EQ(0, m_a.stop());
            m_a.start({"-g", "6"});
        },
        [&] { return m_a.started(); });
    script.waitFor("UI client again", [&] { return m_a.openUi(); });
    script.step(
        "more texts",
        [&] {
            for (int n = 1; n <= 40; ++n) ASSERT_TRUE(sendText(m_a, "n" + text(n).substr(1)));
        },
        [&] { return delivered(m_a.ui(Service::Core)) == 40u; });
    ASSERT_EQ("", script.run(m_loop, 400000)) << logTail(m_a) << logTail(m_b);

    EXPECT_EQ(0, m_a.stop());
    EXPECT_EQ(0, m_b.stop());
    // B holds exactly A's texts, each once; every one Delivered on A. A datagram that B refused is
    // offered again by the network, which may meanwhile bring B the ones after it: in A's order
    // unless B's disk failed.
    std::string const sent = stored(m_a, false);
    std::string const received = stored(m_b, true);
    if (fault.sender) {
        EXPECT_EQ(sent, received);
    }
    std::vector<std::string> const atA = lines(sent);
    std::vector<std::string> atB = lines(received);
    EXPECT_EQ(std::size_t(total + 40), atA.size());
    EXPECT_EQ(atA.size(), std::set<std::string>(atA.begin(), atA.end()).size()) << "a text stored twice on A";
    std::vector<std::string> sortedA = atA;
    std::sort(sortedA.begin(), sortedA.end());
    std::sort(atB.begin(), atB.end());
    EXPECT_EQ(sortedA, atB) << "B holds other texts than A";
    EXPECT_EQ(std::to_string(total + 40) + "\n",
              m_a.query("select count(*) from TextMessages where IsInbound = 0 and Type = 0 and State = 4"));
    for (CorePhone* phone : {&m_a, &m_b}) EXPECT_EQ("ok\n", phone->query("pragma integrity_check")) << phone->pin();
    expectNoSanitizerReports();
}

INSTANTIATE_TEST_SUITE_P(Faults, DiskFaultProcessTest,
                         ::testing::Values(Fault{"SenderFullBeforeTheBurst", true, "ENOSPC", "write", -1},
                                           Fault{"SenderFullDuringTheBurst", true, "ENOSPC", "write", 20},
                                           Fault{"SenderSyncFailsDuringTheBurst", true, "EIO", "sync", 20},
                                           Fault{"ReceiverFullDuringTheBurst", false, "ENOSPC", "write", 20},
                                           Fault{"ReceiverSyncFailsDuringTheBurst", false, "EIO", "sync", 20}),
                         [](::testing::TestParamInfo<Fault> const& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pav::test

namespace pav::test {
namespace {

char const st_setupWaits[] = "The phone's storage is full: the set-up waits until its start can be stored";

class DiskFaultStartProcessTest : public ChatPhones {
protected:
    DiskFaultStartProcessTest() { m_disk.attach(m_a); }

    pav::testing::phone::FaultyDisk m_disk;
};

using pav::testing::phone::linesOf;
using pav::testing::phone::repeatedErrors;

// A new phone whose disk is full: its core says so in words a user reads, once however long it
// waits, and starts once there is room, saying that too; then its set-up, its contact and a text go
// as on any phone.
TEST_F(DiskFaultStartProcessTest, ANewPhoneOnAFullDiskStartsOnceThereIsRoom) {
    std::string const waits = "[STARTUP] The phone's storage is full: pavcore can't open its messages store";
    std::string const starts = "[STARTUP] The phone's storage takes the messages store again: pavcore starts";
    pav::testing::Script script;
    script.step(
        "A's disk is full; its core starts",
        [&] {
            m_disk.fill(m_a.database());
            m_a.publishPlatformData();
            m_a.start({"-g", "6"});
        },
        [&] { return m_a.logged(waits); });
    // Long enough for a few of its tries.
    script.pause(7000);
    script.step("it said so once, as a warning, and each of its store's errors once", [&] {
        EXPECT_EQ(std::make_pair(1, 1), linesOf(m_a.log(), waits, 3));
        EXPECT_EQ((std::map<std::string, int>()), repeatedErrors(m_a.log()));
    });
    script.step(
        "the disk has room again", [&] { m_disk.clear(); },
        [&] { return pav::testing::phone::coreReady(m_a, m_server); });
    script.step("it says that the wait ended, once, and not that it waits", [&] {
        EXPECT_EQ(std::make_pair(1, 1), linesOf(m_a.log(), waits, 3));
        EXPECT_EQ(std::make_pair(1, 1), linesOf(m_a.log(), starts, 3));
    });
    pav::testing::phone::startPhones(script, m_server, {&m_b}, {Service::Core});
    pav::testing::phone::setUpPhones(script, m_server, {&m_a, &m_b});
    script.step(
        "contacts",
        [this] {
            ASSERT_TRUE(m_server.addContact(m_a, m_b, "N" + m_b.pin()));
            ASSERT_TRUE(m_server.addContact(m_b, m_a, "N" + m_a.pin()));
        },
        [this] { return m_a.saw("\"type\":\"contact\"") && m_b.saw("\"type\":\"contact\""); });
    script.step(
        "a text",
        [&] {
            ASSERT_TRUE(startChat());
            ASSERT_TRUE(sendText(m_a, "after the wait"));
        },
        [&] { return delivered(m_a.ui(Service::Core)) == 1u; });
    ASSERT_EQ("", script.run(m_loop, 180000)) << logTail(m_a);
    EXPECT_TRUE(m_a.running(Service::Core));
    EXPECT_EQ(0, m_a.stop());
    EXPECT_EQ(0, m_b.stop());
    EXPECT_EQ("after the wait\n", stored(m_b, true));
    EXPECT_EQ("ok\n", m_a.query("pragma integrity_check"));
    expectNoSanitizerReports();
}

// A phone whose core made its store and stopped before its set-up starts again on a full disk:
// the set-up the UI asks for meanwhile finishes once there is room, without a restart.
TEST_F(DiskFaultStartProcessTest, AnExistingPhoneOnAFullDiskFinishesItsSetUpOnceThereIsRoom) {
    pav::testing::Script script;
    pav::testing::phone::startPhones(script, m_server, {&m_a, &m_b}, {Service::Core});
    script.step(
        "A stops; its disk is full; it starts again",
        [&] {
            EXPECT_EQ(0, m_a.stop());
            m_disk.fill(m_a.database());
            m_a.start({"-g", "6"});
        },
        [&] {
            return m_a.logged("[STARTUP] The phone's storage is full") || pav::testing::phone::coreReady(m_a, m_server);
        });
    std::size_t logFrom = 0;
    script.step(
        "A's UI asks for the set-up, and the core has handled it",
        [&] {
            logFrom = m_a.log().size();
            if (pav::testing::phone::coreReady(m_a, m_server)) {
                ASSERT_TRUE(m_a.request(pav::testing::phone::request("setupSkip")));
            }
        },
        [&] {
            if (!pav::testing::phone::coreReady(m_a, m_server)) return true;
            std::string const log = m_a.log();
            // A set-up that waits tells the client that asked why: once its answer has come.
            if (log.find(st_setupWaits, logFrom) != std::string::npos)
                return m_a.saw(R"({"requestError":{"request":"setupSkip","error":"StorageFullWaits"})");
            for (char const* handled : {"failing setup", "Setup state changed from NotRequested"})
                if (log.find(handled, logFrom) != std::string::npos) return true;
            return false;
        });
    // Long enough for a few of the waits' tries.
    script.pause(5000);
    script.step(
        "the disk has room again: A's set-up goes on by itself",
        [&] {
            // Each store error of the waits' tries said once.
            EXPECT_EQ((std::map<std::string, int>()), repeatedErrors(m_a.log(), logFrom));
            // The core waited at its start, or its set-up waits.
            EXPECT_TRUE(m_a.logged(st_setupWaits) || m_a.logged("[STARTUP] The phone's storage is full"));
            EXPECT_FALSE(m_a.saw("setupError"));
            // A set-up that waits tells the client that asked why.
            if (m_a.logged(st_setupWaits)) {
                EXPECT_TRUE(m_a.saw(R"({"requestError":{"request":"setupSkip","error":"StorageFullWaits"})"));
            }
            m_disk.clear();
        },
        [&] { return pav::testing::phone::coreReady(m_a, m_server) && m_a.saw("\"state\":\"Ongoing\""); });
    pav::testing::phone::setUpPhones(script, m_server, {&m_a, &m_b});
    ASSERT_EQ("", script.run(m_loop, 180000)) << logTail(m_a);
    EXPECT_FALSE(m_a.saw("setupError"));
    EXPECT_EQ(0, m_a.stop());
    EXPECT_EQ(0, m_b.stop());
    EXPECT_EQ("ok\n", m_a.query("pragma integrity_check"));
    expectNoSanitizerReports();
}

// A phone that met its identity account and stopped before its set-up starts again and again on a
// full or failing disk: one whose syncs fail, a full one with no room at all, one whose writes fail,
// a full one with the room of a few pages. Each time either its start waits for the store and says
// so (to pav's set-up, through the core's start object), or it starts, its link comes up and wants to
// write, and its UI asks for the set-up: the core lives on, and its answer tells the UI the set-up
// waits. Once the disk is back the set-up goes on by itself.
TEST_F(DiskFaultStartProcessTest, AnExistingPhoneStartedOnAFaultyDiskWaitsAndSaysSo) {
    struct Fault {
        char const* error;
        char const* calls;
        long long room;
        char const* told;
        char const* startWaits;
    };
    Fault const faults[] = {{"EIO", "sync", 0, "StorageErrorWaits", "[STARTUP] The phone's storage fails"},
                            {"ENOSPC", "write", 0, "StorageFullWaits", "[STARTUP] The phone's storage is full"},
                            {"EIO", "write", 0, "StorageErrorWaits", "[STARTUP] The phone's storage fails"},
                            {"ENOSPC", "write", 8192, "StorageFullWaits", "[STARTUP] The phone's storage is full"}};
    int const starts = 20;
    pav::testing::Script script;
    pav::testing::phone::startPhones(script, m_server, {&m_a}, {Service::Core});
    script.step(
        "A's UI gives its identity account; its link makes its key with the server",
        [&] { ASSERT_TRUE(m_a.request(pav::testing::phone::wmidCredentials(m_a.pin()))); },
        [&] { return m_a.logged("Received KeyNego Devy response"); });
    auto const before = std::make_shared<std::size_t>(0);
    for (int start = 0; start < starts; ++start) {
        Fault const fault = faults[start % (sizeof faults / sizeof *faults)];
        std::string const answer =
            std::string(R"({"requestError":{"request":"setupSkip","error":")") + fault.told + "\"";
        std::string const name = "start " + std::to_string(start + 1) + " on " + fault.error + " " + fault.calls +
                                 " (room " + std::to_string(fault.room) + ")";
        script.step(
            name + ": A stops and starts again",
            [&, fault] {
                EXPECT_EQ(0, m_a.stop()) << m_a.standardOutput();
                m_disk.clear();
                if (fault.room > 0)
                    m_disk.fill(m_a.database(), fault.room);
                else
                    m_disk.fail(fault.error, fault.calls, m_a.database());
                m_a.start({"-g", "6"});
            },
            [&, fault] { return pav::testing::phone::coreReady(m_a, m_server) || m_a.logged(fault.startWaits); });
        script.step(
            name + ": the set-up hears that it waits",
            [&, before, answer] {
                *before = m_a.ui(Service::Core).count({answer});
                if (pav::testing::phone::coreReady(m_a, m_server)) {
                    ASSERT_TRUE(m_a.request(pav::testing::phone::request("setupSkip")));
                }
            },
            [&, before, answer, fault] {
                return m_a.logged(fault.startWaits) || m_a.ui(Service::Core).count({answer}) > *before;
            });
        script.step(name + ": the core lives on, the set-up has not gone on", [&] {
            EXPECT_TRUE(m_a.running(Service::Core)) << m_a.standardOutput();
            EXPECT_FALSE(m_a.logged("Setup state changed from NotRequested to Ongoing"));
        });
    }
    script.step(
        "the disk is back: A's set-up goes on by itself", [&] { m_disk.clear(); },
        [&] { return m_a.logged("Setup state changed from NotRequested to Ongoing"); });
    pav::testing::phone::setUpPhones(script, m_server, {&m_a});
    ASSERT_EQ("", script.run(m_loop, 600000)) << logTail(m_a);
    EXPECT_FALSE(m_a.saw("setupError"));
    EXPECT_EQ(0, m_a.stop());
    EXPECT_EQ("ok\n", m_a.query("pragma integrity_check"));
    expectNoSanitizerReports();
}

// Stopped while it waits for room, the core ends cleanly.
TEST_F(DiskFaultStartProcessTest, ACoreWaitingForRoomStopsCleanly) {
    pav::testing::Script script;
    script.step(
        "A's disk is full; its core starts",
        [&] {
            m_disk.fill(m_a.database());
            m_a.start({"-g", "6"});
        },
        [&] { return m_a.logged("[STARTUP] The phone's storage is full"); });
    ASSERT_EQ("", script.run(m_loop, 60000)) << logTail(m_a);
    EXPECT_EQ(0, m_a.stop());
    EXPECT_TRUE(m_a.logged("Stopped before the start was complete"));
}

// A request the store fails on a set-up phone is answered with why, to the client that asked;
// once the disk is back the same request is served.
TEST_F(DiskFaultStartProcessTest, ARequestTheStoreFailsIsAnsweredWithAnError) {
    struct Fault {
        char const* error;
        char const* calls;
        char const* told;
    };
    // Each request as the UI sends it (its round in the text, so that each asks for a change), the
    // name it is answered under, and a piece of the answer that serves it.
    struct Asked {
        char const* name;
        std::function<std::string(int)> text;
        char const* served;
    };
    Fault const faults[] = {{"ENOSPC", "write", "StorageFull"}, {"EIO", "sync", "StorageError"}};
    std::vector<Asked> const requests = {
        {"nfcInviteCreate", [](int) { return std::string(R"({"nfcInviteCreate":{}})"); }, R"({"nfcInvite":{"id":")"},
        {"wmidCredentials",
         [this](int round) {
             return pav::testing::phone::request(
                 "wmidCredentials", {{"ecoId", "eco-" + m_a.pin()}, {"token", "token" + std::to_string(round)}});
         },
         R"("name":"wmidState")"},
        {"requestListChange",
         [](int round) {
             return R"({"requestListChange":{"type":"global","cookie":"c)" + std::to_string(round) +
                    R"(","elements":[{"name":"profile","value":{"displayName":"Zed )" + std::to_string(round) +
                    R"("}}]}})";
         },
         R"("displayName":"Zed )"},
    };
    pav::testing::Script script;
    setupBoth(script, false);
    int round = 0;
    for (Asked const& each : requests) {
        Asked const* const asked = &each;
        for (Fault const& fault : faults) {
            std::string const answer =
                std::string(R"({"requestError":{"request":")") + asked->name + R"(","error":")" + fault.told + "\"";
            auto const before = std::make_shared<std::size_t>(0);
            ++round;
            script.step(
                std::string("the disk fails (") + fault.error + "); the UI asks " + asked->name,
                [&, asked, before, fault, answer, round] {
                    *before = m_a.ui(Service::Core).count({answer});
                    m_disk.fail(fault.error, fault.calls, m_a.database());
                    ASSERT_TRUE(m_a.request(asked->text(2 * round)));
                },
                [&, before, answer] { return m_a.ui(Service::Core).count({answer}) > *before; });
            script.step(
                std::string("the disk is back; the UI asks ") + asked->name + " again",
                [&, asked, before, round] {
                    m_disk.clear();
                    *before = m_a.ui(Service::Core).count({asked->served});
                    ASSERT_TRUE(m_a.request(asked->text(2 * round + 1)));
                },
                [&, asked, before] { return m_a.ui(Service::Core).count({asked->served}) > *before; });
        }
    }
    ASSERT_EQ("", script.run(m_loop, 300000)) << logTail(m_a);
    EXPECT_TRUE(m_a.running(Service::Core));
    EXPECT_EQ(0, m_a.stop());
    EXPECT_EQ("ok\n", m_a.query("pragma integrity_check"));
    // The last change asked for once the disk was back is the one kept.
    EXPECT_EQ("Zed " + std::to_string(2 * round + 1) + "\n",
              m_a.query("select DisplayName from Users where UserId = 0"));
    expectNoSanitizerReports();
}

}  // namespace
}  // namespace pav::test
