#include "pavcore/core/data/Profile.h"

#include "pavcore/core/data/App.h"
#include "pavcore/core/data/Status.h"
#include "pavcore/core/data/detail/text.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/data/sanitizeDisplayName.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Database.h"
#include "runtime/db/Executor.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/Savepoint.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <sqlite3.h>

#include <sstream>

namespace pav::data {

std::int64_t const Profile::userId = 0;
Uri const Profile::uri(Uri::Type::User, 0LL);
std::string const Profile::globalName = "profile";
std::string const Profile::Update::listType = "global";
std::string const Profile::LocalUserUpdate::listType = "user";

namespace {

char const className[] = "pav::data::Profile";

char const profileQuery[] =
    "select U.DisplayName, P.IsDisplayNameSynced, P.PersonalMessage, P.PersonalMessageAppId, "
    "P.IsPersonalMessageSynced, P.PersonalMessageTimestamp, P.StatusId, S.Status, S.IsBusy, "
    "P.ShowWhatImListeningTo, U.ClientVersion, P.PlatformVersion, U.RegIdIdent, P.RegistrationPassword, "
    "P.IsRegistrationPasswordSynced, P.IsBlocked, P.IsDisabled, P.AvatarHash, P.AvatarType, P.AvatarState, "
    "P.EncryptedRegistrationKey, P.KeyNegoEncryptionKey, P.Guid, P.Suid, P.ContactListVersion, "
    "ifnull(U.WmidEcoIdIdent,''), P.WmidToken, P.IsProfileSetup, P.UserInitiatedSetup, P.MigrationRegistrationId, "
    "P.MigrationEncryptedRegistrationKey, P.MigrationEmailAddress, P.MigrationEmailSubject, P.MigrationEmailBody, "
    "P.MigrationEmailAuthToken, P.MigrationPin, P.MigrationPersonalMessage, P.KeepChatHistory, "
    "P.ShowLocationTimezone, P.Location, P.Timezone, F.HasNewInvite, F.HasNewMessage, F.HasNewUpdate, "
    "F.HasNewChannelPost, F.HasNewPushedChannel, P.DeviceProfileRequestId, P.DeviceProfileRequestTimestamp "
    "from Profile P join Users U on P.UserId = U.UserId join Statuses S on P.StatusId = S.StatusId "
    "left join ProfileEventFlags F";

char const saveProfileSql[] =
    "update Profile set"
    " IsDisplayNameSynced = coalesce(@displayNameSynced, IsDisplayNameSynced),"
    " PersonalMessage = coalesce(@personalMessage, PersonalMessage),"
    " PersonalMessageAppId = @personalMessageAppId,"
    " IsPersonalMessageSynced = coalesce(@personalMessageSynced, IsPersonalMessageSynced),"
    " PersonalMessageTimestamp = coalesce(@personalMessageTimestamp, PersonalMessageTimestamp),"
    " StatusId = coalesce(@statusId, StatusId),"
    " ShowWhatImListeningTo = coalesce(@showWhatImListeningTo, ShowWhatImListeningTo),"
    " RegistrationPassword = coalesce(@registrationPassword, RegistrationPassword),"
    " IsRegistrationPasswordSynced = coalesce(@registrationPasswordSynced, IsRegistrationPasswordSynced),"
    " IsBlocked = coalesce(@isBlocked, IsBlocked),"
    " IsDisabled = coalesce(@isDisabled, IsDisabled),"
    " AvatarData = coalesce(@avatarData, AvatarData),"
    " AvatarHash = coalesce(@avatarHash, AvatarHash),"
    " AvatarType = coalesce(@avatarType, AvatarType),"
    " AvatarState = coalesce(@avatarState, AvatarState),"
    " EncryptedRegistrationKey = coalesce(@registrationKey, EncryptedRegistrationKey),"
    " KeyNegoEncryptionKey = coalesce(@keyNegoEncryptionKey, KeyNegoEncryptionKey),"
    " Guid = coalesce(@guid, Guid),"
    " Suid = coalesce(@suid, Suid),"
    " ContactListVersion = coalesce(@contactListVersion, ContactListVersion),"
    " WmidToken = coalesce(@wmidToken, WmidToken),"
    " IsProfileSetup = coalesce(@isProfileSetup, IsProfileSetup),"
    " UserInitiatedSetup = coalesce(@userInitiatedSetup, UserInitiatedSetup),"
    " MigrationRegistrationId = @migrationRegistrationId,"
    " MigrationEncryptedRegistrationKey = coalesce(@migrationEncryptedRegKey, MigrationEncryptedRegistrationKey),"
    " MigrationEmailAddress = coalesce(@migrationEmailAddress, MigrationEmailAddress),"
    " MigrationEmailSubject = coalesce(@migrationEmailSubject, MigrationEmailSubject),"
    " MigrationEmailBody = coalesce(@migrationEmailBody, MigrationEmailBody),"
    " MigrationEmailAuthToken = coalesce(@migrationEmailAuthToken, MigrationEmailAuthToken),"
    " MigrationPin = @migrationPin,"
    " MigrationPersonalMessage = coalesce(@migrationPersonalMessage, MigrationPersonalMessage),"
    " KeepChatHistory = coalesce(@keepChatHistory, KeepChatHistory),"
    " ShowLocationTimezone = coalesce(@showLocationTimezone, ShowLocationTimezone),"
    " Location = coalesce(@location, Location),"
    " Timezone = coalesce(@timezone, Timezone),"
    " DeviceProfileRequestId = @deviceProfileRequestId,"
    " DeviceProfileRequestTimestamp = coalesce(@deviceProfileRequestTimestamp, DeviceProfileRequestTimestamp)";

template <typename T>
boost::optional<T> const& chosen(boost::optional<boost::optional<T>> const& update, boost::optional<T> const& current) {
    return update ? *update : current;
}

void bindProfile(orv::db::Executor& e, Profile::Update const& u, Profile const& p, bool writeGuid, bool writeSuid,
                 boost::optional<std::int64_t> const& appId) {
    orv::db::bindOptional(e, "@displayNameSynced", u.displayNameSynced);
    orv::db::bindOptional(e, "@personalMessage", u.personalMessage);
    orv::db::bindOptional(e, "@personalMessageAppId", appId);
    orv::db::bindOptional(e, "@personalMessageSynced", u.personalMessageSynced);
    orv::db::bindOptional(e, "@personalMessageTimestamp", u.personalMessageTimestamp);
    orv::db::bindOptional(e, "@statusId", u.statusId);
    orv::db::bindOptional(e, "@showWhatImListeningTo", u.showWhatImListeningTo);
    orv::db::bindOptional(e, "@registrationPassword", u.registrationPassword);
    orv::db::bindOptional(e, "@registrationPasswordSynced", u.registrationPasswordSynced);
    orv::db::bindOptional(e, "@isBlocked", u.isBlocked);
    orv::db::bindOptional(e, "@isDisabled", u.isDisabled);
    orv::db::bindOptionalBlob(e, "@avatarData", u.avatarData);
    orv::db::bindOptional(e, "@avatarHash", u.avatarHash);
    orv::db::bindOptional(e, "@avatarType", u.avatarType);
    if (u.avatarState)
        e.bindInt64("@avatarState", *u.avatarState);
    else
        e.bindNull("@avatarState");
    orv::db::bindOptionalBlob(e, "@registrationKey", u.registrationKey);
    orv::db::bindOptionalBlob(e, "@keyNegoEncryptionKey", u.keyNegoEncryptionKey);
    orv::db::bindOptional(e, "@guid", writeGuid ? u.guid : boost::none);
    orv::db::bindOptional(e, "@suid", writeSuid ? u.suid : boost::none);
    orv::db::bindOptional(e, "@contactListVersion", u.contactListVersion);
    orv::db::bindOptional(e, "@wmidToken", u.wmidToken);
    orv::db::bindOptional(e, "@isProfileSetup", u.isProfileSetup);
    orv::db::bindOptional(e, "@userInitiatedSetup", u.userInitiatedSetup);
    orv::db::bindOptional(e, "@migrationRegistrationId", chosen(u.migrationRegistrationId, p.migrationRegistrationId));
    orv::db::bindOptional(e, "@migrationEncryptedRegKey", u.migrationEncryptedRegKey);
    orv::db::bindOptional(e, "@migrationEmailAddress", u.migrationEmailAddress);
    orv::db::bindOptional(e, "@migrationEmailSubject", u.migrationEmailSubject);
    orv::db::bindOptional(e, "@migrationEmailBody", u.migrationEmailBody);
    orv::db::bindOptional(e, "@migrationEmailAuthToken", u.migrationEmailAuthToken);
    auto const& migrationPin = chosen(u.migrationPin, p.migrationPin);
    if (migrationPin)
        orv::db::bindPin(e, "@migrationPin", *migrationPin);
    else
        e.bindNull("@migrationPin");
    orv::db::bindOptional(e, "@migrationPersonalMessage", u.migrationPersonalMessage);
    orv::db::bindOptional(e, "@keepChatHistory", u.keepChatHistory);
    orv::db::bindOptional(e, "@showLocationTimezone", u.showLocationTimezone);
    orv::db::bindOptional(e, "@location", u.location);
    orv::db::bindOptional(e, "@timezone", u.timezone);
    orv::db::bindOptional(e, "@deviceProfileRequestId", chosen(u.deviceProfileRequestId, p.deviceProfileRequestId));
    orv::db::bindOptional(e, "@deviceProfileRequestTimestamp", u.deviceProfileRequestTimestamp);
}

// A database failure of one step of save, with the text its log line starts with.
struct SaveFailure {
    char const* text;
    std::string what;
    int resultCode;
};

template <typename Step>
void step(char const* text, Step run) {
    try {
        run();
    } catch (orv::db::db_error const& e) {
        throw SaveFailure{text, e.what(), e.resultCode()};
    }
}

}  // namespace

Profile::Profile(db::MasterDb& database, orv::pin::Pin const& devicePin, std::string const& defaultGuid,
                 std::string const& forcedGuid, std::string const& javaAppVersion, std::uint64_t bundleVersion,
                 AppFilter appFilter, WipeExit wipeExit, std::vector<std::string> dataFiles, BeforeWipe beforeWipe,
                 OnChanged onChanged, std::string contactKeySalt)
    : database(database),
      defaultGuid(defaultGuid),
      forcedGuid(forcedGuid),
      pin(devicePin),
      address(devicePin),
      bundleVersion(bundleVersion),
      javaAppVersion(javaAppVersion),
      clientBundle(formatBundleVersion(bundleVersion)),
      m_contactKeySalt(std::move(contactKeySalt)),
      m_wipeExit(std::move(wipeExit)),
      m_dataFiles(std::move(dataFiles)),
      m_appFilter(std::move(appFilter)),
      m_beforeWipe(std::move(beforeWipe)) {
    prv_load();
    m_onChanged = std::move(onChanged);
}

void Profile::reload() {
    devicePinRegistered = false;
    personalMessagePcid.reset();
    prv_load();
    if (m_onChanged) m_onChanged(*this);
}

void Profile::prv_load() {
    orv::db::OwnTransaction transaction(database.m_database);
    {
        orv::db::CachedStatement select(database.m_database, "select Pin from Profile");
        orv::db::Executor executor(select);
        std::string const stored = executor.requireRow().getString();
        if (!stored.empty() && stored != pin.text())
            throw orv::db::db_error("Device PIN " + pin.text() + " does not match db Pin " + stored);
        if (stored.empty()) {
            orv::db::CachedStatement update(database.m_database, "update Profile set Pin = @pin");
            orv::db::Executor write(update);
            orv::db::bindPin(write, "@pin", pin);
            write.run();
        }
    }
    boost::optional<std::int64_t> personalMessageAppId;
    boost::optional<std::int64_t> registrationId;
    {
        orv::db::CachedStatement select(database.m_database, profileQuery);
        orv::db::Executor row(select);
        if (!row.nextRow()) throw orv::db::db_error("Error retrieving Profile: no rows returned");
        displayName = row.getString();
        displayNameSynced = row.getBool();
        personalMessage = row.getString();
        personalMessageAppId = row.getOptionalInt64();
        personalMessageSynced = row.getBool();
        personalMessageTimestamp = row.getUInt();
        statusId = row.getInt64();
        status = row.getString();
        isBusy = row.getBool();
        showWhatImListeningTo = row.getBool();
        clientVersion = static_cast<std::uint32_t>(row.getInt64());
        platformVersion = row.getUInt();
        registrationId = row.getOptionalInt64();
        registrationPassword = row.getString();
        registrationPasswordSynced = row.getBool();
        isBlocked = row.getBool();
        isDisabled = row.getBool();
        avatarHash = row.getString();
        avatarType = row.getString();
        avatarState = static_cast<AvatarState::type>(row.getInt64());
        registrationKey = row.getBlob();
        keyNegoEncryptionKey = row.getBlob();
        guid = row.getString();
        suid = row.getString();
        contactListVersion = row.getUInt();
        wmidEcoId = row.getString();
        wmidToken = row.getString();
        isProfileSetup = row.getBool();
        userInitiatedSetup = row.getBool();
        migrationRegistrationId = row.getOptionalInt64();
        migrationEncryptedRegKey = row.getString();
        migrationEmailAddress = row.getString();
        migrationEmailSubject = row.getString();
        migrationEmailBody = row.getString();
        migrationEmailAuthToken = row.getString();
        migrationPin = row.getOptionalPin();
        migrationPersonalMessage = row.getString();
        keepChatHistory = row.getBool();
        showLocationTimezone = row.getBool();
        location = row.getString();
        timezone = row.getString();
        hasNewInvite = row.getOptionalBool().value_or(false);
        hasNewMessage = row.getOptionalBool().value_or(false);
        hasNewUpdate = row.getOptionalBool().value_or(false);
        hasNewChannelPost = row.getOptionalBool().value_or(false);
        hasNewPushedChannel = row.getOptionalBool().value_or(false);
        deviceProfileRequestId = row.getOptionalInt();
        deviceProfileRequestTimestamp = row.getUInt();
    }
    if (personalMessageAppId) personalMessagePcid = App::loadById(database, *personalMessageAppId).pcid;
    if (!forcedGuid.empty())
        guid = forcedGuid;
    else if (guid.empty())
        guid = defaultGuid;
    if (displayName.empty()) {
        displayName = pin.text();
        ORV_LOG(5) << className << ": No display name; using PIN=" << pin;
        orv::db::CachedStatement update(database.m_database,
                                        "update Users set DisplayName = @displayName  where UserId = 0");
        orv::db::Executor write(update);
        write.bindString("@displayName", displayName).run();
    }
    // The local user's client is this one: every request, invitation and answer announces its
    // version, and a contact that read none took the phone for one of the oldest clients.
    if (clientVersion != ownClientVersion) {
        ORV_LOG(5) << className << ": Client version " << clientVersion << " stored; this client is version "
                   << ownClientVersion;
        clientVersion = ownClientVersion;
        orv::db::CachedStatement update(database.m_database,
                                        "update Users set ClientVersion = @clientVersion where UserId = 0");
        orv::db::Executor write(update);
        write.bindInt64("@clientVersion", clientVersion).run();
    }
    std::set<orv::pin::Pin> pins{pin};
    address = orv::orv_im::Address(registrationId, pins);
    {
        orv::db::CachedStatement select(database.m_database, "select Pin from UserPins where UserId = 0");
        orv::db::Executor executor(select);
        while (executor.nextRow()) {
            orv::pin::Pin const stored = executor.getPin();
            if (stored == pin)
                devicePinRegistered = true;
            else
                address.addPin(stored);
        }
        executor.requireDone();
    }
    prv_computeContactKey();
    transaction.commit();
}

void Profile::prv_computeContactKey() {
    boost::optional<std::string> key = ContactKey::derive(wmidEcoId, m_contactKeySalt);
    if (!key) {
        contactKey.clear();
        ORV_LOG(2) << className
                   << ": Unable to generate a contact encryption key; SHA-256 hash of ecoId size=" << wmidEcoId.size()
                   << " and salt failed";
        return;
    }
    contactKey = *key;
}

bool Profile::save(Update const& update) {
    m_lastSaveFailure = 0;
    SetupState::type const previousState = setupState();
    boost::optional<std::int64_t> const registrationId =
        update.registrationId ? *update.registrationId : address.registrationId();
    bool const writeGuid = forcedGuid.empty();
    bool const writeSuid = forcedGuid.empty() || !update.guid || *update.guid == forcedGuid;
    boost::optional<std::int64_t> const pcid =
        update.personalMessage ? update.personalMessagePcid : personalMessagePcid;
    boost::optional<std::int64_t> appId;
    if (pcid) {
        try {
            appId = App(database, *pcid).appId;
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << className << ": Unable to retrieve AppId for pcid=" << *pcid << ": " << e.what();
        }
    }
    orv::orv_im::Address newAddress = address;
    bool newDevicePinRegistered = devicePinRegistered;
    boost::optional<Status> loadedStatus;
    boost::optional<std::string> cleanName;
    if (update.displayName) cleanName = core::sanitizeDisplayName(*update.displayName, pin.text());
    try {
        // Undoes this save's own writes, inside a caller's transaction as well as outside one.
        boost::optional<orv::db::Savepoint> transaction;
        step(": Can't write changes to Profile: ", [&] { transaction.emplace(database.m_database, "profileSave"); });
        if (update.pins) {
            step(": Can't write changes to Profile: ", [&] {
                orv::db::CachedStatement remove(database.m_database, "delete from UserPins where UserId = 0");
                orv::db::Executor(remove).run();
            });
            newDevicePinRegistered = false;
            step(": Can't write Profile pins: ", [&] {
                orv::db::CachedStatement insert(database.m_database,
                                                "insert into UserPins   (UserId, Pin) values   (0, @pin)");
                for (orv::pin::Pin const& each : *update.pins) {
                    orv::db::Executor executor(insert);
                    orv::db::bindPin(executor, "@pin", each);
                    executor.run();
                    if (each == pin) newDevicePinRegistered = true;
                }
            });
            newAddress = update.pins->empty() ? orv::orv_im::Address(registrationId, {pin})
                                              : orv::orv_im::Address(registrationId, *update.pins);
        } else if (update.registrationId) {
            newAddress = orv::orv_im::Address(registrationId, address.pins());
        }
        if (update.statusId) {
            try {
                loadedStatus = Status(database, *update.statusId);
            } catch (orv::db::db_error const& e) {
                ORV_LOG(2) << className << ": Unable to retrieve Status for statusId=" << *update.statusId << ": "
                           << e.what();
                // No such status is the request's fault; a read the store failed is the store's.
                if (orv::db::isTransient(e.resultCode())) m_lastSaveFailure = e.resultCode();
                return false;
            }
        }
        step(": Can't write changes to Profile: ", [&] {
            orv::db::CachedStatement statement(database.m_database, saveProfileSql);
            orv::db::Executor executor(statement);
            bindProfile(executor, update, *this, writeGuid, writeSuid, appId);
            executor.run();
        });
        step(": Can't write changes to Profile: ", [&] {
            orv::db::CachedStatement statement(database.m_database,
                                               "update Users set RegIdIdent = @regId,"
                                               " WmidEcoIdIdent = coalesce(@wmidEcoId, WmidEcoIdIdent),"
                                               " DisplayName = coalesce(@displayName, DisplayName) where UserId = 0");
            orv::db::Executor executor(statement);
            orv::db::bindOptional(executor, "@regId", registrationId);
            orv::db::bindOptional(executor, "@wmidEcoId", update.wmidEcoId);
            orv::db::bindOptional(executor, "@displayName", cleanName);
            executor.run();
        });
        step(": Can't write changes to Profile: ", [&] { transaction->release(); });
    } catch (SaveFailure const& failure) {
        // The store keeps its data: the savepoint rolls back what this save wrote.
        ORV_LOG(2) << className << failure.text << failure.what;
        // A step that failed on a transaction the store had already rolled back carries no code.
        int const noted = database.m_database.lastFailure();
        m_lastSaveFailure = failure.resultCode != 0 ? failure.resultCode : noted != 0 ? noted : SQLITE_ERROR;
        return false;
    }
    prv_apply(update, cleanName.value_or(displayName), writeGuid, writeSuid, pcid, newAddress, newDevicePinRegistered,
              loadedStatus ? &loadedStatus->status : nullptr, loadedStatus ? &loadedStatus->isBusy : nullptr);
    if (m_onChanged && (update.registrationId || update.registrationKey || update.isBlocked || update.isDisabled ||
                        update.avatarHash || update.personalMessage || update.displayName || update.avatarData ||
                        setupState() != previousState)) {
        m_onChanged(*this);
    }
    return true;
}

void Profile::prv_apply(Update const& u, std::string const& newDisplayName, bool writeGuid, bool writeSuid,
                        boost::optional<std::int64_t> const& pcid, orv::orv_im::Address const& newAddress,
                        bool newDevicePinRegistered, std::string const* newStatus, bool const* newIsBusy) {
    address = newAddress;
    devicePinRegistered = newDevicePinRegistered;
    auto set = [](auto& field, auto const& value) {
        if (value) field = *value;
    };
    set(registrationPassword, u.registrationPassword);
    set(registrationPasswordSynced, u.registrationPasswordSynced);
    set(isBlocked, u.isBlocked);
    set(isDisabled, u.isDisabled);
    if (writeGuid) set(guid, u.guid);
    if (writeSuid) set(suid, u.suid);
    displayName = newDisplayName;
    set(displayNameSynced, u.displayNameSynced);
    if (u.personalMessage) {
        personalMessage = *u.personalMessage;
        personalMessagePcid = pcid;
    }
    set(personalMessageSynced, u.personalMessageSynced);
    set(personalMessageTimestamp, u.personalMessageTimestamp);
    set(statusId, u.statusId);
    set(showWhatImListeningTo, u.showWhatImListeningTo);
    set(nowPlayingMessage, u.nowPlayingMessage);
    set(avatarHash, u.avatarHash);
    set(avatarType, u.avatarType);
    set(avatarState, u.avatarState);
    set(registrationKey, u.registrationKey);
    set(keyNegoEncryptionKey, u.keyNegoEncryptionKey);
    if (u.contactListVersion) contactListVersion = static_cast<std::uint32_t>(*u.contactListVersion);
    set(wmidToken, u.wmidToken);
    set(isProfileSetup, u.isProfileSetup);
    set(userInitiatedSetup, u.userInitiatedSetup);
    set(migrationRegistrationId, u.migrationRegistrationId);
    set(migrationEncryptedRegKey, u.migrationEncryptedRegKey);
    set(migrationPin, u.migrationPin);
    set(migrationEmailAddress, u.migrationEmailAddress);
    set(migrationEmailSubject, u.migrationEmailSubject);
    set(migrationEmailBody, u.migrationEmailBody);
    set(migrationEmailAuthToken, u.migrationEmailAuthToken);
    set(migrationPersonalMessage, u.migrationPersonalMessage);
    set(keepChatHistory, u.keepChatHistory);
    set(showLocationTimezone, u.showLocationTimezone);
    set(location, u.location);
    set(timezone, u.timezone);
    set(deviceProfileRequestId, u.deviceProfileRequestId);
    set(deviceProfileRequestTimestamp, u.deviceProfileRequestTimestamp);
    if (newStatus) status = *newStatus;
    if (newIsBusy) isBusy = *newIsBusy;
    if (u.wmidEcoId) {
        wmidEcoId = *u.wmidEcoId;
        prv_computeContactKey();
    }
}

bool Profile::loadAvatarData(std::string& data) const {
    try {
        orv::db::CachedStatement select(database.m_database, "select AvatarData from Profile");
        orv::db::Executor executor(select);
        data = executor.requireRow().getBlob();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Can't load avatar data: " << e.what();
        return false;
    }
    return true;
}

orv::pin::Pin Profile::loadPin(db::MasterDb& database) {
    orv::db::CachedStatement select(database.m_database, "select Pin from Profile");
    orv::db::Executor executor(select);
    return executor.requireRow().getPin();
}

void Profile::reloadStatus() {
    Status const loaded(database, statusId);
    status = loaded.status;
    isBusy = loaded.isBusy;
}

bool Profile::isOwnAddress(orv::orv_im::Address const& other) const {
    if (other.registrationId() && address.registrationId() && *other.registrationId() == *address.registrationId())
        return true;
    for (orv::pin::Pin const& each : other.pins())
        if (address.pins().count(each)) return true;
    return false;
}

std::string Profile::formatBundleVersion(std::uint64_t version) {
    std::ostringstream out;
    for (int shift = 48; shift >= 0; shift -= 16) {
        out << ((version >> shift) & 0xffff);
        if (shift) out << '.';
    }
    return out.str();
}

Profile::Update& Profile::Update::setPersonalMessage(std::string const& text,
                                                     boost::optional<std::int64_t> const& pcid) {
    personalMessage = detail::cut(text, maxPersonalMessageCharacters);
    personalMessagePcid = pcid;
    return *this;
}

}  // namespace pav::data
