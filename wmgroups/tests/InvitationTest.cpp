// Invitations between simulated phones: by PIN through the server road, with a security question,
// by QR code and by e-mail; the key exchange and its legacy fall-back, the refusals of the inviter
// and the UI requests around them.
#include "runtime/io/Clock.h"
#include "wmgroups/tests/GroupPhone.h"

#include "runtime/io/AsyncLoop.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Scalar.h"
#include "testing/LoopRunner.h"
#include "wmgroups/cmime/base45.h"
#include "wmgroups/data/GroupConversation.h"
#include "wmgroups/msg/tuqk/IncomingGroupMessage.h"
#include "wmgroups/msg/tuqk/OutgoingInvitationMessages.h"
#include "wmgroups/tests/LogCapture.h"
#include "wmgroups/utils/Const.h"
#include "wmgroups/utils/Uri.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tuq::test {
namespace {

namespace Names = database::GroupTableName;
using Json = orv::json::parser::Value;
using invite::InvitationManager;
using Tables = std::map<std::string, std::map<std::string, std::string>>;

// A group QR text written by hand: "tuq:", the invitation read as one big-endian number in base 45,
// then two check characters of CRC-16/MCRF4XX over the digits alone.
std::string handMadeQrText(std::vector<std::uint8_t> number) {
    static char const alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 $%*+-./:";
    std::string digits;
    while (std::any_of(number.begin(), number.end(), [](std::uint8_t byte) { return byte != 0; })) {
        unsigned remainder = 0;
        for (std::uint8_t& byte : number) {
            unsigned const value = remainder * 256 + byte;
            byte = std::uint8_t(value / 45);
            remainder = value % 45;
        }
        digits.insert(digits.begin(), alphabet[remainder]);
    }
    unsigned crc = 0xFFFF;
    for (unsigned char c : digits) {
        crc ^= c;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0x8408 : crc >> 1;
    }
    return "tuq:" + digits + alphabet[(crc / 45) % 45] + alphabet[crc % 45];
}

class InvitationTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_air.keyRoad = true;
        m_group = createGroup(a, "Team");
        ASSERT_NE(0u, m_group);
    }
    void settle() { EXPECT_EQ("", m_air.settle(m_loop)); }
    static std::uint32_t createGroup(GroupPhone& phone, std::string const& name) {
        return phone.createGroup(name, R"(,"description":"about")");
    }
    void invite(GroupPhone& inviter, GroupPhone& invitee, std::string const& extra = std::string()) {
        inviter.request(R"({"groupMemberInvite":{"groupUri":")" + data::Group::makeUri(m_group) +
                        R"(","invitee":"pavpim://user/pin/)" + invitee.pin() + "\"" + extra + R"(,"cookie":"k"}})");
    }
    // The one received invitation's id on the phone, 0 when there is none.
    static std::uint16_t receivedId(GroupPhone& phone) {
        database::InvitationDatabase::Invitations rows;
        phone.m_database->getReceivedGroupInvitations(rows);
        return rows.size() == 1 ? rows[0]->invitationId : 0;
    }
    static database::InvitationDatabase::Invitations sent(GroupPhone& phone) {
        database::InvitationDatabase::Invitations rows;
        phone.m_database->getSentInvitationRecords(rows, boost::none);
        return rows;
    }
    void answer(GroupPhone& phone, std::uint16_t id, std::string const& type, std::string const& response = "") {
        phone.request(R"({"groupInvitationResponse":{"invitationId":")" + std::to_string(id) + R"(","responseType":")" +
                      type + R"(","securityResponse":")" + response + R"("}})");
    }
    // Every shared table of the group: key to stored value text. A record without value (an empty
    // status message) stays on its phone: on the wire a null value is a deletion.
    static Tables tables(GroupPhone& phone, std::uint32_t groupId) {
        database::SharedDatabase::TableList list;
        phone.m_database->findTablesLike(groupId, "%", list);
        Tables out;
        for (auto const& [name, id] : list) {
            if (name.compare(0, 1, "#") == 0) continue;
            std::vector<database::DatabaseManager::RecordPtr> records;
            phone.m_database->getRecords(groupId, name, records);
            auto& table = out[name];
            for (auto const& record : records)
                if (!record->isNull()) table[record->key] = record->encodeValue();
        }
        return out;
    }
    static std::uint32_t groupOf(GroupPhone& phone, std::string const& uniqueName) {
        auto const group = phone.m_database->getGroup(uniqueName);
        return group ? group->id : 0;
    }
    static std::string state(GroupPhone& phone) {
        Json const elements = Json::parse(elementsOf(phone.m_ui, "listChange", "groupInvitation"));
        return elements.asArray().empty() ? std::string() : elements.asArray()[0].asObject().get("state").asString();
    }
    std::string uniqueName() { return a.m_database->getGroup(m_group)->uniqueName; }
    void comesBackOnHerPhone(std::function<void(std::uint32_t)> const& leaves);
    // A invites the phone by its PIN and it accepts: the group's id on the phone, 0 when it did not join.
    std::uint32_t joinThroughA(GroupPhone& phone) {
        invite(a, phone);
        m_air.deliverCmime();
        answer(phone, receivedId(phone), "Accept");
        settle();
        return groupOf(phone, uniqueName());
    }

    orv::io::AsyncLoop m_loop;
    orv::db::Sqlite3 m_library;
    Air m_air;
    GroupPhone a{m_air, m_library, m_loop, "0a0a0a0a", "Alice", 11};
    GroupPhone b{m_air, m_library, m_loop, "0b0b0b0b", "Bob", 22};
    GroupPhone c{m_air, m_library, m_loop, "0c0c0c0c", "Carol", 33};
    std::uint32_t m_group = 0;
};

