// The unread marks kept in the groups database: list marks as "#SPLAT" records, global counters
// as global notification rows. Given the notification manager, every mark goes through it, with the
// lobby tile, the "LISTS" counter, the UI's "unseenUpdates" and the list messages that go with it;
// without it only the records and counters themselves are kept.
#ifndef TUQ_CORE_STOREDUNREADMARKS_H
#define TUQ_CORE_STOREDUNREADMARKS_H

#include "wmgroups/core/UnreadMarks.h"

namespace tuq::database {
class DatabaseManager;
}

namespace tuq::core {
class NotificationManager;
}

namespace tuq::core {

class StoredUnreadMarks final : public UnreadMarks {
public:
    explicit StoredUnreadMarks(database::DatabaseManager& database, NotificationManager* globals = nullptr)
        : m_database(database), m_globals(globals) {}

    bool addListItemSplat(data::Group const& group, data::GroupTaskItem const& item, std::uint64_t time) override;
    bool addListCommentSplat(data::Group const& group, data::GroupTaskList const& list, std::uint64_t time) override;
    bool clearListSplat(data::Group const& group, data::GroupTaskList const& list) override;
    bool clearListCommentsSplat(data::Group const& group, data::GroupTaskList const& list) override;
    bool clearListItemSplat(data::Group const& group, data::GroupTaskItem const& item) override;

    bool setGlobalSplat(std::string const& key, boost::optional<std::int32_t> count) override;
    std::int32_t getGlobalSplatCount(std::string const& key) override;
    bool decrementGlobalSplatCount(std::string const& key, std::int32_t count) override;
    bool removeGlobalSplat(std::string const& key) override;

private:
    // Content from before the own joining raises no mark.
    bool prv_isNew(std::uint32_t groupId, std::uint64_t time);

    database::DatabaseManager& m_database;
    NotificationManager* m_globals;
};

}  // namespace tuq::core

#endif
