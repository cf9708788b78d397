#include "pavcore/core/data/ChannelPost.h"

#include "pavcore/core/data/Channel.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/channel/keys.h"
#include "pavcore/core/data/detail/channelPostColumns.h"
#include "pavcore/core/data/detail/imageList.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/columns.h"
#include "runtime/db/exceptions.h"
#include "runtime/db/loadOne.h"
#include "runtime/json/Array.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>

namespace pav::data {

std::string const ChannelPost::listType = "channelPost";
std::string const ChannelPost::recentUpdateListType = "recentChannelPosts";
std::string const ChannelPost::Fields::listType = "channelPost";

namespace {

std::string buildSelect() {
    std::string sql = "select P.ChannelPostId, P.ExternalId, P.ChannelId, C.ExternalId, P.TimePosted";
#define PAV_CHANNEL_POST_SELECT(Column, name, Type) sql += ", P." #Column;
    PAV_CHANNEL_POST_COLUMNS(PAV_CHANNEL_POST_SELECT)
#undef PAV_CHANNEL_POST_SELECT
    return sql + " from ChannelPosts P inner join Channels C on P.ChannelId = C.ChannelId";
}

std::string buildInsert() {
    std::string columns = "ExternalId, ChannelId, TimePosted";
    std::string values = "@externalId, @channelId, @timePosted";
#define PAV_CHANNEL_POST_INSERT(Column, name, Type) \
    columns += ", " #Column;                        \
    values += ", @" #name;
    PAV_CHANNEL_POST_COLUMNS(PAV_CHANNEL_POST_INSERT)
#undef PAV_CHANNEL_POST_INSERT
    return "insert into ChannelPosts (" + columns + ") values (" + values + ")";
}

// Each column only when its change is marked.
std::string buildUpdate() {
    std::string sql = "update ChannelPosts set ";
    bool first = true;
#define PAV_CHANNEL_POST_UPDATE(Column, name, Type) \
    sql += first ? " " : ",  ";                     \
    first = false;                                  \
    sql += #Column " = case when @change" #Column "   then @" #name " else " #Column " end";
    PAV_CHANNEL_POST_COLUMNS(PAV_CHANNEL_POST_UPDATE)
#undef PAV_CHANNEL_POST_UPDATE
    return sql + " where  (ExternalId = @externalId)";
}

std::string const st_select = buildSelect();
std::string const st_insert = buildInsert();
std::string const st_update = buildUpdate();

// The values of the columns; the marks of the changes with marks.
void bindColumns(orv::db::Executor& executor, ChannelPost::Fields const& fields, bool marks) {
#define PAV_CHANNEL_POST_BIND(Column, name, Type)            \
    orv::db::bindColumn(executor, "@" #name, fields.name()); \
    if (marks) executor.bindBool("@change" #Column, fields.isSet(ChannelPost::Fields::Column##Change));
    PAV_CHANNEL_POST_COLUMNS(PAV_CHANNEL_POST_BIND)
#undef PAV_CHANNEL_POST_BIND
}

void checkExternalId(std::string const& externalId) {
    if (!core::channel::isValidExternalId(externalId)) {
        ORV_LOG(2) << "pav::data::ChannelPost: Can't update ChannelPost; invalid externalId=" << externalId;
        throw invalid_external_id(externalId);
    }
}

// Only a JSON array of strings is kept, so that it can go to the UI as it is.
boost::optional<std::string> checkedImageList(boost::optional<std::string> const& imageUrl,
                                              std::string const& externalId) {
    if (!imageUrl) {
        return boost::none;
    }
    std::string reason;
    auto list = detail::normalizeImageList(*imageUrl, reason);
    if (!list) {
        ORV_LOG(2) << "pav::data::ChannelPost: ImageUrl field is not a proper Json array string for ChannelPost with "
                      "externalId="
                   << externalId << ": " << reason;
    }
    return list;
}

// Written into the UI's JSON as an array, never as raw text that isn't one.
void addImages(orv::json::Object& element, std::string const& imageUrl) {
    std::string reason;
    auto const list = detail::normalizeImageList(imageUrl, reason);
    if (list) {
        element.writeKey("images");
        element.output() += *list;
    }
}

}  // namespace

ChannelPost::Fields::Fields()
    : m_timePosted(0),
      m_timeUpdated(0),
      m_likeCount(0),
      m_readCount(0),
      m_commentCount(0),
      m_isRead(false),
      m_isLiked(false) {}

ChannelPost::Fields::Fields(std::string const& sequence) : Fields() {
    std::uint64_t time = 0;
    std::string externalId;
    if (!core::channel::parseSequence(sequence, time, externalId)) {
        ORV_LOG(2) << "pav::data::ChannelPost: Invalid sequence=\"" << sequence << "\"";
        throw invalid_sequence(sequence);
    }
    checkExternalId(externalId);
    m_sequence = sequence;
    m_timePosted = time;
    m_externalId = externalId;
}

ChannelPost::Fields::Fields(std::uint64_t timePosted, std::string const& externalId) : Fields() {
    m_timePosted = timePosted;
    m_externalId = externalId;
    m_sequence = core::channel::formatSequence(timePosted, externalId);
}

#define PAV_CHANNEL_POST_SETTER(Column, name, Type)                         \
    void ChannelPost::Fields::set##Column(detail::channelPost::Type name) { \
        m_##name = name;                                                    \
        m_changes.set(Column##Change);                                      \
    }
PAV_CHANNEL_POST_COLUMNS(PAV_CHANNEL_POST_SETTER)
#undef PAV_CHANNEL_POST_SETTER

void ChannelPost::Fields::writeJson(orv::json::Array& elements) const {
    auto element = elements.beginObject();
    element.addString("id", m_sequence);
    if (isSet(TitleChange)) {
        element.addOptional("title", m_title);
    }
    if (isSet(ContentChange)) {
        element.addString("content", m_content);
    }
    if (isSet(ImageUrlChange) && m_imageUrl) {
        addImages(element, *m_imageUrl);
    }
    if (isSet(TimeUpdatedChange)) {
        element.addQuoted("timeUpdated", m_timeUpdated);
    }
    if (isSet(LikeCountChange)) {
        element.addQuoted("likeCount", m_likeCount);
    }
    if (isSet(ReadCountChange)) {
        element.addQuoted("readCount", m_readCount);
    }
    if (isSet(CommentCountChange)) {
        element.addQuoted("commentCount", m_commentCount);
    }
    if (isSet(IsLikedChange)) {
        element.addBool("hyped", m_isLiked);
    }
    if (isSet(IsReadChange)) {
        element.addBool("isRead", m_isRead);
    }
}

ChannelPost::ChannelPost(orv::db::Executor& row) : m_id(row.getInt64()) {
    m_fields.m_externalId = row.getString();
    m_fields.m_channelId = row.getOptionalInt64();
    m_fields.m_channelExternalId = row.getString();
    m_fields.m_timePosted = row.getUInt64();
#define PAV_CHANNEL_POST_READ(Column, name, Type) detail::channelPost::read(row, m_fields.m_##name);
    PAV_CHANNEL_POST_COLUMNS(PAV_CHANNEL_POST_READ)
#undef PAV_CHANNEL_POST_READ
    m_fields.m_sequence = core::channel::formatSequence(m_fields.m_timePosted, m_fields.m_externalId);
}

ChannelPost::ChannelPost(db::MasterDb& database, std::string const& externalId)
    : ChannelPost(orv::db::loadOne<ChannelPost>(database.m_database, st_select + " where P.ExternalId = @externalId",
                                                "@externalId", externalId,
                                                not_found("No ChannelPost with externalId=" + externalId))) {}

ChannelPost::ChannelPost(db::MasterDb& database, std::int64_t id)
    : ChannelPost(orv::db::loadOne<ChannelPost>(database.m_database, st_select + " where P.ChannelPostId = @id", "@id",
                                                id, not_found("No ChannelPost with id=" + std::to_string(id)))) {}

ChannelPost::ChannelPost(std::string const& channelExternalId, std::string const& externalId,
                         boost::optional<std::string> const& title, std::string const& content,
                         boost::optional<std::string> const& imageUrl, std::uint64_t timePosted,
                         std::uint64_t timeUpdated, std::uint64_t likeCount, std::uint64_t readCount,
                         std::uint64_t commentCount, bool isRead, bool isLiked)
    : m_id(0) {
    checkExternalId(externalId);
    m_fields.m_channelExternalId = channelExternalId;
    m_fields.m_externalId = externalId;
    m_fields.m_title = title;
    m_fields.m_content = content;
    m_fields.m_imageUrl = checkedImageList(imageUrl, externalId);
    m_fields.m_timePosted = timePosted;
    m_fields.m_timeUpdated = timeUpdated;
    m_fields.m_likeCount = likeCount;
    m_fields.m_readCount = readCount;
    m_fields.m_commentCount = commentCount;
    m_fields.m_isRead = isRead;
    m_fields.m_isLiked = isLiked;
    m_fields.m_sequence = core::channel::formatSequence(timePosted, externalId);
}

ChannelPost::ChannelPost(db::MasterDb& database, std::string const& channelExternalId, std::string const& externalId,
                         boost::optional<std::string> const& title, std::string const& content,
                         boost::optional<std::string> const& imageUrl, std::uint64_t timePosted,
                         std::uint64_t timeUpdated, std::uint64_t likeCount, std::uint64_t readCount,
                         std::uint64_t commentCount, bool isRead, bool isLiked, std::uint32_t maxCount)
    : ChannelPost(channelExternalId, externalId, title, content, imageUrl, timePosted, timeUpdated, likeCount,
                  readCount, commentCount, isRead, isLiked) {
    std::int64_t const channelId = Channel::idForExternalId(database, channelExternalId);
    m_fields.m_channelId = channelId;
    {
        orv::db::CachedStatement insert(database.m_database, st_insert);
        orv::db::Executor executor(insert);
        executor.bindString("@externalId", m_fields.m_externalId);
        executor.bindInt64("@channelId", channelId);
        executor.bindUInt64("@timePosted", timePosted);
        bindColumns(executor, m_fields, false);
        executor.run();
    }
    m_id = database.m_database.lastInsertRowId();
    try {
        orv::db::CachedStatement trim(
            database.m_database,
            "delete from ChannelPosts where   ChannelId = @channelId and  ChannelPostId not in (  "
            "select ChannelPostId from ChannelPosts    where (ChannelId = @channelId)       order "
            "by TimePosted desc, ExternalId desc       limit @maxCount);");
        orv::db::Executor executor(trim);
        executor.bindInt64("@channelId", channelId);
        executor.bindUInt("@maxCount", maxCount);
        executor.run();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << "pav::data::ChannelPost: Error removing channel posts older than the top " << maxCount
                   << " for channel rowId=" << channelId << ": " << e.what();
    }
}

bool ChannelPost::existsByExternalId(db::MasterDb& database, std::string const& externalId) {
    orv::db::CachedStatement statement(database.m_database,
                                       "select ChannelPostId from ChannelPosts where   ExternalId = @externalId");
    orv::db::Executor executor(statement);
    executor.bindString("@externalId", externalId);
    return executor.nextRow();
}

std::int64_t ChannelPost::idForExternalId(db::MasterDb& database, std::string const& externalId) {
    orv::db::CachedStatement statement(database.m_database,
                                       "select ChannelPostId from ChannelPosts where   ExternalId = @externalId");
    orv::db::Executor executor(statement);
    executor.bindString("@externalId", externalId);
    if (!executor.nextRow()) {
        throw not_found("No Post with externalId=" + externalId);
    }
    return executor.getInt64();
}

bool ChannelPost::update(db::MasterDb& database, Fields const& fields) {
    try {
        Fields checked = fields;
        if (fields.isSet(Fields::ImageUrlChange)) {
            checked.m_imageUrl = checkedImageList(fields.m_imageUrl, fields.m_externalId);
        }
        orv::db::CachedStatement statement(database.m_database, st_update);
        orv::db::Executor executor(statement);
        bindColumns(executor, checked, true);
        executor.bindString("@externalId", fields.m_externalId);
        executor.run();
        if (executor.changes() > 0) {
            return true;
        }
        ORV_LOG(2) << "pav::data::ChannelPost: Error updating ChannelPost for postId=" << fields.m_externalId;
        return false;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << "pav::data::ChannelPost: Can't update ChannelPost for postId=" << fields.m_externalId << ": "
                   << e.what();
        return false;
    }
}

bool ChannelPost::remove(db::MasterDb& database, std::string const& externalId) {
    try {
        orv::db::CachedStatement statement(database.m_database,
                                           "delete from ChannelPosts where ExternalId = @externalId");
        orv::db::Executor executor(statement);
        executor.bindString("@externalId", externalId);
        executor.run();
        return true;
    } catch (orv::db::db_error const&) {
        ORV_LOG(2) << "pav::data::ChannelPost: Can't remove ChannelPost externalId=" << externalId;
        return false;
    }
}

bool ChannelPost::removeAllForChannel(db::MasterDb& database, std::int64_t channelId) {
    try {
        orv::db::CachedStatement statement(database.m_database,
                                           "delete from ChannelPosts where ChannelId = @channelId");
        orv::db::Executor executor(statement);
        executor.bindInt64("@channelId", channelId);
        executor.run();
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << "pav::data::ChannelPost: Can't delete posts for channel id=" << channelId << ": " << e.what();
        return false;
    }
}

boost::optional<std::string> ChannelPost::latestSequence(db::MasterDb& database, std::string const& channelExternalId) {
    try {
        orv::db::CachedStatement statement(database.m_database,
                                           "select P.TimePosted, P.ExternalId from ChannelPosts P join Channels C on "
                                           "(C.ChannelId = P.ChannelId) where  (C.ExternalId = @externalId) order by  "
                                           "P.TimePosted desc, P.ExternalId desc limit 1");
        orv::db::Executor executor(statement);
        executor.bindString("@externalId", channelExternalId);
        if (!executor.nextRow()) {
            return boost::none;
        }
        std::uint64_t const time = executor.getUInt64();
        std::string const externalId = executor.getString();
        return core::channel::formatSequence(time, externalId);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << "pav::data::ChannelPost: Can't query posts for channelId=" << channelExternalId << ": "
                   << e.what();
        return boost::none;
    }
}

bool ChannelPost::loadRecent(ListContext const& context, std::vector<ChannelPost>& posts, std::uint32_t limit) {
    db::MasterDb& database = context.database;
    posts.clear();
    try {
        orv::db::CachedStatement statement(database.m_database, st_select + " order by P.TimePosted desc limit @limit");
        orv::db::Executor executor(statement);
        executor.bindUInt("@limit", limit);
        while (executor.nextRow()) {
            posts.emplace_back(executor);
        }
        ORV_LOG(6) << "pav::data::ChannelPost: Returning " << posts.size() << " RecentChannelPosts";
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << "pav::data::ChannelPost: Error retrieving RecentChannelPosts:" << e.what();
        return false;
    }
}

bool ChannelPost::loadPage(db::MasterDb& database, std::string const& channelExternalId,
                           boost::optional<std::uint64_t> const& timestamp,
                           boost::optional<std::string> const& postExternalId, bool towardsNewer, std::uint64_t limit,
                           std::vector<ChannelPost>& posts, PageBounds* bounds) {
    posts.clear();
    bool const anchored = timestamp && postExternalId;
    std::string sql = st_select + " where  (C.ExternalId = @channelExternalId) ";
    if (anchored) {
        sql += towardsNewer
                   ? " and ((P.TimePosted > @timestamp) or (P.TimePosted = @timestamp and P.ExternalId >= @id)) "
                   : " and ((P.TimePosted < @timestamp) or (P.TimePosted = @timestamp and P.ExternalId < @id)) ";
    }
    char const* const direction = towardsNewer ? "asc" : "desc";
    sql += std::string(" order by P.TimePosted ") + direction + ", P.ExternalId " + direction + " limit @limit";
    try {
        orv::db::CachedStatement statement(database.m_database, sql);
        orv::db::Executor executor(statement);
        executor.bindString("@channelExternalId", channelExternalId);
        executor.bindUInt64("@limit", limit);
        if (anchored) {
            executor.bindString("@id", *postExternalId);
            executor.bindUInt64("@timestamp", *timestamp);
        }
        std::string first;
        std::string last;
        while (executor.nextRow()) {
            posts.emplace_back(executor);
            std::string const& sequence = posts.back().fields().sequence();
            if (posts.size() == 1 || sequence < first) {
                first = sequence;
            }
            if (posts.size() == 1 || sequence > last) {
                last = sequence;
            }
        }
        if (bounds && !posts.empty()) {
            bounds->first = first;
            bounds->last = last;
        }
        ORV_LOG(6) << "pav::data::ChannelPost: Returning " << posts.size() << " cached ChannelPosts";
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << "pav::data::ChannelPost: Error retrieving ChannelPosts: " << e.what();
        return false;
    }
}

void ChannelPost::writeJson(orv::json::Array& elements) const {
    Fields const& f = m_fields;
    auto element = elements.beginObject();
    element.addString("id", f.m_sequence);
    element.addString("externalId", f.m_externalId);
    element.addString("channelUri", Uri(Uri::Type::ChannelExternal, f.m_channelExternalId).text());
    element.addOptional("title", f.m_title);
    element.addString("content", f.m_content);
    if (f.m_imageUrl) {
        addImages(element, *f.m_imageUrl);
    }
    element.addQuoted("timePosted", f.m_timePosted);
    element.addQuoted("timeUpdated", f.m_timeUpdated);
    element.addQuoted("likeCount", f.m_likeCount);
    element.addQuoted("readCount", f.m_readCount);
    element.addQuoted("commentCount", f.m_commentCount);
    element.addBool("isRead", f.m_isRead);
    element.addBool("hyped", f.m_isLiked);
}

std::ostream& operator<<(std::ostream& out, ChannelPost const& post) {
    return out << "pav::data::ChannelPost[id=" << post.id() << " ext=" << post.fields().externalId() << " seq=\""
               << post.fields().sequence() << "\"]";
}

}  // namespace pav::data