TEST_F(InvitationTest, PinInvitationJoinsWithKeysAndTheSameTables) {
    LogCapture log;
    invite(a, b);
    ASSERT_EQ(1u, a.uiMessages("listAdd", "groupInvitationSent").size());
    ASSERT_EQ(1u, m_air.cmime.size());
    m_air.deliverCmime();
    std::uint16_t const id = receivedId(b);
    ASSERT_NE(0u, id);
    Json const offered = Json::parse(elementsOf(b.m_ui, "listAdd", "groupInvitation"));
    ASSERT_EQ(1u, offered.asArray().size());
    EXPECT_EQ("Team", offered.asArray()[0].asObject().get("groupName").asString());
    EXPECT_EQ("Alice", offered.asArray()[0].asObject().get("inviterDisplayName").asString());
    EXPECT_EQ("New", offered.asArray()[0].asObject().get("state").asString());
    ASSERT_FALSE(b.m_notifier.calls.empty());
    EXPECT_EQ(1, b.m_database->getGlobalSplatCount("INVITES"));

    answer(b, id, "Accept");
    EXPECT_EQ("InvitationAcceptedWaitingForConfirmation", state(b));
    settle();

    std::uint32_t const joined = groupOf(b, uniqueName());
    ASSERT_NE(0u, joined);
    EXPECT_EQ(0, b.m_database->getGroup(joined)->availability);
    EXPECT_EQ(0u, receivedId(b));
    EXPECT_TRUE(sent(a).empty());
    for (GroupPhone* phone : {&a, &b}) {
        std::uint32_t const group = phone == &a ? m_group : joined;
        for (GroupPhone* member : {&a, &b}) {
            auto const keys = phone->m_database->getMemberKey(group, orv::pin::Pin(member->pin()));
            ASSERT_TRUE(keys) << phone->pin() << " " << member->pin();
            EXPECT_EQ(crypto::PUBLIC_KEY_SIZE, keys->verificationKey.size());
            EXPECT_EQ(crypto::PUBLIC_KEY_SIZE, keys->encryptionKey.size());
        }
    }
    EXPECT_EQ(tables(a, m_group), tables(b, joined));

    // Signed, encrypted chat both ways.
    std::string const general = utils::Const::GeneralDiscussion;
    a.m_now += 1000;
    ASSERT_TRUE(a.m_chats->sendChatMessage(data::GroupConversation::generateConversationUri(m_group, general), "hi B",
                                           core::RequestContext()));
    b.m_now += 2000;
    ASSERT_TRUE(b.m_chats->sendChatMessage(data::GroupConversation::generateConversationUri(joined, general), "hi A",
                                           core::RequestContext()));
    settle();
    EXPECT_EQ(tables(a, m_group), tables(b, joined));
    EXPECT_EQ(2u, tables(a, m_group)[Names::Conversation + general].size());
    // Nothing secret reached the log.
    EXPECT_FALSE(log.contains("password="));
}

TEST_F(InvitationTest, WrongAnswerEndsAfterTheLegacyJoinAndTheRightAnswerJoins) {
    std::string const question = R"(,"securityQuestion":"Sky?","securityAnswer":"Blue Sky!")";
    invite(a, c, question);
    m_air.deliverCmime();
    std::uint16_t const first = receivedId(c);
    ASSERT_NE(0u, first);
    Json const offered = Json::parse(elementsOf(c.m_ui, "listAdd", "groupInvitation"));
    EXPECT_EQ("Sky?", offered.asArray()[0].asObject().get("securityQuestion").asString());
    LogCapture log;
    answer(c, first, "Accept", "grey");
    EXPECT_EQ("InvitationAcceptedWaitingForPasswordVerification", state(c));
    settle();
    EXPECT_EQ("FailedToJoinBadPassword", state(c));
    auto const placeholder = c.m_database->getGroup(uniqueName());
    EXPECT_TRUE(!placeholder || placeholder->availability != 0);
    auto rows = sent(a);
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(1u, rows[0]->numTries);  // both joins, the normal and the legacy one, cost a try
    EXPECT_FALSE(a.m_database->getMemberKey(m_group, orv::pin::Pin(c.pin())));
    EXPECT_FALSE(log.contains("grey"));

    // A new invitation replaces the failed one; an answer equal in normal form joins.
    invite(a, c, question);
    m_air.deliverCmime();
    std::uint16_t const second = receivedId(c);
    ASSERT_NE(0u, second);
    ASSERT_NE(first, second);
    answer(c, second, "Accept", "blue   SKY");
    settle();
    std::uint32_t const joined = groupOf(c, uniqueName());
    ASSERT_NE(0u, joined);
    EXPECT_EQ(0, c.m_database->getGroup(joined)->availability);
    EXPECT_TRUE(a.m_database->getMemberKey(m_group, orv::pin::Pin(c.pin())));
    EXPECT_EQ(tables(a, m_group), tables(c, joined));
}

TEST_F(InvitationTest, ThirdMemberGetsTheOthersAndTheyGetItsKeys) {
    invite(a, b);
    m_air.deliverCmime();
    answer(b, receivedId(b), "Accept");
    settle();
    invite(a, c);
    m_air.deliverCmime();
    answer(c, receivedId(c), "Accept");
    settle();
    std::uint32_t const onB = groupOf(b, uniqueName());
    std::uint32_t const onC = groupOf(c, uniqueName());
    ASSERT_NE(0u, onC);
    // B learnt C's keys from A's key distribution, C knows B's keys and name from the group tables.
    EXPECT_TRUE(b.m_database->getMemberKey(onB, orv::pin::Pin(c.pin())));
    EXPECT_TRUE(c.m_database->getMemberKey(onC, orv::pin::Pin(b.pin())));
    auto const name = c.record(onC, Names::MemberInfo, b.pin() + "/N");
    ASSERT_TRUE(name);
    EXPECT_EQ("Bob", *name->m_string);
    EXPECT_EQ(tables(a, m_group), tables(c, onC));
    EXPECT_EQ(tables(a, m_group), tables(b, onB));
}

