#include "pavcore/core/data/ChannelInvitation.h"

#include "pavcore/core/data/Participant.h"

#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "protocol/orv_im/Address.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/Print.h"

#include <ostream>

namespace pav::data {

std::string const ChannelInvitation::listType = "channelInvitation";
std::string const ChannelInvitation::Update::listType = "channelInvitation";

namespace {

char const* const st_statusNames[] = {"Pending", "Accepted", "FailedToSubscribe"};

char const* statusName(std::int64_t status) {
    return status >= 0 && status < static_cast<std::int64_t>(std::size(st_statusNames)) ? st_statusNames[status]
                                                                                        : nullptr;
}

void addStatus(orv::json::Object& element, ChannelInvitation::Status::type status) {
    if (char const* name = statusName(status)) {
        element.addString("status", name);
    } else {
        element.addNull("status");
    }
}

std::string const st_select =
    "select  ChannelInvitationId, ExternalId, ExternalChannelId, Caption, Timestamp, Incoming,  IsRead,  Status from "
    " ChannelInvitations ";

ChannelInvitation loadById(db::MasterDb& database, std::int64_t id) {
    orv::db::CachedStatement statement(database.m_database, st_select + "where ChannelInvitationId = @id");
    orv::db::Executor executor(statement);
    executor.bindInt64("@id", id);
    if (!executor.nextRow()) {
        throw not_found("ChannelInvitation not found for the given id=" + std::to_string(id));
    }
    return ChannelInvitation(database, executor);
}

}  // namespace

ChannelInvitation::ChannelInvitation(db::MasterDb& database, std::string const& externalChannelId,
                                     std::int32_t externalId, boost::optional<std::string> const& caption,
                                     bool incoming)
    : m_database(&database),
      m_id(0),
      m_externalChannelId(externalChannelId),
      m_externalId(externalId),
      m_caption(caption),
      m_incoming(incoming),
      m_timestamp(database.m_clock.seconds()),
      m_isRead(false),
      m_status(Status::Pending) {
    orv::db::CachedStatement statement(
        database.m_database,
        "insert into ChannelInvitations   (ExternalChannelId,    ExternalId,    Caption,    "
        "Timestamp,    Incoming,    IsRead,    Status)values(   @externalChannelId,   "
        "@externalId,   @caption,   @timestamp,   @incoming,   @isRead,   @status)");
    orv::db::Executor executor(statement);
    executor.bindString("@externalChannelId", m_externalChannelId);
    executor.bindInt("@externalId", externalId);
    orv::db::bindOptional(executor, "@caption", m_caption);
    executor.bindUInt64("@timestamp", m_timestamp);
    executor.bindBool("@incoming", m_incoming);
    executor.bindBool("@isRead", m_isRead);
    executor.bindInt64("@status", m_status, orv::log::detail::enabled(7) ? statusName(m_status) : "");
    executor.run();
    m_id = database.m_database.lastInsertRowId();
}

ChannelInvitation::ChannelInvitation(db::MasterDb& database, std::int64_t id)
    : ChannelInvitation(loadById(database, id)) {}

ChannelInvitation::ChannelInvitation(ListContext const& context, orv::json::parser::Object const& request)
    : ChannelInvitation(context.database, request.get("id").asScalar().asInt64FromString()) {}

ChannelInvitation::ChannelInvitation(db::MasterDb& database, orv::db::Executor& row)
    : m_database(&database), m_id(row.getInt64()) {
    m_externalId = row.getOptionalInt();
    m_externalChannelId = row.getString();
    m_caption = row.getOptionalString();
    m_timestamp = row.getUInt64();
    m_incoming = row.getInt8() != 0;
    m_isRead = row.getInt8() != 0;
    m_status = static_cast<Status::type>(row.getInt64());
}

namespace {

bool loadList(db::MasterDb& database, std::string const& sql, std::string const* externalChannelId,
              std::vector<ChannelInvitation>& invitations) {
    invitations.clear();
    orv::db::CachedStatement statement(database.m_database, sql);
    orv::db::Executor executor(statement);
    if (externalChannelId) {
        executor.bindString("@externalChannelId", *externalChannelId);
    }
    while (executor.nextRow()) {
        invitations.emplace_back(database, executor);
    }
    return true;
}

}  // namespace

bool ChannelInvitation::loadAll(ListContext const& context, std::vector<ChannelInvitation>& invitations) {
    db::MasterDb& database = context.database;
    try {
        return loadList(database, st_select, nullptr, invitations);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << "pav::data::ChannelInvitation::loadAll: Error retrieving ChannelInvitation: " << e.what();
        return false;
    }
}

bool ChannelInvitation::loadAllIncoming(db::MasterDb& database, std::string const& externalChannelId,
                                        std::vector<ChannelInvitation>& invitations) {
    try {
        return loadList(database, st_select + " where Incoming = 1 and ExternalChannelId = @externalChannelId",
                        &externalChannelId, invitations);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << "pav::data::ChannelInvitation::loadAllIncoming: Error retrieving ChannelInvitation: "
                   << "channelId=" << externalChannelId << " " << e.what();
        return false;
    }
}

namespace {

// The chat address of a participant: that of its user.
orv::orv_im::Address participantAddress(db::MasterDb& database, std::int64_t participantId) {
    return Participant::lookupById(database, participantId).user->address();
}

}  // namespace

bool ChannelInvitation::loadIncomingWithSenders(db::MasterDb& database, std::string const& externalChannelId,
                                                std::vector<WithSender>& invitations) {
    invitations.clear();
    try {
        orv::db::CachedStatement statement(
            database.m_database,
            "select  CI.ChannelInvitationId, CI.ExternalId, CI.ExternalChannelId, CI.Caption, CI.Timestamp, "
            "CI.Incoming,  CI.IsRead,  CI.Status, P.ParticipantId from  ChannelInvitations CI  join TextMessages T on "
            "(CI.ChannelInvitationId = T.ChannelInvitationId)  join Participants P on (T.ParticipantId = "
            "P.ParticipantId) where  CI.ExternalChannelId = @externalChannelId and  CI.Incoming = 1");
        orv::db::Executor executor(statement);
        executor.bindString("@externalChannelId", externalChannelId);
        while (executor.nextRow()) {
            auto invitation = std::make_shared<ChannelInvitation>(database, executor);
            std::int64_t const participantId = executor.getInt64();
            invitations.emplace_back(std::move(invitation), participantAddress(database, participantId));
        }
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << "pav::data::ChannelInvitation:: Error retrieving incoming channel invitations for channelId="
                   << externalChannelId << "; " << e.what();
        return false;
    }
}

bool ChannelInvitation::update(db::MasterDb& database, Update const& update) {
    try {
        orv::db::CachedStatement statement(
            database.m_database, "update   ChannelInvitations set  Status = @status where  ChannelInvitationId = @id");
        orv::db::Executor executor(statement);
        char const* name = statusName(update.status);
        executor.bindInt64("@status", update.status, orv::log::detail::enabled(7) && name ? name : "");
        executor.bindInt64("@id", update.id);
        executor.run();
        if (executor.changes() == 1) {
            return true;
        }
        ORV_LOG(2) << "pav::data::ChannelInvitation::update(): Error updating ChannelInvitation with id=" << update.id;
        return false;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << "pav::data::ChannelInvitation::update(): Error updating ChannelInvitation with id=" << update.id
                   << ": " << e.what();
        return false;
    }
}

bool ChannelInvitation::remove(db::MasterDb& database, std::int64_t id) {
    try {
        orv::db::CachedStatement statement(database.m_database,
                                           "delete from   ChannelInvitations where   ChannelInvitationId = @id");
        orv::db::Executor executor(statement);
        executor.bindInt64("@id", id);
        executor.run();
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << "pav::data::ChannelInvitation:: Error removing ChannelInvitation with Id=" << id << ": "
                   << e.what();
        return false;
    }
}

void ChannelInvitation::writeJson(orv::json::Array& elements) const {
    auto element = elements.beginObject();
    element.addQuoted("id", m_id);
    element.addBool("incoming", m_incoming);
    element.addString("channelUri", Uri(Uri::Type::ChannelExternal, m_externalChannelId).text());
    element.addQuoted("timestamp", m_timestamp);
    addStatus(element, m_status);
    element.addOptional("inviteMessage", m_caption);
}

void ChannelInvitation::Update::writeJson(orv::json::Array& elements) const {
    auto element = elements.beginObject();
    element.addQuoted("id", id);
    addStatus(element, status);
}

std::ostream& operator<<(std::ostream& out, ChannelInvitation::Status::type status) {
    if (char const* name = statusName(status)) {
        return out << name;
    }
    return orv::string::printEnumCode(out, status);
}

std::ostream& operator<<(std::ostream& out, ChannelInvitation const& invitation) {
    out << "pav::data::ChannelInvitation[id=" << invitation.id() << ", channelId=" << invitation.externalChannelId();
    if (invitation.externalId()) {
        out << ", externalId=" << *invitation.externalId();
    }
    if (invitation.caption()) {
        out << ", caption=" << *invitation.caption();
    }
    return out << ", incoming=" << (invitation.incoming() ? "true" : "false") << ", status=" << invitation.status()
               << "]";
}

}  // namespace pav::data
