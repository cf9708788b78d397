// A new master database file at version 8 with foreign keys on, and a few rows to hang
// others on: users 0 and 5 (PIN 11112222), category 1, contact 1 of user 5, app 1,
// conversation 1 with participants 1 (user 5) and 2 (user 0).
#ifndef PAV_CORE_TESTS_MASTERSCHEMAFIXTURE_H
#define PAV_CORE_TESTS_MASTERSCHEMAFIXTURE_H

#include "pavcore/core/tests/MasterSchemaFiles.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace pav::test {

using pav::testing::TempDir;

inline char const* const contactColumns =
    "ContactId, UserId, ServerPin, PersonalMessage, PersonalMessagePcid, PersonalMessageTimestamp,"
    " NowPlayingMessage, CurrentStatus, IsStatusBusy, PlatformVersion, IsPlatformEnabled, EncryptedEncryptionKey,"
    " RegistrationPassword, AvatarImage, AvatarHash, AvatarType, IsAvatarDirty, CategoryId, IsBlockedByUser,"
    " IsUserBlocked, BlockRecentUpdates, DeviceProfileRequestTimestamp, IsOutgoingTrafficBlocked";

inline std::string insertContact(int contactId, int userId) {
    return "insert into Contacts (" + std::string(contactColumns) + ") values (" + std::to_string(contactId) + ", " +
           std::to_string(userId) +
           ", null, 'pm', null, 0, '', 'Available', 0, 100, 1, x'', '', x'', '', '', 0, 1,"
           " 0, 0, 0, 0, 0);\n";
}

inline std::string insertUser(int userId, char const* name) {
    return "insert into Users (UserId, ClientVersion, DisplayName, Nickname, EmailAddress, Jid, IsIgnored) values (" +
           std::to_string(userId) + ", 2560, '" + name + "', '', '', '', 0);\n";
}

class MasterSchemaFixture : public ::testing::Test {
protected:
    MasterSchemaFixture() : m_path(m_dir.file("master.db")), m_file(m_path) {
        applyScripts(m_file, 0, 8);
        m_file.exec("pragma foreign_keys = 1;");
        m_file.exec(insertUser(5, "Bob") +
                    "insert into UserPins (UserId, Pin) values (5, '11112222');\n"
                    "insert into Categories (CategoryId, Name, IsDefault) values (1, 'Friends', 1);\n" +
                    insertContact(1, 5) +
                    "insert into Apps (AppId, Pcid, Name, Vendor, IsDownloadInvitationIgnored)"
                    " values (1, 100, 'App', 'Vendor', 0);\n"
                    "insert into Conversations (ConversationId, UriId, ExternalId, IsPrivate, Subject, IsSubjectDirty,"
                    " IsConference, MessageCount, MessageOrdinal, MessageTimestamp, Timestamp)"
                    " values (1, 'u1', 'e1', 0, '', 0, 0, 0, 0, 0, 0);\n"
                    "insert into Participants (ParticipantId, ConversationId, UserId, IsActive, IsInitial, Timestamp)"
                    " values (1, 1, 5, 1, 1, 0), (2, 1, 0, 1, 1, 0);\n");
    }

    TempDir m_dir;
    std::string m_path;
    SqliteFile m_file;
};

}  // namespace pav::test

#endif
