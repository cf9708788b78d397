#include "wmgroups/core/TaskManager.h"

#include "runtime/log/SlogHelper.h"
#include "runtime/string/uri.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/GroupUpdateManager.h"
#include "wmgroups/core/ListSends.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/core/UnreadMarks.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/data/RemovedElement.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/metrics/Emitter.h"
#include "wmgroups/sync/GroupSyncSender.h"
#include "wmgroups/utils/PinSet.h"
#include "wmgroups/utils/Uri.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/str.h"

#include <boost/algorithm/string/predicate.hpp>

#include <cstdio>

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::TaskManager";

namespace Names = database::GroupTableName;
using protocol::ListMessage;
using Event = metrics::Emitter::TuqEvent;

std::string const st_listUriPrefix = "tuqpim://groupList/";

std::string listsTable(std::string const& name) { return Names::Lists + name; }
std::string commentsTable(std::string const& name) { return Names::List_C + name; }
std::string metadataTable(std::string const& name) { return Names::MetadataPrefix + Names::Lists + name; }

boost::optional<std::string> nonEmpty(std::string const& text) {
    return text.empty() ? boost::none : boost::optional<std::string>(text);
}

}  // namespace

TaskManager::TaskManager(Core& core, metrics::Emitter& metrics, Profile& profile, UnreadMarks& marks,
                         orv::io::Clock clock)
    : m_core(core), m_metrics(metrics), m_profile(profile), m_marks(marks), m_clock(std::move(clock)) {}

std::string TaskManager::prv_listNameFromTableName(std::string const& tableName) {
    for (std::string const& prefix :
         {Names::Lists, Names::List_C, Names::MetadataPrefix + Names::Lists, Names::MetadataPrefix + Names::List_C}) {
        if (boost::starts_with(tableName, prefix)) return tableName.substr(prefix.size());
    }
    return tableName;
}

// ---- Lists ----

TaskManager::ListPtr TaskManager::createGroupTaskList(std::uint32_t groupId, std::string const& name,
                                                      bool sendToMembers) {
    // A second list of the same name would be the first one announced again.
    if (m_core.getDatabaseManager().tableExists(groupId, listsTable(name)) ||
        !m_core.getGroupSyncSender().createTable(groupId, listsTable(name), sendToMembers, utils::PinSet())) {
        ORV_LOG(2) << st_tag << "::createGroupTaskList: could not create group task list with groupId=" << groupId
                   << " tableName=" << listsTable(name) << " sendToMembers=" << sendToMembers;
        return nullptr;
    }
    return std::make_unique<data::GroupTaskList>(m_core.getDatabaseManager(), groupId, name);
}

TaskManager::ListPtr TaskManager::getGroupTaskList(std::uint32_t groupId, std::string const& name) {
    std::uint32_t tableId = 0;
    database::DatabaseManager& database = m_core.getDatabaseManager();
    if (!database.tableExists(groupId, listsTable(name)) || !database.findTableId(groupId, listsTable(name), tableId)) {
        ORV_LOG(2) << "TaskManager::getGroupTaskList - Unable to get table with groupId: " << groupId
                   << " and name: " << name;
        return nullptr;
    }
    return std::make_unique<data::GroupTaskList>(database, groupId, name);
}

TaskManager::ListPtr TaskManager::getGroupTaskListByUri(std::string const& uri) {
    if (uri.size() < st_listUriPrefix.size()) {
        ORV_LOG(3) << st_tag << "::getGroupTaskListByUri - exception in parsing the list uri:"
                   << "uri shorter than its prefix: " << uri;
        return nullptr;
    }
    std::string const rest = uri.substr(st_listUriPrefix.size());
    std::string::size_type const dash = rest.find('-');
    if (dash == std::string::npos) return nullptr;
    std::string name;
    orv::string::uri::decode(name, rest, dash + 1);
    return getGroupTaskList(data::GroupTaskList::groupIdFromText(rest.substr(0, dash)), name);
}

bool TaskManager::listGroupTaskLists(std::uint32_t groupId, std::vector<data::GroupTaskList>& out) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    database::SharedDatabase::TableList tables;
    if (!database.findTablesLike(groupId, Names::Lists + "%", tables)) return false;
    if (!m_core.getGroupManager().getGroup(groupId)) return false;
    for (auto const& table : tables) {
        // LIKE ignores case; only the exact prefix names a list.
        if (boost::starts_with(table.first, Names::Lists))
            out.emplace_back(database, groupId, table.first.substr(Names::Lists.size()));
    }
    return true;
}

