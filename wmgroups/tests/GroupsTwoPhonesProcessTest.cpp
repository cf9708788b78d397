// Two phones, each a zeld with its own wmgroups process, and a server peer that forwards between
// their PINs: a group made through A's UI, B made a member the way a finished invitation leaves it,
// then changes, the administrator password, administrator rights, a tampered datagram and a
// SIGKILL during a burst; a chat message between the UIs; a picture through the HTTPS cloud stand-in.
// With a third phone and the messaging core's proxy object played by the test: invitations by PIN,
// with a security question, by e-mail and by QR code.
#include "runtime/db/Sqlite3.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/io/Clock.h"
#include "testing/LoopRunner.h"
#include "testing/Pictures.h"
#include "testing/Process.h"
#include "testing/TempDir.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/GroupsPhone.h"
#include "testing/phone/Json.h"
#include "testing/phone/PictureCloud.h"
#include "testing/server/ServerPeer.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/crypto/GroupCrypto.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/SharedDatabase.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/tests/DatabaseManagerTestPeer.h"
#include "wmgroups/tests/StoppedPhoneDatabase.h"
#include "wmgroups/tests/Tools.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <sstream>

namespace tuq::test {
namespace {

using namespace pav::testing::phone;
using pav::testing::readWhole;
using pav::testing::writeWhole;
using pav::testing::server::Entry;
using pav::testing::server::ServerPeer;
namespace Names = database::GroupTableName;

class GroupsTwoPhonesProcessTest : public ::testing::Test {
protected:
    // B joins A's group as a finished invitation leaves it: member keys on both phones, the group
    // row with its own private keys on B. Both programs are stopped.
    void installMembership() {
        orv::db::Sqlite3 library;
        core::Profile profileA, profileB;
        profileA.m_pin = a.pin();
        profileB.m_pin = b.pin();
        database::DatabaseManager dbA(library, profileA, a.database(), false, orv::io::Clock());
        database::DatabaseManager dbB(library, profileB, b.database(), false, orv::io::Clock());
        std::vector<std::uint32_t> ids;
        ASSERT_TRUE(dbA.readGroupIds(ids));
        ASSERT_EQ(1u, ids.size());
        m_groupA = ids[0];
        auto const group = dbA.getGroup(m_groupA);
        auto signing = crypto::generateKeyPair();
        auto encryption = crypto::generateKeyPair();
        auto const keys = database::SharedDatabase::encodeMemberKeys(signing->publicKey, encryption->publicKey);
        std::uint64_t const now = 1700000000000;
        auto const put = [](database::DatabaseManager& db, std::uint32_t groupId, std::string const& table,
                            database::Record record, std::string const& author) {
            record.time = now;
            record.author = record.creator = orv::pin::Pin(author);
            std::uint32_t tableId = 0;
            ASSERT_TRUE(db.findTableId(groupId, table, tableId));
            ASSERT_TRUE(tuq::database::DatabaseManagerTestPeer(db).createRecord(groupId, tableId, record));
        };
        put(dbA, m_groupA, Names::GroupMembers, database::Record(b.pin(), keys), a.pin());
        put(dbA, m_groupA, Names::MemberInfo, database::Record(b.pin() + "/N", std::string("Bob")), a.pin());
        put(dbA, m_groupA, Names::MemberInfo,
            database::Record(b.pin() + "/R", std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 22}), a.pin());
        std::vector<database::DatabaseManager::NewRecord> joined;
        joined.push_back({Names::InternalData, database::Record("KeyS", signing->privateKey)});
        joined.push_back({Names::InternalData, database::Record("KeyE", encryption->privateKey)});
        joined.push_back({Names::GroupMembers, *dbA.getRecord(m_groupA, Names::GroupMembers, a.pin())});
        joined.push_back({Names::GroupMembers, database::Record(b.pin(), keys)});
        joined.push_back({Names::MemberInfo, *dbA.getRecord(m_groupA, Names::MemberInfo, a.pin() + "/N")});
        joined.push_back({Names::MemberInfo, *dbA.getRecord(m_groupA, Names::MemberInfo, b.pin() + "/N")});
        joined.push_back({Names::Admin, *dbA.getRecord(m_groupA, Names::Admin, ".Admin-" + a.pin())});
        joined.push_back({Names::InternalJoinTime, database::Record(b.pin())});
        if (auto const serverId = dbA.getRecord(m_groupA, Names::Server, database::ServerTableRecordKey::SrvGrpId))
            joined.push_back({Names::Server, *serverId});
        for (auto& record : joined) {
            if (record.record.time == 0) record.record.time = now;
            record.record.setPinsIfZero(orv::pin::Pin(b.pin()));
        }
        auto const made =
            dbB.createGroupFromUniqueName(group->uniqueName, group->description, 0, group->displayName, joined);
        ASSERT_TRUE(made);
        m_groupB = made->id;
    }
    // A's UI creates a group, B joins it while both are stopped, then both run with their UIs open.
    void groupWithBJoinedOffline(pav::testing::Script& script) {
        script
            .step(
                "A starts", [&] { a.start(); }, [&] { return a.started(); })
            .step(
                "A creates a group",
                [&] { a.request(R"({"groupCreateNew":{"name":"Team","description":"first","cookie":"c1"}})"); },
                [&] {
                    return a.replied({R"("listAdd":{"type":"group")", R"("cookie":"c1")"});
                })
            .step("A stops; B joins offline",
                  [&] {
                      EXPECT_EQ(0, a.stop());
                      installMembership();
                  })
            .step(
                "A starts again", [&] { a.start(); },
                [&] { return a.started() && m_peer.connected(a.pin()) && a.uiOpen(); })
            .step(
                "B starts", [&] { b.start(); }, [&] { return b.started() && m_peer.connected(b.pin()) && b.uiOpen(); });
    }
    std::string run(pav::testing::Script& script, int timeoutMs = 60000) { return script.run(m_loop, timeoutMs); }

