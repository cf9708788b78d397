#include "wmgroups/database/GeneralDatabase.h"

#include "runtime/db/CachedStatement.h"
#include "runtime/db/Database.h"
#include "runtime/db/Executor.h"
#include "runtime/db/Statement.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/utils/print.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace tuq::database {

namespace {

char const st_tag[] = "TUQ::database::GeneralDatabase";
char const st_restoreColumns[] =
    "select RestoreStatusId, GroupName, GroupUniqueName, RestoreState, PreviousState "
    "from RestoreTable where ";

using orv::db::CachedStatement;
using orv::db::Executor;
using utils::escaped;

void run(orv::db::Database& database, std::string const& sql, std::function<void(Executor&)> const& bind) {
    CachedStatement statement(database, sql);
    Executor executor(statement);
    bind(executor);
    executor.run();
}

// A signed 64-bit decimal, or 0.
std::int64_t toInt64(std::string const& text) {
    if (text.empty()) return 0;
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || (text[0] != '-' && text[0] != '+' && (text[0] < '0' || text[0] > '9'))) return 0;
    return value;
}

data::GroupRestore readRestore(Executor& executor) {
    data::GroupRestore restore;
    restore.restoreStatusId = executor.getString();
    restore.groupName = executor.getString();
    restore.groupUniqueName = executor.getString();
    restore.restoreState = static_cast<std::uint32_t>(executor.getInt());
    restore.previousState = static_cast<std::uint32_t>(executor.getInt());
    return restore;
}

// Settings that mirror the profile: the key's log text and the field it sets.
struct ProfileSetting {
    std::int32_t key;
    char const* text;
    void (*apply)(core::Profile&, std::string const&, std::ostream&);
};

ProfileSetting const st_profileSettings[] = {
    {11, ": regstration id (key=",
     [](core::Profile& p, std::string const& v, std::ostream& log) {
         log << p.m_registrationId;
         p.m_registrationId = toInt64(v);
     }},
    {12, ": user name (key=",
     [](core::Profile& p, std::string const& v, std::ostream& log) {
         log << escaped(p.m_displayName);
         p.m_displayName = v;
     }},
    {13, ": personal message (key=",
     [](core::Profile& p, std::string const& v, std::ostream& log) {
         log << escaped(p.m_personalMessage);
         p.m_personalMessage = v;
     }},
    {14, ": avatar hash (key=",
     [](core::Profile& p, std::string const& v, std::ostream& log) {
         log << escaped(p.m_avatarHash);
         p.m_avatarHash = v;
     }},
    {15, ": setup state (key=",
     [](core::Profile& p, std::string const& v, std::ostream& log) {
         log << escaped(p.m_setupState);
         p.m_setupState = v;
     }},
    {16, ": blocked (key=",
     [](core::Profile& p, std::string const& v, std::ostream& log) {
         log << (p.m_blocked ? "true" : "false");
         p.m_blocked = v == "true";
     }},
    {18, ": former PINs (key=",
     [](core::Profile& p, std::string const& v, std::ostream& log) {
         log << p.formerPinsText();
         p.setFormerPins(v);
     }},
};

}  // namespace

std::string likeEscaped(std::string const& text) {
    std::string pattern;
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern;
}

std::string likeContaining(std::string const& text) { return "%" + likeEscaped(text) + "%"; }

GeneralDatabase::GeneralDatabase(core::Profile& profile, orv::db::Database& database, orv::io::Clock const& clock)
    : m_profile(profile), m_database(database), m_clock(clock) {}

void GeneralDatabase::readSettings(Settings& cache) {
    ORV_LOG(5) << st_tag << ": Reading settings";
    CachedStatement statement(m_database, "select Key, Value from Settings;");
    Executor executor(statement);
    while (executor.nextRow()) {
        std::int32_t const key = executor.getInt();
        std::string const value = executor.getString();
        cache[key] = value;
        for (ProfileSetting const& setting : st_profileSettings) {
            if (setting.key != key) continue;
            std::ostringstream line;
            line << st_tag << setting.text << key << "): ";
            setting.apply(m_profile, value, line);
            ORV_LOG(5) << line.str() << " -> " << escaped(value);
        }
    }
    executor.requireDone();
}

