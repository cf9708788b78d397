// Files of every older version, holding rows, reach the schema of a new file and keep their
// rows as the version scripts carry them.
#include "pavcore/core/tests/MasterSchemaFixture.h"

namespace pav::test {

using pav::testing::TempDir;
namespace {

// Rows that a file of the given version can hold, chosen to meet each script's carrying rules.
std::string rowsFor(int version) {
    std::string const userColumns =
        version < 6
            ? "UserId, RegIdIdent, WmidEcoIdIdent, EmailIdent, NfcCookieIdent, ClientVersion, DisplayName, Nickname,"
              " EmailAddress, IsIgnored"
            : "UserId, RegIdIdent, WmidEcoIdIdent, EmailIdent, NfcCookieIdent, ClientVersion, DisplayName, Nickname,"
              " EmailAddress, IsIgnored, ChannelIdIdent, Jid";
    std::string const userExtra = version < 6 ? "" : ", null, ''";
    std::string sql;
    sql += "insert into Users (" + userColumns +
           ") values (5, 500, 'eco5', 'Bob@Example.com', null, 2560, 'Bob',"
           " 'bobby', 'bob@example.com', 0" +
           userExtra + "), (6, null, null, null, 42, 512, 'Carol', '', '', 1" + userExtra + ");\n";
    sql += "insert into UserPins (UserId, Pin) values (5, '11112222'), (6, '33334444');\n";
    if (version == 1) {
        sql +=
            "insert into ProfilePins (Pin) values ('2a3b4c5d');\n"
            "update Profile set RegistrationId = 77, DisplayName = 'Me', ClientVersion = 2560, WmidEcoId = 'ecoMe';\n";
    } else {
        sql +=
            "update Users set RegIdIdent = 77, WmidEcoIdIdent = 'ecoMe', DisplayName = 'Me', ClientVersion = 2560"
            " where UserId = 0;\n"
            "insert into UserPins (UserId, Pin) values (0, '2a3b4c5d');\n";
    }
    sql += "update Profile set Pin = '2a3b4c5d', PersonalMessage = 'hello';\n";
    sql += "insert into Categories (CategoryId, Name, IsDefault) values (1, 'Friends', 1);\n";
    sql += insertContact(1, 5);
    sql +=
        "insert into Invitations (InvitationId, UserId, Pin, Cookie, Direction, Status, InviteMethod, Subject,"
        " Greeting, Timestamp, DisplayName, SecurityQuestion, IsRead)"
        " values (1, 6, '33334444', 7, 1, 0, 1, 's', 'g', 0, 'Carol', 'q', 0);\n";
    sql +=
        "insert into Apps (AppId, Pcid, Name, Vendor, IsDownloadInvitationIgnored)"
        " values (1, 100, 'One', 'V', 0), (2, 200, 'Two', 'V', 0);\n";
    sql +=
        "insert into RecentUpdates (RecentUpdateId, ContactId, Type, NewData, AppId, IsRead, Timestamp)"
        " values (1, 1, 1, 'Bob', 1, 0, 0);\n";
    sql += "insert into DownloadInvitations (ContactId, AppId, Timestamp, Incoming, IsRead) values (1, 2, 0, 1, 0);\n";

    std::string const profileAppColumns =
        "ProfileAppId, AppId, AppVersion, Uuid, AppInstanceId, PackageId, Ppid, Handle, Gid, Dname,"
        " LastAppBoxItemExternalId, IsOrvInternalApp";
    std::string const read = version < 7 ? "" : ", Read";
    auto const profileApp = [&](int id, int app, int readValue) {
        std::string row = "(" + std::to_string(id) + ", " + std::to_string(app) +
                          ", '1', 'uuid', 1, 'pkg', 'ppid',"
                          " 'h', " +
                          std::to_string(10 + id) + ", 'd" + std::to_string(id) + "', 0, 0";
        if (version >= 7) row += ", " + std::to_string(readValue);
        return row + ")";
    };
    if (version < 5) {
        // Two registrations of app 1: script 5 keeps the newer one (2).
        sql += "insert into ProfileApps (" + profileAppColumns + read + ") values " + profileApp(1, 1, 0) + ", " +
               profileApp(2, 1, 0) + ", " + profileApp(3, 2, 0) + ";\n";
    } else {
        sql += "insert into ProfileApps (" + profileAppColumns + read + ") values " + profileApp(2, 1, 1) + ", " +
               profileApp(3, 2, 0) + ";\n";
    }
    sql += "insert into ContactApps (ContactAppId, ContactId, AppId, AppVersion, Ppid, Handle" + read +
           ") values (1, 1, 1, '1', 'ppid', 'ch'" + (version < 7 ? "" : ", 0") + ");\n";

    std::string const iconColumn = version < 5 ? "AppBoxItemIconMetaDataId" : "AppBoxItemIconId";
    if (version < 5) {
        sql +=
            "insert into AppIcons (AppId, Data) values (1, x'0102'), (2, null);\n"
            // carried: hash and data (1), neither (2); dropped: hash only (3), data only (4),
            // duplicated data (5)
            "insert into AppBoxItemIconMetaData (AppBoxItemIconMetaDataId, ExternalId, AppId, IconHash)"
            " values (1, 10, 1, 'h1'), (2, 11, 1, null), (3, 12, 1, 'h3'), (4, 13, 2, null), (5, 14, 2, 'h5');\n"
            "insert into AppBoxItemIconData (Data, MetaDataId)"
            " values (x'aa', 1), (x'bb', 4), (x'cc', 5), (x'dd', 5);\n"
            "insert into ProfileAppBoxItems (ProfileAppBoxItemId, ProfileAppId, ExternalId, Timestamp, Text,"
            " AppBoxItemIconMetaDataId, Read) values (1, 2, 1, 0, 'one', 1, 0), (2, 2, 2, 0, 'two', 3, 1),"
            " (3, 2, 3, 0, 'three', null, 1), (4, 1, 1, 0, 'old', null, 0);\n";
    } else {
        sql +=
            "insert into AppIcons (AppId, Data) values (1, x'0102');\n"
            "insert into AppBoxItemIcons (AppBoxItemIconId, ExternalId, AppId, IconHash, IconData)"
            " values (1, 10, 1, 'h1', x'aa'), (2, 11, 1, null, null);\n"
            "insert into ProfileAppBoxItems (ProfileAppBoxItemId, ProfileAppId, ExternalId, Timestamp, Text,"
            " AppBoxItemIconId, Read) values (1, 2, 1, 0, 'one', 1, 0), (3, 2, 3, 0, 'three', null, 1);\n";
    }
    sql += "insert into ContactAppBoxItems (ContactAppBoxItemId, ContactAppId, ExternalId, Timestamp, Text, " +
           iconColumn + ", Read) values (1, 1, 1, 0, 'a', 2, 1), (2, 1, 2, 0, 'b', null, 0);\n";

    std::string const isPrivate = version < 2 ? "" : "IsPrivate, ";
    auto const conversation = [&](int id, char const* owner, int privateValue) {
        return "(" + std::to_string(id) + ", 'u" + std::to_string(id) + "', 'e" + std::to_string(id) + "', " + owner +
               ", " + (version < 2 ? "" : std::to_string(privateValue) + ", ") + "'subject', 0, " +
               std::to_string(id - 1) + ", 2, 2, 0, 0)";
    };
    sql += "insert into Conversations (ConversationId, UriId, ExternalId, OwnerId, " + isPrivate +
           "Subject, IsSubjectDirty, IsConference, MessageCount, MessageOrdinal, MessageTimestamp, Timestamp) values " +
           conversation(1, "null", 0) + ", " + conversation(2, "3", 1) + ";\n";
    sql +=
        "insert into Participants (ParticipantId, ConversationId, UserId, IsActive, IsInitial, Timestamp)"
        " values (1, 1, 5, 1, 1, 0), (3, 2, 6, 1, 1, 0);\n";
    sql +=
        "insert into TextMessages (TextMessageId, Ordinal, PacketId, ConversationId, ParticipantId, Type, IsInbound,"
        " State, Timestamp, Content) values (1, 1, 0, 1, 1, 0, 1, 4, 0, 'unread'), (2, 2, 0, 1, 1, 0, 1, 5, 0, "
        "'read');\n";
    if (version >= 6) {
        std::string const latitude = "'51.5'";
        sql +=
            "insert into Channels (ChannelId, ExternalId, Status, IsSubscriber, HasNewPost, IsNewPushedChannel,"
            " DisplayName, Latitude, Longitude) values (1, 'ChanA', 0, 1, 1, 1, 'Channel A', " +
            latitude + ", '-0.1');\n" + "insert into Users (" + userColumns +
            ") values (7, null, null, null, null, 0, '', '', '', 0, 1, '');\n" +
            "insert into ChannelPosts (ChannelPostId, ExternalId, ChannelId, Content, TimePosted, TimeUpdated,"
            " LikeCount, ReadCount, CommentCount, IsRead" +
            (version < 7 ? "" : ", IsLiked") + ") values (1, 'post1', 1, 'text', 5, 5, 1, 2, 3, 1" +
            (version < 7 ? "" : ", 0") + ");\n";
    }
    return sql;
}

class MasterSchemaUpgradeTest : public ::testing::TestWithParam<int> {
protected:
    TempDir m_dir;
};

TEST_P(MasterSchemaUpgradeTest, reachesTheNewSchemaWithItsRows) {
    int const version = GetParam();
    SqliteFile fresh(m_dir.file("fresh.db"));
    applyScripts(fresh, 0, 8);

    SqliteFile old(m_dir.file("old.db"));
    applyScripts(old, 0, version);
    ASSERT_EQ(old.number("pragma user_version"), version);
    // Rows go in in any order; the check below proves them consistent.
    old.exec("pragma foreign_keys = 0;");
    old.exec(rowsFor(version));
    ASSERT_EQ(old.query("pragma foreign_key_check"), "");
    applyScripts(old, version, 8);

    EXPECT_EQ(old.number("pragma user_version"), 8);
    EXPECT_EQ(schemaDump(old), schemaDump(fresh));
    EXPECT_EQ(old.query("pragma integrity_check"), "ok\n");
    EXPECT_EQ(old.query("pragma foreign_key_check"), "");

    // People and the local user.
    EXPECT_EQ(old.query("select UserId, RegIdIdent, WmidEcoIdIdent, EmailIdent, NfcCookieIdent, ClientVersion,"
                        " DisplayName, Nickname, EmailAddress, IsIgnored, Jid from Users where UserId < 7"),
              "0|77|ecoMe|NULL|NULL|2560|Me|||0|\n"
              "5|500|eco5|Bob@Example.com|NULL|2560|Bob|bobby|bob@example.com|0|\n"
              "6|NULL|NULL|NULL|42|512|Carol|||1|\n");
    EXPECT_EQ(old.query("select UserId, Pin from UserPins order by Pin"), "5|11112222\n0|2a3b4c5d\n6|33334444\n");
    EXPECT_EQ(old.query("select Pin, UserId, PersonalMessage, StatusId from Profile"), "2a3b4c5d|0|hello|1\n");
    EXPECT_EQ(old.number("select count(*) from Contacts"), 1);
    EXPECT_EQ(old.number("select count(*) from Invitations"), 1);

    // Conversations: the privacy of script 2 and the messages.
    EXPECT_EQ(old.query("select ConversationId, OwnerId, IsPrivate, ChannelId from Conversations"),
              "1|NULL|0|NULL\n2|3|1|NULL\n");
    EXPECT_EQ(old.query("select TextMessageId, Content, CallEventId, ChannelInvitationId from TextMessages"),
              "1|unread|NULL|NULL\n2|read|NULL|NULL\n");

    // Applications: one registration per app, icons with both or neither of hash and data,
    // items whose icon went are gone, the read flag of the newest item.
    EXPECT_EQ(old.query("select ProfileAppId, AppId, Gid, Read from ProfileApps"), "2|1|12|1\n3|2|13|0\n");
    EXPECT_EQ(old.query("select AppId, hex(Data) from AppIcons"), "1|0102\n");
    EXPECT_EQ(old.query("select AppBoxItemIconId, ExternalId, AppId, IconHash, hex(IconData) from AppBoxItemIcons"),
              "1|10|1|h1|AA\n2|11|1|NULL|\n");
    EXPECT_EQ(old.query("select ProfileAppBoxItemId, AppBoxItemIconId, Read from ProfileAppBoxItems"),
              "1|1|0\n3|NULL|1\n");
    EXPECT_EQ(old.query("select ContactAppBoxItemId, AppBoxItemIconId from ContactAppBoxItems"), "1|2\n2|NULL\n");
    EXPECT_EQ(old.query("select ContactAppId, Read from ContactApps"), "1|0\n");

    // Counters kept by the triggers of every version.
    EXPECT_EQ(old.query("select NewInviteCount, NewMessageCount, NewUpdateCount, UnreadChannelCount,"
                        " UnreadPushedChannelCount from ProfileEventFlags"),
              version >= 6 ? "2|1|1|1|1\n" : "2|1|1|0|0\n");
    if (version >= 6) {
        // Script 8 sets existing coordinates to 0.
        EXPECT_EQ(old.query("select ExternalId, DisplayName, Latitude, Longitude, typeof(Latitude) from Channels"),
                  "ChanA|Channel A|0.0|0.0|real\n");
        EXPECT_EQ(old.query("select ExternalId, LikeCount, ReadCount, CommentCount, IsRead, IsLiked from ChannelPosts"),
                  "post1|1|2|3|1|0\n");
        EXPECT_EQ(old.query("select UserId, ChannelIdIdent from Users where UserId = 7"), "7|1\n");
    }
    EXPECT_EQ(old.query("select CreatedOnServer from ChannelOwnerProfile"), "0\n");
}

INSTANTIATE_TEST_SUITE_P(FromVersion, MasterSchemaUpgradeTest, ::testing::Range(1, 8));

TEST(MasterSchemaUpgrade, renamedTablesKeepTheirReferences) {
    TempDir dir;
    SqliteFile file(dir.file("master.db"));
    applyScripts(file, 0, 8);
    for (char const* table : {"ProfileAppBoxItems", "ContactAppBoxItems", "TextMessages", "Participants", "UserPins"}) {
        std::string const sql = file.value(std::string("select sql from sqlite_master where name = '") + table + "'");
        EXPECT_EQ(sql.find("Old"), std::string::npos) << sql;
        EXPECT_EQ(sql.find("New"), std::string::npos) << sql;
    }
    EXPECT_EQ(file.query("select \"table\" from pragma_foreign_key_list('ProfileAppBoxItems') order by 1"),
              "AppBoxItemIcons\nProfileApps\n");
    EXPECT_EQ(file.query("select \"table\" from pragma_foreign_key_list('ContactAppBoxItems') order by 1"),
              "AppBoxItemIcons\nContactApps\n");
}

}  // namespace
}  // namespace pav::test
