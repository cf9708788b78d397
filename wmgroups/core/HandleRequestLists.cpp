// The UI's shared-list requests (lists, items, comments), the activity feed's "groupClearSplatUpdate"
// and requestListAll of the lists, items, comments and updates.
#include "wmgroups/core/HandleRequest.h"

#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GroupUpdateManager.h"
#include "wmgroups/core/HandleRequestGuard.h"
#include "wmgroups/core/ListSends.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/core/TaskManager.h"
#include "wmgroups/data/GroupTaskItem.h"
#include "wmgroups/data/GroupTaskList.h"
#include "wmgroups/data/GroupTaskListComment.h"
#include "wmgroups/data/GroupUpdateItem.h"
#include "wmgroups/utils/Uri.h"
#include "wmgroups/utils/str.h"
#include "wmgroups/utils/time.h"

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::HandleRequest";

using Optional = boost::optional<std::string>;

// A due date in whole seconds as text; none below 1.
std::uint64_t dueDateMillis(std::string const& text) {
    std::int64_t const millis = utils::secondsTextToMillis(text);
    return millis > 0 ? std::uint64_t(millis) : 0;
}

}  // namespace

bool HandleRequest::groupListStartNew() {
    return m_core.getTaskManager().handleStartTaskList(requiredText(m_parameters, utils::str::groupUri),
                                                       requiredText(m_parameters, utils::str::name), m_context);
}

bool HandleRequest::groupListDelete() {
    return m_core.getTaskManager().handleDeleteTaskListRequest(requiredText(m_parameters, utils::str::groupListUri),
                                                               m_context);
}

bool HandleRequest::groupListDiscuss() {
    return m_core.getTaskManager().handleDiscussTaskListRequest(requiredText(m_parameters, utils::str::groupListUri),
                                                                requiredText(m_parameters, utils::str::message),
                                                                m_context);
}

bool HandleRequest::groupListItemCreateNew() {
    std::string const listUri = requiredText(m_parameters, utils::str::groupListUri);
    auto const text = [this](std::string const& key) { return optionalText(m_parameters, key).value_or(""); };
    data::GroupTaskItemContent content;
    content.creator = utils::Uri::makeGroupContactUri(m_profile.m_pin);
    content.creatorString = m_profile.m_displayName;
    content.itemName = text(utils::str::itemName);
    content.status = data::GroupTaskItem::statusFromName(text(utils::str::status));
    content.priority = data::GroupTaskItem::priorityFromName(text(utils::str::priority));
    content.category = text(utils::str::category);
    if (Optional const assignee = optionalText(m_parameters, utils::str::assignedToContactUri);
        assignee && !assignee->empty())
        content.assignedTo = *assignee;
    content.assignedToString = text(utils::str::assignedToString);
    content.makeHighPriority = data::GroupTaskItem::reminderFromName(text(utils::str::makeHighPriority));
    content.dueDate = dueDateMillis(text(utils::str::dueDate));
    return m_core.getTaskManager().handleAddTaskItemRequest(listUri, content, m_context);
}

bool HandleRequest::groupListItemEdit() {
    std::string const listUri = requiredText(m_parameters, utils::str::groupListUri);
    std::string const itemId = requiredText(m_parameters, utils::str::itemId);
    auto const text = [this](std::string const& key) { return optionalText(m_parameters, key); };
    data::GroupTaskItemChanges changes;
    changes.itemName = text(utils::str::itemName);
    changes.category = text(utils::str::category);
    changes.assignedTo = text(utils::str::assignedToContactUri);
    changes.assignedToString = text(utils::str::assignedToString);
    changes.completedBy = text(utils::str::completedByUri);
    changes.completedByString = text(utils::str::completedByString);
    if (Optional const status = text(utils::str::status)) changes.status = data::GroupTaskItem::statusFromName(*status);
    if (Optional const priority = text(utils::str::priority))
        changes.priority = data::GroupTaskItem::priorityFromName(*priority);
    if (Optional const delay = text(utils::str::makeHighPriority))
        changes.makeHighPriority = data::GroupTaskItem::reminderFromName(*delay);
    if (Optional const due = text(utils::str::dueDate)) changes.dueDate = dueDateMillis(*due);
    return m_core.getTaskManager().handleEditTaskItemRequest(listUri, itemId, changes, m_context);
}

bool HandleRequest::groupListItemDelete() {
    return m_core.getTaskManager().handleDeleteTaskItemRequest(
        requiredText(m_parameters, utils::str::groupListUri), requiredText(m_parameters, utils::str::itemId),
        optionalBool(m_parameters, utils::str::removeDeletedItem).value_or(false), m_context);
}

bool HandleRequest::groupListItemRestore() {
    return m_core.getTaskManager().handleRestoreTaskItemRequest(requiredText(m_parameters, utils::str::groupListUri),
                                                                requiredText(m_parameters, utils::str::itemId),
                                                                m_context);
}

bool HandleRequest::groupListItemCopy() {
    return m_core.getTaskManager().handleCopyTaskItemRequest(
        requiredText(m_parameters, utils::str::groupListUriSource), requiredText(m_parameters, utils::str::itemId),
        requiredText(m_parameters, utils::str::groupListUriDestination), m_context);
}

bool HandleRequest::groupListItemMove() {
    return m_core.getTaskManager().handleMoveTaskItemRequest(
        requiredText(m_parameters, utils::str::groupListUriSource), requiredText(m_parameters, utils::str::itemId),
        requiredText(m_parameters, utils::str::groupListUriDestination), m_context);
}

bool HandleRequest::groupClearSplatUpdate() {
    return m_core.getGroupUpdateManager().clearSplatUpdates(optionalText(m_parameters, utils::str::groupUri),
                                                            optionalText(m_parameters, utils::str::updateId));
}

bool HandleRequest::prv_listAllLists(std::string const& type, boost::optional<std::string> const& listId) {
    ResponseManager& responses = m_core.getResponseManager();
    auto const send = [&](auto const& records) {
        sendAll(responses, type, protocol::ListMessage::listAll, records, m_context, listId);
        return true;
    };
    bool loaded = false;
    if (type == data::GroupTaskList::listType) {
        std::vector<data::GroupTaskList> lists;
        loaded = guardedStep(
            [&] { return data::GroupTaskList::loadAll(m_core.getTaskManager(), listId, lists) && send(lists); });
    } else if (type == data::GroupTaskItem::listType) {
        std::vector<data::GroupTaskItem> items;
        loaded = guardedStep(
            [&] { return data::GroupTaskItem::loadAll(m_core.getTaskManager(), listId, items) && send(items); });
    } else if (type == data::GroupTaskListComment::listType) {
        std::vector<data::GroupTaskListComment> comments;
        loaded = guardedStep([&] {
            return data::GroupTaskListComment::loadAll(m_core.getTaskManager(), listId, comments) && send(comments);
        });
    } else if (type == data::GroupUpdateItem::listType) {
        GroupUpdateManager::Items updates;
        loaded = guardedStep([&] {
            return data::GroupUpdateItem::loadAll(m_core.getGroupUpdateManager(), listId, updates) && send(updates);
        });
    } else {
        return false;
    }
    if (!loaded) ORV_LOG(2) << st_tag << ": listAll(" << type << ") handling error";
    return true;
}

}  // namespace tuq::core
