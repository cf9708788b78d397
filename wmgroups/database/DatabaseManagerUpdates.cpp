#include "wmgroups/database/DatabaseManager.h"

#include "runtime/db/DuplicateExpected.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/database/detail/guarded.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/utils/exceptions.h"

namespace tuq::database {

using namespace detail;

bool DatabaseManager::addUpdate(std::uint32_t groupId, std::string const& key, Bytes const& encoded) {
    try {
        // An update received again is dropped: its line is not an error.
        orv::db::DuplicateExpected const again(*m_database);
        Record record(key, encoded);
        m_shared->insertRecord(groupId, GroupTableName::InternalUpdates, record);
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(orv::db::isDuplicate(e.resultCode()) ? 6 : 2)
            << st_tag << "::addUpdate: Error adding update in database for groupId=" << groupId
            << " Error: " << e.what();
        return false;
    }
}

bool DatabaseManager::updateGroupUpdateItem(std::string const& key, Bytes const& encoded, std::uint32_t groupId) {
    return guarded(2, "::updateGroupUpdateItem error: ", false, [&] {
        std::uint32_t const tableId = m_shared->findTableId(groupId, GroupTableName::InternalUpdates, false);
        Record record(key, encoded);
        m_shared->updateRecord(groupId, tableId, record);
        return true;
    });
}

bool DatabaseManager::getGroupUpdates(std::uint32_t groupId, SharedDatabase::UpdateDecoder const& decode,
                                      std::uint32_t limit, std::uint64_t& newestTime) {
    return guarded(2, "::getGroupUpdates error: ", false, [&] {
        newestTime = m_shared->getUpdates(groupId, decode, limit, 1u);
        return true;
    });
}

bool DatabaseManager::listAllPictureTimestamps(std::uint32_t groupId, SharedDatabase::KeyTimes& out) {
    return guarded(2, "::listAllPictureTimestamps error: ", false, [&] {
        ORV_LOG(5) << st_tag << "::listAllPictureTimestamps start. ";
        m_shared->listAllPictureTimestamps(groupId, out);
        ORV_LOG(6) << st_tag << "::listAllPictureTimestamps done. ";
        return true;
    });
}

bool DatabaseManager::getOldPicturesIfAtLimit(std::uint32_t groupId, SharedDatabase::KeyTimes& out,
                                              std::int32_t maxPictures) {
    return guarded(2,
                   "::getOldPicturesIfAtLimit: Error checking  maxPicturesLimit=" + std::to_string(maxPictures) + " ",
                   false, [&] {
                       m_shared->getOldPicturesIfAtLimit(groupId, out, maxPictures);
                       return true;
                   });
}

bool DatabaseManager::findLastCommentTimestamp(std::uint32_t groupId, std::uint64_t pictureTime, std::uint64_t& time,
                                               std::string& text) {
    return guarded(2,
                   "::findLastCommentTimestamp: Error checking  groupId=" + std::to_string(groupId) +
                       " pictureTimestamp=" + std::to_string(pictureTime) + " ",
                   false, [&] { return m_shared->findLastCommentTimestamp(groupId, pictureTime, time, text); });
}

std::string DatabaseManager::prv_pictureText(std::string const& table, std::uint32_t groupId,
                                             std::uint64_t pictureTime) {
    try {
        RecordPtr const record = m_shared->getRecord(groupId, table, std::to_string(pictureTime));
        if (record->m_string) return *record->m_string;
    } catch (orv::db::db_error const&) {
    }
    return std::string();
}

std::string DatabaseManager::getPictureFileId(std::uint32_t groupId, std::uint64_t pictureTime) {
    std::string id = prv_pictureText(GroupTableName::Photos_O, groupId, pictureTime);
    if (id.empty())
        ORV_LOG(6) << st_tag << "::getPictureFileId: Cannot find picture id for group=" << groupId
                   << " timestamp=" << pictureTime;
    return id;
}

std::string DatabaseManager::getPictureCaption(std::uint32_t groupId, std::uint64_t pictureTime) {
    try {
        RecordPtr const record = m_shared->getRecord(groupId, GroupTableName::Photos_C, std::to_string(pictureTime));
        return record->m_string ? *record->m_string : std::string();
    } catch (orv::db::db_error const&) {
        ORV_LOG(6) << st_tag << "::getPictureCaption: Cannot find caption for groupId=" << groupId
                   << " timestamp=" << pictureTime;
        return std::string();
    }
}

void DatabaseManager::getPictureContent(std::uint32_t groupId, std::uint64_t pictureTime, Bytes& out) {
    std::string const key = std::to_string(pictureTime);
    try {
        RecordPtr const record = m_shared->getRecord(groupId, GroupTableName::Photos_P, key);
        if (auto bytes = record->getByteArray()) out = *bytes;
    } catch (orv::db::db_error const&) {
        ORV_LOG(2) << st_tag << "::getPictureContent: Error - Failed to fetch picture data from database"
                   << " for picture " << key;
    }
}

}  // namespace tuq::database