TEST_F(InvitationTest, QrCodeServesSeveralJoinersThroughVariants) {
    a.request(R"({"groupQRCodeGet":{"groupUri":")" + data::Group::makeUri(m_group) + R"(","cookie":"q1"}})");
    ASSERT_FALSE(a.m_ui.empty());
    Json const reply = Json::parse(a.m_ui.back());
    auto const& body = reply.asObject().get("GroupQRCode").asObject();
    std::string const code = body.get("qrcode").asString();
    EXPECT_EQ(data::Group::makeUri(m_group), body.get("groupUri").asString());
    EXPECT_EQ("q1", body.get("cookie").asString());
    ASSERT_EQ(0u, code.compare(0, 4, "tuq:"));
    // Asked again: the same invitation, so the same code.
    a.request(R"({"groupQRCodeGet":{"groupUri":")" + data::Group::makeUri(m_group) + R"("}})");
    EXPECT_EQ(code, Json::parse(a.m_ui.back()).asObject().get("GroupQRCode").asObject().get("qrcode").asString());
    ASSERT_EQ(1u, sent(a).size());
    // The code is the one written by hand from the invitation's bytes.
    std::vector<std::uint8_t> serialised;
    ASSERT_TRUE(a.m_invitations->createOutgoingInvitationData(*sent(a)[0], serialised));
    EXPECT_EQ(handMadeQrText(serialised), code);

    // A changed check character is answered by nothing.
    std::string broken = code;
    broken.back() = broken.back() == 'A' ? 'B' : 'A';
    c.request(R"({"groupQRCodeScannedRequestGroupAccess":{"qrcode":")" + broken + R"(","cookie":"s0"}})");
    EXPECT_TRUE(c.m_ui.empty());

    for (GroupPhone* joiner : {&b, &c}) {
        joiner->request(R"({"groupQRCodeScannedRequestGroupAccess":{"qrcode":")" + code + R"(","cookie":"s1"}})");
        ASSERT_FALSE(joiner->m_ui.empty());
        Json const parsed = Json::parse(joiner->m_ui.back());
        auto const& scanned = parsed.asObject().get("groupQRCodeScannedResponse").asObject();
        EXPECT_EQ("AttemptingToJoin", scanned.get("status").asString());
        EXPECT_EQ("s1", scanned.get("cookie").asString());
        settle();
        EXPECT_NE(0u, groupOf(*joiner, uniqueName())) << joiner->pin();
    }
    EXPECT_TRUE(a.m_database->getMemberKey(m_group, orv::pin::Pin(b.pin())));
    EXPECT_TRUE(a.m_database->getMemberKey(m_group, orv::pin::Pin(c.pin())));
    // The open invitation stays; the joiners' variants are gone.
    auto const rows = sent(a);
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(0u, rows[0]->variantId);
    // Scanning again as a member: already a member.
    b.m_ui.clear();
    b.request(R"({"groupQRCodeScannedRequestGroupAccess":{"qrcode":")" + code + R"(","cookie":"s2"}})");
    ASSERT_FALSE(b.m_ui.empty());
    EXPECT_EQ(
        "AlreadyAMember",
        Json::parse(b.m_ui.back()).asObject().get("groupQRCodeScannedResponse").asObject().get("status").asString());
}

TEST_F(InvitationTest, VariantsOfAnOpenInvitationAreOnePerJoiner) {
    auto const group = a.m_database->getGroup(m_group);
    auto const qr = a.m_invitations->createGroupQRCode(*group);
    ASSERT_TRUE(qr);
    std::uint16_t const parent = sent(a)[0]->invitationId;
    // Joins of B twice and of C once, held back before the inviter's confirmations.
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(cmime::decodeBase45(bytes, qr->qrcode.substr(4)));
    for (GroupPhone* joiner : {&b, &c}) {
        std::uint16_t const id = joiner->m_invitations->onInvitationReceived(bytes, false);
        ASSERT_EQ(parent, id);
        ASSERT_TRUE(joiner->m_invitations->acceptInvitation(id, ""));
    }
    ASSERT_EQ(2u, m_air.flying.size());
    m_air.deliverAll(2);  // the joins reach A; A's confirmations stay in flight
    std::map<std::uint16_t, std::string> variants;
    for (auto const& row : sent(a))
        if (row->variantId) variants[row->variantId] = row->invitee.getText();
    ASSERT_EQ(2u, variants.size());
    EXPECT_NE(variants.begin()->second, variants.rbegin()->second);
    // B's join again: its variant is reused.
    ASSERT_TRUE(b.m_invitations->acceptInvitation(parent, ""));
    m_air.flying.erase(std::remove_if(m_air.flying.begin(), m_air.flying.end(),
                                      [this](Air::Datagram const& d) { return d.from == a.pin(); }),
                       m_air.flying.end());
    ASSERT_EQ(1u, m_air.flying.size());
    m_air.deliverAll(1);
    std::size_t count = 0;
    for (auto const& row : sent(a)) count += row->variantId != 0;
    EXPECT_EQ(2u, count);
}

