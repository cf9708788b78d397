// Loading, lookups and output of contacts.
#include "pavcore/core/data/Contact.h"

#include "pavcore/core/data/ContactListRequest.h"
#include "pavcore/core/data/detail/contactColumns.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>

namespace pav::data {

std::string const Contact::listType = "contact";
std::string const Contact::uriKey = "uri";
std::string const& Contact::Update::listType = User::listType;
std::string const& Contact::AvatarUpdate::listType = User::listType;
std::string const& Contact::AppsUpdate::listType = User::listType;
std::string const& Contact::ContactUri::listType = Contact::listType;

namespace {

char const className[] = "pav::data::Contact";

std::string const& baseQuery = detail::contact::select();

// True when the query returns a row.
template <typename Bind>
bool exists(db::MasterDb& database, std::string const& sql, Bind bind) {
    orv::db::CachedStatement select(database.m_database, sql);
    orv::db::Executor executor(select);
    bind(executor);
    return executor.nextRow();
}

}  // namespace

Contact::Contact(db::MasterDb& database) : m_database(&database) {}

Contact::Contact(db::MasterDb& database, Uri const& userUri) : m_database(&database) {
    prv_loadByUserId(userUri.intValue());
}

Contact::Contact(db::MasterDb& database, std::int64_t userId) : m_database(&database) { prv_loadByUserId(userId); }

Contact::Contact(db::MasterDb& database, User const& user) : m_database(&database) { prv_loadByUserId(user.id()); }

Contact::Contact(db::MasterDb& database, User::Fields const& fields) : m_database(&database) {
    User user(database, fields, User::Match{false, false});
    prv_loadByUserId(user.id());
}

Contact::Contact(db::MasterDb& database, orv::pin::Pin const& pin) : m_database(&database) {
    User::Fields fields;
    fields.pins.insert(pin);
    User user(database, fields, User::Match{false, false});
    prv_loadByUserId(user.id());
}

Contact::Contact(db::MasterDb& database, orv::json::parser::Object const& object, std::string const& key)
    : m_database(&database) {
    Uri uri;
    try {
        uri = Uri(object, key, Uri::Type::User);
    } catch (invalid_uri const& e) {
        throw orv::json::parser::exception(
            std::string("orv::json::parser::exception: Error retrieving contact from User uri: ") + e.what());
    }
    prv_loadByUserId(uri.intValue());
}

Contact Contact::byRegId(db::MasterDb& database, std::int64_t regId) {
    User::Fields fields;
    fields.regId = regId;
    return Contact(database, fields);
}

bool Contact::hasSolePin(db::MasterDb& database, std::int64_t regId, std::string const& pin) {
    // The user and its pins as the user's lookup by registration id finds them.
    orv::db::CachedStatement select(database.m_database,
                                    "select C.ContactId, min(UP.Pin), count(UP.Pin)\n"
                                    "from Users U\n"
                                    "  left join Contacts C on C.UserId = U.UserId\n"
                                    "  left join UserPins UP on UP.UserId = U.UserId\n"
                                    "where U.RegIdIdent = @regId\n"
                                    "group by U.UserId;");
    orv::db::Executor executor(select);
    executor.bindInt64("@regId", regId);
    if (!executor.nextRow()) return false;
    boost::optional<std::int64_t> const contactId = executor.getOptionalInt64();
    boost::optional<std::string> const onlyPin = executor.getOptionalString();
    std::int64_t const count = executor.getInt64();
    return contactId && count == 1 && onlyPin && orv::pin::Pin(*onlyPin).text() == pin;
}

Contact Contact::loadById(db::MasterDb& database, std::int64_t contactId) {
    Contact contact(database);
    orv::db::CachedStatement select(database.m_database, baseQuery + "where   ContactId = @id;");
    orv::db::Executor executor(select);
    executor.bindInt64("@id", contactId);
    if (!executor.nextRow()) throw not_found("Contact not found by id=" + std::to_string(contactId));
    contact.prv_readRow(executor);
    contact.prv_checkInvariant();
    return contact;
}

void Contact::prv_loadByUserId(std::int64_t userId) {
    orv::db::CachedStatement select(m_database->m_database, baseQuery + " where C.UserId = @id");
    orv::db::Executor executor(select);
    executor.bindInt64("@id", userId);
    if (!executor.nextRow()) throw not_found("No contact found with UserId=" + std::to_string(userId));
    prv_readRow(executor);
    prv_checkInvariant();
}

void Contact::prv_readRow(orv::db::Executor& row) {
    id = row.getInt64();
#define PAV_CONTACT_READ(Column, member, Kind, Write) member = row.get##Kind();
    PAV_CONTACT_COLUMNS(PAV_CONTACT_READ)
#undef PAV_CONTACT_READ
    std::int64_t const userId = row.getInt64();
    m_user = std::make_unique<User>(*m_database, userId);
}

void Contact::prv_checkInvariant() const {
    if (!m_user) throw orv::db::db_error("Refusing to construct Contact without User instance");
    if (m_user->pins().empty()) throw orv::db::db_error("Refusing to construct Contact without any PINs");
}

orv::pin::Pin const& Contact::pin() const { return *m_user->pins().begin(); }

bool Contact::anyOutgoingTrafficBlocked(db::MasterDb& database) {
    try {
        return exists(database, "select 1 from Contacts where IsOutgoingTrafficBlocked = 1 limit 1;",
                      [](orv::db::Executor&) {});
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error checking for any contacts with outgoing traffic blocked: " << e.what();
        return false;
    }
}

bool Contact::lacksPendingAdd(db::MasterDb& database, std::int64_t contactId) {
    return !exists(database, "select 1 from ContactListRequests where ContactId = @id and Type = @type;",
                   [&](orv::db::Executor& executor) {
                       executor.bindInt64("@id", contactId).bindInt64("@type", ContactListRequest::Type::Add);
                   });
}

bool Contact::hasNoPendingRequests(db::MasterDb& database, std::int64_t contactId) {
    return !exists(database,
                   "select 1 from ContactListRequests where ContactId = @id or Type = @restore or "
                   "Type = @transactionLog;",
                   [&](orv::db::Executor& executor) {
                       executor.bindInt64("@id", contactId)
                           .bindInt64("@restore", ContactListRequest::Type::Restore)
                           .bindInt64("@transactionLog", ContactListRequest::Type::TransactionLog);
                   });
}

bool Contact::loadAll(db::MasterDb& database, std::vector<std::unique_ptr<Contact>>& contacts, bool dirtyAvatarsOnly) {
    contacts.clear();
    try {
        orv::db::CachedStatement select(database.m_database,
                                        baseQuery + (dirtyAvatarsOnly ? " where C.IsAvatarDirty = 1" : ""));
        orv::db::Executor executor(select);
        while (executor.nextRow()) {
            std::unique_ptr<Contact> contact(new Contact(database));
            contact->prv_readRow(executor);
            contacts.push_back(std::move(contact));
        }
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::loadAll: Error retrieving contacts: " << e.what();
        return false;
    }
    return true;
}

bool Contact::loadAllIds(db::MasterDb& database, std::set<std::int64_t>& ids) {
    ids.clear();
    try {
        orv::db::CachedStatement select(database.m_database, "select ContactId from Contacts");
        orv::db::Executor executor(select);
        while (executor.nextRow()) ids.insert(executor.getInt64());
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::loadAllIds: Error retrieving contacts ids: " << e.what();
        return false;
    }
    return true;
}

bool Contact::loadAllPins(db::MasterDb& database, std::set<orv::pin::Pin>& pins) {
    try {
        orv::db::CachedStatement select(database.m_database,
                                        "select UP.Pin from Contacts C join UserPins UP on C.UserId = UP.UserId");
        orv::db::Executor executor(select);
        while (executor.nextRow()) pins.insert(executor.getPin());
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::loadAllPins: Error retrieving contacts: " << e.what();
        return false;
    }
    return true;
}

bool Contact::loadAllAddresses(db::MasterDb& database, std::vector<orv::orv_im::Address>& addresses) {
    addresses.clear();
    try {
        orv::db::CachedStatement select(database.m_database, "select   UserId from   Contacts;");
        orv::db::Executor executor(select);
        while (executor.nextRow()) addresses.push_back(User(database, executor.getInt64()).address());
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::loadAllAddresses: Error retrieving contact addresses: " << e.what();
        return false;
    }
    return true;
}

bool Contact::ContactUri::loadAll(ListContext const& context, std::vector<std::unique_ptr<ContactUri>>& uris) {
    db::MasterDb& database = context.database;
    uris.clear();
    try {
        orv::db::CachedStatement select(database.m_database, "select UserId from Contacts");
        orv::db::Executor executor(select);
        while (executor.nextRow()) {
            uris.emplace_back(new ContactUri{Uri(Uri::Type::User, executor.getInt64())});
        }
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::ContactUri::loadAll: Error retrieving contact URIs: " << e.what();
        return false;
    }
    return true;
}

void Contact::writeJson(orv::json::Object& element) const { element.addString(uriKey, m_user->uri().text()); }

void Contact::ContactUri::writeJson(orv::json::Object& element) const { element.addString(uriKey, uri.text()); }

void Contact::AvatarUpdate::writeJson(orv::json::Object& element) const {
    element.addString(uriKey, uri.text());
    element.addString("avatarHash", avatarHash);
}

void Contact::AppsUpdate::writeJson(orv::json::Object& element) const {
    element.addString(uriKey, uri.text());
    auto array = element.beginArray("installedApps");
    for (auto const& app : installedApps) array.addString(app.text());
}

Contact::Update::Update(db::MasterDb& database, User const& user)
    : database(&database), contactId(user.contactId().value_or(0)), userId(user.id()) {}

void Contact::Update::writeJson(orv::json::Object& element) const {
    element.addString(uriKey, Uri(Uri::Type::User, userId).text());
    if (personalMessage) {
        element.addString("personalMessage", *personalMessage);
        element.addString("personalMessageTpaUri",
                          personalMessagePcid ? Uri(Uri::Type::Application, *personalMessagePcid).text() : "");
    }
    element.addOptional("personalMessageTimestamp", personalMessageTimestamp, true);
    element.addOptional("nowPlayingMessage", nowPlayingMessage);
    element.addOptional("currentStatus", currentStatus);
    if (isStatusBusy) element.addBool("showBusy", *isStatusBusy);
    element.addOptional("location", location);
    element.addOptional("timezone", timezone);
    if (locationTimezoneSet) element.addBool("showLocationTimezone", location || timezone);
}

std::ostream& operator<<(std::ostream& out, Contact const& contact) {
    out << className << "[id=" << contact.id;
    // A contact being built has no user yet.
    if (contact.hasUser()) {
        out << " userId=" << contact.user().id() << " address=" << contact.user().address().text();
    } else {
        out << " userId=0 address=" << orv::pin::Pin::m_zero;
    }
    return out << "]";
}

}  // namespace pav::data