void GeneralDatabase::setSetting(std::int32_t key, std::string const& value) {
    run(m_database, "insert or replace into Settings (Key, Value) values (@key, @value);",
        [&](Executor& e) { e.bindInt("@key", key).bindString("@value", value); });
}

void GeneralDatabase::addGlobalSplat(std::string const& key, boost::optional<std::int32_t> count) {
    run(m_database, "replace into GlobalNotifications (Key, Value) values (@key, @value);", [&](Executor& e) {
        e.bindString("@key", key);
        orv::db::bindOptional(e, "@value", count);
    });
}

bool GeneralDatabase::hasGlobalSplat(std::string const& key) {
    CachedStatement statement(m_database, "select Key from GlobalNotifications where (Key = @key);");
    Executor executor(statement);
    executor.bindString("@key", key);
    bool const found = executor.nextRow();
    if (!found) executor.requireDone();
    return found;
}

std::int32_t GeneralDatabase::getGlobalSplatCount(std::string const& key) {
    CachedStatement statement(m_database, "select Value from GlobalNotifications where (Key = @key);");
    Executor executor(statement);
    executor.bindString("@key", key);
    if (!executor.nextRow()) {
        executor.requireDone();
        return 0;
    }
    return executor.getOptionalInt().value_or(0);
}

void GeneralDatabase::removeGlobalSplat(std::string const& key) {
    run(m_database, "delete from GlobalNotifications where (Key = @key);",
        [&](Executor& e) { e.bindString("@key", key); });
}

std::uint32_t GeneralDatabase::getLastUnsentMessageId(std::string const& type, std::uint32_t ceiling) {
    CachedStatement statement(m_database,
                              "select coalesce(max(MessageId), 1) from UnsentMessages "
                              "where MessageType = @messageType and MessageId <= @ceiling;");
    Executor executor(statement);
    executor.bindString("@messageType", type).bindInt64("@ceiling", ceiling);
    return executor.requireRow().getUInt();
}

bool GeneralDatabase::isUnsentMessageIdUsed(std::string const& type, std::uint32_t id) {
    CachedStatement statement(m_database,
                              "select 1 from UnsentMessages where MessageType = @messageType and MessageId = @id;");
    Executor executor(statement);
    executor.bindString("@messageType", type).bindInt64("@id", id);
    bool const found = executor.nextRow();
    if (!found) executor.requireDone();
    return found;
}

void GeneralDatabase::addUnsentMessage(UnsentMessage const& m) {
    run(m_database,
        "insert into UnsentMessages (MessageId, DestinationPin, MessageType, MessageSubtype, Message, State, "
        "PreviousSendTime, GroupId, GroupServerId, SendRetryCounter, AckRetryCounter, MessageExpiry, "
        "NoDeliveryConfirmation, ForeignKeyData) values (@id, @pins, @messageType, @subtype, @message, @state, "
        "@prevRetryTime, @groupId, @groupServerId, @sendRetries, @ackRetries, @expiry, @noDelConf, @foreignKeyData);",
        [&](Executor& e) {
            static char const empty = 0;
            // Unsigned ids through the 64-bit binding: they sort and compare as the numbers they are.
            e.bindInt64("@id", m.id);
            orv::db::bindOptional(
                e, "@pins",
                m.destinations ? boost::optional<std::string>(UnsentMessage::joinPins(*m.destinations)) : boost::none);
            e.bindString("@messageType", m.type);
            orv::db::bindOptional(e, "@subtype", m.subtype);
            // A zero-length blob, not NULL, for an empty message.
            e.bindBlob("@message", m.message.empty() ? &empty : static_cast<void const*>(m.message.data()),
                       m.message.size());
            e.bindString("@state", m.state);
            e.bindUInt64("@prevRetryTime", m.previousSendTime);
            orv::db::bindOptional(e, "@groupId", m.groupId);
            orv::db::bindOptional(e, "@groupServerId", m.groupServerId);
            e.bindUInt("@sendRetries", m.sendRetryCounter);
            orv::db::bindOptional(e, "@ackRetries", m.ackRetryCounter);
            orv::db::bindOptional(e, "@expiry", m.expiry);
            e.bindBool("@noDelConf", m.noDeliveryConfirmation);
            orv::db::bindOptional(e, "@foreignKeyData", m.foreignKeyData);
        });
}