TEST_F(InvitationTest, InviterRefusesExpiredAndFullAndUsedUpInvitations) {
    struct Case {
        char const* name;
        std::function<void()> arrange;
        char const* joinerState;
        bool sentRowRemains;
    };
    auto const group = a.m_database->getGroup(m_group);
    std::vector<Case> const cases = {
        {"expired", [&] { a.m_now += InvitationManager::st_timeToLive + 1; }, "FailedToJoinNoInvitation", false},
        {"used up",
         [&] {
             auto row = std::move(sent(a)[0]);
             row->numTries = 0;
             a.m_database->updateGroupInvitationNumberOfTries(*row);
         },
         "", false},
        {"full",
         [&] {
             a.m_groups = std::make_unique<core::GroupManager>(
                 a, a.m_profile, nullptr,
                 [] {
                     core::GroupManager::Settings settings;
                     settings.maxMembersPerGroup = 1;
                     return settings;
                 }(),
                 orv::io::Clock());
         },
         "FailedToJoinTooManyMembers", false},
    };
    for (Case const& test : cases) {
        SCOPED_TRACE(test.name);
        auto made = a.m_invitations->sendInvitation(*group, orv::pin::Pin(b.pin()), {}, "", "", 0, false, a.m_now);
        ASSERT_TRUE(made);
        m_air.deliverCmime();
        std::uint16_t const id = receivedId(b);
        ASSERT_NE(0u, id);
        test.arrange();
        b.m_ui.clear();
        answer(b, id, "Accept");
        settle();
        if (test.joinerState[0]) {
            EXPECT_EQ(test.joinerState, state(b));
        }
        EXPECT_EQ(test.sentRowRemains, !sent(a).empty());
        EXPECT_FALSE(a.m_database->getMemberKey(m_group, orv::pin::Pin(b.pin())));
        // The placeholder of a refused join is gone.
        if (test.joinerState[0]) {
            EXPECT_EQ(0u, groupOf(b, uniqueName()));
        }
        b.m_invitations->ignoreInvitation(id);
        for (auto const& row : sent(a)) a.m_database->removeGroupInvitation(row->invitationId);
        a.m_now = b.m_now;
    }
}

TEST_F(InvitationTest, KeyMessagesFromAnotherPinOrWithAnotherNonceAreDropped) {
    invite(a, b);
    m_air.deliverAll();  // the inviter's self ping
    m_air.deliverCmime();
    answer(b, receivedId(b), "Accept");
    ASSERT_EQ(1u, m_air.flying.size());
    // C replays B's join under its own PIN: the invitation is B's, so nothing answers C.
    Air::Datagram replay = m_air.flying.front();
    replay.from = c.pin();
    replay.id = 0;
    m_air.flying.push_front(replay);
    LogCapture log;
    m_air.deliverAll(1);
    EXPECT_TRUE(log.contains("no pending invitation"));
    ASSERT_EQ(1u, m_air.flying.size());
    EXPECT_EQ(b.pin(), m_air.flying.front().from);
    EXPECT_EQ(3u, sent(a)[0]->numTries);
    settle();
    EXPECT_EQ(0u, groupOf(c, uniqueName()));
    EXPECT_NE(0u, groupOf(b, uniqueName()));

    // A confirmation whose nonce is not the joiner's is refused before any digest.
    invite(a, c);
    m_air.deliverCmime();
    std::uint16_t const id = receivedId(c);
    answer(c, id, "Accept");
    auto row = c.m_database->getGroupInvitationbyId(id);
    ASSERT_TRUE(row);
    row->nonce += 1;
    ASSERT_TRUE(c.m_database->updateGroupInvitation(*row));
    settle();
    EXPECT_TRUE(log.contains("nonce data doesn't match."));
    auto const placeholder = c.m_database->getGroup(uniqueName());
    ASSERT_TRUE(placeholder);
    EXPECT_NE(0, placeholder->availability);
    EXPECT_FALSE(a.m_database->getMemberKey(m_group, orv::pin::Pin(c.pin())));
}

TEST_F(InvitationTest, SecondInvitationReplacesTheFirstAndAMemberIgnoresInvitations) {
    auto const group = a.m_database->getGroup(m_group);
    ASSERT_TRUE(a.m_invitations->sendInvitation(*group, orv::pin::Pin(b.pin()), {}, "", "", 0, false, a.m_now));
    auto const second = a.m_invitations->sendInvitation(*group, orv::pin::Pin(b.pin()), {}, "", "", 0, false, a.m_now);
    ASSERT_TRUE(second);
    m_air.deliverCmime();
    database::InvitationDatabase::Invitations rows;
    b.m_database->getReceivedGroupInvitations(rows);
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(second->invitation.invitationId, rows[0]->invitationId);
    EXPECT_EQ(1u, b.uiMessages("listRemove", "groupInvitation").size());

    // A's own group: an invitation to it is not taken in.
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(a.m_invitations->createOutgoingInvitationData(second->invitation, bytes));
    EXPECT_EQ(0u, a.m_invitations->onInvitationReceived(bytes, true));

    // Self, and a QR secret together with a question, invite nobody.
    std::size_t const before = m_air.cmime.size();
    EXPECT_FALSE(a.m_invitations->sendInvitation(*group, orv::pin::Pin(a.pin()), {}, "", "", 0, false, a.m_now));
    EXPECT_FALSE(a.m_invitations->sendInvitation(
        *group, orv::pin::Pin(c.pin()), {'1', '2', '3', '4', '5', '6', '7', '8'}, "q", "x", 0, false, a.m_now));
    EXPECT_EQ(before, m_air.cmime.size());

    // An invitation whose expiry has passed is dropped at once.
    b.m_now = a.m_now + InvitationManager::st_timeToLive + 1;
    ASSERT_TRUE(a.m_invitations->sendInvitation(*group, orv::pin::Pin(c.pin()), {}, "", "", 0, false, a.m_now));
    c.m_now = b.m_now;
    m_air.deliverCmime();
    EXPECT_EQ(0u, receivedId(c));
}

