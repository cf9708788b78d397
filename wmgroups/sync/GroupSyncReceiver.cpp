#include "wmgroups/sync/GroupSyncReceiver.h"

#include "runtime/db/Database.h"
#include "runtime/db/exceptions.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/io/TimerTask.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/BackupManager.h"
#include "wmgroups/core/ChatManager.h"
#include "wmgroups/core/ContactManager.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GroupCalendarManager.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/GroupUpdateManager.h"
#include "wmgroups/core/NotificationManager.h"
#include "wmgroups/core/PersistedPictureTransferManager.h"
#include "wmgroups/core/PictureManager.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/core/TaskManager.h"
#include "wmgroups/core/TypingManager.h"
#include "wmgroups/data/Contact.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/data/GroupMember.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/msg/tuqd/IncomingGroupSyncMessage.h"
#include "wmgroups/msg/tuqd/IncomingSyncMessages.h"
#include "wmgroups/sync/GroupSyncSender.h"
#include "wmgroups/utils/Uri.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/file.h"
#include "wmgroups/utils/paths.h"
#include "wmgroups/utils/print.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/filesystem/operations.hpp>
#include <boost/make_shared.hpp>

namespace tuq::sync {

namespace {

char const st_tag[] = "TUQ::sync::GroupSyncReceiver";

namespace Names = database::GroupTableName;
using Op = RecordOperation;

bool ignored(Op::Type op) { return op == Op::IgnoredOlder || op == Op::IgnoredDelete; }

bool isDeletion(database::Record const& record) { return record.isNull(); }

// One store call of a record received: a store that fails (full, an I/O error, busy) raises, so that
// the message is answered not delivered and offered again; any other error refuses the record.
template <typename Call>
bool stored(char const* what, Call const& call) {
    try {
        return call();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::prv_processRecord: cannot " << what << ": " << e.what();
        if (orv::db::isTransient(e.resultCode())) throw;
        return false;
    }
}

}  // namespace

GroupSyncReceiver::GroupSyncReceiver(orv::io::AsyncLoop& loop, core::Core& core, core::Profile& profile,
                                     std::string avatarDirectory, orv::os::Permissions avatarDirectoryMode)
    : m_loop(loop),
      m_core(core),
      m_profile(profile),
      m_database(core.getDatabaseManager()),
      m_avatarDirectory(std::move(avatarDirectory)),
      m_avatarDirectoryMode(avatarDirectoryMode) {
    auto const four = [this](auto method) -> Handler {
        return [this, method](std::string const& table, database::Record& record, std::uint32_t groupId, Op::Type op,
                              Op::Type) { return (this->*method)(table, record, groupId, op); };
    };
    auto const accept = [](std::string const&, database::Record&, std::uint32_t, Op::Type, Op::Type) { return true; };
    m_handlers[Names::Admin] = four(&GroupSyncReceiver::prv_handleAdminMessage);
    m_handlers[Names::GroupMembers] = four(&GroupSyncReceiver::prv_handleGroupMembersMessage);
    m_handlers[Names::MemberInfo] = four(&GroupSyncReceiver::prv_handleMembershipMessage);
    m_handlers[Names::StatusMessage] = four(&GroupSyncReceiver::prv_handleStatusMessageMessage);
    m_handlers[Names::Server] = four(&GroupSyncReceiver::prv_handleServerMessage);
    m_handlers[Names::Inbox] = accept;
    // Pictures, their cloud ids and comments; members' resolutions are only stored.
    Handler const picture = [this](std::string const& table, database::Record& record, std::uint32_t groupId,
                                   Op::Type op, Op::Type) {
        if (!ignored(op)) m_core.getPictureManager().handleIncomingPicture(record, groupId, table, op);
        return true;
    };
    m_handlers[Names::Photos_C] = picture;
    m_handlers[Names::Photos_P] = picture;
    m_handlers[Names::Photos_S] = accept;
    m_handlers[Names::Photos_V] = accept;
    m_handlers[Names::Photos_O] = [this](std::string const&, database::Record& record, std::uint32_t groupId,
                                         Op::Type op, Op::Type) {
        return op != Op::Add || m_core.getPictureManager().handleIncomingPhotosORecordMessage(record, groupId);
    };
    m_handlers[Names::Photos_K] = [this](std::string const& table, database::Record& record, std::uint32_t groupId,
                                         Op::Type op, Op::Type) {
        if (!ignored(op)) m_core.getPictureManager().handleIncomingPictureComment(record, groupId, table, op);
        return true;
    };
    m_handlers[Names::Cal] = [this](std::string const& table, database::Record& record, std::uint32_t groupId,
                                    Op::Type op, Op::Type) {
        if (op == Op::Add)
            return m_core.getGroupCalendarManager().handleIncomingCalendarAddMessage(record, table, groupId);
        if (op == Op::Update)
            return m_core.getGroupCalendarManager().handleIncomingCalendarChangeMessage(record, table, groupId);
        if (op == Op::Delete)
            ORV_LOG(3) << st_tag << "::prv_handleCalMessage: Received a Delete operation for a calendar appointment. "
                       << "This should never happen, ignoring.";
        return false;
    };
    Handler const conversation = [this](std::string const& table, database::Record& record, std::uint32_t groupId,
                                        Op::Type op, Op::Type tableOp) {
        ORV_LOG(6) << st_tag << "::prv_handleConversationMessage";
        if (ignored(op)) {
            ORV_LOG(5) << st_tag << "::prv_handleConversationMessage Ignoring delete or update message";
            return true;
        }
        core::ChatManager& chats = m_core.getChatManager();
        if (boost::starts_with(table, Names::Conversation)) {
            auto const epoch =
                m_database.getRecord(groupId, Names::InternalPrefix + table, database::MetadataRecordKey::Epoch);
            if (epoch && record.time < epoch->time) {
                ORV_LOG(5) << st_tag << "::prv_handleConversationMessage ignoring chat message older than epoch";
                database::Record copy = record;
                return m_core.getGroupSyncSender().processRecordForGroup(groupId, table, copy, Op::Delete, false);
            }
            return chats.handleIncomingChatMessage(record, table, groupId, tableOp);
        }
        if (record.key == database::MetadataRecordKey::Epoch)
            return chats.handleIncomingDeleteConversationMessage(record, table, groupId);
        if (record.key == database::MetadataRecordKey::TTL)
            return chats.handleIncomingEditConversationOptionsMessage(record, table, groupId);
        return true;
    };
    m_handlers[Names::Conversation] = conversation;
    m_handlers[Names::MetadataPrefix + Names::Conversation] = conversation;
    // Shared lists: items, the list's deletion mark and comments.
    m_handlers[Names::Lists] = [this](std::string const& table, database::Record& record, std::uint32_t groupId,
                                      Op::Type op, Op::Type tableOp) {
        return ignored(op) ||
               m_core.getTaskManager().handleIncomingTaskItemMessage(record, table, groupId, op, tableOp);
    };
    m_handlers[Names::MetadataPrefix + Names::Lists] = [this](std::string const& table, database::Record& record,
                                                              std::uint32_t groupId, Op::Type op, Op::Type) {
        if (ignored(op) || record.key == database::MetadataRecordKey::Owner) return true;
        if (record.key != database::MetadataRecordKey::Epoch) return false;
        return m_core.getTaskManager().handleIncomingDeleteTaskListMessage(record, table, groupId);
    };
    m_handlers[Names::List_C] = [this](std::string const& table, database::Record& record, std::uint32_t groupId,
                                       Op::Type op, Op::Type) {
        return ignored(op) || m_core.getTaskManager().handleIncomingTaskListCommentMessage(record, table, groupId, op);
    };
    m_handlers[Names::IMT] = [this](std::string const& table, database::Record& record, std::uint32_t groupId, Op::Type,
                                    Op::Type) { return prv_handleImtMessage(table, record, groupId); };
}

GroupSyncReceiver::~GroupSyncReceiver() {
    if (m_nextChunkTask) m_nextChunkTask->m_cancelled = true;
}

void GroupSyncReceiver::onMessageReceived(std::shared_ptr<msg::tuqd::IncomingGroupSyncMessage> const& message) {
    // A store that fails to read raises, and the transport offers the message again.
    std::unique_ptr<data::Group> const group = m_database.findGroup(message->groupName);
    if (!group) {
        ORV_LOG(2) << "::onMessageReceived couldn't find group " << utils::escaped(message->groupName);
        return;
    }
    ORV_LOG(5) << st_tag << "::onMessageReceived: Received message for " << utils::escaped(message->groupName);
    orv::pin::Pin const sender(message->sender);
    for (auto const& inner : message->messages) m_queue.push_back(Entry{sender, group->id, inner});
    // The transport reports the datagram delivered once this returns, and the sender forgets it:
    // everything queued is applied first, so that a service stopped right after loses none of it.
    try {
        do {
            m_processedThisSpin = 0;
            prv_processMessages();
        } while (!m_queue.empty());
    } catch (...) {
        // Not delivered: the whole message comes again, and what it applied already is older then.
        m_queue.clear();
        throw;
    }
}

void GroupSyncReceiver::prv_processMessages() {
    ORV_LOG(5) << st_tag << "::prv_processMessages start (" << m_processedThisSpin << " processed this spin, "
               << m_queue.size() << " remaining)";
    while (m_processedThisSpin < st_messagesPerSpin && !m_queue.empty()) {
        Entry const entry = m_queue.front();
        m_queue.pop_front();
        ++m_processedThisSpin;
        msg::IncomingMessage const* inner = entry.message.get();
        if (auto record = dynamic_cast<msg::tuqd::IncomingRecordMessage const*>(inner)) {
            prv_handleRecordMessage(*record, entry.groupId, entry.sender);
        } else if (dynamic_cast<msg::tuqd::IncomingHelloMessage const*>(inner)) {
            prv_handleHelloMessage(entry.groupId, entry.sender);
        } else if (auto create = dynamic_cast<msg::tuqd::IncomingCreateDatabaseMessage const*>(inner)) {
            prv_handleCreateDatabaseMessage(*create, entry.groupId, entry.sender);
        } else if (dynamic_cast<msg::tuqd::IncomingSendAllMessage const*>(inner)) {
            ORV_LOG(6) << st_tag << " <SendAll/> ignored (from " << entry.sender << ")";
        } else if (dynamic_cast<msg::tuqd::IncomingPingMessage const*>(inner)) {
            ORV_LOG(5) << st_tag << " <Ping/> ignored (from " << entry.sender << ")";
        } else {
            ORV_LOG(2) << st_tag
                       << "::prv_processMessages: Failed to process incoming message- unsupported message. GroupId="
                       << entry.groupId;
        }
    }
    if (!m_nextChunkTask) {
        ORV_LOG(7) << st_tag << "::prv_processMessages schedule next chunk";
        m_nextChunkTask = boost::make_shared<orv::io::TimerTask>(
            [this] { prv_resumeIncomingMessages(); }, "GroupSyncReceiver_processIncomingRecords",
            boost::posix_time::milliseconds(0), false, false, orv::io::TimePoint::now());
        m_loop.schedule(m_nextChunkTask);
    }
    ORV_LOG(7) << st_tag << "::prv_processMessages end (" << m_processedThisSpin << " processed this spin, "
               << m_queue.size() << " remaining)";
}

void GroupSyncReceiver::prv_resumeIncomingMessages() {
    m_nextChunkTask.reset();
    m_processedThisSpin = 0;
    if (m_queue.empty()) {
        ORV_LOG(7) << st_tag << "::prv_resumeIncomingMessages nothing to do";
        return;
    }
    prv_processMessages();
}

void GroupSyncReceiver::prv_handleRecordMessage(msg::tuqd::IncomingRecordMessage const& message, std::uint32_t groupId,
                                                orv::pin::Pin const& sender) {
    database::Record record = message.record;
    std::string const& table = message.tableName;
    ORV_LOG(5) << st_tag << " <Record> groupId=" << groupId << " table=" << utils::escaped(table) << " " << record
               << " from pin=" << sender;
    Op::Type recordOp = Op::None;
    Op::Type tableOp = Op::None;
    if (boost::starts_with(table, Names::IMT)) {
        ORV_LOG(6) << st_tag << "::prv_handleRecordMessage: not writing IMT data to database";
    } else if (boost::starts_with(table, Names::InternalPrefix)) {
        // Tables of the phone's own state never come from a peer.
        ORV_LOG(2) << st_tag << " </Record> refused internal table " << utils::escaped(table);
        return;
    } else if (!prv_processRecord(groupId, table, record, recordOp, tableOp)) {
        ORV_LOG(2) << st_tag << " </Record> cannot write to database";
        return;
    }
    Handler const* handler = nullptr;
    for (auto const& entry : m_handlers) {
        if (boost::starts_with(table, entry.first)) {
            handler = &entry.second;
            break;
        }
    }
    if (!handler) {
        ORV_LOG(5) << st_tag << " </Record> ignored " << utils::escaped(table);
        return;
    }
    bool handled = false;
    m_recordSender = sender;
    try {
        handled = (*handler)(table, record, groupId, recordOp, tableOp);
    } catch (utils::tuq_error const& e) {
        ORV_LOG(2) << st_tag << " </Record> handler error: " << e.what();
    }
    if (handled)
        ORV_LOG(5) << st_tag << " </Record>";
    else
        ORV_LOG(2) << st_tag << " </Record> handler failed";
}

bool GroupSyncReceiver::prv_processRecord(std::uint32_t groupId, std::string const& tableName, database::Record& record,
                                          Op::Type& recordOp, Op::Type& tableOp) {
    std::string const prefix = std::string(st_tag) + "::prv_processRecord: ";
    std::uint32_t tableId = 0;
    database::SharedDatabase& shared = m_database.shared();
    if (!m_database.tableExists(groupId, tableName)) {
        ORV_LOG(7) << prefix << "creating table";
        if (!stored("create table", [&] {
                std::unique_ptr<database::DatabaseGroupTable> const table =
                    shared.createTable(groupId, tableName, true);
                if (table) tableId = table->tableId();
                return bool(table);
            }))
            return false;
        tableOp = Op::TableCreated;
    } else if (!m_database.findTableId(groupId, tableName, tableId)) {
        return false;
    }
    bool const deletion = isDeletion(record);
    database::DatabaseManager::RecordPtr local;
    if (!stored("read record", [&] {
            local = shared.findRecord(groupId, tableId, record.key);
            return true;
        }))
        return false;
    if (!local) {
        if (deletion) {
            recordOp = Op::IgnoredDelete;
            ORV_LOG(6) << prefix << "ignoring delete record (record already deleted)";
            return true;
        }
        recordOp = Op::Add;
        ORV_LOG(6) << prefix << "creating record";
        return stored("create record", [&] {
            shared.insertRecord(groupId, tableId, record);
            return true;
        });
    }
    ORV_LOG(7) << prefix << "record exists: localRecordTime=" << local->time << " rcvRecordTime=" << record.time;
    if (record.time <= local->time) {
        recordOp = deletion ? Op::IgnoredDelete : Op::IgnoredOlder;
        ORV_LOG(6) << prefix << "ignoring " << (deletion ? "delete" : "update") << " record (timestamp in db is newer)";
        return true;
    }
    if (!deletion) {
        recordOp = Op::Update;
        ORV_LOG(6) << prefix << "updating record";
        return stored("update record", [&] {
            shared.updateRecord(groupId, tableId, record);
            return true;
        });
    }
    if (boost::starts_with(tableName, Names::Conversation)) {
        ORV_LOG(2) << prefix << "Received delete message for conversation message, ignoring.";
        recordOp = Op::IgnoredDelete;
        return true;
    }
    recordOp = Op::Delete;
    ORV_LOG(6) << prefix << "deleting record";
    return stored("delete record", [&] {
        shared.deleteRecord(groupId, tableId, record.key);
        return true;
    });
}

bool GroupSyncReceiver::prv_handleCreateDatabaseMessage(msg::tuqd::IncomingCreateDatabaseMessage const& message,
                                                        std::uint32_t groupId, orv::pin::Pin const& sender) {
    std::string const& name = message.tableName;
    ORV_LOG(5) << st_tag << " <CreateTable> groupId=" << groupId << " table=" << utils::escaped(name)
               << " from pin=" << sender;
    if (m_database.tableExists(groupId, name)) {
        ORV_LOG(5) << st_tag << " </CreateTable> ignored";
        return true;
    }
    // A failing store's error goes up, so that the message is answered not delivered and comes again.
    if (boost::starts_with(name, Names::InternalPrefix) ||
        !stored("create table", [&] { return bool(m_database.shared().createTable(groupId, name, true)); })) {
        ORV_LOG(2) << st_tag << " </CreateTable> cannot create table";
        return false;
    }
    ORV_LOG(6) << st_tag << "::prv_handleCreateDatabaseMessage: Created GroupTable with groupId=" << groupId
               << " and tableName=" << utils::escaped(name);
    bool handled = true;
    if (boost::starts_with(name, Names::Conversation))
        handled = m_core.getChatManager().handleIncomingConversationCreated(sender, name, groupId);
    else if (boost::starts_with(name, Names::Lists))
        handled = m_core.getTaskManager().handleIncomingCreateTaskList(sender, name, groupId);
    if (!handled) {
        ORV_LOG(2) << st_tag << " </CreateTable> failed";
        return false;
    }
    ORV_LOG(5) << st_tag << " </CreateTable>";
    return true;
}

bool GroupSyncReceiver::prv_handleHelloMessage(std::uint32_t groupId, orv::pin::Pin const& sender) {
    ORV_LOG(5) << st_tag << " <Hello> groupId=" << groupId << " pin=" << sender;
    if (m_database.getHello(sender, groupId)) {
        ORV_LOG(5) << st_tag << " </Hello> ignored (already received)";
        return true;
    }
    std::unique_ptr<data::Group> const group = m_core.getGroupManager().getGroup(groupId);
    if (!group) {
        ORV_LOG(2) << st_tag << " </Hello> cannot find group";
        return false;
    }
    m_database.addHello(sender, groupId);
    m_core.getGroupSyncSender().sendGroupTables(*group, 0, 0, 0, sender, true, true);
    ORV_LOG(5) << st_tag << " </Hello>";
    return true;
}

void GroupSyncReceiver::prv_sendGroupChange(data::Group const& group) {
    m_core.getGroupManager().sendGroupListMessage(protocol::ListMessage::listChange, group, core::RequestContext());
}

bool GroupSyncReceiver::prv_sendContact(orv::pin::Pin const& pin, boost::optional<std::uint64_t> avatarTime) {
    std::unique_ptr<data::Contact> const contact = m_database.getContact(pin);
    if (!contact) return false;
    if (avatarTime) contact->avatarTimestamp = avatarTime;
    data::Contact const* const begin = contact.get();
    core::ResponseManager::ObjectEmitter<data::Contact const*> source(begin, begin + 1);
    m_core.getResponseManager().sendListMessage(data::Contact::listType, protocol::ListMessage::listChange, source, "",
                                                boost::none, "");
    return true;
}

bool GroupSyncReceiver::prv_handleAdminMessage(std::string const&, database::Record& record, std::uint32_t groupId,
                                               Op::Type recordOp) {
    if (ignored(recordOp)) return true;
    std::string const prefix = std::string(st_tag) + "::prv_handleAdminMessage";
    core::GroupManager& groups = m_core.getGroupManager();
    std::unique_ptr<data::Group> group = groups.getGroup(groupId);
    if (!group) {
        ORV_LOG(2) << prefix << ": couldn't load group " << groupId;
        return false;
    }
    std::string const& key = record.key;
    std::string const& adminPrefix = database::AdminTableRecordKey::AdminPrefix;
    if (boost::starts_with(key, adminPrefix)) {
        orv::pin::Pin pin;
        try {
            pin = orv::pin::Pin(key.substr(adminPrefix.size()));
        } catch (std::exception const&) {
            ORV_LOG(2) << prefix << ": bad admin key " << utils::escaped(key);
            return false;
        }
        if (!groups.isMemberInGroup(groupId, pin, false)) {
            ORV_LOG(7) << prefix << ": member could not be found"
                       << " (we may not have their name yet)";
            return true;
        }
        ORV_LOG(7) << prefix << ": key=" << key << " pin=" << pin;
        // The user's former phone is no member the UI lists.
        if (m_profile.isFormerPin(pin)) return true;
        data::GroupMember const member(pin, recordOp != Op::Delete);
        ORV_LOG(5) << prefix << ": changing admin status"
                   << " of member " << key << " for group " << utils::escaped(group->displayName);
        data::GroupMember const* const begin = &member;
        core::ResponseManager::ObjectEmitter<data::GroupMember const*> source(begin, begin + 1);
        m_core.getResponseManager().sendListMessage(data::GroupMember::listType, protocol::ListMessage::listChange,
                                                    source, "", group->uri, "");
        if (pin.text() != orv::pin::Pin(m_profile.m_pin).text()) return true;
    } else if (key == database::AdminTableRecordKey::GroupDescription) {
        groups.updateGroupDescription(groupId, record.m_string.value_or(std::string()), record.author);
        group = groups.getGroup(groupId);
        if (!group) return false;
    } else if (key == database::AdminTableRecordKey::Icon) {
        auto const bytes = record.getByteArray();
        if (bytes && bytes->size() == 1) {
            unsigned const index = (*bytes)[0];
            ORV_LOG(7) << prefix << ": stock photo index received " << index;
            if (index <= data::Group::MaxIconIndex) {
                database::Record icon(database::DataTableRecordKey::GroupIcon, std::to_string(index));
                if (!groups.processChangeRecord(groupId, icon, Names::InternalData, Op::AddOrUpdate, false))
                    ORV_LOG(2) << prefix << ": Received new stock icon with valid icon index"
                               << " - icon=" << index << " but could not update the db. Skipping change...";
            } else {
                ORV_LOG(2) << prefix << ": Received new stock icon with invalid icon index"
                           << " - icon=" << index << ". Skipping change...";
            }
            groups.setGroupCustomAvatar(groupId, {}, record.author);
        } else {
            groups.setGroupCustomAvatar(groupId, bytes ? *bytes : core::GroupManager::Bytes(), record.author);
        }
    }
    ORV_LOG(5) << prefix << ": send group change for " << key;
    prv_sendGroupChange(*group);
    return true;
}

bool GroupSyncReceiver::prv_handleGroupMembersMessage(std::string const&, database::Record& record,
                                                      std::uint32_t groupId, Op::Type recordOp) {
    if (recordOp == Op::IgnoredOlder) return true;
    std::string const prefix = std::string(st_tag) + "::prv_handleGroupMembersMessage: ";
    ORV_LOG(5) << prefix << "group=" << groupId;
    core::GroupManager& groups = m_core.getGroupManager();
    std::unique_ptr<data::Group> const group = groups.getGroup(groupId);
    if (!group) {
        ORV_LOG(2) << prefix << "cannot find group " << groupId;
        return false;
    }
    orv::pin::Pin pin;
    try {
        pin = orv::pin::Pin(record.key);
    } catch (std::exception const&) {
        ORV_LOG(2) << prefix << "bad member key " << utils::escaped(record.key);
        return false;
    }
    data::GroupMember const member(pin, m_database.isMemberAdmin(groupId, pin));
    bool const self = pin.text() == orv::pin::Pin(m_profile.m_pin).text();
    switch (recordOp) {
    case Op::Add:
        announceNewMember(*group, member, true, record.time);
        if (m_database.getRecord(groupId, Names::MemberInfo, pin.text() + "/N"))
            m_core.getGroupSyncSender().sendHelloMessage(*group, pin);
        else
            ORV_LOG(6) << prefix << "no name for member " << pin << " - don't send hello until name is received";
        groups.emitGroupJoinEvent(*group, pin);
        break;
    case Op::Delete:
        if (self) {
            if (!groups.deleteGroup(*group, false)) {
                ORV_LOG(5) << prefix << "could not delete group locally and notify UI";
                return false;
            }
        } else {
            data::GroupMember removed = member;
            removed.noLongerMember = true;
            data::GroupMember const* const begin = &removed;
            core::ResponseManager::ObjectEmitter<data::GroupMember const*> source(begin, begin + 1);
            m_core.getResponseManager().sendListMessage(data::GroupMember::listType, protocol::ListMessage::listRemove,
                                                        source, "", group->uri, "");
            auto const removal = [&] { groups.deleteGroupMember(*group, member); };
            // Another phone's removal (a helped restore) may be followed by her new PIN; her own
            // leaving is no move.
            if (m_recordSender != pin)
                m_core.getGroupUpdateManager().memberRemoved(*group, pin, removal);
            else
                removal();
        }
        break;
    case Op::IgnoredDelete:
        if (!self && m_database.getMemberKey(groupId, pin)) {
            m_database.deleteHello(pin, groupId);
            ORV_LOG(5) << prefix << "received a member removal for " << pin
                       << " that was sent before they joined the group - assume the member rejoined the group and we "
                          "received messages out of order, so say hello to the new member";
            m_core.getGroupSyncSender().sendHelloMessage(*group, pin);
        }
        break;
    default: break;
    }
    return true;
}

bool GroupSyncReceiver::prv_handleMembershipMessage(std::string const&, database::Record& record, std::uint32_t groupId,
                                                    Op::Type recordOp) {
    if (ignored(recordOp)) return true;
    std::string const prefix = std::string(st_tag) + "::prv_handleMembershipMessage: ";
    std::string const& key = record.key;
    if (key.size() < 10 || key[8] != '/') return true;
    orv::pin::Pin pin;
    try {
        pin = orv::pin::Pin(key.substr(0, 8));
    } catch (std::exception const&) {
        return true;
    }
    std::string const suffix = key.substr(8);
    core::ContactManager& contacts = m_core.getContactManager();
    // The time of the avatar file when one was written (ms, from its modification time).
    auto const writeAvatar = [&]() -> boost::optional<std::uint64_t> {
        auto const bytes = record.getByteArray();
        std::string const path = utils::paths::avatarPath(m_avatarDirectory, m_avatarDirectoryMode, pin.text(), false);
        if (path.empty()) return boost::none;
        if (!bytes || bytes->empty()) {
            utils::file::deleteFile(path);
            return boost::none;
        }
        if (!contacts.storeMemberAvatar(pin, *bytes, path)) return boost::none;
        boost::system::error_code error;
        std::time_t const modified = boost::filesystem::last_write_time(path, error);
        if (error) return boost::none;
        return std::uint64_t(modified) * 1000;
    };
    auto const contactEvent = [&](unsigned kind) {
        if (auto const contact = m_database.getContact(pin))
            contacts.emitContactEvent(kind, pin, contact->displayName, contact->avatar.value_or(std::string()));
    };
    if (recordOp == Op::Add && suffix == "/T") {
        if (!m_database.getRecord(groupId, Names::MemberInfo, pin.text() + "/N")) {
            ORV_LOG(2) << prefix << "create for /T record";
            if (!prv_sendContact(pin)) {
                ORV_LOG(2) << "::handleMembershipMessage, T record:  contact cannot be found!";
                return false;
            }
        } else {
            m_database.deleteMemberInfoTempName(pin, groupId);
        }
    } else if (recordOp == Op::Add && suffix == "/N") {
        if (!m_database.getMemberKey(groupId, pin)) {
            ORV_LOG(3) << prefix << "cannot find member's key";
            return true;
        }
        std::unique_ptr<data::Group> const group = m_core.getGroupManager().getGroup(groupId);
        if (!group) {
            ORV_LOG(2) << prefix << "cannot get group";
            return false;
        }
        if (!prv_sendContact(pin)) {
            ORV_LOG(2) << "::handleMembershipMessage: contact cannot be found!";
            return false;
        }
        m_core.getGroupSyncSender().sendHelloMessage(*group, pin);
        contactEvent(0);
        m_database.deleteMemberInfoTempName(pin, groupId);
        m_core.getGroupUpdateManager().tellRenamed(groupId, pin);
    } else if (recordOp == Op::Add && suffix == "/A") {
        writeAvatar();
        if (!prv_sendContact(pin)) ORV_LOG(7) << prefix << "contact cannot be found!";
        contactEvent(1);
    } else if (recordOp == Op::Update) {
        boost::optional<std::uint64_t> const avatarTime = suffix == "/A" ? writeAvatar() : boost::none;
        if (!prv_sendContact(pin, avatarTime)) ORV_LOG(7) << prefix << "contact not found!";
        contactEvent(1);
        if (suffix == "/N") m_core.getGroupUpdateManager().tellRenamed(groupId, pin);
    } else if (recordOp == Op::Delete && suffix == "/A") {
        writeAvatar();
        prv_sendContact(pin);
        contactEvent(1);
    }
    if ((recordOp == Op::Add || recordOp == Op::Update) && suffix == "/R") {
        if (std::unique_ptr<data::Group> const group = m_core.getGroupManager().getGroup(groupId))
            m_core.getGroupUpdateManager().registrationCame(*group, pin);
    }
    return true;
}

bool GroupSyncReceiver::prv_handleStatusMessageMessage(std::string const&, database::Record& record, std::uint32_t,
                                                       Op::Type recordOp) {
    if (ignored(recordOp)) return true;
    if (recordOp != Op::Add && recordOp != Op::Update) return false;
    orv::pin::Pin pin;
    try {
        pin = orv::pin::Pin(record.key);
    } catch (std::exception const&) {
        return false;
    }
    if (prv_sendContact(pin)) return true;
    ORV_LOG(recordOp == Op::Update ? 2 : 7)
        << st_tag << "::prv_handleStatusMessageMessage: contact could not be found!";
    return false;
}

bool GroupSyncReceiver::prv_handleServerMessage(std::string const&, database::Record&, std::uint32_t groupId,
                                                Op::Type recordOp) {
    if (ignored(recordOp)) return true;
    if (recordOp != Op::Add) {
        ORV_LOG(6) << st_tag << "::prv_handleServerMessage: Unexpected operation type on server table.";
        return true;
    }
    auto const group = m_core.getGroupManager().getGroup(groupId);
    if (!group) {
        ORV_LOG(2) << st_tag << "::prv_handleServerMessage: Cannot find group " << groupId;
        return false;
    }
    // Pictures that waited for the group's server id go now; the server backup follows the membership.
    try {
        m_core.getPictureTransferManager().resumeSending(true);
    } catch (utils::tuq_error const& error) {
        ORV_LOG(5) << st_tag << "::prv_handleServerMessage: " << error.what();
    }
    try {
        core::BackupManager& backup = m_core.getBackupManager();
        backup.updateMembershipInBackup(*group);
        backup.deleteGroupRestore(group->getServerGroupId(), false);
    } catch (utils::tuq_error const& e) {
        ORV_LOG(3) << st_tag << "::prv_handleServerMessage: " << e.what();
    }
    return true;
}

bool GroupSyncReceiver::prv_handleImtMessage(std::string const& table, database::Record& record,
                                             std::uint32_t groupId) {
    std::string const conversation = record.m_string.value_or(std::string());
    bool pinValid = false;
    try {
        pinValid = orv::pin::Pin(record.key) != orv::pin::Pin::m_zero;
    } catch (std::exception const&) {
    }
    if (!pinValid || conversation.empty()) {
        ORV_LOG(2) << st_tag << "::prv_handleImtMessage: pin or conversation table name is empty.";
        return false;
    }
    ORV_LOG(7) << st_tag << "::prv_handleImtMessage: Record is (" << record.key << ", " << utils::escaped(conversation)
               << ") for Group " << groupId << " and databaseName " << utils::escaped(table);
    m_core.getTypingManager().handleTypingStartedConversationUpdate(groupId, orv::pin::Pin(record.key), conversation);
    return true;
}

void GroupSyncReceiver::announceNewMember(data::Group const& group, data::GroupMember const& member, bool withUpdate,
                                          std::uint64_t time) {
    if (m_profile.isFormerPin(member.pin)) {
        ORV_LOG(5) << st_tag << "::announceNewMember: " << member.pin << " is the user's former phone";
        return;
    }
    if (withUpdate) {
        core::GroupUpdateManager& updates = m_core.getGroupUpdateManager();
        data::GroupUpdateItem const joined(updates.nameResolver(), time, updates.newUpdateId(),
                                           data::GroupUpdateItem::SomebodyNewJoinsTheGroup,
                                           utils::Uri::makeGroupContactUri(member.pin.text()), member.pin);
        updates.addUpdate(joined, group.id);
        m_core.getNotificationManager().addMemberSplat(group, time);
    }
    m_database.addContactOutOfCoverage(member.pin);
    data::GroupMember const* const begin = &member;
    core::ResponseManager::ObjectEmitter<data::GroupMember const*> source(begin, begin + 1);
    m_core.getResponseManager().sendListMessage(data::GroupMember::listType, protocol::ListMessage::listAdd, source, "",
                                                group.uri, "");
}

}  // namespace tuq::sync
