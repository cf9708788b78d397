#include "wmgroups/database/DatabaseManager.h"

#include "runtime/db/Database.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/crypto/GroupCrypto.h"
#include "wmgroups/database/detail/guarded.h"
#include "wmgroups/database/schema.h"
#include "wmgroups/utils/file.h"
#include "wmgroups/utils/pin.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tuq::database {

using namespace detail;

namespace {

orv::db::Database::Options openOptions() {
    orv::db::Database::Options options;
    options.isPrivate = true;
    options.tempStoreInMemory = false;
    options.keepStatistics = true;
    // A request's pages stay in memory until its commit, as the core's do: the first visit of the
    // feed, spilling again and again under the process's small heap limit, cost 26 syncs.
    options.spillPages = orv::db::Database::st_spillPages;
    return options;
}

}  // namespace

DatabaseManager::DatabaseManager(orv::db::Sqlite3& sqlite, core::Profile& profile, std::string const& path,
                                 bool ignoreDatabaseMismatch, orv::io::Clock clock,
                                 orv::os::Permissions const& filePermissions)
    : DatabaseManager(sqlite, profile, path, ignoreDatabaseMismatch, std::move(clock), filePermissions,
                      Collaborators()) {}

DatabaseManager::DatabaseManager(orv::db::Sqlite3& sqlite, core::Profile& profile, std::string const& path,
                                 bool ignoreDatabaseMismatch, orv::io::Clock clock,
                                 orv::os::Permissions const& filePermissions, Collaborators collaborators)
    : m_profiler("DatabaseManager", false, clock),
      m_profile(profile),
      m_path(path),
      m_sqlite(sqlite),
      m_ignoreDatabaseMismatch(ignoreDatabaseMismatch),
      m_filePermissions(filePermissions),
      m_clock(std::move(clock)),
      m_collaborators(std::move(collaborators)),
      m_updateDecoder([](Record const&) { return true; }) {
    if (!m_collaborators.randomBytes) m_collaborators.randomBytes = &crypto::randomBytes;
    prv_openDatabase();
    prv_readSettings();
    prv_checkDatabaseOwnership();
    m_profiler.report("ready");
}

DatabaseManager::~DatabaseManager() {
    m_shared.reset();
    m_invitations.reset();
    m_general.reset();
    m_database.reset();
    m_settings.reset();
}

std::int32_t DatabaseManager::pinHash(std::string const& pinText) {
    std::uint32_t h = 0;
    for (char c : pinText) {
        // The character as a signed byte, widened; all sums modulo 2^32.
        std::uint32_t const value = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
        h ^= value + 0x9E3779B9u + (h << 6) + (h >> 2);
    }
    return static_cast<std::int32_t>(h);
}

void DatabaseManager::prv_openDatabase() {
    m_settings = std::make_unique<GeneralDatabase::Settings>();
    // Created with the final mode before SQLite sees it, so the file is never readable by others.
    int const fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, m_filePermissions.m_mode & 0777);
    if (fd >= 0) ::close(fd);
    m_database = std::make_unique<orv::db::Database>(m_sqlite, m_path, schema::scripts, schema::count, openOptions());
    if (!m_filePermissions.applyToPath(m_path)) {
        ORV_LOG(2) << st_tag << ":prv_openDatabase - cannot set permissions on " << utils::file::QuotedPath{m_path};
    }
    m_general = std::make_unique<GeneralDatabase>(m_profile, *m_database, m_clock);
    m_invitations =
        std::make_unique<InvitationDatabase>(m_profile.m_pin, *m_database, m_clock, m_collaborators.invitationIds);
    m_shared = std::make_unique<SharedDatabase>(*this, m_profile, m_collaborators.photosDirectory,
                                                m_collaborators.photoPermissions, *m_database, *m_general, m_clock);
}

void DatabaseManager::prv_readSettings() {
    try {
        m_general->readSettings(*m_settings);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << ": readSettings " << e.what()
                   << "\n**** Try to stop tuq, delete the database, and start tuq again.\n";
        throw;
    }
}

