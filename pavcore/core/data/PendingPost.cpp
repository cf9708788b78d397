#include "pavcore/core/data/PendingPost.h"

#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Array.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/timeOfDayMs.h"
#include "runtime/string/Print.h"

#include <ostream>

namespace pav::data {

std::string const PendingPost::listType = "pendingPost";
std::string const PendingPost::Update::listType = "pendingPost";

namespace {

char const* const st_errorNames[] = {"NetworkFailure",   "ContentTooLarge",  "ImageTooLarge",
                                     "ImageInvalidPath", "UnknownChannelId", "AuthorizationFailure"};

char const* errorName(std::int64_t error) {
    return error >= 0 && error < static_cast<std::int64_t>(std::size(st_errorNames)) ? st_errorNames[error] : nullptr;
}

// A reason without a name has no text form: null.
void addError(orv::json::Object& element, boost::optional<PendingPost::Error::type> const& error) {
    char const* name = error ? errorName(*error) : nullptr;
    if (name) {
        element.addString("failureReason", name);
    } else {
        element.addNull("failureReason");
    }
}

std::string const st_select =
    "select  P.PendingPostId, P.Error, P.TimeCreated, P.ChannelId, P.Content, P.ImagePath, P.Title from  PendingPosts "
    "P ";

}  // namespace

PendingPost::PendingPost(db::MasterDb& database, std::string const& channelId, std::string const& content,
                         boost::optional<std::string> const& title, boost::optional<std::string> const& imagePath)
    : m_id(0),
      m_channelId(channelId),
      m_content(content),
      m_title(title),
      m_imagePath(imagePath),
      m_timeCreated(static_cast<std::uint64_t>(orv::os::timeOfDayMs())) {
    orv::db::CachedStatement statement(
        database.m_database,
        "insert into PendingPosts  (ChannelId,  Title,  Content,  ImagePath,  TimeCreated ) "
        "values (@channelId,  @title,  @content,  @imagePath,  @timeCreated)");
    orv::db::Executor executor(statement);
    executor.bindString("@channelId", m_channelId);
    orv::db::bindOptional(executor, "@title", m_title);
    executor.bindString("@content", m_content);
    orv::db::bindOptional(executor, "@imagePath", m_imagePath);
    executor.bindUInt64("@timeCreated", m_timeCreated);
    executor.run();
    m_id = database.m_database.lastInsertRowId();
}

PendingPost::PendingPost(orv::db::Executor& row) : m_id(row.getInt64()) {
    auto const error = row.getOptionalInt64();
    if (error) {
        m_error = static_cast<Error::type>(*error);
    }
    m_timeCreated = row.getUInt64();
    m_channelId = row.getString();
    m_content = row.getString();
    m_imagePath = row.getOptionalString();
    m_title = row.getOptionalString();
}

PendingPost PendingPost::load(db::MasterDb& database, std::int64_t id) {
    orv::db::CachedStatement statement(database.m_database, st_select + " where P.PendingPostId = @id");
    orv::db::Executor executor(statement);
    executor.bindInt64("@id", id);
    if (!executor.nextRow()) {
        throw not_found("No PendingPost with id=" + std::to_string(id));
    }
    return PendingPost(executor);
}

bool PendingPost::loadAll(ListContext const& context, std::vector<PendingPost>& posts) {
    db::MasterDb& database = context.database;
    posts.clear();
    try {
        orv::db::CachedStatement statement(database.m_database, st_select);
        orv::db::Executor executor(statement);
        while (executor.nextRow()) {
            posts.emplace_back(executor);
        }
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << "pav::data::PendingPost: Error loading all PendingPosts: " << e.what();
        return false;
    }
}

bool PendingPost::remove(db::MasterDb& database, std::int64_t id) {
    try {
        orv::db::CachedStatement statement(database.m_database, "delete from PendingPosts where  PendingPostId = @id");
        orv::db::Executor executor(statement);
        executor.bindInt64("@id", id);
        executor.run();
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << "pav::data::PendingPost: Error deleting PendingPost for id=" << id << "; " << e.what();
        return false;
    }
}

bool PendingPost::update(db::MasterDb& database, Update const& update) {
    if (!update.error) {
        ORV_LOG(2) << "pav::data::PendingPost: Error updating PendingPost for id=" << update.id
                   << ": no failure reason specified";
        return false;
    }
    try {
        orv::db::CachedStatement statement(database.m_database,
                                           "update  PendingPosts set  Error = @error where  PendingPostId = @id");
        orv::db::Executor executor(statement);
        char const* name = errorName(*update.error);
        executor.bindInt64("@error", *update.error, orv::log::detail::enabled(7) && name ? name : "");
        executor.bindInt64("@id", update.id);
        executor.run();
        if (executor.changes() != 1) {
            ORV_LOG(2) << "pav::data::PendingPost: Error updating PendingPost for id=" << update.id << ": not found";
            return false;
        }
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << "pav::data::PendingPost: Error updating PendingPost for id=" << update.id << ": " << e.what();
        return false;
    }
}

void PendingPost::writeJson(orv::json::Array& elements) const {
    auto element = elements.beginObject();
    element.addQuoted("id", m_id);
    element.addString("channelUri", Uri(Uri::Type::ChannelExternal, m_channelId).text());
    element.addQuoted("timestamp", m_timeCreated);
    element.addOptional("title", m_title);
    element.addString("content", m_content);
    element.addOptional("imagePath", m_imagePath);
    if (m_error) {
        addError(element, m_error);
    }
}

void PendingPost::Update::writeJson(orv::json::Array& elements) const {
    auto element = elements.beginObject();
    element.addQuoted("id", id);
    addError(element, error);
}

std::ostream& operator<<(std::ostream& out, PendingPost::Error::type error) {
    if (char const* name = errorName(error)) {
        return out << name;
    }
    return orv::string::printEnumCode(out, error);
}

}  // namespace pav::data
