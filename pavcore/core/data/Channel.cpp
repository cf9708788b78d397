#include "pavcore/core/data/Channel.h"

#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/data/files.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/db/loadOne.h"
#include "runtime/json/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/Print.h"

#include <boost/filesystem/operations.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace pav::data {

std::string const Channel::listType = "channel";
std::string const Channel::featuredChannelListType = "featuredChannel";

namespace {

using Fields = Channel::Fields;

char const* const st_statusNames[] = {"Created", "Pending", "Failed", "Remote"};
char const* const st_errorNames[] = {"NetworkFailure", "ImageTooLarge", "ImageInvalidPath", "AuthorizationFailure"};

template <std::size_t N>
char const* nameOf(char const* const (&names)[N], std::int64_t value) {
    return value >= 0 && value < static_cast<std::int64_t>(N) ? names[value] : nullptr;
}

template <std::size_t N>
std::ostream& printName(std::ostream& out, char const* const (&names)[N], std::int64_t value) {
    if (char const* name = nameOf(names, value)) {
        return out << name;
    }
    return orv::string::printEnumCode(out, value);
}

// The label of a bound enumeration: its name, only when the debug record is built.
template <std::size_t N>
char const* bindLabel(char const* const (&names)[N], std::int64_t value) {
    char const* name = nameOf(names, value);
    return orv::log::detail::enabled(7) && name ? name : "";
}

std::string buildSelect() {
    std::string sql = "select C.ChannelId";
#define PAV_CHANNEL_SELECT(bit, Column, name, Type, Update) \
    sql += ", C." #Column;                                  \
    if (bit == Fields::IsSubscriberAttribute) sql += ", C.OwnerId";
    PAV_CHANNEL_COLUMNS(PAV_CHANNEL_SELECT)
#undef PAV_CHANNEL_SELECT
    return sql + " from Channels C";
}

std::string buildInsert() {
    std::string columns;
    std::string values;
#define PAV_CHANNEL_INSERT(bit, Column, name, Type, Update)          \
    columns += (columns.empty() ? "" : ", ") + std::string(#Column); \
    values += (values.empty() ? "@" : ", @") + std::string(#name);
    PAV_CHANNEL_COLUMNS(PAV_CHANNEL_INSERT)
#undef PAV_CHANNEL_INSERT
    return "insert into Channels (" + columns + ") values (" + values + ")";
}

std::string assignment(std::string const& column, std::string const& name, bool coalesce) {
    if (coalesce) {
        return column + " = coalesce(@" + name + ", " + column + ")";
    }
    return column + " = case when @change" + column + "   then @" + name + " else " + column + " end";
}

std::string buildApply() {
    std::string sql = "update Channels set " + assignment("OwnerId", "ownerId", false);
#define PAV_CHANNEL_APPLY(bit, Column, name, Type, Update) \
    sql += ",  " + assignment(#Column, #name, std::string(#Update) == "Coalesce");
    PAV_CHANNEL_COLUMNS(PAV_CHANNEL_APPLY)
#undef PAV_CHANNEL_APPLY
    return sql + " where (@id is not null and ChannelId = @id) or  (@id is null and ExternalId = @externalId)";
}

std::string const st_select = buildSelect();
std::string const st_insert = buildInsert();
std::string const st_apply = buildApply();

void readValue(orv::db::Executor& row, Fields::Text& value) { value = row.getOptionalString(); }
void readValue(orv::db::Executor& row, Fields::StatusValue& value) {
    value = static_cast<Channel::Status::type>(row.getInt64());
}
void readValue(orv::db::Executor& row, Fields::ErrorValue& value) {
    auto const number = row.getOptionalInt64();
    value = number ? Fields::ErrorValue(static_cast<Channel::Error::type>(*number)) : boost::none;
}
void readValue(orv::db::Executor& row, Fields::Flag& value) { value = row.getInt8() != 0; }
void readValue(orv::db::Executor& row, Fields::OptionalFlag& value) { value = row.getOptionalBool(); }
void readValue(orv::db::Executor& row, Fields::Number& value) { value = row.getOptionalDouble(); }
void readValue(orv::db::Executor& row, Fields::Count& value) { value = row.getOptionalUInt64(); }

void bindValue(orv::db::Executor& executor, std::string const& name, Fields::StatusValue value) {
    executor.bindInt64(name, value, bindLabel(st_statusNames, value));
}
void bindValue(orv::db::Executor& executor, std::string const& name, Fields::ErrorValue const& value) {
    if (value) {
        executor.bindInt64(name, *value, bindLabel(st_errorNames, *value));
    } else {
        executor.bindNull(name);
    }
}
void bindValue(orv::db::Executor& executor, std::string const& name, Fields::Flag value) {
    executor.bindBool(name, value);
}
template <typename T>
void bindValue(orv::db::Executor& executor, std::string const& name, boost::optional<T> const& value) {
    orv::db::bindOptional(executor, name, value);
}

// Latitude and longitude travel as text: "%.17g", with NaN and the infinities spelled out.
std::string coordinateText(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-infinity" : "infinity";
    }
    char text[64];
    int const length = std::snprintf(text, sizeof text, "%.*g", 17, value);
    return std::string(text, static_cast<std::size_t>(length));
}

std::string describe(Fields const& fields) {
    if (fields.id()) {
        return "id=" + std::to_string(*fields.id());
    }
    return "channelId=" + fields.externalId().value_or(std::string());
}

// The user that stands for the owner of a channel the local user doesn't own: found or made by
// its channel identity. Handed to out when given.
std::int64_t channelOwnerUser(db::MasterDb& database, std::int64_t channelId, std::unique_ptr<User>* out) {
    User::Fields fields;
    fields.channelId = channelId;
    auto user = std::make_unique<User>(database, fields, User::Match{true, true});
    std::int64_t const id = user->id();
    if (out) {
        *out = std::move(user);
    }
    return id;
}

std::unique_ptr<orv::db::Transaction> beginIfNone(db::MasterDb& database) {
    if (!database.m_database.isAutocommit()) {
        return nullptr;
    }
    return std::make_unique<orv::db::Transaction>(database.m_database);
}

}  // namespace

Channel::Fields::Fields()
    : m_status(Status::Created),
      m_isSubscriber(false),
      m_hasNewPost(false),
      m_isNewPushedChannel(false),
      m_isOwner(false) {}

Channel::Channel(orv::db::Executor& row) : m_created(false) {
    m_id = row.getInt64();
#define PAV_CHANNEL_READ(bit, Column, name, Type, Update) \
    readValue(row, m_values.m_##name);                    \
    if (bit == Fields::IsSubscriberAttribute) m_ownerId = row.getOptionalInt64();
    PAV_CHANNEL_COLUMNS(PAV_CHANNEL_READ)
#undef PAV_CHANNEL_READ
    prv_setUri();
}

Channel::Channel(db::MasterDb& database, std::int64_t id)
    : Channel(orv::db::loadOne<Channel>(database.m_database, st_select + " where C.ChannelId = @id", "@id", id,
                                        not_found("No Channel with id=" + std::to_string(id)))) {}

Channel::Channel(db::MasterDb& database, std::string const& externalId)
    : Channel(orv::db::loadOne<Channel>(database.m_database, st_select + " where C.ExternalId = @externalId",
                                        "@externalId", externalId,
                                        not_found("No Channel with channelId=" + externalId))) {}

namespace {

Uri channelUriOf(orv::json::parser::Object const& request) {
    std::string const& text = request.get("uri").asString();
    Uri uri;
    try {
        uri = Uri::parse(text);
    } catch (invalid_uri const& e) {
        throw orv::json::parser::exception(std::string("Error retrieving channel for uri: ") + e.what());
    }
    if (uri.type() != Uri::Type::ChannelExternal && uri.type() != Uri::Type::ChannelInternal) {
        throw orv::json::parser::exception("Cannot retrieve channel for non-channel URI: " + uri.text());
    }
    return uri;
}

Channel loadByUri(db::MasterDb& database, Uri const& uri) {
    if (uri.type() == Uri::Type::ChannelExternal) {
        return Channel(database, uri.value());
    }
    return Channel(database, static_cast<std::int64_t>(uri.intValue()));
}

}  // namespace

Channel::Channel(db::MasterDb& database, orv::json::parser::Object const& request)
    : Channel(loadByUri(database, channelUriOf(request))) {}

Channel::Channel(Fields const& remote) : m_created(false), m_values(remote) {
    if (!remote.externalId()) {
        throw invalid_remote_channel("Cannot create transient data for channel without externalId");
    }
    if (!remote.displayName()) {
        throw invalid_remote_channel("Cannot create transient data for channel without DisplayName");
    }
    m_values.m_status = Status::Remote;
    m_values.m_isOwner = false;
    m_values.m_isSubscriber = false;
    m_values.m_hasNewPost = false;
    m_values.m_isNewPushedChannel = false;
    m_values.m_id = boost::none;
    m_values.m_changes.reset();
    prv_setUri();
}

Channel::Channel(db::MasterDb& database, Fields const& fields, std::unique_ptr<User>* ownerUser)
    : m_created(true), m_values(fields) {
    m_values.m_id = boost::none;
    m_values.m_changes.reset();
    bool const ownerMarked = fields.isSet(Fields::IsOwnerAttribute);
    bool const subscriberMarked = fields.isSet(Fields::IsSubscriberAttribute);
    if (!ownerMarked && !subscriberMarked) {
        throw orv::db::db_error("isOwner and isSubscriber must be set on creation");
    }
    if (!fields.isSet(Fields::StatusAttribute)) {
        throw orv::db::db_error("status must be set on creation");
    }
    if (ownerMarked && subscriberMarked && !fields.isOwner() && !fields.isSubscriber()) {
        throw orv::db::db_error("isOwner and isSubscriber must not both be false");
    }
    try {
        auto transaction = beginIfNone(database);
        {
            orv::db::CachedStatement insert(database.m_database, st_insert);
            orv::db::Executor executor(insert);
#define PAV_CHANNEL_BIND(bit, Column, name, Type, Update) bindValue(executor, "@" #name, m_values.m_##name);
            PAV_CHANNEL_COLUMNS(PAV_CHANNEL_BIND)
#undef PAV_CHANNEL_BIND
            executor.run();
        }
        m_id = database.m_database.lastInsertRowId();

        std::unique_ptr<User> made;
        if (ownerMarked && fields.isOwner()) {
            m_ownerId = Profile::userId;
        } else {
            m_ownerId = channelOwnerUser(database, *m_id, ownerUser ? &made : nullptr);
        }
        {
            orv::db::CachedStatement update(database.m_database,
                                            "update Channels set   OwnerId = @ownerId where   ChannelId = @id");
            orv::db::Executor executor(update);
            executor.bindInt64("@ownerId", *m_ownerId);
            executor.bindInt64("@id", *m_id);
            executor.run();
            if (executor.changes() == 0) {
                throw orv::db::db_error("Did not save the ownerId for channel id=" + std::to_string(*m_id));
            }
        }
        ORV_LOG(5) << "pav::data::Channel: Channel created with id=" << *m_id << " ownerId=" << *m_ownerId;
        files::recreateDirectory(dataDirectory(database), database.m_channelsDirectoryPermissions);
        prv_setUri();
        if (transaction) {
            transaction->commit();
        }
        if (ownerUser && made) {
            *ownerUser = std::move(made);
        }
    } catch (boost::filesystem::filesystem_error const& e) {
        throw orv::db::db_error(e.what());
    }
}

bool Channel::loadAll(db::MasterDb& database, std::vector<Channel>& channels) {
    channels.clear();
    try {
        orv::db::CachedStatement statement(database.m_database, st_select);
        orv::db::Executor executor(statement);
        while (executor.nextRow()) {
            channels.emplace_back(executor);
        }
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << "pav::data::Channel: Error retrieving Channels: " << e.what();
        return false;
    }
}

bool Channel::apply(db::MasterDb& database, Fields const& fields, std::unique_ptr<User>* ownerUser,
                    boost::optional<RemovedUri>* removedUser) {
    try {
        if (fields.isSet(Fields::IsOwnerAttribute) && fields.isSet(Fields::IsSubscriberAttribute) &&
            !fields.isOwner() && !fields.isSubscriber()) {
            throw orv::db::db_error("isOwner and isSubscriber must not both be false");
        }
        if (!fields.id() && !fields.externalId()) {
            ORV_LOG(2) << "pav::data::Channel: Apply requires either id or externalId to be set";
            return false;
        }
        Channel const current = fields.id() ? Channel(database, *fields.id()) : Channel(database, *fields.externalId());
        auto transaction = beginIfNone(database);

        boost::optional<std::int64_t> newOwnerId;
        if (fields.isSet(Fields::IsOwnerAttribute)) {
            bool const wasOwner = current.isOwner();
            if (wasOwner && !fields.isOwner()) {
                newOwnerId = channelOwnerUser(database, *current.id(), ownerUser);
            } else if (!wasOwner && fields.isOwner() && current.ownerId()) {
                std::int64_t const previous = *current.ownerId();
                if (!User::removeIfUnreferenced(database, previous)) {
                    ORV_LOG(4) << "pav::data::Channel: Failed to remove channel owner's User record for ownerId="
                               << previous << " channelId=" << current.externalId().value_or(std::string());
                } else if (removedUser) {
                    removedUser->emplace(User::uriKey, Uri(Uri::Type::User, static_cast<long long>(previous)));
                }
                newOwnerId = Profile::userId;
            }
        }

        orv::db::CachedStatement update(database.m_database, st_apply);
        orv::db::Executor executor(update);
        executor.bindBool("@changeOwnerId", static_cast<bool>(newOwnerId));
        orv::db::bindOptional(executor, "@ownerId", newOwnerId);
        orv::db::bindOptional(executor, "@id", fields.id());
#define PAV_CHANNEL_APPLY_BIND(bit, Column, name, Type, Update)                        \
    if (std::string(#Update) == "Coalesce") {                                          \
        if (fields.isSet(Fields::Column##Attribute))                                   \
            bindValue(executor, "@" #name, fields.name());                             \
        else                                                                           \
            executor.bindNull("@" #name);                                              \
    } else {                                                                           \
        executor.bindBool("@change" #Column, fields.isSet(Fields::Column##Attribute)); \
        bindValue(executor, "@" #name, fields.name());                                 \
    }
        PAV_CHANNEL_COLUMNS(PAV_CHANNEL_APPLY_BIND)
#undef PAV_CHANNEL_APPLY_BIND
        executor.run();
        if (executor.changes() == 0) {
            ORV_LOG(2) << "pav::data::Channel: Error updating Channel for " << describe(fields);
            return false;
        }
        if (transaction) {
            transaction->commit();
        }
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << "pav::data::Channel: Can't update Channel for " << describe(fields) << "; " << e.what();
        return false;
    }
}

bool Channel::existsByExternalId(db::MasterDb& database, std::string const& externalId) {
    orv::db::CachedStatement statement(database.m_database, "select 1 from Channels where ExternalId = @externalId");
    orv::db::Executor executor(statement);
    executor.bindString("@externalId", externalId);
    return executor.nextRow();
}

bool Channel::isOwnedByLocalUser(db::MasterDb& database, std::string const& externalId) {
    try {
        orv::db::CachedStatement statement(
            database.m_database, "select 1 from Channels where   ExternalId = @externalId and   OwnerId = @profileId");
        orv::db::Executor executor(statement);
        executor.bindString("@externalId", externalId);
        executor.bindInt64("@profileId", Profile::userId);
        return executor.nextRow();
    } catch (orv::db::db_error const&) {
        return false;
    }
}

std::int64_t Channel::idForExternalId(db::MasterDb& database, std::string const& externalId) {
    orv::db::CachedStatement statement(database.m_database,
                                       "select ChannelId from Channels where ExternalId = @externalId");
    orv::db::Executor executor(statement);
    executor.bindString("@externalId", externalId);
    if (!executor.nextRow()) {
        throw not_found("No Channel with channelId=" + externalId);
    }
    return executor.getInt64();
}

std::string Channel::externalIdForId(db::MasterDb& database, std::int64_t id) {
    orv::db::CachedStatement statement(database.m_database, "select ExternalId from Channels where ChannelId = @id");
    orv::db::Executor executor(statement);
    executor.bindInt64("@id", id);
    if (!executor.nextRow()) {
        throw not_found("No Channel with id=" + std::to_string(id));
    }
    auto externalId = executor.getOptionalString();
    if (!externalId) {
        throw orv::db::db_error("ExternalChannelId is not known for Channel with id=" + std::to_string(id));
    }
    return *externalId;
}

bool Channel::remove(db::MasterDb& database, std::int64_t id) {
    try {
        orv::db::CachedStatement statement(database.m_database, "delete from Channels where ChannelId = @id");
        orv::db::Executor executor(statement);
        executor.bindInt64("@id", id);
        executor.run();
    } catch (orv::db::db_error const&) {
        ORV_LOG(6) << "pav::data::Channel: Can't remove Channel row id=" << id;
        return false;
    }
    boost::filesystem::path const directory =
        boost::filesystem::path(database.m_channelsDataDirectory) / std::to_string(id);
    boost::system::error_code error;
    boost::filesystem::remove_all(directory, error);
    if (error && error.value() != ENOENT) {
        ORV_LOG(3) << "pav::data::Channel: Can't remove directory=\"" << directory.string()
                   << "\" associated with Channel row id=" << id << ": " << error.message();
    }
    return true;
}

bool Channel::removeByExternalId(db::MasterDb& database, std::string const& externalId) {
    std::int64_t id = 0;
    try {
        id = idForExternalId(database, externalId);
    } catch (not_found const&) {
        return true;
    } catch (orv::db::db_error const&) {
        ORV_LOG(6) << "pav::data::Channel: Error finding row id for channelId=" << externalId;
        return false;
    }
    return remove(database, id);
}

bool Channel::removeIfFailed(db::MasterDb& database, std::int64_t id) {
    Status::type status = Status::Created;
    try {
        status = Channel(database, id).status();
    } catch (not_found const&) {
        return true;
    } catch (orv::db::db_error const&) {
        ORV_LOG(6) << "pav::data::Channel: Error finding channel id=" << id;
        return false;
    }
    if (status != Status::Failed) {
        ORV_LOG(3) << "pav::data::Channel: Refusing to delete channel with status != Failed. channel Id=" << id;
        return false;
    }
    return remove(database, id);
}

namespace {
std::uint64_t eventCounter(db::MasterDb& database, char const* sql) {
    orv::db::CachedStatement statement(database.m_database, sql);
    orv::db::Executor executor(statement);
    return executor.requireRow().getUInt64();
}
}  // namespace

std::uint64_t Channel::unreadChannelCount(db::MasterDb& database) {
    return eventCounter(database, "select UnreadChannelCount  from ProfileEventFlags");
}

std::uint64_t Channel::unreadPushedChannelCount(db::MasterDb& database) {
    return eventCounter(database, "select UnreadPushedChannelCount  from ProfileEventFlags");
}

void Channel::removeOrphanedDirectories(db::MasterDb& database) {
    files::removeOrphans(database, "Channels", "ChannelId", database.m_channelsDataDirectory);
}

bool Channel::isOwner() const { return m_ownerId && *m_ownerId == Profile::userId; }

std::string Channel::dataDirectory(db::MasterDb const& database) const {
    if (!m_id) {
        return std::string();
    }
    return (boost::filesystem::path(database.m_channelsDataDirectory) / std::to_string(*m_id)).string();
}

void Channel::prv_setUri() {
    if (m_values.m_externalId) {
        m_uri = Uri(Uri::Type::ChannelExternal, *m_values.m_externalId);
    } else if (m_id) {
        m_uri = Uri(Uri::Type::ChannelInternal, static_cast<long long>(*m_id));
    }
}

void Channel::writeJson(orv::json::Array& elements) const {
    auto element = elements.beginObject();
    Fields const& v = m_values;
    element.addString("uri", m_uri.text());
    element.addOptional("pin", v.m_externalId);
    if (char const* status = nameOf(st_statusNames, v.m_status)) {
        element.addString("status", status);
    } else {
        element.addNull("status");
    }
    element.addBool("isOwner", isOwner());
    element.addBool("isSubscriber", v.m_isSubscriber);
    element.addBool("hasNewPost", v.m_hasNewPost);
    element.addBool("isNewPushedChannel", v.m_isNewPushedChannel);
    if (m_ownerId) {
        element.addString("ownerUri", Uri(Uri::Type::User, static_cast<long long>(*m_ownerId)).text());
    }
    if (v.m_error) {
        if (char const* name = nameOf(st_errorNames, *v.m_error)) {
            element.addString("mostRecentError", name);
        } else {
            element.addNull("mostRecentError");
        }
    }
    element.addOptional("displayName", v.m_displayName);
    element.addOptional("description", v.m_description);
    element.addOptional("additionalInfo", v.m_additionalInfo);
    element.addOptional("defaultInvitationMessage", v.m_defaultInvitationMessage);
    element.addOptional("moderationOn", v.m_moderationOn);
    element.addOptional("chatEnabled", v.m_chatEnabled);
    if (v.m_status == Status::Remote) {
        element.addOptional("imagePath", v.m_imageUrl);
    } else if (v.m_imagePath) {
        element.addString("imagePath", "file://" + *v.m_imagePath);
    }
    element.addOptional("welcomeMessage", v.m_welcomeMessage);
    element.addOptional("customStatus", v.m_customStatus);
    element.addOptional("phoneNumber", v.m_phoneNumber);
    element.addOptional("contactEmailAddress", v.m_contactEmailAddress);
    element.addOptional("webAddress", v.m_webAddress);
    element.addOptional("showMap", v.m_showMap);
    element.addOptional("badge", v.m_badge);
    element.addOptional("commentsEnabled", v.m_commentsEnabled);
    element.addOptional("creationTime", v.m_creationTime, true);
    element.addOptional("lastModificationTime", v.m_lastModificationTime, true);
    element.addOptional("subscriberCount", v.m_subscriberCount, true);
    element.addOptional("invitationsSent", v.m_invitationsSent, true);
    element.addOptional("invitationsAccepted", v.m_invitationsAccepted, true);
    if (v.m_address || v.m_city || v.m_country || v.m_latitude || v.m_longitude) {
        auto location = element.beginObject("location");
        location.addOptional("address", v.m_address);
        location.addOptional("city", v.m_city);
        location.addOptional("country", v.m_country);
        if (v.m_latitude) {
            location.addString("latitude", coordinateText(*v.m_latitude));
        }
        if (v.m_longitude) {
            location.addString("longitude", coordinateText(*v.m_longitude));
        }
    }
}

std::ostream& operator<<(std::ostream& out, Channel::Status::type status) {
    return printName(out, st_statusNames, status);
}

std::ostream& operator<<(std::ostream& out, Channel::Error::type error) { return printName(out, st_errorNames, error); }

std::ostream& operator<<(std::ostream& out, Channel const& channel) {
    out << "pav::data::Channel[uri=" << channel.uri();
    if (channel.id()) {
        out << ", id=" << *channel.id();
    }
    if (channel.ownerId()) {
        out << ", ownerId=" << *channel.ownerId();
    }
    return out << ", status=" << channel.status() << "]";
}

}  // namespace pav::data
