#include "pavcore/core/data/Status.h"

#include "pavcore/core/data/detail/text.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>

namespace pav::data {

std::string const Status::listType = "status";

namespace {

char const className[] = "pav::data::Status";
std::string const baseQuery = "select   StatusId,   Status,   IsBusy,   ReadOnly from   Statuses";

Status readRow(orv::db::Executor& row) {
    std::int64_t const id = row.getInt64();
    std::string text = row.getString();
    bool const isBusy = row.getBool();
    bool const readOnly = row.getBool();
    return Status(id, text, isBusy, readOnly);
}

Status insert(db::MasterDb& database, std::string const& text, bool isBusy, bool setByApp) {
    orv::db::CachedStatement statement(database.m_database,
                                       "insert into Statuses   (Status, IsBusy, ReadOnly, SetByApp, IsDefault) "
                                       "values(@status, @isBusy, @readOnly, @setByApp, 0);");
    orv::db::Executor executor(statement);
    executor.bindString("@status", text).bindBool("@isBusy", isBusy).bindBool("@readOnly", false);
    executor.bindBool("@setByApp", setByApp).run();
    return Status(database.m_database.lastInsertRowId(), text, isBusy, false);
}

}  // namespace

Status::Status(std::int64_t id, std::string const& status, bool isBusy, bool readOnly)
    : id(id), status(status), isBusy(isBusy), readOnly(readOnly) {}

Status::Status(db::MasterDb& database, std::int64_t statusId) {
    orv::db::CachedStatement select(database.m_database, baseQuery + " where StatusId = @id;");
    orv::db::Executor executor(select);
    executor.bindInt64("@id", statusId);
    if (!executor.nextRow()) throw not_found("No Status found with StatusId=" + std::to_string(statusId));
    *this = readRow(executor);
}

Status::Status(ListContext const& context, orv::json::parser::Object const& request)
    : Status(insert(context.database, detail::cut(request.get("status").asString(), maxStatusCharacters),
                    request.get("showBusy").asScalar().asBool(), false)) {}

Status Status::loadDefault(db::MasterDb& database) {
    orv::db::CachedStatement select(database.m_database, baseQuery + " where IsDefault = 1;");
    orv::db::Executor executor(select);
    if (!executor.nextRow()) throw not_found("No Status found with IsDefault=1");
    return readRow(executor);
}

Status Status::loadBuiltIn(db::MasterDb& database, bool isBusy) {
    orv::db::CachedStatement select(
        database.m_database,
        baseQuery + " where ReadOnly = 1 and IsBusy = @isBusy and SetByApp = 0 and Status = @status;");
    orv::db::Executor executor(select);
    executor.bindBool("@isBusy", isBusy).bindString("@status", isBusy ? "Busy" : "Available");
    return readRow(executor.requireRow());
}

Status Status::setApplicationStatus(db::MasterDb& database, std::string const& text, bool isBusy, bool& inserted,
                                    bool& updated) {
    std::string const cut = detail::cut(text, maxStatusCharacters);
    inserted = false;
    boost::optional<Status> stored;
    {
        orv::db::CachedStatement select(database.m_database, baseQuery + " where ReadOnly = 0 and SetByApp = 1;");
        orv::db::Executor executor(select);
        if (executor.nextRow()) stored = readRow(executor);
    }
    if (!stored) {
        inserted = true;
        return insert(database, cut, isBusy, true);
    }
    if (stored->status != cut || stored->isBusy != isBusy) {
        update(database, stored->id, cut, isBusy);
        stored->status = cut;
        stored->isBusy = isBusy;
        updated = true;
    }
    return *stored;
}

std::int64_t Status::idFromJson(orv::json::parser::Object const& request) {
    return request.get("id").asScalar().asInt64();
}

bool Status::loadAll(ListContext const& context, std::vector<std::unique_ptr<Status>>& statuses) {
    db::MasterDb& database = context.database;
    statuses.clear();
    try {
        orv::db::CachedStatement select(database.m_database, baseQuery + ";");
        orv::db::Executor executor(select);
        while (executor.nextRow()) statuses.emplace_back(new Status(readRow(executor)));
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error retrieving Statuses: " << e.what();
        return false;
    }
    return true;
}

void Status::update(db::MasterDb& database, std::int64_t id, boost::optional<std::string> const& status,
                    boost::optional<bool> const& isBusy) {
    orv::db::CachedStatement statement(database.m_database,
                                       "update Statuses    set Status = coalesce(@status, Status),        IsBusy = "
                                       "coalesce(@isBusy, IsBusy)  where StatusId = @statusId   and ReadOnly = 0;");
    orv::db::Executor executor(statement);
    orv::db::bindOptional(executor, "@status", status);
    orv::db::bindOptional(executor, "@isBusy", isBusy);
    executor.bindInt64("@statusId", id).run();
    std::int64_t const rows = executor.changes();
    if (rows != 1) {
        throw orv::db::db_error("Error updating Status with StatusId=" + std::to_string(id) +
                                "; Expecting 1 row to be updated, got " + std::to_string(rows));
    }
}

bool Status::update(db::MasterDb& database, orv::json::parser::Object const& request) {
    std::int64_t const id = idFromJson(request);
    boost::optional<std::string> status;
    boost::optional<bool> isBusy;
    auto text = request.find("status");
    if (text != request.end()) status = detail::cut(text->value->asString(), maxStatusCharacters);
    auto busy = request.find("showBusy");
    if (busy != request.end()) isBusy = busy->value->asScalar().asBool();
    try {
        update(database, id, status, isBusy);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error updating Status with StatusId=" << id << ": " << e.what();
        return false;
    }
    return true;
}

bool Status::remove(db::MasterDb& database, orv::json::parser::Object const& request) {
    std::int64_t const id = idFromJson(request);
    try {
        orv::db::CachedStatement statement(database.m_database,
                                           "delete from   Statuses where   StatusId = @id   and ReadOnly = 0;");
        orv::db::Executor executor(statement);
        executor.bindInt64("@id", id).run();
        if (executor.changes() > 0) return true;
        orv::db::CachedStatement select(database.m_database, baseQuery + " where StatusId = @id;");
        orv::db::Executor exists(select);
        exists.bindInt64("@id", id);
        // A remaining row is a read-only one.
        return !exists.nextRow();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error deleting Status with Id[" << id << "]: " << e.what();
        return false;
    }
}

void Status::writeJson(orv::json::Object& element) const {
    element.add("id", id);
    element.addString("status", status);
    element.addBool("showBusy", isBusy);
    element.addBool("readOnly", readOnly);
}

std::ostream& operator<<(std::ostream& out, Status const& status) {
    return out << className << "[Id=" << status.id << ", Status=" << status.status
               << ", IsBusy=" << (status.isBusy ? "true" : "false")
               << ", IsReadOnly=" << (status.readOnly ? "true" : "false") << "]";
}

}  // namespace pav::data