// Carol's phone is replaced: A helps her recovery (her old PIN leaves the group) and lets her new
// phone rejoin. A's feed names her by her new PIN, under which the group knows her name, and tells
// her joining once.
TEST_F(InvitationTest, AMemberBackOnANewPhoneJoinedOnceUnderHerNewPin) {
    // News is what comes after A's joining, the group's creation.
    a.m_now = c.m_now = a.m_database->getSelfJoinTimeForGroup(m_group) + 60000;
    invite(a, c);
    m_air.deliverCmime();
    answer(c, receivedId(c), "Accept");
    settle();
    ASSERT_NE(0u, groupOf(c, uniqueName()));
    auto const joins = [this] {
        core::GroupUpdateManager::Items feed;
        EXPECT_TRUE(a.m_updates->getUpdates(m_group, feed));
        std::vector<std::string> out;
        for (auto const& item : feed) {
            EXPECT_EQ(data::GroupUpdateItem::SomebodyNewJoinsTheGroup, item->updateType);
            std::string json;
            item->writeJson(json);
            Json const written = Json::parse(json);
            out.push_back(item->contactPin.text() + " " + written.asObject().get("contactName").asString() + " " +
                          written.asObject().get("contactUri").asString());
        }
        return out;
    };
    auto const told = [](GroupPhone& phone) {
        return phone.pin() + " Carol " + utils::Uri::makeGroupContactUri(phone.pin());
    };
    ASSERT_EQ(std::vector<std::string>{told(c)}, joins());

    GroupPhone replaced{m_air, m_library, m_loop, "0d0d0d0d", "Carol", 33};
    a.m_now += 60000;
    replaced.m_now = a.m_now;
    ASSERT_TRUE(a.getGroupManager().deleteGroupMemberForRestore(*a.m_database->getGroup(m_group),
                                                                orv::pin::Pin(c.pin()), orv::pin::Pin(replaced.pin())));
    settle();
    EXPECT_FALSE(a.record(m_group, Names::GroupMembers, c.pin()));
    invite(a, replaced);
    m_air.deliverCmime();
    answer(replaced, receivedId(replaced), "Accept");
    settle();
    ASSERT_NE(0u, groupOf(replaced, uniqueName()));
    EXPECT_TRUE(a.record(m_group, Names::GroupMembers, replaced.pin()));
    EXPECT_FALSE(a.record(m_group, Names::InternalRestoreMember, replaced.pin()));
    std::vector<std::string> const after = joins();
    EXPECT_EQ(std::vector<std::string>(after.size(), told(replaced)), after) << "none names her old PIN";
    EXPECT_EQ(1u, after.size()) << "her joining is told once";
}

// Carol's phone is replaced while B, a third member, holds an update of her first joining: A
// helps her recovery and her new phone rejoins. B is sent only her old PIN's removal, before her
// new PIN's joining or after it (the parameter: the removal comes last); her registration id ties
// the two, so B's feed and B's UI tell her joining once, by her new PIN and her name, unread once.
class InvitationRejoinTest : public InvitationTest, public ::testing::WithParamInterface<bool> {};

TEST_P(InvitationRejoinTest, AThirdMembersFeedTellsAMemberBackOnANewPhoneJoinedOnce) {
    bool const removalLast = GetParam();
    std::uint32_t const onB = joinThroughA(b);
    ASSERT_NE(0u, onB);
    a.m_now = b.m_now = c.m_now = b.m_database->getSelfJoinTimeForGroup(onB) + 60000;
    ASSERT_NE(0u, joinThroughA(c));
    // B's feed: each update's PIN, the name it is told with and its type.
    auto const feedOnB = [this, onB] {
        core::GroupUpdateManager::Items feed;
        EXPECT_TRUE(b.m_updates->getUpdates(onB, feed));
        std::vector<std::string> out;
        for (auto const& item : feed) {
            std::string json;
            item->writeJson(json);
            Json const written = Json::parse(json);
            auto const& fields = written.asObject();
            out.push_back(item->contactPin.text() + " " + fields.get("contactName").asString() + " " +
                          fields.get("updateType").asString());
        }
        return out;
    };
    // What B's UI shows of the feed, from all it was told: each update's contact URI and name.
    auto const shownOnB = [this] {
        std::map<std::string, std::string> shown;
        for (std::string const& json : b.m_ui) {
            Json const value = Json::parse(json);
            auto const& message = *value.asObject().begin();
            auto const& body = message.value->asObject();
            auto const type = body.find("type");
            if (type == body.end() || type->value->asString() != data::GroupUpdateItem::listType) continue;
            for (auto const& element : body.get("elements").asArray()) {
                auto const& fields = element.asObject();
                std::string const id = fields.get("updateId").asString();
                if (message.key == "listRemove")
                    shown.erase(id);
                else
                    shown[id] = fields.get("contactUri").asString() + " " + fields.get("contactName").asString();
            }
        }
        std::vector<std::string> out;
        for (auto const& entry : shown) out.push_back(entry.second);
        return out;
    };
    auto const joined = [](GroupPhone& phone) { return phone.pin() + " Carol SomebodyNewJoinsTheGroup"; };
    ASSERT_EQ(std::vector<std::string>{joined(c)}, feedOnB());
    ASSERT_EQ(1, b.m_database->getGlobalSplatCount("UPDATES"));

    GroupPhone replaced{m_air, m_library, m_loop, "0d0d0d0d", "Carol", 33};
    a.m_now = b.m_now += 60000;
    replaced.m_now = a.m_now;
    if (removalLast)
        m_air.hold = [this](Air::Datagram const& datagram) {
            return datagram.from == a.pin() && datagram.to == b.pin();
        };
    ASSERT_TRUE(a.getGroupManager().deleteGroupMemberForRestore(*a.m_database->getGroup(m_group),
                                                                orv::pin::Pin(c.pin()), orv::pin::Pin(replaced.pin())));
    settle();
    m_air.hold = nullptr;
    EXPECT_EQ(removalLast, bool(b.record(onB, Names::GroupMembers, c.pin()))) << "her old PIN's removal held";
    ASSERT_NE(0u, joinThroughA(replaced));
    ASSERT_TRUE(b.record(onB, Names::MemberInfo, replaced.pin() + "/R")) << "her new PIN came to B";
    if (removalLast) {
        ASSERT_FALSE(m_air.held.empty());
        m_air.flying.insert(m_air.flying.end(), m_air.held.begin(), m_air.held.end());
        m_air.held.clear();
        settle();
    }
    EXPECT_FALSE(b.record(onB, Names::GroupMembers, c.pin())) << "her old PIN left B's group";
    ASSERT_TRUE(b.record(onB, Names::GroupMembers, replaced.pin()));
    EXPECT_EQ(std::vector<std::string>{joined(replaced)}, feedOnB()) << "her first joining, by her new PIN";
    EXPECT_EQ(std::vector<std::string>{utils::Uri::makeGroupContactUri(replaced.pin()) + " Carol"}, shownOnB());
    EXPECT_EQ(1, b.m_database->getGlobalSplatCount("UPDATES"));
}

