#include "wmgroups/sync/GroupSyncSender.h"

#include "runtime/db/Transaction.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/database/DatabaseGroupTable.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/msg/tuqd/OutgoingGroupSyncMessage.h"
#include "wmgroups/qmt/PersistedQMTConnection.h"
#include "wmgroups/sync/GroupTransportVazozizur.h"
#include "wmgroups/utils/exceptions.h"

#include <boost/algorithm/string/predicate.hpp>

#include <algorithm>
#include <sstream>

namespace tuq::sync {

namespace {

char const st_tag[] = "TUQ::sync::GroupSyncSender";

using database::GroupTableName::MetadataPrefix;
namespace Tables = database::GroupTableName;

std::string pinList(utils::PinSet const& pins) {
    std::string text;
    for (orv::pin::Pin const& pin : pins) text += (text.empty() ? "" : ",") + pin.text();
    return text;
}

std::unique_ptr<msg::tuqd::OutgoingGroupSyncMessage> newOuter(data::Group const& group,
                                                              std::vector<database::MemberKey> const& keys,
                                                              std::vector<std::uint8_t> const& signing) {
    return std::make_unique<msg::tuqd::OutgoingGroupSyncMessage>(group.uniqueName, keys, signing);
}

// Holds a queue's new messages until release(), or until it goes out of scope.
class HeldSends {
public:
    explicit HeldSends(qmt::PersistedQMTConnection* connection) : m_connection(connection) {
        if (connection) connection->hold();
    }
    HeldSends(HeldSends const&) = delete;
    HeldSends& operator=(HeldSends const&) = delete;
    ~HeldSends() { release(); }
    void release() {
        if (m_connection) m_connection->release();
        m_connection = nullptr;
    }

private:
    qmt::PersistedQMTConnection* m_connection;
};

}  // namespace

GroupSyncSender::GroupSyncSender(core::Core& core, core::Profile& profile, orv::io::Clock clock)
    : m_core(core), m_profile(profile), m_database(core.getDatabaseManager()), m_clock(std::move(clock)) {}

bool GroupSyncSender::processRecords(std::uint32_t groupId, Names const& tableNames, Records& records,
                                     Names const& createTables, RecordOperation::Type opType, bool transmit,
                                     utils::PinSet const& to, Text const& subtype, Text const& extra) {
    if (tableNames.size() != records.size()) {
        ORV_LOG(3) << st_tag << "::processRecords: tableNames size different from records size. " << tableNames.size()
                   << " != " << records.size();
        return false;
    }
    std::unique_ptr<data::Group> const group = m_database.getGroup(groupId);
    if (!group) {
        ORV_LOG(3) << st_tag << "::processRecords: group not found" << groupId;
        return false;
    }
    {
        std::ostringstream text;
        text << st_tag << "::processRecords: " << *group << " opType=" << opType << " transmit=" << transmit;
        if (!to.empty()) text << " to=" << pinList(to);
        text << " records=" << records.size();
        for (std::size_t i = 0; i < records.size(); ++i) text << "\n  " << tableNames[i] << " " << *records[i];
        ORV_LOG(6) << text.str();
    }
    orv::pin::Pin const ownPin(m_profile.m_pin);
    // "~GroupMembers" deletions wait until the message, encrypted to that member too, is out.
    std::vector<std::pair<std::uint32_t, std::string>> delayed;
    // The messages carrying the records are stored in the records' own transaction, so that a stop
    // at any moment leaves neither a record that never goes out nor a message without its record.
    HeldSends held(transmit && !to.empty() ? &m_core.getGroupTransportVazozizur().connection() : nullptr);
    std::unique_ptr<orv::db::Transaction> transaction;
    if (opType != RecordOperation::SendOnly) {
        transaction = m_database.beginTransaction();
        ORV_LOG(6) << st_tag << "::processRecords: Starting transaction for adding records to database";
        std::uint64_t const now = m_clock.milliseconds();
        for (std::string const& name : createTables) {
            if (m_database.tableExists(groupId, name)) continue;
            if (!m_database.createTable(groupId, name, false)) {
                ORV_LOG(2) << st_tag << "::processRecords: Error creating DatabaseGroupTable"
                           << " groupId=" << groupId << " table=" << name;
                return false;
            }
        }
        for (std::size_t i = 0; i < records.size(); ++i) {
            database::Record& record = *records[i];
            std::string const& table = tableNames[i];
            if (record.time == 0) record.time = now;
            std::uint32_t tableId = 0;
            if (!m_database.tableExists(groupId, table)) {
                auto created = m_database.createTable(groupId, table, false);
                if (created) {
                    tableId = created->tableId();
                    ORV_LOG(7) << st_tag << "::processRecord: created table with groupId=" << groupId
                               << " table=" << table;
                }
            } else {
                m_database.findTableId(groupId, table, tableId);
            }
            if (tableId == 0) {
                ORV_LOG(2) << st_tag << "::processRecords: Error getting DatabaseGroupTable"
                           << " groupId=" << groupId << " table=" << table;
                return false;
            }
            RecordOperation::Type kind = opType;
            orv::pin::Pin stored;
            std::uint64_t storedTime = 0;
            if (kind == RecordOperation::AddOrUpdate || kind == RecordOperation::Update ||
                kind == RecordOperation::Delete) {
                stored = m_database.findRecordCreatorPin(groupId, tableId, record.key, &storedTime);
            }
            // A change made within the stored record's millisecond is still later than it: peers keep
            // the stored one of two equal times.
            std::uint64_t const changedAt = std::max(now, storedTime + 1);
            if (kind == RecordOperation::AddOrUpdate)
                kind = stored == orv::pin::Pin::m_zero ? RecordOperation::Add : RecordOperation::Update;
            bool done = false;
            switch (kind) {
            case RecordOperation::Add:
                record.setPinsIfZero(ownPin);
                done = m_database.prv_createRecord(groupId, tableId, record);
                break;
            case RecordOperation::Update:
                record.author = ownPin;
                record.creator = stored;
                if (record.time <= storedTime) record.time = changedAt;
                done = m_database.prv_updateRecord(groupId, tableId, record);
                record.time = changedAt;
                break;
            case RecordOperation::Delete:
                record.author = ownPin;
                record.creator = stored;
                record.time = changedAt;
                if (transmit && table == Tables::GroupMembers) {
                    delayed.emplace_back(tableId, record.key);
                    done = true;
                } else {
                    done = m_database.deleteRecord(groupId, tableId, record.key);
                }
                record.setNullString();
                break;
            default: break;
            }
            if (!done) {
                ORV_LOG(2) << st_tag << "::processRecords: Error operating record in database. "
                           << "opType=" << kind << " RecordKey= " << record.key << " groupId=" << groupId
                           << " tableId=" << tableId << ". Transaction will not be committed.";
                return false;
            }
        }
    }
    ORV_LOG(6) << st_tag << "::processRecords : transmitToMembers=" << transmit << ", members size = " << to.size();
    bool sent = true;
    if (transmit && !to.empty()) {
        sent = prv_sendRecordMessages(*group, tableNames, records, to, createTables, false, subtype, extra);
        if (!sent) ORV_LOG(2) << st_tag << "::processRecords: Error sending records";
    }
    if (transaction) {
        m_database.commitTransaction(std::move(transaction));
        ORV_LOG(5) << st_tag << "::processRecords: Transaction committed successfully!";
    }
    held.release();
    if (opType != RecordOperation::SendOnly) {
        for (auto const& [tableId, key] : delayed) {
            if (!m_database.deleteRecord(groupId, tableId, key)) {
                ORV_LOG(2) << st_tag << "::processRecords: Error deleting delayed record from database."
                           << " Record Key: " << key << "; groupId=" << groupId << "; tableId=" << tableId
                           << ". Record deletion was sent successfully to other members "
                           << "and cannot be undone.";
                return false;
            }
        }
    }
    // The records stay stored; a send the transport refused is reported.
    return sent;
}

bool GroupSyncSender::processRecordsForGroup(std::uint32_t groupId, Names const& tableNames, Records& records,
                                             Names const& createTables, RecordOperation::Type opType, bool transmit) {
    utils::PinSet pins;
    if (transmit) m_core.getGroupManager().getMemberPins(groupId, pins, false);
    return processRecords(groupId, tableNames, records, createTables, opType, transmit, pins);
}

bool GroupSyncSender::processRecord(std::uint32_t groupId, std::string const& tableName, database::Record& record,
                                    RecordOperation::Type opType, bool transmit, utils::PinSet const& to,
                                    Text const& subtype, Text const& extra) {
    Records records;
    records.push_back(std::make_unique<database::Record>(record));
    bool const result =
        processRecords(groupId, Names{tableName}, records, Names(), opType, transmit, to, subtype, extra);
    record = *records.front();
    return result;
}

bool GroupSyncSender::processRecordForGroup(std::uint32_t groupId, std::string const& tableName,
                                            database::Record& record, RecordOperation::Type opType, bool transmit) {
    utils::PinSet pins;
    if (transmit) m_core.getGroupManager().getMemberPins(groupId, pins, false);
    return processRecord(groupId, tableName, record, opType, transmit, pins);
}

bool GroupSyncSender::prv_loadKeys(std::uint32_t groupId, std::vector<database::MemberKey>& keys,
                                   std::vector<std::uint8_t>& signing, bool& keysMissing) {
    std::map<orv::pin::Pin, std::shared_ptr<database::MemberKey>> members;
    keysMissing = !m_database.getMemberKeys(groupId, members);
    if (keysMissing) return false;
    for (auto const& member : members)
        if (member.second) keys.push_back(*member.second);
    return m_database.readMemberPrivateVerificationKey(groupId, signing);
}

bool GroupSyncSender::prv_sendRecordMessages(data::Group const& group, Names const& tableNames, Records const& records,
                                             utils::PinSet const& to, Names const& createTables, bool withHello,
                                             Text const& subtype, Text const& extra) {
    std::string const prefix = std::string(st_tag) + "::prv_sendRecordMessages ";
    ORV_LOG(6) << prefix << "entering; group=" << group.uniqueName << " records=" << records.size();
    if (records.empty() && createTables.empty() && !withHello) {
        ORV_LOG(7) << prefix << "nothing to send";
        return true;
    }
    std::vector<database::MemberKey> keys;
    std::vector<std::uint8_t> signing;
    bool keysMissing = false;
    if (!prv_loadKeys(group.id, keys, signing, keysMissing)) {
        if (keysMissing)
            ORV_LOG(2) << prefix << " cannot load public keys "
                       << "for members of group " << group.uniqueName;
        else
            ORV_LOG(2) << prefix << " cannot load private key "
                       << "for group " << group.uniqueName;
        return false;
    }
    auto outer = newOuter(group, keys, signing);
    std::uint64_t const now = m_clock.milliseconds();
    std::uint32_t running = 0;
    if (withHello) {
        auto hello = std::make_unique<msg::tuqd::OutgoingHelloMessage>();
        running = hello->getSizeEstimate();
        outer->add(std::move(hello));
    }
    {
        std::ostringstream text;
        for (std::size_t i = 0; i < records.size(); ++i) text << "\nTable=" << tableNames[i] << " " << *records[i];
        for (std::string const& name : createTables) text << "\nTable=" << name << " (create)";
        ORV_LOG(5) << st_tag << " Sending records in " << group << ":";
        ORV_LOG(6) << text.str();
    }
    bool result = true;
    bool first = true;
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::string const& table = tableNames[i];
        if (boost::starts_with(table, Tables::InternalPrefix)) {
            ORV_LOG(2) << prefix << "skipping record for internal table " << table;
            continue;
        }
        auto message = std::make_unique<msg::tuqd::OutgoingRecordMessage>(
            table, *records[i],
            first ? boost::make_optional(msg::tuqd::OutgoingSendAllMessage(std::int64_t(now))) : boost::none);
        first = false;
        std::uint32_t const size = message->getSizeEstimate();
        ORV_LOG(6) << prefix << "currentMessageSize=" << running << " messageSize=" << size
                   << " tuqdInternalRecordLimit=" << st_recordLimit;
        if (size == 0) ORV_LOG(2) << prefix << "sending 0 size message!!!";
        if (running + size > st_recordLimit && !outer->messages.empty()) {
            result = prv_sendGroupSyncMessage(group, *outer, to, false, subtype, extra) && result;
            ORV_LOG(7) << prefix << "Starting new message";
            outer = newOuter(group, keys, signing);
            message = std::make_unique<msg::tuqd::OutgoingRecordMessage>(
                table, *records[i], msg::tuqd::OutgoingSendAllMessage(std::int64_t(now)));
            running = 0;
        }
        running += message->getSizeEstimate();
        outer->add(std::move(message));
    }
    for (std::string const& name : createTables) {
        ORV_LOG(7) << prefix << "sending CreateDatabaseMessage for table " << name;
        auto message = std::make_unique<msg::tuqd::OutgoingCreateDatabaseMessage>(name, now);
        std::uint32_t const size = message->getSizeEstimate();
        if (running + size > st_recordLimit && !outer->messages.empty()) {
            result = prv_sendGroupSyncMessage(group, *outer, to, false, subtype, extra) && result;
            outer = newOuter(group, keys, signing);
            running = 0;
        }
        running += size;
        outer->add(std::move(message));
    }
    if (outer->messages.empty()) return result;
    ORV_LOG(7) << prefix << "sending final message";
    return prv_sendGroupSyncMessage(group, *outer, to, false, subtype, extra) && result;
}

