#include "wmgroups/core/StoredUnreadMarks.h"

#include "wmgroups/core/NotificationManager.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/data/GroupTaskItem.h"
#include "wmgroups/data/GroupTaskList.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"

namespace tuq::core {

namespace Suffix = database::SplatTableRecordKeySuffix;

bool StoredUnreadMarks::prv_isNew(std::uint32_t groupId, std::uint64_t time) {
    std::uint64_t const joined = m_database.getSelfJoinTimeForGroup(groupId);
    return joined != 0 && time > joined;
}

bool StoredUnreadMarks::addListItemSplat(data::Group const& group, data::GroupTaskItem const& item,
                                         std::uint64_t time) {
    if (m_globals) return m_globals->addListItemSplat(group, item, time);
    if (!prv_isNew(group.id, time)) return false;
    std::string const key = item.listUri + "/" + item.itemId;
    return (m_database.getNotification(key, group.id) || m_database.addNotification(key, group.id)) &&
           (m_database.getNotification(item.listUri, group.id) || m_database.addNotification(item.listUri, group.id));
}

bool StoredUnreadMarks::addListCommentSplat(data::Group const& group, data::GroupTaskList const& list,
                                            std::uint64_t time) {
    if (m_globals) return m_globals->addListCommentSplat(group, list, time);
    if (!prv_isNew(group.id, time)) return false;
    std::string const uri = list.uri();
    std::string const key = uri + Suffix::Comment;
    return (m_database.getNotification(key, group.id) || m_database.addNotification(key, group.id)) &&
           (m_database.getNotification(uri, group.id) || m_database.addNotification(uri, group.id));
}

bool StoredUnreadMarks::clearListSplat(data::Group const& group, data::GroupTaskList const& list) {
    if (m_globals) return m_globals->clearListSplat(group, list);
    std::string const uri = list.uri();
    return m_database.deleteNotification(uri, group.id) &&
           m_database.deleteNotification(uri + "/", group.id, std::string("%"));
}

bool StoredUnreadMarks::clearListCommentsSplat(data::Group const& group, data::GroupTaskList const& list) {
    if (m_globals) return m_globals->clearListCommentsSplat(group, list);
    return m_database.deleteNotification(list.uri() + Suffix::Comment, group.id);
}

bool StoredUnreadMarks::clearListItemSplat(data::Group const& group, data::GroupTaskItem const& item) {
    if (m_globals) return m_globals->clearListItemSplat(group, item);
    return m_database.deleteNotification(item.listUri + "/" + item.itemId, group.id);
}

bool StoredUnreadMarks::setGlobalSplat(std::string const& key, boost::optional<std::int32_t> count) {
    if (m_globals) return m_globals->setGlobalSplat(key, count);
    return m_database.addGlobalSplat(key, count);
}

std::int32_t StoredUnreadMarks::getGlobalSplatCount(std::string const& key) {
    if (m_globals) return m_globals->getGlobalSplatCount(key);
    return m_database.getGlobalSplatCount(key);
}

bool StoredUnreadMarks::decrementGlobalSplatCount(std::string const& key, std::int32_t count) {
    if (m_globals) return m_globals->decrementGlobalSplatCount(key, count);
    std::int32_t const current = m_database.getGlobalSplatCount(key);
    if (count == 0 || current <= 0) return true;
    if (count < 0 || current - count < 1) return m_database.removeGlobalSplat(key);
    return m_database.addGlobalSplat(key, current - count);
}

bool StoredUnreadMarks::removeGlobalSplat(std::string const& key) {
    if (m_globals) return m_globals->removeGlobalSplat(key);
    return m_database.removeGlobalSplat(key);
}

}  // namespace tuq::core
