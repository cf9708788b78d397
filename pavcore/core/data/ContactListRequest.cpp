#include "pavcore/core/data/ContactListRequest.h"

#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/Print.h"

#include <ostream>
#include <sstream>

namespace pav::data {

namespace {

char const className[] = "pav::data::ContactListRequest";

std::string const baseQuery =
    "select Id, ContactId, Type, Pin, ServerPin, RegistrationId, OldRegistrationId, CategoryId, RequestId, "
    "Version, InviteMethod from ContactListRequests ";

struct TypeName {
    ContactListRequest::Type::type type;
    char const* name;
};
TypeName const typeNames[] = {
    {ContactListRequest::Type::Add, "Add"},
    {ContactListRequest::Type::Update, "Update"},
    {ContactListRequest::Type::Move, "Move"},
    {ContactListRequest::Type::Remove, "Remove"},
    {ContactListRequest::Type::RemoveOnce, "RemoveOnce"},
    {ContactListRequest::Type::Restore, "Restore"},
    {ContactListRequest::Type::Version, "Version"},
    {ContactListRequest::Type::TransactionLog, "TransactionLog"},
};

orv::db::Database& connection(db::MasterDb& database) { return database.m_database; }

// Runs a statement that returns no rows; the number of rows it changed.
template <typename Bind>
std::int64_t change(db::MasterDb& database, std::string const& sql, Bind bind) {
    orv::db::CachedStatement statement(connection(database), sql);
    orv::db::Executor executor(statement);
    bind(executor);
    executor.run();
    return executor.changes();
}

}  // namespace

void ContactListRequest::prv_insert(db::MasterDb& database, std::int64_t contactId, Type::type type,
                                    boost::optional<std::int64_t> const& oldRegistrationId) {
    bool const keepContact = type == Type::Add || type == Type::Update || type == Type::Move;
    std::int64_t const rows =
        change(database,
               "insert into ContactListRequests (ContactId, Type, Pin, ServerPin, RegistrationId, OldRegistrationId, "
               "CategoryId)\n"
               "select case when @keepContact then C.ContactId else null end, @type,\n"
               "  (select min(UP.Pin) from UserPins UP where UP.UserId = U.UserId), C.ServerPin, U.RegIdIdent,\n"
               "  @oldRegistrationId, C.CategoryId\n"
               "from Contacts C join Users U on C.UserId = U.UserId where C.ContactId = @contactId;",
               [&](orv::db::Executor& executor) {
                   executor.bindBool("@keepContact", keepContact);
                   executor.bindInt64("@type", type);
                   orv::db::bindOptional(executor, "@oldRegistrationId", oldRegistrationId);
                   executor.bindInt64("@contactId", contactId);
               });
    if (rows != 1) {
        throw orv::db::db_error("Error inserting into ContactListRequests; reason: rows affected=" +
                                std::to_string(rows));
    }
}

void ContactListRequest::addAdd(db::MasterDb& database, std::int64_t contactId) {
    orv::db::requireTransaction(connection(database), "ContactListRequest::addAdd must be called within a transaction");
    prv_insert(database, contactId, Type::Add, boost::none);
}

void ContactListRequest::addMove(db::MasterDb& database, std::int64_t contactId) {
    orv::db::requireTransaction(connection(database),
                                "ContactListRequest::addMove must be called within a transaction");
    prv_insert(database, contactId, Type::Move, boost::none);
}

void ContactListRequest::addUpdate(db::MasterDb& database, std::int64_t contactId,
                                   boost::optional<std::int64_t> const& oldRegistrationId) {
    orv::db::requireTransaction(connection(database),
                                "ContactListRequest::addUpdate must be called within a transaction");
    boost::optional<std::int64_t> existing;
    boost::optional<std::int64_t> existingOld;
    {
        orv::db::CachedStatement select(connection(database),
                                        "select Id, OldRegistrationId from ContactListRequests "
                                        "where ContactId = @contactId and Type = @type order by Id limit 1;");
        orv::db::Executor executor(select);
        executor.bindInt64("@contactId", contactId).bindInt64("@type", Type::Update);
        if (executor.nextRow()) {
            existing = executor.getInt64();
            existingOld = executor.getOptionalInt64();
        }
    }
    if (!existing) {
        prv_insert(database, contactId, Type::Update, oldRegistrationId);
        return;
    }
    // The oldest previous registration id wins: the server still knows the contact by it.
    if (oldRegistrationId && !existingOld) {
        change(database, "update ContactListRequests set OldRegistrationId = @old where Id = @id;",
               [&](orv::db::Executor& executor) {
                   executor.bindInt64("@old", *oldRegistrationId).bindInt64("@id", *existing);
               });
    }
}

void ContactListRequest::addRemove(db::MasterDb& database, std::int64_t contactId) {
    orv::db::requireTransaction(connection(database),
                                "ContactListRequest::addRemove must be called within a transaction");
    bool unsentAdd = false;
    bool sentAdd = false;
    {
        orv::db::CachedStatement select(connection(database),
                                        "select RequestId is null from ContactListRequests "
                                        "where ContactId = @contactId and Type = @type;");
        orv::db::Executor executor(select);
        executor.bindInt64("@contactId", contactId).bindInt64("@type", Type::Add);
        while (executor.nextRow()) (executor.getBool() ? unsentAdd : sentAdd) = true;
    }
    if (unsentAdd && !sentAdd) {
        ORV_LOG(6) << className << ": Not inserting Remove because there is a pending Add";
        return;
    }
    if (sentAdd) {
        // The Add with the server must outlive the contact row, so the Remove waits behind it.
        change(database,
               "update ContactListRequests set ContactId = null "
               "where ContactId = @contactId and Type = @type and RequestId is not null;",
               [&](orv::db::Executor& executor) {
                   executor.bindInt64("@contactId", contactId).bindInt64("@type", Type::Add);
               });
    }
    prv_insert(database, contactId, Type::Remove, boost::none);
}

void ContactListRequest::addRemoveOnce(db::MasterDb& database, std::string const& serverPin,
                                       boost::optional<std::int64_t> const& registrationId, std::int32_t categoryId) {
    change(database,
           "insert into ContactListRequests (Type, ServerPin, RegistrationId, CategoryId) "
           "values (@type, @serverPin, @registrationId, @categoryId);",
           [&](orv::db::Executor& executor) {
               executor.bindInt64("@type", Type::RemoveOnce);
               executor.bindString("@serverPin", serverPin);
               orv::db::bindOptional(executor, "@registrationId", registrationId);
               executor.bindInt("@categoryId", categoryId);
           });
}

void ContactListRequest::addForCategory(db::MasterDb& database, std::int64_t categoryId, Type::type type) {
    if (type != Type::Add && type != Type::Update && type != Type::Remove) return;
    auto const dropUnsent = [&](Type::type dropped) {
        return change(database,
                      "delete from ContactListRequests where CategoryId = @categoryId and Type = @type "
                      "and RequestId is null and ContactId is null;",
                      [&](orv::db::Executor& executor) {
                          executor.bindInt64("@categoryId", categoryId).bindInt64("@type", dropped);
                      });
    };
    dropUnsent(Type::Update);
    // The server never learned of a category whose Add is still unsent.
    if (type == Type::Remove && dropUnsent(Type::Add) > 0) return;
    change(
        database, "insert into ContactListRequests (Type, CategoryId) values (@type, @categoryId);",
        [&](orv::db::Executor& executor) { executor.bindInt64("@type", type).bindInt64("@categoryId", categoryId); });
}

bool ContactListRequest::prv_addSpecial(db::MasterDb& database, Type::type type,
                                        boost::optional<std::int32_t> const& version) {
    try {
        orv::db::OwnTransaction transaction(connection(database));
        change(database, "update ContactListRequests set RequestId = null;", [](orv::db::Executor&) {});
        change(database, "delete from ContactListRequests where Type in (5, 6, 7);", [](orv::db::Executor&) {});
        change(database,
               "insert into ContactListRequests (Id, Type, Version) values ("
               "(select case when count(*) = 0 then null else min(Id) - 1 end from ContactListRequests), "
               "@type, @version);",
               [&](orv::db::Executor& executor) {
                   executor.bindInt64("@type", type);
                   orv::db::bindOptional(executor, "@version", version);
               });
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error inserting ContactListRequest " << type << ": " << e.what();
        return false;
    }
    return true;
}

bool ContactListRequest::addRestore(db::MasterDb& database) {
    return prv_addSpecial(database, Type::Restore, boost::none);
}
bool ContactListRequest::addVersion(db::MasterDb& database) {
    return prv_addSpecial(database, Type::Version, boost::none);
}
bool ContactListRequest::addTransactionLog(db::MasterDb& database, std::int32_t version) {
    return prv_addSpecial(database, Type::TransactionLog, version);
}

boost::optional<ContactListRequest> ContactListRequest::prv_loadHead(db::MasterDb& database, bool inFlight) {
    orv::db::CachedStatement select(
        connection(database), baseQuery + "where Id = (select min(Id) from ContactListRequests) and RequestId is " +
                                  (inFlight ? "not null;" : "null;"));
    orv::db::Executor executor(select);
    if (!executor.nextRow()) return boost::none;
    ContactListRequest request;
    request.id = executor.getInt64();
    request.contactId = executor.getOptionalInt64();
    request.type = static_cast<Type::type>(executor.getInt64());
    request.pin = executor.getOptionalPin();
    request.serverPin = executor.getOptionalString();
    request.registrationId = executor.getOptionalInt64();
    request.oldRegistrationId = executor.getOptionalInt64();
    request.categoryId = executor.getOptionalInt64();
    request.requestId = executor.getOptionalInt();
    request.version = executor.getOptionalInt();
    if (auto method = executor.getOptionalInt64())
        request.inviteMethod = static_cast<orv::orv_im::InviteMethod::type>(*method);
    return request;
}

boost::optional<ContactListRequest> ContactListRequest::loadFirst(db::MasterDb& database) {
    return prv_loadHead(database, true);
}
boost::optional<ContactListRequest> ContactListRequest::loadFirstUnsent(db::MasterDb& database) {
    return prv_loadHead(database, false);
}

bool ContactListRequest::sendNext(db::MasterDb& database, Sender& sender) {
    if (loadFirst(database)) return false;
    boost::optional<ContactListRequest> head = loadFirstUnsent(database);
    if (!head) return false;
    boost::optional<std::int32_t> requestId = sender.send(*head);
    return requestId && setRequestId(database, head->id, *requestId);
}

bool ContactListRequest::isEmpty(db::MasterDb& database) {
    try {
        orv::db::CachedStatement select(connection(database), "select 1 from ContactListRequests limit 1;");
        orv::db::Executor executor(select);
        if (executor.nextRow()) return false;
        executor.requireDone();
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error checking for ContactListRequests: " << e.what();
        return false;
    }
}

bool ContactListRequest::removeAll(db::MasterDb& database) {
    try {
        change(database, "delete from ContactListRequests;", [](orv::db::Executor&) {});
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error removing all ContactListRequests: " << e.what();
        return false;
    }
    return true;
}

bool ContactListRequest::remove(db::MasterDb& database, std::int64_t id) {
    try {
        change(database, "delete from ContactListRequests where Id = @id;",
               [&](orv::db::Executor& executor) { executor.bindInt64("@id", id); });
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error removing ContactListRequest with id=" << id << ": " << e.what();
        return false;
    }
    return true;
}

bool ContactListRequest::removeForContact(db::MasterDb& database, std::int64_t contactId, orv::pin::Pin const& pin) {
    try {
        change(database, "delete from ContactListRequests where ContactId = @contactId or Pin = @pin;",
               [&](orv::db::Executor& executor) {
                   executor.bindInt64("@contactId", contactId);
                   orv::db::bindPin(executor, "@pin", pin);
               });
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error removing all ContactListRequests for contact, contactId=" << contactId
                   << " pin=" << pin << ": " << e.what();
        return false;
    }
    return true;
}

bool ContactListRequest::setRequestId(db::MasterDb& database, std::int64_t id, std::int32_t requestId) {
    try {
        std::int64_t const rows = change(
            database, "update ContactListRequests set RequestId = @requestId where Id = @id;",
            [&](orv::db::Executor& executor) { executor.bindInt("@requestId", requestId).bindInt64("@id", id); });
        if (rows != 1) {
            ORV_LOG(2) << className << ": Error recording requestId for ContactListRequest, id=" << id;
            return false;
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error recording requestId for ContactListRequest, id=" << id << ": " << e.what();
        return false;
    }
    return true;
}

bool ContactListRequest::clearRequestId(db::MasterDb& database, std::int32_t requestId) {
    try {
        change(database, "update ContactListRequests set RequestId = null where RequestId = @requestId;",
               [&](orv::db::Executor& executor) { executor.bindInt("@requestId", requestId); });
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error clearing requestId for ContactListRequest with requestId=" << requestId
                   << ": " << e.what();
        return false;
    }
    return true;
}

bool ContactListRequest::removeByRequestId(db::MasterDb& database, std::int32_t requestId) {
    try {
        std::int64_t const rows =
            change(database, "delete from ContactListRequests where RequestId = @requestId;",
                   [&](orv::db::Executor& executor) { executor.bindInt("@requestId", requestId); });
        if (rows != 1) {
            ORV_LOG(2) << className << ": Error removing ContactListRequest with requestId=" << requestId;
            return false;
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error removing ContactListRequest with requestId=" << requestId << ": "
                   << e.what();
        return false;
    }
    return true;
}

void ContactListRequest::setInviteMethod(db::MasterDb& database, std::int64_t contactId,
                                         orv::orv_im::InviteMethod::type inviteMethod) {
    try {
        // The method's name labels the bound value in the statement's debug record.
        std::string label = "int32";
        if (orv::log::detail::enabled(7)) {
            std::ostringstream name;
            name << inviteMethod;
            label = name.str();
        }
        change(database, "update ContactListRequests set InviteMethod = @inviteMethod where ContactId = @id;",
               [&](orv::db::Executor& executor) {
                   executor.bindInt("@inviteMethod", inviteMethod, label.c_str()).bindInt64("@id", contactId);
               });
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error updating InviteMethod to ContactListRequests for contact, id=" << contactId
                   << ": " << e.what();
    }
}

std::ostream& operator<<(std::ostream& out, ContactListRequest::Type::type type) {
    for (auto const& entry : typeNames) {
        if (entry.type == type) return out << entry.name;
    }
    return orv::string::printEnumCode(out, type);
}

std::ostream& operator<<(std::ostream& out, ContactListRequest const& request) {
    return out << className << "[type=" << request.type << "]";
}

}  // namespace pav::data