bool TaskManager::deleteGroupTaskList(data::GroupTaskList const& list) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    if (!database.deleteGroupTable(list.groupId, listsTable(list.name))) {
        ORV_LOG(2) << st_tag << "::deleteGroupTaskList error: unable to delete task list: " << list.name
                   << " in Group with groupId: " << list.groupId;
        return false;
    }
    if (!database.deleteGroupTable(list.groupId, metadataTable(list.name))) {
        ORV_LOG(2) << st_tag << "::deleteGroupTaskList error: unable to delete task list metadata: " << list.name
                   << " in Group with groupId: " << list.groupId;
        return false;
    }
    ResponseManager& responses = m_core.getResponseManager();
    std::vector<data::GroupTaskItem> const none;
    if (!sendAll(responses, data::GroupTaskItem::listType, ListMessage::listRemoveAll, none, RequestContext(),
                 list.uri()))
        return false;
    return sendOne(responses, data::GroupTaskList::listType, ListMessage::listRemove, list, RequestContext(),
                   data::Group::makeUri(list.groupId));
}

void TaskManager::clearListsFromUi(data::Group const& group) {
    std::vector<data::GroupTaskList> lists;
    listGroupTaskLists(group.id, lists);
    ResponseManager& responses = m_core.getResponseManager();
    std::string const failure = "TUQ::core::GroupManager::clearGroupFromUi: unable to remove all from UI: ";
    for (data::GroupTaskList const& list : lists) {
        std::string const uri = list.uri();
        if (!sendAll(responses, data::GroupTaskItem::listType, ListMessage::listRemoveAll,
                     std::vector<data::GroupTaskItem>(), RequestContext(), uri))
            ORV_LOG(2) << failure << "GroupTaskItem for GroupTaskList: " << uri;
        if (!sendAll(responses, data::GroupTaskListComment::listType, ListMessage::listRemoveAll,
                     std::vector<data::GroupTaskListComment>(), RequestContext(), uri))
            ORV_LOG(2) << failure << "GroupTaskListComment for GroupTaskList: " << uri;
    }
}

bool TaskManager::handleStartTaskList(std::string const& groupUri, std::string const& name,
                                      RequestContext const& context) {
    std::uint32_t const groupId = data::Group::getIdFromUri(groupUri);
    ListPtr const list = createGroupTaskList(groupId, name, true);
    if (!list) {
        ORV_LOG(2) << st_tag << "TaskManager::handleStartTaskList - failed to create GroupTaskList";
        return false;
    }
    m_metrics.emitListEvent(Event::ListCreate, orv::pin::Pin(m_profile.m_pin), groupId, name, boost::none);
    return sendOne(m_core.getResponseManager(), data::GroupTaskList::listType, ListMessage::listAdd, *list, context,
                   groupUri);
}

bool TaskManager::handleDeleteTaskListRequest(std::string const& listUri, RequestContext const& context) {
    ListPtr const list = getGroupTaskListByUri(listUri);
    if (!list) return false;
    if (prv_deleteTaskListComments(*list)) {
        std::vector<data::GroupTaskListComment> const none;
        sendAll(m_core.getResponseManager(), data::GroupTaskListComment::listType, ListMessage::listRemoveAll, none,
                context, listUri);
    } else {
        ORV_LOG(2) << st_tag
                   << "::handleDeleteTaskListRequest: Error - Unable to delete list comments for List: " << listUri;
    }
    char epoch[20];
    std::snprintf(epoch, sizeof epoch, "%llx", static_cast<unsigned long long>(m_clock.milliseconds()));
    database::Record record(database::MetadataRecordKey::Epoch, std::string(epoch));
    if (!m_core.getGroupSyncSender().processRecordForGroup(list->groupId, metadataTable(list->name), record, Op::Add,
                                                           true) ||
        !deleteGroupTaskList(*list)) {
        ORV_LOG(2) << st_tag << ": Failed to delete groupTaskList";
        return false;
    }
    m_metrics.emitListEvent(Event::ListDelete, orv::pin::Pin(m_profile.m_pin), list->groupId, list->name, boost::none);
    return true;
}

// ---- Items ----