void GeneralDatabase::updateUnsentMessage(UnsentMessage const& m) {
    run(m_database,
        "update UnsentMessages set State = @state, PreviousSendTime = @prevSendTime, SendRetryCounter = @sendRetries, "
        "AckRetryCounter = @ackRetries, DestinationPin = @pins where MessageId = @id and MessageType = @type;",
        [&](Executor& e) {
            e.bindString("@state", m.state);
            e.bindUInt64("@prevSendTime", m.previousSendTime);
            e.bindUInt("@sendRetries", m.sendRetryCounter);
            orv::db::bindOptional(e, "@ackRetries", m.ackRetryCounter);
            orv::db::bindOptional(
                e, "@pins",
                m.destinations ? boost::optional<std::string>(UnsentMessage::joinPins(*m.destinations)) : boost::none);
            e.bindInt64("@id", m.id);
            e.bindString("@type", m.type);
        });
}

void GeneralDatabase::getUnsentMessages(std::string const& type, PersistedInterface::Messages& out,
                                        boost::optional<std::string> const& subtype,
                                        boost::optional<std::string> const& groupServerId,
                                        boost::optional<std::string> const& state) {
    std::string sql = std::string("select ") + UnsentMessage::st_columns +
                      " from UnsentMessages where MessageType = @type and State != @stateDeleted ";
    if (subtype) sql += "and MessageSubtype = @subtype ";
    if (groupServerId) sql += "and GroupServerId = @groupServerId ";
    if (state) sql += "and State = @state ";
    sql += "order by MessageId ASC;";
    CachedStatement statement(m_database, sql);
    Executor executor(statement);
    executor.bindString("@type", type).bindString("@stateDeleted", UnsentMessage::State_Deleted);
    if (subtype) executor.bindString("@subtype", *subtype);
    if (groupServerId) executor.bindString("@groupServerId", *groupServerId);
    if (state) executor.bindString("@state", *state);
    while (executor.nextRow()) {
        auto message = std::make_unique<UnsentMessage>();
        message->readRow(executor);
        out.push_back(std::move(message));
    }
    executor.requireDone();
}

std::unique_ptr<UnsentMessage> GeneralDatabase::getUnsentMessage(std::string const& type, std::uint32_t id) {
    CachedStatement statement(m_database, std::string("select ") + UnsentMessage::st_columns +
                                              " from UnsentMessages where MessageType = @type and MessageId = @id "
                                              "and State != @stateDeleted;");
    Executor executor(statement);
    executor.bindString("@type", type).bindInt64("@id", id).bindString("@stateDeleted", UnsentMessage::State_Deleted);
    if (!executor.nextRow()) {
        executor.requireDone();
        throw orv::db::db_error("UnsentMessage not found");
    }
    auto message = std::make_unique<UnsentMessage>();
    message->readRow(executor);
    return message;
}

void GeneralDatabase::deleteUnsentMessage(std::string const& type, std::uint32_t id, bool deleteNow) {
    auto const bindKey = [&](Executor& e) { e.bindString("@type", type).bindInt64("@id", id); };
    if (deleteNow) {
        run(m_database, "delete from UnsentMessages where MessageType = @type and MessageId = @id;", bindKey);
        return;
    }
    // The newest soft-deleted row keeps the highest id of the type in use across restarts.
    run(m_database, "update UnsentMessages set State = @stateDeleted where MessageType = @type and MessageId = @id;",
        [&](Executor& e) {
            bindKey(e);
            e.bindString("@stateDeleted", UnsentMessage::State_Deleted);
        });
    run(m_database,
        "delete from UnsentMessages where State = @stateDeleted and MessageType = @type and MessageId != @id;",
        [&](Executor& e) {
            bindKey(e);
            e.bindString("@stateDeleted", UnsentMessage::State_Deleted);
        });
}

