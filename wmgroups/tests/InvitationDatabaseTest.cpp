// Invitations on a real database file: the 28 columns both ways, variant rows, expiry and its purge,
// and the choice of new ids. The sqlite3 shell reads the stored rows.
#include "runtime/io/Clock.h"
#include "wmgroups/database/InvitationDatabase.h"

#include "wmgroups/crypto/PublicPrivateKeyPair.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/tests/GroupsDbFixture.h"
#include "wmgroups/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <boost/optional/optional_io.hpp>

#include <deque>

namespace tuq::database {
namespace {

using Bytes = std::vector<std::uint8_t>;
using data::GroupInvitationData;

std::string const st_own = "2a3b4c5d";
std::string const st_peer = "1234abcd";

class InvitationDatabaseTest : public test::GroupsDbFixture {
protected:
    void SetUp() override { openWith(); }

    DatabaseManager& openWith() {
        m_manager.reset();
        DatabaseManager::Collaborators collaborators;
        collaborators.invitationIds = [this] {
            if (m_ids.empty()) return std::uint32_t(12345);
            std::uint32_t const id = m_ids.front();
            m_ids.pop_front();
            return id;
        };
        m_manager = std::make_unique<DatabaseManager>(
            m_library, m_profile, path(), false, orv::io::Clock([this] { return m_now; }),
            orv::os::Permissions(0600, UINT32_MAX, UINT32_MAX), std::move(collaborators));
        return *m_manager;
    }

    static GroupInvitationData invitation(std::uint16_t id, std::string const& inviter,
                                          boost::optional<std::uint64_t> ttl = boost::none,
                                          std::uint64_t timestamp = 1000) {
        return GroupInvitationData("Team~ABCDEFG", "desc", inviter, id, "Pat", "tuqpim://group/3", ttl, 4, Bytes{1, 2},
                                   "hint", true, utils::Uri(st_peer), timestamp, true, 2, false, false, true, 3);
    }

    std::deque<std::uint32_t> m_ids;
};

TEST_F(InvitationDatabaseTest, EveryColumnIsStoredAndReadBack) {
    GroupInvitationData sent = invitation(40, st_own, 5000);
    sent.nonce = -77;
    sent.remoteSigningPublicKey = Bytes(67, 0x11);
    sent.remoteEncryptionPublicKey = Bytes(67, 0x22);
    sent.remoteKeyConfirmation = Bytes(64, 0x33);
    sent.remotePasswordPublicKey = Bytes(67, 0x44);
    sent.localSpekeKeys = std::make_shared<crypto::PublicPrivateKeyPair>(Bytes(67, 0x55), Bytes(66, 0x66));
    sent.localVerifyingKeys = std::make_shared<crypto::PublicPrivateKeyPair>(Bytes{7}, Bytes{8, 9});
    ASSERT_TRUE(db().addGroupInvitation(sent));

    auto read = db().getGroupSentInvitationbyId(40);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->groupName, "Team~ABCDEFG");
    EXPECT_EQ(read->displayGroupName, "Team");
    EXPECT_EQ(read->groupDescription, "desc");
    EXPECT_EQ(read->inviterPin, st_own);
    EXPECT_EQ(read->invitationId, 40);
    EXPECT_EQ(read->variantId, 0);
    EXPECT_EQ(read->inviterName, "Pat");
    EXPECT_EQ(read->groupUri, "tuqpim://group/3");
    EXPECT_EQ(read->timeToLive, boost::optional<std::uint64_t>(5000));
    EXPECT_EQ(read->groupIconIndex, 4);
    EXPECT_EQ(read->sharedSecret, (Bytes{1, 2}));
    EXPECT_EQ(read->sharedSecretHint, "hint");
    EXPECT_TRUE(read->reinvite);
    EXPECT_EQ(read->remoteSigningPublicKey, sent.remoteSigningPublicKey);
    EXPECT_EQ(read->remoteEncryptionPublicKey, sent.remoteEncryptionPublicKey);
    EXPECT_EQ(read->remoteKeyConfirmation, sent.remoteKeyConfirmation);
    EXPECT_EQ(read->remotePasswordPublicKey, sent.remotePasswordPublicKey);
    EXPECT_EQ(read->nonce, -77);
    EXPECT_EQ(read->invitee.getText(), utils::Uri(st_peer).getText());
    EXPECT_EQ(read->timestamp, 1000u);
    ASSERT_TRUE(read->localSpekeKeys);
    EXPECT_EQ(read->localSpekeKeys->publicKey, Bytes(67, 0x55));
    EXPECT_EQ(read->localSpekeKeys->privateKey, Bytes(66, 0x66));
    EXPECT_FALSE(read->localLegacySpekeKeys);
    EXPECT_FALSE(read->localEncryptionKeys);
    ASSERT_TRUE(read->localVerifyingKeys);
    EXPECT_EQ(read->localVerifyingKeys->privateKey, (Bytes{8, 9}));
    EXPECT_TRUE(read->isUnread);
    EXPECT_EQ(read->status, 2);
    EXPECT_FALSE(read->isRejected);
    EXPECT_FALSE(read->isForRestore);
    EXPECT_TRUE(read->isLegacy);
    EXPECT_EQ(read->numTries, 3u);
    EXPECT_EQ(read->inviterUri.getText(), utils::Uri(st_own).getText());