TaskManager::ItemPtr TaskManager::getTaskItem(std::string const& listUri, std::string const& itemId) {
    ListPtr const list = getGroupTaskListByUri(listUri);
    if (!list) {
        ORV_LOG(2) << "TaskManager::getTaskItem - can't find task list with uri: " << listUri;
        return nullptr;
    }
    database::DatabaseManager& database = m_core.getDatabaseManager();
    auto const record = database.getRecord(list->groupId, listsTable(list->name), itemId);
    if (!record) {
        ORV_LOG(2) << "TaskManager::getTaskItem - can't get record";
        return nullptr;
    }
    try {
        ItemPtr item = data::GroupTaskItem::fromRecord(database, list->groupId, list->uri(), *record);
        if (item) item->incoming = !m_profile.isOwnPin(record->author);
        return item;
    } catch (utils::data_error const& e) {
        ORV_LOG(2) << "TaskManager::getTaskItem - " << e.what();
        return nullptr;
    }
}

bool TaskManager::listGroupTaskItems(data::GroupTaskList const& list, std::vector<data::GroupTaskItem>& out) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    std::string const table = listsTable(list.name);
    if (!database.tableExists(list.groupId, table)) {
        ORV_LOG(6) << st_tag << "::listGroupTaskItems: Cannot find taskList table";
        return false;
    }
    std::vector<database::DatabaseManager::RecordPtr> records;
    database.getRecords(list.groupId, table, records);
    std::string const uri = list.uri();
    std::size_t count = 0;
    for (auto const& record : records) {
        // A member's record that does not convert is left out; the others are still listed.
        try {
            ItemPtr item = data::GroupTaskItem::fromRecord(database, list.groupId, uri, *record);
            if (!item) continue;
            item->incoming = !m_profile.isOwnPin(record->author);
            out.push_back(std::move(*item));
            ++count;
        } catch (utils::data_error const& e) {
            ORV_LOG(2) << st_tag << "::listGroupTaskItems: " << e.what();
        }
    }
    ORV_LOG(6) << st_tag << "::listGroupTaskItems: Found " << count << " messages";
    return true;
}

bool TaskManager::listGroupTaskItemsByName(std::uint32_t groupId, std::string const& name,
                                           std::vector<data::GroupTaskItem>& out) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    // A list of one of our groups that has not reached us yet (its creation is still on its way
    // from the member who started it) has no items so far; they follow as they arrive.
    if (database.getGroup(groupId) && !database.tableExists(groupId, listsTable(name))) {
        ORV_LOG(6) << st_tag << "::listGroupTaskItemsByName: no list " << name << " in group " << groupId
                   << " yet; no items";
        return true;
    }
    ListPtr const list = getGroupTaskList(groupId, name);
    return list && listGroupTaskItems(*list, out);
}

std::string TaskManager::prv_newItemId(orv::pin::Pin const& own) {
    return std::to_string(m_itemTimes.next()) + "/" + own.text();
}

TaskManager::ItemPtr TaskManager::prv_createTaskItem(std::string const& listUri,
                                                     data::GroupTaskItemContent const& content, bool transmit) {
    ListPtr const list = getGroupTaskListByUri(listUri);
    if (!list) {
        ORV_LOG(3) << "TaskManager::prv_createTaskItem - Cannot find task list with uri : " << listUri;
        return nullptr;
    }
    std::uint64_t const now = m_clock.milliseconds();
    orv::pin::Pin const own(m_profile.m_pin);
    auto item = std::make_unique<data::GroupTaskItem>(m_core.getDatabaseManager(), list->groupId, list->uri(),
                                                      prv_newItemId(own));
    item->setContent(content);
    item->lastUpdated = now;
    item->lastEditor = own;
    database::Record record = item->toRecord();
    if (!m_core.getGroupSyncSender().processRecordForGroup(list->groupId, listsTable(list->name), record, Op::Add,
                                                           transmit)) {
        ORV_LOG(3) << "TaskManager::prv_createTaskItem - Couldn't create item.";
        return nullptr;
    }
    prv_emitItemEvent(Event::ListItemCreate, own, *item, *list);
    return item;
}

bool TaskManager::handleAddTaskItemRequest(std::string const& listUri, data::GroupTaskItemContent const& content,
                                           RequestContext const& context) {
    ItemPtr const item = prv_createTaskItem(listUri, content, true);
    if (!item) {
        ORV_LOG(2) << "TaskManager::handleAddTaskItemRequest - Cannot find create item";
        return false;
    }
    return sendOne(m_core.getResponseManager(), data::GroupTaskItem::listType, ListMessage::listAdd, *item, context,
                   listUri);
}

