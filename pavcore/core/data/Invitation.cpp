#include "pavcore/core/data/Invitation.h"

#include "pavcore/core/data/Category.h"
#include "pavcore/core/data/detail/text.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/Print.h"

#include <ostream>

namespace pav::data {

using orv::db::bindOptional;
using orv::db::print;

std::string const Invitation::listType = "pendingContact";

namespace {

char const className[] = "pav::data::Invitation";

std::string const baseQuery =
    "select InvitationId, Pin, RemoteEmailAddress, LocalAccountId, LocalEmailAddress, WmidEcoId, Cookie, Direction,\n"
    "  Status, InviteMethod, Subject, Greeting, Timestamp, DisplayName, PersonalMessage, PersonalMessagePcid,\n"
    "  StatusMessage, IsStatusBusy, AvatarHash, SecurityQuestion, RegistrationId, ClientVersion, LocalPublicKey,\n"
    "  LocalPrivateKey, RemotePublicKey, EncryptionKey, CategoryId, IsRead, UserId\n"
    "from Invitations ";

using Bind = std::function<void(orv::db::Executor&)>;

template <typename Enum>
std::ostream& printName(std::ostream& out, Enum value, std::initializer_list<std::pair<Enum, char const*>> names) {
    for (auto const& entry : names) {
        if (entry.first == value) return out << entry.second;
    }
    return orv::string::printEnumCode(out, value);
}

std::int64_t change(db::MasterDb& database, std::string const& sql, Bind const& bind) {
    orv::db::CachedStatement statement(database.m_database, sql);
    orv::db::Executor executor(statement);
    bind(executor);
    executor.run();
    return executor.changes();
}

// Empty when the category does not exist or cannot be read.
boost::optional<std::int64_t> existingCategory(db::MasterDb& database, boost::optional<std::int64_t> const& id) {
    if (!id) return boost::none;
    try {
        return Category::load(database, *id).id;
    } catch (orv::db::db_error const&) {
        return boost::none;
    }
}

void bindBlob(orv::db::Executor& executor, std::string const& name, boost::optional<std::string> const& value) {
    // An empty key is stored as null.
    if (value && !value->empty()) {
        executor.bindBlob(name, value->data(), value->size());
    } else {
        executor.bindNull(name);
    }
}

}  // namespace

Invitation::Invitation(db::MasterDb& database) : m_database(&database) {}

void Invitation::prv_readRow(orv::db::Executor& row) {
    id = row.getInt64();
    pin = row.getOptionalPin();
    remoteEmailAddress = row.getOptionalString();
    localAccountId = row.getOptionalUInt();
    localEmailAddress = row.getOptionalString();
    wmidEcoId = row.getOptionalString();
    cookie = row.getInt();
    direction = static_cast<Direction::type>(row.getInt64());
    status = static_cast<Status::type>(row.getInt64());
    inviteMethod = static_cast<Method::type>(row.getInt64());
    subject = row.getString();
    greeting = row.getString();
    timestamp = row.getUInt();
    displayName = row.getString();
    personalMessage = row.getOptionalString();
    personalMessagePcid = row.getOptionalInt64();
    statusMessage = row.getOptionalString();
    isStatusBusy = row.getOptionalBool();
    avatarHash = row.getOptionalString();
    securityQuestion = row.getString();
    registrationId = row.getOptionalInt64();
    if (auto version = row.getOptionalInt64()) clientVersion = static_cast<std::uint32_t>(*version);
    localPublicKey = row.getOptionalBlob();
    localPrivateKey = row.getOptionalBlob();
    remotePublicKey = row.getOptionalBlob();
    encryptionKey = row.getOptionalBlob();
    categoryId = row.getOptionalInt64();
    read = row.getBool();
    m_user = std::make_unique<User>(*m_database, row.getInt64());
}

Invitation Invitation::prv_loadWhere(db::MasterDb& database, std::string const& where, Bind const& bind,
                                     std::string const& notFound) {
    Invitation invitation(database);
    orv::db::CachedStatement select(database.m_database, baseQuery + where);
    orv::db::Executor executor(select);
    bind(executor);
    if (!executor.nextRow()) throw not_found(notFound);
    invitation.prv_readRow(executor);
    return invitation;
}

Invitation Invitation::loadById(db::MasterDb& database, std::int64_t id) {
    return prv_loadWhere(
        database, "where InvitationId = @id;", [&](orv::db::Executor& executor) { executor.bindInt64("@id", id); },
        "Error retrieving invitation for id=" + std::to_string(id) + ": no rows returned");
}

Invitation Invitation::loadOutboundByCookie(db::MasterDb& database, std::int32_t cookie) {
    return prv_loadWhere(
        database, "where Cookie = @cookie and Direction = @direction;",
        [&](orv::db::Executor& executor) {
            executor.bindInt("@cookie", cookie).bindInt64("@direction", Direction::Outbound);
        },
        "Error retrieving invitation for cookie=" + std::to_string(cookie) + ", direction=Outbound: no rows returned");
}

Invitation Invitation::loadByEmail(db::MasterDb& database, std::string const& remoteAddress, std::int32_t cookie) {
    User::Fields fields;
    fields.email = remoteAddress;
    User user(database, fields, User::Match{false, false});
    return prv_loadWhere(
        database, "where UserId = @userId and RemoteEmailAddress = @address and Cookie = @cookie;",
        [&](orv::db::Executor& executor) {
            executor.bindInt64("@userId", user.id()).bindString("@address", remoteAddress);
            executor.bindInt("@cookie", cookie);
        },
        "Error retrieving invitation for remote address=" + remoteAddress + ", cookie=" + std::to_string(cookie) +
            ": no rows returned");
}

Invitation Invitation::loadByPin(db::MasterDb& database, orv::pin::Pin const& pin, std::int32_t cookie) {
    User::Fields fields;
    fields.pins.insert(pin);
    User user(database, fields, User::Match{false, false});
    return prv_loadWhere(
        database, "where UserId = @userId and Pin = @pin and Cookie = @cookie;",
        [&](orv::db::Executor& executor) {
            executor.bindInt64("@userId", user.id());
            orv::db::bindPin(executor, "@pin", pin);
            executor.bindInt("@cookie", cookie);
        },
        "Error retrieving invitation for pin=" + pin.text() + ", cookie=" + std::to_string(cookie) +
            ": no rows returned");
}

Invitation Invitation::loadOutboundByNfcCookie(db::MasterDb& database, std::int32_t cookie) {
    User::Fields fields;
    fields.nfcCookie = cookie;
    User user(database, fields, User::Match{false, false});
    return prv_loadWhere(
        database, "where UserId = @userId and Cookie = @cookie and Direction = @direction;",
        [&](orv::db::Executor& executor) {
            executor.bindInt64("@userId", user.id()).bindInt("@cookie", cookie);
            executor.bindInt64("@direction", Direction::Outbound);
        },
        "Error retrieving invitation for cookie=" + std::to_string(cookie) + ", direction=Outbound: no rows returned");
}

bool Invitation::prv_loadAll(db::MasterDb& database, std::string const& where, Bind const& bind,
                             std::vector<std::unique_ptr<Invitation>>& invitations) {
    invitations.clear();
    try {
        orv::db::CachedStatement select(database.m_database, baseQuery + where);
        orv::db::Executor executor(select);
        bind(executor);
        while (executor.nextRow()) {
            std::unique_ptr<Invitation> invitation(new Invitation(database));
            invitation->prv_readRow(executor);
            invitations.push_back(std::move(invitation));
        }
        executor.requireDone();
    } catch (orv::db::exception const& e) {
        ORV_LOG(2) << className << "::loadAll(): Error loading all invitations: " << e.what();
        return false;
    }
    return true;
}

bool Invitation::loadAll(ListContext const& context, std::vector<std::unique_ptr<Invitation>>& invitations) {
    db::MasterDb& database = context.database;
    return prv_loadAll(
        database, "where Status != 4;", [](orv::db::Executor&) {}, invitations);
}

bool Invitation::loadAllByEmail(db::MasterDb& database, std::string const& remoteAddress, Direction::type direction,
                                std::vector<std::unique_ptr<Invitation>>& invitations) {
    return prv_loadAll(
        database, "where RemoteEmailAddress = @address and Direction = @direction and Status != 4;",
        [&](orv::db::Executor& executor) {
            executor.bindString("@address", remoteAddress).bindInt64("@direction", direction);
        },
        invitations);
}

bool Invitation::loadAllByPin(db::MasterDb& database, orv::pin::Pin const& pin, Direction::type direction,
                              std::vector<std::unique_ptr<Invitation>>& invitations) {
    return prv_loadAll(
        database, "where Pin = @pin and Direction = @direction and Status != 4;",
        [&](orv::db::Executor& executor) {
            orv::db::bindPin(executor, "@pin", pin);
            executor.bindInt64("@direction", direction);
        },
        invitations);
}

bool Invitation::hasAcceptedInboundNfcFrom(db::MasterDb& database, orv::pin::Pin const& pin) {
    orv::db::CachedStatement select(database.m_database,
                                    "select 1 from Invitations where Pin = @pin and InviteMethod = 4 and Direction = 1 "
                                    "and Status = 1;");
    orv::db::Executor executor(select);
    orv::db::bindPin(executor, "@pin", pin);
    return executor.nextRow();
}

bool Invitation::existsForWmidEcoId(db::MasterDb& database, std::string const& ecoId) {
    if (ecoId.empty()) return false;
    orv::db::CachedStatement select(database.m_database, "select 1 from Invitations where WmidEcoId = @ecoId;");
    orv::db::Executor executor(select);
    executor.bindString("@ecoId", ecoId);
    return executor.nextRow();
}

bool Invitation::maxContactsReached(db::MasterDb& database) {
    orv::db::CachedStatement select(database.m_database, "select count(*) from Contacts;");
    orv::db::Executor executor(select);
    return executor.requireRow().getInt64() >= static_cast<std::int64_t>(database.m_maxContacts);
}

Invitation Invitation::prv_new(db::MasterDb& database, Direction::type direction, Status::type status,
                               Method::type method, std::int32_t cookie, std::string const& greeting,
                               std::string const& securityQuestion, boost::optional<std::int64_t> const& categoryId) {
    Invitation invitation(database);
    invitation.direction = direction;
    invitation.status = status;
    invitation.inviteMethod = method;
    invitation.cookie = cookie;
    invitation.greeting = detail::cut(greeting, maxGreetingCharacters);
    invitation.securityQuestion = detail::cut(securityQuestion, maxSecurityQuestionCharacters);
    invitation.timestamp = database.m_clock.seconds();
    invitation.read = direction == Direction::Outbound;
    invitation.categoryId = existingCategory(database, categoryId);
    return invitation;
}

void Invitation::prv_store(User::Fields const* fields, boost::optional<std::int64_t> const& userId) {
    orv::db::OwnTransaction transaction(m_database->m_database);
    if (fields) {
        m_user = std::make_unique<User>(*m_database, *fields, User::Match{false, true});
    } else {
        m_user = std::make_unique<User>(*m_database, *userId);
    }
    if (direction == Direction::Outbound && maxContactsReached(*m_database)) {
        throw orv::db::db_error("Max contacts exceeded. Invitation will not be sent");
    }
    change(*m_database,
           "insert into Invitations (UserId, Pin, RemoteEmailAddress, LocalAccountId, LocalEmailAddress, WmidEcoId,\n"
           "  Cookie, Direction, Status, InviteMethod, Subject, Greeting, Timestamp, DisplayName, SecurityQuestion,\n"
           "  RegistrationId, ClientVersion, LocalPublicKey, LocalPrivateKey, RemotePublicKey, EncryptionKey,\n"
           "  CategoryId, IsRead)\n"
           "values (@userId, @pin, @remoteEmailAddress, @localAccountId, @localEmailAddress, @wmidEcoId, @cookie,\n"
           "  @direction, @state, @inviteMethod, @subject, @greeting, @timestamp, @displayName, @securityQuestion,\n"
           "  @registrationId, @clientVersion, @localPublicKey, @localPrivateKey, @remotePublicKey, @encryptionKey,\n"
           "  @categoryId, @isRead);",
           [&](orv::db::Executor& executor) {
               executor.bindInt64("@userId", m_user->id());
               if (pin)
                   orv::db::bindPin(executor, "@pin", *pin);
               else
                   executor.bindNull("@pin");
               bindOptional(executor, "@remoteEmailAddress", remoteEmailAddress);
               bindOptional(executor, "@localAccountId", localAccountId);
               bindOptional(executor, "@localEmailAddress", localEmailAddress);
               bindOptional(executor, "@wmidEcoId", wmidEcoId);
               executor.bindInt("@cookie", cookie);
               executor.bindInt64("@direction", direction);
               executor.bindInt64("@state", status);
               executor.bindInt64("@inviteMethod", inviteMethod);
               executor.bindString("@subject", subject);
               executor.bindString("@greeting", greeting);
               executor.bindUInt("@timestamp", timestamp);
               executor.bindString("@displayName", displayName);
               executor.bindString("@securityQuestion", securityQuestion);
               bindOptional(executor, "@registrationId", registrationId);
               bindOptional(executor, "@clientVersion", clientVersion);
               bindBlob(executor, "@localPublicKey", localPublicKey);
               bindBlob(executor, "@localPrivateKey", localPrivateKey);
               bindBlob(executor, "@remotePublicKey", remotePublicKey);
               bindBlob(executor, "@encryptionKey", encryptionKey);
               bindOptional(executor, "@categoryId", categoryId);
               executor.bindBool("@isRead", read);
           });
    id = m_database->m_database.lastInsertRowId();
    transaction.commit();
}

Invitation Invitation::prv_newOutbound(db::MasterDb& database, Status::type status, Method::type method,
                                       std::int32_t cookie, std::string const& greeting,
                                       std::string const& securityQuestion, std::string const& localPublicKey,
                                       std::string const& localPrivateKey,
                                       boost::optional<std::int64_t> const& categoryId) {
    Invitation invitation =
        prv_new(database, Direction::Outbound, status, method, cookie, greeting, securityQuestion, categoryId);
    invitation.localPublicKey = localPublicKey;
    invitation.localPrivateKey = localPrivateKey;
    return invitation;
}

Invitation Invitation::prv_newInbound(db::MasterDb& database, Status::type status, Method::type method,
                                      std::int32_t cookie, std::string const& greeting,
                                      std::string const& securityQuestion, std::string const& displayName,
                                      boost::optional<std::int64_t> const& registrationId,
                                      boost::optional<std::uint32_t> const& clientVersion,
                                      std::string const& remotePublicKey) {
    Invitation invitation =
        prv_new(database, Direction::Inbound, status, method, cookie, greeting, securityQuestion, boost::none);
    invitation.displayName = displayName;
    invitation.registrationId = registrationId;
    invitation.clientVersion = clientVersion;
    invitation.remotePublicKey = remotePublicKey;
    return invitation;
}

void Invitation::prv_storeNamed(User::Fields fields, std::string const& name) {
    if (direction == Direction::Outbound) {
        fields.setNickname(name);
    } else {
        fields.setDisplayName(name);
    }
    prv_store(&fields, boost::none);
}

Invitation Invitation::createInboundEmail(db::MasterDb& database, std::string const& remoteAddress,
                                          std::uint32_t localAccountId, std::int32_t cookie, std::string const& subject,
                                          std::string const& greeting, std::string const& displayName,
                                          boost::optional<std::int64_t> const& registrationId,
                                          boost::optional<std::uint32_t> const& clientVersion,
                                          std::string const& securityQuestion, std::string const& remotePublicKey,
                                          Status::type status) {
    Invitation invitation = prv_newInbound(database, status, Method::Email, cookie, greeting, securityQuestion,
                                           displayName, registrationId, clientVersion, remotePublicKey);
    invitation.remoteEmailAddress = remoteAddress;
    invitation.localAccountId = localAccountId;
    invitation.subject = subject;
    User::Fields fields;
    fields.email = remoteAddress;
    invitation.prv_storeNamed(fields, displayName);
    return invitation;
}

Invitation Invitation::createOutboundEmail(db::MasterDb& database, std::string const& remoteAddress,
                                           std::uint32_t localAccountId, std::string const& localAddress,
                                           std::int32_t cookie, std::string const& subject, std::string const& greeting,
                                           std::string const& securityQuestion, std::string const& localPublicKey,
                                           std::string const& localPrivateKey,
                                           boost::optional<std::int64_t> const& categoryId,
                                           std::string const& nickname) {
    Invitation invitation = prv_newOutbound(database, Status::Accepted, Method::Email, cookie, greeting,
                                            securityQuestion, localPublicKey, localPrivateKey, categoryId);
    invitation.remoteEmailAddress = remoteAddress;
    invitation.localAccountId = localAccountId;
    invitation.localEmailAddress = localAddress;
    invitation.subject = subject;
    User::Fields fields;
    fields.email = remoteAddress;
    invitation.prv_storeNamed(fields, nickname);
    return invitation;
}

Invitation Invitation::createInboundPin(db::MasterDb& database, orv::pin::Pin const& pin, std::int32_t cookie,
                                        std::string const& greeting, std::string const& displayName,
                                        boost::optional<std::int64_t> const& registrationId,
                                        boost::optional<std::uint32_t> const& clientVersion,
                                        std::string const& securityQuestion, std::string const& remotePublicKey,
                                        Method::type method, Status::type status) {
    Invitation invitation = prv_newInbound(database, status, method, cookie, greeting, securityQuestion, displayName,
                                           registrationId, clientVersion, remotePublicKey);
    invitation.pin = pin;
    User::Fields fields;
    fields.pins.insert(pin);
    if (clientVersion) fields.setClientVersion(static_cast<orv::orv_im::ClientVersion::type>(*clientVersion));
    invitation.prv_storeNamed(fields, displayName);
    return invitation;
}

Invitation Invitation::createOutboundPin(db::MasterDb& database, orv::pin::Pin const& pin, std::int32_t cookie,
                                         std::string const& greeting, std::string const& securityQuestion,
                                         std::string const& localPublicKey, std::string const& localPrivateKey,
                                         boost::optional<std::int64_t> const& categoryId, std::string const& nickname) {
    Invitation invitation = prv_newOutbound(database, Status::Accepted, Method::Pin, cookie, greeting, securityQuestion,
                                            localPublicKey, localPrivateKey, categoryId);
    invitation.pin = pin;
    User::Fields fields;
    fields.pins.insert(pin);
    invitation.prv_storeNamed(fields, nickname);
    return invitation;
}

Invitation Invitation::createOutboundWmidEcoId(db::MasterDb& database, std::string const& wmidEcoId,
                                               std::int32_t cookie, std::string const& greeting,
                                               std::string const& securityQuestion, std::string const& localPublicKey,
                                               std::string const& localPrivateKey,
                                               boost::optional<std::int64_t> const& categoryId,
                                               std::string const& nickname) {
    Invitation invitation = prv_newOutbound(database, Status::Accepted, Method::Pin, cookie, greeting, securityQuestion,
                                            localPublicKey, localPrivateKey, categoryId);
    invitation.wmidEcoId = wmidEcoId;
    User::Fields fields;
    fields.wmidEcoId = wmidEcoId;
    invitation.prv_storeNamed(fields, nickname);
    return invitation;
}

Invitation Invitation::createOutboundPinForUser(db::MasterDb& database, std::int64_t userId, orv::pin::Pin const& pin,
                                                std::int32_t cookie, std::string const& greeting,
                                                std::string const& securityQuestion, std::string const& localPublicKey,
                                                std::string const& localPrivateKey,
                                                boost::optional<std::string> const& wmidEcoId,
                                                boost::optional<std::int64_t> const& categoryId) {
    Invitation invitation = prv_newOutbound(database, Status::Accepted, Method::Pin, cookie, greeting, securityQuestion,
                                            localPublicKey, localPrivateKey, categoryId);
    invitation.pin = pin;
    invitation.wmidEcoId = wmidEcoId;
    invitation.prv_store(nullptr, userId);
    return invitation;
}

Invitation Invitation::createOutboundNfc(db::MasterDb& database, std::int32_t cookie, std::string const& localPublicKey,
                                         std::string const& localPrivateKey) {
    Invitation invitation = prv_newOutbound(database, Status::Cached, Method::Nfc, cookie, std::string(), std::string(),
                                            localPublicKey, localPrivateKey, boost::none);
    orv::db::OwnTransaction transaction(database.m_database);
    User::Fields fields;
    fields.nfcCookie = cookie;
    try {
        User owner(database, fields, User::Match{false, false});
        throw orv::db::db_error("Cookie value=" + std::to_string(cookie) +
                                " is already in use; cannot create outbound invitation");
    } catch (not_found const&) {
    }
    User created(database, fields, User::Match{true, true});
    invitation.prv_store(nullptr, created.id());
    transaction.commit();
    return invitation;
}

bool Invitation::setStatus(db::MasterDb& database, std::int64_t id, Status::type status) {
    try {
        if (status == Status::Accepted && maxContactsReached(database)) {
            ORV_LOG(4) << className << ": Max contacts exceeded. Invitation can not be accepted";
            return false;
        }
        std::int64_t const rows =
            change(database, "update Invitations set Status = @state where InvitationId = @id;",
                   [&](orv::db::Executor& executor) { executor.bindInt64("@state", status).bindInt64("@id", id); });
        if (rows != 1) {
            ORV_LOG(2) << className << ": Error updating status of invitation, id=" << id << "; invitation not found";
            return false;
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error updating status of invitation, id=" << id << ": " << e.what();
        return false;
    }
    return true;
}

bool Invitation::setKeys(db::MasterDb& database, std::int64_t id, std::string const& localPublicKey,
                         std::string const& encryptionKey, boost::optional<std::int64_t> const& categoryId) {
    try {
        boost::optional<std::int64_t> const category = existingCategory(database, categoryId);
        std::int64_t const rows = change(database,
                                         "update Invitations set LocalPublicKey = @localPublicKey, EncryptionKey = "
                                         "@encryptionKey, CategoryId = @categoryId where InvitationId = @id;",
                                         [&](orv::db::Executor& executor) {
                                             bindBlob(executor, "@localPublicKey", localPublicKey);
                                             bindBlob(executor, "@encryptionKey", encryptionKey);
                                             bindOptional(executor, "@categoryId", category);
                                             executor.bindInt64("@id", id);
                                         });
        if (rows != 1) {
            ORV_LOG(2) << className << ": Error recording encryption key within invitation, id=" << id
                       << "; invitation not found";
            return false;
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error recording encryption key within invitation, id=" << id << ": " << e.what();
        return false;
    }
    return true;
}

void Invitation::updateProfileByPin(db::MasterDb& database, orv::pin::Pin const& pin,
                                    boost::optional<std::string> const& personalMessage,
                                    boost::optional<std::int64_t> const& pcid,
                                    boost::optional<std::string> const& statusMessage,
                                    boost::optional<bool> const& busy, boost::optional<std::string> const& avatarHash) {
    change(database,
           "update Invitations set PersonalMessage = coalesce(@personalMessage, PersonalMessage),\n"
           "  PersonalMessagePcid = case when @personalMessage is not null then @pcid else PersonalMessagePcid end,\n"
           "  StatusMessage = coalesce(@status, StatusMessage), IsStatusBusy = coalesce(@busy, IsStatusBusy),\n"
           "  AvatarHash = coalesce(@hash, AvatarHash)\n"
           "where Pin = @pin;",
           [&](orv::db::Executor& executor) {
               bindOptional(executor, "@personalMessage", personalMessage);
               bindOptional(executor, "@pcid", pcid);
               bindOptional(executor, "@status", statusMessage);
               bindOptional(executor, "@busy", busy);
               bindOptional(executor, "@hash", avatarHash);
               orv::db::bindPin(executor, "@pin", pin);
           });
}

bool Invitation::applyListChange(ListContext const& context, orv::json::parser::Object const& element) {
    db::MasterDb& database = context.database;
    std::int64_t const id = element.get("id").asScalar().asInt64FromString();
    bool const isRead = element.get("read").asScalar().asBool();
    try {
        return change(database, "update Invitations set IsRead = @isRead where InvitationId = @id;",
                      [&](orv::db::Executor& executor) { executor.bindBool("@isRead", isRead).bindInt64("@id", id); }) >
               0;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error updating invitation id =" << id << ": " << e.what();
        return false;
    }
}

bool Invitation::remove(db::MasterDb& database, std::int64_t id, boost::optional<RemovedUri>& removed) {
    try {
        orv::db::OwnTransaction transaction(database.m_database);
        boost::optional<std::int64_t> userId;
        {
            orv::db::CachedStatement select(database.m_database,
                                            "select UserId from Invitations where InvitationId = @id;");
            orv::db::Executor executor(select);
            executor.bindInt64("@id", id);
            if (executor.nextRow()) userId = executor.getInt64();
        }
        if (!userId) {
            ORV_LOG(5) << className << ": Invitation id=" << id << " not found during remove; treating as success";
            return true;
        }
        User user(database, *userId);
        change(database, "delete from Invitations where InvitationId = @id;",
               [&](orv::db::Executor& executor) { executor.bindInt64("@id", id); });
        if (user.removeIfUnreferenced()) {
            removed = RemovedUri(User::uriKey, user.uri());
        } else {
            user.clearNfcCookieIdent();
        }
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Failed to delete invitation for id=" << id << ": " << e.what();
        return false;
    }
    return true;
}

bool Invitation::removeCached(db::MasterDb& database) {
    try {
        change(database, "delete from Invitations where Status = 4;", [](orv::db::Executor&) {});
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Failed to delete all cached invitations: " << e.what();
        return false;
    }
    return true;
}

std::string Invitation::displayAddress() const {
    if (!displayName.empty()) return displayName;
    if (remoteEmailAddress) return *remoteEmailAddress;
    if (pin) return pin->text();
    return std::string();
}

void Invitation::writeJson(orv::json::Object& element) const {
    element.addQuoted("id", id);
    element.addString("userUri", m_user->uri().text());
    element.addString("greeting", greeting);
    element.addString("securityQuestion", securityQuestion);
    element.addQuoted("timestamp", timestamp);
    element.addBool("incoming", direction == Direction::Inbound);
    element.addBool("read", read);
    element.addString("status", print(status));
}

std::ostream& operator<<(std::ostream& out, Invitation::Direction::type direction) {
    return printName(out, direction,
                     {{Invitation::Direction::Outbound, "Outbound"}, {Invitation::Direction::Inbound, "Inbound"}});
}

std::ostream& operator<<(std::ostream& out, Invitation::Response::type response) {
    using R = Invitation::Response;
    return printName(out, response,
                     {{R::New, "New"},
                      {R::Accept, "Accept"},
                      {R::Reject, "Reject"},
                      {R::IncorrectAnswer, "IncorrectAnswer"},
                      {R::Delete, "Delete"}});
}

std::ostream& operator<<(std::ostream& out, Invitation const& invitation) {
    out << className << "[userId=" << invitation.user().id() << ", cookie=" << invitation.cookie;
    if (invitation.remoteEmailAddress) out << ", address=" << *invitation.remoteEmailAddress;
    if (invitation.pin) out << ", pin=" << *invitation.pin;
    // The account id itself stays out of the log.
    if (invitation.wmidEcoId) out << ", ecoId size=" << invitation.wmidEcoId->size();
    return out << ", method=" << invitation.inviteMethod << ", " << invitation.direction << "]";
}

}  // namespace pav::data
