// Three phones, each a zeld with its own wmgroups process, and a server peer that forwards between
// their PINs. A makes a group through its UI; B and C are made members the way a finished
// invitation leaves them, but C signs with a key that is not the one the group holds for it. A
// tampered datagram of A and C's foreign-signed ones are refused; an appointment that A's calendar
// adds reaches B's UI, and A's cancel as administrator removes it there. Every database is sound.
#include "runtime/db/Sqlite3.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/io/Clock.h"
#include "testing/LoopRunner.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/GroupsPhone.h"
#include "testing/server/ServerPeer.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/crypto/GroupCrypto.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/SharedDatabase.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/tests/DatabaseManagerTestPeer.h"

#include <gtest/gtest.h>

namespace tuq::test {
namespace {

using namespace pav::testing::phone;
using pav::testing::server::ServerPeer;
namespace Names = database::GroupTableName;

std::uint64_t const st_joined = 1700000000000;

class ThreePhonesCalendarProcessTest : public ::testing::Test {
protected:
    static void put(database::DatabaseManager& db, std::uint32_t groupId, std::string const& table,
                    database::Record record, std::string const& author) {
        record.time = st_joined;
        record.author = record.creator = orv::pin::Pin(author);
        std::uint32_t tableId = 0;
        ASSERT_TRUE(db.findTableId(groupId, table, tableId));
        ASSERT_TRUE(tuq::database::DatabaseManagerTestPeer(db).createRecord(groupId, tableId, record));
    }
    // The joiner's keys and name on A; its signing key pair, or a foreign one.
    std::unique_ptr<crypto::PublicPrivateKeyPair> registerOnA(database::DatabaseManager& dbA, GroupsPhone& joiner,
                                                              std::string const& name, std::uint8_t registrationId,
                                                              std::unique_ptr<crypto::PublicPrivateKeyPair>& encryption,
                                                              bool foreign) {
        auto signing = crypto::generateKeyPair();
        encryption = crypto::generateKeyPair();
        auto const keys = database::SharedDatabase::encodeMemberKeys(signing->publicKey, encryption->publicKey);
        put(dbA, m_groupA, Names::GroupMembers, database::Record(joiner.pin(), keys), a.pin());
        put(dbA, m_groupA, Names::MemberInfo, database::Record(joiner.pin() + "/N", name), a.pin());
        put(dbA, m_groupA, Names::MemberInfo,
            database::Record(joiner.pin() + "/R", std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, registrationId}),
            a.pin());
        return foreign ? crypto::generateKeyPair() : std::move(signing);
    }
    // On the joiner's phone: the group with its private keys and every member A knows.
    void joinOffline(database::DatabaseManager& dbA, database::DatabaseManager& joinerDb, GroupsPhone& joiner,
                     crypto::PublicPrivateKeyPair const& signing, crypto::PublicPrivateKeyPair const& encryption) {
        std::vector<database::DatabaseManager::NewRecord> joined;
        joined.push_back({Names::InternalData, database::Record("KeyS", signing.privateKey)});
        joined.push_back({Names::InternalData, database::Record("KeyE", encryption.privateKey)});
        for (std::string const& table : {Names::GroupMembers, Names::MemberInfo}) {
            std::vector<database::DatabaseManager::RecordPtr> records;
            dbA.getRecords(m_groupA, table, records);
            for (auto const& record : records) joined.push_back({table, *record});
        }
        joined.push_back({Names::Admin, *dbA.getRecord(m_groupA, Names::Admin, ".Admin-" + a.pin())});
        joined.push_back({Names::InternalJoinTime, database::Record(joiner.pin())});
        for (auto& record : joined) {
            if (record.record.time == 0) record.record.time = st_joined;
            record.record.setPinsIfZero(orv::pin::Pin(joiner.pin()));
        }
        auto const group = dbA.getGroup(m_groupA);
        auto const made =
            joinerDb.createGroupFromUniqueName(group->uniqueName, group->description, 0, group->displayName, joined);
        ASSERT_TRUE(made);
        EXPECT_EQ(m_groupA, made->id);
    }
    void installMembers() {
        orv::db::Sqlite3 library;
        core::Profile profileA, profileB, profileC;
        profileA.m_pin = a.pin();
        profileB.m_pin = b.pin();
        profileC.m_pin = c.pin();
        database::DatabaseManager dbA(library, profileA, a.database(), false, orv::io::Clock());
        database::DatabaseManager dbB(library, profileB, b.database(), false, orv::io::Clock());
        database::DatabaseManager dbC(library, profileC, c.database(), false, orv::io::Clock());
        std::vector<std::uint32_t> ids;
        ASSERT_TRUE(dbA.readGroupIds(ids));
        ASSERT_EQ(1u, ids.size());
        m_groupA = ids[0];
        std::unique_ptr<crypto::PublicPrivateKeyPair> encryptionB, encryptionC;
        auto const signingB = registerOnA(dbA, b, "Bob", 22, encryptionB, false);
        auto const signingC = registerOnA(dbA, c, "Carol", 33, encryptionC, true);
        joinOffline(dbA, dbB, b, *signingB, *encryptionB);
        joinOffline(dbA, dbC, c, *signingC, *encryptionC);
    }