bool TaskManager::prv_editTaskItem(data::GroupTaskList const& list, data::GroupTaskItem& item,
                                   data::GroupTaskItemChanges const& changes, RequestContext const& context,
                                   bool transmit) {
    std::uint32_t const before = item.status;
    // Only what this edit changes counts; the stored changed flag tells of earlier edits too.
    if (!item.applyChanges(changes)) return true;
    orv::pin::Pin const own(m_profile.m_pin);
    item.lastUpdated = m_clock.milliseconds();
    item.lastEditor = own;
    database::Record record = item.toRecord();
    if (!m_core.getGroupSyncSender().processRecordForGroup(list.groupId, listsTable(list.name), record, Op::Update,
                                                           transmit)) {
        ORV_LOG(3) << "TaskManager::prv_editTaskItem - Couldn't edit item.";
        return false;
    }
    bool const completed = item.status == data::GroupTaskItem::Completed && before != data::GroupTaskItem::Completed;
    prv_emitItemEvent(completed ? Event::ListItemMarkComplete : Event::ListItemUpdate, own, item, list);
    return sendOne(m_core.getResponseManager(), data::GroupTaskItem::listType, ListMessage::listChange, item, context,
                   list.uri());
}

bool TaskManager::handleEditTaskItemRequest(std::string const& listUri, std::string const& itemId,
                                            data::GroupTaskItemChanges const& changes, RequestContext const& context) {
    ListPtr const list = getGroupTaskListByUri(listUri);
    if (!list) {
        ORV_LOG(2) << "TaskManager::handleEditTaskItemRequest - can't find task list with uri : " << listUri;
        return false;
    }
    ItemPtr const item = getTaskItem(listUri, itemId);
    if (!item) {
        ORV_LOG(2) << "Couldn't get item";
        return false;
    }
    return prv_editTaskItem(*list, *item, changes, context, true);
}

bool TaskManager::prv_deleteTaskItem(data::GroupTaskList const& list, data::GroupTaskItem const& item, bool transmit) {
    database::Record record = item.toRecord();
    if (!m_core.getGroupSyncSender().processRecordForGroup(list.groupId, listsTable(list.name), record, Op::Delete,
                                                           transmit)) {
        ORV_LOG(3) << "TaskManager::prv_deleteTaskItem - Couldn't delete item.";
        return false;
    }
    return true;
}

bool TaskManager::handleDeleteTaskItemRequest(std::string const& listUri, std::string const& itemId,
                                              bool removeDeletedItem, RequestContext const& context) {
    ListPtr const list = getGroupTaskListByUri(listUri);
    if (!list) {
        ORV_LOG(2) << "TaskManager::handleDeleteTaskItemRequest - unable to find task list with uri : " << listUri;
        return false;
    }
    ItemPtr const item = getTaskItem(listUri, itemId);
    if (!item) {
        ORV_LOG(2) << "Couldn't get item";
        return false;
    }
    if (removeDeletedItem) {
        if (!prv_deleteTaskItem(*list, *item, false)) return false;
        prv_emitItemEvent(Event::ListItemDelete, orv::pin::Pin(m_profile.m_pin), *item, *list);
        return sendOne(m_core.getResponseManager(), data::GroupTaskItem::listType, ListMessage::listRemove, *item,
                       context, listUri);
    }
    if (item->isDeleted) return true;
    data::GroupTaskItemChanges changes;
    changes.isDeleted = true;
    return prv_editTaskItem(*list, *item, changes, context, true);
}

bool TaskManager::handleRestoreTaskItemRequest(std::string const& listUri, std::string const& itemId,
                                               RequestContext const& context) {
    ListPtr const list = getGroupTaskListByUri(listUri);
    if (!list) {
        ORV_LOG(2) << "TaskManager::handleRestoreTaskItemRequest - can't find task list with uri : " << listUri;
        return false;
    }
    ItemPtr const item = getTaskItem(listUri, itemId);
    if (!item) {
        ORV_LOG(2) << "Couldn't get item";
        return false;
    }
    if (!item->isDeleted) return true;
    data::GroupTaskItemChanges changes;
    changes.isDeleted = false;
    return prv_editTaskItem(*list, *item, changes, context, true);
}

