// One change among the contacts, for the recent-updates feed (list "recentUpdate").
#ifndef PAV_DATA_RECENTUPDATE_H
#define PAV_DATA_RECENTUPDATE_H

#include "pavcore/core/data/ListContext.h"
#include "pavcore/core/data/Uri.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace orv::db {
class Executor;
}
namespace orv::json {
class Object;
}
namespace pav::db {
class MasterDb;
}

namespace pav::data {

class RecentUpdate {
public:
    struct Type {
        enum type : std::int32_t {
            NewContact = 0,
            DisplayName = 1,
            PersonalMessage = 2,
            NowPlayingMessage = 3,
            Avatar = 4
        };
    };
    struct ReadRecentUpdate {
        static std::string const& listType;
    };
    using List = std::vector<std::unique_ptr<RecentUpdate>>;

    static std::string const listType;
    // The feed keeps only this many newest entries.
    static int const maxEntries = 100;

    // A new unread entry; the feed is trimmed to its newest entries. An unknown pcid throws not_found.
    static RecentUpdate create(db::MasterDb& database, boost::optional<std::int64_t> const& contactId, Type::type type,
                               boost::optional<std::string> const& oldData, boost::optional<std::string> const& newData,
                               boost::optional<std::int64_t> const& pcid, std::uint32_t timestamp);
    static bool loadAll(ListContext const& context, List& updates,
                        boost::optional<std::int64_t> const& contactId = boost::none);
    // Opens its own transaction: the caller must hold none.
    static bool markRead(db::MasterDb& database, std::int64_t upToId, std::vector<std::int64_t>& ids);
    static bool removeUpTo(db::MasterDb& database, std::int64_t upToId);
    static std::int64_t newUpdateCount(db::MasterDb& database);

    void writeJson(orv::json::Object& element) const;

    db::MasterDb& database;
    std::int64_t id = 0;
    boost::optional<std::int64_t> contactId;
    Uri userUri;
    Type::type type = Type::NewContact;
    boost::optional<std::string> oldData;
    boost::optional<std::string> newData;
    boost::optional<std::int64_t> pcid;
    bool read = false;
    std::uint32_t timestamp = 0;

private:
    explicit RecentUpdate(db::MasterDb& database);
    void prv_readRow(orv::db::Executor& row);
    void prv_setUserUri();
};

std::ostream& operator<<(std::ostream& out, RecentUpdate const& update);
std::ostream& operator<<(std::ostream& out, RecentUpdate::Type::type type);

}  // namespace pav::data

#endif