INSTANTIATE_TEST_SUITE_P(BothOrders, InvitationRejoinTest, ::testing::Bool(),
                         [](::testing::TestParamInfo<bool> const& info) {
                             return info.param ? "RemovalLast" : "RemovalFirst";
                         });

// Carol leaves the group (as `leaves` has her go, given her group's id on her phone) and is invited
// back on her own phone: two events, and B's feed tells both joinings under her one PIN.
void InvitationTest::comesBackOnHerPhone(std::function<void(std::uint32_t)> const& leaves) {
    std::uint32_t const onB = joinThroughA(b);
    ASSERT_NE(0u, onB);
    a.m_now = b.m_now = c.m_now = b.m_database->getSelfJoinTimeForGroup(onB) + 60000;
    std::uint32_t const onC = joinThroughA(c);
    ASSERT_NE(0u, onC);
    leaves(onC);
    settle();
    ASSERT_FALSE(b.record(onB, Names::GroupMembers, c.pin()));
    a.m_now = b.m_now = c.m_now += 60000;
    ASSERT_NE(0u, joinThroughA(c));
    ASSERT_TRUE(b.record(onB, Names::MemberInfo, c.pin() + "/R"));
    core::GroupUpdateManager::Items feed;
    ASSERT_TRUE(b.m_updates->getUpdates(onB, feed));
    EXPECT_EQ(2u, feed.size());
    for (auto const& item : feed) EXPECT_EQ(c.pin(), item->contactPin.text());
}

TEST_F(InvitationTest, AMemberWhoLeftHerselfAndCameBackJoinedTwice) {
    comesBackOnHerPhone([this](std::uint32_t onC) {
        c.request(R"({"groupLeave":{"groupUri":")" + data::Group::makeUri(onC) + R"("}})");
    });
}

// An administrator's removal keeps the member's registration id for a move; on her own phone she
// is the same PIN, so it is no move.
TEST_F(InvitationTest, AMemberRemovedAndInvitedAgainOnHerPhoneJoinedTwice) {
    comesBackOnHerPhone([this](std::uint32_t) {
        a.request(R"({"groupMemberRemove":{"contactUri":")" + utils::Uri::makeGroupContactUri(c.pin()) +
                  R"(","groupUri":")" + data::Group::makeUri(m_group) + R"("}})");
    });
}

// B learns of C's joining from A's key distribution before C's name reaches it: the UI, told of
// the update under her PIN, is told again once her name comes, and once she renames herself.
TEST_F(InvitationTest, TheUiIsToldAJoinersUpdateAgainWithHerName) {
    std::uint32_t const onB = joinThroughA(b);
    ASSERT_NE(0u, onB);
    // What B's UI was last told of an update by C: its name.
    auto const toldOnB = [this] {
        std::string name;
        for (std::string const& json : b.m_ui) {
            Json const value = Json::parse(json);
            auto const& message = *value.asObject().begin();
            if (message.key != "listAdd" && message.key != "listChange") continue;
            auto const& body = message.value->asObject();
            auto const type = body.find("type");
            if (type == body.end() || type->value->asString() != data::GroupUpdateItem::listType) continue;
            for (auto const& element : body.get("elements").asArray())
                if (element.asObject().get("contactUri").asString() == utils::Uri::makeGroupContactUri(c.pin()))
                    name = element.asObject().get("contactName").asString();
        }
        return name;
    };
    a.m_now = b.m_now = c.m_now = b.m_database->getSelfJoinTimeForGroup(onB) + 60000;
    invite(a, c);
    m_air.deliverCmime();
    answer(c, receivedId(c), "Accept");
    settle();
    ASSERT_TRUE(b.record(onB, Names::MemberInfo, c.pin() + "/N"));
    EXPECT_EQ("Carol", toldOnB());

    c.m_profile.m_displayName = "Carla";
    ASSERT_TRUE(c.getContactManager().updateProfile(0x4));
    settle();
    EXPECT_EQ("Carla", toldOnB());
}

// Received invitations are marked read one by one or all at once; the global marker goes with the last.
TEST_F(InvitationTest, ClearingInvitationMarksReadsThemAndEndsTheGlobalMarker) {
    invite(a, b);
    invite(a, c);
    settle();
    std::uint16_t const id = receivedId(b);
    ASSERT_NE(0u, id);
    auto const unread = [](GroupPhone& phone) {
        return phone.m_database->getGroupInvitationbyId(receivedId(phone))->isUnread;
    };
    ASSERT_TRUE(unread(b));
    ASSERT_TRUE(b.getNotificationManager().hasGlobalSplat(database::GlobalNotificationKey::Invites));

    // An id beyond the stored width or of no received invitation changes nothing.
    for (std::string const& bad : {std::to_string(id + 65536), std::string("0"), std::string("x")}) {
        b.request(R"({"groupClearSplatInvitation":{"invitationId":")" + bad + R"("}})");
        EXPECT_TRUE(unread(b)) << bad;
    }
    b.m_ui.clear();
    b.request(R"({"groupClearSplatInvitation":{"invitationId":")" + std::to_string(id) + R"("}})");
    EXPECT_FALSE(unread(b));
    EXPECT_FALSE(b.getNotificationManager().hasGlobalSplat(database::GlobalNotificationKey::Invites));
    EXPECT_EQ(1u, b.uiMessages("listChange", "groupInvitation").size());

    // Without an id: every unread one, and the marker even when none is left.
    c.m_ui.clear();
    c.request(R"({"groupClearSplatInvitation":{}})");
    EXPECT_FALSE(unread(c));
    EXPECT_FALSE(c.getNotificationManager().hasGlobalSplat(database::GlobalNotificationKey::Invites));
    EXPECT_EQ(1u, c.uiMessages("listChange", "groupInvitation").size());
    c.getNotificationManager().setGlobalSplat(database::GlobalNotificationKey::Invites);
    c.request(R"({"groupClearSplatInvitation":{}})");
    EXPECT_FALSE(c.getNotificationManager().hasGlobalSplat(database::GlobalNotificationKey::Invites));
}

