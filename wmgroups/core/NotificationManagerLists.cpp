// The marks of shared lists: a list, its comments and each of its items, the lobby's lists tile
// above them and the global "LISTS" counter. The keys below a list are the list's URI + "/"
// followed by "COMMENT" or an item id, so that a list whose name extends another's keeps its own.
#include "wmgroups/core/NotificationManager.h"

#include "wmgroups/core/Core.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/core/TaskManager.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/data/GroupTaskItem.h"
#include "wmgroups/data/GroupTaskList.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/GeneralDatabase.h"
#include "wmgroups/database/vocabulary.h"

namespace tuq::core {

namespace {

namespace Suffix = database::SplatTableRecordKeySuffix;
namespace Key = database::GlobalNotificationKey;

std::string const st_listPattern = "tuqpim://groupList/%";

template <typename T>
void sendChange(Core& core, std::string const& type, T const& object, std::string const& id) {
    T const* const begin = &object;
    ResponseManager::ObjectEmitter<T const*> source(begin, begin + 1);
    core.getResponseManager().sendListMessage(type, protocol::ListMessage::listChange, source, "", id, "");
}

}  // namespace

bool NotificationManager::addListSplat(data::Group const& group, data::GroupTaskList const& list, std::uint64_t time) {
    if (!isSplatNeeded(group, list.uri(), time)) return false;
    if (!addLobbyListsSplat(group)) return false;
    if (!setGlobalSplat(Key::Lists)) return false;
    sendChange(m_core, data::GroupTaskList::listType, list, group.uri);
    return true;
}

bool NotificationManager::addListCommentSplat(data::Group const& group, data::GroupTaskList const& list,
                                              std::uint64_t time) {
    if (!isSplatNeeded(group, list.uri() + Suffix::Comment, time)) return false;
    if (!addListSplat(group, list, time)) return false;
    return setGlobalSplat(Key::Lists);
}

bool NotificationManager::addListItemSplat(data::Group const& group, data::GroupTaskItem const& item,
                                           std::uint64_t time) {
    if (!isSplatNeeded(group, item.listUri + "/" + item.itemId, time)) return false;
    if (auto const list = m_core.getTaskManager().getGroupTaskListByUri(item.listUri)) {
        sendChange(m_core, data::GroupTaskItem::listType, item, item.listUri);
        addListSplat(group, *list, time);
    }
    return setGlobalSplat(Key::Lists);
}

// The list's own mark and those below it; the lobby tile and "LISTS" follow when none is left.
bool NotificationManager::prv_clearListKeys(data::Group const& group, std::string const& listUri) {
    if (!deleteNotification(group, listUri, std::string("/%"))) return false;
    prv_clearListsTile(group);
    return true;
}

void NotificationManager::prv_clearListsTile(data::Group const& group) {
    if (m_core.getDatabaseManager().hasGroupNotifications(group.id, st_listPattern)) return;
    clearLobbyListsSplat(group);
    updateGlobalSplatFromPattern(st_listPattern, Key::Lists);
}

bool NotificationManager::prv_hasMarksBelow(data::Group const& group, std::string const& listUri) {
    return m_core.getDatabaseManager().hasGroupNotifications(group.id, database::likeEscaped(listUri) + "/%");
}

bool NotificationManager::clearListSplat(data::Group const& group, data::GroupTaskList const& list) {
    if (!prv_clearListKeys(group, list.uri())) return false;
    sendChange(m_core, data::GroupTaskList::listType, list, group.uri);
    return true;
}

bool NotificationManager::clearListItemSplat(data::Group const& group, data::GroupTaskItem const& item) {
    if (!deleteNotification(group, item.listUri + "/" + item.itemId)) return false;
    if (!prv_hasMarksBelow(group, item.listUri)) {
        if (auto const list = m_core.getTaskManager().getGroupTaskListByUri(item.listUri))
            clearListSplat(group, *list);
        else
            prv_clearListKeys(group, item.listUri);
    }
    updateGlobalSplatFromPattern(st_listPattern, Key::Lists);
    sendChange(m_core, data::GroupTaskItem::listType, item, item.listUri);
    return true;
}

bool NotificationManager::clearListCommentsSplat(data::Group const& group, data::GroupTaskList const& list) {
    std::string const uri = list.uri();
    if (!deleteNotification(group, uri + Suffix::Comment)) return false;
    if (!prv_hasMarksBelow(group, uri)) {
        clearListSplat(group, list);
        updateGlobalSplatFromPattern(st_listPattern, Key::Lists);
    }
    sendChange(m_core, data::GroupTaskList::listType, list, group.uri);
    return true;
}

bool NotificationManager::clearListSplat(data::Group const& group, std::string const& listUri) {
    if (auto const list = m_core.getTaskManager().getGroupTaskListByUri(listUri)) return clearListSplat(group, *list);
    return prv_clearListKeys(group, listUri);
}

bool NotificationManager::clearListCommentsSplat(data::Group const& group, std::string const& listUri) {
    if (auto const list = m_core.getTaskManager().getGroupTaskListByUri(listUri))
        return clearListCommentsSplat(group, *list);
    if (!deleteNotification(group, listUri + Suffix::Comment)) return false;
    if (!prv_hasMarksBelow(group, listUri)) deleteNotification(group, listUri);
    prv_clearListsTile(group);
    return true;
}

bool NotificationManager::clearListItemSplat(data::Group const& group, std::string const& listUri,
                                             std::string const& itemId) {
    if (auto const item = m_core.getTaskManager().getTaskItem(listUri, itemId)) return clearListItemSplat(group, *item);
    if (!deleteNotification(group, listUri + "/" + itemId)) return false;
    if (!prv_hasMarksBelow(group, listUri)) deleteNotification(group, listUri);
    prv_clearListsTile(group);
    return true;
}

}  // namespace tuq::core