void GeneralDatabase::resetUnsentMessageStates(std::string const& type, std::uint64_t triedBefore,
                                               std::uint64_t sentBefore, boost::optional<std::uint64_t> ackedBefore,
                                               bool includeQueuedAndInitial, bool scaleRemoteFailures,
                                               boost::optional<std::string> const& pin,
                                               boost::optional<std::string> const& subtype) {
    std::string sql =
        "update UnsentMessages set State = @stateRetry where MessageType = @type and ("
        "(State = @stateLocalFail and PreviousSendTime < @triedBefore) or "
        "(State = @stateSent and PreviousSendTime < @sentBefore) or ";
    sql += scaleRemoteFailures
               ? "(State = @stateRemoteFail and PreviousSendTime < (@now - (120000 * SendRetryCounter)))"
               : "(State = @stateRemoteFail and PreviousSendTime < @sentBefore)";
    sql += " or (SendRetryCounter = 1 and State = @stateRemoteFail)";
    if (ackedBefore) sql += " or (PreviousSendTime < @ackedBefore and State = @stateAcked)";
    if (includeQueuedAndInitial) sql += " or (State = @stateQueued) or (State = @stateInitial)";
    sql += ")";
    if (subtype) sql += " and MessageSubtype = @subtype";
    // Bound, with the pattern's wildcards escaped: the PIN text never becomes SQL.
    if (pin) sql += " and DestinationPin like @pinPattern escape '\\'";
    sql += ";";
    run(m_database, sql, [&](Executor& e) {
        e.bindString("@type", type);
        e.bindString("@stateRetry", UnsentMessage::State_Retry);
        if (includeQueuedAndInitial) {
            e.bindString("@stateQueued", UnsentMessage::State_Queued);
            e.bindString("@stateInitial", UnsentMessage::State_Initial);
        }
        e.bindUInt64("@triedBefore", triedBefore);
        e.bindUInt64("@sentBefore", sentBefore);
        e.bindString("@stateLocalFail", UnsentMessage::State_LocalFail);
        e.bindString("@stateSent", UnsentMessage::State_Sent);
        e.bindString("@stateRemoteFail", UnsentMessage::State_RemoteFail);
        if (scaleRemoteFailures) e.bindUInt64("@now", m_clock.milliseconds());
        if (ackedBefore) {
            e.bindUInt64("@ackedBefore", *ackedBefore);
            e.bindString("@stateAcked", UnsentMessage::State_Acked);
        }
        if (subtype) e.bindString("@subtype", *subtype);
        if (pin) e.bindString("@pinPattern", likeContaining(*pin));
    });
}

data::GroupRestore GeneralDatabase::createGroupRestore(std::string const& restoreStatusId, std::string const& groupName,
                                                       std::string const& groupUniqueName, std::uint32_t state) {
    ORV_LOG(6) << st_tag << "::createGroupRestore restoreStatusId=" << escaped(restoreStatusId)
               << ", groupName=" << escaped(groupName);
    run(m_database,
        "insert into RestoreTable (RestoreStatusId, GroupName, GroupUniqueName, RestoreState, PreviousState, "
        "TimeStamp) values (@restoreStatusId, @groupName, @groupUniqueName, @state, @previousState, @timestamp);",
        [&](Executor& e) {
            e.bindString("@restoreStatusId", restoreStatusId).bindString("@groupName", groupName);
            e.bindString("@groupUniqueName", groupUniqueName);
            e.bindInt64("@state", state)
                .bindInt64("@previousState", state)
                .bindUInt64("@timestamp", m_clock.milliseconds());
        });
    return data::GroupRestore{restoreStatusId, groupName, groupUniqueName, state, state};
}

