// The UI's setup requests (new account, device switch, restore from a file or an e-mail), the
// setup failure report, and the window-state request that retries what stalled while the UI was
// not visible.
#include "pavcore/core/core/UiVazozizur.h"

#include "crypto/encryptedPin.h"
#include "pavcore/core/core/ChannelReceiver.h"
#include "pavcore/core/core/DirectoryWhitelist.h"
#include "pavcore/core/core/QmtVazozizur.h"
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/Database.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/escape.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/OpenFile.h"
#include "runtime/os/exceptions.h"
#include "runtime/pin/exceptions.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <sstream>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::UiVazozizur";

bool resetsProfile(SetupError::type error) {
    switch (error) {
    case SetupError::FileNotValid:
    case SetupError::EmailNotValid:
    case SetupError::PermanentServerError:
    case SetupError::NoWintermossData:
    case SetupError::WmidMismatch: return true;
    default: return false;
    }
}

// The send-only UI has no profile and no server link to set up with.
bool wired(void const* profile, void const* link, char const* request) {
    if (profile && link) return true;
    ORV_LOG(2) << st_className << ": Ignoring \"" << request << "\" without a profile and server link";
    return false;
}

bool isNamed(SetupError::type error) { return error >= SetupError::FileNotValid && error <= SetupError::WmidMismatch; }
}  // namespace

void UiVazozizur::setSetupLinks(data::Profile& profile, QmtVazozizur& link, ChannelReceiver& channels,
                                DirectoryWhitelist const& transmitWhitelist) {
    m_profile = &profile;
    m_link = &link;
    m_channels = &channels;
    m_transmitWhitelist = &transmitWhitelist;
}

void UiVazozizur::failSetup(SetupError::type error) {
    if (m_profile && m_profile->setupState() == data::SetupState::Success) return;
    ORV_LOG(5) << st_className << ": PAV setup failed with setupError=" << error;
    std::string text = "{\"setupError\":{\"error\":";
    if (isNamed(error)) {
        std::ostringstream name;
        name << error;
        orv::json::writeString(text, name.str());
    } else {
        text += "null";
    }
    text += "}}";
    sendTo(text, "setupError", std::string());
    if (!resetsProfile(error) || !m_profile) return;
    m_profile->reset();
    sendListElement(*this, protocol::ListMessage::listElements, *m_profile, protocol::SendArgs());
    if (m_link) m_link->clearOutstandingRequests(true);
    sendListElement(*this, protocol::ListMessage::listChange, data::Profile::GlobalSetupState(*m_profile),
                    protocol::SendArgs());
}

void UiVazozizur::prv_requireNullValue(std::string const& key, orv::json::parser::Value const& value) {
    if (value.isNull()) return;
    throw orv::json::parser::exception("The \"" + key + "\" key must have a null value.");
}

void UiVazozizur::prv_startUserInitiatedSetup(std::string const& clientId) {
    if (!wired(m_profile, m_link, "setup")) return;
    data::Profile::Update update;
    update.userInitiatedSetup = true;
    // The set-up's start is kept before the set-up goes on: a store that fails it (the save or
    // its commit) leaves nothing asked of the server.
    int failure = 0;
    try {
        orv::log::SaidOnce::Try const trying(m_setupSaid);
        orv::db::OwnTransaction transaction(m_profile->database.m_database);
        if (m_profile->save(update))
            transaction.commit();
        else
            failure = m_profile->lastSaveFailure() != 0 ? m_profile->lastSaveFailure() : SQLITE_ERROR;
    } catch (orv::db::db_error const& e) {
        failure = e.resultCode() != 0 ? e.resultCode() : SQLITE_ERROR;
        prv_restoreProfile();
    }
    if (failure != 0 && m_schedule && orv::db::isTransient(failure)) {
        bool const full = orv::db::isFull(failure);
        // Nothing is wrong with the set-up: it waits for room, and the user reads why.
        if (!clientId.empty())
            sendRequestError("setupSkip", boost::none, full ? "StorageFullWaits" : "StorageErrorWaits", clientId);
        if (m_setupWaiting) return;
        m_setupWaiting = true;
        // Said when the wait starts, not at each try.
        if (!m_setupWaited)
            ORV_LOG(3) << st_className << ": " << (full ? "The phone's storage is full" : "The phone's storage fails")
                       << ": the set-up waits until its start can be stored, trying again every "
                       << st_setupRetryMs / 1000 << " s";
        m_setupWaited = true;
        m_schedule(
            [weak = std::weak_ptr<UiVazozizur*>(m_alive)] {
                auto const self = weak.lock();
                if (!self) return;
                (*self)->m_setupWaiting = false;
                (*self)->prv_startUserInitiatedSetup();
            },
            st_setupRetryMs);
        return;
    }
    m_setupSaid.clear();
    if (failure != 0) {
        ORV_LOG(2) << st_className << ": Error saving userInitiatedSetup flag; failing setup";
        failSetup(SetupError::PermanentServerError);
        return;
    }
    if (m_setupWaited) ORV_LOG(3) << st_className << ": The phone's storage took the set-up's start: it goes on";
    m_setupWaited = false;
    m_link->updateSetupState();
}

