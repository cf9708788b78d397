#include "pavcore/core/data/AppBox.h"

#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/ProfileApp.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>

namespace pav::data {

std::string const AppBox::listType = "profileBox";
std::string const AppBox::Update::listType = "profileBox";

namespace {

char const className[] = "pav::data::AppBox";

std::string const selectColumns = "select  P.AppBoxVersion,   P.AppId,   P.Read,   A.Pcid, ";
std::string const joinApps = "  join Apps A     on (P.AppId = A.AppId) ";
std::string const localForm = selectColumns + "  P.ProfileAppId  from  ProfileApps P " + joinApps;
std::string const contactForm = selectColumns +
                                "  P.ContactAppId  from  ContactApps P   join Contacts C     on (P.ContactId = "
                                "C.ContactId) " +
                                joinApps;
std::string const contactWithUserForm = selectColumns +
                                        "  P.ContactAppId,   C.UserId from  ContactApps P   join Contacts C     on "
                                        "(P.ContactId = C.ContactId) " +
                                        joinApps;
// Built on first use: the condition is a static of another unit.
std::string const& localShownRegistered() {
    static std::string const st_sql =
        localForm + ProfileApp::registeredCondition + "  and P.AppBoxVersion is not null ";
    return st_sql;
}

std::string printVersion(boost::optional<std::uint64_t> const& version) {
    return version ? std::to_string(*version) : std::string("none");
}

std::string json(orv::json::parser::Object const& object) {
    std::string text;
    object.write(text);
    return text;
}

}  // namespace

AppBox::AppBox(db::MasterDb& database, orv::db::Executor& row, boost::optional<std::int64_t> const& knownUser, Row)
    : database(&database) {
    version = row.getOptionalUInt64();
    appId = row.getInt64();
    read = row.getBool();
    pcid = row.getInt64();
    boxId = row.getInt64();
    userId = knownUser ? *knownUser : row.getInt64();
    uri = Uri(userId == Profile::userId ? Uri::Type::ProfileAppBox : Uri::Type::ContactAppBox, boxId);
}

AppBox::AppBox(db::MasterDb& database, Uri const& boxUri) : database(&database) {
    prv_loadByUri(boxUri, "Not found AppBox for boxId=" + boxUri.text());
}

void AppBox::prv_loadByUri(Uri const& boxUri, std::string const& notFound) {
    bool const local = boxUri.type() == Uri::Type::ProfileAppBox;
    if (!local && boxUri.type() != Uri::Type::ContactAppBox)
        throw invalid_uri(boxUri.text(), "Invalid URI type for boxId=" + boxUri.text());
    std::int64_t const id = boxUri.intValue();
    orv::db::CachedStatement select(database->m_database,
                                    (local ? localForm : contactWithUserForm) + "where   P.AppBoxVersion is not null " +
                                        (local ? "and P.ProfileAppId = @id" : "and P.ContactAppId = @id"));
    orv::db::Executor executor(select);
    executor.bindInt64("@id", id);
    if (!executor.nextRow()) throw not_found(notFound);
    *this = AppBox(*database, executor, local ? boost::make_optional(Profile::userId) : boost::none, Row());
}

AppBox::AppBox(ListContext const& context, orv::json::parser::Object const& object) : database(&context.database) {
    std::string const text = json(object);
    try {
        Uri const boxUri = Uri::parse(object.get("boxId").asString());
        if (boxUri.type() != Uri::Type::ProfileAppBox && boxUri.type() != Uri::Type::ContactAppBox)
            throw orv::json::parser::exception("invalid URI type for json=" + text);
        prv_loadByUri(boxUri, "object=" + text);
    } catch (invalid_uri const& e) {
        throw orv::json::parser::exception("Invalid object=" + text + e.what());
    }
}

AppBox::AppBox(db::MasterDb& database, std::int64_t pcid, Uri const& userUri) : database(&database) {
    if (userUri.type() != Uri::Type::User)
        throw invalid_uri(userUri.text(), "Invalid type=" + orv::db::print(userUri.type()));
    std::int64_t const user = userUri.intValue();
    bool const local = user == Profile::userId;
    orv::db::CachedStatement select(
        database.m_database,
        local ? localForm + "where   A.Pcid = @pcid " : contactForm + "where   A.Pcid = @pcid and  C.UserId = @userId");
    orv::db::Executor executor(select);
    executor.bindInt64("@pcid", pcid);
    if (!local) executor.bindInt64("@userId", user);
    if (!executor.nextRow()) throw not_found("pcid=" + std::to_string(pcid) + ", uri=" + userUri.text());
    *this = AppBox(database, executor, user, Row());
}

namespace {

// The local user's shown boxes of registered applications that the filter accepts.
void appendLocal(db::MasterDb& database, AppBox::Filter const& filter, AppBox::List& boxes,
                 std::function<AppBox*(orv::db::Executor&)> const& make) {
    orv::db::CachedStatement select(database.m_database, localShownRegistered());
    orv::db::Executor executor(select);
    executor.bindInt64("@now", database.m_clock.seconds());
    while (executor.nextRow()) {
        std::unique_ptr<AppBox> box(make(executor));
        if (filter(ProfileApp(database, box->pcid).dname)) boxes.push_back(std::move(box));
    }
    executor.requireDone();
}

}  // namespace

bool AppBox::loadAll(db::MasterDb& database, Filter const& filter, List& boxes, std::int64_t userId) {
    boxes.clear();
    try {
        if (userId == Profile::userId) {
            appendLocal(database, filter, boxes, [&database](orv::db::Executor& row) {
                return new AppBox(database, row, Profile::userId, Row());
            });
        } else {
            orv::db::CachedStatement select(
                database.m_database, contactForm + "where   P.AppBoxVersion is not null   and C.UserId = @userId");
            orv::db::Executor executor(select);
            executor.bindInt64("@userId", userId);
            while (executor.nextRow()) boxes.emplace_back(new AppBox(database, executor, userId, Row()));
            executor.requireDone();
        }
        ORV_LOG(7) << className << ": Loaded " << boxes.size() << " AppBoxes";
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::loadAll: Error retrieving AppBoxes for userId=" << userId << ": " << e.what();
        return false;
    }
    return true;
}

bool AppBox::loadAll(ListContext const& context, Filter const& filter, List& boxes) {
    db::MasterDb& database = context.database;
    boxes.clear();
    try {
        appendLocal(database, filter, boxes,
                    [&database](orv::db::Executor& row) { return new AppBox(database, row, Profile::userId, Row()); });
        orv::db::CachedStatement select(database.m_database,
                                        contactWithUserForm + " where P.AppBoxVersion is not null ");
        orv::db::Executor executor(select);
        while (executor.nextRow()) boxes.emplace_back(new AppBox(database, executor, boost::none, Row()));
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::loadAll: Error retrieving AppBoxes: " << e.what();
        return false;
    }
    return true;
}

bool AppBox::apply(Update const& update) {
    try {
        // Only the two box types name a row; anything else would select a table by accident.
        bool const local = update.uri.type() == Uri::Type::ProfileAppBox;
        if (!local && update.uri.type() != Uri::Type::ContactAppBox)
            throw invalid_uri(update.uri.text(), "Invalid URI type for boxId=" + update.uri.text());
        orv::db::CachedStatement statement(
            database->m_database,
            local ? "update   ProfileApps set   AppBoxVersion = coalesce(@appBoxVersion, AppBoxVersion),   Read = "
                    "coalesce(@isRead, Read) where   ProfileAppId = @id"
                  : "update   ContactApps set   AppBoxVersion = coalesce(@appBoxVersion,AppBoxVersion),   Read = "
                    "coalesce(@isRead, Read) where   ContactAppId = @id");
        orv::db::Executor executor(statement);
        if (update.version)
            executor.bindUInt64("@appBoxVersion", *update.version);
        else
            executor.bindNull("@appBoxVersion");
        orv::db::bindOptional(executor, "@isRead", update.read);
        executor.bindInt64("@id", update.uri.intValue()).run();
        std::int64_t const rows = executor.changes();
        if (rows != 1) {
            ORV_LOG(2) << className
                       << "::apply(): Failed to update the AppBox; expected to update only one row; updated " << rows
                       << " rows; "
                       << ", uri=" << update.uri;
            return false;
        }
    } catch (invalid_uri const& e) {
        ORV_LOG(2) << className << "::apply(): Error updating AppBox for uri=" << update.uri << ": " << e.what();
        return false;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::apply(): Error updating AppBox for uri=" << update.uri << ": " << e.what();
        return false;
    }
    if (update.read) read = *update.read;
    if (update.version) version = update.version;
    return true;
}

bool AppBox::setVersion(db::MasterDb& database, std::int64_t pcid, Uri const& userUri,
                        boost::optional<std::uint64_t> const& version) {
    if (userUri.type() != Uri::Type::User) {
        ORV_LOG(2) << className << "::setVersion(): Cannot set version to " << printVersion(version)
                   << "; invalid uri type=" << userUri.type() << "; expecting type=" << Uri::Type::User;
        return false;
    }
    std::int64_t user = 0;
    try {
        user = userUri.intValue();
    } catch (invalid_uri const& e) {
        ORV_LOG(2) << className << "::setVersion(): Cannot update AppBoxVersion; reason: " << e.what();
        return false;
    }
    try {
        bool const local = user == Profile::userId;
        orv::db::CachedStatement statement(
            database.m_database,
            local ? "update   ProfileApps set   AppBoxVersion = @appBoxVersion where   AppId in     (select A.AppId "
                    "from Apps A where A.Pcid = @pcid)"
                  : "update   ContactApps set   AppBoxVersion = @appBoxVersion where   ContactId =     (select "
                    "C.ContactId from Contacts C where C.UserId = @userId)   and AppId in     (select AppId from Apps "
                    "where Pcid = @pcid)");
        orv::db::Executor executor(statement);
        if (version)
            executor.bindUInt64("@appBoxVersion", *version);
        else
            executor.bindNull("@appBoxVersion");
        executor.bindInt64("@pcid", pcid);
        if (!local) executor.bindInt64("@userId", user);
        executor.run();
        std::int64_t const rows = executor.changes();
        if (rows != 1) {
            ORV_LOG(2) << className
                       << "::setVersion(): Failed to update the version; expected to update only one row; updated "
                       << rows << " rows; pcid=" << pcid << ", uri=" << userUri
                       << ", version=" << printVersion(version);
            return false;
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::setVersion(): Cannot update AppBoxVersion: " << e.what();
        return false;
    }
    return true;
}

void AppBox::writeJson(orv::json::Object& element) const {
    element.addString("userUri", Uri(Uri::Type::User, userId).text());
    element.addString("boxId", uri.text());
    element.addString("tpaUri", Uri(Uri::Type::Application, pcid).text());
    element.addBool("read", read);
}

void AppBox::Update::writeJson(orv::json::Object& element) const {
    element.addString("boxId", uri.text());
    if (read) element.addBool("read", *read);
}

std::ostream& operator<<(std::ostream& out, AppBox const& box) {
    return out << className << "[pcid=" << box.pcid << ", userId=" << box.userId << "]";
}

}  // namespace pav::data