bool GroupSyncSender::prv_sendGroupSyncMessage(data::Group const& group,
                                               msg::tuqd::OutgoingGroupSyncMessage const& message,
                                               utils::PinSet const& to, bool isPing, Text const& subtype,
                                               Text const& extra) {
    try {
        if (!m_core.getGroupTransportVazozizur().sendGroupSyncMessage(group.id, to, message, isPing, subtype, extra))
            return false;
        ORV_LOG(5) << st_tag << "::prv_sendGroupSyncMessage: Messages sent successfully!";
        return true;
    } catch (utils::invalid_operation const& e) {
        ORV_LOG(2) << st_tag << "::prv_sendGroupSyncMessage: Error sending record messages."
                   << ". Error: " << e.what();
        return false;
    }
}

std::shared_ptr<database::DatabaseGroupTable> GroupSyncSender::createTable(std::uint32_t groupId,
                                                                           std::string const& tableName, bool transmit,
                                                                           utils::PinSet const& to) {
    std::unique_ptr<data::Group> const group = m_database.getGroup(groupId);
    if (!group) {
        ORV_LOG(2) << st_tag << "::createTable: cannot find group associated with groupId=" << groupId;
        return nullptr;
    }
    auto table = m_database.createTable(groupId, tableName, true);
    if (!table) {
        ORV_LOG(2) << st_tag << "::createTable: Cannot persist new table in database with"
                   << " groupId=" << groupId << " table=" << tableName;
        return nullptr;
    }
    if (transmit) {
        utils::PinSet destinations = to;
        if (destinations.empty()) m_core.getGroupManager().getMemberPins(groupId, destinations, false);
        if (!prv_sendCreateDatabaseMessage(*group, tableName, destinations)) return nullptr;
    }
    return table;
}

