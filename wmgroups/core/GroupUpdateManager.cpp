#include "wmgroups/core/GroupUpdateManager.h"

#include "runtime/db/OwnTransaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/ListSends.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/core/UnreadMarks.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/utils/Uri.h"

#include <algorithm>

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::GroupUpdateManager";

using protocol::ListMessage;
namespace Names = database::GroupTableName;
std::string const& st_updatesKey = database::GlobalNotificationKey::Updates;

}  // namespace

GroupUpdateManager::GroupUpdateManager(Core& core, UnreadMarks& marks, orv::io::Clock clock, std::uint32_t limit)
    : m_core(core), m_marks(marks), m_limit(limit), m_idTimes(std::move(clock)) {}

std::string GroupUpdateManager::newUpdateId() { return "Update-" + std::to_string(m_idTimes.next()); }

data::GroupUpdateItem::NameResolver GroupUpdateManager::nameResolver() {
    database::DatabaseManager* const database = &m_core.getDatabaseManager();
    // An update outlives its author's membership: it keeps the name she had in the group.
    return [database](orv::pin::Pin const& pin) { return database->getMemberNameFromPin(pin); };
}

std::unique_ptr<data::Group> GroupUpdateManager::getGroupByUri(std::string const& uri) {
    return m_core.getGroupManager().getGroupByUri(uri);
}

bool GroupUpdateManager::addUpdate(data::GroupUpdateItem const& item, std::uint32_t groupId) {
    // What the user did, on this phone or on one the account moved from, is no news to the user.
    if (m_core.getProfile().isOwnPin(item.contactPin)) {
        ORV_LOG(6) << st_tag << "::addUpdate ignoring the user's own update " << item.updateId;
        return false;
    }
    database::DatabaseManager& database = m_core.getDatabaseManager();
    std::uint64_t const joined = database.getSelfJoinTimeForGroup(groupId);
    if (joined == 0 || joined >= item.timestamp) {
        ORV_LOG(6) << st_tag << "::addUpdate ignoring update " << item.updateId << " from before joining group "
                   << groupId;
        return false;
    }
    if (!database.addUpdate(groupId, item.updateId, item.toByteVector())) return false;
    std::unique_ptr<data::Group> const group = m_core.getGroupManager().getGroup(groupId);
    if (group) {
        sendOne(m_core.getResponseManager(), data::GroupUpdateItem::listType, ListMessage::listAdd, item,
                RequestContext(), group->uri);
        m_core.getGroupManager().sendGroupListMessage(ListMessage::listChange, *group, RequestContext());
    }
    if (!group || !group->ignoreUpdatesForThisGroup())
        m_marks.setGlobalSplat(st_updatesKey, m_marks.getGlobalSplatCount(st_updatesKey) + 1 - prv_trimUnread(groupId));
    return true;
}

std::int32_t GroupUpdateManager::prv_trimUnread(std::uint32_t groupId) {
    // The feed keeps its newest updates (getUpdates removes the others): the mark counts the
    // unread ones the user can see, not those the limit takes off it unread.
    Items feed;
    if (!getUpdates(groupId, feed) || feed.size() <= m_limit) return 0;
    return std::int32_t(
        std::count_if(feed.begin() + m_limit, feed.end(), [](ItemPtr const& item) { return item && item->isUnread; }));
}

GroupUpdateManager::ItemPtr GroupUpdateManager::getUpdate(std::uint32_t groupId, std::string const& updateId) {
    auto const record = m_core.getDatabaseManager().getRecord(groupId, Names::InternalUpdates, updateId);
    if (!record) {
        ORV_LOG(2) << st_tag << "::getUpdate unable to find update record";
        return nullptr;
    }
    if (!record->m_bytes) {
        ORV_LOG(2) << st_tag << "::getUpdate record does not contain update data";
        return nullptr;
    }
    ItemPtr item = data::GroupUpdateItem::fromByteVector(*record->m_bytes, nameResolver());
    if (item) item->updateId = record->key;
    return item;
}

bool GroupUpdateManager::getUpdates(std::uint32_t groupId, Items& out) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    std::size_t const first = out.size();
    auto const resolver = nameResolver();
    std::uint64_t limitTime = 0;
    try {
        limitTime = database.shared().getUpdates(
            groupId,
            [&](database::Record const& record) {
                if (!record.m_bytes) return false;
                ItemPtr item = data::GroupUpdateItem::fromByteVector(*record.m_bytes, resolver);
                if (!item) return false;
                item->updateId = record.key;
                out.push_back(std::move(item));
                return true;
            },
            boost::none, m_limit);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::getAllGroupUpdates unable to get updates";
        return false;
    }
    if (out.size() - first > m_limit) {
        if (!database.deleteOlderRecords(groupId, Names::InternalUpdates, limitTime)) {
            ORV_LOG(3) << st_tag << "::getUpdates - Unable to remove old updates from database: ";
        } else if (std::unique_ptr<data::Group> const group = m_core.getGroupManager().getGroup(groupId)) {
            ResponseManager::ObjectEmitter<Items::const_iterator> source(out.begin() + first + m_limit, out.end());
            m_core.getResponseManager().sendListMessage(data::GroupUpdateItem::listType, ListMessage::listRemove,
                                                        source, "", group->uri, "");
        } else {
            ORV_LOG(3) << st_tag << "::getUpdates - unable to get Group for id : " << groupId;
        }
    }
    return true;
}

