// Adding and updating contacts from the server's list or a completed invitation.
#include "pavcore/core/data/CollateralChanges.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/ContactApp.h"
#include "pavcore/core/data/ContactListRequest.h"
#include "pavcore/core/data/Invitation.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/detail/contactColumns.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/data/sanitizeDisplayName.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <boost/algorithm/string/predicate.hpp>

#include <algorithm>

namespace pav::data {

namespace {

// The full update writes the Both columns and clears IsOutgoingTrafficBlocked.
std::string buildUpdate() {
    std::string sql = "update Contacts set ";
#define PAV_CONTACT_UPDATE(Column, member, Kind, Write) \
    if (std::string(#Write) == "Both") sql += #Column " = @" #member ", ";
    PAV_CONTACT_COLUMNS(PAV_CONTACT_UPDATE)
#undef PAV_CONTACT_UPDATE
    return sql + "IsOutgoingTrafficBlocked = 0 where ContactId = @id;";
}

std::string buildInsert() {
    std::string columns = "UserId";
    std::string values = "@userId";
#define PAV_CONTACT_INSERT(Column, member, Kind, Write) \
    columns += ", " #Column;                            \
    values += ", @" #member;
    PAV_CONTACT_COLUMNS(PAV_CONTACT_INSERT)
#undef PAV_CONTACT_INSERT
    return "insert into Contacts (" + columns + ", DeviceProfileRequestTimestamp) values (" + values + ", 0);";
}

std::string const st_update = buildUpdate();
std::string const st_insert = buildInsert();

char const className[] = "pav::data::Contact";

// Change bits that the UI must learn through a "user" list change (not the account id).
std::uint8_t const reportedChanges = User::Change::Pins | User::Change::ClientVersion | User::Change::DisplayName |
                                     User::Change::Nickname | User::Change::Email | User::Change::Jid;

std::string joinPins(std::set<orv::pin::Pin> const& pins) {
    std::string joined;
    for (auto const& pin : pins) joined += (joined.empty() ? "" : ", ") + pin.text();
    return joined;
}

}  // namespace

void Contact::prv_initialValues(std::string const& encryptedKey, std::string const& password, std::int64_t category) {
    personalMessageTimestamp = m_database->m_clock.seconds();
    encryptedEncryptionKey = encryptedKey;
    registrationPassword = password;
    categoryId = category;
}

Contact::Contact(db::MasterDb& database, orv::orv_im::Address const& address,
                 boost::optional<std::string> const& serverPinText,
                 boost::optional<orv::orv_im::ClientVersion::type> const& clientVersion,
                 boost::optional<std::string> const& displayName, boost::optional<std::string> const& nickname,
                 std::string const& encryptedKey, std::string const& password, std::int64_t category, bool& created,
                 CollateralChanges& changes)
    : m_database(&database) {
    prv_initialValues(encryptedKey, password, category);
    serverPin = serverPinText;
    ORV_LOG(6) << className << ": Constructing with Address=" << address.text();
    if (address.pins().empty()) {
        throw orv::db::db_error("Refusing to construct via Address without at least one PIN");
    }
    orv::db::OwnTransaction transaction(database.m_database);
    m_user = std::make_unique<User>(database, address, changes, User::Match{false, true});
    if (m_user->id() == Profile::userId) throw orv::db::db_error("Refusing to construct with UserId=0");
    ORV_LOG(6) << *this << ": Using " << *m_user << " to synchronize contact.";
    if (!prv_addOrUpdate(clientVersion, displayName, nickname, boost::none, encryptedKey, password, category, created,
                         changes, *address.pins().begin())) {
        ORV_LOG(2) << *this << ": Failed to add or update contact based on " << *m_user;
        throw orv::db::db_error("Failed to add or update contact");
    }
    prv_removeInvitations(changes);
    transaction.commit();
    prv_checkInvariant();
    if (!created && (m_user->changes() & reportedChanges)) {
        changes.updatedUsers.emplace_back(new User::FieldsUpdate(*m_user));
    }
}

Contact::Contact(db::MasterDb& database, Invitation const& invitation, orv::pin::Pin const& invitationPin,
                 boost::optional<std::int64_t> const& registrationId,
                 boost::optional<orv::orv_im::ClientVersion::type> const& clientVersion,
                 boost::optional<std::string> const& displayName, std::string const& encryptedKey,
                 std::string const& password, std::int64_t category, bool& created, CollateralChanges& changes)
    : m_database(&database) {
    prv_initialValues(encryptedKey, password, category);
    ORV_LOG(6) << className << ": Constructing with " << invitation;
    orv::db::OwnTransaction transaction(database.m_database);

    std::unique_ptr<User> invitationUser;
    try {
        invitationUser = std::make_unique<User>(database, invitation.user().id());
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << className << "Unable to add or update contact " << invitationPin
                   << "; failed to lookup invitation's existing user: " << e.what();
        throw orv::db::db_error("Failed to lookup invitation's existing user");
    }

    bool foundByRegId = false;
    try {
        if (registrationId) {
            try {
                User::Fields fields;
                fields.regId = registrationId;
                m_user = std::make_unique<User>(database, fields, User::Match{false, false});
                foundByRegId = true;
            } catch (not_found const&) {
            }
        }
        if (!m_user) {
            User::Fields fields;
            fields.pins.insert(invitationPin);
            try {
                m_user = std::make_unique<User>(database, fields, User::Match{false, false});
                if (registrationId) {
                    m_user->assignRegIdIdent(*registrationId, changes);
                } else {
                    m_user->clearRegIdIdent();
                }
            } catch (not_found const&) {
                // Nobody holds the PIN: the invitation's own user becomes the contact.
                m_user = std::move(invitationUser);
                if (registrationId) {
                    m_user->assignRegIdIdent(*registrationId, changes);
                } else {
                    m_user->clearRegIdIdent();
                }
                m_user->assignPin(invitationPin, changes);
                invitationUser = std::make_unique<User>(database, m_user->id());
            }
        }
    } catch (not_found const&) {
        throw;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << className << "Unable to add or update contact; failed to lookup existing user by regId="
                   << (registrationId ? std::to_string(*registrationId) : std::string("<none>"))
                   << " and PIN=" << invitationPin << "; reason: " << e.what();
        throw orv::db::db_error("Failed to lookup user by regId/PIN");
    }
    if (m_user->id() == Profile::userId) throw orv::db::db_error("Refusing to construct with UserId=0");
    ORV_LOG(6) << *this << ": Using " << *m_user << ": to progress " << invitation << " into a contact.";

    boost::optional<std::string> nickname;
    boost::optional<std::string> emailAddress;
    if (invitationUser->id() != m_user->id()) {
        if (invitationUser->wmidEcoId()) m_user->assignWmidEcoIdIdent(*invitationUser->wmidEcoId(), changes);
        if (invitationUser->email()) {
            emailAddress = invitationUser->email();
            invitationUser->clearEmailIdent();
        }
        if (!invitationUser->nickname().empty()) nickname = invitationUser->nickname();
    }
    if (invitation.personalMessage) {
        personalMessage = *invitation.personalMessage;
        personalMessagePcid = invitation.personalMessagePcid;
    }
    if (invitation.statusMessage) currentStatus = *invitation.statusMessage;
    if (invitation.isStatusBusy) isStatusBusy = *invitation.isStatusBusy;
    if (invitation.avatarHash) {
        avatarHash = *invitation.avatarHash;
        isAvatarDirty = !avatarHash.empty();
    }
    if (!prv_addOrUpdate(clientVersion, displayName, nickname, emailAddress, encryptedKey, password, category, created,
                         changes, invitationPin)) {
        ORV_LOG(2) << *this << ": Failed to add or update contact based on " << *m_user << " and " << invitation;
        throw orv::db::db_error("Failed to add or update contact");
    }
    boost::optional<RemovedUri> removedUser;
    if (Invitation::remove(database, invitation.id, removedUser)) {
        changes.removedInvitations.emplace_back(invitation.id, false);
        if (removedUser) {
            changes.removedUsers.push_back(*removedUser);
        } else if (invitationUser->id() != m_user->id() && invitationUser->removeIfUnreferenced()) {
            // Moving the account id already dropped the invitation; its user must not linger.
            changes.removedUsers.emplace_back(User::uriKey, invitationUser->uri());
        }
    } else {
        ORV_LOG(3) << *this << ": Failed to remove completed " << invitation
                   << "; the invitation will remain until explicitly deleted by the end user.";
    }
    prv_removeInvitations(changes);
    bool const replace = m_user->pins().size() > 1 ||
                         (foundByRegId && (m_user->pins().empty() || *m_user->pins().begin() != invitationPin));
    if (replace && !replacePins(invitationPin, changes, !created)) {
        throw orv::db::db_error("Failed to add or update contact");
    }
    transaction.commit();
    prv_checkInvariant();
    if (m_user->changes() & reportedChanges) changes.updatedUsers.emplace_back(new User::FieldsUpdate(*m_user));
}

bool Contact::prv_addOrUpdate(boost::optional<orv::orv_im::ClientVersion::type> const& clientVersion,
                              boost::optional<std::string> const& displayName,
                              boost::optional<std::string> const& nickname,
                              boost::optional<std::string> const& emailAddress, std::string const& encryptedKey,
                              std::string const& password, std::int64_t category, bool& created,
                              CollateralChanges& changes, orv::pin::Pin const& listedPin) {
    if (m_user->pins().empty()) {
        ORV_LOG(3) << className << ": Refusing to add/update contact without at least one PIN for the given "
                   << *m_user;
        return false;
    }
    try {
        std::string const previousDisplayName = m_user->displayName();
        User::Fields fields;
        std::string const cleaned = core::sanitizeDisplayName(displayName);
        // The server lists a user under her PIN until her phone gives it a name: the PIN stands in
        // for a name, and a contact who has one keeps it.
        bool const placeholder =
            !m_user->displayName().empty() &&
            (boost::iequals(cleaned, listedPin.text()) ||
             std::any_of(m_user->pins().begin(), m_user->pins().end(),
                         [&cleaned](orv::pin::Pin const& pin) { return boost::iequals(cleaned, pin.text()); }));
        bool displayNameChanged = false;
        if (!cleaned.empty() && !placeholder && cleaned != m_user->displayName()) {
            fields.setDisplayName(cleaned);
            displayNameChanged = true;
        } else if (cleaned.empty() && m_user->displayName().empty()) {
            fields.setDisplayName(m_user->pins().begin()->text());
            displayNameChanged = true;
        }
        if (clientVersion && *clientVersion != m_user->clientVersion()) fields.setClientVersion(*clientVersion);
        if (nickname && *nickname != m_user->nickname()) fields.setNickname(core::sanitizeDisplayName(nickname));
        if (emailAddress && *emailAddress != m_user->emailAddress()) fields.setEmailAddress(*emailAddress);
        try {
            m_user->apply(fields);
        } catch (orv::db::db_error const&) {
            ORV_LOG(4) << *this
                       << ": Unable to update our user entry with optional values; add/update will proceed, but some "
                          "fields will be missing until set via other mechanisms.";
            displayNameChanged = false;
        }

        bool stored = false;
        {
            orv::db::CachedStatement select(m_database->m_database,
                                            detail::contact::select() + "where   C.UserId = @userId;");
            orv::db::Executor executor(select);
            executor.bindInt64("@userId", m_user->id());
            if (executor.nextRow()) {
                std::unique_ptr<User> user = std::move(m_user);
                prv_readRow(executor);
                m_user = std::move(user);
                stored = true;
            }
        }
        // The columns the statement writes: those of the full update, or with insert all of them.
        auto const bindStored = [this](orv::db::Executor& executor, bool insert) {
#define PAV_CONTACT_BIND(Column, member, Kind, Write) \
    if (insert || std::string(#Write) == "Both") detail::contact::bind##Kind(executor, "@" #member, member);
            PAV_CONTACT_COLUMNS(PAV_CONTACT_BIND)
#undef PAV_CONTACT_BIND
        };
        if (stored) {
            ORV_LOG(6) << *this << ": Updating existing contact.";
            created = false;
            std::int64_t const storedCategory = categoryId;
            encryptedEncryptionKey = encryptedKey;
            registrationPassword = password;
            if (storedCategory != category) {
                changes.movedContacts.emplace_back(
                    new CollateralChanges::MovedContact{m_user->uri(), storedCategory, category});
                categoryId = category;
            }
            if (displayNameChanged) {
                changes.updatedContacts.emplace_back(new CollateralChanges::UpdatedContact{
                    m_user->uri(), id, m_user->displayName(), previousDisplayName});
            }
            orv::db::CachedStatement update(m_database->m_database, st_update);
            orv::db::Executor executor(update);
            bindStored(executor, false);
            executor.bindInt64("@id", id);
            executor.run();
            isOutgoingTrafficBlocked = false;
            ContactListRequest::addUpdate(*m_database, id, boost::none);
            ORV_LOG(6) << *this << ": Updated existing contact record.";
        } else {
            ORV_LOG(6) << *this << ": Adding new contact.";
            created = true;
            {
                orv::db::CachedStatement insert(m_database->m_database, st_insert);
                orv::db::Executor executor(insert);
                executor.bindInt64("@userId", m_user->id());
                bindStored(executor, true);
                executor.run();
            }
            id = m_database->m_database.lastInsertRowId();
            m_user->prv_readContactId();
            ContactListRequest::addAdd(*m_database, id);
            ORV_LOG(6) << *this << ": Inserted new contact record";
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << className << ": Failed to add or update contact based on " << *m_user << "; reason: " << e.what();
        return false;
    }
    return true;
}

void Contact::prv_removeInvitations(CollateralChanges& changes) {
    orv::db::Database& database = m_database->m_database;
    {
        orv::db::CachedStatement select(database, "select   InvitationId from   Invitations where  UserId = @userId;");
        orv::db::Executor executor(select);
        executor.bindInt64("@userId", m_user->id());
        while (executor.nextRow()) changes.removedInvitations.emplace_back(executor.getInt64(), false);
        executor.requireDone();
    }
    orv::db::CachedStatement remove(database, "delete from Invitations where   UserId = @userId;");
    orv::db::Executor(remove).bindInt64("@userId", m_user->id()).run();
}

bool Contact::replacePins(orv::pin::Pin const& newPin, CollateralChanges& changes, bool recordRequests) {
    if (m_user->pins().size() == 1 && *m_user->pins().begin() == newPin) {
        ORV_LOG(4) << *this << ": Already assigned to pin=" << newPin << "; no change required";
        return true;
    }
    ORV_LOG(5) << *this << ": Replacing existing PINs [" << joinPins(m_user->pins()) << "] with pin=" << newPin;
    try {
        orv::db::OwnTransaction transaction(m_database->m_database);
        if (recordRequests) ContactListRequest::addRemove(*m_database, id);
        m_user->assignPins({newPin}, changes);
        if (recordRequests) ContactListRequest::addAdd(*m_database, id);
        // The applications were the old PINs'; the new one reports its own.
        std::vector<std::int64_t> pcids;
        std::vector<RemovedUri> boxes;
        std::vector<RemovedUri> items;
        if (ContactApp::remove(*m_database, id, pcids, boxes, items)) {
            for (auto& box : boxes) changes.removedAppBoxes.emplace_back(new RemovedUri(std::move(box)));
            for (auto& item : items) changes.removedAppBoxItems.emplace_back(new RemovedUri(std::move(item)));
        } else {
            ORV_LOG(4)
                << *this << ": Failed to replace existing PINs with pin=" << newPin
                << "; application list may be inaccurate until refreshed via other mechanisms; continuing anyway";
        }
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << *this << ": Failed to replace existing PINs with pin=" << newPin << ": " << e.what();
        return false;
    }
    return true;
}

bool Contact::applyChangeInfo(boost::optional<std::string> const& displayName,
                              boost::optional<orv::orv_im::ClientVersion::type> const& clientVersion,
                              CollateralChanges& changes) {
    try {
        orv::db::OwnTransaction transaction(m_database->m_database);
        User::Fields fields;
        if (displayName) {
            std::string const name = core::sanitizeDisplayName(*displayName, m_user->address().pins().begin()->text());
            if (name != m_user->displayName()) {
                fields.setDisplayName(name);
                changes.updatedContacts.emplace_back(
                    new CollateralChanges::UpdatedContact{m_user->uri(), id, name, m_user->displayName()});
            }
        }
        if (clientVersion && *clientVersion != 0 && *clientVersion != m_user->clientVersion()) {
            fields.setClientVersion(*clientVersion);
        }
        if (fields.hasNonIdentityValues) {
            m_user->apply(fields);
            changes.updatedUsers.emplace_back(new User::FieldsUpdate(*m_user));
            ContactListRequest::addUpdate(*m_database, id, boost::none);
        }
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << *this << ": Error updating contact; reason: " << e.what();
        return false;
    }
    return true;
}

}  // namespace pav::data
