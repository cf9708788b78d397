// Field operations of contacts: device-profile and key-exchange requests, avatar, key, updates, removal.
#include "pavcore/core/data/CollateralChanges.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/ContactListRequest.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

namespace pav::data {

using orv::db::bindOptional;

namespace {

char const className[] = "pav::data::Contact";

template <typename Bind>
std::int64_t change(db::MasterDb& database, std::string const& sql, Bind bind) {
    orv::db::CachedStatement statement(database.m_database, sql);
    orv::db::Executor executor(statement);
    bind(executor);
    executor.run();
    return executor.changes();
}

// The contact of the user with a registration id.
std::string const whereRegId = "UserId = (select UserId from Users where RegIdIdent = @regId)";

}  // namespace

bool Contact::deviceProfileRequest(db::MasterDb& database, std::int64_t regId,
                                   boost::optional<DeviceProfileRequest>& request) {
    try {
        orv::db::CachedStatement select(
            database.m_database,
            "select DeviceProfileRequestId, DeviceProfileRequestPin from Contacts where " + whereRegId + ";");
        orv::db::Executor executor(select);
        executor.bindInt64("@regId", regId);
        executor.requireRow();
        boost::optional<std::int32_t> requestId = executor.getOptionalInt();
        boost::optional<orv::pin::Pin> pin = executor.getOptionalPin();
        request.reset();
        if (requestId && pin) request = DeviceProfileRequest{*requestId, *pin};
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error retrieving DeviceProfileRequest for contact, registrationId=" << regId
                   << ": " << e.what();
        return false;
    }
    return true;
}

bool Contact::keyExchangeRequest(db::MasterDb& database, std::int64_t contactId,
                                 boost::optional<KeyExchangeRequest>& request) {
    try {
        orv::db::CachedStatement select(database.m_database,
                                        "select KeyExchangeRequestId, KeyExchangeRequestPrivateKey from Contacts "
                                        "where ContactId = @contactId;");
        orv::db::Executor executor(select);
        executor.bindInt64("@contactId", contactId);
        executor.requireRow();
        boost::optional<std::int32_t> requestId = executor.getOptionalInt();
        boost::optional<std::string> privateKey = executor.getOptionalBlob();
        request.reset();
        if (requestId && privateKey) request = KeyExchangeRequest{*requestId, *privateKey};
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error retrieving KeyExchangeRequest for contact, id=" << contactId << ": "
                   << e.what();
        return false;
    }
    return true;
}

bool Contact::setDeviceProfileRequest(db::MasterDb& database, std::int64_t regId, DeviceProfileRequest const& request,
                                      std::uint32_t timestamp) {
    try {
        std::int64_t const rows =
            change(database,
                   "update Contacts set DeviceProfileRequestPin = @pin, DeviceProfileRequestId = @requestId,\n"
                   "  DeviceProfileRequestTimestamp = @timestamp, IsOutgoingTrafficBlocked = 1 where " +
                       whereRegId + ";",
                   [&](orv::db::Executor& executor) {
                       orv::db::bindPin(executor, "@pin", request.pin);
                       executor.bindInt("@requestId", request.requestId).bindUInt("@timestamp", timestamp);
                       executor.bindInt64("@regId", regId);
                   });
        if (rows != 1) {
            ORV_LOG(2) << className << ": Error recording DeviceProfileRequest for contact, registrationId=" << regId
                       << "; contact not found";
            return false;
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error recording DeviceProfileRequest for contact, registrationId=" << regId
                   << ": " << e.what();
        return false;
    }
    return true;
}

bool Contact::clearDeviceProfileRequest(db::MasterDb& database, std::int64_t regId) {
    try {
        std::int64_t const rows = change(database,
                                         "update Contacts set DeviceProfileRequestPin = null, DeviceProfileRequestId = "
                                         "null, IsOutgoingTrafficBlocked = 0 where " +
                                             whereRegId + ";",
                                         [&](orv::db::Executor& executor) { executor.bindInt64("@regId", regId); });
        if (rows != 1) {
            ORV_LOG(2) << className
                       << ": Error clearing DeviceProfileRequestId and unblocking contact, registrationId=" << regId
                       << "; contact not found";
            return false;
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className
                   << ": Error clearing DeviceProfileRequestId and unblocking contact, registrationId=" << regId << ": "
                   << e.what();
        return false;
    }
    return true;
}

bool Contact::setKeyExchangeRequest(db::MasterDb& database, std::int64_t contactId, KeyExchangeRequest const& request) {
    try {
        std::int64_t const rows =
            change(database,
                   "update Contacts set KeyExchangeRequestId = @requestId, "
                   "KeyExchangeRequestPrivateKey = @privateKey where ContactId = @contactId;",
                   [&](orv::db::Executor& executor) {
                       executor.bindInt("@requestId", request.requestId);
                       executor.bindBlob("@privateKey", request.privateKey.data(), request.privateKey.size());
                       executor.bindInt64("@contactId", contactId);
                   });
        if (rows != 1) throw orv::db::db_error("contact not found");
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error recording KeyExchangeRequest for contact, id=" << contactId << ": "
                   << e.what();
        return false;
    }
    return true;
}

bool Contact::clearKeyExchangeRequest(db::MasterDb& database, std::int64_t contactId) {
    try {
        std::int64_t const rows =
            change(database,
                   "update Contacts set KeyExchangeRequestId = null, "
                   "KeyExchangeRequestPrivateKey = null where ContactId = @contactId;",
                   [&](orv::db::Executor& executor) { executor.bindInt64("@contactId", contactId); });
        if (rows != 1) throw orv::db::db_error("contact not found");
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error clearing KeyExchangeRequest for contact, id=" << contactId << ": "
                   << e.what();
        return false;
    }
    return true;
}

bool Contact::setEncryptedEncryptionKey(db::MasterDb& database, std::int64_t contactId, std::string const& key) {
    try {
        orv::db::OwnTransaction transaction(database.m_database);
        std::int64_t const rows =
            change(database, "update Contacts set EncryptedEncryptionKey = @key where ContactId = @contactId;",
                   [&](orv::db::Executor& executor) {
                       executor.bindBlob("@key", key.data(), key.size());
                       executor.bindInt64("@contactId", contactId);
                   });
        if (rows != 1) throw orv::db::db_error("contact not found");
        ContactListRequest::addUpdate(database, contactId, boost::none);
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error updating encryption key for contact, contactId=" << contactId << ": "
                   << e.what();
        return false;
    }
    return true;
}

bool Contact::markAvatarDirty(db::MasterDb& database, std::int64_t contactId,
                              boost::optional<std::string> const& hash) {
    try {
        change(database,
               "update Contacts set AvatarHash = coalesce(@hash, AvatarHash), IsAvatarDirty = 1 where ContactId = @id;",
               [&](orv::db::Executor& executor) {
                   bindOptional(executor, "@hash", hash);
                   executor.bindInt64("@id", contactId);
               });
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error marking avatar as dirty for contact, id=" << contactId << ": " << e.what();
        return false;
    }
    return true;
}

bool Contact::markAvatarClean(db::MasterDb& database, std::int64_t regId) {
    try {
        change(database, "update Contacts set IsAvatarDirty = 0 where " + whereRegId + ";",
               [&](orv::db::Executor& executor) { executor.bindInt64("@regId", regId); });
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error marking avatar as clean for contact, registrationId=" << regId << ": "
                   << e.what();
        return false;
    }
    return true;
}

bool Contact::clearAvatar(db::MasterDb& database, std::int64_t contactId) {
    try {
        std::int64_t const rows = change(database,
                                         "update Contacts set AvatarImage = '', AvatarHash = '', AvatarType = '', "
                                         "IsAvatarDirty = 0 where ContactId = @id and AvatarHash != '';",
                                         [&](orv::db::Executor& executor) { executor.bindInt64("@id", contactId); });
        return rows > 0;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error clearing avatar fields for contactId=" << contactId << ": " << e.what();
        return false;
    }
}

bool Contact::setAvatar(std::string const& type, std::string const& image, std::string const& hash) {
    try {
        std::int64_t const rows = change(*m_database,
                                         "update Contacts set AvatarType = @type, AvatarImage = @image, AvatarHash = "
                                         "@hash, IsAvatarDirty = 0 where UserId = @userId;",
                                         [&](orv::db::Executor& executor) {
                                             executor.bindString("@type", type);
                                             executor.bindBlob("@image", image.data(), image.size());
                                             executor.bindString("@hash", hash);
                                             executor.bindInt64("@userId", m_user->id());
                                         });
        if (rows != 1) {
            ORV_LOG(2) << *this << ": Error updating avatar fields; contact row doesn't exist.";
            return false;
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << *this << ": Error updating avatar fields; reason: " << e.what();
        return false;
    }
    avatarType = type;
    avatarImage = image;
    avatarHash = hash;
    isAvatarDirty = false;
    return true;
}

bool Contact::setRegistrationPassword(boost::optional<std::string> const& password, std::int64_t regId,
                                      CollateralChanges& changes) {
    try {
        orv::db::OwnTransaction transaction(m_database->m_database);
        bool const sameRegId = m_user->regId() == regId;
        if (!sameRegId) m_user->assignRegIdIdent(regId, changes);
        if (password) {
            change(*m_database, "update   Contacts set  RegistrationPassword = @password where  UserId = @id;",
                   [&](orv::db::Executor& executor) {
                       executor.bindString("@password", *password);
                       executor.bindInt64("@id", m_user->id());
                   });
            // A changed registration id has queued its own Update, with the old id.
            if (sameRegId) ContactListRequest::addUpdate(*m_database, id, boost::none);
        }
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << *this << ": Error updating registration info; reason: " << e.what();
        return false;
    }
    if (password) registrationPassword = *password;
    return true;
}

bool Contact::applyUpdate(db::MasterDb& database, Update const& update) {
    try {
        orv::db::OwnTransaction transaction(database.m_database);
        std::int64_t const rows = change(
            database,
            "update Contacts set PersonalMessage = coalesce(@personalMessage, PersonalMessage),\n"
            "  PersonalMessagePcid = case when @personalMessage is not null then @pcid else PersonalMessagePcid end,\n"
            "  NowPlayingMessage = coalesce(@nowPlaying, NowPlayingMessage),\n"
            "  PersonalMessageTimestamp = coalesce(@timestamp, PersonalMessageTimestamp),\n"
            "  CurrentStatus = coalesce(@status, CurrentStatus), IsStatusBusy = coalesce(@busy, IsStatusBusy),\n"
            "  PlatformVersion = coalesce(@platformVersion, PlatformVersion),\n"
            "  IsPlatformEnabled = coalesce(@platformEnabled, IsPlatformEnabled),\n"
            "  CategoryId = coalesce(@categoryId, CategoryId),\n"
            "  IsBlockedByUser = coalesce(@blockedByUser, IsBlockedByUser),\n"
            "  IsUserBlocked = coalesce(@userBlocked, IsUserBlocked),\n"
            "  Location = case when @locationTimezoneSet then @location else Location end,\n"
            "  Timezone = case when @locationTimezoneSet then @timezone else Timezone end\n"
            "where UserId = @id;",
            [&](orv::db::Executor& executor) {
                bindOptional(executor, "@personalMessage", update.personalMessage);
                bindOptional(executor, "@pcid", update.personalMessagePcid);
                bindOptional(executor, "@nowPlaying", update.nowPlayingMessage);
                bindOptional(executor, "@timestamp", update.personalMessageTimestamp);
                bindOptional(executor, "@status", update.currentStatus);
                bindOptional(executor, "@busy", update.isStatusBusy);
                bindOptional(executor, "@platformVersion", update.platformVersion);
                bindOptional(executor, "@platformEnabled", update.isPlatformEnabled);
                bindOptional(executor, "@categoryId", update.categoryId);
                bindOptional(executor, "@blockedByUser", update.isBlockedByUser);
                bindOptional(executor, "@userBlocked", update.isUserBlocked);
                executor.bindBool("@locationTimezoneSet", update.locationTimezoneSet);
                bindOptional(executor, "@location", update.location);
                bindOptional(executor, "@timezone", update.timezone);
                executor.bindInt64("@id", update.userId);
            });
        if (rows != 1) {
            ORV_LOG(2) << className << ": Error updating Contact with userId=" << update.userId
                       << "; contact not found";
            return false;
        }
        if (update.categoryId) ContactListRequest::addMove(database, update.contactId);
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error updating Contact with userId=" << update.userId << "; reason: " << e.what();
        return false;
    }
    return true;
}

void Contact::remove(CollateralChanges& changes, bool ignore, bool queueRemove, bool keepAddressAndKey) {
    try {
        orv::db::OwnTransaction transaction(m_database->m_database);
        User user(*m_database, m_user->id());
        user.deleteContact(*this, ignore, changes, queueRemove, keepAddressAndKey);
        transaction.commit();
    } catch (not_found const&) {
        ORV_LOG(6) << *this << "::remove(): User record does not exist in db. Ignoring";
    }
}

}  // namespace pav::data