    orv::io::AsyncLoop m_loop;
    ServerPeer m_peer{m_loop};
    pav::testing::TempDir m_emailLink;
    GroupsPhone a{"0a0b0c01", "Alice", "11", m_emailLink.file("")};
    GroupsPhone b{"0b0b0c02", "Bob", "22", m_emailLink.file("")};
    std::uint32_t m_groupA = 0;
    std::uint32_t m_groupB = 0;
};

TEST_F(GroupsTwoPhonesProcessTest, GroupChangesReplicateTamperedDatagramsAreRefusedAndAKilledPhoneCatchesUp) {
    std::string const groupUri = "tuqpim://group/1";
    std::string const contactB = "tuqpim://groupContact/" + b.pin();
    // Member URIs are written with the PIN in upper case.
    std::string const memberB = "tuqpim://groupContact/0B0B0C02";
    pav::testing::Script create;
    create
        .step(
            "A starts", [&] { a.start(); }, [&] { return a.started(); })
        .step(
            "A creates a group",
            [&] { a.request(R"({"groupCreateNew":{"name":"Team","description":"first","cookie":"c1"}})"); },
            [&] {
                return a.replied({R"("listAdd":{"type":"group")", R"("cookie":"c1")", R"("name":"Team")"});
            });
    // One script for the whole run: a stopped loop forgets the peer's watches.
    pav::testing::Script& changes = create;
    create.step("A stops; B joins offline", [&] {
        EXPECT_EQ(0, a.stop());
        installMembership();
        ASSERT_EQ(1u, m_groupB);
    });
    std::size_t datagramsFromA = 0;
    bool tamper = false;
    m_peer.setSendHook([&](Entry const& entry) {
        if (entry.pin != a.pin() || entry.cid() != "TUQD") return false;
        ++datagramsFromA;
        if (!tamper) return false;
        tamper = false;
        deliverTampered(m_peer, entry);
        return true;
    });
    changes
        // A first: B's records sent at its start must find A's transport open, or A refuses them.
        .step(
            "A starts again", [&] { a.start(); },
            [&] { return a.started() && m_peer.connected(a.pin()) && a.uiOpen(); })
        .step(
            "B starts", [&] { b.start(); }, [&] { return b.started() && m_peer.connected(b.pin()) && b.uiOpen(); })
        .step(
            "A changes the description", [&] { a.request(descriptionChange(groupUri, "shared")); },
            [&] {
                return b.replied({R"("listChange":{"type":"group")", R"("description":"shared")"});
            })
        .step(
            "A sets the administrator password",
            [&] {
                a.request(
                    request("groupAdminSetPassword", {{"setAdministratorPassword", "pw-1"}, {"groupUri", groupUri}}));
            },
            [&] {
                return b.replied({R"("listChange":{"type":"group")", R"("canRequestAdminByPassword":true)"});
            })
        .step(
            "B asks with a wrong password",
            [&] {
                b.request(request("groupAdminRequestByPassword", {{"password", "nope"}, {"groupUri", groupUri}}));
            },
            [&] { return b.replied({R"("isPasswordAccepted":false)"}); })
        .step(
            "B becomes administrator by password",
            [&] {
                b.request(request("groupAdminRequestByPassword", {{"password", "pw-1"}, {"groupUri", groupUri}}));
            },
            [&] {
                return b.replied({R"("isPasswordAccepted":true)"}) &&
                       a.replied({R"("listChange":{"type":"groupMember")", memberB, R"("isAdmin":true)"});
            })
        .step(
            "A withdraws B's rights",
            [&] {
                b.clearReplies();
                a.request(request("groupMemberAdminRemove", {{"contactUri", contactB}, {"groupUri", groupUri}}));
            },
            [&] {
                return b.replied({R"("listChange":{"type":"groupMember")", memberB, R"("isAdmin":false)"});
            })
        .step(
            "A grants them again",
            [&] {
                b.clearReplies();
                a.request(request("groupMemberAdminAdd", {{"contactUri", contactB}, {"groupUri", groupUri}}));
            },
            [&] {
                return b.replied({R"("listChange":{"type":"groupMember")", memberB, R"("isAdmin":true)"});
            })
        .step(
            "a tampered datagram is refused",
            [&] {
                tamper = true;
                a.request(descriptionChange(groupUri, "tampered"));
            },
            [&] {
                return b.logged("TUQ::sync::GroupTransportVazozizur::onMessageReceived Invalid message from PIN=" +
                                a.pin()) &&
                       b.logged("TUQ::device::bugreport::sendEvent: bug report event sent");
            });
    // A burst of 200 changes; B is killed in the middle and started again.
    std::size_t burstStart = 0;
    pav::testing::Script& burst = create;
    burst
        .step(
            "burst",
            [&] {
                EXPECT_GE(datagramsFromA, 5u);
                burstStart = datagramsFromA;
                for (int i = 0; i < 200; ++i) a.request(descriptionChange(groupUri, "burst-" + std::to_string(i)));
            },
            [&] { return datagramsFromA >= burstStart + 40; })
        .step(
            "B killed and started again",
            [&] {
                b.stop(SIGKILL);
                b.start();
            },
            [&] { return b.started(); })
        .step("the last change reaches B", {}, [&] {
            return b.replied({R"("listChange":{"type":"group")", R"("description":"burst-199")"});
        });
    ASSERT_EQ("", run(create, 240000)) << "A:\n" << a.syncLines() << "B:\n" << b.syncLines();
    EXPECT_EQ(0, a.stop());
    EXPECT_EQ(0, b.stop());

    EXPECT_EQ("ok\n", sqliteTool(b.database(), "pragma integrity_check;"));
    orv::db::Sqlite3 library;
    core::Profile profileB;
    profileB.m_pin = b.pin();
    database::DatabaseManager dbB(library, profileB, b.database(), false, orv::io::Clock());
    auto const description = dbB.getRecord(m_groupB, Names::Admin, ".GroupDescription");
    ASSERT_TRUE(description && description->m_string);
    EXPECT_EQ("burst-199", *description->m_string);
    EXPECT_EQ("burst-199", dbB.getGroup(m_groupB)->description);
    EXPECT_TRUE(dbB.getGroup(m_groupB)->isAdmin());
    auto const password = dbB.getRecord(m_groupB, Names::Admin, ".AdminPassword");
    ASSERT_TRUE(password && password->getByteArray());
    EXPECT_EQ(128u, password->getByteArray()->size());
    // The tampered change never reached B's tables or UI.
    EXPECT_EQ(std::string::npos, b.log().find(R"(Value="tampered")"));
    for (auto const& reply : b.replies()) EXPECT_EQ(std::string::npos, reply.find(R"("description":"tampered")"));
    EXPECT_EQ(std::string::npos, a.log().find("pw-1"));
    EXPECT_EQ(std::string::npos, b.log().find("pw-1"));
}

// A third phone, the e-mail link and the proxy objects: compressed-MIME invitations that A's phone
// sends through its messaging core reach the invitee's phone through the invitee's.
class GroupsThreePhonesProcessTest : public GroupsTwoPhonesProcessTest {
protected:
    void SetUp() override { m_cores = std::make_unique<ProxyCores>(m_loop, std::vector<Phone*>{&a, &b, &c}, "Sent"); }
    // Shared tables of the stopped phone's group: key to stored value text (values only).
    static std::map<std::string, std::map<std::string, std::string>> tables(GroupsPhone& phone) {
        std::map<std::string, std::map<std::string, std::string>> out;
        withOnlyGroup(phone, [&out](database::DatabaseManager& db, std::uint32_t group) {
            database::SharedDatabase::TableList list;
            db.findTablesLike(group, "%", list);
            for (auto const& entry : list) {
                if (entry.first.compare(0, 1, "#") == 0) continue;
                std::vector<database::DatabaseManager::RecordPtr> records;
                db.getRecords(group, entry.first, records);
                for (auto const& record : records)
                    if (!record->isNull()) out[entry.first][record->key] = record->encodeValue();
            }
        });
        return out;
    }

