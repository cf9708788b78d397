// Identity rules and delete actions that the master schema enforces.
#include "pavcore/core/tests/MasterSchemaFixture.h"

namespace pav::test {
namespace {

using MasterSchemaRulesTest = MasterSchemaFixture;

TEST_F(MasterSchemaRulesTest, usersAndPins) {
    EXPECT_FALSE(m_file.tryExec("delete from Users where UserId = 5"));  // a contact refers to it
    m_file.exec(insertUser(6, "Carol") + "insert into UserPins (UserId, Pin) values (6, '33334444');");
    EXPECT_FALSE(m_file.tryExec("insert into UserPins (UserId, Pin) values (6, '11112222')"));
    m_file.exec("delete from Users where UserId = 6");
    EXPECT_EQ(m_file.number("select count(*) from UserPins where UserId = 6"), 0);
}

TEST_F(MasterSchemaRulesTest, identitiesAreUniqueButMayBeNull) {
    m_file.exec(insertUser(6, "A") + insertUser(7, "B") + insertUser(8, "C"));
    for (std::string column : {"RegIdIdent", "WmidEcoIdIdent", "EmailIdent", "NfcCookieIdent"}) {
        SCOPED_TRACE(column);
        m_file.exec("update Users set " + column + " = '1a' where UserId = 6");
        EXPECT_FALSE(m_file.tryExec("update Users set " + column + " = '1a' where UserId = 7"));
        m_file.exec("update Users set " + column + " = null");
    }
    m_file.exec("update Users set EmailIdent = 'Bob@Example.com' where UserId = 6");
    EXPECT_FALSE(m_file.tryExec("update Users set EmailIdent = 'bob@example.COM' where UserId = 7"));
    m_file.exec(
        "insert into Channels (ChannelId, ExternalId, Status, IsSubscriber, HasNewPost, IsNewPushedChannel)"
        " values (1, 'Chan', 0, 1, 0, 0);"
        "update Users set ChannelIdIdent = 1 where UserId = 6;");
    EXPECT_FALSE(m_file.tryExec("update Users set ChannelIdIdent = 1 where UserId = 7"));
}

TEST_F(MasterSchemaRulesTest, categories) {
    EXPECT_FALSE(m_file.tryExec("delete from Categories where CategoryId = 1"));
    m_file.exec(
        "insert into Categories (CategoryId, Name, IsDefault) values (2, 'Work', 0);"
        "insert into Invitations (InvitationId, UserId, Pin, Cookie, Direction, Status, InviteMethod, Subject,"
        " Greeting, Timestamp, DisplayName, SecurityQuestion, CategoryId, IsRead)"
        " values (1, 5, 'p', 1, 0, 0, 1, '', '', 0, '', '', 2, 1);"
        "delete from Categories where CategoryId = 2;");
    EXPECT_EQ(m_file.value("select CategoryId from Invitations"), "NULL");
}

TEST_F(MasterSchemaRulesTest, deletingAContactTakesItsDependents) {
    m_file.exec(
        "insert into ContactListRequests (ContactId, Type) values (1, 0);"
        "insert into RecentUpdates (ContactId, Type, IsRead, Timestamp) values (1, 1, 1, 0);"
        "insert into ContactApps (ContactAppId, ContactId, AppId, AppVersion, Ppid, Handle, Read)"
        " values (1, 1, 1, '1', '', '', 0);"
        "insert into ContactAppBoxItems (ContactAppId, ExternalId, Timestamp, Text, Read)"
        " values (1, 1, 0, 't', 0);"
        "insert into DownloadInvitations (ContactId, AppId, Timestamp, Incoming, IsRead) values (1, 1, 0, 0, 0);"
        "delete from Contacts where ContactId = 1;");
    for (char const* table :
         {"ContactListRequests", "RecentUpdates", "ContactApps", "ContactAppBoxItems", "DownloadInvitations"}) {
        EXPECT_EQ(m_file.number(std::string("select count(*) from ") + table), 0) << table;
    }
}

TEST_F(MasterSchemaRulesTest, messagesAndParticipants) {
    std::string const insert =
        "insert into TextMessages (Ordinal, PacketId, ConversationId, ParticipantId, Type, IsInbound, State,"
        " Timestamp, Content, ExternalId) values ";
    m_file.exec(insert + "(1, 0, 1, 1, 0, 1, 4, 0, 'a', 9)");
    EXPECT_FALSE(m_file.tryExec(insert + "(1, 0, 1, 1, 0, 1, 4, 0, 'b', null)"));  // same ordinal
    EXPECT_FALSE(m_file.tryExec(insert + "(2, 0, 1, 1, 0, 1, 4, 0, 'b', 9)"));     // same sender's id
    EXPECT_TRUE(m_file.tryExec(insert + "(2, 0, 1, 2, 0, 0, 3, 0, 'b', 9)"));      // another sender
    EXPECT_TRUE(m_file.tryExec(insert + "(3, 0, 1, 1, 0, 1, 4, 0, 'c', null)"));
    EXPECT_TRUE(m_file.tryExec(insert + "(4, 0, 1, 1, 0, 1, 4, 0, 'd', null)"));
    EXPECT_FALSE(
        m_file.tryExec("insert into Participants (ConversationId, UserId, IsActive, IsInitial, Timestamp)"
                       " values (1, 5, 1, 0, 0)"));
    m_file.exec(
        "update Conversations set OwnerId = 1, InvitorId = 1; delete from Participants where ParticipantId = 1");
    EXPECT_EQ(m_file.query("select OwnerId, InvitorId from Conversations"), "NULL|NULL\n");
    EXPECT_EQ(m_file.number("select count(*) from TextMessages"), 1);
    m_file.exec("delete from Conversations");
    EXPECT_EQ(m_file.number("select count(*) from Participants") + m_file.number("select count(*) from TextMessages"),
              0);
}

TEST_F(MasterSchemaRulesTest, hiddenConversationsShareNull) {
    std::string const insert =
        "insert into Conversations (UriId, ExternalId, IsPrivate, Subject, IsSubjectDirty, IsConference, MessageCount,"
        " MessageOrdinal, MessageTimestamp, Timestamp) values ";
    EXPECT_FALSE(m_file.tryExec(insert + "('u1', 'x', 0, '', 0, 0, 0, 0, 0, 0)"));
    EXPECT_FALSE(m_file.tryExec(insert + "('x', 'e1', 0, '', 0, 0, 0, 0, 0, 0)"));
    EXPECT_TRUE(m_file.tryExec(insert + "(null, null, 0, '', 0, 0, 0, 0, 0, 0)"));
    EXPECT_TRUE(m_file.tryExec(insert + "(null, null, 0, '', 0, 0, 0, 0, 0, 0)"));
}

TEST_F(MasterSchemaRulesTest, transfers) {
    m_file.exec(
        "insert into FileTransfers (FileTransferId, ConversationId, RemotePin, UserId, ParticipantId, ContactId,"
        " Incoming, State, ContentType, Description, BytesTransferred)"
        " values (1, 1, '11112222', 5, 1, 1, 1, 0, 'image/jpeg', '', 0);"
        "insert into FileTransferData (FileTransferId, Data) values (1, x'00');"
        "insert into PictureTransfers (PictureTransferId, SmallFileTransferId) values (1, 1);"
        "insert into TextMessages (Ordinal, PacketId, ConversationId, ParticipantId, Type, IsInbound, State,"
        " Timestamp, Content, FileTransferId, PictureTransferId) values (1, 0, 1, 1, 4, 1, 5, 0, '', 1, 1);");
    EXPECT_FALSE(m_file.tryExec("delete from FileTransfers"));
    m_file.exec("delete from PictureTransfers; delete from FileTransfers;");
    EXPECT_EQ(m_file.query("select FileTransferId, PictureTransferId from TextMessages"), "NULL|NULL\n");
    EXPECT_EQ(m_file.number("select count(*) from FileTransferData"), 0);
}

TEST_F(MasterSchemaRulesTest, appsAndChannels) {
    EXPECT_FALSE(
        m_file.tryExec("insert into Apps (Pcid, Name, Vendor, IsDownloadInvitationIgnored)"
                       " values (100, 'x', 'y', 0)"));
    m_file.exec(
        "insert into ProfileApps (ProfileAppId, AppId, AppVersion, Uuid, AppInstanceId, PackageId, Ppid, Handle,"
        " Gid, Dname, LastAppBoxItemExternalId, IsOrvInternalApp, Read)"
        " values (1, 1, '1', 'u', 1, 'p', 'pp', 'h', 1, 'd', 0, 0, 0);");
    EXPECT_FALSE(m_file.tryExec("delete from Apps"));

    m_file.exec(
        "insert into Channels (ChannelId, ExternalId, Status, IsSubscriber, HasNewPost, IsNewPushedChannel)"
        " values (1, 'Chan', 0, 1, 0, 0);");
    EXPECT_FALSE(
        m_file.tryExec("insert into Channels (ExternalId, Status, IsSubscriber, HasNewPost,"
                       " IsNewPushedChannel) values ('cHAN', 0, 1, 0, 0)"));
    m_file.exec(
        "insert into ChannelPosts (ExternalId, ChannelId, Content, TimePosted, TimeUpdated, LikeCount, ReadCount,"
        " CommentCount, IsRead, IsLiked) values ('p1', 1, '', 0, 0, 0, 0, 0, 0, 0);" +
        insertUser(9, "Chan") +
        "update Users set ChannelIdIdent = 1 where UserId = 9;"
        "update Conversations set ChannelId = 1;"
        "delete from Channels;");
    EXPECT_EQ(m_file.number("select count(*) from ChannelPosts") + m_file.number("select count(*) from Conversations") +
                  m_file.number("select count(*) from Users where UserId = 9"),
              0);
}

}  // namespace
}  // namespace pav::test