bool TaskManager::handleCopyTaskItemRequest(std::string const& sourceUri, std::string const& itemId,
                                            std::string const& destinationUri, RequestContext const& context) {
    ItemPtr const item = getTaskItem(sourceUri, itemId);
    if (!item) {
        ORV_LOG(2) << "Couldn't get item";
        return false;
    }
    ItemPtr const copy = prv_createTaskItem(destinationUri, item->content(), true);
    if (!copy) {
        ORV_LOG(2) << "Couldn't create item";
        return false;
    }
    return sendOne(m_core.getResponseManager(), data::GroupTaskItem::listType, ListMessage::listAdd, *copy, context,
                   destinationUri);
}

bool TaskManager::handleMoveTaskItemRequest(std::string const& sourceUri, std::string const& itemId,
                                            std::string const& destinationUri, RequestContext const& context) {
    ListPtr const source = getGroupTaskListByUri(sourceUri);
    ItemPtr const item = source ? getTaskItem(sourceUri, itemId) : nullptr;
    if (!item) {
        ORV_LOG(2) << "Couldn't get item";
        return false;
    }
    ItemPtr const moved = prv_createTaskItem(destinationUri, item->content(), true);
    if (!moved) {
        ORV_LOG(2) << "Couldn't create item";
        return false;
    }
    if (!prv_deleteTaskItem(*source, *item, true)) return false;
    ResponseManager& responses = m_core.getResponseManager();
    if (!sendOne(responses, data::GroupTaskItem::listType, ListMessage::listRemove, *item, RequestContext(), sourceUri))
        return false;
    return sendOne(responses, data::GroupTaskItem::listType, ListMessage::listAdd, *moved, context, destinationUri);
}

void TaskManager::prv_emitItemEvent(std::uint32_t kind, orv::pin::Pin const& sender, data::GroupTaskItem const& item,
                                    data::GroupTaskList const& list) {
    m_metrics.emitListItemEvent(Event::type(kind), sender, list.groupId, list.name, item.itemName,
                                nonEmpty(item.category), nonEmpty(item.assignedToString));
}

void TaskManager::prv_addUpdate(data::GroupUpdateItem::UpdateType type, std::uint64_t time, std::uint32_t groupId,
                                orv::pin::Pin const& author, std::string const& text, data::GroupTaskList const& list,
                                boost::optional<std::string> const& itemId,
                                boost::optional<std::string> const& messageId) {
    GroupUpdateManager& updates = m_core.getGroupUpdateManager();
    data::GroupUpdateItem const update(updates.nameResolver(), time, updates.newUpdateId(), type,
                                       utils::Uri::makeGroupContactUri(author.text()), author, itemId, messageId,
                                       list.uri(), boost::none, boost::none, list.name, text, true);
    updates.addUpdate(update, groupId);
}

// ---- Comments ----

data::GroupTaskListComment TaskManager::prv_shown(data::GroupTaskListComment comment) const {
    comment.senderUri = utils::Uri::makeGroupContactUri(m_profile.shownPin(comment.author).text());
    return comment;
}

bool TaskManager::listGroupTaskListComments(data::GroupTaskList const& list,
                                            std::vector<data::GroupTaskListComment>& out) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    std::string const table = commentsTable(list.name);
    if (!database.tableExists(list.groupId, table)) {
        ORV_LOG(7) << st_tag
                   << "::listGroupTaskListComments: Cannot find task list comments table with groupId=" << list.groupId
                   << " and tableName=" << table << " (Nobody has commented yet)";
        return true;
    }
    std::vector<database::DatabaseManager::RecordPtr> records;
    database.getRecords(list.groupId, table, records);
    std::size_t count = 0;
    for (auto const& record : records) {
        // A member's record that does not convert is left out; the others are still listed.
        try {
            out.push_back(prv_shown(data::GroupTaskListComment::fromRecord(*record)));
            ++count;
        } catch (utils::data_error const& e) {
            ORV_LOG(2) << st_tag
                       << "::listGroupTaskListComments: Error extracting task list comment from database record: "
                       << e.what();
        }
    }
    ORV_LOG(5) << st_tag << "::listGroupTaskListComments: Found " << count << " comments for list " << list.uri();
    return true;
}