    GroupsPhone c{"0c0b0c03", "Carol", "33", m_emailLink.file("")};
    std::unique_ptr<ProxyCores> m_cores;
};

TEST_F(GroupsThreePhonesProcessTest, InvitationsByPinQuestionEmailAndQrCodeJoin) {
    std::string const groupUri = "tuqpim://group/1";
    auto const offered = [](GroupsPhone& phone, std::string const& text) {
        return phone.replied({R"("listAdd":{"type":"groupInvitation")", text});
    };
    std::string invitation;
    std::string qrcode;
    pav::testing::Script script;
    script
        .step(
            "the phones start",
            [&] {
                a.start();
                b.start();
                c.start();
            },
            [&] {
                for (GroupsPhone* phone : {&a, &b, &c})
                    if (!phone->started() || !m_peer.connected(phone->pin()) || !phone->uiOpen() ||
                        !phone->logged("::prv_handleHello - received 'Hello' from name=pavcore"))
                        return false;
                return true;
            })
        .step(
            "A creates a group",
            [&] { a.request(R"({"groupCreateNew":{"name":"Team","description":"first","cookie":"c1"}})"); },
            [&] {
                return a.replied({R"("listAdd":{"type":"group")", R"("name":"Team")"});
            });
    inviteByPin(script, a, b, groupUri, "Alice", "i1");
    script
        .step(
            "C answers A's security question wrongly",
            [&] {
                a.request(request("groupMemberInvite", {{"groupUri", groupUri},
                                                        {"invitee", "pavpim://user/pin/" + c.pin()},
                                                        {"securityQuestion", "Sky?"},
                                                        {"securityAnswer", "Blue Sky!"}}));
            },
            [&] {
                invitation = c.find(R"re("listAdd":\{"type":"groupInvitation".*"invitationId":"(\d+)")re");
                return offered(c, R"("securityQuestion":"Sky?")") && !invitation.empty();
            })
        .step(
            "the legacy join fails too",
            [&] {
                c.request(
                    request("groupInvitationResponse",
                            {{"invitationId", invitation}, {"responseType", "Accept"}, {"securityResponse", "grey"}}));
            },
            [&] {
                return c.replied({R"("listChange":{"type":"groupInvitation")", R"("state":"FailedToJoinBadPassword")"});
            })
        .step(
            "A invites C by e-mail",
            [&] {
                c.clearReplies();
                a.request(request("groupMemberInvite", {{"groupUri", groupUri},
                                                        {"invitee", "pavpim://user/email/" + c.email()},
                                                        {"emailAccountId", "1"}}));
            },
            [&] { return offered(c, R"("inviterDisplayName":"Alice")"); })
        .step(
            "A shows the group's QR code",
            [&] {
                a.request(request("groupQRCodeGet", {{"groupUri", groupUri}}));
            },
            [&] {
                qrcode = a.find(R"re("GroupQRCode":\{[^}]*"qrcode":"(tuq:[^"]+)")re");
                return !qrcode.empty();
            })
        .step(
            "C scans it and joins",
            [&] {
                c.request(request("groupQRCodeScannedRequestGroupAccess", {{"qrcode", qrcode}, {"cookie", "s1"}}));
            },
            [&] {
                return c.replied({R"("groupQRCodeScannedResponse")", R"("status":"AttemptingToJoin")"}) &&
                       a.replied({R"("listAdd":{"type":"groupMember")", memberUri(c)}) &&
                       b.replied({R"("listAdd":{"type":"groupMember")", memberUri(c)}) &&
                       c.replied({R"("listAdd":{"type":"groupMember")", memberUri(b)}) &&
                       c.logged("sending group tables to inviter pin=" + a.pin());
            });
    ASSERT_EQ("", run(script, 120000)) << [&] {
        std::string out;
        for (GroupsPhone* phone : {&a, &b, &c})
            out += phone->pin() + " started=" + std::to_string(phone->started()) +
                   " connected=" + std::to_string(m_peer.connected(phone->pin())) +
                   " proxy=" + std::to_string(phone->logged("received 'Hello' from name=pavcore")) + "\n";
        for (GroupsPhone* phone : {&a, &b, &c}) {
            for (std::string const& reply : phone->replies())
                if (reply.find("groupMember") != std::string::npos || reply.find("Invitation") != std::string::npos)
                    out += phone->pin() + ": " + reply.substr(0, 400) + "\n";
            std::istringstream in(phone->log());
            std::string line;
            while (std::getline(in, line))
                if (line.find("TUQ::invite") != std::string::npos) out += line.substr(0, 250) + "\n";
        }
        return out;
    }();
    EXPECT_EQ(0, a.stop());
    EXPECT_EQ(0, b.stop());
    EXPECT_EQ(0, c.stop());

    auto const onA = tables(a);
    auto const onB = tables(b);
    auto const onC = tables(c);
    ASSERT_FALSE(onA.empty());
    for (auto const* phone : {&onA, &onB, &onC})
        for (GroupsPhone const* memberPhone : {&a, &b, &c})
            EXPECT_EQ(1u, phone->at(Names::GroupMembers).count(memberPhone->pin()));
    EXPECT_EQ(onA.at(Names::GroupMembers), onB.at(Names::GroupMembers));
    EXPECT_EQ(onA.at(Names::GroupMembers), onC.at(Names::GroupMembers));
    EXPECT_EQ(onA.at(Names::Admin), onB.at(Names::Admin));
    EXPECT_EQ(onA.at(Names::Admin), onC.at(Names::Admin));
    // Neither the answer nor the secrets reached a log.
    for (GroupsPhone* phone : {&a, &b, &c}) {
        EXPECT_EQ(std::string::npos, phone->log().find("grey"));
        EXPECT_EQ(std::string::npos, phone->log().find("password="));
    }
}

// A chat message sent through A's UI reaches B's service and B's UI.
TEST_F(GroupsTwoPhonesProcessTest, AChatMessageFromAsUiReachesBsUi) {
    pav::testing::Script script;
    groupWithBJoinedOffline(script);
    sendChatMessage(script, a, b, "hello from A");
    ASSERT_EQ("", run(script, 120000)) << "A:\n" << a.syncLines() << "B:\n" << b.syncLines();
    EXPECT_EQ(0, a.stop());
    EXPECT_EQ(0, b.stop());
}

// A picture shared through A's UI: compressed, its records reach B, the full-size file goes up to
// the HTTPS cloud stand-in with a group token from each phone's messaging core (played by a proxy
// peer) and comes down to B, whose UI hears of both.
TEST_F(GroupsTwoPhonesProcessTest, ASharedPictureTravelsThroughTheCloudToB) {
    PictureCloud cloud;
    for (GroupsPhone* phone : {&a, &b}) PictureCloud::trust(*phone);
    // Each phone's core answers its group-token requests with the cloud's address.
    ProxyCores cores(m_loop, {&a, &b}, "MessageOutstanding");
    auto const answerTokens = [&] { cores.answerTokens(cloud.host()); };
    std::string const source = a.home() + "/data/sunset.jpg";
    std::string fullSizeAtB;
    pav::testing::Script script;
    groupWithBJoinedOffline(script);
    script
        .step(
            "A shares a picture",
            [&] {
                writeWhole(source,
                           pav::testing::encodePicture(pav::testing::makePicture(2000, 1500, true), "jpeg", 90));
                a.request(request("groupPictureShare", {{"picturePath", source},
                                                        {"caption", "Sunset"},
                                                        {"groupUri", "tuqpim://group/1"},
                                                        {"cookie", "p1"}}));
            },
            [&] {
                answerTokens();
                return a.replied({R"("groupPictureShareResponse":{"status":"Succeeded","cookie":"p1"})"}) &&
                       a.replied(
                           {R"("listAdd":{"type":"groupPicture")", R"("cookie":"p1")", R"("caption":"Sunset")"}) &&
                       b.replied({R"("listAdd":{"type":"groupPicture")", R"("caption":"Sunset")"}) &&
                       b.replied({R"("listAll":{"type":"groupPictureComment")"});
            })
        .step("the picture goes up and comes down to B", {}, [&] {
            answerTokens();
            for (std::string const& reply : b.replies()) {
                if (reply.find(R"("listChange":{"type":"groupPicture")") == std::string::npos) continue;
                std::string::size_type const at = reply.find(R"("picturePathFullsize":")");
                if (at == std::string::npos) continue;
                std::string::size_type const start = at + sizeof R"("picturePathFullsize":")" - 1;
                fullSizeAtB = reply.substr(start, reply.find('"', start) - start);
            }
            std::string const uploaded = cloud.lastUpload();
            return !fullSizeAtB.empty() && !uploaded.empty() && readWhole(fullSizeAtB) == uploaded;
        });
    ASSERT_EQ("", run(script, 180000)) << "A:\n" << a.pictureLines() << "B:\n" << b.pictureLines();
    EXPECT_EQ(1, cloud.calls("/arbor/FlashPutFile"));
    EXPECT_EQ(1, cloud.calls("/arbor/FlashGetFile"));
    EXPECT_EQ(0, a.stop());
    EXPECT_EQ(0, b.stop());
    // Both transfers are done: no "CURL" row is left on either phone.
    for (GroupsPhone* phone : {&a, &b})
        EXPECT_EQ("0\n",
                  sqliteTool(phone->database(),
                             "select count(*) from UnsentMessages where MessageType='CURL' and State!='Deleted';"));
}

}  // namespace
}  // namespace tuq::test