void DatabaseManager::prv_checkDatabaseOwnership() {
    std::int32_t const stored = prv_getSetting(st_ownerKey);
    std::int32_t const hash = pinHash(m_profile.m_pin);
    if (stored == st_absentSetting) {
        ORV_LOG(5) << st_tag << ":prv_checkDatabaseOwnership - Stored PIN is empty, setting PIN.";
        setSetting(st_ownerKey, hash);
    } else if (stored == hash) {
        ORV_LOG(5) << st_tag << ":prv_checkDatabaseOwnership - Device Pin matches Pin in DB."
                   << " All is well.";
    } else if (m_ignoreDatabaseMismatch) {
        ORV_LOG(3) << st_tag << ":prv_checkDatabaseOwnership - Pins do not match "
                   << "but we are ignoring.";
    } else {
        ORV_LOG(2) << st_tag << ":prv_checkDatabaseOwnership - Pins do not match, erasing Database.";
        eraseAndRestartDatabase();
        m_profile.resetStoredValues();
        setSetting(st_ownerKey, hash);
    }
}

void DatabaseManager::eraseAndRestartDatabase() {
    ORV_LOG(5) << st_tag << ":eraseAndRestartDatabase - Closing database connection.";
    m_shared.reset();
    m_general.reset();
    m_invitations.reset();
    m_database.reset();
    m_settings.reset();
    ORV_LOG(5) << st_tag << ":eraseAndRestartDatabase - Deleting database.";
    if (!utils::file::deleteFile(m_path)) {
        ORV_LOG(2) << st_tag << ":eraseAndRestartDatabase - Database does not exist in filesystem.";
    }
    // The journal of the old file must not be replayed into the new one.
    ::unlink((m_path + "-journal").c_str());
    ORV_LOG(5) << st_tag << ":eraseAndRestartDatabase - Restarting and recreating database.";
    prv_openDatabase();
}

void DatabaseManager::prv_setSetting(std::int32_t key, std::string const& value) {
    try {
        m_general->setSetting(key, value);
        (*m_settings)[key] = value;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::prv_setSetting: cannot write " << key << "->" << escaped(value) << " " << e.what();
    }
}

void DatabaseManager::setSetting(std::int32_t key, std::int32_t value) { prv_setSetting(key, std::to_string(value)); }

// The profile's settings in one commit, as the profile changes once: each in a commit of its own
// cost six commits for a new personal message.
void DatabaseManager::setProfileSettings(std::int64_t registrationId, std::string const& userName,
                                         std::string const& personalMessage, std::string const& avatarHash,
                                         std::string const& setupState, bool blocked) {
    std::pair<std::int32_t, std::string> const settings[] = {
        {11, std::to_string(registrationId)}, {12, userName}, {13, personalMessage}, {14, avatarHash}, {15, setupState},
        {16, blocked ? "true" : "false"}};
    try {
        orv::db::OwnTransaction transaction(*m_database);
        for (auto const& [key, value] : settings) m_general->setSetting(key, value);
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::setProfileSettings: cannot write the profile's settings " << e.what();
        return;
    }
    for (auto const& [key, value] : settings) (*m_settings)[key] = value;
}

void DatabaseManager::setFormerPins(std::string const& pins) { prv_setSetting(18, pins); }

std::int32_t DatabaseManager::prv_getSetting(std::int32_t key) const {
    auto const found = m_settings->find(key);
    if (found == m_settings->end()) return st_absentSetting;
    std::string const& text = found->second;
    std::size_t at = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    if (at == text.size()) return 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
    }
    errno = 0;
    long long const value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno != 0 || value < INT32_MIN || value > INT32_MAX) return 0;
    return static_cast<std::int32_t>(value);
}

bool DatabaseManager::addGlobalSplat(std::string const& key, boost::optional<std::int32_t> count) {
    return guarded(6, "::addGlobalSplat error: ", false, [&] {
        m_general->addGlobalSplat(key, count);
        return true;
    });
}

bool DatabaseManager::hasGlobalSplat(std::string const& key) {
    return guarded(6, "::hasGlobalSplat error: ", false, [&] { return m_general->hasGlobalSplat(key); });
}

std::int32_t DatabaseManager::getGlobalSplatCount(std::string const& key) {
    return guarded(6, "::getGlobalSplatCount error: ", 0, [&] { return m_general->getGlobalSplatCount(key); });
}

bool DatabaseManager::removeGlobalSplat(std::string const& key) {
    return guarded(6, "::removeGlobalSplat error: ", false, [&] {
        m_general->removeGlobalSplat(key);
        return true;
    });
}

std::unique_ptr<orv::db::Transaction> DatabaseManager::beginTransaction() {
    return std::make_unique<orv::db::Transaction>(*m_database);
}

void DatabaseManager::commitTransaction(std::unique_ptr<orv::db::Transaction> transaction) {
    if (!transaction) return;
    transaction->commit();
    m_shared->confirmCachedTableIds();
}

}  // namespace tuq::database
