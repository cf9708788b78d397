// The cached copy of one post of a channel (table ChannelPosts).
#ifndef PAV_DATA_CHANNELPOST_H
#define PAV_DATA_CHANNELPOST_H

#include <boost/optional.hpp>
#include "pavcore/core/data/ListContext.h"

#include <bitset>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace orv::db {
class Executor;
}

namespace orv::json {
class Array;
}

namespace pav::db {
class MasterDb;
}

namespace pav::data {

class ChannelPost {
public:
    // A post's values; the setters also mark what an update changes.
    class Fields {
    public:
        static std::string const listType;

        enum Change : std::size_t {
            TitleChange = 0,
            ContentChange = 1,
            ImageUrlChange = 2,
            TimeUpdatedChange = 3,
            LikeCountChange = 4,
            ReadCountChange = 5,
            CommentCountChange = 6,
            IsReadChange = 7,
            IsLikedChange = 8,
        };
        static std::size_t const changeCount = 9;

        Fields();
        // Parses the sequence into posting time and external id; throws invalid_sequence or
        // invalid_external_id.
        explicit Fields(std::string const& sequence);
        Fields(std::uint64_t timePosted, std::string const& externalId);

        void setTitle(std::string const& title);
        void setContent(std::string const& content);
        void setImageUrl(boost::optional<std::string> const& imageUrl);
        void setTimeUpdated(std::uint64_t time);
        void setLikeCount(std::uint64_t count);
        void setReadCount(std::uint64_t count);
        void setCommentCount(std::uint64_t count);
        void setIsRead(bool isRead);
        void setIsLiked(bool isLiked);

        std::string const& sequence() const { return m_sequence; }
        boost::optional<std::int64_t> const& channelId() const { return m_channelId; }
        std::string const& channelExternalId() const { return m_channelExternalId; }
        std::string const& externalId() const { return m_externalId; }
        boost::optional<std::string> const& title() const { return m_title; }
        std::string const& content() const { return m_content; }
        boost::optional<std::string> const& imageUrl() const { return m_imageUrl; }
        std::uint64_t timePosted() const { return m_timePosted; }
        std::uint64_t timeUpdated() const { return m_timeUpdated; }
        std::uint64_t likeCount() const { return m_likeCount; }
        std::uint64_t readCount() const { return m_readCount; }
        std::uint64_t commentCount() const { return m_commentCount; }
        bool isRead() const { return m_isRead; }
        bool isLiked() const { return m_isLiked; }
        bool isSet(Change change) const { return m_changes.test(change); }

        // The change of one post: its sequence and the marked values.
        void writeJson(orv::json::Array& elements) const;

    private:
        friend class ChannelPost;

        std::string m_sequence;
        boost::optional<std::int64_t> m_channelId;
        std::string m_channelExternalId;
        std::string m_externalId;
        boost::optional<std::string> m_title;
        std::string m_content;
        boost::optional<std::string> m_imageUrl;
        std::uint64_t m_timePosted;
        std::uint64_t m_timeUpdated;
        std::uint64_t m_likeCount;
        std::uint64_t m_readCount;
        std::uint64_t m_commentCount;
        bool m_isRead;
        bool m_isLiked;
        std::bitset<changeCount> m_changes;
    };

    // The lowest and highest sequence of a page.
    struct PageBounds {
        std::string first;
        std::string last;
    };

    static std::string const listType;
    static std::string const recentUpdateListType;

    explicit ChannelPost(orv::db::Executor& row);
    // Loaders; throw not_found.
    ChannelPost(db::MasterDb& database, std::string const& externalId);
    ChannelPost(db::MasterDb& database, std::int64_t id);
    // A post that is not stored; throws invalid_external_id.
    ChannelPost(std::string const& channelExternalId, std::string const& externalId,
                boost::optional<std::string> const& title, std::string const& content,
                boost::optional<std::string> const& imageUrl, std::uint64_t timePosted, std::uint64_t timeUpdated,
                std::uint64_t likeCount, std::uint64_t readCount, std::uint64_t commentCount, bool isRead,
                bool isLiked);
    // Stores a new post and keeps only the channel's newest maxCount posts. Throws
    // invalid_external_id, not_found for an unknown channel, orv::db::db_error.
    ChannelPost(db::MasterDb& database, std::string const& channelExternalId, std::string const& externalId,
                boost::optional<std::string> const& title, std::string const& content,
                boost::optional<std::string> const& imageUrl, std::uint64_t timePosted, std::uint64_t timeUpdated,
                std::uint64_t likeCount, std::uint64_t readCount, std::uint64_t commentCount, bool isRead, bool isLiked,
                std::uint32_t maxCount);

    static bool existsByExternalId(db::MasterDb& database, std::string const& externalId);
    static std::int64_t idForExternalId(db::MasterDb& database, std::string const& externalId);
    static bool update(db::MasterDb& database, Fields const& fields);
    static bool remove(db::MasterDb& database, std::string const& externalId);
    static bool removeAllForChannel(db::MasterDb& database, std::int64_t channelId);
    static boost::optional<std::string> latestSequence(db::MasterDb& database, std::string const& channelExternalId);
    static bool loadRecent(ListContext const& context, std::vector<ChannelPost>& posts, std::uint32_t limit);
    // One page of a channel's posts, anchored when both timestamp and postExternalId are given:
    // towards newer posts from the anchor on (included), towards older ones before it.
    static bool loadPage(db::MasterDb& database, std::string const& channelExternalId,
                         boost::optional<std::uint64_t> const& timestamp,
                         boost::optional<std::string> const& postExternalId, bool towardsNewer, std::uint64_t limit,
                         std::vector<ChannelPost>& posts, PageBounds* bounds = nullptr);

    std::int64_t id() const { return m_id; }
    Fields const& fields() const { return m_fields; }

    // One element of the list "channelPost" or "recentChannelPosts".
    void writeJson(orv::json::Array& elements) const;

private:
    std::int64_t m_id;
    Fields m_fields;
};

std::ostream& operator<<(std::ostream& out, ChannelPost const& post);

}  // namespace pav::data

#endif
