// The master schema at version 8 as a new file has it.
#include "pavcore/core/tests/MasterSchemaFiles.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>

namespace pav::test {

using pav::testing::TempDir;
namespace {

class MasterSchemaTest : public ::testing::Test {
protected:
    MasterSchemaTest() : m_path(m_dir.file("master.db")), m_file(m_path) { applyScripts(m_file, 0, 8); }

    TempDir m_dir;
    std::string m_path;
    SqliteFile m_file;
};

std::set<std::string> lines(std::string const& text) {
    std::set<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.insert(line);
    return result;
}

std::string runCli(std::string const& path, std::string const& sql) {
    std::string const command = "sqlite3 '" + path + "' '" + sql + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
    return out;
}

TEST_F(MasterSchemaTest, hasTheThirtyThreeTables) {
    EXPECT_EQ(m_file.value("pragma user_version"), "8");
    std::set<std::string> const expected = {"AppBoxItemIcons",
                                            "AppIcons",
                                            "Apps",
                                            "CallEvents",
                                            "Categories",
                                            "ChannelInvitations",
                                            "ChannelOwnerProfile",
                                            "ChannelPosts",
                                            "Channels",
                                            "ConfInviteRequests",
                                            "ContactAppBoxItems",
                                            "ContactApps",
                                            "ContactListRequests",
                                            "Contacts",
                                            "Conversations",
                                            "DownloadInvitations",
                                            "FileTransferData",
                                            "FileTransfers",
                                            "IdGenerator",
                                            "Invitations",
                                            "Locations",
                                            "Participants",
                                            "PendingPosts",
                                            "PictureTransfers",
                                            "Profile",
                                            "ProfileAppBoxItems",
                                            "ProfileApps",
                                            "ProfileEventFlags",
                                            "RecentUpdates",
                                            "Statuses",
                                            "TextMessages",
                                            "UserPins",
                                            "Users"};
    ASSERT_EQ(expected.size(), 33u);
    auto tables = lines(m_file.query("select name from sqlite_master where type = 'table'"));
    EXPECT_EQ(tables.erase("sqlite_sequence"), 1u);
    EXPECT_EQ(tables.erase("sqlite_stat1"), 1u);
    EXPECT_EQ(tables, expected);
}

TEST_F(MasterSchemaTest, hasTheIndexes) {
    struct Index {
        char const* name;
        char const* table;
        char const* columns;
        int unique;
    };
    Index const indexes[] = {
        {"AppBoxItemIcons_AK1", "AppBoxItemIcons", "ExternalId,AppId", 1},
        {"Apps_AK1", "Apps", "Pcid", 1},
        {"ChannelPosts_AK1", "ChannelPosts", "ExternalId", 1},
        {"ChannelPosts_FK1", "ChannelPosts", "ChannelId", 0},
        {"Channels_AK1", "Channels", "ExternalId", 1},
        {"ConfInviteRequests_FK1", "ConfInviteRequests", "InvitorId", 0},
        {"ContactAppBoxItems_AK1", "ContactAppBoxItems", "ContactAppId,ExternalId", 1},
        {"ContactListRequests_FK1", "ContactListRequests", "ContactId", 0},
        {"Contacts_AK1", "Contacts", "UserId", 1},
        {"Contacts_FK1", "Contacts", "CategoryId", 0},
        {"Contacts_IX1", "Contacts", "IsOutgoingTrafficBlocked", 0},
        {"Conversations_AK1", "Conversations", "UriId", 1},
        {"Conversations_AK2", "Conversations", "ExternalId", 1},
        {"DownloadInvitations_AK1", "DownloadInvitations", "AppId,ContactId,Incoming", 1},
        {"FileTransferData_FK1", "FileTransferData", "FileTransferId", 0},
        {"FileTransfers_FK1", "FileTransfers", "UserId", 0},
        {"FileTransfers_FK2", "FileTransfers", "ParticipantId", 0},
        {"FileTransfers_FK3", "FileTransfers", "ContactId", 0},
        {"FileTransfers_IX4", "FileTransfers", "ConversationId", 0},
        {"Invitations_AK1", "Invitations", "Pin,Cookie", 1},
        {"Invitations_AK2", "Invitations", "RemoteEmailAddress,Cookie", 1},
        {"Participants_AK1", "Participants", "UserId,ConversationId", 1},
        {"Participants_FK1", "Participants", "ConversationId", 0},
        {"PictureTransfers_AK1", "PictureTransfers", "LargeUriOutKey", 1},
        {"PictureTransfers_FK1", "PictureTransfers", "SmallFileTransferId", 0},
        {"PictureTransfers_FK2", "PictureTransfers", "LargeFileTransferId", 0},
        {"ProfileAppBoxItems_AK1", "ProfileAppBoxItems", "ProfileAppId,ExternalId", 1},
        {"RecentUpdates_FK1", "RecentUpdates", "ContactId", 0},
        {"Statuses_AK1", "Statuses", "Status", 1},
        {"TextMessages_AK1", "TextMessages", "Ordinal,ConversationId", 1},
        {"TextMessages_AK2", "TextMessages", "ExternalId,ConversationId,ParticipantId", 1},
        {"TextMessages_FK1", "TextMessages", "ConversationId", 0},
        {"TextMessages_FK3", "TextMessages", "FileTransferId", 0},
        {"TextMessages_FK4", "TextMessages", "PictureTransferId", 0},
        {"TextMessages_IX1", "TextMessages", "PacketId", 0},
        {"UserPins_FK1", "UserPins", "UserId", 0},
        {"sqlite_autoindex_UserPins_1", "UserPins", "Pin", 1},
        {"Users_AK1", "Users", "RegIdIdent", 1},
        {"Users_AK2", "Users", "WmidEcoIdIdent", 1},
        {"Users_AK3", "Users", "EmailIdent", 1},
        {"Users_AK4", "Users", "NfcCookieIdent", 1},
        {"Users_AK5", "Users", "ChannelIdIdent", 1},
    };
    std::set<std::string> expected;
    for (auto const& index : indexes) {
        expected.insert(std::string(index.name) + "|" + index.table + "|" + index.columns + "|" +
                        std::to_string(index.unique));
    }
    auto const actual =
        lines(m_file.query("select il.name, m.name, (select group_concat(name, ',') from"
                           " (select name from pragma_index_info(il.name) order by seqno)), il.\"unique\""
                           " from sqlite_master m join pragma_index_list(m.name) il where m.type = 'table'"));
    EXPECT_EQ(actual, expected);
}

TEST_F(MasterSchemaTest, caseInsensitiveIdentities) {
    EXPECT_EQ(m_file.value("select upper(coll) from pragma_index_xinfo('Users_AK3') where key = 1"), "NOCASE");
    EXPECT_EQ(m_file.value("select upper(coll) from pragma_index_xinfo('Channels_AK1') where key = 1"), "NOCASE");
    EXPECT_EQ(m_file.value("select upper(coll) from pragma_index_xinfo('Invitations_AK2') where key = 1 and seqno = 0"),
              "NOCASE");
}

TEST_F(MasterSchemaTest, hasTheReferences) {
    // table|column|referenced table|referenced column|on delete
    std::set<std::string> const expected = {
        "AppBoxItemIcons|AppId|Apps|AppId|CASCADE",
        "AppIcons|AppId|Apps|AppId|CASCADE",
        "CallEvents|ParticipantId|Participants|ParticipantId|CASCADE",
        "ChannelPosts|ChannelId|Channels|ChannelId|CASCADE",
        "Channels|OwnerId|Users|UserId|SET NULL",
        "ConfInviteRequests|InvitedUserId|Users|UserId|NO ACTION",
        "ConfInviteRequests|InvitorId|Participants|ParticipantId|CASCADE",
        "ContactAppBoxItems|AppBoxItemIconId|AppBoxItemIcons|AppBoxItemIconId|CASCADE",
        "ContactAppBoxItems|ContactAppId|ContactApps|ContactAppId|CASCADE",
        "ContactApps|AppId|Apps|AppId|NO ACTION",
        "ContactApps|ContactId|Contacts|ContactId|CASCADE",
        "ContactListRequests|ContactId|Contacts|ContactId|CASCADE",
        "Contacts|CategoryId|Categories|CategoryId|NO ACTION",
        "Contacts|UserId|Users|UserId|NO ACTION",
        "Conversations|ChannelId|Channels|ChannelId|CASCADE",
        "Conversations|InvitorId|Participants|ParticipantId|SET NULL",
        "Conversations|OwnerId|Participants|ParticipantId|SET NULL",
        "DownloadInvitations|AppId|Apps|AppId|NO ACTION",
        "DownloadInvitations|ContactId|Contacts|ContactId|CASCADE",
        "FileTransferData|FileTransferId|FileTransfers|FileTransferId|CASCADE",
        "FileTransfers|ContactId|Contacts|ContactId|SET NULL",
        "FileTransfers|ParticipantId|Participants|ParticipantId|SET NULL",
        "FileTransfers|UserId|Users|UserId|NO ACTION",
        "Invitations|CategoryId|Categories|CategoryId|SET NULL",
        "Invitations|UserId|Users|UserId|NO ACTION",
        "Participants|ConversationId|Conversations|ConversationId|CASCADE",
        "Participants|UserId|Users|UserId|NO ACTION",
        "PictureTransfers|LargeFileTransferId|FileTransfers|FileTransferId|NO ACTION",
        "PictureTransfers|SmallFileTransferId|FileTransfers|FileTransferId|NO ACTION",
        "Profile|StatusId|Statuses|StatusId|NO ACTION",
        "Profile|UserId|Users|UserId|NO ACTION",
        "ProfileAppBoxItems|AppBoxItemIconId|AppBoxItemIcons|AppBoxItemIconId|CASCADE",
        "ProfileAppBoxItems|ProfileAppId|ProfileApps|ProfileAppId|CASCADE",
        "ProfileApps|AppId|Apps|AppId|NO ACTION",
        "RecentUpdates|AppId|Apps|AppId|NO ACTION",
        "RecentUpdates|ContactId|Contacts|ContactId|CASCADE",
        "TextMessages|CallEventId|CallEvents|CallEventId|NO ACTION",
        "TextMessages|ChannelInvitationId|ChannelInvitations|ChannelInvitationId|CASCADE",
        "TextMessages|ConfInviteRequestId|ConfInviteRequests|ConfInviteRequestId|NO ACTION",
        "TextMessages|ConversationId|Conversations|ConversationId|CASCADE",
        "TextMessages|FileTransferId|FileTransfers|FileTransferId|SET NULL",
        "TextMessages|LocationId|Locations|LocationId|SET NULL",
        "TextMessages|ParticipantId|Participants|ParticipantId|CASCADE",
        "TextMessages|PictureTransferId|PictureTransfers|PictureTransferId|SET NULL",
        "UserPins|UserId|Users|UserId|CASCADE",
        "Users|ChannelIdIdent|Channels|ChannelId|CASCADE",
    };
    EXPECT_EQ(lines(m_file.query("select m.name, f.\"from\", f.\"table\", f.\"to\", f.on_delete from sqlite_master m"
                                 " join pragma_foreign_key_list(m.name) f where m.type = 'table'")),
              expected);
}

TEST_F(MasterSchemaTest, hasTheCounterTriggers) {
    std::set<std::string> const expected = {
        "UpdateUnreadChannelCount_decrement_on_update|Channels",
        "UpdateUnreadChannelCount_increment_on_update|Channels",
        "UpdateUnreadChannelCount_on_delete|Channels",
        "UpdateUnreadChannelCount_on_insert|Channels",
        "UpdateUnreadPushedChannelCount_decrement_on_update|Channels",
        "UpdateUnreadPushedChannelCount_increment_on_update|Channels",
        "UpdateUnreadPushedChannelCount_on_delete|Channels",
        "UpdateUnreadPushedChannelCount_on_insert|Channels",
        "UpdateNewInviteCount_decrementOnDeleteDownloadInvitation|DownloadInvitations",
        "UpdateNewInviteCount_decrementOnUpdateDownloadInvitation|DownloadInvitations",
        "UpdateNewInviteCount_incrementOnInsertDownloadInvitation|DownloadInvitations",
        "UpdateNewInviteCount_incrementOnUpdateDownloadInvitation|DownloadInvitations",
        "UpdateNewInviteCount_decrementOnDeleteInvitation|Invitations",
        "UpdateNewInviteCount_decrementOnUpdateInvitation|Invitations",
        "UpdateNewInviteCount_incrementOnInsertInvitation|Invitations",
        "UpdateNewInviteCount_incrementOnUpdateInvitation|Invitations",
        "UpdateNewUpdateCount_on_delete|RecentUpdates",
        "UpdateNewUpdateCount_on_insert|RecentUpdates",
        "UpdateNewUpdateCount_on_update|RecentUpdates",
        "UpdateNewMessageCount_on_delete|TextMessages",
        "UpdateNewMessageCount_on_insert|TextMessages",
        "UpdateNewMessageCount_on_update|TextMessages",
    };
    EXPECT_EQ(lines(m_file.query("select name, tbl_name from sqlite_master where type = 'trigger'")), expected);
}

TEST_F(MasterSchemaTest, seedRows) {
    EXPECT_EQ(m_file.query("select * from IdGenerator"), "0\n");
    EXPECT_EQ(m_file.query("select * from Statuses order by StatusId"), "1|Available|0|1|0|1\n2|Busy|1|1|0|0\n");
    EXPECT_EQ(m_file.query("select * from ProfileEventFlags"), "0|0|0|0|0|0|0|0|0|0\n");
    EXPECT_EQ(m_file.query("select * from ChannelOwnerProfile"),
              "0|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL\n");
    EXPECT_EQ(m_file.query("select Pin, UserId, IsDisplayNameSynced, PersonalMessage, PersonalMessageAppId,"
                           " IsPersonalMessageSynced, PersonalMessageTimestamp, StatusId, ShowWhatImListeningTo,"
                           " PlatformVersion, RegistrationPassword, IsRegistrationPasswordSynced, IsBlocked,"
                           " IsDisabled, length(AvatarData), typeof(AvatarData), AvatarHash, AvatarType, AvatarState,"
                           " length(EncryptedRegistrationKey), length(KeyNegoEncryptionKey), Guid, Suid,"
                           " ContactListVersion, WmidToken, IsProfileSetup, UserInitiatedSetup,"
                           " MigrationRegistrationId, MigrationEncryptedRegistrationKey, MigrationEmailAddress,"
                           " MigrationEmailSubject, MigrationEmailBody, MigrationEmailAuthToken, MigrationPin,"
                           " MigrationPersonalMessage, KeepChatHistory, ShowLocationTimezone, Location, Timezone,"
                           " DeviceProfileRequestId, DeviceProfileRequestTimestamp from Profile"),
              "|0|1||NULL|1|0|1|0|100||1|0|0|0|blob|||0|0|0|||0||0|0|NULL||||||NULL||0|0|||NULL|0\n");
    for (char const* table : {"UserPins", "Contacts", "Categories", "ContactListRequests", "Invitations",
                              "RecentUpdates", "Locations", "Conversations", "TextMessages", "Channels", "Apps"}) {
        EXPECT_EQ(m_file.number(std::string("select count(*) from ") + table), 0) << table;
    }
    // Script 2 writes the local user's row from the profile, also in a new file.
    EXPECT_EQ(m_file.query("select UserId, RegIdIdent, DisplayName from Users"), "0|NULL|\n");
}

TEST_F(MasterSchemaTest, cleanForTheCommandLineTool) {
    EXPECT_EQ(runCli(m_path, "pragma integrity_check; pragma foreign_key_check"), "ok\n");
}

}  // namespace
}  // namespace pav::test