bool GroupSyncSender::prv_sendCreateDatabaseMessage(data::Group const& group, std::string const& tableName,
                                                    utils::PinSet const& to) {
    std::string const prefix = std::string(st_tag) + "::prv_sendCreateDatabaseMessage: ";
    if (to.empty()) {
        ORV_LOG(5) << prefix << "0 destinations for TUQD message";
        return true;
    }
    std::uint64_t const now = m_clock.milliseconds();
    ORV_LOG(5) << prefix << "group=" << group.uniqueName << " table=" << tableName;
    std::vector<database::MemberKey> keys;
    std::vector<std::uint8_t> signing;
    bool keysMissing = false;
    if (!prv_loadKeys(group.id, keys, signing, keysMissing)) {
        ORV_LOG(2) << prefix
                   << (keysMissing ? "cannot load public keys for members of group "
                                   : "cannot load private key for group ")
                   << group;
        return false;
    }
    auto outer = newOuter(group, keys, signing);
    outer->add(std::make_unique<msg::tuqd::OutgoingCreateDatabaseMessage>(MetadataPrefix + tableName, now));
    outer->add(std::make_unique<msg::tuqd::OutgoingCreateDatabaseMessage>(tableName, now));
    try {
        if (!m_core.getGroupTransportVazozizur().sendGroupSyncMessage(group.id, to, *outer, false, boost::none,
                                                                      boost::none))
            return false;
        ORV_LOG(7) << prefix << "Message sent successfully!";
        return true;
    } catch (utils::invalid_operation const& e) {
        ORV_LOG(2) << prefix << "Error " << e.what();
        return false;
    }
}

