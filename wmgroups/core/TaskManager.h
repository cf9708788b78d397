// The shared lists of a group: lists ("Lists:" tables) with items and comments ("ListC:" tables),
// the UI's edits of them, the members' changes received through the group sync receiver, usage
// events, activity-feed updates and unread marks. Writes go through the group sync sender; every
// operation reads the database, the manager keeps no state of its own.
#ifndef TUQ_CORE_TASKMANAGER_H
#define TUQ_CORE_TASKMANAGER_H

#include "runtime/io/Clock.h"
#include "runtime/io/UniqueTimes.h"
#include "runtime/pin/Pin.h"
#include "wmgroups/core/RequestContext.h"
#include "wmgroups/data/GroupTaskItem.h"
#include "wmgroups/data/GroupTaskItemChanges.h"
#include "wmgroups/data/GroupTaskItemContent.h"
#include "wmgroups/data/GroupTaskList.h"
#include "wmgroups/data/GroupTaskListComment.h"
#include "wmgroups/data/GroupUpdateItem.h"
#include "wmgroups/sync/RecordOperation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tuq::data {
class Group;
}
namespace tuq::database {
class Record;
}
namespace tuq::metrics {
class Emitter;
}

namespace tuq::core {

class Core;
class UnreadMarks;
struct Profile;

class TaskManager {
public:
    using ListPtr = std::unique_ptr<data::GroupTaskList>;
    using ItemPtr = std::unique_ptr<data::GroupTaskItem>;
    using Op = sync::RecordOperation;

    TaskManager(Core& core, metrics::Emitter& metrics, Profile& profile, UnreadMarks& marks, orv::io::Clock clock);

    // UI requests.
    bool handleStartTaskList(std::string const& groupUri, std::string const& name, RequestContext const& context);
    bool handleDeleteTaskListRequest(std::string const& listUri, RequestContext const& context);
    bool handleDiscussTaskListRequest(std::string const& listUri, std::string const& message,
                                      RequestContext const& context);
    bool handleAddTaskItemRequest(std::string const& listUri, data::GroupTaskItemContent const& content,
                                  RequestContext const& context);
    bool handleEditTaskItemRequest(std::string const& listUri, std::string const& itemId,
                                   data::GroupTaskItemChanges const& changes, RequestContext const& context);
    bool handleDeleteTaskItemRequest(std::string const& listUri, std::string const& itemId, bool removeDeletedItem,
                                     RequestContext const& context);
    bool handleRestoreTaskItemRequest(std::string const& listUri, std::string const& itemId,
                                      RequestContext const& context);
    bool handleCopyTaskItemRequest(std::string const& sourceUri, std::string const& itemId,
                                   std::string const& destinationUri, RequestContext const& context);
    bool handleMoveTaskItemRequest(std::string const& sourceUri, std::string const& itemId,
                                   std::string const& destinationUri, RequestContext const& context);

    // Lists.
    ListPtr createGroupTaskList(std::uint32_t groupId, std::string const& name, bool sendToMembers);
    ListPtr getGroupTaskList(std::uint32_t groupId, std::string const& name);
    ListPtr getGroupTaskListByUri(std::string const& uri);
    bool listGroupTaskLists(std::uint32_t groupId, std::vector<data::GroupTaskList>& out);
    bool deleteGroupTaskList(data::GroupTaskList const& list);
    // Empties the items and comments of each of the group's lists on every UI client.
    void clearListsFromUi(data::Group const& group);

    // Items and comments. Records that do not convert are skipped with a log line.
    ItemPtr getTaskItem(std::string const& listUri, std::string const& itemId);
    // The list marks, for the UI's clearing requests.
    UnreadMarks& marks() { return m_marks; }
    bool listGroupTaskItems(data::GroupTaskList const& list, std::vector<data::GroupTaskItem>& out);
    bool listGroupTaskItemsByName(std::uint32_t groupId, std::string const& name,
                                  std::vector<data::GroupTaskItem>& out);
    bool listGroupTaskListComments(data::GroupTaskList const& list, std::vector<data::GroupTaskListComment>& out);

    // From the group sync receiver, after it stored the record.
    bool handleIncomingTaskItemMessage(database::Record const& record, std::string const& tableName,
                                       std::uint32_t groupId, Op::Type operation, Op::Type tableOperation);
    bool handleIncomingCreateTaskList(orv::pin::Pin const& author, std::string const& tableName, std::uint32_t groupId);
    bool handleIncomingDeleteTaskListMessage(database::Record const& record, std::string const& tableName,
                                             std::uint32_t groupId);
    bool handleIncomingTaskListCommentMessage(database::Record const& record, std::string const& tableName,
                                              std::uint32_t groupId, Op::Type operation);

private:
    // The list name of a "Lists:", "ListC:", "~Metadata:Lists:" or "~Metadata:ListC:" table.
    static std::string prv_listNameFromTableName(std::string const& tableName);
    ItemPtr prv_createTaskItem(std::string const& listUri, data::GroupTaskItemContent const& content, bool transmit);
    // A new item's id, "MILLISECONDS/PIN": items made within one millisecond get apart ones.
    std::string prv_newItemId(orv::pin::Pin const& own);
    bool prv_editTaskItem(data::GroupTaskList const& list, data::GroupTaskItem& item,
                          data::GroupTaskItemChanges const& changes, RequestContext const& context, bool transmit);
    bool prv_deleteTaskItem(data::GroupTaskList const& list, data::GroupTaskItem const& item, bool transmit);
    bool prv_deleteTaskListComments(data::GroupTaskList const& list);
    // The comment as the UI is told of it: a comment of any PIN of the user's is the user's.
    data::GroupTaskListComment prv_shown(data::GroupTaskListComment comment) const;
    void prv_emitItemEvent(std::uint32_t kind, orv::pin::Pin const& sender, data::GroupTaskItem const& item,
                           data::GroupTaskList const& list);
    void prv_addUpdate(data::GroupUpdateItem::UpdateType type, std::uint64_t time, std::uint32_t groupId,
                       orv::pin::Pin const& author, std::string const& text, data::GroupTaskList const& list,
                       boost::optional<std::string> const& itemId, boost::optional<std::string> const& messageId);

    Core& m_core;
    metrics::Emitter& m_metrics;
    Profile& m_profile;
    UnreadMarks& m_marks;
    orv::io::Clock const m_clock;
    // An item's id is its time and its author: each item made here takes its own time.
    orv::io::UniqueTimes m_itemTimes{m_clock};
};

}  // namespace tuq::core

#endif