boost::optional<data::GroupRestore> GeneralDatabase::readGroupRestore(std::string const& restoreStatusId) {
    CachedStatement statement(m_database, std::string(st_restoreColumns) + "RestoreStatusId=@restoreStatusId;");
    Executor executor(statement);
    executor.bindString("@restoreStatusId", restoreStatusId);
    if (!executor.nextRow()) {
        executor.requireDone();
        ORV_LOG(6) << st_tag << "::readGroupRestore no record with restoreStatusId=" << escaped(restoreStatusId);
        return boost::none;
    }
    return readRestore(executor);
}

boost::optional<data::GroupRestore> GeneralDatabase::getGroupRestoreFromUniqueName(std::string const& groupUniqueName) {
    CachedStatement statement(m_database, std::string(st_restoreColumns) + "GroupUniqueName=@groupName;");
    Executor executor(statement);
    executor.bindString("@groupName", groupUniqueName);
    if (!executor.nextRow()) {
        executor.requireDone();
        ORV_LOG(6) << st_tag
                   << "::getGroupRestoreFromUniqueName no record with groupUniqueName=" << escaped(groupUniqueName);
        return boost::none;
    }
    return readRestore(executor);
}

void GeneralDatabase::updateGroupRestore(std::string const& restoreStatusId, std::string const& groupUniqueName) {
    ORV_LOG(6) << st_tag << "::updateGroupRestore groupUniqueName for restoreStatusId=" << escaped(restoreStatusId);
    run(m_database, "update RestoreTable set GroupUniqueName=@groupUniqueName where RestoreStatusId=@id;",
        [&](Executor& e) { e.bindString("@groupUniqueName", groupUniqueName).bindString("@id", restoreStatusId); });
}

void GeneralDatabase::updateGroupRestore(std::string const& restoreStatusId, std::uint32_t state,
                                         std::uint32_t previousState) {
    ORV_LOG(6) << st_tag << "::updateGroupRestore state for restoreStatusId=" << escaped(restoreStatusId);
    run(m_database,
        "update RestoreTable set RestoreState=@state, PreviousState=@previousState, TimeStamp=@timestamp "
        "where RestoreStatusId=@id;",
        [&](Executor& e) {
            e.bindInt64("@state", state).bindInt64("@previousState", previousState);
            e.bindUInt64("@timestamp", m_clock.milliseconds()).bindString("@id", restoreStatusId);
        });
}

void GeneralDatabase::resetStalledRestores(std::uint64_t interval, std::uint32_t state) {
    ORV_LOG(6) << st_tag << "::resetStalledRestores reset state to " << state;
    std::uint64_t const now = m_clock.milliseconds();
    // An interval longer than the clock's age stalls nothing rather than wrapping around.
    std::int64_t const threshold = now >= interval ? static_cast<std::int64_t>(now - interval) : -1;
    run(m_database,
        "update RestoreTable set RestoreState=@state where RestoreState<@manualRetry AND Timestamp<@threshold;",
        [&](Executor& e) {
            e.bindInt64("@state", state)
                .bindInt64("@manualRetry", data::GroupRestore::RecoveryFailedSuggestManualRetry)
                .bindInt64("@threshold", threshold);
        });
}

void GeneralDatabase::listRestorableGroups(std::vector<data::GroupRestore>& out) {
    CachedStatement statement(m_database, std::string(st_restoreColumns) + "RestoreState != @successful;");
    Executor executor(statement);
    executor.bindInt64("@successful", data::GroupRestore::RecoverySuccessful);
    while (executor.nextRow()) out.push_back(readRestore(executor));
    executor.requireDone();
}

