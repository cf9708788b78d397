#include "pavcore/core/data/RecentUpdate.h"

#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/Print.h"

#include <ostream>

namespace pav::data {

std::string const RecentUpdate::listType = "recentUpdate";
std::string const& RecentUpdate::ReadRecentUpdate::listType = RecentUpdate::listType;

namespace {

char const className[] = "pav::data::RecentUpdate";
char const* const typeNames[] = {"NewContact", "DisplayName", "PersonalMessage", "NowPlayingMessage", "Avatar"};
std::int64_t const localUserId = 0;
std::string const baseQuery =
    "select   R.RecentUpdateId,   R.ContactId,   R.Type,   R.OldData,   R.NewData,   A.Pcid,   R.IsRead,"
    "   R.Timestamp from   RecentUpdates R   left join Apps A     on R.AppId = A.AppId";

char const* nameOf(std::int64_t type) { return type >= 0 && type < 5 ? typeNames[type] : nullptr; }

}  // namespace

RecentUpdate::RecentUpdate(db::MasterDb& database) : database(database) {}

void RecentUpdate::prv_setUserUri() {
    std::int64_t userId = localUserId;
    if (contactId) {
        orv::db::CachedStatement statement(database.m_database,
                                           "select C.UserId from Contacts C where C.ContactId = @id;");
        orv::db::Executor executor(statement);
        executor.bindInt64("@id", *contactId);
        userId = executor.requireRow().getInt64();
    }
    userUri = Uri(Uri::Type::User, static_cast<long long>(userId));
}

void RecentUpdate::prv_readRow(orv::db::Executor& row) {
    id = row.getInt64();
    contactId = row.getOptionalInt64();
    type = static_cast<Type::type>(row.getInt64());
    oldData = row.getOptionalString();
    newData = row.getOptionalString();
    pcid = row.getOptionalInt64();
    read = row.getBool();
    timestamp = row.getUInt();
    prv_setUserUri();
}

RecentUpdate RecentUpdate::create(db::MasterDb& database, boost::optional<std::int64_t> const& contactId,
                                  Type::type type, boost::optional<std::string> const& oldData,
                                  boost::optional<std::string> const& newData,
                                  boost::optional<std::int64_t> const& pcid, std::uint32_t timestamp) {
    RecentUpdate update(database);
    update.contactId = contactId;
    update.type = type;
    update.oldData = oldData;
    update.newData = newData;
    update.pcid = pcid;
    update.timestamp = timestamp;
    orv::db::OwnTransaction transaction(database.m_database);
    update.prv_setUserUri();
    boost::optional<std::int64_t> appId;
    if (pcid) {
        orv::db::CachedStatement statement(database.m_database, "select AppId from Apps where Pcid = @pcid;");
        orv::db::Executor executor(statement);
        executor.bindInt64("@pcid", *pcid);
        if (!executor.nextRow()) throw not_found("Can't load App for pcid=" + std::to_string(*pcid));
        appId = executor.getInt64();
    }
    {
        orv::db::CachedStatement statement(
            database.m_database,
            "insert into RecentUpdates (ContactId, Type, OldData, NewData, AppId, IsRead, "
            "Timestamp) values (@contactId, @type, @oldData, @newData, @appId, 0, @timestamp);");
        orv::db::Executor executor(statement);
        orv::db::bindOptional(executor, "@contactId", contactId);
        executor.bindInt64("@type", type);
        orv::db::bindOptional(executor, "@oldData", oldData);
        orv::db::bindOptional(executor, "@newData", newData);
        orv::db::bindOptional(executor, "@appId", appId);
        executor.bindUInt("@timestamp", timestamp).run();
        update.id = database.m_database.lastInsertRowId();
    }
    try {
        orv::db::CachedStatement statement(
            database.m_database,
            "delete from RecentUpdates where RecentUpdateId not in (select RecentUpdateId "
            "from RecentUpdates order by RecentUpdateId desc limit @max);");
        orv::db::Executor executor(statement);
        executor.bindInt("@max", maxEntries).run();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << className << ": Error removing RecentUpdates older than the top 100: " << e.what();
    }
    transaction.commit();
    return update;
}

bool RecentUpdate::loadAll(ListContext const& context, List& updates, boost::optional<std::int64_t> const& contactId) {
    db::MasterDb& database = context.database;
    updates.clear();
    try {
        orv::db::CachedStatement statement(
            database.m_database,
            baseQuery + (contactId ? " where R.ContactId = @contactId" : "") + " order by R.RecentUpdateId asc;");
        orv::db::Executor executor(statement);
        if (contactId) executor.bindInt64("@contactId", *contactId);
        while (executor.nextRow()) {
            std::unique_ptr<RecentUpdate> update(new RecentUpdate(database));
            update->prv_readRow(executor);
            updates.push_back(std::move(update));
        }
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error retrieving RecentUpdates: " << e.what();
        return false;
    }
    return true;
}

bool RecentUpdate::markRead(db::MasterDb& database, std::int64_t upToId, std::vector<std::int64_t>& ids) {
    ids.clear();
    try {
        orv::db::OwnTransaction transaction(database.m_database);
        {
            orv::db::CachedStatement statement(
                database.m_database,
                "select RecentUpdateId from RecentUpdates where RecentUpdateId <= @id and "
                "IsRead = 0 order by RecentUpdateId;");
            orv::db::Executor executor(statement);
            executor.bindInt64("@id", upToId);
            while (executor.nextRow()) ids.push_back(executor.getInt64());
        }
        orv::db::CachedStatement statement(
            database.m_database, "update RecentUpdates set IsRead = 1 where RecentUpdateId <= @id and IsRead = 0;");
        orv::db::Executor executor(statement);
        executor.bindInt64("@id", upToId).run();
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error marking RecentUpdates as read with Id <= " << upToId << ": " << e.what();
        ids.clear();
        return false;
    }
    return true;
}

bool RecentUpdate::removeUpTo(db::MasterDb& database, std::int64_t upToId) {
    try {
        orv::db::CachedStatement statement(database.m_database,
                                           "delete from RecentUpdates where RecentUpdateId <= @id;");
        orv::db::Executor executor(statement);
        executor.bindInt64("@id", upToId).run();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error removing RecentUpdates with Id <= " << upToId << ": " << e.what();
        return false;
    }
    return true;
}

std::int64_t RecentUpdate::newUpdateCount(db::MasterDb& database) {
    orv::db::CachedStatement statement(database.m_database, "select NewUpdateCount from ProfileEventFlags;");
    orv::db::Executor executor(statement);
    return executor.requireRow().getInt64();
}

void RecentUpdate::writeJson(orv::json::Object& element) const {
    element.addString("id", std::to_string(id));
    element.addString("userUri", userUri.text());
    if (char const* name = nameOf(type))
        element.addString("type", name);
    else
        element.addNull("type");
    element.addBool("read", read);
    element.addString("timestamp", std::to_string(timestamp));
    if (oldData) element.addString("oldData", *oldData);
    if (newData) element.addString("newData", *newData);
    if (pcid) element.addString("tpaUri", Uri(Uri::Type::Application, static_cast<long long>(*pcid)).text());
}

std::ostream& operator<<(std::ostream& out, RecentUpdate const& update) {
    out << className << "[id=" << update.id << ", contactId=";
    if (update.contactId)
        out << *update.contactId;
    else
        out << "<null>";
    out << ", userUri=" << update.userUri.text() << ", type=" << update.type << ", pcid=";
    if (update.pcid)
        out << *update.pcid;
    else
        out << "<null>";
    return out << ", read=" << (update.read ? "true" : "false") << "]";
}

std::ostream& operator<<(std::ostream& out, RecentUpdate::Type::type type) {
    if (char const* name = nameOf(type)) return out << name;
    return orv::string::printEnumCode(out, type);
}

}  // namespace pav::data
