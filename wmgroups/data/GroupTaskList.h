// One shared list of a group (list "groupList"): it exists while its "Lists:" table does.
#ifndef TUQ_DATA_GROUPTASKLIST_H
#define TUQ_DATA_GROUPTASKLIST_H

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tuq::database {
class DatabaseManager;
}

namespace tuq::data {

class GroupTaskList {
public:
    static std::string const listType;

    GroupTaskList(database::DatabaseManager& database, std::uint32_t groupId, std::string name);

    // "tuqpim://groupList/" + decimal group id + "-" + the percent-encoded name.
    static std::string makeUri(std::uint32_t groupId, std::string const& name);
    // A decimal group id; 0 for a text that is not one.
    static std::uint32_t groupIdFromText(std::string const& text);
    std::string uri() const { return makeUri(groupId, name); }

    bool isUpdated() const;
    bool isCommentsUpdated() const;
    void writeJson(std::string& out) const;

    // requestListAll of "groupList"; listId is the group URI.
    template <typename TaskManager>
    static bool loadAll(TaskManager& manager, boost::optional<std::string> const& listId,
                        std::vector<GroupTaskList>& out) {
        std::uint32_t const groupId = prv_loadAllGroupId(listId);
        return groupId != 0 && manager.listGroupTaskLists(groupId, out);
    }

    std::uint32_t groupId;
    std::string name;

private:
    // The group the list id names; 0, logged, for none.
    static std::uint32_t prv_loadAllGroupId(boost::optional<std::string> const& listId);

    database::DatabaseManager* m_database;
    mutable boost::optional<bool> m_isUpdated;
    mutable boost::optional<bool> m_isCommentsUpdated;
};

}  // namespace tuq::data

#endif