bool GroupSyncSender::sendImtRecord(std::string const& key, data::Group const& group, utils::PinSet const& to,
                                    std::string const& value) {
    Records records;
    records.push_back(std::make_unique<database::Record>(key, value));
    records.back()->time = m_clock.milliseconds();
    return prv_sendRecordMessages(group, Names{Tables::IMT}, records, to, Names(), false, boost::none, boost::none);
}

void GroupSyncSender::sendPingMessages() {
    std::vector<std::unique_ptr<data::Group>> groups;
    m_core.getGroupManager().readGroups(groups);
    for (auto const& group : groups) {
        if (group->availability != 0) continue;
        utils::PinSet pins;
        m_core.getGroupManager().getMemberPins(group->id, pins, false);
        ORV_LOG(5) << st_tag << "::sendPingMessages for " << *group;
        std::vector<database::MemberKey> keys;
        std::vector<std::uint8_t> signing;
        bool keysMissing = false;
        if (!prv_loadKeys(group->id, keys, signing, keysMissing)) {
            if (keysMissing)
                ORV_LOG(2) << st_tag << "::sendPingMessages cannot load public keys "
                           << "for members of " << *group;
            else
                ORV_LOG(2) << st_tag << "::sendPingMessages cannot load private key for " << *group;
            return;
        }
        auto outer = newOuter(*group, keys, signing);
        outer->add(std::make_unique<msg::tuqd::OutgoingPingMessage>());
        prv_sendGroupSyncMessage(*group, *outer, pins, true, std::string("PING"), boost::none);
    }
}

