// One item of a shared list (list "groupListItem"): a record of the list's "Lists:" table whose
// value is a tagged binary encoding; record time and author are its last update and editor.
#ifndef TUQ_DATA_GROUPTASKITEM_H
#define TUQ_DATA_GROUPTASKITEM_H

#include "runtime/pin/Pin.h"
#include "wmgroups/data/GroupTaskItemChanges.h"
#include "wmgroups/data/GroupTaskItemContent.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tuq::database {
class DatabaseManager;
class Record;
}  // namespace tuq::database

namespace tuq::data {

class GroupTaskItem : public GroupTaskItemContent {
public:
    enum Status : std::uint32_t { Waiting = 0, Pending = 1, Completed = 2, Deferred = 3 };
    enum Priority : std::uint32_t { High = 0, Normal = 1, Low = 2 };
    using Bytes = std::vector<std::uint8_t>;

    static std::string const listType;

    GroupTaskItem(database::DatabaseManager& database, std::uint32_t groupId, std::string listUri, std::string itemId);

    // Raises data_error for a value that is not bytes; none, after a log line, for bytes that do
    // not decode.
    static std::unique_ptr<GroupTaskItem> fromRecord(database::DatabaseManager& database, std::uint32_t groupId,
                                                     std::string const& listUri, database::Record const& record);
    database::Record toRecord() const;
    Bytes encodeValue() const;

    // Sets the present members that differ, and the changed flag; true when this edit changed any.
    bool applyChanges(GroupTaskItemChanges const& changes);
    GroupTaskItemContent const& content() const { return *this; }
    void setContent(GroupTaskItemContent const& content) { static_cast<GroupTaskItemContent&>(*this) = content; }

    // Names of the enumerations; an unknown name gives "Pending", "Normal" and "Never".
    static std::string const& statusName(std::uint32_t status);
    static std::string const& priorityName(std::uint32_t priority);
    static std::string const& reminderName(std::uint32_t delay);
    static std::uint32_t statusFromName(std::string const& name);
    static std::uint32_t priorityFromName(std::string const& name);
    static std::uint32_t reminderFromName(std::string const& name);

    bool isUpdated() const;
    void markUpdated() const { m_isUpdated = true; }
    void writeJson(std::string& out) const;

    // requestListAll of "groupListItem"; listId is the list URI.
    template <typename TaskManager>
    static bool loadAll(TaskManager& manager, boost::optional<std::string> const& listId,
                        std::vector<GroupTaskItem>& out) {
        std::uint32_t groupId = 0;
        std::string name;
        return prv_loadAllList(listId, groupId, name) && manager.listGroupTaskItemsByName(groupId, name, out);
    }

    std::uint32_t groupId;
    std::string listUri;
    std::string itemId;
    std::uint64_t lastUpdated = 0;
    orv::pin::Pin lastEditor;
    // Last written by another member.
    bool incoming = false;

private:
    // The group and list name the list id names; false, logged, for none.
    static bool prv_loadAllList(boost::optional<std::string> const& listId, std::uint32_t& groupId, std::string& name);

    database::DatabaseManager* m_database;
    mutable boost::optional<bool> m_isUpdated;
};

}  // namespace tuq::data

#endif