bool TaskManager::handleDiscussTaskListRequest(std::string const& listUri, std::string const& message,
                                               RequestContext const& context) {
    std::string::size_type const first = message.find_first_not_of(" \t\r\n\v\f");
    std::string const text = first == std::string::npos
                                 ? std::string()
                                 : message.substr(first, message.find_last_not_of(" \t\r\n\v\f") - first + 1);
    if (text.empty()) {
        ORV_LOG(2) << st_tag
                   << "::handleDiscussTaskListRequest: Error - Received empty message string for groupListDiscuss "
                      "with uri="
                   << listUri << ". Ignoring...";
        return false;
    }
    ListPtr const list = getGroupTaskListByUri(listUri);
    if (!list) {
        ORV_LOG(2) << st_tag << "::handleDiscussTaskListRequest: Error - Unable to find task list with uri=" << listUri
                   << ". Cannot process groupListDiscuss message.";
        return false;
    }
    orv::pin::Pin const own(m_profile.m_pin);
    data::GroupTaskListComment const comment(m_clock.milliseconds(), own, text);
    database::Record record = comment.toRecord();
    record.time = comment.timestamp;
    if (!m_core.getGroupSyncSender().processRecordForGroup(list->groupId, commentsTable(list->name), record, Op::Add,
                                                           true)) {
        ORV_LOG(2) << st_tag
                   << "::handleDiscussTaskListRequest: Error - Unable to persist and send list comment for list with "
                      "uri= "
                   << listUri << " and comment=" << text;
        return false;
    }
    m_metrics.emitListEvent(Event::ListComment, own, list->groupId, list->name, text);
    return sendOne(m_core.getResponseManager(), data::GroupTaskListComment::listType, ListMessage::listAdd, comment,
                   context, listUri);
}

bool TaskManager::prv_deleteTaskListComments(data::GroupTaskList const& list) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    std::string const table = commentsTable(list.name);
    if (!database.tableExists(list.groupId, table)) {
        ORV_LOG(5) << st_tag
                   << "::prv_deleteTaskListComments: Cannot find task list comments table with groupId=" << list.groupId
                   << " and tableName=" << table << ". No comments to delete.";
        return true;
    }
    std::vector<database::DatabaseManager::RecordPtr> records;
    database.getRecords(list.groupId, table, records);
    ORV_LOG(5) << st_tag << "::prv_deleteTaskListComments: Deleting " << records.size() << " comments from list "
               << list.uri();
    if (records.empty()) return true;
    sync::GroupSyncSender::Names const tables(records.size(), table);
    return m_core.getGroupSyncSender().processRecordsForGroup(list.groupId, tables, records, {}, Op::Delete, true);
}

// ---- Received changes ----

bool TaskManager::handleIncomingCreateTaskList(orv::pin::Pin const& author, std::string const& tableName,
                                               std::uint32_t groupId) {
    ListPtr const list = getGroupTaskList(groupId, prv_listNameFromTableName(tableName));
    std::unique_ptr<data::Group> const group = m_core.getGroupManager().getGroup(groupId);
    if (!list || !group) return false;
    m_metrics.emitListEvent(Event::ListCreate, author, groupId, list->name, boost::none);
    return sendOne(m_core.getResponseManager(), data::GroupTaskList::listType, ListMessage::listAdd, *list,
                   RequestContext(), group->uri);
}

bool TaskManager::handleIncomingDeleteTaskListMessage(database::Record const& record, std::string const& tableName,
                                                      std::uint32_t groupId) {
    std::unique_ptr<data::Group> const group = m_core.getGroupManager().getGroup(groupId);
    if (!group) return false;
    data::GroupTaskList const list(m_core.getDatabaseManager(), groupId, prv_listNameFromTableName(tableName));
    if (!deleteGroupTaskList(list)) {
        ORV_LOG(2) << "TaskManager::handleIncomingDeleteTaskListMessage - unable to remove task list locally";
        return false;
    }
    m_metrics.emitListEvent(Event::ListDelete, record.author, groupId, list.name, boost::none);
    return m_marks.clearListSplat(*group, list) && m_marks.clearListCommentsSplat(*group, list);
}

