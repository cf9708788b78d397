#include "pavcore/core/db/MasterDb.h"

#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/TextMessage.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/db/masterSchema.h"
#include "runtime/db/Executor.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <boost/filesystem/path.hpp>

namespace pav::db {

namespace {

using data::Conversation;
using data::Participant;
using data::TextMessage;
using data::User;

char const* const st_startIndexes[] = {
    // A conversation's newest messages by ordinal in one index range instead of a sort of all its
    // messages.
    "create index if not exists TextMessages_IX2 on TextMessages (ConversationId, Ordinal);",
    // The sender's texts the other side has not read yet, which each text received marks Read: a
    // few rows instead of the whole conversation.
    "create index if not exists TextMessages_IX3 on TextMessages (ConversationId) where IsInbound = 0 and State = 4;",
    // The received texts not read yet, which a read mark marks Read: the few the mark changes
    // instead of every text of the conversation up to it.
    "create index if not exists TextMessages_IX4 on TextMessages (ConversationId, Ordinal)\n"
    "  where IsInbound = 1 and State not in (1, 5);",
    // The texts that carry a channel's invitation, which the channel's invitations are joined with:
    // the few texts that have one instead of every text for each invitation.
    "create index if not exists TextMessages_IX5 on TextMessages (ChannelInvitationId)\n"
    "  where ChannelInvitationId is not null;",
};

// The pages a transaction of the core keeps in memory before it spills: the first read mark of a
// chat at its cap (the big phones' 2,464 texts write about 170 pages, 10,000 about 700). At most
// 1,024 pages of 4 KB and SQLite's few hundred bytes a page, about 4.5 MB, held only while a
// transaction that large is open: once it committed, the connection lets them go
// (Database::afterCommit).
constexpr int st_spillPages = 1024;

bool isAbsoluteDirectory(std::string const& directory) {
    return !directory.empty() && boost::filesystem::path(directory).has_root_directory();
}

orv::db::Database::Options openOptions(MasterDb::Config const& config) {
    orv::db::Database::Options options;
    options.isPrivate = true;
    options.tempStoreInMemory = config.inMemoryTempStore;
    options.keepStatistics = true;
    // Full sync stays: a commit is on disk before the caller is told, so a power cut loses nothing
    // the UI was told is stored. The spill threshold keeps a transaction's pages (a text, a state,
    // the first read mark of a long history, thousands of texts) in memory until its commit under
    // the process's small heap limit; spilled early, they would cost two more syncs each.
    options.spillPages = st_spillPages;
    return options;
}

// Checked before the file is opened, so that a bad configuration never costs stored data.
MasterDb::Config const& validated(MasterDb::Config const& config) {
    config.validate();
    return config;
}

}  // namespace

MasterDb::Config::Config()
    : maxConversations(2000),
      maxMessages(10000),
      maxParticipants(250),
      maxRegisteredApps(500),
      maxContacts(2000),
      maxWm10VcardSize(192),
      maxWmosVcardSize(15),
      channelsDirectoryPermissions(0700, UINT32_MAX, UINT32_MAX),
      inMemoryTempStore(false) {}

void MasterDb::Config::validate() const {
    if (maxConversations == 0) throw orv::db::db_error("Invalid maxConversations value");
    if (maxMessages == 0) throw orv::db::db_error("Invalid maxMessages value");
    if (maxParticipants == 0) throw orv::db::db_error("Invalid maxParticipants value");
    if (maxContacts == 0) throw orv::db::db_error("Invalid maxContacts value");
    if (!isAbsoluteDirectory(autoReceiveDirectory)) {
        throw orv::db::db_error("Invalid autoReceiveDirectory value=" + autoReceiveDirectory);
    }
    if (!isAbsoluteDirectory(channelsDataDirectory)) {
        throw orv::db::db_error("Invalid channelsDataDirectory value=" + channelsDataDirectory);
    }
}

MasterDb::MasterDb(orv::db::Sqlite3& sqlite, std::string const& path, Config const& config, orv::io::Clock const& clock)
    : m_database(sqlite, path, masterSchema::scripts, masterSchema::count, openOptions(validated(config))),
      m_clock(clock),
      m_maxConversations(config.maxConversations),
      m_maxMessages(config.maxMessages),
      m_maxParticipants(config.maxParticipants),
      m_maxRegisteredApps(config.maxRegisteredApps),
      m_maxContacts(config.maxContacts),
      m_maxWm10VcardSize(config.maxWm10VcardSize),
      m_maxWmosVcardSize(config.maxWmosVcardSize),
      m_autoReceiveDirectory(config.autoReceiveDirectory),
      m_channelsDataDirectory(config.channelsDataDirectory),
      m_channelsDirectoryPermissions(config.channelsDirectoryPermissions),
      m_inMemoryTempStore(config.inMemoryTempStore),
      m_userLookupByRegId(m_database, User::sqlLookupByRegId),
      m_userLookupByIdents(m_database, User::sqlLookupByIdents),
      m_userLookupById(m_database, User::sqlLookupById),
      m_userLookupByPin(m_database, User::sqlLookupByPin),
      m_userLoadAllContacts(m_database, User::sqlLoadAllContacts),
      m_userLoadContactApps(m_database, User::sqlLoadContactApps),
      m_userLoadPins(m_database, User::sqlLoadPins),
      m_userIsReferenced(m_database, User::sqlIsReferenced),
      m_conversationLookupByExternalId(m_database, Conversation::sqlLookupByExternalId),
      m_conversationLookupByUriId(m_database, Conversation::sqlLookupByUriId),
      m_conversationLookupById(m_database, Conversation::sqlLookupById),
      m_conversationLookupContactChatByUser(m_database, Conversation::sqlLookupContactChatByUser),
      m_conversationLookupChannelChatByUser(m_database, Conversation::sqlLookupChannelChatByUser),
      m_conversationLookupByUserNotHidden(m_database, Conversation::sqlLookupByUserNotHidden),
      m_conversationIsUserContact(m_database, Conversation::sqlIsUserContact),
      m_conversationIsUserChannelOwner(m_database, Conversation::sqlIsUserChannelOwner),
      m_conversationIsFromContact(m_database, Conversation::sqlIsFromContact),
      m_conversationIsChatWithAnother(m_database, Conversation::sqlIsChatWithAnother),
      m_conversationEnforceMax(m_database, Conversation::sqlEnforceMax),
      m_conversationLoadAll(m_database, Conversation::sqlLoadAll),
      m_conversationSave(m_database, Conversation::sqlSave),
      m_conversationGetCounts(m_database, Conversation::sqlGetCounts),
      m_participantLookupById(m_database, Participant::sqlLookupById),
      m_participantLookupByUser(m_database, Participant::sqlLookupByUser),
      m_participantLoadAll(m_database, Participant::sqlLoadAll),
      m_participantLoadAllInitial(m_database, Participant::sqlLoadAllInitial),
      m_participantEnforceMax(m_database, Participant::sqlEnforceMax),
      m_textMessageLookupByPacketId(m_database, TextMessage::sqlLookupByPacketId),
      m_textMessageInsert(m_database, TextMessage::sqlInsert),
      m_textMessageGetMessageCounts(m_database, TextMessage::sqlGetMessageCounts),
      m_textMessageSaveMessageCounts(m_database, TextMessage::sqlSaveMessageCounts),
      m_textMessageCountMessage(m_database, TextMessage::sqlCountMessage),
      m_textMessageSave(m_database, TextMessage::sqlSave),
      m_textMessageLoadAll(m_database, TextMessage::sqlLoadAll),
      m_textMessageLoadPage(m_database, TextMessage::sqlLoadPage) {
    // Indexes of what the schema's versions leave to a scan. Not a schema version: an index changes
    // no stored row, a file of any version gains them here on its next open (one commit, none once
    // they are there), and an older reader ignores them.
    {
        orv::db::Transaction transaction(m_database);
        for (char const* const index : st_startIndexes) {
            orv::db::Statement statement(m_database, index);
            orv::db::Executor(statement).run();
        }
        transaction.commit();
    }
    ORV_LOG(5) << "pav::db::MasterDb: Database connections setup complete with: maxConversations=" << m_maxConversations
               << "; maxMessages=" << m_maxMessages << "; maxParticipants=" << m_maxParticipants
               << "; maxRegisteredApps=" << m_maxRegisteredApps << "; maxContacts=" << m_maxContacts
               << "; maxWm10VcardSize=" << m_maxWm10VcardSize << "; maxWmosVcardSize=" << m_maxWmosVcardSize;
}

}  // namespace pav::db
