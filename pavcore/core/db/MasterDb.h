// The vazozizur's master database: the open file, the limits and directories the records
// enforce and use, and the statements run for every message.
#ifndef PAV_DB_MASTERDB_H
#define PAV_DB_MASTERDB_H

#include "runtime/db/Database.h"
#include "runtime/db/Statement.h"
#include "runtime/io/Clock.h"
#include "runtime/os/Permissions.h"

#include <cstdint>
#include <string>

namespace orv::db {
class Sqlite3;
}

namespace pav::db {

class MasterDb {
public:
    struct Config {
        Config();

        // Throws orv::db::db_error for the first invalid value; touches no file, so the
        // start-up can tell a configuration error from a broken database.
        void validate() const;

        std::uint32_t maxConversations;
        std::uint32_t maxMessages;
        std::uint32_t maxParticipants;
        std::uint32_t maxRegisteredApps;
        std::uint32_t maxContacts;
        std::uint32_t maxWm10VcardSize;  // KiB
        std::uint32_t maxWmosVcardSize;
        std::string autoReceiveDirectory;
        std::string channelsDataDirectory;
        orv::os::Permissions channelsDirectoryPermissions;
        bool inMemoryTempStore;
    };

    // Opens, creates or patches the file to the current schema; throws orv::db::db_error. The
    // clock, which stamps the records, outlives the database.
    MasterDb(orv::db::Sqlite3& sqlite, std::string const& path, Config const& config, orv::io::Clock const& clock);
    MasterDb(MasterDb const&) = delete;
    MasterDb& operator=(MasterDb const&) = delete;

    orv::db::Database m_database;
    orv::io::Clock const& m_clock;

    std::uint32_t const m_maxConversations;
    std::uint32_t const m_maxMessages;
    std::uint32_t const m_maxParticipants;
    std::uint32_t const m_maxRegisteredApps;
    std::uint32_t const m_maxContacts;
    std::uint32_t const m_maxWm10VcardSize;
    std::uint32_t const m_maxWmosVcardSize;
    std::string const m_autoReceiveDirectory;
    std::string const m_channelsDataDirectory;
    orv::os::Permissions const m_channelsDirectoryPermissions;
    bool const m_inMemoryTempStore;

    // Shared statements, each used by one executor at a time, named after the record text.
    orv::db::Statement m_userLookupByRegId;
    orv::db::Statement m_userLookupByIdents;
    orv::db::Statement m_userLookupById;
    orv::db::Statement m_userLookupByPin;
    orv::db::Statement m_userLoadAllContacts;
    orv::db::Statement m_userLoadContactApps;
    orv::db::Statement m_userLoadPins;
    orv::db::Statement m_userIsReferenced;
    orv::db::Statement m_conversationLookupByExternalId;
    orv::db::Statement m_conversationLookupByUriId;
    orv::db::Statement m_conversationLookupById;
    orv::db::Statement m_conversationLookupContactChatByUser;
    orv::db::Statement m_conversationLookupChannelChatByUser;
    orv::db::Statement m_conversationLookupByUserNotHidden;
    orv::db::Statement m_conversationIsUserContact;
    orv::db::Statement m_conversationIsUserChannelOwner;
    orv::db::Statement m_conversationIsFromContact;
    orv::db::Statement m_conversationIsChatWithAnother;
    orv::db::Statement m_conversationEnforceMax;
    orv::db::Statement m_conversationLoadAll;
    orv::db::Statement m_conversationSave;
    orv::db::Statement m_conversationGetCounts;
    orv::db::Statement m_participantLookupById;
    orv::db::Statement m_participantLookupByUser;
    orv::db::Statement m_participantLoadAll;
    orv::db::Statement m_participantLoadAllInitial;
    orv::db::Statement m_participantEnforceMax;
    orv::db::Statement m_textMessageLookupByPacketId;
    orv::db::Statement m_textMessageInsert;
    orv::db::Statement m_textMessageGetMessageCounts;
    orv::db::Statement m_textMessageSaveMessageCounts;
    orv::db::Statement m_textMessageCountMessage;
    orv::db::Statement m_textMessageSave;
    orv::db::Statement m_textMessageLoadAll;
    orv::db::Statement m_textMessageLoadPage;
};

}  // namespace pav::db

#endif
