// The small queries on contacts and download invitations: each prepares its fixed statement,
// binds by name, steps once and reads the first row. Database errors propagate.
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/DownloadInvitation.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/bind.h"

namespace pav::data {

namespace {

// Whether the statement yields a row.
template <typename Bind>
bool exists(db::MasterDb& database, char const* sql, Bind bind) {
    orv::db::CachedStatement select(database.m_database, sql);
    orv::db::Executor executor(select);
    bind(executor);
    return executor.nextRow();
}

}  // namespace

bool Contact::existsByPin(db::MasterDb& database, orv::pin::Pin const& pin) {
    return exists(database,
                  "select   1 from   UserPins U   join Contacts C     on (U.UserId = C.UserId) where   U.Pin = @pin;",
                  [&](orv::db::Executor& executor) { orv::db::bindPin(executor, "@pin", pin); });
}

bool Contact::existsByRegId(db::MasterDb& database, std::int64_t regId) {
    return exists(
        database,
        "select   1 from   Users U   join Contacts C     on (U.UserId = C.UserId) where   U.RegIdIdent = @regId;",
        [&](orv::db::Executor& executor) { executor.bindInt64("@regId", regId); });
}

bool Contact::existsByEcoId(db::MasterDb& database, std::string const& ecoId) {
    if (ecoId.empty()) return false;
    return exists(
        database,
        "select   1 from   Users U   join Contacts C     on (U.UserId = C.UserId) where   U.WmidEcoIdIdent = @ecoId;",
        [&](orv::db::Executor& executor) { executor.bindString("@ecoId", ecoId); });
}

bool Contact::existsByEmailAddress(std::string const& emailAddress, db::MasterDb& database) {
    if (emailAddress.empty()) return false;
    return exists(database,
                  "select   1 from   Users U   join Contacts C     on (U.UserId = C.UserId) where   U.EmailAddress = "
                  "@emailAddress;",
                  [&](orv::db::Executor& executor) { executor.bindString("@emailAddress", emailAddress); });
}

bool Contact::loadBlockRecentUpdates(db::MasterDb& database, std::int64_t contactId) {
    orv::db::CachedStatement select(database.m_database,
                                    "select   BlockRecentUpdates from   Contacts where   ContactId = @id");
    orv::db::Executor executor(select);
    executor.bindInt64("@id", contactId);
    return executor.requireRow().getBool();
}

std::uint32_t Contact::loadDeviceProfileRequestTimestamp(db::MasterDb& database, std::int64_t regId) {
    orv::db::CachedStatement select(database.m_database,
                                    "select   C.DeviceProfileRequestTimestamp from   Contacts C   join Users U     on "
                                    "(C.UserId = U.UserId) where   U.RegIdIdent = @regId");
    orv::db::Executor executor(select);
    executor.bindInt64("@regId", regId);
    return executor.requireRow().getUInt();
}

Uri Contact::userUri(db::MasterDb& database, std::int64_t contactId) {
    orv::db::CachedStatement select(database.m_database, "select UserId from Contacts where ContactId = @id;");
    orv::db::Executor executor(select);
    executor.bindInt64("@id", contactId);
    return Uri(Uri::Type::User, executor.requireRow().getInt64());
}

boost::optional<std::string> Contact::loadEcoIdByPpid(db::MasterDb& database, std::string const& ppid) {
    orv::db::CachedStatement select(
        database.m_database,
        "select  U.WmidEcoIdIdent from   ContactApps CA   join Contacts C     on (CA.ContactId "
        "= C.ContactId)   join Users U     on (C.UserId = U.UserId) where   CA.Ppid = @ppid");
    orv::db::Executor executor(select);
    executor.bindString("@ppid", ppid);
    if (!executor.nextRow()) return boost::none;
    return executor.getOptionalString();
}

boost::optional<std::int64_t> DownloadInvitation::findId(db::MasterDb& database, std::int64_t contactId,
                                                         std::int64_t pcid, bool incoming) {
    orv::db::CachedStatement select(
        database.m_database,
        "select   DI.DownloadInvitationId from DownloadInvitations DI join Apps A on (DI.AppId "
        "= A.AppId) where  DI.ContactId = @contactId and A.Pcid = @pcid and DI.Incoming = "
        "@incoming");
    orv::db::Executor executor(select);
    executor.bindInt64("@contactId", contactId).bindInt64("@pcid", pcid).bindBool("@incoming", incoming);
    if (!executor.nextRow()) return boost::none;
    return executor.getInt64();
}

std::int64_t DownloadInvitation::loadNewInviteCount(db::MasterDb& database) {
    orv::db::CachedStatement select(database.m_database, "select NewInviteCount  from ProfileEventFlags");
    orv::db::Executor executor(select);
    return executor.requireRow().getInt64();
}

}  // namespace pav::data