    read->numTries = 9;
    read->groupDescription = "changed";
    ASSERT_TRUE(db().updateGroupInvitationNumberOfTries(*read));
    EXPECT_EQ(db().getGroupInvitationbyId(40)->numTries, 9u);
    EXPECT_EQ(db().getGroupInvitationbyId(40)->groupDescription, "desc");
    ASSERT_TRUE(db().updateGroupInvitation(*read));
    EXPECT_EQ(db().getGroupInvitationbyId(40)->groupDescription, "changed");
    // A second row under the same id is refused.
    EXPECT_FALSE(db().addGroupInvitation(sent));
    close();
    EXPECT_EQ(tool("select InvitationId, TimeToLive, Nonce, length(LocalSpekeKeys), length(LocalLegacySpekeKeys), "
                   "typeof(LocalLegacySpekeKeys), IsForRestore, NumTries from GroupInvitations;"),
              "40|5000|-77|135|0|blob|0|9\n");
}

TEST_F(InvitationDatabaseTest, VariantRowsCarryTheirParentInIsForRestore) {
    GroupInvitationData parent = invitation(30, st_own);
    GroupInvitationData variant = invitation(30, st_own);
    variant.variantId = 31;
    variant.invitee = utils::Uri(utils::Uri::userEmail, "a@b.c");
    GroupInvitationData restore = invitation(32, st_peer);
    restore.isForRestore = true;
    for (auto const* row : {&parent, &variant, &restore}) ASSERT_TRUE(db().addGroupInvitation(*row));

    auto read = db().getGroupSentInvitationbyId(31);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->invitationId, 30);
    EXPECT_EQ(read->variantId, 31);
    EXPECT_FALSE(read->isForRestore);
    auto byParent = db().getGroupInvitationSentByParentId(30, variant.invitee.getText());
    ASSERT_TRUE(byParent);
    EXPECT_EQ(byParent->variantId, 31);
    EXPECT_FALSE(db().getGroupInvitationSentByParentId(30, utils::Uri(st_peer).getText()));
    EXPECT_TRUE(db().getGroupInvitationbyId(32)->isForRestore);
    // Only the restore flag counts, not a variant's parent id.
    EXPECT_EQ(db().getGroupInvitationByGroupName("Team~ABCDEFG", true)->invitationId, 32);
    EXPECT_EQ(db().getGroupInvitationByGroupName("Team~ABCDEFG", false)->invitationId, 30);

    // An update of the variant reaches its own row, not the parent's.
    read->numTries = 8;
    ASSERT_TRUE(db().updateGroupInvitation(*read));
    close();
    EXPECT_EQ(tool("select InvitationId, IsForRestore, NumTries from GroupInvitations order by InvitationId;"),
              "30|0|3\n31|30|8\n32|1|3\n");
}

TEST_F(InvitationDatabaseTest, ExpiredInvitationsAreLeftOutAndAllPurged) {
    ASSERT_TRUE(db().addGroupInvitation(invitation(10, st_peer, 1000, 5000)));
    ASSERT_TRUE(db().addGroupInvitation(invitation(11, st_peer, boost::none, 1)));
    ASSERT_TRUE(db().addGroupInvitation(invitation(12, st_own, 10, 5000)));
    ASSERT_TRUE(db().addGroupInvitation(invitation(13, st_own, 100000, 5000)));
    InvitationDatabase::Invitations received;
    m_now = 6000;
    ASSERT_TRUE(db().getReceivedGroupInvitations(received));
    EXPECT_EQ(received.size(), 2u);
    close();
    // Id 12 expired, but nothing expired was read: no purge yet.
    EXPECT_EQ(tool("select count(*) from GroupInvitations;"), "4\n");
    openWith();
    m_now = 6001;
    received.clear();
    ASSERT_TRUE(db().getReceivedGroupInvitations(received));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]->invitationId, 11);
    InvitationDatabase::Invitations sent;
    ASSERT_TRUE(db().getSentInvitationRecords(sent, std::string("tuqpim://group/3")));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->invitationId, 13);
    sent.clear();
    ASSERT_TRUE(db().getSentInvitationRecords(sent, std::string("tuqpim://group/4")));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(db().hasInvitationNotifications(boost::none));
    EXPECT_FALSE(db().hasInvitationNotifications(std::string("tuqpim://group/4")));
    ASSERT_TRUE(db().removeGroupInvitation(13));
    close();
    EXPECT_EQ(tool("select InvitationId from GroupInvitations order by InvitationId;"), "11\n");
}

TEST_F(InvitationDatabaseTest, NewIdsAreNeitherZeroNorOneNorStored) {
    ASSERT_TRUE(db().addGroupInvitation(invitation(7, st_peer)));
    m_ids = {0, 1, 0x10000, 0x10001, 0x30007, 9};
    EXPECT_EQ(db().generateInvitationId(), 9);
    EXPECT_TRUE(m_ids.empty());
    m_ids = {0xFFFFFFFF};
    EXPECT_EQ(db().generateInvitationId(), 0xFFFF);
}

TEST_F(InvitationDatabaseTest, LogLinesCarryNoSecrets) {
    GroupInvitationData sent = invitation(40, st_own);
    sent.sharedSecret = Bytes{0xDE, 0xAD, 0xBE, 0xEF};
    sent.localSpekeKeys = std::make_shared<crypto::PublicPrivateKeyPair>(Bytes{1}, Bytes{0xDE, 0xAD, 0xBE, 0xEF});
    test::LogCapture log;
    ASSERT_TRUE(db().addGroupInvitation(sent));
    InvitationDatabase::Invitations read;
    ASSERT_TRUE(db().getSentInvitationRecords(read, boost::none));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_TRUE(log.contains("GroupInvitation (Not Expired): GroupInvitation(id=40"));
    for (auto const& line : log.lines()) {
        EXPECT_EQ(line.find("deadbeef"), std::string::npos) << line;
        EXPECT_EQ(line.find("DEADBEEF"), std::string::npos) << line;
        EXPECT_EQ(line.find("hint"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace tuq::database
