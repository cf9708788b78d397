#include "pavcore/core/data/detail/channelOwnerUser.h"

#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/Executor.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

namespace pav::data::detail {

// Until the users record lands: find or create by the channel identity alone, which is what
// an exact, creating match on a channel identity does.
std::int64_t channelOwnerUser(db::MasterDb& database, std::int64_t channelId, std::unique_ptr<User>*) {
    {
        orv::db::Statement select(database.m_database, "select UserId from Users where ChannelIdIdent = @channelId");
        orv::db::Executor executor(select);
        executor.bindInt64("@channelId", channelId);
        if (executor.nextRow()) {
            return executor.getInt64();
        }
    }
    orv::db::Statement insert(database.m_database,
                              "insert into Users (ChannelIdIdent, ClientVersion, DisplayName, Nickname, EmailAddress, Jid,"
                              " IsIgnored) select @channelId, 0, coalesce(DisplayName, ''), '', '', '', 0"
                              " from Channels where ChannelId = @channelId");
    orv::db::Executor executor(insert);
    executor.bindInt64("@channelId", channelId);
    executor.run();
    if (executor.changes() != 1) {
        throw orv::db::db_error("No Channel with id=" + std::to_string(channelId));
    }
    return database.m_database.lastInsertRowId();
}

bool removeChannelOwnerUser(db::MasterDb& database, std::int64_t userId) {
    if (userId == 0) {
        return false;
    }
    {
        orv::db::Executor executor(database.m_userIsReferenced);
        executor.bindInt64("@id", userId);
        if (executor.nextRow()) {
            return false;
        }
    }
    orv::db::Statement remove(database.m_database, "delete from Users where UserId = @id");
    orv::db::Executor executor(remove);
    executor.bindInt64("@id", userId);
    executor.run();
    if (executor.changes() == 0) {
        return false;
    }
    ORV_LOG(5) << "pav::data::User: Removed user id=" << userId << " because it was no longer referenced";
    return true;
}

}  // namespace pav::data::detail