TEST_F(InvitationTest, DeclineTellsTheInviterAndIgnoreTellsNobody) {
    invite(a, b);
    invite(a, c);
    m_air.deliverCmime();
    answer(b, receivedId(b), "DeclineSendResponse");
    answer(c, receivedId(c), "DeclineDontSendResponse");
    settle();
    EXPECT_EQ(0u, receivedId(b));
    EXPECT_EQ(0u, receivedId(c));
    std::map<std::string, bool> rejected;
    for (auto const& row : sent(a)) rejected[row->invitee.getPin().text()] = row->isRejected;
    EXPECT_EQ((std::map<std::string, bool>{{b.pin(), true}, {c.pin(), false}}), rejected);
    EXPECT_EQ(1u, a.uiMessages("listChange", "groupInvitationSent").size());
    // The UI's list of sent invitations shows both, the declined one marked.
    a.request(R"({"requestListAll":{"type":"groupInvitationSent","cookie":"l1"}})");
    Json const listed = Json::parse(elementsOf(a.m_ui, "listAll", "groupInvitationSent"));
    ASSERT_EQ(2u, listed.asArray().size());
    std::size_t declined = 0;
    for (auto const& element : listed.asArray())
        declined += element.asObject().get("invitationRejectedByInvitee").asScalar().asBool();
    EXPECT_EQ(1u, declined);
}

TEST_F(InvitationTest, PersonalCodeOnScreenAcceptsTheMatchingInvitation) {
    std::string const personal = "pav:contact/ABCDEFGH12345678-rest-of-it";  // secret "ABCDEFGH"
    ASSERT_EQ("ABCDEFGH", personal.substr(12, 8));
    c.request(R"({"groupPersonalQRCodeDisplayed":{"displayed":true,"qrcode":")" + personal + R"("}})");
    ASSERT_TRUE(c.m_invitations->personalQRCodeDisplayed());
    // 27 characters are refused before anything is sent.
    invite(a, c, R"(,"autoAcceptHash":")" + personal.substr(0, 27) + "\"");
    EXPECT_TRUE(m_air.cmime.empty());
    a.m_ui.clear();
    invite(a, c, R"(,"autoAcceptHash":")" + personal.substr(0, 28) + "\"");
    ASSERT_FALSE(a.m_ui.empty());
    EXPECT_EQ(
        "AttemptingToJoin",
        Json::parse(a.m_ui.front()).asObject().get("groupQRCodeScannedResponse").asObject().get("status").asString());
    settle();
    std::uint32_t const joined = groupOf(c, uniqueName());
    ASSERT_NE(0u, joined);
    EXPECT_TRUE(c.uiMessages("listAdd", "groupInvitation").empty());
    // Hidden: the next invitation waits for the user.
    c.request(R"({"groupPersonalQRCodeDisplayed":{"displayed":false}})");
    EXPECT_EQ(personal, c.m_invitations->personalQRCode());
}

TEST_F(InvitationTest, EmailInvitationIsSentAndOfferedWhenReceived) {
    a.request(R"({"groupMemberInvite":{"groupUri":")" + data::Group::makeUri(m_group) +
              R"(","invitee":"pavpim://user/email/carol@example.org","emailAccountId":"7",)"
              R"("localizedEmailInvitationMessage":"Come!"}})");
    ASSERT_EQ(1u, a.m_emails.size());
    invite::OutgoingEmailInvitation const& email = a.m_emails[0];
    EXPECT_EQ("carol@example.org", email.address);
    EXPECT_EQ(7u, email.accountId);
    EXPECT_EQ(std::string(InvitationManager::st_subject), email.subject);
    EXPECT_NE(std::string::npos, email.text.find("Come!"));
    invite::IncomingEmailInvitation incoming;
    incoming.address = "alice@example.org";
    incoming.data = email.groupMessage;
    c.m_invitations->receiveEmailMessage(incoming);
    std::uint16_t const id = receivedId(c);
    ASSERT_EQ(email.invitationId, id);
    answer(c, id, "Accept");
    settle();
    EXPECT_NE(0u, groupOf(c, uniqueName()));
    // The e-mail invitation stays open for others; C joined through its own variant.
    auto const rows = sent(a);
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(utils::Uri::userEmail, rows[0]->invitee.getType());
    EXPECT_EQ("carol@example.org", rows[0]->invitee.getValue());
}

