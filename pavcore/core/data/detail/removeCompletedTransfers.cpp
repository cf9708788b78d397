#include "pavcore/core/data/detail/removeCompletedTransfers.h"

#include "pavcore/core/data/FileTransfer.h"
#include "pavcore/core/data/RemovedId.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <boost/filesystem/path.hpp>

#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace pav::data::detail {

namespace {

// Unlinks each file; a missing one is no error.
void unlinkFiles(std::vector<std::string> const& paths, CompletedRemoval::Texts const& texts) {
    for (std::string const& path : paths) {
        ORV_LOG(6) << texts.tag << texts.deleting << quotedPath(path) << " if it exists";
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            int const error = errno;
            ORV_LOG(2) << texts.tag << texts.unlinkFailing << quotedPath(path)
                       << "; will try on next restart: " << std::strerror(error);
        }
    }
}

void deleteFileTransferRows(db::MasterDb& database, std::set<std::int64_t> const& ids) {
    for (std::int64_t id : ids) {
        orv::db::CachedStatement statement(database.m_database, "delete from FileTransfers where FileTransferId = @id");
        orv::db::Executor executor(statement);
        executor.bindInt64("@id", id).run();
    }
}

}  // namespace

bool removeCompletedTransfers(db::MasterDb& database, CompletedRemoval const& removal,
                              std::vector<RemovedId>& removedIds, std::vector<RemovedUri>& removedUsers,
                              std::string const& directory, boost::optional<std::int64_t> const& id,
                              boost::optional<orv::pin::Pin> const& pin,
                              boost::optional<std::int64_t> const& conversationId) {
    CompletedTransfers found;
    std::vector<std::int64_t> removedUserIds;
    bool const ownTransaction = database.m_database.isAutocommit();
    try {
        orv::db::OwnTransaction transaction(database.m_database);
        {
            orv::db::CachedStatement statement(database.m_database, removal.select);
            orv::db::Executor executor(statement);
            orv::db::bindOptional(executor, "@id", id);
            if (pin)
                orv::db::bindPin(executor, "@pin", *pin);
            else
                executor.bindNull("@pin");
            orv::db::bindOptional(executor, "@convId", conversationId);
            while (executor.nextRow()) removal.read(executor, found);
        }
        if (removal.deleteRecords) removal.deleteRecords(database, found.records);
        deleteFileTransferRows(database, found.fileTransfers);
        for (std::int64_t userId : found.users)
            if (User::removeIfUnreferenced(database, userId)) removedUserIds.push_back(userId);
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << removal.texts.tag << removal.texts.failing << e.what();
        return false;
    }
    std::vector<std::string> paths;
    for (std::int64_t transfer : found.fileTransfers)
        paths.push_back((boost::filesystem::path(directory) / std::to_string(transfer)).string());
    if (ownTransaction)
        unlinkFiles(paths, removal.texts);
    else if (!paths.empty())
        ORV_LOG(5) << removal.texts.tag << ": Leaving " << paths.size() << removal.texts.leaving
                   << " to the next start; caller's transaction not yet committed";
    for (std::int64_t record : found.records) removedIds.emplace_back(record, false);
    for (std::int64_t userId : removedUserIds) removedUsers.emplace_back(User::uriKey, Uri(Uri::Type::User, userId));
    return true;
}

}  // namespace pav::data::detail
