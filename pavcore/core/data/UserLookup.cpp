// Resolving a peer to a user: lookup, creation and loading.
#include "pavcore/core/data/CollateralChanges.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "protocol/orv_im/exceptions.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

namespace pav::data {

using orv::db::bindOptional;
using orv::db::print;

namespace {

char const className[] = "pav::data::User";

void bindIdents(orv::db::Executor& executor, User::Fields const& fields) {
    bindOptional(executor, "@wmidEcoId", fields.wmidEcoId);
    bindOptional(executor, "@email", fields.email);
    bindOptional(executor, "@nfcCookie", fields.nfcCookie);
    bindOptional(executor, "@channelId", fields.channelId);
}

boost::optional<std::int64_t> ownerOfPin(db::MasterDb& database, orv::pin::Pin const& pin) {
    orv::db::Executor executor(database.m_userLookupByPin);
    orv::db::bindPin(executor, "@pin", pin);
    if (!executor.nextRow()) return boost::none;
    return executor.getInt64();
}

}  // namespace

User::Fields::Fields(orv::orv_im::Address const& address) : regId(address.registrationId()), pins(address.pins()) {}

bool User::Fields::hasIdentity() const {
    return regId || wmidEcoId || email || nfcCookie || channelId || !pins.empty();
}

User::Fields& User::Fields::setClientVersion(orv::orv_im::ClientVersion::type value) {
    clientVersion = value;
    hasNonIdentityValues = true;
    return *this;
}
User::Fields& User::Fields::setDisplayName(std::string const& value) {
    displayName = value;
    hasNonIdentityValues = true;
    return *this;
}
User::Fields& User::Fields::setNickname(std::string const& value) {
    nickname = value;
    hasNonIdentityValues = true;
    return *this;
}
User::Fields& User::Fields::setEmailAddress(std::string const& value) {
    emailAddress = value;
    hasNonIdentityValues = true;
    return *this;
}
User::Fields& User::Fields::setJid(std::string const& value) {
    jid = value;
    hasNonIdentityValues = true;
    return *this;
}
User::Fields& User::Fields::setIsIgnored(bool value) {
    isIgnored = value;
    hasNonIdentityValues = true;
    return *this;
}

User::User(db::MasterDb& database, Fields const& fields, Match const& match)
    : m_database(&database), m_address(orv::pin::Pin::m_zero) {
    ORV_LOG(6) << className << ": Constructing with " << fields << " and " << match;
    orv::db::OwnTransaction transaction(database.m_database);
    if (prv_lookup(fields, match.exact)) {
        if (fields.hasNonIdentityValues) apply(fields);
    } else if (!match.create) {
        throw not_found("User not found for " + print(fields));
    } else {
        m_created = true;
        prv_create(fields, true);
    }
    transaction.commit();
}

User::User(db::MasterDb& database, orv::orv_im::Address const& address, CollateralChanges& changes, Match const& match)
    : m_database(&database), m_address(orv::pin::Pin::m_zero) {
    ORV_LOG(6) << className << ": Constructing by address=" << address.text() << " with " << match;
    Fields fields(address);
    orv::db::OwnTransaction transaction(database.m_database);
    if (prv_lookup(fields, match.exact)) {
        if (!match.exact) assignAddress(address, changes);
    } else if (!match.create) {
        throw not_found("User not found for " + print(fields));
    } else {
        m_created = true;
        prv_create(fields, false);
        assignAddress(address, changes);
    }
    transaction.commit();
}

User::User(db::MasterDb& database, std::int64_t id) : m_database(&database), m_address(orv::pin::Pin::m_zero) {
    prv_loadById(id);
}

User::User(ListContext const& context, orv::json::parser::Object const& request)
    : m_database(&context.database), m_address(orv::pin::Pin::m_zero) {
    Uri uri;
    std::string const& text = request.get(uriKey).asString();
    try {
        uri = Uri::parse(text);
    } catch (invalid_uri const& e) {
        throw orv::json::parser::exception(
            std::string("orv::json::parser::exception: Error retrieving user by URI; reason: ") + e.what());
    }
    if (uri.type() != Uri::Type::User) {
        throw orv::json::parser::exception("orv::json::parser::exception: Error retrieving user by uri=" + uri.text() +
                                           "; uri does not identify a supported user type");
    }
    prv_loadById(uri.intValue());
    prv_loadPresentation();
}

User::User(db::MasterDb& database, orv::db::Executor& row, ContactRow)
    : m_database(&database), m_address(orv::pin::Pin::m_zero) {
    prv_readRow(row);
    if (!m_contactId) {
        throw orv::db::db_error("User id=" + std::to_string(m_id) + " must be a contact but has null ContactId");
    }
    prv_readContactPresentation(row);
}

bool User::prv_lookup(Fields const& fields, bool exact) {
    ORV_LOG(6) << className << ": Looking up existing User by " << fields << " with" << (exact ? "" : "out")
               << " exact match.";
    if (!fields.hasIdentity()) {
        throw orv::db::db_error("Refusing to lookup/create User without any identities; " + print(fields));
    }
    bool const scalar = fields.regId || fields.wmidEcoId || fields.email || fields.nfcCookie || fields.channelId;
    if (scalar) {
        ORV_LOG(7) << className << ": Looking up by scalar identities.";
        bool found = false;
        {
            orv::db::Executor executor(fields.regId ? m_database->m_userLookupByRegId
                                                    : m_database->m_userLookupByIdents);
            if (fields.regId) executor.bindInt64("@regId", *fields.regId);
            bindIdents(executor, fields);
            if (executor.nextRow()) {
                prv_readRow(executor);
                found = true;
            }
        }
        if (found) {
            ORV_LOG(7) << *this << ": Found by scalar identities.";
            if (!exact || m_pins == fields.pins) return true;
        } else if (!exact) {
            ORV_LOG(7) << className << ": No partial match for " << fields;
        }
        if (exact) {
            ORV_LOG(7) << *this << ": No exact match for " << fields;
            prv_clearIdentities();
            return false;
        }
    }

    if (fields.pins.empty()) return false;
    if (orv::log::detail::enabled(7)) {
        std::string joined;
        for (auto const& pin : fields.pins) joined += (joined.empty() ? "" : ", ") + pin.text();
        ORV_LOG(7) << className << ": Looking up by PINs [" << joined << "]";
    }
    boost::optional<std::int64_t> userId;
    for (auto const& pin : fields.pins) {
        boost::optional<std::int64_t> owner = ownerOfPin(*m_database, pin);
        if (!exact) {
            if (owner) {
                userId = owner;
                break;
            }
            continue;
        }
        if (!owner) {
            ORV_LOG(7) << className << ": PIN=" << pin << " not found while exact match required.";
            return false;
        }
        if (userId && *userId != *owner) {
            ORV_LOG(5) << className << ": PIN=" << pin << " found but userId=." << *owner
                       << " doesn't match previous userId=" << *userId;
            return false;
        }
        userId = owner;
    }
    if (!userId) {
        ORV_LOG(7) << className << ": No PINs matched.";
        return false;
    }
    prv_loadById(*userId);
    ORV_LOG(7) << *this << (exact ? ": All PINs match." : ": At least one PIN matches.");
    if (exact) {
        bool const same = m_regId == fields.regId && m_wmidEcoId == fields.wmidEcoId && m_email == fields.email &&
                          m_nfcCookie == fields.nfcCookie && m_channelId == fields.channelId && m_pins == fields.pins;
        if (!same) {
            ORV_LOG(7) << *this << ": User found by PINs has identities that don't exactly match " << fields;
            prv_clearIdentities();
            return false;
        }
    }
    ORV_LOG(7) << className << ": One or all PINs matched.";
    return true;
}

void User::prv_clearIdentities() {
    m_regId.reset();
    m_wmidEcoId.reset();
    m_email.reset();
    m_nfcCookie.reset();
    m_pins.clear();
}

void User::prv_create(Fields const& fields, bool takeIdentities) {
    ORV_LOG(6) << className << ": Adding new User " << (takeIdentities ? "" : "(without idents) ") << "using "
               << fields;
    if (takeIdentities) {
        if (!fields.hasIdentity()) {
            throw orv::db::db_error("Refusing to create new User without any identities; " + print(fields));
        }
        if (fields.channelId || fields.jid) {
            bool const other = fields.regId || fields.wmidEcoId || fields.email || fields.nfcCookie ||
                               !fields.pins.empty() || fields.clientVersion || fields.displayName || fields.nickname ||
                               fields.emailAddress || fields.isIgnored;
            // A JID alone is no identity either: it needs the channel.
            if (other || !fields.channelId) {
                throw orv::db::db_error(
                    "Refusing to create new User with a channel id identity and another field besides jid; " +
                    print(fields));
            }
        }
        m_regId = fields.regId;
        m_wmidEcoId = fields.wmidEcoId;
        m_email = fields.email;
        m_nfcCookie = fields.nfcCookie;
        m_channelId = fields.channelId;
    }
    m_clientVersion = fields.clientVersion ? static_cast<std::int32_t>(*fields.clientVersion) : 0;
    m_displayName = fields.displayName.value_or(std::string());
    m_nickname = fields.nickname.value_or(std::string());
    m_emailAddress = fields.emailAddress.value_or(std::string());
    m_jid = fields.jid.value_or(std::string());
    m_isIgnored = fields.isIgnored.value_or(false);

    orv::db::Database& database = m_database->m_database;
    // Read before the insert: the foreign key would refuse a missing channel less clearly.
    boost::optional<std::string> channelName;
    if (m_channelId) {
        orv::db::CachedStatement select(database, "select DisplayName from Channels where ChannelId = @channelId;");
        orv::db::Executor executor(select);
        executor.bindInt64("@channelId", *m_channelId);
        if (!executor.nextRow()) {
            throw orv::db::db_error("No Channel with id=" + std::to_string(*m_channelId));
        }
        channelName = executor.getOptionalString().value_or(std::string());
    }
    {
        orv::db::CachedStatement insert(
            database,
            "insert into Users (RegIdIdent, WmidEcoIdIdent, EmailIdent, NfcCookieIdent, ChannelIdIdent, "
            "ClientVersion, DisplayName, Nickname, EmailAddress, Jid, IsIgnored) values (@regId, @wmidEcoId, "
            "@email, @nfcCookie, @channelId, @clientVersion, @displayName, @nickname, @emailAddress, @jid, "
            "@isIgnored);");
        orv::db::Executor executor(insert);
        bindOptional(executor, "@regId", m_regId);
        bindOptional(executor, "@wmidEcoId", m_wmidEcoId);
        bindOptional(executor, "@email", m_email);
        bindOptional(executor, "@nfcCookie", m_nfcCookie);
        bindOptional(executor, "@channelId", m_channelId);
        std::string const version = print(static_cast<orv::orv_im::ClientVersion::type>(m_clientVersion));
        executor.bindInt("@clientVersion", m_clientVersion, version.c_str());
        executor.bindString("@displayName", m_displayName);
        executor.bindString("@nickname", m_nickname);
        executor.bindString("@emailAddress", m_emailAddress);
        executor.bindString("@jid", m_jid);
        executor.bindBool("@isIgnored", m_isIgnored);
        executor.run();
    }
    m_id = database.lastInsertRowId();
    m_uri = Uri(Uri::Type::User, m_id);
    // A channel's user shows the channel's current name.
    if (channelName) m_displayName = *channelName;

    if (takeIdentities) {
        orv::db::CachedStatement insert(database, "insert into UserPins (UserId, Pin) values (@userId, @pin);");
        for (auto const& pin : fields.pins) {
            orv::db::Executor executor(insert);
            executor.bindInt64("@userId", m_id);
            orv::db::bindPin(executor, "@pin", pin);
            executor.run();
        }
        m_pins = fields.pins;
        prv_updateAddress();
    }
    prv_readContactId();
}

void User::prv_readContactId() {
    orv::db::CachedStatement select(m_database->m_database, "select ContactId from Contacts where UserId = @id;");
    orv::db::Executor executor(select);
    executor.bindInt64("@id", m_id);
    m_contactId.reset();
    if (executor.nextRow()) m_contactId = executor.getInt64();
}

void User::prv_loadById(std::int64_t id) {
    orv::db::Executor executor(m_database->m_userLookupById);
    executor.bindInt64("@id", id);
    if (!executor.nextRow()) throw not_found("User not found by id=" + std::to_string(id));
    prv_readRow(executor);
}

void User::prv_readRow(orv::db::Executor& row) {
    m_id = row.getInt64();
    m_uri = Uri(Uri::Type::User, m_id);
    m_regId = row.getOptionalInt64();
    m_wmidEcoId = row.getOptionalString();
    m_email = row.getOptionalString();
    m_nfcCookie = row.getOptionalInt();
    m_channelId = row.getOptionalInt64();
    m_clientVersion = static_cast<std::int32_t>(row.getInt64());
    m_displayName = row.getString();
    m_nickname = row.getString();
    m_emailAddress = row.getString();
    m_jid = row.getString();
    m_isIgnored = row.getBool();
    m_contactId = row.getOptionalInt64();
    boost::optional<std::string> minPin = row.getOptionalString();
    std::int64_t const count = row.getInt64();
    m_pins.clear();
    if (count == 1 && minPin) {
        m_pins.insert(orv::pin::Pin(*minPin));
    } else if (count > 1) {
        orv::db::Executor pins(m_database->m_userLoadPins);
        pins.bindInt64("@userId", m_id);
        while (pins.nextRow()) m_pins.insert(pins.getPin());
        pins.requireDone();
    }
    prv_updateAddress();
}

void User::prv_updateAddress() {
    orv::orv_im::Address const defaultAddress(orv::pin::Pin::m_zero);
    if (m_pins.empty()) {
        if (m_id != Profile::userId) {
            m_address = defaultAddress;
            return;
        }
        orv::db::CachedStatement select(m_database->m_database, "select Pin from Profile;");
        orv::db::Executor executor(select);
        if (executor.nextRow()) {
            boost::optional<std::string> pin = executor.getOptionalString();
            try {
                if (pin && !pin->empty()) m_pins.insert(orv::pin::Pin(*pin));
            } catch (std::exception const& e) {
                ORV_LOG(3) << *this << ": Failed to read the profile's PIN; reason: " << e.what();
            }
        }
    }
    try {
        m_address = orv::orv_im::Address(m_regId, m_pins);
    } catch (orv::orv_im::invalid_address const& e) {
        m_address = defaultAddress;
        ORV_LOG(3) << *this << ": Failed to create Address; reason: " << e.what() << "; using default "
                   << defaultAddress.text();
    }
}

void User::prv_loadPresentation() {
    if (m_id == Profile::userId) {
        prv_loadLocalPresentation();
    } else if (m_contactId) {
        prv_loadContactPresentation();
    }
}

void User::prv_loadLocalPresentation() {
    orv::db::Database& database = m_database->m_database;
    {
        orv::db::CachedStatement select(
            database,
            "select P.PersonalMessage, A.Pcid, P.PersonalMessageTimestamp, P.AvatarHash, P.AvatarState, S.Status,\n"
            "  S.IsBusy, P.ShowLocationTimezone, P.Location, P.Timezone\n"
            "from Profile P\n"
            "  join Statuses S on P.StatusId = S.StatusId\n"
            "  left join Apps A on P.PersonalMessageAppId = A.AppId\n"
            "where P.UserId = 0;");
        orv::db::Executor executor(select);
        executor.requireRow();
        m_personalMessage = executor.getString();
        if (auto pcid = executor.getOptionalInt64()) m_personalMessageTpaUri = Uri(Uri::Type::Application, *pcid);
        m_personalMessageTimestamp = executor.getInt();
        boost::optional<std::string> hash = executor.getOptionalString();
        std::int64_t const avatarState = executor.getInt64();
        if (avatarState != 1 && hash) m_avatarHash = hash;
        m_currentStatus = executor.getString();
        m_showBusy = executor.getBool();
        m_showLocationTimezone = executor.getBool();
        boost::optional<std::string> location = executor.getOptionalString();
        boost::optional<std::string> timezone = executor.getOptionalString();
        if (*m_showLocationTimezone) {
            m_location = location;
            m_timezone = timezone;
        }
    }
    orv::db::CachedStatement apps(database, "select A.Pcid from ProfileApps PA join Apps A on PA.AppId = A.AppId;");
    orv::db::Executor executor(apps);
    while (executor.nextRow()) m_installedApps.emplace_back(Uri::Type::Application, executor.getInt64());
    executor.requireDone();
}

void User::prv_readContactPresentation(orv::db::Executor& row) {
    m_personalMessage = row.getString();
    boost::optional<std::string> pcid = row.getOptionalString();
    if (pcid) m_personalMessageTpaUri = Uri(Uri::Type::Application, *pcid);
    m_personalMessageTimestamp = row.getInt();
    m_nowPlayingMessage = row.getString();
    std::string hash = row.getString();
    bool const dirty = row.getBool();
    if (!dirty) m_avatarHash = hash;
    m_currentStatus = row.getString();
    m_showBusy = row.getBool();
    m_blockRecentUpdates = row.getBool();
    m_location = row.getOptionalString();
    m_timezone = row.getOptionalString();
    m_showLocationTimezone = m_location || m_timezone;
}

void User::prv_loadContactPresentation() {
    orv::db::Database& database = m_database->m_database;
    {
        orv::db::CachedStatement select(
            database,
            "select C.PersonalMessage, C.PersonalMessagePcid, C.PersonalMessageTimestamp, C.NowPlayingMessage,\n"
            "  C.AvatarHash, C.IsAvatarDirty, C.CurrentStatus, C.IsStatusBusy, C.BlockRecentUpdates, C.Location,\n"
            "  C.Timezone\n"
            "from Contacts C where C.ContactId = @contactId;");
        orv::db::Executor executor(select);
        executor.bindInt64("@contactId", *m_contactId);
        executor.requireRow();
        prv_readContactPresentation(executor);
    }
    orv::db::CachedStatement apps(database,
                                  "select A.Pcid from ContactApps CA join Apps A on CA.AppId = A.AppId "
                                  "where CA.ContactId = @contactId;");
    orv::db::Executor executor(apps);
    executor.bindInt64("@contactId", *m_contactId);
    while (executor.nextRow()) m_installedApps.emplace_back(Uri::Type::Application, executor.getInt64());
    executor.requireDone();
}

bool User::loadAllContacts(db::MasterDb& database, std::vector<std::unique_ptr<User>>& users) {
    users.clear();
    try {
        {
            orv::db::Executor executor(database.m_userLoadAllContacts);
            while (executor.nextRow()) {
                users.emplace_back(new User(database, executor, ContactRow()));
            }
            executor.requireDone();
        }
        if (users.empty()) return true;
        orv::db::Executor executor(database.m_userLoadContactApps);
        auto user = users.begin();
        while (executor.nextRow()) {
            std::int64_t const userId = executor.getInt64();
            std::int64_t const pcid = executor.getInt64();
            while (user != users.end() && (*user)->m_id != userId) ++user;
            if (user == users.end()) {
                ORV_LOG(2) << className << ": Can't find userId=" << userId
                           << " referenced in app URI results for pcid=" << pcid;
                throw orv::db::db_error("ContactApp results mismatched User results");
            }
            (*user)->m_installedApps.emplace_back(Uri::Type::Application, pcid);
        }
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error retrieving all contact users: " << e.what();
        return false;
    }
    return true;
}

}  // namespace pav::data