bool TaskManager::handleIncomingTaskItemMessage(database::Record const& record, std::string const& tableName,
                                                std::uint32_t groupId, Op::Type operation, Op::Type tableOperation) {
    std::unique_ptr<data::Group> const group = m_core.getGroupManager().getGroup(groupId);
    ListPtr const list = group ? getGroupTaskList(groupId, prv_listNameFromTableName(tableName)) : nullptr;
    if (!list) return false;
    std::string const listUri = list->uri();
    ResponseManager& responses = m_core.getResponseManager();
    if (operation == Op::Delete) {
        data::GroupTaskItem const item(m_core.getDatabaseManager(), groupId, listUri, record.key);
        m_marks.clearListItemSplat(*group, item);
        return sendOne(responses, data::GroupTaskItem::listType, ListMessage::listRemove, item, RequestContext(),
                       listUri);
    }
    ItemPtr const item = getTaskItem(listUri, record.key);
    if (!item) {
        ORV_LOG(2) << "TaskManager::handleIncomingTaskItemMessage(): Couldn't get task list item.";
        return false;
    }
    if (tableOperation == Op::TableCreated)
        handleIncomingCreateTaskList(record.author, listsTable(list->name), groupId);
    using Update = data::GroupUpdateItem;
    Update::UpdateType kind = operation == Op::Add                             ? Update::ListItemNew
                              : item->status == data::GroupTaskItem::Completed ? Update::ListItemCompleted
                                                                               : Update::ListItemChange;
    if (item->isDeleted) kind = Update::ListItemDeleted;
    Event::type const event = kind == Update::ListItemDeleted     ? Event::ListItemDelete
                              : kind == Update::ListItemCompleted ? Event::ListItemMarkComplete
                              : kind == Update::ListItemChange    ? Event::ListItemUpdate
                                                                  : Event::ListItemCreate;
    prv_emitItemEvent(event, record.author, *item, *list);
    prv_addUpdate(kind, record.time, groupId, record.author, item->itemName, *list, item->itemId, boost::none);
    bool const sent = sendOne(responses, data::GroupTaskItem::listType,
                              operation == Op::Add ? ListMessage::listAdd : ListMessage::listChange, *item,
                              RequestContext(), listUri);
    if (sent && kind != Update::ListItemCompleted) {
        item->markUpdated();
        m_marks.addListItemSplat(*group, *item, record.time);
    }
    return sent;
}

bool TaskManager::handleIncomingTaskListCommentMessage(database::Record const& record, std::string const& tableName,
                                                       std::uint32_t groupId, Op::Type operation) {
    std::string const prefix = std::string(st_tag) + "::handleIncomingTaskListCommentMessage: ";
    if (!boost::starts_with(tableName, Names::List_C)) {
        ORV_LOG(2) << prefix << " Getting the wrong table tableName=" << tableName;
        return false;
    }
    std::string const name = prv_listNameFromTableName(tableName);
    ListPtr const list = getGroupTaskList(groupId, name);
    if (!list) {
        ORV_LOG(2) << prefix << "Unable to find group task list with groupId=" << groupId
                   << " and taskListName=" << name;
        return false;
    }
    ResponseManager& responses = m_core.getResponseManager();
    if (operation == Op::Delete) {
        data::RemovedElement<data::GroupTaskListComment> const removed(utils::str::messageId, record.key);
        return sendOne(responses, data::GroupTaskListComment::listType, ListMessage::listRemove, removed,
                       RequestContext(), list->uri());
    }
    if (operation != Op::Add) {
        ORV_LOG(2) << prefix << " Received unsupported record operation type for GroupTaskListComment."
                   << " groupId=" << groupId << " tableName=" << tableName << " record=" << record;
        return false;
    }
    std::unique_ptr<data::GroupTaskListComment> comment;
    try {
        comment =
            std::make_unique<data::GroupTaskListComment>(prv_shown(data::GroupTaskListComment::fromRecord(record)));
    } catch (utils::data_error const& e) {
        ORV_LOG(2) << prefix << " Problem extracting GroupTaskListComment from Record."
                   << " groupId=" << groupId << " tableName=" << tableName << " and record=" << record
                   << ". Error: " << e.what();
        return false;
    }
    ORV_LOG(5) << prefix << " Assembled GroupTaskListComment from received record."
               << " groupId=" << groupId << " tableName=" << tableName << " and record=" << record
               << ". Handing it off to ResponseManager.";
    prv_addUpdate(data::GroupUpdateItem::ListCommentPost, record.time, groupId, record.author, comment->message, *list,
                  boost::none, comment->messageId);
    if (std::unique_ptr<data::Group> const group = m_core.getGroupManager().getGroup(groupId))
        m_marks.addListCommentSplat(*group, *list, record.time);
    m_metrics.emitListEvent(Event::ListComment, record.author, groupId, list->name, comment->message);
    return sendOne(responses, data::GroupTaskListComment::listType, ListMessage::listAdd, *comment, RequestContext(),
                   list->uri());
}

}  // namespace tuq::core
