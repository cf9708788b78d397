// What a list item holds without its identity and bookkeeping; new items, copies and moves are
// built from one.
#ifndef TUQ_DATA_GROUPTASKITEMCONTENT_H
#define TUQ_DATA_GROUPTASKITEMCONTENT_H

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <string>

namespace tuq::data {

struct GroupTaskItemContent {
    // Group-contact URIs; none when unset.
    using ContactUri = boost::optional<std::string>;

    ContactUri creator;
    std::string creatorString;
    std::uint32_t status = 1;
    std::uint32_t previousStatus = 1;
    std::uint32_t priority = 1;
    std::string itemName;
    std::string previousItemName;
    std::string category;
    ContactUri completedBy;
    std::string completedByString;
    ContactUri assignedTo;
    std::string assignedToString;
    std::uint32_t makeHighPriority = 0;
    // Milliseconds; 0 is none.
    std::uint64_t dueDate = 0;
    bool changed = false;
    bool isDeleted = false;
};

}  // namespace tuq::data

#endif
