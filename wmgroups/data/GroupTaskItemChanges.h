// One edit of a list item: the members present are the fields to set.
#ifndef TUQ_DATA_GROUPTASKITEMCHANGES_H
#define TUQ_DATA_GROUPTASKITEMCHANGES_H

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <string>

namespace tuq::data {

struct GroupTaskItemChanges {
    template <typename T>
    using Change = boost::optional<T>;

    Change<std::string> creator;
    Change<std::string> creatorString;
    Change<std::uint32_t> status;
    Change<std::uint32_t> priority;
    Change<std::string> itemName;
    Change<std::string> category;
    Change<std::string> completedBy;
    Change<std::string> completedByString;
    Change<std::string> assignedTo;
    Change<std::string> assignedToString;
    Change<std::uint32_t> makeHighPriority;
    Change<std::uint64_t> dueDate;
    Change<bool> isDeleted;
};

}  // namespace tuq::data

#endif
