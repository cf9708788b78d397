#include "wmgroups/database/DatabaseManager.h"

#include "runtime/db/Database.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/database/detail/guarded.h"
#include "wmgroups/utils/Const.h"
#include "wmgroups/utils/exceptions.h"

namespace tuq::database {

using namespace detail;

DatabaseManager::Table DatabaseManager::createTable(std::uint32_t groupId, std::string const& name,
                                                    bool ownTransaction) {
    return guarded(2, "::createTable error: ", Table(),
                   [&] { return Table(m_shared->createTable(groupId, name, ownTransaction)); });
}

DatabaseManager::Table DatabaseManager::getTable(std::uint32_t groupId, std::string const& name) {
    return lookedUp(2, "::getTable error: ", Table(), [&] { return Table(m_shared->readTable(groupId, name)); });
}

DatabaseManager::Table DatabaseManager::getTable(std::uint32_t groupId, std::uint32_t tableId,
                                                 boost::optional<std::string> const& name) {
    return lookedUp(2, "::getTable error: ", Table(),
                    [&] { return Table(m_shared->readTable(groupId, tableId, name)); });
}

bool DatabaseManager::findTableId(std::uint32_t groupId, std::string const& name, std::uint32_t& tableId) {
    try {
        tableId = m_shared->findTableId(groupId, name, false);
        return true;
    } catch (orv::db::db_error const& e) {
        bool const failing = orv::db::isTransient(e.resultCode());
        ORV_LOG(failing ? 2 : 6) << st_tag << "::findTableId: " << (failing ? "Unable to read" : "Unable to find")
                                 << " table id with groupId=" << groupId << " and tableName=" << escaped(name)
                                 << ". Error: " << e.what();
        if (failing) throw;
        return false;
    }
}

std::uint32_t DatabaseManager::getTableId(std::uint32_t groupId, std::string const& name) {
    return lookedUp(2, "::getTableId ", 0u, [&] { return m_shared->getTableId(groupId, name); });
}

bool DatabaseManager::findTableName(std::uint32_t groupId, std::uint32_t tableId, std::string& name) {
    std::string const text = "::findTableName: Unable to find table name with groupId=" + std::to_string(groupId) +
                             " and tableId=" + std::to_string(tableId) + ". Error: ";
    return lookedUp(2, text, false, [&] {
        name = m_shared->findTableName(groupId, tableId);
        return true;
    });
}

bool DatabaseManager::findTablesLike(std::uint32_t groupId, std::string const& pattern,
                                     SharedDatabase::TableList& out) {
    return lookedUp(2, "::findTablesLike error: ", false, [&] {
        m_shared->findTablesLike(groupId, pattern, out);
        return true;
    });
}

bool DatabaseManager::tableExists(std::uint32_t groupId, std::string const& name) {
    return lookedUp(2, "::tableExists error: ", false, [&] { return m_shared->tableExists(groupId, name); });
}

std::int64_t DatabaseManager::getTableSize(std::uint32_t groupId, std::uint32_t tableId) {
    return lookedUp(2, "::getTableSize: Error: ", std::int64_t(-1),
                    [&] { return std::int64_t(m_shared->getTableSize(groupId, tableId)); });
}

bool DatabaseManager::clearGroupTable(std::uint32_t groupId, std::uint32_t tableId) {
    std::string const text =
        "::clearGroupTable: Error clearing table records from TUQRecords with groupId=" + std::to_string(groupId) +
        " and tableId=" + std::to_string(tableId) + ". Error: ";
    return guarded(2, text, false, [&] {
        m_shared->clearGroupTable(groupId, tableId);
        return true;
    });
}

bool DatabaseManager::clearGroupTable(std::uint32_t groupId, std::string const& name) {
    std::uint32_t tableId = 0;
    try {
        tableId = m_shared->getTableId(groupId, name);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag
                   << "::clearGroupTable: Error retrieving tableId from TUQTableIndex with groupId=" << groupId
                   << " at tableName=" << escaped(name) << ". Error: " << e.what();
        return false;
    }
    if (tableId == utils::Const::InvalidTableId) return false;
    return clearGroupTable(groupId, tableId);
}

bool DatabaseManager::deleteGroupTable(std::uint32_t groupId, std::string const& name) {
    std::uint32_t tableId = utils::Const::InvalidTableId;
    try {
        orv::db::Transaction transaction(*m_database);
        try {
            tableId = m_shared->getTableId(groupId, name);
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << st_tag
                       << "::deleteGroupTable: Error retrieving tableId from TUQTableIndex with groupId=" << groupId
                       << " at tableName=" << escaped(name) << ". Error: " << e.what();
            return false;
        }
        if (tableId == utils::Const::InvalidTableId) return false;
        m_shared->clearGroupTable(groupId, tableId);
        m_shared->deleteGroupTable(groupId, tableId);
        transaction.commit();
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::deleteGroupTable: Error deleting table from TUQTableIndex with groupId=" << groupId
                   << " and tableId=" << tableId << ". Error: " << e.what();
        return false;
    }
}

}  // namespace tuq::database