bool GroupSyncSender::sendHelloMessage(data::Group const& group, orv::pin::Pin const& pin) {
    std::string const prefix = std::string(st_tag) + "::sendHelloMessage: ";
    ORV_LOG(5) << prefix << "pin=" << pin << " " << group;
    std::unique_ptr<database::MemberKey> const key = m_database.getMemberKey(group.id, pin);
    if (!key) {
        ORV_LOG(2) << prefix << "cannot read public keys for pin " << pin << " in group " << group;
        return false;
    }
    std::vector<std::uint8_t> signing;
    if (!m_database.readMemberPrivateVerificationKey(group.id, signing)) {
        ORV_LOG(2) << prefix << "cannot read private key for group " << group;
        return false;
    }
    std::vector<database::MemberKey> const keys{*key};
    auto outer = newOuter(group, keys, signing);
    outer->add(std::make_unique<msg::tuqd::OutgoingHelloMessage>());
    utils::PinSet to;
    to.add(pin);
    return prv_sendGroupSyncMessage(group, *outer, to, false, boost::none, boost::none);
}

void GroupSyncSender::sendGroupTables(data::Group const& group, Names const& tableNames, std::vector<int> const& modes,
                                      orv::pin::Pin const& toPin, bool includeMetadata, bool createEmptyTables) {
    std::string const prefix = std::string(st_tag) + "::sendGroupTables: ";
    if (tableNames.size() != modes.size()) {
        ORV_LOG(2) << prefix << "input vectors have different lengths";
        return;
    }
    Names names;
    Records records;
    Names toCreate;
    orv::pin::Pin const ownPin(m_profile.m_pin);
    for (std::size_t i = 0; i < tableNames.size(); ++i) {
        std::string const& name = tableNames[i];
        ORV_LOG(5) << prefix << "fetching records from " << name;
        if (includeMetadata) {
            std::string const metadata = name == Tables::Admin ? Tables::GroupMembers : MetadataPrefix + name;
            auto table = m_database.getTable(group.id, metadata);
            if (!table) {
                ORV_LOG(2) << prefix << "cannot load metadata table " << metadata << "for table " << name;
            } else {
                std::vector<database::DatabaseGroupTable::RecordPtr> rows;
                table->getRecords(rows);
                for (auto const& row : rows) {
                    names.push_back(metadata);
                    records.push_back(std::make_unique<database::Record>(*row));
                }
            }
        }
        if (modes[i] == 3) continue;
        auto table = m_database.getTable(group.id, name);
        std::size_t selected = 0;
        if (!table) {
            ORV_LOG(2) << prefix << "cannot load table " << name;
        } else {
            std::vector<database::DatabaseGroupTable::RecordPtr> rows;
            table->getRecords(rows);
            ORV_LOG(5) << prefix << "fetched records for table " << name;
            for (auto const& row : rows) {
                bool take = false;
                switch (modes[i]) {
                case 0: take = row->author == ownPin; break;
                case 1: take = true; break;
                case 2:
                    take =
                        row->author == toPin || !m_core.getGroupManager().isMemberInGroup(group.id, row->author, false);
                    break;
                default: break;
                }
                if (!take) continue;
                ORV_LOG(5) << prefix << "sending record: " << name << ":" << row->key;
                names.push_back(name);
                records.push_back(std::make_unique<database::Record>(*row));
                ++selected;
            }
        }
        ORV_LOG(5) << prefix << "finished checking records for table " << name;
        if (selected == 0 && createEmptyTables) {
            ORV_LOG(5) << prefix << "no records to send for table " << name << ", sending CreateTable message";
            toCreate.push_back(name);
        }
    }
    if (records.empty() && toCreate.empty()) {
        ORV_LOG(5) << prefix << "no records to send";
        sendHelloMessage(group, toPin);
        return;
    }
    utils::PinSet to;
    to.add(toPin);
    prv_sendRecordMessages(group, names, records, to, toCreate, true, boost::none, boost::none);
}