    orv::io::AsyncLoop m_loop;
    ServerPeer m_peer{m_loop};
    GroupsPhone a{"0a0b0c21", "Alice", "11"};
    GroupsPhone b{"0b0b0c22", "Bob", "22"};
    GroupsPhone c{"0c0b0c23", "Carol", "33"};
    std::uint32_t m_groupA = 0;
};

TEST_F(ThreePhonesCalendarProcessTest, RefusedSendersLeaveNoTraceAndACancelledAppointmentLeavesEveryPhone) {
    std::unique_ptr<UiClient> const calendarA = a.client();
    std::unique_ptr<UiClient> const calendarC = c.client();
    bool tamper = false;
    // Every datagram of A while the switch is on: a retried one may come before the appointment.
    tamperWhileOn(m_peer, a, tamper);
    std::string standup;
    pav::testing::Script script;
    script
        .step(
            "A starts", [&] { a.start(); }, [&] { return a.started() && a.uiOpen(); })
        .step(
            "A's UI creates a group", [&] { a.request(R"({"groupCreateNew":{"name":"Team","cookie":"c1"}})"); },
            [&] {
                return a.replied({R"("listAdd":{"type":"group")", R"("cookie":"c1")"});
            })
        .step("A stops; B and C join offline", [&] {
            EXPECT_EQ(0, a.stop());
            installMembers();
        });
    // One script for the whole run: a stopped loop forgets the peer's watches.
    for (GroupsPhone* phone : {&a, &b, &c}) {
        script.step(
            "a phone starts", [phone] { phone->start(); },
            [&, phone] { return phone->started() && m_peer.connected(phone->pin()) && phone->uiOpen(); });
    }
    script
        .step(
            "a tampered datagram of A is refused",
            [&] {
                tamper = true;
                addAppointment(*calendarA, "Tampered");
            },
            [&] {
                return calendarA->replied({R"("subject":"Tampered")"}) &&
                       b.logged("TUQ::sync::GroupTransportVazozizur::onMessageReceived Invalid message from PIN=" +
                                a.pin()) &&
                       b.logged("TUQ::device::bugreport::sendEvent: bug report event sent");
            })
        .step(
            "C's foreign-signed appointment is refused", [&] { addAppointment(*calendarC, "Foreign"); },
            [&] {
                std::string const refused =
                    "TUQ::sync::GroupTransportVazozizur::onMessageReceived Invalid message from PIN=" + c.pin();
                return calendarC->replied({R"("subject":"Foreign")"}) && a.logged(refused) && b.logged(refused);
            })
        .step(
            "A's calendar adds an appointment that reaches B",
            [&] {
                tamper = false;
                addAppointment(*calendarA, "Standup");
            },
            [&] {
                standup = appointmentUri(calendarA->replies(), "Standup");
                return !standup.empty() &&
                       b.replied({R"("listAdd":{"type":"groupCalendarAppointment")", R"("uri":")" + standup + "\"",
                                  R"("subject":"Standup")"}) &&
                       b.replied({R"("listAdd":{"type":"groupEventsUpcoming")", R"("uri":")" + standup + "\""});
            });
    cancelAppointment(script, *calendarA, b, standup, "Standup");
    std::string const stuck = script.run(m_loop, 180000);
    std::string frames;
    for (std::string const& reply : calendarA->replies()) frames += "A's calendar: " + reply.substr(0, 400) + "\n";
    for (std::string const& reply : b.replies()) frames += "B: " + reply.substr(0, 400) + "\n";
    ASSERT_EQ("", stuck) << frames << "A:\n" << a.syncLines() << "B:\n" << b.syncLines();
    stopWithSoundDatabases({&a, &b, &c});
    expectRefusedAppointmentsOnlyAtTheirSenders(a, b, c);
}

}  // namespace
}  // namespace tuq::test
