#include "wmgroups/database/DatabaseManager.h"

#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/database/detail/guarded.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/utils/exceptions.h"

namespace tuq::database {

using namespace detail;

DatabaseManager::RecordPtr DatabaseManager::getRecord(std::uint32_t groupId, std::string const& tableName,
                                                      std::string const& key) {
    try {
        return m_shared->getRecord(groupId, tableName, key);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(6) << st_tag << "::getRecord: cannot find record with "
                   << "groupId=" << groupId << " tableName=" << escaped(tableName) << " key=" << escaped(key) << " "
                   << e.what();
        return nullptr;
    }
}

DatabaseManager::RecordPtr DatabaseManager::getRecord(std::uint32_t groupId, std::uint32_t tableId,
                                                      std::string const& key) {
    // A record that is not there yet is the common case of a new one: no exception for it.
    std::string failure = "Cannot find record";
    try {
        if (RecordPtr record = m_shared->findRecord(groupId, tableId, key)) return record;
    } catch (orv::db::db_error const& e) {
        failure = e.what();
    }
    ORV_LOG(6) << st_tag << "::getRecord: cannot find record with "
               << "groupId=" << groupId << " tableId=" << tableId << " key=" << escaped(key) << " " << failure;
    return nullptr;
}

void DatabaseManager::getRecords(std::uint32_t groupId, std::string const& tableName, std::vector<RecordPtr>& out) {
    try {
        m_shared->getRecords(groupId, tableName, out);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(6) << st_tag << "::getRecords: cannot find record with "
                   << "groupId=" << groupId << " tableName=" << escaped(tableName) << " " << e.what();
    }
}

DatabaseManager::RecordPtr DatabaseManager::getLatestMsgRecord(std::uint32_t groupId, std::uint32_t tableId) {
    return guarded(3, "::getLatestMsgRecord - ", RecordPtr(),
                   [&] { return m_shared->getLatestMsgRecord(groupId, tableId); });
}

bool DatabaseManager::prv_updateRecord(std::uint32_t groupId, std::uint32_t tableId, Record& record) {
    try {
        m_shared->updateRecord(groupId, tableId, record);
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::prv_updateRecord: Error updating record " << record
                   << " in database for groupId=" << groupId << " and tableId=" << tableId << " Error: " << e.what();
        return false;
    }
}

bool DatabaseManager::prv_createRecord(std::uint32_t groupId, std::uint32_t tableId, Record& record) {
    try {
        m_shared->insertRecord(groupId, tableId, record);
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::prv_createRecord: Error creating record " << record
                   << " in database for groupId=" << groupId << " and tableId=" << tableId << " Error: " << e.what();
        return false;
    }
}

bool DatabaseManager::deleteRecord(std::uint32_t groupId, std::uint32_t tableId, std::string const& key) {
    try {
        m_shared->deleteRecord(groupId, tableId, key);
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::deleteRecord: Error deleting record with key=" << escaped(key)
                   << " in database for groupId=" << groupId << " and tableId=" << tableId << " Error: " << e.what();
        return false;
    }
}

bool DatabaseManager::deleteOlderRecords(std::uint32_t groupId, std::string const& tableName, std::uint64_t time) {
    return guarded(2, "::deleteOlderRecords error: ", false, [&] {
        m_shared->deleteOlderRecords(groupId, tableName, time);
        return true;
    });
}

bool DatabaseManager::deleteExpiredMessages(std::uint32_t groupId, std::uint32_t tableId, std::uint64_t time) {
    return guarded(2, "::deleteExpiredMessages ", false, [&] {
        m_shared->deleteExpiredMessages(groupId, tableId, time);
        return true;
    });
}

orv::pin::Pin DatabaseManager::findRecordCreatorPin(std::uint32_t groupId, std::uint32_t tableId,
                                                    std::string const& key, std::uint64_t* time) {
    try {
        return m_shared->findRecordCreatorPin(groupId, tableId, key, time);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::findRecordCreatorPin error: " << e.what() << " groupId=" << groupId
                   << " tableId=" << tableId << " key=" << escaped(key);
        return orv::pin::Pin::m_zero;
    }
}

orv::pin::Pin DatabaseManager::findRecordCreatorPin(std::uint32_t groupId, std::string const& tableName,
                                                    std::string const& key) {
    std::uint32_t tableId = 0;
    if (!findTableId(groupId, tableName, tableId)) return orv::pin::Pin::m_zero;
    return findRecordCreatorPin(groupId, tableId, key);
}

bool DatabaseManager::deleteConversationEpoch(std::uint32_t groupId, std::string const& conversationId) {
    return guarded(2, "::deleteConversationEpoch ", false, [&] {
        std::string const name = GroupTableName::MetadataPrefix + GroupTableName::Conversation + conversationId;
        std::uint32_t const tableId = m_shared->findTableId(groupId, name, false);
        return deleteRecord(groupId, tableId, MetadataRecordKey::Epoch);
    });
}

}  // namespace tuq::database