void GroupSyncSender::sendGroupTables(data::Group const& group, int adminMode, int memberInfoMode, int contentMode,
                                      orv::pin::Pin const& toPin, bool includeMetadata, bool createEmptyTables) {
    Names names{Tables::Admin, Tables::MemberInfo, Tables::StatusMessage, Tables::Version, Tables::Server};
    std::vector<int> modes{adminMode, memberInfoMode, adminMode, adminMode, adminMode};
    if (contentMode != 3) {
        auto like = [&](std::string const& prefix, int severity, char const* failure) {
            database::SharedDatabase::TableList tables;
            if (!m_database.findTablesLike(group.id, prefix + "%", tables)) {
                ORV_LOG(severity) << st_tag << "::sendGroupTables: " << failure;
                return;
            }
            for (auto const& table : tables) {
                names.push_back(table.first);
                modes.push_back(contentMode);
            }
        };
        auto add = [&](std::string const& name) {
            names.push_back(name);
            modes.push_back(contentMode);
        };
        like(Tables::Conversation, 5, "couldn't load chats");
        add(Tables::Cal);
        like(Tables::Lists, 2, "couldn't load list items");
        like(Tables::List_C, 2, "couldn't load list comments");
        add(Tables::Inbox);
        add(Tables::Photos_P);
        add(Tables::Photos_S);
        add(Tables::Photos_C);
        add(Tables::Photos_V);
        like(Tables::Photos_K, 2, "couldn't load photo comments");
        add(Tables::Photos_O);
    }
    sendGroupTables(group, names, modes, toPin, includeMetadata, createEmptyTables);
}

}  // namespace tuq::sync
