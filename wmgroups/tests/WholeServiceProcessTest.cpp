// The whole groups service on three phones, each a zeld with its own wmgroups process and a
// messaging core played by a proxy peer, and a server peer that forwards between their PINs. A's
// UI makes a group and invites B and C by PIN; both join. C then signs with a key that is not the
// one the group holds for it. In one run: a chat message from A reaches B's UI; a tampered
// datagram of A and a foreign-signed one of C are refused; a picture goes through the HTTPS cloud
// stand-in to B; an appointment of A's calendar reaches B's calendar and A's cancel as
// administrator removes it there. Every database is sound at the end.
#include "runtime/db/Sqlite3.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/Pictures.h"
#include "testing/Process.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/GroupsPhone.h"
#include "testing/phone/Json.h"
#include "testing/phone/PictureCloud.h"
#include "testing/server/ServerPeer.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/crypto/GroupCrypto.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/tests/DatabaseManagerTestPeer.h"
#include "wmgroups/tests/StoppedPhoneDatabase.h"

#include <gtest/gtest.h>

namespace tuq::test {
namespace {

using namespace pav::testing::phone;
using pav::testing::readWhole;
using pav::testing::writeWhole;
using pav::testing::server::ServerPeer;
namespace Names = database::GroupTableName;

// How often the text occurs in the text.
std::size_t occurrences(std::string const& text, std::string const& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

class WholeServiceProcessTest : public ::testing::Test {
protected:
    WholeServiceProcessTest() {
        for (GroupsPhone* phone : {&a, &b, &c}) PictureCloud::trust(*phone);
    }
    // The stopped phone signs from now on with a private key of its own making.
    static void signWithForeignKey(GroupsPhone& phone) {
        bool const found = withOnlyGroup(phone, [](database::DatabaseManager& db, std::uint32_t group) {
            std::uint32_t tableId = 0;
            ASSERT_TRUE(db.findTableId(group, Names::InternalData, tableId));
            auto key = db.getRecord(group, tableId, database::DataTableRecordKey::SigningPrivateKey);
            ASSERT_TRUE(key && key->getByteArray());
            auto const foreign = crypto::generateKeyPair();
            ASSERT_NE(*key->getByteArray(), foreign->privateKey);
            key->setByteArray(foreign->privateKey);
            ASSERT_TRUE(tuq::database::DatabaseManagerTestPeer(db).updateRecord(group, tableId, *key));
        });
        ASSERT_TRUE(found);
    }
    // The refusals of the sender's datagrams in the phone's log.
    static std::size_t refusals(GroupsPhone const& phone, GroupsPhone const& sender) {
        return occurrences(
            phone.log(),
            "TUQ::sync::GroupTransportVazozizur::onMessageReceived Invalid message from PIN=" + sender.pin());
    }

    orv::io::AsyncLoop m_loop;
    ServerPeer m_peer{m_loop};
    GroupsPhone a{"0a0b0c31", "Alice", "11"};
    GroupsPhone b{"0b0b0c32", "Bob", "22"};
    GroupsPhone c{"0c0b0c33", "Carol", "33"};
    PictureCloud m_cloud;
    ProxyCores m_cores{m_loop, {&a, &b, &c}, "Sent"};
};

TEST_F(WholeServiceProcessTest, AGroupsLifeOnThreePhones) {
    std::string const groupUri = "tuqpim://group/1";
    std::unique_ptr<UiClient> const calendarA = a.client();
    std::unique_ptr<UiClient> const calendarB = b.client();
    std::unique_ptr<UiClient> const calendarC = c.client();
    bool tamper = false;
    // Every datagram of A while the switch is on: a retried one may come before the appointment.
    tamperWhileOn(m_peer, a, tamper);
    auto const ready = [this](GroupsPhone& phone) {
        return phone.started() && m_peer.connected(phone.pin()) && phone.uiOpen() &&
               phone.logged("::prv_handleHello - received 'Hello' from name=pavcore");
    };
    std::size_t refusedOnB = 0;
    std::size_t foreignOnA = 0;
    std::size_t foreignOnB = 0;
    std::string const source = a.home() + "/data/sunset.jpg";
    std::string fullSizeAtB;
    std::string standup;
    pav::testing::Script script;
    script
        .step(
            "the phones start",
            [&] {
                for (GroupsPhone* phone : {&a, &b, &c}) phone->start();
            },
            [&] { return ready(a) && ready(b) && ready(c); })
        .step(
            "A's UI creates a group",
            [&] { a.request(R"({"groupCreateNew":{"name":"Team","description":"first","cookie":"c1"}})"); },
            [&] {
                return a.replied({R"("listAdd":{"type":"group")", R"("cookie":"c1")"});
            });
    inviteByPin(script, a, b, groupUri, "Alice", "i1");
    inviteByPin(script, a, c, groupUri, "Alice", "i2");
    script
        .waitFor("B knows C",
                 [&] {
                     return b.replied({R"("listAdd":{"type":"groupMember")", memberUri(c)}) &&
                            c.replied({R"("listAdd":{"type":"groupMember")", memberUri(b)});
                 })
        .step("C stops and takes a key the group does not know",
              [&] {
                  EXPECT_EQ(0, c.stop());
                  signWithForeignKey(c);
              })
        .step(
            "C starts again", [&] { c.start(); }, [&] { return ready(c); });
    sendChatMessage(script, a, b, "hello from A");
    script
        .step(
            "a tampered datagram of A is refused",
            [&] {
                refusedOnB = refusals(b, a);
                tamper = true;
                addAppointment(*calendarA, "Tampered");
            },
            [&] {
                return calendarA->replied({R"("subject":"Tampered")"}) && refusals(b, a) > refusedOnB &&
                       b.logged("TUQ::device::bugreport::sendEvent: bug report event sent");
            })
        .step(
            "C's foreign-signed appointment is refused",
            [&] {
                foreignOnA = refusals(a, c);
                foreignOnB = refusals(b, c);
                addAppointment(*calendarC, "Foreign");
            },
            [&] {
                return calendarC->replied({R"("subject":"Foreign")"}) && refusals(a, c) > foreignOnA &&
                       refusals(b, c) > foreignOnB;
            })
        .step(
            "A's UI shares a picture",
            [&] {
                tamper = false;
                writeWhole(source,
                           pav::testing::encodePicture(pav::testing::makePicture(2000, 1500, true), "jpeg", 90));
                a.request(request(
                    "groupPictureShare",
                    {{"picturePath", source}, {"caption", "Sunset"}, {"groupUri", groupUri}, {"cookie", "p1"}}));
            },
            [&] {
                m_cores.answerTokens(m_cloud.host());
                return a.replied({R"("groupPictureShareResponse":{"status":"Succeeded","cookie":"p1"})"}) &&
                       b.replied({R"("listAdd":{"type":"groupPicture")", R"("caption":"Sunset")"});
            })
        .step("the picture goes up and comes down to B", {},
              [&] {
                  m_cores.answerTokens(m_cloud.host());
                  for (std::string const& reply : b.replies()) {
                      if (reply.find(R"("listChange":{"type":"groupPicture")") == std::string::npos) continue;
                      std::string::size_type const at = reply.find(R"("picturePathFullsize":")");
                      if (at == std::string::npos) continue;
                      std::string::size_type const start = at + sizeof R"("picturePathFullsize":")" - 1;
                      fullSizeAtB = reply.substr(start, reply.find('"', start) - start);
                  }
                  std::string const uploaded = m_cloud.lastUpload();
                  return !fullSizeAtB.empty() && !uploaded.empty() && readWhole(fullSizeAtB) == uploaded;
              })
        .step(
            "A's calendar adds an appointment that reaches B", [&] { addAppointment(*calendarA, "Standup"); },
            [&] {
                standup = appointmentUri(calendarA->replies(), "Standup");
                return !standup.empty() && b.replied({R"("listAdd":{"type":"groupCalendarAppointment")",
                                                      R"("uri":")" + standup + "\"", R"("subject":"Standup")"});
            })
        .step(
            "B's calendar lists it",
            [&] {
                ASSERT_TRUE(calendarB->request(
                    request("requestListAll", {{"type", "groupCalendarAppointment"}, {"id", groupUri}})));
            },
            [&] {
                return calendarB->replied({R"("listAll":{"type":"groupCalendarAppointment")"}) &&
                       calendarB->replied({"listChunk", R"("uri":")" + standup + "\"", R"("subject":"Standup")"});
            });
    cancelAppointment(script, *calendarA, b, standup, "Standup");
    script.step(
        "B's calendar no longer lists it",
        [&] {
            calendarB->clearReplies();
            ASSERT_TRUE(calendarB->request(
                request("requestListAll", {{"type", "groupCalendarAppointment"}, {"id", groupUri}})));
        },
        [&] {
            return calendarB->replied({R"("listAll":{"type":"groupCalendarAppointment")"}) &&
                   calendarB->replied({R"("listChunk":{"type":"groupCalendarAppointment")", R"("last":true)"});
        });
    std::string const stuck = script.run(m_loop, 400000);
    std::string frames;
    for (std::string const& reply : calendarA->replies()) frames += "A's calendar: " + reply.substr(0, 300) + "\n";
    for (std::string const& reply : calendarB->replies()) frames += "B's calendar: " + reply.substr(0, 300) + "\n";
    for (std::string const& reply : b.replies()) frames += "B: " + reply.substr(0, 300) + "\n";
    ASSERT_EQ("", stuck) << frames << "A:\n"
                         << a.syncLines() << a.pictureLines() << "B:\n"
                         << b.syncLines() << b.pictureLines();
    for (std::string const& reply : calendarB->replies())
        if (reply.find("listChunk") != std::string::npos) {
            EXPECT_EQ(std::string::npos, reply.find(R"("uri":")" + standup + "\"")) << reply;
        }
    EXPECT_EQ(1, m_cloud.calls("/arbor/FlashPutFile"));
    stopWithSoundDatabases({&a, &b, &c});
    expectRefusedAppointmentsOnlyAtTheirSenders(a, b, c);
}

}  // namespace
}  // namespace tuq::test