bool UiVazozizur::prv_saveMigrationMessage(std::string const& message) {
    if (!wired(m_profile, m_link, "setup")) return false;
    data::Profile::Update update;
    update.migrationPersonalMessage = message;
    if (m_profile->save(update)) return true;
    ORV_LOG(2) << st_className << ": Error saving migrationMessage to profile; failing setup";
    failSetup(SetupError::PermanentServerError);
    return false;
}

void UiVazozizur::prv_handleSetupRestoreFromEmail(std::string const& address, std::string const& subject,
                                                  std::string const& body) {
    if (address.empty()) {
        failSetup(SetupError::EmailNotValid);
        return;
    }
    data::Profile::Update update;
    update.userInitiatedSetup = true;
    update.migrationEmailAddress = address;
    update.migrationEmailSubject = subject;
    update.migrationEmailBody = body;
    if (!m_profile->save(update)) {
        ORV_LOG(2) << st_className << ": Failed to update profile; failing setupRestoreFromEmail";
        failSetup(SetupError::PermanentServerError);
        return;
    }
    if (m_setupWaited) ORV_LOG(3) << st_className << ": The phone's storage took the set-up's start: it goes on";
    m_setupWaited = false;
    m_link->updateSetupState();
}

void UiVazozizur::prv_handleSetupRestoreFromFile(std::string const& fileName) {
    // Only a file the user may send from this device is read, through the whitelist's checks.
    std::string text;
    try {
        if (!m_transmitWhitelist) throw orv::os::system_error(EACCES);
        orv::os::OpenFile const file = m_transmitWhitelist->open(fileName);
        if (!orv::os::readAll(file, text)) throw orv::os::system_error(errno);
    } catch (orv::os::system_error const& e) {
        ORV_LOG(2) << st_className << ": Failed to read restore file " << fileName << ": " << std::strerror(e.code())
                   << "; failing setupRestoreFromFile";
        failSetup(SetupError::FileNotValid);
        return;
    }
    data::Profile::Update update;
    try {
        orv::json::parser::Value const parsed(text);
        orv::json::parser::Object const& record =
            parsed.asObject().get("Database").asObject().get("Records").asArray().at(0).asObject();
        update.migrationRegistrationId =
            boost::optional<std::int64_t>(record.get("RegistrationIdKey").asScalar().asInt64());
        std::string const& key = record.get("RegistrationKey").asString();
        std::string encrypted;
        if (!crypto::encryptPin(m_profile->keyNegoEncryptionKey, key, encrypted, true)) {
            ORV_LOG(2) << st_className
                       << ": Failed to encrypt migration registration key; failing setupRestoreFromFile";
            failSetup(SetupError::PermanentServerError);
            return;
        }
        update.migrationEncryptedRegKey = encrypted;
        std::string const& pin = record.get("ContactIdKey").asString();
        try {
            update.migrationPin = boost::optional<orv::pin::Pin>(orv::pin::Pin(pin));
        } catch (orv::pin::exception const& e) {
            throw orv::json::parser::exception(std::string("\"ContactIdKey\" is not a PIN: ") + e.what());
        }
        update.userInitiatedSetup = true;
    } catch (orv::json::parser::exception const& e) {
        ORV_LOG(2) << st_className << ": Error parsing restore file " << fileName << ": " << e.what()
                   << "; failing setupRestoreFromFile";
        failSetup(SetupError::FileNotValid);
        return;
    }
    if (!m_profile->save(update)) {
        ORV_LOG(2) << st_className << ": Error saving profile with migration values; failing setupRestoreFromFile";
        failSetup(SetupError::PermanentServerError);
        return;
    }
    if (m_setupWaited) ORV_LOG(3) << st_className << ": The phone's storage took the set-up's start: it goes on";
    m_setupWaited = false;
    m_link->updateSetupState();
}

void UiVazozizur::prv_handleWindowState(std::string const& state) {
    if (state != "Visible") return;
    if (!wired(m_profile, m_link, "windowState")) return;
    if (m_profile->isDisabled) {
        m_link->checkServiceStillDisabled();
        return;
    }
    m_link->clearOutstandingRequests(false);
    m_link->updateSetupState();
    if (m_channels) m_channels->restoreOnUiStart();
}

}  // namespace pav::core
