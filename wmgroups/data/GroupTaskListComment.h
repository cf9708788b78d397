// One comment on a shared list (list "groupListComment"): a record of the list's "ListC:" table
// keyed by the lower-case hexadecimal time, "/" and the author's PIN, valued by the text.
#ifndef TUQ_DATA_GROUPTASKLISTCOMMENT_H
#define TUQ_DATA_GROUPTASKLISTCOMMENT_H

#include "runtime/pin/Pin.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tuq::database {
class Record;
}

namespace tuq::data {

class GroupTaskList;

class GroupTaskListComment {
public:
    static std::string const listType;

    GroupTaskListComment(std::uint64_t timestamp, orv::pin::Pin const& author, std::string message);

    // Raises data_error for a value that is not text, a key without "/" or a null value.
    static GroupTaskListComment fromRecord(database::Record const& record);
    database::Record toRecord() const;
    static std::string makeMessageId(std::uint64_t timestamp, orv::pin::Pin const& author);

    void writeJson(std::string& out) const;

    // requestListAll of "groupListComment"; listId is the list URI.
    template <typename TaskManager>
    static bool loadAll(TaskManager& manager, boost::optional<std::string> const& listId,
                        std::vector<GroupTaskListComment>& out) {
        if (!prv_hasLoadAllListId(listId)) return false;
        auto const list = manager.getGroupTaskListByUri(*listId);
        return prv_isLoadAllList(*listId, list.get()) && manager.listGroupTaskListComments(*list, out);
    }

    std::uint64_t timestamp;
    std::string message;
    orv::pin::Pin author;
    std::string senderUri;
    std::string messageId;

private:
    // False, logged, without a list id.
    static bool prv_hasLoadAllListId(boost::optional<std::string> const& listId);
    // False, logged, when the list id names no list.
    static bool prv_isLoadAllList(std::string const& listId, GroupTaskList const* list);
};

}  // namespace tuq::data

#endif
