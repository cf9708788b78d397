// Each group's activity feed: updates that the content handlers report, kept on this phone in the
// group's "#UPDATES" table (at most 100 per group), shown as list "groupUpdates" (id: the group
// URI), and counted by the global "UPDATES" mark until the user has seen them.
#ifndef TUQ_CORE_GROUPUPDATEMANAGER_H
#define TUQ_CORE_GROUPUPDATEMANAGER_H

#include "runtime/io/Clock.h"
#include "runtime/io/UniqueTimes.h"
#include "wmgroups/data/GroupUpdateItem.h"

#include <boost/optional/optional.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tuq::data {
class Group;
}

namespace tuq::core {

class Core;
class UnreadMarks;

class GroupUpdateManager {
public:
    using ItemPtr = std::unique_ptr<data::GroupUpdateItem>;
    using Items = std::vector<ItemPtr>;

    static constexpr std::uint32_t st_defaultLimit = 100;

    GroupUpdateManager(Core& core, UnreadMarks& marks, orv::io::Clock clock, std::uint32_t limit = st_defaultLimit);

    // "Update-" + the current milliseconds; never the same id twice, so that updates made within
    // one millisecond all keep their records.
    std::string newUpdateId();
    // False when the update is the user's own doing (any PIN of the user's), is about content not
    // newer than the own joining, or is not stored.
    bool addUpdate(data::GroupUpdateItem const& item, std::uint32_t groupId);
    ItemPtr getUpdate(std::uint32_t groupId, std::string const& updateId);
    // Newest first; trims the group's records beyond the limit.
    bool getUpdates(std::uint32_t groupId, Items& out);
    bool clearSplatUpdates(boost::optional<std::string> const& groupUri, boost::optional<std::string> const& updateId);
    std::unique_ptr<data::Group> getGroupByUri(std::string const& uri);
    data::GroupUpdateItem::NameResolver nameResolver();
    // Rewrites the group's updates by `from` (their PIN and contact URI) to name `to`, each with its
    // time as it was: a member who came back on a new phone keeps the feed's entries under her new
    // PIN. How many it rewrote; throws orv::db::db_error, for the caller's transaction.
    std::size_t replacePin(std::uint32_t groupId, orv::pin::Pin const& from, orv::pin::Pin const& to);
    // Tells the UI again of the group's updates by the PIN (listChange), whose name has just come or
    // changed: each names the author as the group now knows her.
    void tellRenamed(std::uint32_t groupId, orv::pin::Pin const& pin);
    // A member's PIN leaves the group by a removal another phone sent (`removal` deletes her
    // records, in the same commit). Her registration id ties it to the PIN she comes back with on
    // a new phone: a member already holding it is that PIN, and the feed's entries by the old PIN
    // go to it; else the id is kept for the PIN that comes with it (registrationCame).
    void memberRemoved(data::Group const& group, orv::pin::Pin const& pin, std::function<void()> const& removal);
    // A member's registration id has come: a PIN that left with it was hers, and its entries go to
    // her PIN. Either way her joining is told once: the first, kept as the feed had it.
    void registrationCame(data::Group const& group, orv::pin::Pin const& pin);

private:
    // Rewrites the record with its new value and its time as it was, so the feed keeps its order.
    bool prv_rewrite(data::GroupUpdateItem const& item, std::uint32_t groupId);
    // The feed's entries by `from` name `to` (replacePin) and the later joinings by `to` go: the
    // updates it removed. Raises orv::db::db_error, for the caller's transaction.
    Items prv_join(std::uint32_t groupId, orv::pin::Pin const& from, orv::pin::Pin const& to);
    // Tells the UI of what prv_join changed, once it is committed, and takes the removed unread
    // ones off the mark.
    void prv_tellJoined(data::Group const& group, orv::pin::Pin const& to, Items const& removed);
    // Trims the group's feed to its limit; how many unread updates it took off.
    std::int32_t prv_trimUnread(std::uint32_t groupId);

    Core& m_core;
    UnreadMarks& m_marks;
    std::uint32_t m_limit;
    orv::io::UniqueTimes m_idTimes;
};

}  // namespace tuq::core

#endif
