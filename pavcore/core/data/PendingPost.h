// A post the local user wrote for an owned channel, waiting to be published (table PendingPosts).
#ifndef PAV_DATA_PENDINGPOST_H
#define PAV_DATA_PENDINGPOST_H

#include <boost/optional.hpp>
#include "pavcore/core/data/ListContext.h"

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

class PendingPost {
public:
    struct Error {
        enum type : std::int32_t {
            NetworkFailure = 0,
            ContentTooLarge = 1,
            ImageTooLarge = 2,
            ImageInvalidPath = 3,
            UnknownChannelId = 4,
            AuthorizationFailure = 5,
        };
    };

    // The failure reason of one pending post, as a change of the UI list.
    struct Update {
        static std::string const listType;

        Update(std::int64_t id, boost::optional<Error::type> error) : id(id), error(error) {}
        void writeJson(orv::json::Array& elements) const;

        std::int64_t id;
        boost::optional<Error::type> error;
    };

    static std::string const listType;

    // Stores a new row created now; throws orv::db::db_error.
    PendingPost(db::MasterDb& database, std::string const& channelId, std::string const& content,
                boost::optional<std::string> const& title, boost::optional<std::string> const& imagePath);
    explicit PendingPost(orv::db::Executor& row);

    // Throws not_found.
    static PendingPost load(db::MasterDb& database, std::int64_t id);
    static bool loadAll(ListContext const& context, std::vector<PendingPost>& posts);
    static bool remove(db::MasterDb& database, std::int64_t id);
    static bool update(db::MasterDb& database, Update const& update);

    std::int64_t id() const { return m_id; }
    std::string const& channelId() const { return m_channelId; }
    std::string const& content() const { return m_content; }
    boost::optional<std::string> const& title() const { return m_title; }
    boost::optional<std::string> const& imagePath() const { return m_imagePath; }
    boost::optional<Error::type> const& error() const { return m_error; }
    std::uint64_t timeCreated() const { return m_timeCreated; }

    void writeJson(orv::json::Array& elements) const;

private:
    std::int64_t m_id;
    std::string m_channelId;
    std::string m_content;
    boost::optional<std::string> m_title;
    boost::optional<std::string> m_imagePath;
    boost::optional<Error::type> m_error;
    std::uint64_t m_timeCreated;
};

std::ostream& operator<<(std::ostream& out, PendingPost::Error::type error);

}  // namespace pav::data

#endif