TEST_F(InvitationTest, RequestsRefuseBadIdsAndUnknownResponses) {
    struct Case {
        std::string request;
        std::string logged;
    };
    std::vector<Case> const cases = {
        {R"({"groupInvitationSentRemove":{"invitationId":"70000"}})", "Bad invitationId: "},
        {R"({"groupInvitationSentRemove":{"invitationId":"0"}})", "Bad invitationId: "},
        {R"({"groupInvitationRemove":{"invitationId":"65537"}})", "Bad invitationId"},
        {R"({"groupInvitationResponse":{"invitationId":"5","responseType":"accept"}})",
         "responseType is not recognised."},
        {R"({"groupMemberInvite":{"groupUri":"tuqpim://group/1","invitee":"pavpim://user/email/"}})", ""},
        {R"({"groupMemberInvite":{"groupUri":"tuqpim://group/1","invitee":"pavpim://user/pin/0b0b0b0b","autoAcceptHash":"short"}})",
         "autoAcceptHash is not long enough."},
        {R"({"groupMemberInvite":{"groupUri":"tuqpim://group/1","invitee":"nonsense"}})",
         "Unsupported uri type in invitee"},
    };
    for (Case const& test : cases) {
        SCOPED_TRACE(test.request);
        LogCapture log;
        a.m_ui.clear();
        a.request(test.request);
        EXPECT_TRUE(log.contains("failed")) << "the request reports failure";
        if (!test.logged.empty()) {
            EXPECT_TRUE(log.contains(test.logged));
        }
        EXPECT_TRUE(m_air.cmime.empty());
        EXPECT_TRUE(a.m_emails.empty());
    }
}

TEST_F(InvitationTest, SecurityAnswersNormalise) {
    struct Case {
        std::string answer;
        std::string normal;
        std::string legacy;
    };
    std::vector<Case> const cases = {
        {"Blue Sky!", "bluesky", "BluedSkyd"},
        {"bluesky", "bluesky", "bluesky"},
        {"Stra\xC3\x9F"
         "e",
         "strasse", "Strade"},
        {"\xC3\x86r\xC3\x98", "\xC3\xA6r\xC3\xB8", "drd"},
        {"a\xE3\x80\x80"
         "b",
         "ab", "adb"},
        {"\xC3\x97x\xC3\xBF", "xy", "dxd"},
        {"\xFF"
         "1",
         "1", "d1"},
        {"\xE6\x97\xA5", "\xE6\x97\xA5", "d"},
    };
    for (Case const& test : cases) {
        EXPECT_EQ(test.normal, InvitationManager::normaliseAnswer(test.answer)) << test.answer;
        EXPECT_EQ(test.legacy, InvitationManager::normaliseAnswerLegacy(test.answer)) << test.answer;
    }
}

TEST_F(InvitationTest, ImplicitInvitationOfARestoreDecodesUnstored) {
    auto const group = a.m_database->getGroup(m_group);
    std::string encoded;
    ASSERT_TRUE(a.m_invitations->createInvitationForRecovery(*group, orv::pin::Pin(c.pin()), encoded));
    EXPECT_FALSE(a.m_invitations->createInvitationForRecovery(*group, orv::pin::Pin(a.pin()), encoded));
    auto const decoded = c.m_invitations->decodeImplicitInvitation(encoded);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->invitation.isForRestore);
    EXPECT_EQ(uniqueName(), decoded->invitation.groupName);
    EXPECT_EQ(sent(a)[0]->invitationId, decoded->invitation.invitationId);
    EXPECT_EQ(0u, receivedId(c));
    EXPECT_FALSE(c.m_invitations->decodeImplicitInvitation(""));
    EXPECT_FALSE(c.m_invitations->decodeImplicitInvitation("%%%"));
    c.m_now += InvitationManager::st_timeToLive + 1;
    EXPECT_FALSE(c.m_invitations->decodeImplicitInvitation(encoded));
}

TEST_F(InvitationTest, SerializedInviteDecodesToTheSameInvitationAndABadOneAddsNothing) {
    invite(a, b, R"(,"securityQuestion":"Sky?","securityAnswer":"Blue Sky!")");
    m_air.deliverCmime();
    database::InvitationDatabase::Invitations rows;
    b.m_database->getReceivedGroupInvitations(rows);
    ASSERT_EQ(1u, rows.size());
    data::GroupInvitation const received(*rows[0]);
    data::GroupInvitationSent const outgoing(*sent(a)[0]);
    // Appended after what the text held.
    std::string fromB = "kept";
    std::string fromA = "kept";
    received.getSerializedInvite(*b.m_invitations, fromB);
    outgoing.getSerializedInvite(*a.m_invitations, fromA);
    struct {
        data::GroupInvitationData const& row;
        std::string const& serialized;
    } const cases[] = {{received.invitation, fromB}, {outgoing.invitation, fromA}};
    for (auto const& c : cases) {
        ASSERT_GT(c.serialized.size(), 4u);
        EXPECT_EQ("kept", c.serialized.substr(0, 4));
        utils::DataBuffer buffer(c.serialized.substr(4));
        auto const message = msg::tuqk::IncomingGroupMessage::createInstance(buffer, true);
        ASSERT_TRUE(message && message->invitation());
        auto const& decoded = *message->invitation();
        EXPECT_EQ(uniqueName(), message->groupName);
        EXPECT_EQ(c.row.invitationId, decoded.invitationId);
        EXPECT_EQ(a.pin(), decoded.inviterPin.text());
        EXPECT_EQ("Alice", decoded.inviterName);
        EXPECT_EQ(c.row.groupDescription, decoded.groupDescription);
        EXPECT_EQ("Sky?", decoded.sharedSecretHint);
        // With a question the secret stays home.
        EXPECT_TRUE(decoded.sharedSecret.empty());
        EXPECT_EQ(c.row.groupIconIndex, decoded.iconIndex);
        EXPECT_EQ(c.row.reinvite, decoded.reinvite);
        ASSERT_TRUE(c.row.timeToLive && decoded.expiry);
        EXPECT_EQ(c.row.timestamp + *c.row.timeToLive, *decoded.expiry);
    }

    LogCapture log;
    data::GroupInvitationData broken = received.invitation;
    broken.inviterPin = "not a pin";
    std::string out = "kept";
    data::GroupInvitation(broken).getSerializedInvite(*b.m_invitations, out);
    EXPECT_EQ("kept", out);
    EXPECT_TRUE(log.contains("TUQ::data::GroupInvitation::getSerializedInvite() problem creating invitation Data"));
}

}  // namespace
}  // namespace tuq::test