void GeneralDatabase::deleteGroupRestore(std::string const& restoreStatusId) {
    ORV_LOG(6) << st_tag << "::deleteGroupRestore restoreStatusId=" << escaped(restoreStatusId);
    run(m_database, "delete from RestoreTable where RestoreStatusId=@id;",
        [&](Executor& e) { e.bindString("@id", restoreStatusId); });
}

void GeneralDatabase::clearGroupRestoreTable() {
    ORV_LOG(6) << st_tag << "::clearGroupRestoreTable";
    run(m_database, "delete from RestoreTable;", [](Executor&) {});
}

}  // namespace tuq::database

namespace tuq::database {

bool GeneralDatabase::isGroupMemberQuestionable(std::uint32_t groupId, std::string const& pin) {
    CachedStatement statement(m_database,
                              "select Pin from QuestionableGroupMembers where GroupId=@groupId and Pin=@pin;");
    Executor executor(statement);
    executor.bindUInt("@groupId", groupId).bindString("@pin", pin);
    return executor.nextRow();
}

void GeneralDatabase::setGroupMemberQuestionable(std::uint32_t groupId, std::string const& pin, bool questionable) {
    if (isGroupMemberQuestionable(groupId, pin) == questionable) return;
    run(m_database,
        questionable ? "insert into QuestionableGroupMembers (GroupId, Pin) values (@groupId, @pin);"
                     : "delete from QuestionableGroupMembers where GroupId=@groupId and Pin=@pin;",
        [&](Executor& executor) { executor.bindUInt("@groupId", groupId).bindString("@pin", pin); });
}

void GeneralDatabase::getQuestionableGroupMembers(std::uint32_t groupId, utils::PinSet& out) {
    CachedStatement statement(m_database, "select Pin from QuestionableGroupMembers where GroupId=@groupId;");
    Executor executor(statement);
    executor.bindUInt("@groupId", groupId);
    while (executor.nextRow()) out.add(executor.getString());
}

void GeneralDatabase::removeQuestionableGroupMembers(std::uint32_t groupId) {
    run(m_database, "delete from QuestionableGroupMembers where GroupId=@groupId;",
        [&](Executor& executor) { executor.bindUInt("@groupId", groupId); });
}

void GeneralDatabase::addContactOutOfCoverage(std::string const& pin) {
    run(m_database, "insert or replace into OutofCoverage (Pin, OutofCoverage) values (@pin, @outOfCoverage);",
        [&](Executor& executor) { executor.bindString("@pin", pin).bindBool("@outOfCoverage", false); });
}

void GeneralDatabase::updateContactOutOfCoverage(std::string const& pin, bool outOfCoverage) {
    run(m_database, "replace into OutofCoverage (Pin, OutofCoverage) values (@pin, @outOfCoverage);",
        [&](Executor& executor) { executor.bindString("@pin", pin).bindBool("@outOfCoverage", outOfCoverage); });
}

void GeneralDatabase::deleteContactOutOfCoverage(boost::optional<std::string> const& pin) {
    run(m_database, pin ? "delete from OutofCoverage where Pin = @pin;" : "delete from OutofCoverage ;",
        [&](Executor& executor) {
            if (pin) executor.bindString("@pin", *pin);
        });
}

bool GeneralDatabase::getContactOutOfCoverage(std::string const& pin) {
    CachedStatement statement(m_database, "select OutofCoverage from OutofCoverage where Pin=@pin;");
    Executor executor(statement);
    executor.bindString("@pin", pin);
    if (!executor.nextRow()) {
        ORV_LOG(6) << st_tag << "::getContactOutOfCoverage Cannot find OutofCoverage for pin=" << escaped(pin);
        return false;
    }
    return executor.getBool();
}

void GeneralDatabase::listOutOfCoverage(utils::PinSet& out) {
    CachedStatement statement(m_database, "select Pin, OutofCoverage from OutofCoverage order by Pin;");
    Executor executor(statement);
    while (executor.nextRow()) {
        std::string const pin = executor.getString();
        if (executor.getBool()) out.add(pin);
    }
}

}  // namespace tuq::database