std::size_t GroupUpdateManager::replacePin(std::uint32_t groupId, orv::pin::Pin const& from, orv::pin::Pin const& to) {
    database::SharedDatabase& shared = m_core.getDatabaseManager().shared();
    std::vector<database::DatabaseManager::RecordPtr> records;
    shared.getRecords(groupId, Names::InternalUpdates, records);
    std::string const fromUri = utils::Uri::makeGroupContactUri(from.text());
    auto const resolver = nameResolver();
    std::size_t rewritten = 0;
    for (auto const& record : records) {
        if (!record->m_bytes) continue;
        ItemPtr const item = data::GroupUpdateItem::fromByteVector(*record->m_bytes, resolver);
        if (!item || item->contactPin != from) continue;
        item->contactPin = to;
        if (item->contactUri == fromUri) item->contactUri = utils::Uri::makeGroupContactUri(to.text());
        record->setByteArray(item->toByteVector());
        shared.updateRecord(groupId, Names::InternalUpdates, *record);
        ++rewritten;
    }
    return rewritten;
}

void GroupUpdateManager::tellRenamed(std::uint32_t groupId, orv::pin::Pin const& pin) {
    Items feed;
    if (!getUpdates(groupId, feed)) return;
    Items named;
    for (ItemPtr& item : feed)
        if (item->contactPin == pin) named.push_back(std::move(item));
    if (named.empty()) return;
    std::unique_ptr<data::Group> const group = m_core.getGroupManager().getGroup(groupId);
    if (!group || !sendAll(m_core.getResponseManager(), data::GroupUpdateItem::listType, ListMessage::listChange, named,
                           RequestContext(), group->uri))
        ORV_LOG(3) << st_tag << "::tellRenamed cannot tell the UI of the updates by " << pin;
}

bool GroupUpdateManager::prv_rewrite(data::GroupUpdateItem const& item, std::uint32_t groupId) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    auto record = database.getRecord(groupId, Names::InternalUpdates, item.updateId);
    if (!record) return false;
    record->setByteArray(item.toByteVector());
    try {
        database.shared().updateRecord(groupId, Names::InternalUpdates, *record);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << st_tag << "::clearSplatUpdates " << e.what();
        return false;
    }
    return true;
}

// The feed's trim to its limit and the unread updates' rewrite are one transaction, and each
// group's are told to the UI in one listChange once it is committed: a commit and a message per
// update held the feed's first opening about 75 ms on a phone of 100 unread updates. Those the
// feed's limit removes as it is read are no longer counted: rewriting them failed the whole
// request, and the mark stayed.
bool GroupUpdateManager::clearSplatUpdates(boost::optional<std::string> const& groupUri,
                                           boost::optional<std::string> const& updateId) {
    std::vector<std::unique_ptr<data::Group>> groups;
    if (groupUri) {
        std::unique_ptr<data::Group> group = getGroupByUri(*groupUri);
        if (!group) {
            ORV_LOG(2) << st_tag << "::clearSplatUpdates Failed to find group";
            return false;
        }
        groups.push_back(std::move(group));
    } else {
        m_core.getGroupManager().readGroups(groups);
    }
    std::vector<Items> read(groups.size());
    std::int32_t marked = 0;
    try {
        orv::db::OwnTransaction transaction(m_core.getDatabaseManager().database());
        // Each group's feed as it is kept, read (and trimmed to its limit) first.
        std::vector<Items> updates(groups.size());
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (!updateId) {
                getUpdates(groups[g]->id, updates[g]);
                continue;
            }
            ItemPtr update = getUpdate(groups[g]->id, *updateId);
            if (!update) {
                ORV_LOG(2) << st_tag << "::clearSplatUpdates Failed to find update in the database";
                return false;
            }
            updates[g].push_back(std::move(update));
        }
        for (std::size_t g = 0; g < groups.size(); ++g) {
            for (std::size_t i = 0; i < updates[g].size(); ++i) {
                ItemPtr& update = updates[g][i];
                if (!update->isUnread) continue;
                // Beyond the feed's limit, getUpdates has just removed it: it goes unread, and the
                // mark no longer counts it.
                if (i >= m_limit) {
                    ++marked;
                    continue;
                }
                update->isUnread = false;
                if (!prv_rewrite(*update, groups[g]->id)) {
                    ORV_LOG(2) << st_tag << "::clearSplatUpdates Failed to update record in database";
                    return false;
                }
                read[g].push_back(std::move(update));
                ++marked;
            }
        }
        if (groupUri)
            m_marks.decrementGlobalSplatCount(st_updatesKey, marked);
        else
            m_marks.removeGlobalSplat(st_updatesKey);
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::clearSplatUpdates Failed to commit the updates read: " << e.what();
        return false;
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (read[g].empty()) continue;
        if (!sendAll(m_core.getResponseManager(), data::GroupUpdateItem::listType, ListMessage::listChange, read[g],
                     RequestContext(), groups[g]->uri)) {
            ORV_LOG(2) << st_tag << "::clearSplatUpdates Failed to send listChange to UI";
            return false;
        }
    }
    return true;
}

}  // namespace tuq::core
