// One comment on a shared list (list "groupListComment"): a record of the list's "ListC:" table
// keyed by the lower-case hexadecimal time, "/" and the author's PIN, valued by the text.
#ifndef TUQ_DATA_GROUPTASKLISTCOMMENT_H
#define TUQ_DATA_GROUPTASKLISTCOMMENT_H

#include "runtime/pin/Pin.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tuq::core {
class TaskManager;
}
namespace tuq::database {
class Record;
}

namespace tuq::data {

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
    static bool loadAll(core::TaskManager& manager, boost::optional<std::string> const& listId,
                        std::vector<GroupTaskListComment>& out);

    std::uint64_t timestamp;
    std::string message;
    orv::pin::Pin author;
    std::string senderUri;
    std::string messageId;
};

}  // namespace tuq::data

#endif
