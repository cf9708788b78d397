// What the task and group update managers ask of the unread marks ("splats"): the list marks of
// one list or item and the global counters such as "UPDATES". The notification manager keeps them.
#ifndef TUQ_CORE_UNREADMARKS_H
#define TUQ_CORE_UNREADMARKS_H

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <string>

namespace tuq::data {
class Group;
class GroupTaskItem;
class GroupTaskList;
}  // namespace tuq::data

namespace tuq::core {

class UnreadMarks {
public:
    virtual bool addListItemSplat(data::Group const& group, data::GroupTaskItem const& item, std::uint64_t time) = 0;
    virtual bool addListCommentSplat(data::Group const& group, data::GroupTaskList const& list, std::uint64_t time) = 0;
    virtual bool clearListSplat(data::Group const& group, data::GroupTaskList const& list) = 0;
    virtual bool clearListCommentsSplat(data::Group const& group, data::GroupTaskList const& list) = 0;
    virtual bool clearListItemSplat(data::Group const& group, data::GroupTaskItem const& item) = 0;

    virtual bool setGlobalSplat(std::string const& key, boost::optional<std::int32_t> count) = 0;
    virtual std::int32_t getGlobalSplatCount(std::string const& key) = 0;
    virtual bool decrementGlobalSplatCount(std::string const& key, std::int32_t count) = 0;
    virtual bool removeGlobalSplat(std::string const& key) = 0;

protected:
    ~UnreadMarks() = default;
};

}  // namespace tuq::core

#endif
