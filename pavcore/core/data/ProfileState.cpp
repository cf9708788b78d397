// Setup and credential states, event flags, reset, PIN change, block flag and the data wipe.
#include "pavcore/core/data/Profile.h"

#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/Print.h"

#include <boost/filesystem/operations.hpp>

#include <ostream>

namespace pav::data {

namespace {

char const className[] = "pav::data::Profile";

// A path as the wipe logs it: between double quotes, with '"' and '&' escaped by '&'.
std::string quoted(std::string const& path) {
    std::string out = "\"";
    for (char c : path) {
        if (c == '"' || c == '&') out += '&';
        out += c;
    }
    return out + "\"";
}

}  // namespace

SetupState::type Profile::setupState() const {
    if (isDisabled) return SetupState::Disabled;
    if (!userInitiatedSetup) return SetupState::NotRequested;
    if (!isProfileSetup || contactListVersion == 0 || migrationPin) return SetupState::Ongoing;
    return SetupState::Success;
}

boost::optional<Profile::ProgressState::type> Profile::progressState() const {
    if (setupState() != SetupState::Ongoing) return boost::none;
    if (migrationRegistrationId || !migrationEmailAddress.empty()) return ProgressState::Restoring;
    if (migrationPin) return ProgressState::Transferring;
    if (address.registrationId()) return ProgressState::Restoring;
    return ProgressState::Completing;
}

Profile::WmidState::State::type Profile::credentialsState() const {
    if (pin == orv::pin::Pin::m_zero || wmidEcoId.empty() || wmidToken.empty()) return WmidState::State::Unknown;
    if (address.registrationId()) return WmidState::State::Verified;
    return WmidState::State::Known;
}

bool Profile::updateEventFlags(EventFlags const& flags) {
    if (!flags.hasNewInvite && !flags.hasNewMessage && !flags.hasNewUpdate && !flags.hasNewChannelPost &&
        !flags.hasNewPushedChannel)
        return true;
    try {
        orv::db::CachedStatement statement(
            database.m_database,
            "update ProfileEventFlags set"
            " HasNewInvite = coalesce(@hasNewInvite, HasNewInvite),"
            " HasNewMessage = coalesce(@hasNewMessage, HasNewMessage),"
            " HasNewUpdate = coalesce(@hasNewUpdate, HasNewUpdate),"
            " HasNewChannelPost = coalesce(@hasNewChannelPost, HasNewChannelPost),"
            " HasNewPushedChannel = coalesce(@hasNewPushedChannel, HasNewPushedChannel)");
        orv::db::Executor executor(statement);
        orv::db::bindOptional(executor, "@hasNewInvite", flags.hasNewInvite);
        orv::db::bindOptional(executor, "@hasNewMessage", flags.hasNewMessage);
        orv::db::bindOptional(executor, "@hasNewUpdate", flags.hasNewUpdate);
        orv::db::bindOptional(executor, "@hasNewChannelPost", flags.hasNewChannelPost);
        orv::db::bindOptional(executor, "@hasNewPushedChannel", flags.hasNewPushedChannel);
        executor.run();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Can't write changes to ProfileEventFlags: " << e.what();
        return false;
    }
    if (flags.hasNewInvite) hasNewInvite = *flags.hasNewInvite;
    if (flags.hasNewMessage) hasNewMessage = *flags.hasNewMessage;
    if (flags.hasNewUpdate) hasNewUpdate = *flags.hasNewUpdate;
    if (flags.hasNewChannelPost) hasNewChannelPost = *flags.hasNewChannelPost;
    if (flags.hasNewPushedChannel) hasNewPushedChannel = *flags.hasNewPushedChannel;
    return true;
}

void Profile::reset() {
    ORV_LOG(5) << className << ": Resetting profile";
    Update update;
    update.pins.emplace();
    update.registrationId.emplace();
    update.registrationPassword.emplace();
    update.registrationKey.emplace();
    update.keyNegoEncryptionKey.emplace();
    update.avatarHash.emplace();
    update.displayName.emplace();
    update.setPersonalMessage(std::string(), boost::none);
    update.guid = forcedGuid.empty() ? defaultGuid : forcedGuid;
    update.suid.emplace();
    update.contactListVersion = 0;
    update.isProfileSetup = false;
    update.userInitiatedSetup = false;
    update.migrationRegistrationId.emplace();
    update.migrationEncryptedRegKey.emplace();
    update.migrationEmailAddress.emplace();
    update.migrationEmailSubject.emplace();
    update.migrationEmailBody.emplace();
    update.migrationEmailAuthToken.emplace();
    save(update);
}

bool Profile::resetServerInfo() {
    Update update;
    update.pins.emplace();
    update.guid = forcedGuid.empty() ? defaultGuid : forcedGuid;
    update.suid.emplace();
    return save(update);
}

bool Profile::changePin(orv::pin::Pin const& newPin) {
    if (newPin == pin) return false;
    if (pin == orv::pin::Pin::m_zero && !address.registrationId()) {
        try {
            orv::db::CachedStatement statement(database.m_database, "update Profile set Pin = @pin");
            orv::db::Executor executor(statement);
            orv::db::bindPin(executor, "@pin", newPin);
            executor.run();
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << className << ": Can't write pin changes to Profile: " << e.what();
            return false;
        }
        pin = newPin;
        address = orv::orv_im::Address(newPin);
        return true;
    }
    ORV_LOG(2) << className << ": Attempt to change pin from pin=" << pin << " to pin=" << newPin
               << "; wiping PAV data";
    wipeData();
    return false;
}

void Profile::setBlockFlag(bool blocked) {
    Update update;
    update.isBlocked = blocked;
    if (!save(update)) {
        ORV_LOG(1) << className
                   << ": Can't write block flag to the database; applying it in memory anyway as a last resort";
    }
    isBlocked = blocked;
}

void Profile::wipeData() {
    ORV_LOG(4) << className << ": Starting PAV data wipe";
    reset();
    try {
        orv::db::CachedStatement statement(database.m_database, "pragma user_version=-1");
        orv::db::Executor(statement).run();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error setting master database version to -1 for PAV data wipe: " << e.what()
                   << "; continuing";
    }
    for (std::string const& path : m_dataFiles) {
        ORV_LOG(6) << className << ": Unlinking " << quoted(path);
        try {
            // rmdir for a directory, which must be empty; unlink for anything else; a missing
            // path is no error.
            boost::filesystem::remove(path);
        } catch (boost::filesystem::filesystem_error const& e) {
            ORV_LOG(2) << className << ": Error deleting PAV data files: " << e.what() << "; continuing";
        }
    }
    ORV_LOG(5) << className << ": Removed PAV data files";
    ORV_LOG(4) << className << ": Completed PAV data wipe, stopping pavcore";
    m_wipeExit(0);
}

std::ostream& operator<<(std::ostream& out, SetupState::type state) {
    switch (state) {
    case SetupState::NotRequested: return out << "NotRequested";
    case SetupState::Ongoing: return out << "Ongoing";
    case SetupState::Success: return out << "Success";
    case SetupState::Error: return out << "Error";
    case SetupState::Disabled: return out << "Disabled";
    }
    return orv::string::printEnumCode(out, state);
}

std::ostream& operator<<(std::ostream& out, Profile::ProgressState::type state) {
    switch (state) {
    case Profile::ProgressState::Restoring: return out << "Restoring";
    case Profile::ProgressState::Transferring: return out << "Transferring";
    case Profile::ProgressState::Completing: return out << "Completing";
    }
    return orv::string::printEnumCode(out, state);
}

std::ostream& operator<<(std::ostream& out, Profile::WmidState::State::type state) {
    switch (state) {
    case Profile::WmidState::State::Verified: return out << "Verified";
    case Profile::WmidState::State::Known: return out << "Known";
    case Profile::WmidState::State::Unknown: return out << "Unknown";
    }
    return orv::string::printEnumCode(out, state);
}

}  // namespace pav::data
