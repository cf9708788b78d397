// Changing a user: non-identity values, identity moves, contact deletion and removal.
#include "pavcore/core/data/CollateralChanges.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/ContactApp.h"
#include "pavcore/core/data/ContactListRequest.h"
#include "pavcore/core/data/InvitationUpdate.h"
#include "pavcore/core/data/PinToUser.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/data/sanitizeDisplayName.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/RequestSummary.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <functional>
#include <vector>

namespace pav::data {

using orv::db::bindOptional;
using orv::db::print;

namespace {

char const className[] = "pav::data::User";
// Keys of the lists the removals belong to.
std::string const ignoreUserUriKey = "uri";
std::string const conversationUriKey = "conversationUri";
std::string const downloadInvitationUriKey = "id";
std::string const platformIgnoredUserUriKey = "uri";

template <typename Bind>
std::int64_t change(orv::db::Database& database, std::string const& sql, Bind bind) {
    orv::db::CachedStatement statement(database, sql);
    orv::db::Executor executor(statement);
    bind(executor);
    executor.run();
    return executor.changes();
}

std::vector<std::int64_t> selectIds(orv::db::Database& database, std::string const& sql,
                                    std::function<void(orv::db::Executor&)> const& bind) {
    orv::db::CachedStatement statement(database, sql);
    orv::db::Executor executor(statement);
    bind(executor);
    std::vector<std::int64_t> ids;
    while (executor.nextRow()) ids.push_back(executor.getInt64());
    executor.requireDone();
    return ids;
}

boost::optional<orv::pin::Pin> profilePin(orv::db::Database& database) {
    orv::db::CachedStatement select(database, "select Pin from Profile;");
    orv::db::Executor executor(select);
    if (!executor.nextRow()) return boost::none;
    boost::optional<std::string> pin = executor.getOptionalString();
    if (!pin || pin->empty()) return boost::none;
    return orv::pin::Pin(*pin);
}

std::string joinPins(std::set<orv::pin::Pin> const& pins) {
    std::string joined;
    for (auto const& pin : pins) joined += (joined.empty() ? "" : ", ") + pin.text();
    return joined;
}

}  // namespace

void User::checkNotLocalUser(std::int64_t id) {
    if (id == Profile::userId) throw orv::db::db_error("Not allowed to update the local user record");
}

void User::apply(Fields const& fields) {
    ORV_LOG(6) << *this << ": Applying " << fields;
    checkNotLocalUser(m_id);
    if (!fields.hasNonIdentityValues) {
        ORV_LOG(6) << *this << ": Ignoring applying " << fields << "; no non-identity values set.";
        return;
    }
    if (m_channelId &&
        (fields.clientVersion || fields.displayName || fields.nickname || fields.emailAddress || fields.isIgnored)) {
        throw orv::db::db_error("Cannot update a non-identity value besides JID for a user with a channelIdIdent; " +
                                print(fields));
    }
    boost::optional<std::int32_t> clientVersion;
    if (fields.clientVersion && *fields.clientVersion != 0) clientVersion = *fields.clientVersion;
    std::int64_t const rows =
        change(m_database->m_database,
               "update Users set ClientVersion = coalesce(@clientVersion, ClientVersion),\n"
               "  DisplayName = coalesce(@displayName, DisplayName), Nickname = coalesce(@nickname, Nickname),\n"
               "  EmailAddress = coalesce(@emailAddress, EmailAddress), Jid = coalesce(@jid, Jid),\n"
               "  IsIgnored = coalesce(@isIgnored, IsIgnored)\n"
               "where UserId = @id;",
               [&](orv::db::Executor& executor) {
                   bindOptional(executor, "@clientVersion", clientVersion);
                   bindOptional(executor, "@displayName", fields.displayName);
                   bindOptional(executor, "@nickname", fields.nickname);
                   bindOptional(executor, "@emailAddress", fields.emailAddress);
                   bindOptional(executor, "@jid", fields.jid);
                   bindOptional(executor, "@isIgnored", fields.isIgnored);
                   executor.bindInt64("@id", m_id);
               });
    if (rows == 0) throw orv::db::db_error("Failed to apply update; reason: user does not exist");
    if (clientVersion) {
        m_clientVersion = *clientVersion;
        m_changes |= Change::ClientVersion;
    }
    if (fields.displayName) {
        m_displayName = *fields.displayName;
        m_changes |= Change::DisplayName;
    }
    if (fields.nickname) {
        m_nickname = *fields.nickname;
        m_changes |= Change::Nickname;
    }
    if (fields.emailAddress) {
        m_emailAddress = *fields.emailAddress;
        m_changes |= Change::Email;
    }
    if (fields.jid) {
        m_jid = *fields.jid;
        m_changes |= Change::Jid;
    }
    if (fields.isIgnored) m_isIgnored = *fields.isIgnored;
}

void User::prv_assignIdentities(Fields const& fields) {
    ORV_LOG(5) << *this << ": Assigning identity values from " << fields;
    orv::db::Database& database = m_database->m_database;
    orv::db::OwnTransaction transaction(database);
    checkNotLocalUser(m_id);
    change(database,
           "update Users set RegIdIdent = coalesce(@regId, RegIdIdent),\n"
           "  WmidEcoIdIdent = coalesce(@wmidEcoId, WmidEcoIdIdent), EmailIdent = coalesce(@email, EmailIdent),\n"
           "  NfcCookieIdent = coalesce(@nfcCookie, NfcCookieIdent)\n"
           "where UserId = @id;",
           [&](orv::db::Executor& executor) {
               bindOptional(executor, "@regId", fields.regId);
               bindOptional(executor, "@wmidEcoId", fields.wmidEcoId);
               bindOptional(executor, "@email", fields.email);
               bindOptional(executor, "@nfcCookie", fields.nfcCookie);
               executor.bindInt64("@id", m_id);
           });
    if (!fields.pins.empty()) {
        orv::db::CachedStatement insert(database, "insert into UserPins (UserId, Pin) values (@userId, @pin);");
        for (auto const& pin : fields.pins) {
            if (m_pins.count(pin)) continue;
            orv::db::Executor executor(insert);
            executor.bindInt64("@userId", m_id);
            orv::db::bindPin(executor, "@pin", pin);
            executor.run();
        }
        m_changes |= Change::Pins;
    }
    transaction.commit();
    if (fields.regId) m_regId = fields.regId;
    if (fields.wmidEcoId) {
        m_wmidEcoId = fields.wmidEcoId;
        m_changes |= Change::WmidEcoId;
    }
    if (fields.email) {
        m_email = fields.email;
        m_changes |= Change::Email;
    }
    if (fields.nfcCookie) m_nfcCookie = fields.nfcCookie;
    m_pins.insert(fields.pins.begin(), fields.pins.end());
}

void User::assignRegIdIdent(std::int64_t regId, CollateralChanges& changes, bool updateAddress) {
    ORV_LOG(5) << *this << ": Assigning registration id ident=" << regId;
    if (m_regId == regId) return;
    checkNotLocalUser(m_id);
    orv::db::OwnTransaction transaction(m_database->m_database);
    std::unique_ptr<User> owner;
    try {
        Fields fields;
        fields.regId = regId;
        owner.reset(new User(*m_database, fields, Match{false, false}));
    } catch (not_found const&) {
    }
    if (owner) {
        checkNotLocalUser(owner->m_id);
        ORV_LOG(5) << *this << ": Found existing " << *owner << "; stealing regId=" << regId;
        if (owner->m_contactId) owner->deleteContact(false, changes);
        if (owner->removeIfUnreferenced()) {
            changes.removedUsers.emplace_back(uriKey, owner->m_uri);
        } else {
            owner->clearRegIdIdent();
        }
    }
    if (m_contactId) ContactListRequest::addUpdate(*m_database, *m_contactId, m_regId);
    Fields fields;
    fields.regId = regId;
    prv_assignIdentities(fields);
    transaction.commit();
    if (updateAddress) prv_updateAddress();
}

void User::assignPin(orv::pin::Pin const& pin, CollateralChanges& changes, bool updateAddress) {
    ORV_LOG(5) << *this << ": Assigning pin=" << pin;
    if (m_pins.count(pin)) return;
    checkNotLocalUser(m_id);
    orv::db::Database& database = m_database->m_database;
    if (profilePin(database) == pin) throw orv::db::db_error("Not allowed to update the local user record");
    orv::db::OwnTransaction transaction(database);
    std::unique_ptr<User> owner;
    try {
        Fields fields;
        fields.pins.insert(pin);
        owner.reset(new User(*m_database, fields, Match{false, false}));
    } catch (not_found const&) {
    }
    bool const hadOwner = owner != nullptr;
    if (owner) {
        ORV_LOG(5) << *this << ": Found existing " << *owner << "; stealing pin=" << pin;
        if (owner->m_contactId) owner->deleteContact(false, changes);
        bool alreadyRemoved = false;
        for (auto const& removed : changes.removedUsers) alreadyRemoved |= removed.uri == owner->m_uri;
        if (!alreadyRemoved) {
            owner->clearPin(pin, changes, true, true);
            if (owner->removeIfUnreferenced()) {
                changes.removedUsers.emplace_back(uriKey, owner->m_uri);
            } else {
                changes.updatedUsersElem.push_back(std::move(owner));
            }
        }
    }
    Fields fields;
    fields.pins.insert(pin);
    prv_assignIdentities(fields);
    auto& list = hadOwner ? changes.updatedPinToUsers : changes.addedPinToUsers;
    list.emplace_back(new PinToUser(pin, m_uri));
    transaction.commit();
    if (updateAddress) prv_updateAddress();
}

void User::assignPins(std::set<orv::pin::Pin> const& pins, CollateralChanges& changes, bool updateAddress) {
    ORV_LOG(5) << *this << ": Assigning pins=(" << joinPins(pins) << ")";
    orv::db::OwnTransaction transaction(m_database->m_database);
    std::set<orv::pin::Pin> const before = m_pins;
    for (auto const& pin : pins) {
        if (!before.count(pin)) assignPin(pin, changes, false);
    }
    for (auto const& pin : before) {
        if (!pins.count(pin)) clearPin(pin, changes, false, false);
    }
    transaction.commit();
    if (updateAddress) prv_updateAddress();
}

void User::assignWmidEcoIdIdent(std::string const& wmidEcoId, CollateralChanges& changes) {
    ORV_LOG(6) << *this << ": Assigning WMID EcoId ident=" << wmidEcoId;
    if (m_wmidEcoId == wmidEcoId) {
        ORV_LOG(6) << *this << ": Ignoring assigning WMID EcoId ident=" << wmidEcoId
                   << "; already assigned to this user.";
        return;
    }
    orv::db::OwnTransaction transaction(m_database->m_database);
    std::unique_ptr<User> owner;
    try {
        Fields fields;
        fields.wmidEcoId = wmidEcoId;
        owner.reset(new User(*m_database, fields, Match{false, false}));
    } catch (not_found const&) {
    }
    if (owner) {
        ORV_LOG(5) << *this << ": Found existing " << *owner << "; stealing wmIdEcoId size=" << wmidEcoId.size();
        owner->clearWmidEcoIdIdent(changes);
        changes.updatedUsersElem.push_back(std::move(owner));
    }
    Fields fields;
    fields.wmidEcoId = wmidEcoId;
    prv_assignIdentities(fields);
    transaction.commit();
}

void User::assignNfcCookieIdent(std::int32_t cookie) {
    ORV_LOG(6) << *this << ": Assigning NFC cookie ident=" << cookie;
    if (m_nfcCookie == cookie) {
        ORV_LOG(6) << *this << ": Ignoring assigning NFC cookie ident=" << cookie << "; already assigned to this user.";
        return;
    }
    Fields fields;
    fields.nfcCookie = cookie;
    prv_assignIdentities(fields);
}

void User::assignEmailIdent(std::string const& email) {
    ORV_LOG(6) << *this << ": Assigning email ident=" << email;
    if (m_email == email) {
        ORV_LOG(6) << *this << ": Ignoring assigning email ident=" << email << "; already assigned to this user.";
        return;
    }
    Fields fields;
    fields.email = email;
    prv_assignIdentities(fields);
}

void User::assignAddress(orv::orv_im::Address const& address, CollateralChanges& changes) {
    orv::db::OwnTransaction transaction(m_database->m_database);
    ORV_LOG(6) << *this << ": Assigning address=" << address.text();
    if (address.registrationId()) {
        assignRegIdIdent(*address.registrationId(), changes, false);
    } else {
        clearRegIdIdent(false);
    }
    assignPins(address.pins(), changes, false);
    transaction.commit();
    prv_updateAddress();
}

void User::clearRegIdIdent(bool updateAddress) {
    if (!m_regId) {
        ORV_LOG(6) << *this << ": Ignoring clearing registration id ident; already not set.";
        return;
    }
    ORV_LOG(5) << *this << ": Clearing registration id ident=" << *m_regId;
    checkNotLocalUser(m_id);
    change(m_database->m_database, "update Users set RegIdIdent = null where UserId = @id;",
           [&](orv::db::Executor& executor) { executor.bindInt64("@id", m_id); });
    m_regId.reset();
    if (updateAddress) prv_updateAddress();
}

void User::clearNfcCookieIdent() {
    if (!m_nfcCookie) {
        ORV_LOG(6) << *this << ": Ignoring clearing NFC cookie ident; already not set.";
        return;
    }
    ORV_LOG(6) << *this << ": Clearing NFC cookie ident=" << *m_nfcCookie;
    checkNotLocalUser(m_id);
    change(m_database->m_database, "update Users set NfcCookieIdent = null where UserId = @id;",
           [&](orv::db::Executor& executor) { executor.bindInt64("@id", m_id); });
    m_nfcCookie.reset();
}

void User::clearEmailIdent() {
    if (!m_email) {
        ORV_LOG(6) << *this << ": Ignoring clearing email ident; already not set.";
        return;
    }
    ORV_LOG(6) << *this << ": Clearing email ident=" << *m_email;
    checkNotLocalUser(m_id);
    change(m_database->m_database, "update Users set EmailIdent = null where UserId = @id;",
           [&](orv::db::Executor& executor) { executor.bindInt64("@id", m_id); });
    m_email.reset();
    m_changes |= Change::Email;
}

void User::clearWmidEcoIdIdent(CollateralChanges& changes) {
    if (!m_wmidEcoId) {
        ORV_LOG(6) << *this << ": Ignoring clearing WMID EcoId ident; already not set.";
        return;
    }
    ORV_LOG(6) << *this << ": Clearing WMID EcoId ident=" << *m_wmidEcoId;
    checkNotLocalUser(m_id);
    orv::db::Database& database = m_database->m_database;
    orv::db::OwnTransaction transaction(database);
    auto const bind = [&](orv::db::Executor& executor) {
        executor.bindInt64("@userId", m_id);
        executor.bindString("@wmidEcoId", *m_wmidEcoId);
    };
    for (std::int64_t id : selectIds(database,
                                     "select InvitationId from Invitations where UserId = @userId and "
                                     "WmidEcoId = @wmidEcoId;",
                                     bind)) {
        changes.removedInvitations.emplace_back(id, false);
    }
    change(database, "delete from Invitations where UserId = @userId and WmidEcoId = @wmidEcoId;", bind);
    change(database, "update Users set WmidEcoIdIdent = null where UserId = @id;",
           [&](orv::db::Executor& executor) { executor.bindInt64("@id", m_id); });
    transaction.commit();
    m_wmidEcoId.reset();
    m_changes |= Change::WmidEcoId;
}

void User::clearPin(orv::pin::Pin const& pin, CollateralChanges& changes, bool updateAddress, bool discardInvitations) {
    ORV_LOG(5) << *this << ": Clearing pin=" << pin;
    if (!m_pins.count(pin)) return;
    checkNotLocalUser(m_id);
    orv::db::Database& database = m_database->m_database;
    orv::db::OwnTransaction transaction(database);
    auto const bind = [&](orv::db::Executor& executor) {
        executor.bindInt64("@userId", m_id);
        orv::db::bindPin(executor, "@pin", pin);
    };
    change(database, "delete from UserPins where UserId = @userId and Pin = @pin;", bind);
    std::vector<std::int64_t> const invitations =
        selectIds(database, "select InvitationId from Invitations where UserId = @userId and Pin = @pin;", bind);
    if (invitations.empty()) {
        if (!discardInvitations) {
            ORV_LOG(6) << *this << ": Removing PinToUser pin=" << pin << ", uri=" << m_uri;
            changes.removedPinToUsers.emplace_back(new PinToUser(pin, m_uri));
        }
    } else if (discardInvitations) {
        change(database, "delete from Invitations where UserId = @userId and Pin = @pin;", bind);
        for (std::int64_t id : invitations) changes.removedInvitations.emplace_back(id, false);
    } else {
        // The invitations stay with the PIN: a new user holds it now.
        Fields fields;
        fields.pins.insert(pin);
        User holder(*m_database, fields, Match{true, true});
        change(database, "update Invitations set UserId = @newUserId where UserId = @userId and Pin = @pin;",
               [&](orv::db::Executor& executor) {
                   executor.bindInt64("@newUserId", holder.m_id);
                   bind(executor);
               });
        for (std::int64_t id : invitations) {
            auto update = std::make_unique<InvitationUpdate>(id);
            update->userUri = holder.m_uri;
            changes.updatedInvitations.push_back(std::move(update));
        }
        ORV_LOG(6) << *this << ": Updating PinToUser pin=" << pin << ", uri=" << m_uri
                   << ", for newly created User id=" << holder.m_id;
        changes.updatedPinToUsers.emplace_back(new PinToUser(pin, holder.m_uri));
    }
    transaction.commit();
    changes.pinsAffected.insert(pin.text());
    m_pins.erase(pin);
    m_changes |= Change::Pins;
    if (updateAddress) prv_updateAddress();
}

void User::deleteContact(bool ignore, CollateralChanges& changes) {
    ORV_LOG(6) << *this << ": Deleting contact associated to this user.";
    if (!m_contactId) {
        ORV_LOG(6) << *this << ": Ignoring deleting contact; user has no associated contact.";
        return;
    }
    Contact contact = Contact::loadById(*m_database, *m_contactId);
    deleteContact(contact, ignore, changes, true, true);
}

void User::deleteContact(Contact const& contact, bool ignore, CollateralChanges& changes, bool queueRemove,
                         bool keepAddressAndKey) {
    ORV_LOG(6) << *this << ": Deleting " << contact;
    checkNotLocalUser(m_id);
    if (!m_contactId) {
        ORV_LOG(6) << *this << ": Ignoring deleting " << contact << "; user has no associated contact.";
        return;
    }
    if (*m_contactId != contact.id) {
        ORV_LOG(3) << *this << ": Refusing to delete " << contact << " not owned by the user";
        throw orv::db::db_error("Refusing to delete contact not owned by the user");
    }
    orv::db::Database& database = m_database->m_database;
    orv::db::OwnTransaction transaction(database);
    auto const bindUser = [&](orv::db::Executor& executor) { executor.bindInt64("@userId", m_id); };
    auto const bindContact = [&](orv::db::Executor& executor) { executor.bindInt64("@contactId", contact.id); };

    for (std::int64_t id :
         selectIds(database, "select InvitationId from Invitations where UserId = @userId;", bindUser)) {
        changes.removedInvitations.emplace_back(id, false);
    }
    change(database, "delete from Invitations where UserId = @userId;", bindUser);
    for (std::int64_t id :
         selectIds(database, "select RecentUpdateId from RecentUpdates where ContactId = @contactId;", bindContact)) {
        changes.removedUpdates.emplace_back(id, false);
    }
    {
        // Loaded before the rows go, so the UI can still be told which boxes went with them.
        ContactApp::List apps;
        if (!ContactApp::loadAll(*m_database, apps, contact.id, boost::none)) {
            throw orv::db::db_error("Failed to load ContactApps to be removed");
        }
        for (auto& app : apps) changes.contactApps.emplace_back(std::move(app));
    }
    for (std::int64_t id : selectIds(
             database,
             "select DownloadInvitationId from DownloadInvitations where ContactId = @contactId and Incoming = 1;",
             bindContact)) {
        changes.removedDownloadInvitations.emplace_back(downloadInvitationUriKey,
                                                        Uri(Uri::Type::DownloadInvitation, id));
    }
    if (contact.isBlockedByUser) changes.removedPlatformIgnoredUsers.emplace_back(platformIgnoredUserUriKey, m_uri);
    {
        orv::db::CachedStatement select(database,
                                        "select C.UriId from Conversations C join Participants P on "
                                        "P.ConversationId = C.ConversationId where P.UserId = @userId and "
                                        "C.IsConference = 0 and C.UriId is not null;");
        orv::db::Executor executor(select);
        bindUser(executor);
        while (executor.nextRow()) {
            changes.removedChats.emplace_back(conversationUriKey, Uri(Uri::Type::Conversation, executor.getString()));
        }
        executor.requireDone();
    }
    change(database,
           "delete from Conversations where IsConference = 0 and ConversationId in "
           "(select ConversationId from Participants where UserId = @userId);",
           bindUser);
    if (queueRemove) ContactListRequest::addRemove(*m_database, contact.id);
    change(database, "delete from Contacts where ContactId = @contactId;", bindContact);

    CollateralChanges::RemovedContact removed{contact.categoryId, RemovedUri(Contact::uriKey, m_uri), boost::none,
                                              boost::none};
    if (keepAddressAndKey) {
        removed.address = m_address;
        removed.encryptedEncryptionKey = contact.encryptedEncryptionKey;
    }
    changes.removedContacts.push_back(std::move(removed));
    m_contactId.reset();
    clearRegIdIdent();
    if (ignore) {
        Fields fields;
        fields.setIsIgnored(true);
        apply(fields);
        changes.ignoredUsers.emplace_back(ignoreUserUriKey, m_uri);
    } else if (removeIfUnreferenced()) {
        changes.removedUsers.emplace_back(uriKey, m_uri);
    }
    transaction.commit();
    ORV_LOG(5) << *this << ": Deleted " << contact;
    for (auto const& pin : m_pins) changes.pinsAffected.insert(pin.text());
}

bool User::removeIfUnreferenced(db::MasterDb& database, std::int64_t id) {
    checkNotLocalUser(id);
    {
        orv::db::Executor executor(database.m_userIsReferenced);
        executor.bindInt64("@id", id);
        if (executor.nextRow()) return false;
        executor.requireDone();
    }
    std::int64_t const rows = change(database.m_database, "delete from Users where UserId = @id;",
                                     [&](orv::db::Executor& executor) { executor.bindInt64("@id", id); });
    if (rows > 0) {
        ORV_LOG(5) << className << ": Removed user id=" << id << " because it was no longer referenced";
    }
    return rows > 0;
}

bool User::removeIfUnreferenced() {
    if (m_isIgnored) return false;
    return removeIfUnreferenced(*m_database, m_id);
}

bool User::updateFromJson(ListContext const& context, orv::json::parser::Object const& request) {
    db::MasterDb& database = context.database;
    try {
        orv::db::OwnTransaction transaction(database.m_database);
        Uri uri;
        try {
            uri = Uri::parse(request.get(uriKey).asString());
        } catch (invalid_uri const& e) {
            throw orv::json::parser::exception(
                std::string("orv::json::parser::exception: Invalid URI in JSON user object; ") + e.what());
        }
        if (uri.type() != Uri::Type::User) {
            ORV_LOG(3) << className << ": Invalid URI=" << uri << " for change request.";
            return false;
        }
        User user(database, uri.intValue());
        if (!user.m_contactId) {
            ORV_LOG(4) << className << ": Refusing to change " << user << " without a contact.";
            return false;
        }
        bool nicknameChanged = false;
        auto nickname = request.find("nickname");
        if (nickname != request.end()) {
            std::string const cleaned = core::sanitizeDisplayName(nickname->value->asString());
            if (cleaned != user.m_nickname) {
                Fields fields;
                fields.setNickname(cleaned);
                user.apply(fields);
                nicknameChanged = true;
            }
        }
        auto block = request.find("blockRecentUpdates");
        if (block != request.end()) {
            change(database.m_database,
                   "update Contacts set BlockRecentUpdates = coalesce(@blockUpdates, BlockRecentUpdates) "
                   "where ContactId = @contactId;",
                   [&](orv::db::Executor& executor) {
                       bindOptional(executor, "@blockUpdates", block->value->asScalar().asOptionalBool());
                       executor.bindInt64("@contactId", *user.m_contactId);
                   });
        }
        if (nicknameChanged) ContactListRequest::addUpdate(database, *user.m_contactId, boost::none);
        transaction.commit();
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className
                   << ": Error updating User from JSON: " << orv::json::RequestSummary("requestListChange", request)
                   << "; reason: " << e.what();
        return false;
    }
}

void User::requireContactId() const {
    if (!m_contactId) throw orv::db::db_error(print(*this) + " has no contact id");
}

}  // namespace pav::data
